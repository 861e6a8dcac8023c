// Fuzzes the four axis kinds (linear, logarithmic, decibel over magnitudes,
// decibel over values) with arbitrary ranges, references, span limits, line
// end points, tick and font sizes, text widths, units and flags: realize
// (directly, and after the range is handed over as the graph does it),
// margins and the mapping operations must stay defined, and no realize may
// make more ticks, labels or grid lines than the axis's bound.
//
// Input: one flags byte (bits 0-1: the kind; bit 2: horizontal; bit 3:
// padRange; bit 4: powerUnits; bit 5: spanFixed; bit 6: no title; bit 7:
// hand the range over through decibelRange before the second realize), one
// signed byte (the units' power; 0 for no units), then 16 doubles: maximum,
// minimum, reference, maximumDbSpan, dbSpan, the minimum end (x, y), the
// maximum end (x, y), a probe offset, the text advance per byte, the tick
// width, the major and minor tick lengths, the title and label font sizes.
// What follows (up to 32 bytes) is the units' name.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vguidecibelaxis.h"
#include "vguigfxshapes.h"
#include "vguigfxtext.h"
#include "vguigraphgrid.h"
#include "vguilinearaxis.h"
#include "vguilogaxis.h"
#include "vstgui/testing/recordingdrawcontext.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

double readDouble(const uint8_t* data)
{
    double value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

bool finiteRect(const VGuiRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// Checks the objects of a realized axis and its grid against the bound.
void checkRealized(const VGuiGraphAxis& axis, const VGuiGraphGrid& grid, int bound)
{
    int ticks = 0, texts = 0;
    VGuiGfxObjectListIter it(axis.group.children());
    for (VGuiGfxObject* o = it.first(); o; o = it.next()) {
        // The axis places every object at finite points. (A text's extent
        // also depends on its measured width, which a font of a size that
        // is not a number leaves undefined.)
        if (auto* line = dynamic_cast<VGuiGfxLine*>(o)) {
            ++ticks;
            require(finiteRect(line->extent()));
        } else if (auto* text = dynamic_cast<VGuiGfxText*>(o)) {
            ++texts;
            require(std::isfinite(text->anchor().x) && std::isfinite(text->anchor().y));
        } else {
            require(false);
        }
    }
    // Grid lines start at their ticks; where they end is the far edge's
    // business.
    VGuiGfxObjectListIter lines(grid.group.children());
    for (VGuiGfxObject* o = lines.first(); o; o = lines.next()) {
        auto* line = dynamic_cast<VGuiGfxLine*>(o);
        require(line && std::isfinite(line->first().x) && std::isfinite(line->first().y));
    }
    require(ticks <= bound);
    // The labels, the units text and the title.
    require(texts <= bound + 2);
    require(grid.group.count() <= bound);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kDoubles = 16;
    constexpr size_t kHeader = 2 + kDoubles * sizeof(double);
    if (size < kHeader)
        return 0;
    const uint8_t flags = data[0];
    const int power = static_cast<int8_t>(data[1]);
    double v[kDoubles];
    for (size_t i = 0; i < kDoubles; ++i)
        v[i] = readDouble(data + 2 + i * sizeof(double));
    const std::string unitName(reinterpret_cast<const char*>(data + kHeader), std::min<size_t>(size - kHeader, 32));

    const int kind = flags & 3;
    const bool horizontal = flags & 4;
    VGuiGraphAxis* axis = nullptr;
    switch (kind) {
    case kLinearAxis:
        axis = new VGuiLinearAxis(horizontal);
        break;
    case kLogAxis:
        axis = new VGuiLogAxis(horizontal);
        break;
    default:
        axis = new VGuiDecibelAxis(horizontal, kind == kDecibelValueAxis);
        break;
    }
    require(axis->type() == kind);
    const int bound = kind == kLogAxis ? VGuiDecadePlan::kMaximumTicks : kVGuiGraphAxisMaximumSteps;

    axis->padRange = flags & 8;
    axis->powerUnits = flags & 16;
    axis->spanFixed = flags & 32;
    if (flags & 64)
        axis->title = "";
    if (power != 0)
        axis->units = OsiCompositeUnitLabel(OsiUnitLabel(unitName.c_str(), OsiFraction(power)));
    axis->maximum = v[0];
    axis->minimum = v[1];
    axis->reference = v[2];
    axis->maximumDbSpan = v[3];
    axis->dbSpan = v[4];
    axis->minimumPoint = VGuiPoint(v[5], v[6]);
    axis->maximumPoint = VGuiPoint(v[7], v[8]);
    VGuiGraphAxisProperties* look = axis->properties();
    look->tickWidth = v[11];
    look->majorTickLength = v[12];
    look->minorTickLength = v[13];
    look->titleFont = VGuiFont("Arial", v[14], 0);
    look->labelFont = VGuiFont("Arial", v[15], 0);

    auto* grid = new VGuiGraphGrid();
    grid->farEdgeMinimum = axis->minimumPoint + VGuiPoint(v[9], v[9]);
    grid->farEdgeMaximum = axis->maximumPoint + VGuiPoint(v[9], v[9]);
    axis->grid(grid);

    auto* context = vstgui_standin::RecordingDrawContext::create(800, 600);
    context->setRecordState(false);
    context->setAdvance(v[10]);

    int across = 0, along = 0;
    axis->margins(context, across, along);
    axis->realize(context);
    checkRealized(*axis, *grid, bound);
    if ((flags & 128) && axis->isLogScale())
        axis->decibelRange(v[0], v[1]);
    axis->realize(context);
    checkRealized(*axis, *grid, bound);

    VGuiPoint p(v[9], -v[9]);
    axis->map(p, v[0]);
    axis->map(p, v[1]);
    VGuiPoint q(v[9], v[10]);
    const double clamped = axis->constrain(q);
    axis->pan(VGuiPoint(v[9], 0), q, clamped);
    axis->inverseMap(p);
    axis->calculateDecibelSpan(v[0], v[1]);

    VGuiGraphAxis* copy = axis->copy();
    copy->copyAttributes(*axis, (flags & 64) != 0);
    copy->realize(context);
    checkRealized(*copy, *grid, bound);

    context->forget();
    copy->release();
    axis->grid(nullptr);
    grid->release();
    axis->release();
    return 0;
}
