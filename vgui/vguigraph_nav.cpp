// Between graph space and pixels: mapping, visibility and clipping; zoom
// and pan from two pixel points; and the dispatch of events to the free
// elements, the markers and the cursor.
#include "vguigraph.h"

#include <cmath>

#include "vguibase.h"

// --- Mapping.

void VGuiGraph::map(VGuiPoint& pixel, const VGuiGraphPoint& p, bool force) const
{
    pixel = origin;
    bool inside = false;
    if (xAxis)
        inside = xAxis->map(pixel, p.x);
    if (yAxis && (inside || force))
        inside = yAxis->map(pixel, p.y);
    if (zAxis && (inside || force))
        zAxis->map(pixel, p.z);
}

void VGuiGraph::inverseMap(VGuiGraphPoint& p, const VGuiPoint& pixel) const
{
    const VGuiPoint offset = pixel - origin;
    p.x = xAxis ? xAxis->inverseMap(offset) : 0.0;
    p.y = yAxis ? yAxis->inverseMap(offset) : 0.0;
    p.z = zAxis ? zAxis->inverseMap(offset) : 0.0;
}

bool VGuiGraph::visible(const VGuiGraphPoint& p) const
{
    if (xAxis && !visible(xAxis, p.x))
        return false;
    if (yAxis && !visible(yAxis, p.y))
        return false;
    if (zAxis && !visible(zAxis, p.z))
        return false;
    return true;
}

bool VGuiGraph::visible(const VGuiGraphAxis* axis, double value) const
{
    if (!axis)
        return true;
    const double lo = axis->displayMinimum < axis->displayMaximum ? axis->displayMinimum : axis->displayMaximum;
    const double hi = axis->displayMinimum < axis->displayMaximum ? axis->displayMaximum : axis->displayMinimum;
    return lo <= value && value <= hi;
}

// --- Clipping.

bool VGuiGraph::clip(VGuiGraphPoint& a, VGuiGraphPoint& b) const
{
    if (xAxis && !clip(xAxis, a.x, a.y, a.z, b.x, b.y, b.z))
        return false;
    if (yAxis && !clip(yAxis, a.y, a.x, a.z, b.y, b.x, b.z))
        return false;
    if (zAxis && !clip(zAxis, a.z, a.y, a.x, b.z, b.y, b.x))
        return false;
    return true;
}

namespace {

// The fraction of the way from start to end at which value lies. Where the
// plain differences overflow (ends of opposite sign near the largest
// doubles) it is taken from the halved values, which gives the same
// fraction without the overflow.
double fractionAlong(double start, double end, double value)
{
    const double span = end - start;
    const double part = value - start;
    if (std::isfinite(span) && std::isfinite(part))
        return part / span;
    return (value * 0.5 - start * 0.5) / (end * 0.5 - start * 0.5);
}

// The point the fraction s (0 to 1) of the way from start to end. Where
// end - start overflows, the step is taken in two halves, each of which
// stays between the ends (kept there against the rounding of the halves).
double pointAlong(double start, double end, double s)
{
    const double span = end - start;
    if (std::isfinite(span))
        return start + s * span;
    const double half = s * (end * 0.5 - start * 0.5);
    const double p = start + half + half;
    const double lower = start < end ? start : end;
    const double upper = start < end ? end : start;
    return p < lower ? lower : (p > upper ? upper : p);
}

// Clips the segment from its upper end u (the larger first coordinate) to
// its lower end l against [lo, hi] in the first coordinate, moving the other
// two in proportion along u - l. Both moves start from the lower end as it
// was.
bool clipOrdered(double& u1, double& u2, double& u3, double& l1, double& l2, double& l3, double lo, double hi)
{
    if (!(u1 >= lo && hi >= l1))
        return false;
    const double start1 = l1;
    const double start2 = l2;
    const double start3 = l3;
    const double end1 = u1;
    const double end2 = u2;
    const double end3 = u3;
    if (end1 > hi)
    {
        const double s = fractionAlong(start1, end1, hi);
        u2 = pointAlong(start2, end2, s);
        u3 = pointAlong(start3, end3, s);
        u1 = hi;
    }
    if (lo > start1)
    {
        const double s = fractionAlong(start1, end1, lo);
        l2 = pointAlong(start2, end2, s);
        l3 = pointAlong(start3, end3, s);
        l1 = lo;
    }
    return true;
}

} // namespace

// Clips in the first coordinate to the axis's shown range, moving the other
// two in proportion. A moved end gets the bound itself as its first
// coordinate, not a value computed from it, so that it tests as inside the
// range when it is mapped. An end that is not finite in the first
// coordinate leaves nothing of the segment: it has no place on the axis,
// and a segment towards it has no direction to clip along.
bool VGuiGraph::clip(const VGuiGraphAxis* axis, double& a1, double& a2, double& a3, double& b1, double& b2,
                     double& b3) const
{
    if (!axis)
        return true;
    if (!std::isfinite(a1) || !std::isfinite(b1))
        return false;
    const double lo = axis->displayMinimum;
    const double hi = axis->displayMaximum;
    if (a1 > b1)
        return clipOrdered(a1, a2, a3, b1, b2, b3, lo, hi);
    if (a1 < b1)
        return clipOrdered(b1, b2, b3, a1, a2, a3, lo, hi);
    return lo <= a1 && a1 <= hi;
}

// --- Zoom and pan.

void VGuiGraph::zoomIn(const VGuiPoint& a, const VGuiPoint& b)
{
    zoom(a, b, true);
}

void VGuiGraph::zoomOut(const VGuiPoint& a, const VGuiPoint& b)
{
    zoom(a, b, false);
}

// A drag of 10 pixels or less either way is a click: it zooms by a fixed
// factor about its centre. A frame without width or height (not laid out
// yet) has nothing to zoom, and a window that does not come out as a
// number of pixels changes nothing.
void VGuiGraph::zoom(const VGuiPoint& a, const VGuiPoint& b, bool in)
{
    const double left = a.x < b.x ? a.x : b.x;
    const double top = a.y < b.y ? a.y : b.y;
    const double w = std::fabs(a.x - b.x);
    const double h = std::fabs(a.y - b.y);
    const double frameWidth = frame.width();
    const double frameHeight = frame.height();
    if (!(frameWidth > 0.0) || !(frameHeight > 0.0))
        return;

    const bool dragged = w > 10.0 && h > 10.0;
    double fx = in ? 0.707 : 1.414;
    double fy = fx;
    if (dragged)
    {
        fx = in ? w / frameWidth : frameWidth / w;
        fy = in ? h / frameHeight : frameHeight / h;
    }
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    if (!vguiTruncToInt(frameWidth * fx, windowWidth) || !vguiTruncToInt(frameHeight * fy, windowHeight))
        return;

    const double windowLeft = left + w / 2.0 - windowWidth / 2;
    const double windowTop = top + h / 2.0 - windowHeight / 2;
    const VGuiPoint topRight(windowLeft + windowWidth, windowTop);
    const VGuiPoint bottomLeft(windowLeft, windowTop + windowHeight);

    VGuiGraphPoint newMaximum;
    VGuiGraphPoint newMinimum;
    inverseMap(newMaximum, topRight);
    inverseMap(newMinimum, bottomLeft);
    navigateTo(newMaximum, newMinimum);
}

void VGuiGraph::pan(const VGuiPoint& from, const VGuiPoint& to)
{
    if (from == to)
        return;
    const VGuiPoint f = from - origin;
    const VGuiPoint t = to - origin;
    VGuiGraphPoint newMaximum;
    VGuiGraphPoint newMinimum;
    if (xAxis)
    {
        newMaximum.x = xAxis->pan(f, t, xAxis->maximum);
        newMinimum.x = xAxis->pan(f, t, xAxis->minimum);
    }
    if (yAxis)
    {
        newMaximum.y = yAxis->pan(f, t, yAxis->maximum);
        newMinimum.y = yAxis->pan(f, t, yAxis->minimum);
    }
    if (zAxis)
    {
        newMaximum.z = zAxis->pan(f, t, zAxis->maximum);
        newMinimum.z = zAxis->pan(f, t, zAxis->minimum);
    }
    navigateTo(newMaximum, newMinimum);
}

void VGuiGraph::navigateTo(const VGuiGraphPoint& newMaximum, const VGuiGraphPoint& newMinimum)
{
    UpdateBracket bracket(*this);
    const VGuiGraphPoint oldMaximum = maximum_;
    const VGuiGraphPoint oldMinimum = minimum_;
    maximum_ = newMaximum;
    minimum_ = newMinimum;
    flagChangedAxes(oldMaximum, oldMinimum);
    updateDecibelSpan();
}

// --- Events.

void VGuiGraph::queueEventObjects(VGuiGraphElementQueue& queue) const
{
    VGuiGraphElementListIter elementIter(elements);
    for (VGuiGraphElement* element = elementIter.first(); element; element = elementIter.next())
    {
        element->addRef();
        queue.push(element);
    }
    VGuiGraphMarkerListIter markerIter(markers);
    for (VGuiGraphMarker* marker = markerIter.first(); marker; marker = markerIter.next())
    {
        marker->addRef();
        queue.push(marker);
    }
    if (cursor)
    {
        cursor->addRef();
        queue.push(cursor);
    }
}

namespace {

// Hands an event to the receivers fixed when it arrives, in order, until
// one stops it. The queue holds a reference to each receiver until it is
// popped, whether it is called or not, so a receiver that a handler removes
// from the graph stays alive until its turn; the graph itself is not
// touched once the receivers are queued.
template <class Call>
bool dispatch(const VGuiGraph& graph, Call call)
{
    VGuiGraphElementQueue queue;
    graph.queueEventObjects(queue);
    bool result = true;
    while (VGuiGraphElement* receiver = queue.pop())
    {
        if (result)
            result = call(receiver);
        receiver->release();
    }
    return result;
}

} // namespace

bool VGuiGraph::onKeyDownEvent(VstKeyCode& key, VSTGUI::CView* view)
{
    return dispatch(*this, [&](VGuiGraphElement* e) { return e->onKeyDownEvent(key, view); });
}

bool VGuiGraph::onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view)
{
    return dispatch(*this, [&](VGuiGraphElement* e) { return e->onKeyUpEvent(key, view); });
}

bool VGuiGraph::onMouseDownEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view)
{
    bool notify = true;
    return dispatch(*this, [&](VGuiGraphElement* e) { return e->onMouseDownEvent(where, buttons, notify, view); });
}

bool VGuiGraph::onMouseUpEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view)
{
    bool notify = true;
    return dispatch(*this, [&](VGuiGraphElement* e) { return e->onMouseUpEvent(where, buttons, notify, view); });
}

bool VGuiGraph::onMouseMovedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view)
{
    bool notify = true;
    return dispatch(*this, [&](VGuiGraphElement* e) { return e->onMouseMovedEvent(where, buttons, notify, view); });
}

bool VGuiGraph::onMouseEnteredEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view)
{
    bool notify = true;
    return dispatch(*this,
                    [&](VGuiGraphElement* e) { return e->onMouseEnteredEvent(where, buttons, notify, view); });
}

bool VGuiGraph::onMouseExitedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view)
{
    bool notify = true;
    return dispatch(*this, [&](VGuiGraphElement* e) { return e->onMouseExitedEvent(where, buttons, notify, view); });
}

bool VGuiGraph::onMouseCancelledEvent(VSTGUI::CView* view)
{
    return dispatch(*this, [&](VGuiGraphElement* e) { return e->onMouseCancelledEvent(view); });
}

bool VGuiGraph::onMouseWheelEvent(VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                                  const VSTGUI::CButtonState& buttons, VSTGUI::CView* view)
{
    bool notify = true;
    return dispatch(*this, [&](VGuiGraphElement* e) {
        return e->onMouseWheelEvent(where, axis, distance, buttons, notify, view);
    });
}
