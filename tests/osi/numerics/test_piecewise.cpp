/*
 * Checks the piecewise linear least-squares fitter, which chooses a y value at each given knot x.
 * A single callback serves both knots and data, and most fits here go through it. The results are
 * compared with hand-computed lines, with a noisy known function, and with a tridiagonal system
 * assembled from the fitter's public row sums and solved in the test itself. The remaining tests
 * separate failures that keep the old fit from those that empty the fitter, and check evaluation
 * outside the knots, with stale contexts and on copies.
 */
#include "copiecewise.h"
#include "corandom.h"
#include "cospline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Knots first (y null), then the data points.
struct Fit
{
    std::vector<double> knots;
    std::vector<double> x, y;
    int abortKnot = -1;
    int abortData = -1;
};

// A null y asks for a knot, which has just an x. The index is not checked against the arrays, so
// the counts given to the fitter must not exceed their sizes.
bool fitCallback(int i, double* x, double* y, void* data)
{
    Fit* f = static_cast<Fit*>(data);
    if (!y) {
        if (i == f->abortKnot)
            return true;
        *x = f->knots[i];
        return false;
    }
    if (i == f->abortData)
        return true;
    *x = f->x[i];
    *y = f->y[i];
    return false;
}

bool fit(OsiPiecewiseLinearFitter& fitter, Fit& f)
{
    return fitter.initialise(static_cast<int>(f.knots.size()), static_cast<int>(f.x.size()), fitCallback, &f);
}

std::vector<double> knotValues(const OsiPiecewiseLinearFitter& fitter)
{
    std::vector<double> v;
    for (int i = 0; i < fitter.size(); ++i)
        v.push_back(fitter.knots()[i].y);
    return v;
}

double at(const OsiPiecewiseLinearFitter& fitter, double x)
{
    OsiPiecewiseLinearContext c;
    return fitter.value(x, c);
}

TEST(OsiPiecewiseLinearFitter, ExactAndClosedFormFits)
{
    // Two knots: the least-squares line through the points.
    Fit line{{0, 1}, {0, 0.25, 0.5, 0.75}, {0, 1, 0, 1}};
    // The means are 0.375 and 0.5 and the slope is 0.25 / 0.3125 = 0.8, so the line is 0.2 at x =
    // 0 and 1.0 at x = 1.
    OsiPiecewiseLinearFitter a;
    ASSERT_TRUE(fit(a, line));
    EXPECT_NEAR(a.knots()[0].y, 0.2, 1e-14);
    EXPECT_NEAR(a.knots()[1].y, 1.0, 1e-14);

    Fit exact{{0, 2}, {0, 1, 1.5}, {0, 1, 1.5}};
    OsiPiecewiseLinearFitter b;
    ASSERT_TRUE(fit(b, exact));
    EXPECT_NEAR(b.knots()[0].y, 0.0, 1e-14);
    EXPECT_NEAR(b.knots()[1].y, 2.0, 1e-14);
    // Beyond the knots the end segments continue as straight lines.
    EXPECT_NEAR(at(b, 3.0), 3.0, 1e-14);
    EXPECT_NEAR(at(b, -1.0), -1.0, 1e-14);

    // These points lie on y = 2x. The last one stops at 1.99, short of the last knot, so that it
    // counts in the fit.
    Fit twice{{0, 1, 2}, {0, 0.5, 1, 1.5, 1.99}, {0, 1, 2, 3, 3.98}};
    OsiPiecewiseLinearFitter c;
    ASSERT_TRUE(fit(c, twice));
    const std::vector<double> v = knotValues(c);
    EXPECT_NEAR(v[0], 0.0, 1e-12);
    EXPECT_NEAR(v[1], 2.0, 1e-12);
    EXPECT_NEAR(v[2], 4.0, 1e-12);
    EXPECT_EQ(c.knots()[1].x, 1.0);

    // A point at exactly the last knot's x takes no part.
    Fit withLast = twice;
    withLast.x.push_back(2.0);
    withLast.y.push_back(100.0);
    OsiPiecewiseLinearFitter d;
    ASSERT_TRUE(fit(d, withLast));
    // The outlier of 100 must not change a single knot value, hence the exact comparison.
    EXPECT_EQ(knotValues(d), v);
}

// Data on a known piecewise linear function with normal noise: the knot
// values come back within the noise's reach.
TEST(OsiPiecewiseLinearFitter, RecoversKnotsFromNoisyData)
{
    const std::vector<double> knots = {0, 1, 2.5, 3, 5, 6};
    const std::vector<double> truth = {1.0, -2.0, 0.5, 0.5, 4.0, 3.0};
    // Finds the segment and interpolates along it. The bound k + 2 keeps k + 1 a valid knot: x =
    // 2.6 passes knots 1 and 2.5, stops at k = 2 and gives 0.5.
    auto function = [&](double x) {
        size_t k = 0;
        while (k + 2 < knots.size() && x > knots[k + 1])
            ++k;
        return truth[k] + (truth[k + 1] - truth[k]) * (x - knots[k]) / (knots[k + 1] - knots[k]);
    };

    OsiApproximateNormalDeviate noise(1e-4, 0.0, 99u);
    Fit noisy{knots, {}, {}};
    // The samples are 0.002 apart, so even the shortest segment, 2.5 to 3, holds about 250. That
    // averages the noise well enough for a tolerance of half its standard deviation of 0.01.
    for (int i = 0; i < 3000; ++i) {
        const double x = 6.0 * i / 3000;
        noisy.x.push_back(x);
        noisy.y.push_back(function(x) + noise.deviate());
    }
    OsiPiecewiseLinearFitter f;
    ASSERT_TRUE(fit(f, noisy));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(f.knots()[i].y, truth[i], 0.005) << i;
}

// The fit equals the normal equations built from the public row sums and
// solved as defined, bit for bit.
TEST(OsiPiecewiseLinearFitter, MatchesTheRowSums)
{
    // The uneven spacing gives each interval a width of its own, and the x values below run
    // slightly past both end knots.
    Fit f{{0, 0.7, 1.1, 2.0, 3.5}, {}, {}};
    OsiApproximateNormalDeviate noise(1.0, 0.0, 3u);
    for (int i = 0; i < 400; ++i) {
        // Unsorted x, so that interval sums run in data order.
        const double x = std::fmod(i * 0.618034, 1.0) * 3.6 - 0.05;
        f.x.push_back(x);
        f.y.push_back(std::sin(x) + 0.1 * noise.deviate());
    }
    OsiPiecewiseLinearFitter fitter;
    ASSERT_TRUE(fit(fitter, f));
    // The point type takes y first and x second, the reverse of the callback.
    std::vector<OsiPiecewiseLinearPoint> pts;
    for (size_t i = 0; i < f.x.size(); ++i)
        pts.push_back(OsiPiecewiseLinearPoint{f.y[i], f.x[i]});
    const OsiPiecewiseLinearPoint* p = pts.data();
    const int m = static_cast<int>(pts.size());
    const int n = 5;
    // The system is symmetric and tridiagonal: off[k] couples knots k and k + 1 and stands for
    // both mirrored entries.
    std::vector<double> diag(n), off(n, 0.0), rhs(n), y(n);
    // An end knot touches one interval, so its row has one sum; an inner knot adds the sum from
    // the interval on its right (Ain, Din) to that from its left (Bjn, Ejn).
    for (int k = 0; k < n; ++k) {
        if (k == 0) {
            diag[k] = fitter.find_Ain(p, m, 0);
            rhs[k] = fitter.find_Din(p, m, 0);
        } else if (k == n - 1) {
            diag[k] = fitter.find_Bjn(p, m, k);
            rhs[k] = fitter.find_Ejn(p, m, k);
        } else {
            diag[k] = fitter.find_Ain(p, m, k) + fitter.find_Bjn(p, m, k);
            rhs[k] = fitter.find_Din(p, m, k) + fitter.find_Ejn(p, m, k);
        }
        if (k < n - 1)
            off[k] = fitter.find_Cin(p, m, k);
    }
    // Forward elimination, then back substitution from the last knot. Keep the grouping of these
    // operations: the result is compared exactly, and another order may round differently.
    for (int k = 1; k < n; ++k) {
        const double q = -off[k - 1] / diag[k - 1];
        diag[k] = diag[k] + q * off[k - 1];
        rhs[k] = rhs[k] + q * rhs[k - 1];
    }
    y[n - 1] = rhs[n - 1] / diag[n - 1];
    for (int k = n - 2; k >= 0; --k)
        y[k] = (rhs[k] - off[k] * y[k + 1]) / diag[k];
    EXPECT_EQ(knotValues(fitter), y);
}

TEST(OsiPiecewiseLinearFitter, RowSums)
{
    Fit f{{0, 1, 3}, {0, 0.5, 1, 2, 3}, {1, 1, 1, 1, 1}};
    OsiPiecewiseLinearFitter fitter;
    ASSERT_TRUE(fit(fitter, f));
    // Each entry is y, then x. The fitter supplies just the knots here; the sums run over the
    // points passed in.
    const OsiPiecewiseLinearPoint pts[] = {{2, 0.5}, {4, 2.0}, {6, 0.0}, {8, 3.0}};
    EXPECT_DOUBLE_EQ(fitter.find_BetaX(0, pts[0]), 0.5);
    EXPECT_DOUBLE_EQ(fitter.find_BetaX(1, pts[1]), 0.5);
    // Interval 0 holds x = 0.5 (u 0.5) and x = 0 (u 0); interval 1 holds x = 2
    // (u 0.5); x = 3 is the last knot and belongs nowhere.
    EXPECT_DOUBLE_EQ(fitter.find_Ain(pts, 4, 0), 0.25 + 1.0);
    // With u the position within the interval, from 0 to 1, Ain sums (1 - u)^2, Cin sums u(1 - u)
    // and Din sums (1 - u)y: for interval 0 that is 1.25, 0.25 and 7.
    EXPECT_DOUBLE_EQ(fitter.find_Cin(pts, 4, 0), 0.25);
    EXPECT_DOUBLE_EQ(fitter.find_Din(pts, 4, 0), 0.5 * 2 + 6);
    // Bjn and Ejn take a knot index and look at the interval to its left, summing u^2 and uy.
    // Index 1 therefore reads interval 0.
    EXPECT_DOUBLE_EQ(fitter.find_Bjn(pts, 4, 1), 0.25);
    EXPECT_DOUBLE_EQ(fitter.find_Ejn(pts, 4, 1), 0.5 * 2);
    EXPECT_DOUBLE_EQ(fitter.find_Ain(pts, 4, 1), 0.25);
    EXPECT_DOUBLE_EQ(fitter.find_Bjn(pts, 4, 2), 0.25);
    EXPECT_DOUBLE_EQ(fitter.find_Ejn(pts, 4, 2), 0.5 * 4);
    // Indices that are not intervals.
    for (int i : {-1, 2, 3, 100}) {
        EXPECT_EQ(fitter.find_BetaX(i, pts[0]), 0.0) << i;
        EXPECT_EQ(fitter.find_Ain(pts, 4, i), 0.0) << i;
        EXPECT_EQ(fitter.find_Cin(pts, 4, i), 0.0) << i;
        EXPECT_EQ(fitter.find_Din(pts, 4, i), 0.0) << i;
    }
    // Knot 0 has no interval on its left, so valid indices here are 1 and 2, against 0 and 1 for
    // the sums above.
    for (int i : {0, -5, 3, 100}) {
        EXPECT_EQ(fitter.find_Bjn(pts, 4, i), 0.0) << i;
        EXPECT_EQ(fitter.find_Ejn(pts, 4, i), 0.0) << i;
    }
    EXPECT_EQ(fitter.find_Ain(nullptr, 4, 0), 0.0);
}

TEST(OsiPiecewiseLinearFitter, Failures)
{
    const Fit good{{0, 1, 2}, {0, 0.5, 1, 1.5}, {0, 1, 2, 3}};
    struct Case {
        const char* what;
        Fit f;
        int knots;  // -1: the size of f.knots
        int data;   // -1: the size of f.x
        bool nullCallback;
        bool keeps;  // the old fit stays; otherwise the fitter is empty
    };
    Fit abortData = good;
    abortData.abortData = 2;
    Fit abortKnot = good;
    abortKnot.abortKnot = 1;
    // A knot with no data in either of its intervals: a singular system.
    Fit gap{{0, 1, 2, 3}, {0, 0.5, 0.9, 2.5}, {0, 1, 2, 3}};
    // A last knot with no data before it.
    Fit tail{{0, 1, 2}, {0, 0.2, 0.5, 0.7}, {0, 1, 2, 3}};
    // Knots must strictly rise; a repeated one would leave an interval of zero width to divide by.
    Fit falling{{0, 2, 1}, {0, 0.5, 1, 1.5}, {0, 1, 2, 3}};
    Fit repeated{{0, 1, 1}, {0, 0.5, 1, 1.5}, {0, 1, 2, 3}};
    // Unusable arguments are refused before the old fit is touched. Once reading has begun, an
    // abort, a bad knot order or a singular system leaves the fitter empty. In the gap case the
    // point at 2.5 has u = 0.5 and alone serves knots 2 and 3, so the last pivot is 0.25 - 0.25 =
    // 0.
    const Case cases[] = {
        {"one knot", good, 1, -1, false, true},
        {"fewer points than knots", good, 3, 2, false, true},
        {"no callback", good, -1, -1, true, true},
        {"abort in the data", abortData, -1, -1, false, false},
        {"abort in the knots", abortKnot, -1, -1, false, false},
        {"knot without data", gap, -1, -1, false, false},
        {"last knot without data", tail, -1, -1, false, false},
        {"falling knots", falling, -1, -1, false, false},
        {"repeated knot", repeated, -1, -1, false, false},
    };
    // Taken by value because the callback's data pointer is not const, while the table is.
    for (Case k : cases) {
        SCOPED_TRACE(k.what);
        // A valid earlier fit with values 1 and 3, so that keeping it and emptying it can be told
        // apart.
        Fit old{{10, 20}, {10, 15, 20}, {1, 2, 3}};
        OsiPiecewiseLinearFitter fitter;
        ASSERT_TRUE(fit(fitter, old));
        const std::vector<double> before = knotValues(fitter);
        const int knots = k.knots < 0 ? static_cast<int>(k.f.knots.size()) : k.knots;
        const int data = k.data < 0 ? static_cast<int>(k.f.x.size()) : k.data;
        EXPECT_FALSE(fitter.initialise(knots, data, k.nullCallback ? nullptr : fitCallback, &k.f));
        if (k.keeps) {
            EXPECT_EQ(knotValues(fitter), before);
        } else {
            EXPECT_EQ(fitter.size(), 0);
            EXPECT_EQ(fitter.knots(), nullptr);
            EXPECT_EQ(at(fitter, 1.0), 0.0);
        }
    }
}

TEST(OsiPiecewiseLinearFitter, VectorFormsRefuseTheKnotQuery)
{
    OsiSplineVector v(4);
    for (int i = 0; i < 4; ++i) {
        v.x[i] = i;
        v.y[i] = i;
    }
    // The vector holds points but no knots, so the request for a knot x fails and the fitter ends
    // up empty, even where it held a fit before.
    OsiPiecewiseLinearFitter a(2, v);
    EXPECT_EQ(a.size(), 0);
    Fit good{{0, 1}, {0, 0.5}, {0, 1}};
    OsiPiecewiseLinearFitter b;
    ASSERT_TRUE(fit(b, good));
    EXPECT_FALSE(b.initialise(2, v));
    EXPECT_EQ(b.size(), 0);
}

TEST(OsiPiecewiseLinearFitter, EvaluationAndCopies)
{
    OsiPiecewiseLinearFitter empty;
    OsiPiecewiseLinearContext c;
    // An arbitrary index, to show that a search without knots leaves the context as it was.
    c.index = 9;
    empty.findContext(1.0, c);
    EXPECT_EQ(c.index, 9);
    EXPECT_EQ(empty.evaluateContext(1.0, c), 0.0);

    Fit f{{0, 1, 2, 4}, {0, 0.5, 1, 1.5, 2, 3, 3.5}, {0, 1, 2, 1, 0, 1, 2}};
    OsiPiecewiseLinearFitter fitter(4, 7, fitCallback, &f);
    ASSERT_EQ(fitter.size(), 4);
    const OsiPiecewiseLinearPoint* k = fitter.knots();
    OsiPiecewiseLinearContext walk;
    fitter.findContext(1.0, walk);
    // An x exactly on an inner knot goes to the interval on its left, and evaluation there must
    // return the knot's value without rounding.
    EXPECT_EQ(walk.index, 0);
    EXPECT_EQ(fitter.evaluateContext(1.0, walk), k[1].y);
    EXPECT_DOUBLE_EQ(at(fitter, 3.0), 0.5 * (k[2].y + k[3].y));
    // The last segment is 2 wide, so one unit past its end adds half of its rise; the first is 1
    // wide, so one unit before it takes off the whole rise.
    EXPECT_DOUBLE_EQ(at(fitter, 5.0), k[3].y + (k[3].y - k[2].y) / 2);
    EXPECT_DOUBLE_EQ(at(fitter, -1.0), k[0].y - (k[1].y - k[0].y));
    // The stored index is just a hint. The intervals are 0 to 2, so these lie below, one past and
    // far past the range, and the search must still find the right one.
    for (int index : {-3, 3, 1000}) {
        OsiPiecewiseLinearContext stale;
        stale.index = index;
        EXPECT_EQ(fitter.value(2.5, stale), at(fitter, 2.5)) << index;
    }

    OsiPiecewiseLinearFitter copy(fitter);
    EXPECT_NE(copy.knots(), fitter.knots());
    EXPECT_EQ(knotValues(copy), knotValues(fitter));
    // Assigning an empty fitter must drop the points held before, and the copy must then be able
    // to take a fit again.
    copy = empty;
    EXPECT_EQ(copy.size(), 0);
    copy = fitter;
    EXPECT_EQ(at(copy, 2.5), at(fitter, 2.5));
}

} // namespace
