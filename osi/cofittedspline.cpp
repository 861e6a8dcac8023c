/*
 * Fits a cubic spline to data points by treating the y values at fixed knot positions as the free
 * parameters of a least-squares minimisation. The data and knots are read through callbacks into
 * owned arrays, starting y values are chosen, and lm_minimize then calls back through lm_evaluate,
 * with the object itself as its user data. Each evaluation rebuilds the object's one curve from
 * the trial y values, so curve is working state during a fit and has to be rebuilt from the final
 * values before value() is used. The knot and data counts must be set before the minimiser runs,
 * because the evaluation reads them.
 */
#include "cofittedspline.h"

#include "lmmin.h"

#include <cmath>
#include <new>

namespace {

double* copyOf(const double* values, int32_t count)
{
    if (!values || count < 1)
        return nullptr;
    double* copy = new (std::nothrow) double[static_cast<size_t>(count)];
    if (copy) {
        for (int32_t i = 0; i < count; ++i)
            copy[i] = values[i];
    }
    return copy;
}

// Reads count points through the callback into two new arrays; false (and
// no arrays) when the callback aborts or the arrays cannot be allocated.
bool readPoints(int count, OsiSplineCallback callback, void* data, double*& xs, double*& ys)
{
    // The trailing parentheses zero the arrays, so a coordinate the callback leaves unset reads as
    // 0.0.
    xs = new (std::nothrow) double[static_cast<size_t>(count)]();
    ys = new (std::nothrow) double[static_cast<size_t>(count)]();
    bool ok = xs && ys && callback;
    // A callback returns true to abort, hence the negation; the first abort ends the loop.
    for (int i = 0; ok && i < count; ++i)
        ok = !callback(i, xs[i], ys[i], data);
    // Either array may be null here, which delete[] accepts. Nulling both pointers lets a later
    // free() run without a double delete.
    if (!ok) {
        delete[] xs;
        delete[] ys;
        xs = nullptr;
        ys = nullptr;
    }
    return ok;
}

} // namespace

OsiFittedCubicSpline::OsiFittedCubicSpline()
    : knotXs(nullptr), knotYs(nullptr), dataXs(nullptr), dataYs(nullptr), knots(0), points(0),
      splineType(kOsiCubicSplineNatural), penaltyFirst(0), penaltyCount(0), penaltyWeight(1.0), penaliseSlope(false)
{
}

// Delegating first gives null pointers and zero counts, which copyArrays relies on because it
// skips whatever the source lacks.
OsiFittedCubicSpline::OsiFittedCubicSpline(const OsiFittedCubicSpline& other) : OsiFittedCubicSpline()
{
    copyArrays(other);
}

OsiFittedCubicSpline& OsiFittedCubicSpline::operator=(const OsiFittedCubicSpline& other)
{
    if (this != &other) {
        // copyArrays overwrites the pointers without deleting them, so the old arrays go first.
        // Without the self-assignment test this would destroy the source.
        free();
        copyArrays(other);
    }
    return *this;
}

void OsiFittedCubicSpline::copyArrays(const OsiFittedCubicSpline& other)
{
    curve = other.curve;
    splineType = other.splineType;
    penaltyFirst = other.penaltyFirst;
    penaltyCount = other.penaltyCount;
    penaltyWeight = other.penaltyWeight;
    penaliseSlope = other.penaliseSlope;
    if (other.knots > 0 && other.knotXs && other.knotYs) {
        knotXs = copyOf(other.knotXs, other.knots);
        knotYs = copyOf(other.knotYs, other.knots);
        // The count is raised only when both copies exist, so a failed allocation leaves 0 knots;
        // a lone surviving array is still released by free().
        if (knotXs && knotYs)
            knots = other.knots;
    }
    if (other.points > 0 && other.dataXs && other.dataYs) {
        dataXs = copyOf(other.dataXs, other.points);
        dataYs = copyOf(other.dataYs, other.points);
        if (dataXs && dataYs)
            points = other.points;
    }
}

OsiFittedCubicSpline::OsiFittedCubicSpline(OsiCubicSplineType type, int dataCount, int knotCount,
                                           OsiSplineCallback dataCallback, OsiSplineCallback knotCallback,
                                           void* dataCallbackData, void* knotCallbackData, int penaltyFirstKnot,
                                           int penaltyKnotCount, double weight, bool slopePenalty)
    : OsiFittedCubicSpline()
{
    initialise(type, dataCount, knotCount, dataCallback, knotCallback, dataCallbackData, knotCallbackData,
               penaltyFirstKnot, penaltyKnotCount, weight, slopePenalty);
}

OsiFittedCubicSpline::OsiFittedCubicSpline(int dataCount, int knotCount, OsiSplineCallback dataCallback,
                                           OsiSplineCallback knotCallback, void* dataCallbackData,
                                           void* knotCallbackData, int penaltyFirstKnot, int penaltyKnotCount,
                                           double weight, bool slopePenalty)
    : OsiFittedCubicSpline()
{
    initialise(kOsiCubicSplineNatural, dataCount, knotCount, dataCallback, knotCallback, dataCallbackData,
               knotCallbackData, penaltyFirstKnot, penaltyKnotCount, weight, slopePenalty);
}

OsiFittedCubicSpline::~OsiFittedCubicSpline()
{
    free();
}

// Safe to repeat, since the pointers are nulled. The penalty's count, weight and kind keep their
// values.
void OsiFittedCubicSpline::free()
{
    delete[] knotXs;
    delete[] knotYs;
    delete[] dataXs;
    delete[] dataYs;
    knotXs = knotYs = dataXs = dataYs = nullptr;
    knots = 0;
    points = 0;
    splineType = kOsiCubicSplineNatural;
    penaltyFirst = 0;
}

bool OsiFittedCubicSpline::initialise(int dataCount, int knotCount, OsiSplineCallback dataCallback,
                                      OsiSplineCallback knotCallback, void* dataCallbackData,
                                      void* knotCallbackData, int penaltyFirstKnot, int penaltyKnotCount,
                                      double weight, bool slopePenalty)
{
    return initialise(kOsiCubicSplineNatural, dataCount, knotCount, dataCallback, knotCallback, dataCallbackData,
                      knotCallbackData, penaltyFirstKnot, penaltyKnotCount, weight, slopePenalty);
}

bool OsiFittedCubicSpline::initialise(OsiCubicSplineType type, int dataCount, int knotCount,
                                      OsiSplineCallback dataCallback, OsiSplineCallback knotCallback,
                                      void* dataCallbackData, void* knotCallbackData, int penaltyFirstKnot,
                                      int penaltyKnotCount, double weight, bool slopePenalty)
{
    // Must precede the assignments below, because it resets the type and the first penalty knot.
    free();
    splineType = type;
    penaltyFirst = penaltyFirstKnot;
    penaltyCount = penaltyKnotCount;
    penaltyWeight = weight;
    penaliseSlope = slopePenalty;

    if (dataCount < 1)
        return false;
    if (!readPoints(dataCount, dataCallback, dataCallbackData, dataXs, dataYs))
        return false;
    // Without knots there is nothing to fit: the data are kept, the count
    // stays 0 and the spline as it was.
    if (knotCount < 1)
        return true;
    // The penalty reads knot x[first] and x[first + count].
    if (penaltyKnotCount > 0 &&
        (penaltyFirstKnot < 0 || static_cast<int64_t>(penaltyFirstKnot) + penaltyKnotCount > knotCount - 1)) {
        // The data arrays are already filled at this point and are dropped with the refused
        // request. With 4 knots and first knot 1, a count of 2 ends at knot 3 and passes; a count
        // of 3 would need knot 4 and is refused.
        free();
        return false;
    }
    if (!readPoints(knotCount, knotCallback, knotCallbackData, knotXs, knotYs)) {
        free();
        return false;
    }
    knots = knotCount;

    // Start from the interpolating spline through the data, where there is
    // one (3 points or more); otherwise from the knot callback's values.
    const double* data[2] = {dataXs, dataYs};
    if (curve.initialise(splineType, dataCount, initSplineCallback, data)) {
        OsiCubicSplineContext context;
        // Replaces the y values that the knot callback supplied.
        for (int32_t i = 0; i < knots; ++i)
            knotYs[i] = curve.value(knotXs[i], context);
    }

    lm_control_type control;
    lm_initialize_control(&control);
    points = dataCount;
    // There is one residual per data point and one parameter per knot. knotYs holds the starting
    // values going in and the fitted values coming out.
    lm_minimize(points, knots, knotYs, lm_evaluate, lm_print, this, &control);
    if (control.info < 1)
        return false;
    // The last trial evaluated need not be the accepted solution, so the curve is rebuilt from the
    // fitted values.
    return initSpline(knotYs);
}

double OsiFittedCubicSpline::value(double x, OsiCubicSplineContext& context) const
{
    return curve.value(x, context);
}

// knotYValues must hold at least as many values as there are knots. The array order, x then y, is
// the one initSplineCallback expects.
bool OsiFittedCubicSpline::initSpline(const double* knotYValues)
{
    if (!knotXs || !knotYValues)
        return false;
    const double* arrays[2] = {knotXs, knotYValues};
    return curve.initialise(splineType, knots, initSplineCallback, arrays);
}

bool OsiFittedCubicSpline::initSplineCallback(int i, double& x, double& y, void* data)
{
    const double* const* arrays = static_cast<const double* const*>(data);
    if (!arrays || !arrays[0] || !arrays[1])
        return true;
    x = arrays[0][i];
    y = arrays[1][i];
    return false;
}

void OsiFittedCubicSpline::lm_evaluate(double* par, int m, double* fvec, void* data, int* info)
{
    OsiFittedCubicSpline* self = static_cast<OsiFittedCubicSpline*>(data);
    if (!self) {
        if (info)
            *info = -1;
        return;
    }
    self->residuals(par, m, fvec, info);
}

void OsiFittedCubicSpline::residuals(const double* par, int m, double* fvec, int* info)
{
    if (!initSpline(par)) {
        if (info)
            *info = -1;
        return;
    }
    // The knot indexes are range-checked in initialise only for a positive count, so the knots are
    // not read without a penalty.
    const bool penalty = penaltyCount > 0;
    const double lo = penalty ? knotXs[penaltyFirst] : 0.0;
    const double hi = penalty ? knotXs[penaltyFirst + penaltyCount] : 0.0;
    const int count = m < points ? m : points;
    OsiCubicSplineContext context;
    for (int i = 0; i < count; ++i) {
        const double x = dataXs[i];
        const double s = curve.value(x, context);
        double p = 0.0;
        // The first point has no predecessor to take a slope from, so it carries no penalty.
        if (penalty && x >= lo && x <= hi && i > 0) {
            const double s1 = (s - curve.value(dataXs[i - 1], context)) / (x - dataXs[i - 1]);
            if (penaliseSlope) {
                p = penaltyWeight * s1;
            } else if (i + 1 < count) {
                // Slopes to the previous and next points are compared. For x = 0, 1, 2 with spline
                // values 0, 1, 4, the middle point has s1 = 1 and s2 = 3, giving p = -2 at weight
                // 1. The last point has no successor and gets none.
                const double s2 = (s - curve.value(dataXs[i + 1], context)) / (x - dataXs[i + 1]);
                p = penaltyWeight * (s1 - s2);
            }
        }
        // Absolute values keep the penalty from cancelling the misfit: a distance of 2 with p = -2
        // gives 4, not 0.
        fvec[i] = std::fabs(dataYs[i] - s) + std::fabs(p);
    }
    // Residuals beyond the stored data are zeroed, so they add nothing to the sum of squares.
    for (int i = count; i < m; ++i)
        fvec[i] = 0.0;
}

void OsiFittedCubicSpline::lm_print(int, double*, int, double*, void*, int, int, int) {}
