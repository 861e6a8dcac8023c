// The data cursors with readings of their own: the harmonic cursor, which
// marks the multiples of the fundamental under the pointer, and the
// integral and differential cursors, which read the span between the
// anchor and the cursor.
#include "vguidatacursor.h"

#include <algorithm>

#include "vguigraph.h"
#include "vguigraphcursormsg.h"
#include "vguigraphreading.h"

namespace {

// The harmonic cursor's arrays always hold this many entries; its maximum
// field is read no further than that.
constexpr int kHarmonicEntries = 10;

// The entry a harmonic key selects: '2' to '9' the harmonics 2 to 9
// (entries 1 to 8), '0' the harmonic 10 (entry 9); 0 for any other key.
int harmonicEntryOfKey(int32_t character)
{
    if (character >= '2' && character <= '9')
        return character - '1';
    if (character == '0')
        return 9;
    return 0;
}

// The reading of the harmonic cursor: its selected entry as a data message.
void sendSelected(const VGuiHarmonicDataCursor& cursor, int dataId)
{
    const int entry = cursor.selected >= 0 && cursor.selected < kHarmonicEntries ? cursor.selected : 0;
    cursor.notifyDataCursorMsg(cursor.harmonicGraphPoints[entry], dataId);
}

} // namespace

// --- VGuiHarmonicDataCursor

VGuiHarmonicDataCursor::VGuiHarmonicDataCursor(VGuiGraph* graph)
    : VGuiDataCursorBase(graph, false), harmonicPoints(new VGuiPoint[kHarmonicEntries]()),
      harmonicGraphPoints(new VGuiGraphPoint[kHarmonicEntries]()), selected(0), count(0), maximum(kHarmonicEntries)
{
}

VGuiHarmonicDataCursor::~VGuiHarmonicDataCursor()
{
    delete[] harmonicPoints;
    delete[] harmonicGraphPoints;
}

void VGuiHarmonicDataCursor::realize(VSTGUI::CDrawContext* context)
{
    if (!context || !graph)
        return;
    int32_t s = 0;
    if (!crosshairArm(s))
        return;
    group.deleteAll();
    const int drawn = std::min(count, std::min(maximum, kHarmonicEntries));
    for (int e = 0; e < drawn; ++e)
        appendCrosshair(harmonicPoints[e], s);
    extent = group.extent();
}

bool VGuiHarmonicDataCursor::onKeyDownEvent(VstKeyCode& key, VSTGUI::CView* view)
{
    const bool result = VGuiDataCursorBase::onKeyDownEvent(key, view);
    const int entry = harmonicEntryOfKey(key.character);
    if (entry > 0)
        selected = entry;
    sendSelected(*this, data ? data->id() : -1);
    return result;
}

bool VGuiHarmonicDataCursor::onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view)
{
    // A harmonic stays selected only while its key is held.
    if (harmonicEntryOfKey(key.character) > 0)
        selected = 0;
    sendSelected(*this, data ? data->id() : -1);
    return VGuiDataCursorBase::onKeyUpEvent(key, view);
}

void VGuiHarmonicDataCursor::notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor,
                                                            VGuiGraphPoint& anchor, int dataId, int index,
                                                            bool changed)
{
    (void)anchor;
    (void)changed;
    if (!graph)
        return;
    const int entries = std::max(1, std::min(maximum, kHarmonicEntries));
    const int n = data ? data->count() : 0;
    // Between the ends the fundamental is where the pointer is; at an end,
    // where the pointer may lie beyond the data, it is the sample's x.
    const double f = index > 0 && index < n - 1 ? mouse.x : cursor.x;

    displayedPoint = foundPoint;
    harmonicPoints[0] = foundPoint;
    harmonicGraphPoints[0] = VGuiGraphPoint(f, cursor.y, cursor.z);
    count = 1;

    int found[kHarmonicEntries - 1];
    const int harmonics = vguiHarmonicWalk(data, index, f, entries - 1, found);
    for (int h = 0; h < harmonics; ++h)
    {
        const VGuiGraphPoint& sample = data->points()[found[h]];
        harmonicGraphPoints[count] = VGuiGraphPoint(sample.x, sample.y, 0.0);
        graph->map(harmonicPoints[count], harmonicGraphPoints[count], true);
        ++count;
    }
    // The entries this search did not reach read zeros, not what an
    // earlier search left in them.
    for (int e = count; e < kHarmonicEntries; ++e)
    {
        harmonicPoints[e] = VGuiPoint();
        harmonicGraphPoints[e] = VGuiGraphPoint();
    }

    if (shown)
        refresh();
    sendSelected(*this, dataId);
}

// --- VGuiIntegralDataCursor

VGuiIntegralDataCursor::VGuiIntegralDataCursor(VGuiGraph* graph) : VGuiDataCursorBase(graph, false)
{
    showAnchor = true;
}

void VGuiIntegralDataCursor::notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor,
                                                            VGuiGraphPoint& anchor, int dataId, int index,
                                                            bool changed)
{
    (void)mouse;
    if (!changed || !graph)
        return;
    double value = 0.0;
    const bool read = vguiIntegralReading(data, anchorIndex, index, graph->multiplier, value);

    displayedPoint = foundPoint;
    if (shown)
        refresh();
    // Indexes that name no sample give no reading.
    if (!read || !callback.receivers.isLinked())
        return;
    auto* message = new VGuiIntegralCursorMsg(graph, precision());
    message->dataId = dataId;
    message->x1 = anchor.x;
    message->x2 = cursor.x;
    message->sum = value;
    callback.send(message);
}

void VGuiIntegralDataCursor::notifyAxesChanged() {}

// --- VGuiDifferentialDataCursor

VGuiDifferentialDataCursor::VGuiDifferentialDataCursor(VGuiGraph* graph) : VGuiDataCursorBase(graph, false)
{
    showAnchor = true;
}

void VGuiDifferentialDataCursor::notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor,
                                                                VGuiGraphPoint& anchor, int dataId, int index,
                                                                bool changed)
{
    (void)mouse;
    (void)index;
    if (!changed || !graph)
        return;
    displayedPoint = foundPoint;
    if (shown)
        refresh();
    if (!callback.receivers.isLinked())
        return;
    auto* message = new VGuiDifferentialCursorMsg(graph, precision());
    message->dataId = dataId;
    message->x1 = anchor.x;
    message->x2 = cursor.x;
    message->y1 = anchor.y;
    message->y2 = cursor.y;
    callback.send(message);
}

void VGuiDifferentialDataCursor::notifyAxesChanged() {}
