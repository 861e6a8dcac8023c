// Plane geometry in pixel coordinates (doubles, y growing downwards):
// points, rectangles, line segments clipped to rectangles, points in a basis
// of two vectors, and parallelogram frames that map points and rectangles
// from one frame into another.
#pragma once

#include "vstgui/vstgui.h"

struct VGuiPoint
{
    constexpr VGuiPoint() : x(0.0), y(0.0) {}
    constexpr VGuiPoint(double x, double y) : x(x), y(y) {}
    explicit VGuiPoint(const VSTGUI::CPoint& p) : x(p.x), y(p.y) {}

    VSTGUI::CPoint toCPoint() const { return VSTGUI::CPoint(x, y); }

    VGuiPoint operator+(const VGuiPoint& p) const { return VGuiPoint(x + p.x, y + p.y); }
    VGuiPoint operator-(const VGuiPoint& p) const { return VGuiPoint(x - p.x, y - p.y); }
    VGuiPoint& operator+=(const VGuiPoint& p) { x += p.x; y += p.y; return *this; }
    VGuiPoint& operator-=(const VGuiPoint& p) { x -= p.x; y -= p.y; return *this; }
    // Exact comparison of both coordinates.
    bool operator==(const VGuiPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const VGuiPoint& p) const { return !(*this == p); }
    // Both coordinates finite.
    bool isFinite() const;

    double x;
    double y;
};

// A rectangle. The one whose four fields are all exactly 0 is the empty
// rectangle: join treats it as contributing nothing, and join and intersect
// return it when their result would be degenerate. The other operations
// expect a normalised rectangle (left <= right, top <= bottom).
struct VGuiRect
{
    constexpr VGuiRect() : left(0.0), top(0.0), right(0.0), bottom(0.0) {}
    constexpr VGuiRect(double left, double top, double right, double bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    constexpr VGuiRect(const VGuiPoint& topLeft, const VGuiPoint& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y)
    {
    }
    explicit VGuiRect(const VSTGUI::CRect& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}

    VSTGUI::CRect toCRect() const { return VSTGUI::CRect(left, top, right, bottom); }

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    VGuiPoint topLeft() const { return VGuiPoint(left, top); }
    VGuiPoint bottomRight() const { return VGuiPoint(right, bottom); }
    // All four fields exactly 0.
    bool isEmpty() const { return left == 0.0 && top == 0.0 && right == 0.0 && bottom == 0.0; }
    // All four fields finite.
    bool isFinite() const;
    // p inside: the left and top edges included, the right and bottom
    // edges excluded.
    bool contains(const VGuiPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    // Swaps left with right when left > right, then top with bottom when
    // top > bottom.
    void normalise();
    // The union; the empty rectangle contributes nothing, and a result with
    // left > right, top > bottom, or zero width and height is the empty
    // rectangle.
    VGuiRect join(const VGuiRect& r) const;
    // The intersection; empty when left > right, top > bottom, or both width
    // and height are 0. A line (one of them 0) stands. The empty rectangle
    // is not special here.
    VGuiRect intersect(const VGuiRect& r) const;
    // Moves both corners.
    void offset(const VGuiPoint& by);

    bool operator==(const VGuiRect& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const VGuiRect& r) const { return !(*this == r); }

    double left;
    double top;
    double right;
    double bottom;
};

// A segment from (x1, y1) to (x2, y2); the all-zero segment is the empty
// segment.
struct VGuiLineSegment
{
    constexpr VGuiLineSegment() : x1(0.0), y1(0.0), x2(0.0), y2(0.0) {}
    constexpr VGuiLineSegment(double x1, double y1, double x2, double y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
    constexpr VGuiLineSegment(const VGuiPoint& start, const VGuiPoint& end)
        : x1(start.x), y1(start.y), x2(end.x), y2(end.y)
    {
    }

    VGuiPoint start() const { return VGuiPoint(x1, y1); }
    VGuiPoint end() const { return VGuiPoint(x2, y2); }
    bool isEmpty() const { return x1 == 0.0 && y1 == 0.0 && x2 == 0.0 && y2 == 0.0; }

    // Clips the segment in place to the closed rectangle r (first in x, then
    // in y). True: some part lies inside and the segment holds it. False:
    // the segment lies wholly outside and is now the empty segment.
    bool clip(const VGuiRect& r);
    // This segment unchanged when both ends lie in the half-open rectangle
    // [left, right) x [top, bottom); otherwise a copy clipped by clip(r),
    // which may be the empty segment.
    VGuiLineSegment intersect(const VGuiRect& r) const;
    // The point where the two segments meet; (0, 0) when they do not meet
    // in exactly one point (apart, or overlapping along a length). Parallel
    // segments meet in one point only end to end on one line, and a segment
    // of zero length where it lies on the other.
    VGuiPoint intersect(const VGuiLineSegment& s) const;

    bool operator==(const VGuiLineSegment& s) const
    {
        return x1 == s.x1 && y1 == s.y1 && x2 == s.x2 && y2 == s.y2;
    }
    bool operator!=(const VGuiLineSegment& s) const { return !(*this == s); }

    double x1;
    double y1;
    double x2;
    double y2;
};

// A point as coefficient1 * basis1 + coefficient2 * basis2.
struct VGuiPointByVectors
{
    // point from the coefficients, each component rounded to the nearest
    // integer (ties to even).
    VGuiPointByVectors(const VGuiPoint& basis1, const VGuiPoint& basis2, double coefficient1, double coefficient2);
    // The coefficients from the point; both 0 when the vectors are parallel
    // (or either is zero).
    VGuiPointByVectors(const VGuiPoint& basis1, const VGuiPoint& basis2, const VGuiPoint& point);

    VGuiPoint basis1;
    VGuiPoint basis2;
    VGuiPoint point;
    double coefficient1;
    double coefficient2;
};

// A parallelogram frame: origin topLeft, first axis bottomLeft - topLeft,
// second axis topRight - topLeft. bottomRight is the fourth corner; the
// mapping operations produce it but never read it as part of a frame.
struct VGuiParallelogram
{
    constexpr VGuiParallelogram() {}
    constexpr VGuiParallelogram(const VGuiPoint& topLeft, const VGuiPoint& bottomLeft, const VGuiPoint& topRight,
                                const VGuiPoint& bottomRight)
        : topLeft(topLeft), bottomLeft(bottomLeft), topRight(topRight), bottomRight(bottomRight)
    {
    }

    // The point of frame to with the frame coefficients that p has here.
    VGuiPoint mapPoint(const VGuiParallelogram& to, const VGuiPoint& p) const;
    // The image in frame to of the rectangle r, seen in this frame.
    VGuiParallelogram mapRect(const VGuiParallelogram& to, const VGuiRect& r) const;
    // The image in frame to of q (its bottomLeft is not read).
    VGuiParallelogram mapParallelogram(const VGuiParallelogram& to, const VGuiParallelogram& q) const;

    VGuiPoint topLeft;
    VGuiPoint bottomLeft;
    VGuiPoint topRight;
    VGuiPoint bottomRight;
};
