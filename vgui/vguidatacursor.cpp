// The data cursors: the search of the followed data set, the pixel-space
// interpolation, the crosshairs, the drag and the focus keys of the base,
// and the plain and the constrained reading.
//
// A data set without points is handled as no data set at all: the search
// finds the displayed point again and reports nothing. Every read of a
// sample goes through an index brought into the set first, so a set that
// is shorter than the one the indexes were found in is never read past its
// end.
#include "vguidatacursor.h"

#include <cmath>

#include "vguibase.h"
#include "vguifont.h"
#include "vguigfxshapes.h"
#include "vguigraph.h"
#include "vguigraphreading.h"

namespace {

// The number of samples that can be read from data: 0 for none.
int32_t sampleCount(const VGuiGraphData* data)
{
    return data && data->points() ? data->count() : 0;
}

// The value truncated toward zero to a whole pixel; a value that cannot be
// converted (not finite, or beyond int32) is kept as it is.
double truncatedPixel(double value)
{
    int32_t whole = 0;
    return vguiTruncToInt(value, whole) ? static_cast<double>(whole) : value;
}

// Where the walk from start stops for x: the first sample, start included,
// at or beyond x when x lies above the start sample, else the first one
// below x. The walk goes the way the data run at start and wraps around
// the ends; it tests at most count + 1 positions. Without a stop it gives
// the last sample it passed beyond the start sample's x, or start.
int32_t walkTo(const VGuiGraphPoint* points, int32_t count, int32_t start, double x)
{
    if (count < 2)
        return 0;
    const double x0 = points[start].x;
    const bool up = x > x0;
    bool forward;
    if (up)
    {
        const double direction = start < count - 1 ? points[start + 1].x - x0 : x0 - points[start - 1].x;
        forward = direction >= 0.0;
    }
    else
    {
        const double direction = start > 0 ? x0 - points[start - 1].x : points[start + 1].x - x0;
        forward = direction < 0.0;
    }
    int32_t beyond = -1;
    int32_t j = start;
    for (int32_t tested = 0; tested <= count; ++tested)
    {
        const double xj = points[j].x;
        if (up ? xj >= x : xj < x)
            return j;
        if (up ? xj > x0 : xj < x0)
            beyond = j;
        if (forward)
            j = j == count - 1 ? 0 : j + 1;
        else
            j = j == 0 ? count - 1 : j - 1;
    }
    return beyond >= 0 ? beyond : start;
}

VGuiGraphPoint samplePoint(const VGuiGraphPoint& sample)
{
    return VGuiGraphPoint(sample.x, sample.y, 0.0);
}

bool differs(const VGuiPoint& a, const VGuiPoint& b)
{
    // Written so that a NaN in either point counts as a difference.
    return !(a.x == b.x && a.y == b.y);
}

} // namespace

// --- VGuiDataCursorBase.

VGuiDataCursorBase::VGuiDataCursorBase(VGuiGraph* graph_, bool interpolate_)
    : VGuiGraphCursor(graph_), interpolate(interpolate_), showAnchor(false), index(0), anchorIndex(0),
      anchorFraction(0.0), data(nullptr), plot(nullptr)
{
    if (!graph)
        return;
    VGuiGraphPlot* focusedPlot = nullptr;
    VGuiGraphData* focusedData = nullptr;
    graph->currentFocus(focusedPlot, focusedData);
    follow(focusedPlot, focusedData);
}

VGuiDataCursorBase::~VGuiDataCursorBase()
{
    vguiSetCounted(data, static_cast<VGuiGraphData*>(nullptr));
}

VGuiGraphPlot* VGuiDataCursorBase::livePlot() const
{
    if (!graph || !plot)
        return nullptr;
    VGuiGraphPlotListIter iter(graph->plots);
    for (VGuiGraphPlot* p = iter.first(); p; p = iter.next())
        if (p == plot)
            return plot;
    return nullptr;
}

void VGuiDataCursorBase::follow(VGuiGraphPlot* newPlot, VGuiGraphData* newData)
{
    plot = newPlot;
    vguiSetCounted(data, newData);
    // A set without points leaves the indexes as they are; every search
    // brings them in again before it reads.
    if (sampleCount(data) > 0)
    {
        index = vguiClampIndex(data, index);
        anchorIndex = vguiClampIndex(data, anchorIndex);
    }
}

void VGuiDataCursorBase::appendCrosshair(const VGuiPoint& p, int size)
{
    const double s = size;
    const VGuiPoint points[5] = {VGuiPoint(p.x, p.y - s), VGuiPoint(p.x, p.y + s), p, VGuiPoint(p.x - s, p.y),
                                 VGuiPoint(p.x + s, p.y)};
    appendMark(points, 5);
}

void VGuiDataCursorBase::appendMark(const VGuiPoint* points, int count)
{
    group.append(new VGuiGfxPolyline(points, count, VGuiGraphCursorColour::Colour, VGuiColour(0, 0, 0, 0),
                                     VSTGUI::CLineStyle(), 1.0));
}

bool VGuiDataCursorBase::crosshairArm(int32_t& size)
{
    return vguiPointsToWholePixels(6.0, size);
}

void VGuiDataCursorBase::realize(VSTGUI::CDrawContext* context)
{
    if (!context || !graph)
        return;
    int32_t size = 0;
    if (!crosshairArm(size))
        return;
    group.deleteAll();
    if (showAnchor)
        appendCrosshair(anchorPoint, size);
    appendCrosshair(displayedPoint, size);
    extent = group.extent();
}

// Samples i and i + 1, or the last two samples when i is the last one (a
// fraction of 1 or more then shows the last sample). One sample is a
// segment of no length.
void VGuiDataCursorBase::interpolateDataPoint(double pixelX, int i, VGuiPoint& out, VGuiGraphPoint& outGraph,
                                              double& fraction, bool computeFraction)
{
    const int32_t n = sampleCount(data);
    if (!graph || n < 1)
        return;
    const VGuiGraphPoint* samples = data->points();
    int32_t a = vguiClampIndex(data, i);
    if (a > n - 2)
        a = n > 1 ? n - 2 : 0;
    const int32_t b = a + 1 < n ? a + 1 : a;
    VGuiPoint pa;
    VGuiPoint pb;
    graph->map(pa, samplePoint(samples[a]), true);
    graph->map(pb, samplePoint(samples[b]), true);

    out.x = computeFraction ? pixelX : truncatedPixel((pb.x - pa.x) * fraction + pa.x);
    if (pb.x == pa.x)
    {
        fraction = 0.0;
        out.y = pa.y;
    }
    else
    {
        if (computeFraction)
            fraction = (pixelX - pa.x) / (pb.x - pa.x);
        if (fraction >= 1.0)
            out = pb;
        else if (fraction <= 0.0)
            out = pa;
        else
            out.y = truncatedPixel(fraction * (pb.y - pa.y) + pa.y);
    }
    graph->inverseMap(outGraph, out);
}

void VGuiDataCursorBase::findDataPoint(const VGuiPoint& pointer, bool setAnchor)
{
    const int32_t n = sampleCount(data);
    if (!graph || n < 1)
    {
        foundPoint = displayedPoint;
        return;
    }
    const VGuiGraphPoint* samples = data->points();
    index = vguiClampIndex(data, index);
    anchorIndex = vguiClampIndex(data, anchorIndex);

    VGuiGraphPoint mouse;
    graph->inverseMap(mouse, pointer);
    const double x = mouse.x;
    const int32_t start = index;
    int32_t i = walkTo(samples, n, start, x);

    VGuiGraphPoint cursorPoint;
    VGuiGraphPoint anchorGraphPoint;
    if (n < 2 || !interpolate)
    {
        if (i > 0 && std::fabs(samples[i].x - x) > std::fabs(samples[i - 1].x - x))
            i = i - 1;
        if (i < n - 1 && std::fabs(samples[i].x - x) > std::fabs(samples[i + 1].x - x))
            i = i + 1;
        // A pointer as near to the sample the cursor stands on as to the one
        // found keeps the cursor where it is (held halfway between two
        // samples it would otherwise swap at every move).
        if (i != start && std::fabs(samples[i].x - x) == std::fabs(samples[start].x - x))
            i = start;
        index = i;
        if (setAnchor)
        {
            anchorIndex = i;
            anchorFraction = 0.0;
        }
        cursorPoint = samplePoint(samples[i]);
        graph->map(foundPoint, cursorPoint, true);
        anchorGraphPoint = samplePoint(samples[anchorIndex]);
        graph->map(anchorPoint, anchorGraphPoint, true);
    }
    else
    {
        // The segment from i to i + 1 holds x; the index is its start.
        if (i > 0 && (samples[i - 1].x - x) * (samples[i].x - x) <= 0.0)
            i = i - 1;
        index = i;
        double fraction = 0.0;
        interpolateDataPoint(pointer.x, i, foundPoint, cursorPoint, fraction, true);
        if (setAnchor)
        {
            anchorIndex = i;
            anchorFraction = fraction;
        }
        interpolateDataPoint(pointer.x, anchorIndex, anchorPoint, anchorGraphPoint, anchorFraction, false);
    }
    notifyConstrainedDataCursorMsg(mouse, cursorPoint, anchorGraphPoint, data->id(), index,
                                   differs(foundPoint, displayedPoint));
}

void VGuiDataCursorBase::changeFocus(bool next)
{
    if (!graph)
        return;
    // The graph hands the new focus out into locals: the held set is given
    // back only once the new one is held.
    VGuiGraphPlot* newPlot = nullptr;
    VGuiGraphData* newData = nullptr;
    if (next)
        graph->nextFocus(newPlot, newData);
    else
        graph->prevFocus(newPlot, newData);
    follow(newPlot, newData);
    findDataPoint(currentPoint, false);
    if (shown)
        refresh();
}

void VGuiDataCursorBase::notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot)
{
    if (!graph || !oldPlot || plot != oldPlot)
        return;
    follow(newPlot, newPlot ? newPlot->focus() : nullptr);
    findDataPoint(currentPoint, false);
    if (shown)
        refresh();
}

int VGuiDataCursorBase::focusId() const
{
    return data ? data->id() : -1;
}

bool VGuiDataCursorBase::focusColour(VGuiColour& colour) const
{
    const VGuiGraphPlot* followed = livePlot();
    if (!followed || !followed->properties())
        return false;
    colour = followed->properties()->lineColour;
    return true;
}

bool VGuiDataCursorBase::onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view)
{
    const bool result = VGuiGraphElement::onKeyUpEvent(key, view);
    if (graph)
    {
        if (key.virt == VKEY_ESCAPE)
            cancelled = true;
        else if (key.virt == VKEY_TAB)
            changeFocus((key.modifier & MODIFIER_SHIFT) != 0);
    }
    return result;
}

// No double-click filter here, and the reading at the press goes out
// whatever notify says.
bool VGuiDataCursorBase::onMouseDownEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool&,
                                          VSTGUI::CView*)
{
    if (graph)
    {
        // A plot the graph no longer holds (given up without a notice) is
        // dropped with its set, as a removed plot is.
        if (plot && !livePlot())
            follow(nullptr, nullptr);
        if (sampleCount(data) < 1 || (plot && !plot->visible_))
        {
            VGuiGraphPlot* focusedPlot = nullptr;
            VGuiGraphData* focusedData = nullptr;
            graph->currentFocus(focusedPlot, focusedData);
            follow(focusedPlot, focusedData);
        }
    }
    if (!vguiIsLeftButtonState(buttons))
        return true;
    const VGuiPoint pointer(where);
    findDataPoint(pointer, true);
    cancelled = false;
    dragging = true;
    startPoint = pointer;
    currentPoint = pointer;
    visible(true);
    beginAction(startPoint);
    notifyDataCursorMsg(startPoint, focusId());
    return true;
}

bool VGuiDataCursorBase::onMouseMovedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                           VSTGUI::CView*)
{
    const VGuiPoint pointer(where);
    if (vguiIsLeftButtonState(buttons))
    {
        findDataPoint(pointer, false);
        currentPoint = pointer;
        if (shown)
            refresh();
    }
    else if (notify)
        notifyDataCursorMsg(pointer, focusId());
    moveAction(pointer);
    return true;
}

bool VGuiDataCursorBase::onMouseUpEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState&, bool&, VSTGUI::CView*)
{
    if (!dragging)
        return true;
    const VGuiPoint pointer(where);
    findDataPoint(pointer, false);
    currentPoint = pointer;
    dragging = false;
    endAction(startPoint, currentPoint, cancelled);
    visible(false);
    return true;
}

// --- VGuiDataCursor.

VGuiDataCursor::VGuiDataCursor(VGuiGraph* graph_, bool interpolate_, bool showAnchor_)
    : VGuiDataCursorBase(graph_, interpolate_)
{
    showAnchor = showAnchor_;
}

void VGuiDataCursor::notifyConstrainedDataCursorMsg(VGuiGraphPoint&, VGuiGraphPoint& cursor, VGuiGraphPoint&,
                                                    int dataId, int, bool changed)
{
    if (!changed)
        return;
    notifyDataCursorMsg(cursor, dataId);
    displayedPoint = foundPoint;
    if (shown)
        refresh();
}

// --- VGuiConstrainedDataCursor.

VGuiConstrainedDataCursor::VGuiConstrainedDataCursor(VGuiGraph* graph_, bool interpolate_, bool followPointer_,
                                                     VGuiConstrainedDataCursorMode mode_)
    : VGuiDataCursor(graph_, interpolate_, true), mode(mode_), followPointer(followPointer_)
{
}

// Until the drag shows the cursor (the press), the plain search finds the
// anchor. While shown, the found point lies on the line through the anchor
// and moves with the pointer's offset from the start of the drag; the
// index stays.
void VGuiConstrainedDataCursor::findDataPoint(const VGuiPoint& pointer, bool setAnchor)
{
    if (!shown)
    {
        VGuiDataCursor::findDataPoint(pointer, setAnchor);
        return;
    }
    const int32_t n = sampleCount(data);
    if (!graph || n < 1)
    {
        foundPoint = displayedPoint;
        return;
    }
    index = vguiClampIndex(data, index);
    anchorIndex = vguiClampIndex(data, anchorIndex);

    VGuiGraphPoint mouse;
    graph->inverseMap(mouse, pointer);
    VGuiGraphPoint anchorGraphPoint;
    if (interpolate && n >= 2)
        interpolateDataPoint(pointer.x, anchorIndex, anchorPoint, anchorGraphPoint, anchorFraction, false);
    else
    {
        anchorGraphPoint = samplePoint(data->points()[anchorIndex]);
        graph->map(anchorPoint, anchorGraphPoint, true);
    }
    if (mode == kConstrainedHorizontal)
        foundPoint = VGuiPoint(anchorPoint.x + pointer.x - startPoint.x, anchorPoint.y);
    else
        foundPoint = VGuiPoint(anchorPoint.x, anchorPoint.y + pointer.y - startPoint.y);
    VGuiGraphPoint cursorPoint;
    graph->inverseMap(cursorPoint, foundPoint);

    bool changed;
    if (followPointer)
    {
        changed = differs(pointer, lastPointer);
        lastPointer = pointer;
    }
    else
        changed = differs(foundPoint, displayedPoint);
    notifyConstrainedDataCursorMsg(mouse, cursorPoint, anchorGraphPoint, data->id(), index, changed);
}
