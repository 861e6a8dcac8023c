// Fuzzes the polyline builder with arbitrary streams of pen moves over
// arbitrary doubles (not-a-number, infinities and huge values included) and
// arbitrary clip rectangles (inverted ones too).
//
// Input: one flags byte (bit 0: clip the lines, bit 1: hand polylines over
// at the front), the clip as four doubles (left, top, right, bottom), the
// capacity as a signed 16-bit number, then records of one byte and two
// doubles: the byte chooses moveTo (even) or lineTo (odd), and every
// sixteenth value also hands the polylines over first.
//
// Every polyline handed over must hold two to capacity finite points, no
// point twice in a row, all inside the clip when clipping, and its extent
// must be their bounding box. A lineTo adds at most two points (where the
// segment enters the clip and where it leaves), so the points handed over
// are at most the points fed in, twice that when clipping.
#include "vguigfxshapes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

double readDouble(const uint8_t* data)
{
    double value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool inside(const VGuiPoint& p, const VGuiRect& r)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Checks every polyline of the group and returns how many points they hold.
int64_t checkPolylines(VGuiGfxGroup& group, int capacity, const VGuiRect* clip)
{
    int64_t points = 0;
    VGuiGfxObjectListIter it(group.children());
    for (VGuiGfxObject* child = it.first(); child; child = it.next()) {
        auto* polyline = dynamic_cast<VGuiGfxPolyline*>(child);
        require(polyline != nullptr);
        const int n = polyline->pointCount();
        require(n >= 2 && n <= capacity);
        for (int i = 0; i < n; ++i) {
            const VGuiPoint p = polyline->point(i);
            require(std::isfinite(p.x) && std::isfinite(p.y));
            if (clip)
                require(inside(p, *clip));
            if (i > 0)
                require(p != polyline->point(i - 1));
        }
        const VGuiRect extent = polyline->extent();
        polyline->findExtent();
        require(polyline->extent() == extent);
        points += n;
    }
    return points;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kHeader = 1 + 4 * sizeof(double) + 2;
    constexpr size_t kRecord = 1 + 2 * sizeof(double);
    if (size < kHeader)
        return 0;
    const bool clipped = data[0] & 1;
    const bool atFront = data[0] & 2;
    const VGuiRect clip(readDouble(data + 1), readDouble(data + 9), readDouble(data + 17), readDouble(data + 25));
    const int capacity = static_cast<int16_t>(data[33] | (data[34] << 8));
    data += kHeader;
    size -= kHeader;

    VGuiGfxGroup group;
    int64_t fed = 0;
    {
        VGuiGfxPolylineBuilder builder(capacity, VGuiColour(1, 2, 3), VGuiColour(4, 5, 6), VSTGUI::CLineStyle(),
                                       1.0);
        require(builder.capacity() == (capacity > 0 ? capacity : 0));
        for (; size >= kRecord; data += kRecord, size -= kRecord) {
            const uint8_t kind = data[0];
            const VGuiPoint point(readDouble(data + 1), readDouble(data + 9));
            if (kind % 16 == 15)
                builder.putPolylines(group, atFront);
            if (kind & 1)
                builder.lineTo(point, clipped ? &clip : nullptr);
            else
                builder.moveTo(point);
            ++fed;
            require(builder.count() >= 0 && builder.count() <= builder.capacity());
        }
        builder.putPolylines(group, atFront);
        // Whatever the builder still holds (a run of one point) goes with it.
    }
    // The capacity bounds each polyline; a builder of capacity 1 or less
    // never makes one.
    const int64_t points = checkPolylines(group, capacity, clipped ? &clip : nullptr);
    require(points <= (clipped ? 2 * fed : fed));
    return 0;
}
