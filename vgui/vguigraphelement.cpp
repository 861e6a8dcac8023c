#include "vguigraphelement.h"

#include <cmath>

#include <algorithm>
#include <limits>
#include <new>

// One component of minimumPositiveOf: the smaller of two positive values,
// the positive one of the two, or current when neither is positive.
static double minimumPositiveComponent(double current, double a, double b)
{
    if (a > 0.0)
        return (b > 0.0 && b < a) ? b : a;
    if (b > 0.0)
        return b;
    return current;
}

void VGuiGraphPoint::minimumPositiveOf(const VGuiGraphPoint& a, const VGuiGraphPoint& b)
{
    x = minimumPositiveComponent(x, a.x, b.x);
    y = minimumPositiveComponent(y, a.y, b.y);
    z = minimumPositiveComponent(z, a.z, b.z);
}

//------------------------------------------------------------------------------

VGuiGraphLineFunction::VGuiGraphLineFunction(double x0, double y0, double x1, double y1, double z)
    : direction(x1 - x0, y1 - y0, 0.0), origin(x0, y0, z)
{
}

VGuiGraphLineFunction::VGuiGraphLineFunction(const VGuiGraphPoint& start, const VGuiGraphPoint& end)
    : direction(end.x - start.x, end.y - start.y, end.z - start.z), origin(start)
{
}

void VGuiGraphLineFunction::valueAt(VGuiGraphPoint& point, double t) const
{
    point.x = origin.x + t * direction.x;
    point.y = origin.y + t * direction.y;
    point.z = origin.z + t * direction.z;
}

//------------------------------------------------------------------------------

// A zeroed array of count points, or null when it cannot be had.
static VGuiGraphPoint* newPoints(int32_t count)
{
    return new (std::nothrow) VGuiGraphPoint[static_cast<size_t>(count)];
}

// The parameter of point i of a set of count points filled from a function:
// 0 at the first point, 1 at the last. A set of one point takes t = 0.
static double parameterOf(int32_t i, int32_t count)
{
    if (count < 2)
        return 0.0;
    return i * (1.0 / (count - 1));
}

VGuiGraphData::VGuiGraphData(int count, int id, const VGuiGraphParameterisedFunction* function)
    : points_(nullptr), count_(0), capacity_(0), id_(id), valid_(false)
{
    size(count, function);
}

VGuiGraphData::VGuiGraphData(const VGuiGraphData& other)
    : OsiReferenceCount(), points_(nullptr), name_(other.name_), count_(other.count_), capacity_(other.capacity_),
      id_(other.id_), valid_(other.valid_)
{
    // Without an array to copy from, or one of its own, the set has no point
    // in use.
    points_ = other.points_ ? newPoints(capacity_) : nullptr;
    if (!points_) {
        count_ = 0;
        capacity_ = 0;
        valid_ = false;
        return;
    }
    std::copy(other.points_, other.points_ + capacity_, points_);
}

VGuiGraphData::~VGuiGraphData()
{
    delete[] points_;
}

void VGuiGraphData::size(int count, const VGuiGraphParameterisedFunction* function)
{
    delete[] points_;
    points_ = nullptr;
    if (count < 0)
        count = 0;
    points_ = newPoints(count);
    // Without an array no point can be in use.
    count_ = points_ ? count : 0;
    capacity_ = count_;
    valid_ = points_ != nullptr;
    if (function) {
        for (int32_t i = 0; i < count_; ++i)
            function->valueAt(points_[i], parameterOf(i, count_));
    }
}

void VGuiGraphData::reSize(int count, int extra, const VGuiGraphParameterisedFunction* function)
{
    if (count < 0)
        count = 0;
    if (extra < 0)
        extra = 0;
    if (capacity_ >= count) {
        count_ = count;
        return;
    }
    // The capacity is an int32: the spare points shrink so that it fits.
    extra = std::min(extra, std::numeric_limits<int32_t>::max() - count);
    const int32_t capacity = count + extra;
    VGuiGraphPoint* grown = newPoints(capacity);
    if (!grown)
        return; // the set stays as it was
    const int32_t kept = points_ ? std::min(count_, count) : 0;
    if (kept > 0)
        std::copy(points_, points_ + kept, grown);
    delete[] points_;
    points_ = grown;
    if (function) {
        for (int32_t i = kept; i < count; ++i)
            function->valueAt(points_[i], parameterOf(i, count));
    }
    count_ = count;
    capacity_ = capacity;
    valid_ = true;
}

// Per component the largest (larger set) or the smallest finite value over
// count points; 0 for a component without a finite value (and for none). A
// NaN or an infinity marks a break in the data, not a bound of its range.
static double extremeComponent(const VGuiGraphPoint* points, int32_t count, double VGuiGraphPoint::*component,
                               bool larger)
{
    bool found = false;
    double result = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const double value = points[i].*component;
        if (!std::isfinite(value))
            continue;
        if (!found || (larger ? value > result : value < result))
            result = value;
        found = true;
    }
    return result;
}

static VGuiGraphPoint extremeOf(const VGuiGraphPoint* points, int32_t count, bool larger)
{
    if (!points || count <= 0)
        return VGuiGraphPoint();
    return VGuiGraphPoint(extremeComponent(points, count, &VGuiGraphPoint::x, larger),
                          extremeComponent(points, count, &VGuiGraphPoint::y, larger),
                          extremeComponent(points, count, &VGuiGraphPoint::z, larger));
}

VGuiGraphPoint VGuiGraphData::maximum() const
{
    return extremeOf(points_, count_, true);
}

VGuiGraphPoint VGuiGraphData::minimum() const
{
    return extremeOf(points_, count_, false);
}

VGuiGraphPoint VGuiGraphData::minimumPositive(double initial) const
{
    VGuiGraphPoint result(initial, initial, initial);
    if (!points_)
        return result;
    // The running value takes a point's component as minimumPositiveOf
    // takes b when a is the running value itself.
    for (int32_t i = 0; i < count_; ++i)
        result.minimumPositiveOf(result, points_[i]);
    return result;
}

bool VGuiGraphData::sort()
{
    return false;
}

void VGuiGraphData::name(const char* text)
{
    name_ = text ? text : "";
}

//------------------------------------------------------------------------------

VGuiGraphElement::VGuiGraphElement() : VGuiGraphElement(nullptr) {}

VGuiGraphElement::VGuiGraphElement(VGuiGraph* graph)
    : graph(graph), extent(), group(), id(-1), queued(false), visible_(true)
{
}

VGuiGraphElement::VGuiGraphElement(const VGuiGraphElement& other)
    : OsiReferenceCount(), graph(nullptr), extent(other.extent), group(), id(other.id), queued(false), visible_(true)
{
}

VGuiGraphElement::~VGuiGraphElement()
{
    group.deleteAll();
}

bool VGuiGraphElement::state(VGuiGfxState state, const VGuiPoint& point, VGuiRect& invalid)
{
    return group.state(state, point, invalid);
}

bool VGuiGraphElement::onKeyDownEvent(VstKeyCode&, VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::onKeyUpEvent(VstKeyCode&, VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::onMouseDownEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::onMouseUpEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::onMouseMovedEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::onMouseEnteredEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::onMouseExitedEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::onMouseCancelledEvent(VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::onMouseWheelEvent(VSTGUI::CPoint&, const VSTGUI::CMouseWheelAxis&, const float&,
                                         const VSTGUI::CButtonState&, bool&, VSTGUI::CView*)
{
    return true;
}

bool VGuiGraphElement::shouldInvalidate(VGuiGraphChanges) const
{
    return false;
}

void VGuiGraphElement::registerGraph(VGuiGraph* newGraph)
{
    if (newGraph == graph)
        return;
    queued = false;
    graph = newGraph;
}
