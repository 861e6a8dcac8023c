#include "vguigfxshapes.h"

#include <algorithm>
#include <cmath>

#include "vguibase.h"

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;

// The four settings every filled shape makes before it draws.
static void applyLook(CDrawContext* context, const VGuiGfxObject& object)
{
    context->setLineStyle(object.lineStyle());
    context->setLineWidth(object.lineWidth());
    context->setFrameColor(object.frameColour());
    context->setFillColor(object.fillColour());
}

// What strokes set: line style, line width and frame colour.
static void applyStroke(CDrawContext* context, const VGuiGfxObject& object)
{
    context->setLineStyle(object.lineStyle());
    context->setLineWidth(object.lineWidth());
    context->setFrameColor(object.frameColour());
}

// Both ends beyond the same side: nothing of the segment is inside.
static bool beyondOneSide(const VGuiPoint& a, const VGuiPoint& b, const VGuiRect& r)
{
    return (a.x < r.left && b.x < r.left) || (a.x > r.right && b.x > r.right) || (a.y < r.top && b.y < r.top) ||
           (a.y > r.bottom && b.y > r.bottom);
}

//------------------------------------------------------------------------------

VGuiGfxRectangle::VGuiGfxRectangle(const VGuiRect& rect, const VGuiColour& frame, const VGuiColour& fill,
                                   VSTGUI::CLineStyle style, double width)
    : VGuiGfxObject(rect, 0.0, frame, fill, style, width)
{
}

VGuiGfxRectangle::~VGuiGfxRectangle() {}

VGuiGfxObject* VGuiGfxRectangle::copy() const
{
    return new VGuiGfxRectangle(*this);
}

void VGuiGfxRectangle::draw(CDrawContext* context, const VGuiRect& update) const
{
    if (!context || !isIn(update))
        return;
    applyLook(context, *this);
    context->drawRect(extent_.toCRect(), VSTGUI::kDrawFilledAndStroked);
}

//------------------------------------------------------------------------------

VGuiGfxRoundRectangle::VGuiGfxRoundRectangle(const VGuiRect& rect, double radius, const VGuiColour& frame,
                                             const VGuiColour& fill, VSTGUI::CLineStyle style, double width)
    : VGuiGfxRectangle(rect, frame, fill, style, width), cornerRadius_(radius)
{
}

VGuiGfxRoundRectangle::~VGuiGfxRoundRectangle() {}

VGuiGfxObject* VGuiGfxRoundRectangle::copy() const
{
    return new VGuiGfxRoundRectangle(*this);
}

void VGuiGfxRoundRectangle::draw(CDrawContext* context, const VGuiRect& update) const
{
    if (!context || !isIn(update))
        return;
    applyLook(context, *this);
    VSTGUI::CGraphicsPath* path = context->createRoundRectGraphicsPath(extent_.toCRect(), cornerRadius_);
    if (!path)
        return;
    context->drawGraphicsPath(path, CDrawContext::kPathFilled);
    path->forget();
}

//------------------------------------------------------------------------------

VGuiGfxEllipse::VGuiGfxEllipse(const VGuiRect& rect, const VGuiColour& frame, const VGuiColour& fill,
                               VSTGUI::CLineStyle style, double width)
    : VGuiGfxObject(rect, 0.0, frame, fill, style, width)
{
}

VGuiGfxEllipse::VGuiGfxEllipse(const VGuiPoint& centre, double width, double height, const VGuiColour& frame,
                               const VGuiColour& fill, VSTGUI::CLineStyle style, double lineWidth)
    : VGuiGfxObject(VGuiRect(centre.x - width / 2.0, centre.y - height / 2.0, centre.x + width / 2.0,
                             centre.y + height / 2.0),
                    0.0, frame, fill, style, lineWidth)
{
}

VGuiGfxEllipse::~VGuiGfxEllipse() {}

VGuiGfxObject* VGuiGfxEllipse::copy() const
{
    return new VGuiGfxEllipse(*this);
}

void VGuiGfxEllipse::draw(CDrawContext* context, const VGuiRect& update) const
{
    if (!context || !isIn(update))
        return;
    applyLook(context, *this);
    context->drawEllipse(extent_.toCRect(), VSTGUI::kDrawFilledAndStroked);
}

//------------------------------------------------------------------------------

VGuiGfxPath::VGuiGfxPath(const VGuiRect& rect, const VGuiColour& frame, const VGuiColour& fill,
                         VSTGUI::CLineStyle style, double width)
    : VGuiGfxObject(rect, 0.0, frame, fill, style, width), path_(nullptr)
{
}

VGuiGfxPath::VGuiGfxPath(const VGuiGfxPath& other) : VGuiGfxObject(other), path_(nullptr)
{
    if (!other.path_)
        return;
    VSTGUI::CBaseObject* made = other.path_->newCopy();
    path_ = dynamic_cast<VSTGUI::CGraphicsPath*>(made);
    if (made && !path_)
        made->forget();
}

VGuiGfxPath::~VGuiGfxPath()
{
    if (path_)
        path_->forget();
}

VGuiGfxObject* VGuiGfxPath::copy() const
{
    return new VGuiGfxPath(*this);
}

void VGuiGfxPath::draw(CDrawContext* context, const VGuiRect& update) const
{
    if (!context || !path_ || !isIn(update))
        return;
    applyLook(context, *this);
    context->drawGraphicsPath(path_, CDrawContext::kPathFilled, nullptr);
}

VSTGUI::CGraphicsPath* VGuiGfxPath::beginPath(CDrawContext* context)
{
    VSTGUI::CGraphicsPath* made = context ? context->createGraphicsPath() : nullptr;
    if (path_)
        path_->forget();
    path_ = made;
    return path_;
}

void VGuiGfxPath::endPath()
{
    if (path_)
        extent_ = VGuiRect(path_->getBoundingBox());
}

//------------------------------------------------------------------------------

VGuiGfxLine::VGuiGfxLine(const VGuiPoint& first, const VGuiPoint& second, const VGuiColour& colour,
                         VSTGUI::CLineStyle style, double width)
    : VGuiGfxObject(VGuiRect(first, second), 0.0, colour, colour, style, width), first_(first), second_(second)
{
}

VGuiGfxLine::~VGuiGfxLine() {}

VGuiGfxObject* VGuiGfxLine::copy() const
{
    return new VGuiGfxLine(*this);
}

void VGuiGfxLine::draw(CDrawContext* context, const VGuiRect& update) const
{
    if (!context || !isIn(update))
        return;
    applyStroke(context, *this);
    const CPoint segment[2] = {first_.toCPoint(), second_.toCPoint()};
    const int32_t lines = 1;
    context->drawLines(segment, lines);
}

const VGuiPoint& VGuiGfxLine::origin() const
{
    return first_;
}

void VGuiGfxLine::moveBy(const VGuiPoint& offset)
{
    VGuiGfxObject::moveBy(offset);
    first_ += offset;
    second_ += offset;
}

//------------------------------------------------------------------------------

VGuiGfxPolyline::VGuiGfxPolyline(int count, const VGuiColour& frame, const VGuiColour& fill,
                                 VSTGUI::CLineStyle style, double width)
    : VGuiGfxObject(frame, fill, style, width), pointCount_(count > 0 ? count : 0),
      points(new VGuiPoint[static_cast<size_t>(pointCount_)])
{
}

VGuiGfxPolyline::VGuiGfxPolyline(const VGuiPoint* source, int count, const VGuiColour& frame, const VGuiColour& fill,
                                 VSTGUI::CLineStyle style, double width)
    : VGuiGfxPolyline(count, frame, fill, style, width)
{
    if (!source)
        return;
    std::copy(source, source + pointCount_, points);
    findExtent();
}

VGuiGfxPolyline::VGuiGfxPolyline(const VGuiGfxPolyline& other)
    : VGuiGfxObject(other), pointCount_(other.pointCount_), points(new VGuiPoint[static_cast<size_t>(pointCount_)])
{
    std::copy(other.points, other.points + pointCount_, points);
}

VGuiGfxPolyline::~VGuiGfxPolyline()
{
    delete[] points;
}

VGuiGfxObject* VGuiGfxPolyline::copy() const
{
    return new VGuiGfxPolyline(*this);
}

// How far beyond the bounding box of a segment its stroke can light a
// pixel: half the stroked width along each axis of a square end (so times
// the square root of 2), a width below one pixel counting as one (aliased
// strokes and hairlines are stroked a pixel wide), plus one pixel for the
// drawing layer's half-pixel alignment and its rounding.
static double strokeReach(double width)
{
    const double stroked = std::isfinite(width) && width > 1.0 ? width : 1.0;
    return stroked * 0.70710678118654757 + 1.0;
}

// Each lineTo is a stroke of its own, so a segment whose stroke cannot reach
// the update rectangle changes no pixel in it: when the update rectangle
// does not hold the whole polyline, only the segments near it are drawn,
// the pen moved to the start of each one that does not continue the last.
// A dense curve under a small update rectangle then costs one bounding-box
// test per segment outside it.
void VGuiGfxPolyline::draw(CDrawContext* context, const VGuiRect& update) const
{
    if (!context || pointCount_ < 1 || !isIn(update))
        return;
    applyStroke(context, *this);
    const double reach = strokeReach(lineWidth());
    const VGuiRect reachable(update.left - reach, update.top - reach, update.right + reach, update.bottom + reach);
    if (reachable.left <= extent_.left && reachable.top <= extent_.top && reachable.right >= extent_.right &&
        reachable.bottom >= extent_.bottom)
    {
        context->moveTo(points[0].toCPoint());
        for (int32_t i = 1; i < pointCount_; ++i)
            context->lineTo(points[i].toCPoint());
        return;
    }
    int32_t pen = -1; // the point the pen stands on after the last segment drawn
    for (int32_t i = 1; i < pointCount_; ++i)
    {
        const VGuiPoint& a = points[i - 1];
        const VGuiPoint& b = points[i];
        // Comparisons with a coordinate that is not a number are false, so
        // such a segment is handed on, and the drawing layer skips it.
        if (beyondOneSide(a, b, reachable))
            continue;
        if (pen != i - 1)
            context->moveTo(a.toCPoint());
        context->lineTo(b.toCPoint());
        pen = i;
    }
}

const VGuiPoint& VGuiGfxPolyline::origin() const
{
    originPoint = pointCount_ > 0 ? points[0] : VGuiPoint();
    return originPoint;
}

void VGuiGfxPolyline::moveBy(const VGuiPoint& offset)
{
    VGuiGfxObject::moveBy(offset);
    for (int32_t i = 0; i < pointCount_; ++i)
        points[i] += offset;
}

VGuiPoint VGuiGfxPolyline::point(int i) const
{
    if (i < 0 || i >= pointCount_)
        return VGuiPoint();
    return points[i];
}

void VGuiGfxPolyline::point(const VGuiPoint& p, int i)
{
    if (i < 0 || i >= pointCount_)
        return;
    points[i] = p;
}

void VGuiGfxPolyline::findExtent()
{
    if (pointCount_ < 1) {
        extent_ = VGuiRect();
        return;
    }
    VGuiRect box(points[0], points[0]);
    for (int32_t i = 1; i < pointCount_; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    extent_ = box;
}

//------------------------------------------------------------------------------

VGuiGfxBitmap::VGuiGfxBitmap(VSTGUI::CBitmap* bitmap, const VGuiPoint& topLeft, const VGuiColour& colour)
    : VGuiGfxObject(), bitmap_(nullptr)
{
    fillColour_ = colour;
    extent_ = VGuiRect(topLeft, topLeft);
    if (!bitmap)
        return;
    vguiSetRemembered(bitmap_, bitmap);
    extent_.right = topLeft.x + bitmap->getWidth();
    extent_.bottom = topLeft.y + bitmap->getHeight();
}

VGuiGfxBitmap::VGuiGfxBitmap(const VGuiGfxBitmap& other) : VGuiGfxObject(other), bitmap_(nullptr)
{
    vguiSetRemembered(bitmap_, other.bitmap_);
}

VGuiGfxBitmap::~VGuiGfxBitmap()
{
    if (bitmap_)
        bitmap_->forget();
}

VGuiGfxObject* VGuiGfxBitmap::copy() const
{
    return new VGuiGfxBitmap(*this);
}

void VGuiGfxBitmap::draw(CDrawContext* context, const VGuiRect& update) const
{
    if (!context || !bitmap_ || !isIn(update))
        return;
    context->setFillColor(fillColour_);
    context->drawBitmap(bitmap_, extent_.toCRect(), CPoint(0, 0), 1.0f);
}

//------------------------------------------------------------------------------

// Edges included.
static bool isInside(const VGuiPoint& p, const VGuiRect& r)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Clipped ends lie in the rectangle in exact arithmetic; the interpolation
// can put them a rounding error outside, and this puts them back.
static VGuiPoint clampInto(const VGuiPoint& p, const VGuiRect& r)
{
    return VGuiPoint(std::min(std::max(p.x, r.left), r.right), std::min(std::max(p.y, r.top), r.bottom));
}

// False for a rectangle with a side inverted or not a number: no point lies
// in it.
static bool holdsPoints(const VGuiRect& r)
{
    return r.left <= r.right && r.top <= r.bottom;
}

VGuiGfxPolylineBuilder::VGuiGfxPolylineBuilder(int capacity, const VGuiColour& frame, const VGuiColour& fill,
                                               VSTGUI::CLineStyle style, double width)
    : buffer(nullptr), count_(0), capacity_(capacity > 0 ? capacity : 0), lineStyle(style), lineWidth(width),
      frameColour(frame), fillColour(fill)
{
    buffer = new VGuiPoint[static_cast<size_t>(capacity_)];
}

VGuiGfxPolylineBuilder::~VGuiGfxPolylineBuilder()
{
    while (VGuiGfxPolyline* polyline = polylines.removeLast())
        delete polyline;
    delete[] buffer;
}

void VGuiGfxPolylineBuilder::finishRun()
{
    if (count_ < 2)
        return;
    polylines.insert(new VGuiGfxPolyline(buffer, count_, frameColour, fillColour, lineStyle, lineWidth));
    count_ = 0;
}

void VGuiGfxPolylineBuilder::moveTo(const VGuiPoint& point)
{
    if (!point.isFinite()) {
        // A break in the line: the run ends here.
        finishRun();
        count_ = 0;
        return;
    }
    if (count_ > 0 && point == buffer[count_ - 1])
        return;
    finishRun();
    if (capacity_ < 1)
        return;
    buffer[0] = point;
    count_ = 1;
}

void VGuiGfxPolylineBuilder::lineTo(const VGuiPoint& point, const VGuiRect* clip)
{
    if (!point.isFinite() || count_ == 0) {
        moveTo(point);
        return;
    }
    if (count_ >= capacity_)
        return;
    const VGuiPoint last = buffer[count_ - 1];
    if (point == last)
        return;
    // Without a clip, or with both ends inside it (where clipping changes
    // nothing), the point simply extends the run.
    if (!clip || (isInside(last, *clip) && isInside(point, *clip))) {
        append(point);
        return;
    }
    VGuiLineSegment segment(last, point);
    if (holdsPoints(*clip) && !beyondOneSide(last, point, *clip) && segment.clip(*clip) &&
        segment.start().isFinite() && segment.end().isFinite()) {
        const VGuiPoint start = clampInto(segment.start(), *clip);
        const VGuiPoint end = clampInto(segment.end(), *clip);
        // The segment enters the rectangle: the part inside starts a run.
        if (start != last)
            moveTo(start);
        if (count_ >= capacity_)
            return;
        if (end != buffer[count_ - 1])
            append(end);
        if (end == point)
            return;
    }
    // The segment leaves the rectangle, or misses it: the run restarts at
    // the point outside (as moveTo does with a point that is not the run's
    // last), and the next segment that enters replaces it.
    finishRun();
    buffer[0] = point;
    count_ = 1;
}

void VGuiGfxPolylineBuilder::putPolylines(VGuiGfxGroup& group, bool atFront)
{
    finishRun();
    while (VGuiGfxPolyline* polyline = polylines.removeLast()) {
        if (atFront)
            group.insert(polyline);
        else
            group.append(polyline);
    }
}
