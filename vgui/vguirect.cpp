#include "vguirect.h"

#include <algorithm>
#include <cmath>

#include "vguibase.h"

bool VGuiPoint::isFinite() const
{
    return std::isfinite(x) && std::isfinite(y);
}

bool VGuiRect::isFinite() const
{
    return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom);
}

void VGuiRect::normalise()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

// A result that is inverted, or has neither width nor height, is nothing.
static VGuiRect emptyWhenDegenerate(const VGuiRect& r)
{
    if (r.left > r.right || r.top > r.bottom || (r.right - r.left == 0.0 && r.bottom - r.top == 0.0))
        return VGuiRect();
    return r;
}

VGuiRect VGuiRect::join(const VGuiRect& r) const
{
    if (isEmpty())
        return r;
    if (r.isEmpty())
        return *this;
    return emptyWhenDegenerate(VGuiRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                                        std::max(bottom, r.bottom)));
}

VGuiRect VGuiRect::intersect(const VGuiRect& r) const
{
    return emptyWhenDegenerate(VGuiRect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                                        std::min(bottom, r.bottom)));
}

void VGuiRect::offset(const VGuiPoint& by)
{
    left += by.x;
    right += by.x;
    top += by.y;
    bottom += by.y;
}

bool VGuiLineSegment::clip(const VGuiRect& r)
{
    // The x pass works with the differences of the original end points.
    double dx = x1 - x2;
    double dy = y1 - y2;
    if (x1 > x2) {
        if (x1 < r.left || x2 > r.right) {
            *this = VGuiLineSegment();
            return false;
        }
        if (x1 > r.right) {
            y1 = y2 + (r.right - x2) * dy / dx;
            x1 = r.right;
        }
        if (x2 < r.left) {
            y2 = y2 + (r.left - x2) * dy / dx;
            x2 = r.left;
        }
    } else if (x1 < x2) {
        if (x2 < r.left || x1 > r.right) {
            *this = VGuiLineSegment();
            return false;
        }
        if (x2 > r.right) {
            y2 = y1 + (r.right - x1) * dy / dx;
            x2 = r.right;
        }
        if (x1 < r.left) {
            y1 = y1 + (r.left - x1) * dy / dx;
            x1 = r.left;
        }
    } else if (x1 > r.right || x1 < r.left) {
        *this = VGuiLineSegment();
        return false;
    }

    // The y pass works with the differences of the ends as clipped in x.
    dx = x1 - x2;
    dy = y1 - y2;
    if (y1 > y2) {
        if (!(y1 >= r.top && y2 <= r.bottom)) {
            *this = VGuiLineSegment();
            return false;
        }
        if (y1 > r.bottom) {
            x1 = x2 + (r.bottom - y2) * dx / dy;
            y1 = r.bottom;
        }
        if (y2 < r.top) {
            x2 = x2 + (r.top - y2) * dx / dy;
            y2 = r.top;
        }
        return true;
    }
    if (y1 < y2) {
        if (!(y2 >= r.top && y1 <= r.bottom)) {
            *this = VGuiLineSegment();
            return false;
        }
        if (y2 > r.bottom) {
            x2 = x1 + (r.bottom - y1) * dx / dy;
            y2 = r.bottom;
        }
        if (y1 < r.top) {
            x1 = x1 + (r.top - y1) * dx / dy;
            y1 = r.top;
        }
        return true;
    }
    if (r.top <= y1 && y1 <= r.bottom)
        return true;
    *this = VGuiLineSegment();
    return false;
}

VGuiLineSegment VGuiLineSegment::intersect(const VGuiRect& r) const
{
    VGuiLineSegment s(*this);
    if (r.contains(start()) && r.contains(end()))
        return s;
    s.clip(r);
    return s;
}

static double cross(const VGuiPoint& u, const VGuiPoint& v)
{
    return u.x * v.y - u.y * v.x;
}

static double dot(const VGuiPoint& u, const VGuiPoint& v)
{
    return u.x * v.x + u.y * v.y;
}

// p lies on the segment from a to b (a != b).
static bool onSegment(const VGuiPoint& p, const VGuiPoint& a, const VGuiPoint& b)
{
    const VGuiPoint e = b - a, w = p - a;
    if (cross(e, w) != 0.0)
        return false;
    const double along = dot(e, w);
    return along >= 0.0 && along <= dot(e, e);
}

VGuiPoint VGuiLineSegment::intersect(const VGuiLineSegment& s) const
{
    // Solve start + u * d = s.start + v * e for u and v in [0, 1].
    const VGuiPoint p0 = start(), p1 = end(), q0 = s.start(), q1 = s.end();
    const VGuiPoint d = p1 - p0, e = q1 - q0, w = q0 - p0;
    const double denominator = cross(d, e);
    if (!std::isfinite(denominator) || !std::isfinite(w.x) || !std::isfinite(w.y))
        return VGuiPoint();
    if (denominator != 0.0) {
        const double u = cross(w, e) / denominator;
        const double v = cross(w, d) / denominator;
        if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0))
            return VGuiPoint();
        return VGuiPoint(p0.x + u * d.x, p0.y + u * d.y);
    }

    // Parallel, or one of the two is a single point.
    const bool pointP = p0 == p1, pointQ = q0 == q1;
    if (pointP && pointQ)
        return p0 == q0 ? p0 : VGuiPoint();
    if (pointP)
        return onSegment(p0, q0, q1) ? p0 : VGuiPoint();
    if (pointQ)
        return onSegment(q0, p0, p1) ? q0 : VGuiPoint();
    // Two parallel segments of some length meet in one point only when they
    // share an end and run away from it in opposite directions; sharing an
    // end the other way they overlap along a length.
    const VGuiPoint ends[2][2] = {{p0, p1}, {p1, p0}};
    const VGuiPoint otherEnds[2][2] = {{q0, q1}, {q1, q0}};
    for (const auto& mine : ends)
        for (const auto& theirs : otherEnds)
            if (mine[0] == theirs[0])
                return dot(mine[1] - mine[0], theirs[1] - theirs[0]) < 0.0 ? mine[0] : VGuiPoint();
    return VGuiPoint();
}

VGuiPointByVectors::VGuiPointByVectors(const VGuiPoint& basis1, const VGuiPoint& basis2, double coefficient1,
                                       double coefficient2)
    : basis1(basis1), basis2(basis2),
      point(std::nearbyint(coefficient1 * basis1.x + coefficient2 * basis2.x),
            std::nearbyint(coefficient1 * basis1.y + coefficient2 * basis2.y)),
      coefficient1(coefficient1), coefficient2(coefficient2)
{
}

// Solves p = cu u + cv v by elimination through v.x, which is not 0; false
// (and cu, cv untouched) when the system has no single finite solution.
static bool solveInBasis(const VGuiPoint& u, const VGuiPoint& v, const VGuiPoint& p, double& cu, double& cv)
{
    const double d = u.y - u.x * v.y / v.x;
    if (d == 0.0 || !std::isfinite(d))
        return false;
    cu = (p.y - v.y * p.x / v.x) / d;
    cv = (p.x - u.x * cu) / v.x;
    return true;
}

VGuiPointByVectors::VGuiPointByVectors(const VGuiPoint& basis1, const VGuiPoint& basis2, const VGuiPoint& point)
    : basis1(basis1), basis2(basis2), point(point), coefficient1(0.0), coefficient2(0.0)
{
    const VGuiPoint& a = basis1;
    const VGuiPoint& b = basis2;
    const VGuiPoint& p = point;
    double c1 = 0.0, c2 = 0.0;
    // Both vectors vertical (parallel), or a zero vector: no solution.
    const bool solved = a.x == 0.0 ? b.x != 0.0 && solveInBasis(a, b, p, c1, c2) : solveInBasis(b, a, p, c2, c1);
    if (!solved)
        return;
    coefficient1 = c1;
    coefficient2 = c2;
}

// The frame coefficients (s, t) of p: p = O + s a + t b. Both 0 in a
// degenerate frame.
static void frameCoefficients(const VGuiParallelogram& frame, const VGuiPoint& p, double& s, double& t)
{
    const VGuiPoint a = frame.bottomLeft - frame.topLeft;
    const VGuiPoint b = frame.topRight - frame.topLeft;
    const VGuiPoint q = p - frame.topLeft;
    s = 0.0;
    t = 0.0;
    double ss = 0.0, tt = 0.0;
    const bool solved = b.x != 0.0 ? solveInBasis(a, b, q, ss, tt) : a.x != 0.0 && solveInBasis(b, a, q, tt, ss);
    if (!solved)
        return;
    s = ss;
    t = tt;
}

static VGuiPoint frameImage(const VGuiParallelogram& to, double s, double t)
{
    const VGuiPoint a = to.bottomLeft - to.topLeft;
    const VGuiPoint b = to.topRight - to.topLeft;
    return VGuiPoint(to.topLeft.x + vguiSaturatingRoundToInt(a.x * s + b.x * t),
                     to.topLeft.y + vguiSaturatingRoundToInt(a.y * s + b.y * t));
}

VGuiPoint VGuiParallelogram::mapPoint(const VGuiParallelogram& to, const VGuiPoint& p) const
{
    double s, t;
    frameCoefficients(*this, p, s, t);
    return frameImage(to, s, t);
}

// The parallelogram through three mapped corners: P0 top left, P1 top right,
// P2 bottom right.
static VGuiParallelogram fromCorners(const VGuiPoint& p0, const VGuiPoint& p1, const VGuiPoint& p2)
{
    return VGuiParallelogram(p0, p0 + p2 - p1, p1, p2);
}

VGuiParallelogram VGuiParallelogram::mapRect(const VGuiParallelogram& to, const VGuiRect& r) const
{
    return fromCorners(mapPoint(to, VGuiPoint(r.left, r.top)), mapPoint(to, VGuiPoint(r.right, r.top)),
                       mapPoint(to, VGuiPoint(r.right, r.bottom)));
}

VGuiParallelogram VGuiParallelogram::mapParallelogram(const VGuiParallelogram& to, const VGuiParallelogram& q) const
{
    return fromCorners(mapPoint(to, q.topLeft), mapPoint(to, q.topRight), mapPoint(to, q.bottomRight));
}
