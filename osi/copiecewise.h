// Least-squares piecewise linear fits.
//
// OsiPiecewiseLinearFitter fits a continuous piecewise linear function with
// breakpoints (knots) at given x to data points by least squares: the
// unknowns are the function's values at the knots. A data point belongs to
// the knot interval k with t_k <= x < t_{k+1} (points outside [t_0, t_{n-1}),
// the last knot's x included, take no part), and weighs on its two knots
// with 1 - u and u, u = (x - t_k) / (t_{k+1} - t_k). The normal equations
// are a symmetric tridiagonal system. The fitted function is evaluated with
// the same hunt search as the cubic spline; beyond the ends the end segments
// extend linearly.
#pragma once

#include <cstdint>

class OsiSplineVector;

// A knot, or a data point during fitting.
struct OsiPiecewiseLinearPoint
{
    double y;
    double x;
};

// The segment a sequence of evaluations stands on; start it zeroed (as
// constructed). Only the index is used.
struct OsiPiecewiseLinearContext
{
    const OsiPiecewiseLinearPoint* knot = nullptr;
    int32_t index = 0;
};

// Asked first for the knots, with y null (store knot i's x), then for the
// data points (store point i). Returning true aborts.
typedef bool (*OsiPiecewiseLinearCallback)(int i, double* x, double* y, void* data);

class OsiPiecewiseLinearFitter
{
public:
    OsiPiecewiseLinearFitter();
    OsiPiecewiseLinearFitter(const OsiPiecewiseLinearFitter& other);
    OsiPiecewiseLinearFitter& operator=(const OsiPiecewiseLinearFitter& other);
    OsiPiecewiseLinearFitter(int knotCount, int dataCount, OsiPiecewiseLinearCallback callback, void* data);
    OsiPiecewiseLinearFitter(int knotCount, OsiSplineVector& points);
    virtual ~OsiPiecewiseLinearFitter();

    // Fits knotCount knots to dataCount points. False, keeping the old
    // knots, for fewer than 2 knots, fewer points than knots or no callback.
    // False with the fitter empty when the callback aborts, when the knots
    // do not rise strictly, or when the data leave the system singular (a
    // knot with no data in either of its intervals).
    bool initialise(int knotCount, int dataCount, OsiPiecewiseLinearCallback callback, void* data);
    // The vector through OsiSplineVector::initCallback2, which refuses the
    // knot queries (their y is null): the fit fails and leaves the fitter
    // empty.
    bool initialise(int knotCount, OsiSplineVector& points);

    // The segment j with t_j < x <= t_{j+1}, j in 0 .. n-2.
    void findContext(double x, OsiPiecewiseLinearContext& context) const;
    // The fitted function on the context's segment; 0.0 when empty.
    double evaluateContext(double x, const OsiPiecewiseLinearContext& context) const;
    // findContext, then evaluateContext.
    double value(double x, OsiPiecewiseLinearContext& context) const;

    // The terms of the normal equations over a set of points, for knot
    // interval i (0 for an i that is not an interval, 0 .. n-2):
    // u of a point in interval i,
    double find_BetaX(int i, const OsiPiecewiseLinearPoint& point) const;
    // the sums of (1-u)^2, (1-u)u, (1-u)y over the points of interval i,
    double find_Ain(const OsiPiecewiseLinearPoint* points, int count, int i) const;
    double find_Cin(const OsiPiecewiseLinearPoint* points, int count, int i) const;
    double find_Din(const OsiPiecewiseLinearPoint* points, int count, int i) const;
    // and those of u^2 and u y over the points of interval i - 1.
    double find_Bjn(const OsiPiecewiseLinearPoint* points, int count, int i) const;
    double find_Ejn(const OsiPiecewiseLinearPoint* points, int count, int i) const;

    int32_t size() const { return n; }
    const OsiPiecewiseLinearPoint* knots() const { return knotArray; }

private:
    void release();

    int32_t n;
    OsiPiecewiseLinearPoint* knotArray;
};
