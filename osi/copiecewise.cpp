#include "copiecewise.h"

#include "cosegment.h"
#include "cospline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The terms of the normal equations for a point with weight u on the
// interval's last knot (1 - u on its first) and value y.
inline double termA(double u, double) { return (1.0 - u) * (1.0 - u); }
inline double termB(double u, double) { return u * u; }
inline double termC(double u, double) { return (1.0 - u) * u; }
inline double termD(double u, double y) { return (1.0 - u) * y; }
inline double termE(double u, double y) { return u * y; }

} // namespace

OsiPiecewiseLinearFitter::OsiPiecewiseLinearFitter() : n(0), knotArray(nullptr) {}

OsiPiecewiseLinearFitter::OsiPiecewiseLinearFitter(const OsiPiecewiseLinearFitter& other) : OsiPiecewiseLinearFitter()
{
    *this = other;
}

OsiPiecewiseLinearFitter& OsiPiecewiseLinearFitter::operator=(const OsiPiecewiseLinearFitter& other)
{
    if (this == &other)
        return *this;
    if (other.n == 0) {
        release();
        return *this;
    }
    OsiPiecewiseLinearPoint* copy = new (std::nothrow) OsiPiecewiseLinearPoint[static_cast<size_t>(other.n)];
    if (!copy)
        return *this;
    std::memcpy(copy, other.knotArray, sizeof(OsiPiecewiseLinearPoint) * static_cast<size_t>(other.n));
    release();
    knotArray = copy;
    n = other.n;
    return *this;
}

OsiPiecewiseLinearFitter::OsiPiecewiseLinearFitter(int knotCount, int dataCount, OsiPiecewiseLinearCallback callback,
                                                   void* data)
    : OsiPiecewiseLinearFitter()
{
    initialise(knotCount, dataCount, callback, data);
}

OsiPiecewiseLinearFitter::OsiPiecewiseLinearFitter(int knotCount, OsiSplineVector& points)
    : OsiPiecewiseLinearFitter()
{
    initialise(knotCount, points);
}

OsiPiecewiseLinearFitter::~OsiPiecewiseLinearFitter()
{
    release();
}

void OsiPiecewiseLinearFitter::release()
{
    delete[] knotArray;
    knotArray = nullptr;
    n = 0;
}

bool OsiPiecewiseLinearFitter::initialise(int knotCount, OsiSplineVector& points)
{
    return initialise(knotCount, points.n, OsiSplineVector::initCallback2, &points);
}

bool OsiPiecewiseLinearFitter::initialise(int knotCount, int dataCount, OsiPiecewiseLinearCallback callback, void* data)
{
    if (knotCount < 2 || dataCount < knotCount || !callback)
        return false;
    const size_t knotsSize = static_cast<size_t>(knotCount);
    std::unique_ptr<OsiPiecewiseLinearPoint[]> knots(new (std::nothrow) OsiPiecewiseLinearPoint[knotsSize]);
    std::unique_ptr<OsiPiecewiseLinearPoint[]> points(
        new (std::nothrow) OsiPiecewiseLinearPoint[static_cast<size_t>(dataCount)]);
    // Per knot: the five sums of its intervals, then its row's diagonal,
    // off-diagonal and right side.
    std::unique_ptr<double[]> rows(new (std::nothrow) double[8 * knotsSize]());
    if (!knots || !points || !rows)
        return false;
    release();

    for (int i = 0; i < knotCount; ++i) {
        knots[i].y = 0.0;
        if (callback(i, &knots[i].x, nullptr, data))
            return false;
    }
    for (int i = 0; i < dataCount; ++i) {
        if (callback(i, &points[i].x, &points[i].y, data))
            return false;
    }
    for (int i = 0; i < knotCount; ++i) {
        if (!std::isfinite(knots[i].x) || (i > 0 && !(knots[i].x > knots[i - 1].x)))
            return false;
    }

    // The fit works on the new knots from here on.
    knotArray = knots.release();
    n = knotCount;

    // Row k gathers A_k + B_k on the diagonal, C_k off it and D_k + E_k on
    // the right: the terms of interval k for its first knot, those of
    // interval k - 1 for its last. Each interval's sums run over its points
    // in data order, as the row-sum operations add them.
    double* a = rows.get();
    double* b = a + n;
    double* c = b + n;
    double* d = c + n;
    double* e = d + n;
    double* diag = e + n;
    double* off = diag + n;
    double* rhs = off + n;
    for (int i = 0; i < dataCount; ++i) {
        const double x = points[i].x;
        int32_t k = -1;
        if (x >= knotArray[0].x && x < knotArray[n - 1].x) {
            // The last knot with t_k <= x.
            const OsiPiecewiseLinearPoint* first = knotArray;
            const OsiPiecewiseLinearPoint* above = std::upper_bound(
                first, first + n, x, [](double v, const OsiPiecewiseLinearPoint& p) { return v < p.x; });
            k = static_cast<int32_t>(above - knotArray) - 1;
        }
        if (k < 0)
            continue;
        const double u = find_BetaX(k, points[i]);
        const double y = points[i].y;
        a[k] += termA(u, y);
        c[k] += termC(u, y);
        d[k] += termD(u, y);
        b[k + 1] += termB(u, y);
        e[k + 1] += termE(u, y);
    }
    for (int32_t k = 0; k < n; ++k) {
        diag[k] = k == 0 ? a[0] : (k == n - 1 ? b[k] : a[k] + b[k]);
        off[k] = k < n - 1 ? c[k] : 0.0;
        rhs[k] = k == 0 ? d[0] : (k == n - 1 ? e[k] : d[k] + e[k]);
    }

    // Forward elimination and back substitution, without pivoting. A zero
    // or non-finite pivot means a knot without data around it: the system
    // has no unique solution.
    for (int32_t k = 1; k < n; ++k) {
        if (diag[k - 1] == 0.0 || !std::isfinite(diag[k - 1])) {
            release();
            return false;
        }
        const double f = -off[k - 1] / diag[k - 1];
        diag[k] += f * off[k - 1];
        rhs[k] += f * rhs[k - 1];
    }
    if (diag[n - 1] == 0.0 || !std::isfinite(diag[n - 1])) {
        release();
        return false;
    }
    knotArray[n - 1].y = rhs[n - 1] / diag[n - 1];
    for (int32_t k = n - 2; k >= 0; --k)
        knotArray[k].y = (rhs[k] - off[k] * knotArray[k + 1].y) / diag[k];
    for (int32_t k = 0; k < n; ++k) {
        if (!std::isfinite(knotArray[k].y)) {
            release();
            return false;
        }
    }
    return true;
}

void OsiPiecewiseLinearFitter::findContext(double x, OsiPiecewiseLinearContext& context) const
{
    osiMoveContext(knotArray, n, x, context.index, context.knot);
}

double OsiPiecewiseLinearFitter::evaluateContext(double x, const OsiPiecewiseLinearContext& context) const
{
    if (n == 0)
        return 0.0;
    const int32_t k = osiValidSegment(context.index, n);
    const OsiPiecewiseLinearPoint& p0 = knotArray[k];
    const OsiPiecewiseLinearPoint& p1 = knotArray[k + 1];
    return p0.y + (p1.y - p0.y) * (x - p0.x) / (p1.x - p0.x);
}

double OsiPiecewiseLinearFitter::value(double x, OsiPiecewiseLinearContext& context) const
{
    findContext(x, context);
    return evaluateContext(x, context);
}

double OsiPiecewiseLinearFitter::find_BetaX(int i, const OsiPiecewiseLinearPoint& point) const
{
    if (i < 0 || i >= n - 1)
        return 0.0;
    return (point.x - knotArray[i].x) / (knotArray[i + 1].x - knotArray[i].x);
}

namespace {

// The sum of term(u, y) over the points of knot interval i, in their order.
template <class Term>
double intervalSum(const OsiPiecewiseLinearFitter& f, const OsiPiecewiseLinearPoint* points, int count, int i,
                   Term term)
{
    const OsiPiecewiseLinearPoint* t = f.knots();
    if (!points || i < 0 || i >= f.size() - 1)
        return 0.0;
    double sum = 0.0;
    for (int p = 0; p < count; ++p) {
        if (points[p].x >= t[i].x && points[p].x < t[i + 1].x)
            sum += term(f.find_BetaX(i, points[p]), points[p].y);
    }
    return sum;
}

} // namespace

double OsiPiecewiseLinearFitter::find_Ain(const OsiPiecewiseLinearPoint* points, int count, int i) const
{
    return intervalSum(*this, points, count, i, termA);
}

double OsiPiecewiseLinearFitter::find_Bjn(const OsiPiecewiseLinearPoint* points, int count, int i) const
{
    return intervalSum(*this, points, count, i - 1, termB);
}

double OsiPiecewiseLinearFitter::find_Cin(const OsiPiecewiseLinearPoint* points, int count, int i) const
{
    return intervalSum(*this, points, count, i, termC);
}

double OsiPiecewiseLinearFitter::find_Din(const OsiPiecewiseLinearPoint* points, int count, int i) const
{
    return intervalSum(*this, points, count, i, termD);
}

double OsiPiecewiseLinearFitter::find_Ejn(const OsiPiecewiseLinearPoint* points, int count, int i) const
{
    return intervalSum(*this, points, count, i - 1, termE);
}
