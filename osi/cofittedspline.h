// Cubic splines fitted to data by nonlinear least squares.
//
// OsiFittedCubicSpline is a cubic spline through fixed knot x values whose
// knot y values are fitted to data points (Levenberg-Marquardt, lmmin.h).
// The residual of a data point is its distance from the spline, plus an
// optional penalty over a range of knots that keeps the spline flat (the
// slope penalty) or straight (the slope-change penalty). The fit starts from
// the interpolating spline through the data, sampled at the knots. After a
// fit the object holds the interpolating spline through the knots and their
// fitted values, and value() evaluates it.
#pragma once

#include "cospline.h"

#include <cstdint>

class OsiFittedCubicSpline
{
public:
    // Empty; weight 1.0, change-of-slope penalty.
    OsiFittedCubicSpline();
    OsiFittedCubicSpline(const OsiFittedCubicSpline& other);
    OsiFittedCubicSpline& operator=(const OsiFittedCubicSpline& other);
    OsiFittedCubicSpline(OsiCubicSplineType type, int dataCount, int knotCount, OsiSplineCallback dataCallback,
                         OsiSplineCallback knotCallback, void* dataCallbackData, void* knotCallbackData,
                         int penaltyFirstKnot = 0, int penaltyKnotCount = 0, double weight = 1.0,
                         bool slopePenalty = false);
    // The same with a natural spline.
    OsiFittedCubicSpline(int dataCount, int knotCount, OsiSplineCallback dataCallback,
                         OsiSplineCallback knotCallback, void* dataCallbackData, void* knotCallbackData,
                         int penaltyFirstKnot = 0, int penaltyKnotCount = 0, double weight = 1.0,
                         bool slopePenalty = false);
    virtual ~OsiFittedCubicSpline();

    // Reads dataCount points through the data callback and knotCount knots
    // (x and a starting y) through the knot callback, and fits the knots'
    // y values. The penalty covers the data between knot x[first] and knot
    // x[first + count]; a count of 0 means no penalty.
    //
    // False for no data, an aborting callback, a penalty range that does
    // not lie within the knots, fewer than 3 knots, more knots than data
    // points, or a fit that failed. A knot count of 0 reads the data, fits
    // nothing and gives true, leaving the spline as it was.
    bool initialise(OsiCubicSplineType type, int dataCount, int knotCount, OsiSplineCallback dataCallback,
                    OsiSplineCallback knotCallback, void* dataCallbackData, void* knotCallbackData,
                    int penaltyFirstKnot = 0, int penaltyKnotCount = 0, double weight = 1.0,
                    bool slopePenalty = false);
    bool initialise(int dataCount, int knotCount, OsiSplineCallback dataCallback, OsiSplineCallback knotCallback,
                    void* dataCallbackData, void* knotCallbackData, int penaltyFirstKnot = 0,
                    int penaltyKnotCount = 0, double weight = 1.0, bool slopePenalty = false);

    // The fitted spline at x (0.0 before any fit).
    double value(double x, OsiCubicSplineContext& context) const;

    // Frees the knots and the data and zeroes the counts, the type and the
    // penalty's first knot; the spline stays.
    void free();
    // Rebuilds the spline through the knots' x and the given y values.
    bool initSpline(const double* knotYValues);

    // A point callback over two arrays: data points to an array of two
    // pointers, the x values and the y values. True (abort) for null data.
    static bool initSplineCallback(int i, double& x, double& y, void* data);
    // The residuals of the fit; data is the object. Sets *info to -1 (which
    // stops the fit) when the trial values give no spline.
    static void lm_evaluate(double* par, int m, double* fvec, void* data, int* info);
    // The fit's progress report; does nothing.
    static void lm_print(int n_par, double* par, int m_dat, double* fvec, void* data, int iflag, int iter,
                         int nfev);

    int32_t knotCount() const { return knots; }
    int32_t dataCount() const { return points; }
    const double* knotX() const { return knotXs; }
    const double* knotY() const { return knotYs; }
    const OsiCubicSplineInterpolator& spline() const { return curve; }

private:
    void copyArrays(const OsiFittedCubicSpline& other);
    void residuals(const double* par, int m, double* fvec, int* info);

    double* knotXs;
    double* knotYs;
    double* dataXs;
    double* dataYs;
    int32_t knots;
    int32_t points;
    OsiCubicSplineInterpolator curve;
    OsiCubicSplineType splineType;
    int32_t penaltyFirst;
    int32_t penaltyCount;
    double penaltyWeight;
    bool penaliseSlope;
};
