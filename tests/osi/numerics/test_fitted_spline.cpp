/*
 * Checks the fitted cubic spline against data whose answer is known: samples come from a natural
 * spline through five fixed knots, the fit starts from other knot values, and the fitted values
 * are compared with the fixed ones. Data and starting knots reach the fitter through one callback
 * over plain arrays, which can be told to abort at an index. Further tests bend the result with
 * penalties, pass bad counts and aborts, and follow what survives a failed fit, a copy or a free.
 * The last one calls the functions of the fit directly.
 */
#include "cofittedspline.h"
#include "corandom.h"
#include "spline_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using numtest::pointCallback;
using numtest::Points;

// The values zigzag so that a flat or straight result is far from the true one: their second
// differences are -3, 3 and -3.
const std::vector<double> KnotX = {0, 1, 2, 3, 4};
const std::vector<double> KnotY = {0, 2, 1, 3, 2};

// The natural spline through the knots above, sampled at 0, 0.1, ..., 4.
Points sampledData(double noiseVariance = 0.0)
{
    Points knots{KnotX, KnotY};
    OsiCubicSplineInterpolator truth(5, pointCallback, &knots);
    OsiApproximateNormalDeviate noise(noiseVariance, 0.0, 17u);
    Points data;
    OsiCubicSplineContext c;
    // Steps of 0.1 give 41 samples, and every tenth one falls on a knot. Noise is added just for a
    // positive variance, so exact data holds the spline's own values; a variance of 1e-4 is a
    // standard deviation of 0.01.
    for (int i = 0; i <= 40; ++i) {
        const double x = 0.1 * i;
        data.x.push_back(x);
        data.y.push_back(truth.value(x, c) + (noiseVariance > 0.0 ? noise.deviate() : 0.0));
    }
    return data;
}

Points knotsStartingAt(double y)
{
    return Points{KnotX, std::vector<double>(KnotX.size(), y)};
}

// The default count of 0 means no penalty, whatever the weight. Counts, callbacks and pointers all
// go in the order data, then knots.
bool fit(OsiFittedCubicSpline& s, Points& data, Points& knots, int first = 0, int count = 0, double weight = 1.0,
         bool slope = false)
{
    return s.initialise(kOsiCubicSplineNatural, static_cast<int>(data.x.size()), static_cast<int>(knots.x.size()),
                        pointCallback, pointCallback, &data, &knots, first, count, weight, slope);
}

// The fresh context keeps a result from depending on the interval an earlier evaluation found.
double at(const OsiFittedCubicSpline& s, double x)
{
    OsiCubicSplineContext c;
    return s.value(x, c);
}

TEST(OsiFittedCubicSpline, RecoversTheKnotsOfExactData)
{
    Points data = sampledData();
    Points knots = knotsStartingAt(0.0);
    OsiFittedCubicSpline s;
    ASSERT_TRUE(fit(s, data, knots));
    ASSERT_EQ(s.knotCount(), 5);
    ASSERT_EQ(s.dataCount(), 41);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(s.knotY()[i], KnotY[i], 1e-6) << i;

    // value() is the interpolating spline through the knots and their
    // fitted values.
    Points fitted{KnotX, std::vector<double>(s.knotY(), s.knotY() + 5)};
    OsiCubicSplineInterpolator through(5, pointCallback, &fitted);
    // The range runs past both end knots, so extrapolation is compared too. Equality is exact
    // because both splines are natural ones built from the same knots and the same fitted values.
    for (double x = -0.5; x <= 4.5; x += 0.07) {
        OsiCubicSplineContext c;
        EXPECT_EQ(at(s, x), through.value(x, c)) << x;
    }
    for (size_t i = 0; i < data.x.size(); ++i)
        EXPECT_NEAR(at(s, data.x[i]), data.y[i], 1e-6);
}

TEST(OsiFittedCubicSpline, RecoversTheKnotsOfNoisyData)
{
    Points data = sampledData(1e-4);
    Points knots = knotsStartingAt(1.0);
    OsiFittedCubicSpline s;
    ASSERT_TRUE(fit(s, data, knots));
    // The tolerance is three standard deviations of the noise.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(s.knotY()[i], KnotY[i], 0.03) << i;
}

TEST(OsiFittedCubicSpline, Penalties)
{
    Points data = sampledData();

    // The slope penalty over the whole range with a large weight: nearly
    // flat.
    Points knots = knotsStartingAt(0.0);
    OsiFittedCubicSpline flat;
    // First 0 and count 4 span the four intervals between the five knots.
    ASSERT_TRUE(fit(flat, data, knots, 0, 4, 1e3, true));
    const auto [lo, hi] = std::minmax_element(flat.knotY(), flat.knotY() + 5);
    EXPECT_LT(*hi - *lo, 1e-2);
    // The constant that fits data best in the least-squares sense is its mean, so a flattened
    // spline must lie near it.
    double mean = 0.0;
    for (double y : data.y)
        mean += y / data.y.size();
    EXPECT_NEAR(flat.knotY()[2], mean, 0.2);

    // The slope-change penalty: nearly straight.
    Points knots2 = knotsStartingAt(0.0);
    OsiFittedCubicSpline straight;
    ASSERT_TRUE(fit(straight, data, knots2, 0, 4, 1e3, false));
    const double* y = straight.knotY();
    // The second difference is zero for equally spaced knots on a line; the unpenalised values
    // would give 3 in magnitude.
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(std::fabs(y[i + 1] - 2 * y[i] + y[i - 1]), 5e-2) << i;
    // The line must keep the rise of the data, from 0 to 2 at the knots, which tells this penalty
    // from the slope one.
    EXPECT_GT(y[4] - y[0], 0.5);

    // A penalty over part of the range leaves the rest free.
    Points knots3 = knotsStartingAt(0.0);
    OsiFittedCubicSpline part;
    // First 2 and count 2 penalise the stretch from knot 2 to knot 4. The step from knot 2 to knot
    // 3 is 2 in the data and must come out smaller.
    ASSERT_TRUE(fit(part, data, knots3, 2, 2, 1e3, true));
    EXPECT_LT(std::fabs(part.knotY()[3] - part.knotY()[2]), std::fabs(KnotY[3] - KnotY[2]));
}

TEST(OsiFittedCubicSpline, Failures)
{
    // A marker well away from the negative count that one of the cases passes on purpose.
    constexpr int All = -1000;
    struct Case {
        const char* what;
        int dataCount;  // All: every point
        int knotCount;  // All: every knot
        int abortData;
        int abortKnot;
        int first, count;
        bool result;
    };
    // A positive penalty count needs first >= 0 and first + count no greater than the last knot
    // index, 4: 1 + 3 passes, 2 + 3 does not. With a negative count, first is not held to that
    // range, so 7 is accepted.
    const Case cases[] = {
        {"no data", 0, All, -1, -1, 0, 0, false},
        {"negative data count", -4, All, -1, -1, 0, 0, false},
        {"data callback aborts", All, All, 3, -1, 0, 0, false},
        {"knot callback aborts", All, All, -1, 2, 0, 0, false},
        {"more knots than data", 4, All, -1, -1, 0, 0, false},
        {"two knots", All, 2, -1, -1, 0, 0, false},
        {"penalty past the last knot", All, All, -1, -1, 2, 3, false},
        {"penalty before the first knot", All, All, -1, -1, -1, 2, false},
        {"penalty at the edge", All, All, -1, -1, 1, 3, true},
        {"negative penalty count: none", All, All, -1, -1, 7, -2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Points data = sampledData();
        Points knots = knotsStartingAt(0.0);
        data.abortAt = k.abortData;
        knots.abortAt = k.abortKnot;
        OsiFittedCubicSpline s;
        const int dataCount = k.dataCount == All ? static_cast<int>(data.x.size()) : k.dataCount;
        const int knotCount = k.knotCount == All ? 5 : k.knotCount;
        EXPECT_EQ(s.initialise(dataCount, knotCount, pointCallback, pointCallback, &data, &knots, k.first, k.count,
                               1.0, true),
                  k.result);
        if (!k.result) {
            // Whatever it holds is consistent: safe to copy, evaluate and
            // destroy. A callback that aborts leaves nothing.
            OsiFittedCubicSpline copy(s);
            EXPECT_EQ(copy.dataCount(), s.dataCount());
            EXPECT_EQ(copy.knotCount(), s.knotCount());
            EXPECT_EQ(copy.knotX() == nullptr, s.knotCount() == 0);
            if (k.abortData >= 0 || k.abortKnot >= 0) {
                EXPECT_EQ(s.dataCount(), 0);
                EXPECT_EQ(s.knotCount(), 0);
            }
            at(copy, 1.0);
            copy = s;
        }
    }
}

TEST(OsiFittedCubicSpline, NoKnotsReadsTheDataAndFitsNothing)
{
    Points data = sampledData();
    Points knots = knotsStartingAt(0.0);
    OsiFittedCubicSpline s;
    ASSERT_TRUE(fit(s, data, knots));
    const double before = at(s, 1.3);

    // Zero knots is a success, unlike zero data. The stored points are dropped, but the spline of
    // the previous fit stays and still evaluates to the same bits.
    Points none;
    EXPECT_TRUE(s.initialise(41, 0, pointCallback, pointCallback, &data, &none));
    EXPECT_EQ(s.dataCount(), 0);
    EXPECT_EQ(s.knotCount(), 0);
    EXPECT_EQ(at(s, 1.3), before);
}

TEST(OsiFittedCubicSpline, UnfittedObjectsEvaluateToZero)
{
    OsiFittedCubicSpline s;
    EXPECT_EQ(at(s, 0.5), 0.0);
    Points data = sampledData();
    Points none;
    EXPECT_FALSE(s.initialise(0, 5, pointCallback, pointCallback, &data, &none));
    EXPECT_EQ(at(s, 0.5), 0.0);
    // Without knots there are no x values to pair with the new y values, so the rebuild is
    // refused.
    EXPECT_FALSE(s.initSpline(KnotY.data()));
}

TEST(OsiFittedCubicSpline, CopiesAndFree)
{
    Points data = sampledData(1e-4);
    Points knots = knotsStartingAt(0.0);
    OsiFittedCubicSpline s(kOsiCubicSplineZeroSlope, 41, 5, pointCallback, pointCallback, &data, &knots);
    ASSERT_EQ(s.knotCount(), 5);
    EXPECT_EQ(s.spline().type(), kOsiCubicSplineZeroSlope);

    OsiFittedCubicSpline copy(s);
    EXPECT_NE(copy.knotY(), s.knotY());
    EXPECT_EQ(copy.knotCount(), 5);
    EXPECT_EQ(copy.dataCount(), 41);
    OsiFittedCubicSpline assigned;
    assigned = s;
    for (double x = -1.0; x < 5.0; x += 0.3) {
        EXPECT_EQ(at(copy, x), at(s, x)) << x;
        EXPECT_EQ(at(assigned, x), at(s, x)) << x;
    }
    // Rebuilding the copy leaves the source alone.
    const double y[5] = {1, 1, 1, 1, 1};
    // The array holds one value for each knot; the x values are those the copy already has. Equal
    // values give the constant 1.
    EXPECT_TRUE(copy.initSpline(y));
    EXPECT_DOUBLE_EQ(at(copy, 2.5), 1.0);
    EXPECT_NE(at(s, 2.5), 1.0);

    const double value = at(s, 2.5);
    // Freeing releases the points but not the spline built from them, so evaluation goes on
    // unchanged.
    s.free();
    EXPECT_EQ(s.knotCount(), 0);
    EXPECT_EQ(s.dataCount(), 0);
    EXPECT_EQ(s.knotX(), nullptr);
    EXPECT_EQ(at(s, 2.5), value);

    OsiFittedCubicSpline natural(41, 5, pointCallback, pointCallback, &data, &knots);
    EXPECT_EQ(natural.spline().type(), kOsiCubicSplineNatural);
}

TEST(OsiFittedCubicSpline, CallbacksOfTheFit)
{
    double x = 0, y = 0;
    EXPECT_TRUE(OsiFittedCubicSpline::initSplineCallback(0, x, y, nullptr));
    const double xs[] = {1, 2}, ys[] = {3, 4};
    // The callback's data is an array of two pointers, x values first and y values second; null
    // makes it abort.
    const double* arrays[2] = {xs, ys};
    EXPECT_FALSE(OsiFittedCubicSpline::initSplineCallback(1, x, y, arrays));
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 4.0);

    // Residuals for trial values that give no spline stop the fit.
    int info = 0;
    double par[1] = {0}, fvec[1] = {0};
    OsiFittedCubicSpline empty;
    OsiFittedCubicSpline::lm_evaluate(par, 1, fvec, &empty, &info);
    EXPECT_EQ(info, -1);
    info = 0;
    OsiFittedCubicSpline::lm_evaluate(par, 1, fvec, nullptr, &info);
    EXPECT_EQ(info, -1);
    // Nothing is asserted here: the report must simply return when its data is null.
    OsiFittedCubicSpline::lm_print(1, par, 1, fvec, nullptr, 0, 0, 0);
}

} // namespace
