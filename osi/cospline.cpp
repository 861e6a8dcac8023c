/*
 * Builds a cubic spline from points delivered by a callback, evaluates it, and moves it to and
 * from a class block of a structured file. Building copies the points into a new node array,
 * solves a tridiagonal system for the second derivative at each node, and only then swaps the
 * array in. Evaluation needs nothing but the two nodes around x and the type, so a spline loaded
 * from a file is ready without solving again. An empty spline has n 0 and a null node array, and
 * the two are changed together. Evaluation relies on the caller's context having been moved to x
 * first.
 */
#include "cospline.h"

#include "cofilestruct.h"
#include "cosegment.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// write and read pass the node array to the stream as a plain run of doubles, node i starting at
// double 3 * i; padding in the struct would break that.
static_assert(sizeof(OsiCubicSplineNode) == 3 * sizeof(double), "nodes are three packed doubles");

namespace {

const char* const SplineClass = "OsiCubicSplineInterpolator";
constexpr int SplineVersion = 1;
// Nodes move to and from files this many at a time.
constexpr int32_t NodeChunk = 1024;

// Also guards the type number read from a file, so that the cast back to the enum in read yields
// one of the two values.
bool knownType(int32_t type)
{
    return type == kOsiCubicSplineNatural || type == kOsiCubicSplineZeroSlope;
}

// Solves the tridiagonal system of rows first .. last (sub-diagonal a,
// diagonal b, super-diagonal c, right side r) by forward elimination and back
// substitution, without pivoting, into m. b and r are overwritten.
void solveTridiagonal(const double* a, double* b, const double* c, double* r, double* m, int32_t first, int32_t last)
{
    for (int32_t k = first + 1; k <= last; ++k) {
        // The divisor stays above zero for strictly rising x: every diagonal entry exceeds the sum
        // of its neighbours in the row, for instance 2(h0 + h1) against h0 + h1. That is why no
        // pivoting is needed.
        const double f = a[k] / b[k - 1];
        b[k] -= f * c[k - 1];
        r[k] -= f * r[k - 1];
    }
    m[last] = r[last] / b[last];
    for (int32_t k = last - 1; k >= first; --k)
        m[k] = (r[k] - c[k] * m[k + 1]) / b[k];
}

// The second derivatives of the spline through the nodes' x and y. work
// holds 5n doubles.
void secondDerivatives(OsiCubicSplineNode* nodes, int32_t n, OsiCubicSplineType type, double* work)
{
    // Needs n >= 3, which initialise ensures; with fewer nodes the natural case would have no
    // interior row to solve. Example: points (0,0), (1,1), (2,0) give h0 = h1 = 1, d0 = 1, d1 =
    // -1, so the single interior row reads 4 M1 = -12 and M1 = -3.
    double* a = work;
    double* b = a + n;
    double* c = b + n;
    double* r = c + n;
    double* m = r + n;
    for (int32_t k = 1; k <= n - 2; ++k) {
        const double h0 = nodes[k].x - nodes[k - 1].x;
        const double h1 = nodes[k + 1].x - nodes[k].x;
        const double d0 = (nodes[k].y - nodes[k - 1].y) / h0;
        const double d1 = (nodes[k + 1].y - nodes[k].y) / h1;
        a[k] = h0;
        b[k] = 2.0 * (h0 + h1);
        c[k] = h1;
        r[k] = 6.0 * (d1 - d0);
    }
    if (type == kOsiCubicSplineZeroSlope) {
        // Zero slope at both ends:
        // h0/3 M0 + h0/6 M1 = d0 and h/6 M(n-2) + h/3 M(n-1) = -d(n-2).
        const double h0 = nodes[1].x - nodes[0].x;
        const double hn = nodes[n - 1].x - nodes[n - 2].x;
        a[0] = 0.0;
        b[0] = h0 / 3.0;
        c[0] = h0 / 6.0;
        r[0] = (nodes[1].y - nodes[0].y) / h0;
        a[n - 1] = hn / 6.0;
        b[n - 1] = hn / 3.0;
        c[n - 1] = 0.0;
        r[n - 1] = -(nodes[n - 1].y - nodes[n - 2].y) / hn;
        // With the points (0,0), (1,1), (2,0) the three rows give M0 = 6, M1 = -6, M2 = 6.
        solveTridiagonal(a, b, c, r, m, 0, n - 1);
    } else {
        // Natural ends: M0 = M(n-1) = 0, the interior rows alone.
        solveTridiagonal(a, b, c, r, m, 1, n - 2);
        // The solver fills only m[1] .. m[n-2] here and work starts uninitialised, so the ends
        // must be set before the copy below.
        m[0] = 0.0;
        m[n - 1] = 0.0;
    }
    for (int32_t k = 0; k < n; ++k)
        nodes[k].secondDerivative = m[k];
}

} // namespace

// ---- OsiSplineVector ----------------------------------------------------------

OsiSplineVector::OsiSplineVector(int count) : x(nullptr), y(nullptr), n(0)
{
    allocate(count);
}

OsiSplineVector::OsiSplineVector(const OsiSplineVector& other) : x(nullptr), y(nullptr), n(0)
{
    // allocate sets n only on success, so a failed allocation leaves an empty vector.
    if (other.x && other.y && allocate(other.n)) {
        std::copy(other.x, other.x + n, x);
        std::copy(other.y, other.y + n, y);
    }
}

OsiSplineVector& OsiSplineVector::operator=(const OsiSplineVector& other)
{
    if (this != &other) {
        // The old arrays go with the temporary. If the copy could not be allocated, this vector
        // ends up empty and does not keep its old points.
        OsiSplineVector copy(other);
        std::swap(x, copy.x);
        std::swap(y, copy.y);
        std::swap(n, copy.n);
    }
    return *this;
}

OsiSplineVector::~OsiSplineVector()
{
    release();
}

void OsiSplineVector::release()
{
    delete[] x;
    delete[] y;
    x = nullptr;
    y = nullptr;
    n = 0;
}

bool OsiSplineVector::allocate(int count)
{
    // Frees whatever x and y point to, so the constructors must null them before calling this.
    release();
    if (count < 1)
        return false;
    x = new (std::nothrow) double[static_cast<size_t>(count)]();
    y = new (std::nothrow) double[static_cast<size_t>(count)]();
    if (!x || !y) {
        release();
        return false;
    }
    n = count;
    return true;
}

bool OsiSplineVector::initCallback(int i, double& px, double& py, void* data)
{
    const OsiSplineVector* v = static_cast<const OsiSplineVector*>(data);
    if (!v || !v->x || !v->y || i < 0 || i >= v->n)
        return true;
    px = v->x[i];
    py = v->y[i];
    return false;
}

bool OsiSplineVector::initCallback2(int i, double* px, double* py, void* data)
{
    if (!px || !py)
        return true;
    return initCallback(i, *px, *py, data);
}

// ---- OsiCubicSplineInterpolator -------------------------------------------------

OsiCubicSplineInterpolator::OsiCubicSplineInterpolator()
    : n(0), nodeArray(nullptr), splineType(kOsiCubicSplineNatural)
{
}

// Delegates first, because the assignment reads n and may free nodeArray.
OsiCubicSplineInterpolator::OsiCubicSplineInterpolator(const OsiCubicSplineInterpolator& other)
    : OsiCubicSplineInterpolator()
{
    *this = other;
}

OsiCubicSplineInterpolator& OsiCubicSplineInterpolator::operator=(const OsiCubicSplineInterpolator& other)
{
    if (this == &other)
        return *this;
    if (other.n == 0) {
        release();
        splineType = other.splineType;
        return *this;
    }
    OsiCubicSplineNode* copy = nodeArray;
    // An array of the right size is reused. Otherwise the new one is allocated before the old one
    // is released, so that a failed allocation leaves this spline unchanged.
    if (n != other.n) {
        copy = new (std::nothrow) OsiCubicSplineNode[static_cast<size_t>(other.n)];
        if (!copy)
            return *this;
        release();
    }
    std::memcpy(copy, other.nodeArray, sizeof(OsiCubicSplineNode) * static_cast<size_t>(other.n));
    nodeArray = copy;
    n = other.n;
    splineType = other.splineType;
    return *this;
}

OsiCubicSplineInterpolator::OsiCubicSplineInterpolator(const OsiSplineVector& points)
    : OsiCubicSplineInterpolator(kOsiCubicSplineNatural, points)
{
}

OsiCubicSplineInterpolator::OsiCubicSplineInterpolator(OsiCubicSplineType type, const OsiSplineVector& points)
    : OsiCubicSplineInterpolator()
{
    // The callback only reads the vector, so casting const away is harmless. A failure shows only
    // as size() 0, for example with a vector of two points.
    initialise(type, points.n, OsiSplineVector::initCallback, const_cast<OsiSplineVector*>(&points));
}

OsiCubicSplineInterpolator::OsiCubicSplineInterpolator(int count, OsiSplineCallback callback, void* data)
    : OsiCubicSplineInterpolator(kOsiCubicSplineNatural, count, callback, data)
{
}

OsiCubicSplineInterpolator::OsiCubicSplineInterpolator(OsiCubicSplineType type, int count, OsiSplineCallback callback,
                                                       void* data)
    : OsiCubicSplineInterpolator()
{
    initialise(type, count, callback, data);
}

OsiCubicSplineInterpolator::~OsiCubicSplineInterpolator()
{
    release();
}

void OsiCubicSplineInterpolator::release()
{
    delete[] nodeArray;
    nodeArray = nullptr;
    n = 0;
}

bool OsiCubicSplineInterpolator::initialise(OsiCubicSplineType type, int count, OsiSplineCallback callback, void* data)
{
    if (count < 3 || !callback || !knownType(type))
        return false;
    const size_t size = static_cast<size_t>(count);
    std::unique_ptr<OsiCubicSplineNode[]> fresh(new (std::nothrow) OsiCubicSplineNode[size]);
    std::unique_ptr<double[]> work(new (std::nothrow) double[5 * size]);
    if (!fresh || !work)
        return false;
    // Set before the points are read, so after an aborting callback the empty spline already
    // carries the new type.
    splineType = type;
    for (int i = 0; i < count; ++i) {
        fresh[i].secondDerivative = 0.0;
        if (callback(i, fresh[i].x, fresh[i].y, data)) {
            release();
            return false;
        }
    }
    secondDerivatives(fresh.get(), count, type, work.get());
    // Up to here the old nodes were intact; a failed allocation above therefore keeps the old
    // spline. The array is always replaced, even at equal size, so pointers from nodes() end here.
    release();
    nodeArray = fresh.release();
    n = count;
    return true;
}

void OsiCubicSplineInterpolator::findContext(double x, OsiCubicSplineContext& context) const
{
    osiMoveContext(nodeArray, n, x, context.index, context.node);
}

double OsiCubicSplineInterpolator::evaluateContext(double x, const OsiCubicSplineContext& context) const
{
    if (n == 0)
        return 0.0;
    // k must lie in 0 .. n-2, since node k + 1 is read too.
    const int32_t k = osiValidSegment(context.index, n);
    const OsiCubicSplineNode& p0 = nodeArray[k];
    const OsiCubicSplineNode& p1 = nodeArray[k + 1];
    // Beyond its ends a zero-slope spline is constant. Only the end segments are tested, so the
    // context must already stand on the segment for x.
    if (splineType == kOsiCubicSplineZeroSlope) {
        if (k == n - 2 && x >= p1.x)
            return p1.y;
        if (k == 0 && x <= p0.x)
            return p0.y;
    }
    const double h = p1.x - p0.x;
    const double a = x - p0.x;
    const double b = p1.x - x;
    const double m0 = p0.secondDerivative;
    const double m1 = p1.secondDerivative;
    // At x = p0.x, a is 0 and b is h, the m0 terms cancel and p0.y remains; likewise p1.y at the
    // other end. For nodes (0,0) and (1,1) with m0 = 0, m1 = -3 and x = 0.5: (9 * 0.5 - 3 * 0.125)
    // / 6 = 0.6875.
    return ((6.0 * p0.y - m0 * h * h) * b + (6.0 * p1.y - m1 * h * h) * a + m1 * a * a * a + m0 * b * b * b) / (6.0 * h);
}

double OsiCubicSplineInterpolator::value(double x, OsiCubicSplineContext& context) const
{
    findContext(x, context);
    return evaluateContext(x, context);
}

bool OsiCubicSplineInterpolator::write(OsiStructuredFile& file) const
{
    if (n == 0)
        return false;
    int64_t pos = 0;
    if (!file.beginClass(SplineClass, SplineVersion, pos))
        return false;
    OsiFileStream& s = file.fileStream;
    const int32_t type = splineType;
    bool ok = s.write(&n, OsiFileStream::kInt, 1) && s.write(&type, OsiFileStream::kInt, 1);
    // 2500 nodes go out as 1024, 1024 and 452, three doubles each.
    for (int32_t first = 0; ok && first < n; first += NodeChunk) {
        const int32_t count = std::min(NodeChunk, n - first);
        ok = s.write(nodeArray + first, OsiFileStream::kDouble, 3 * count);
    }
    // Called even after a failed write, so that the block begun above is ended; hence the separate
    // variable.
    const bool ended = file.endBlock(pos);
    return ok && ended && !s.error();
}

bool OsiCubicSplineInterpolator::read(OsiStructuredFile& file)
{
    int64_t pos = 0;
    if (!file.beginClass(SplineClass, SplineVersion, pos))
        return false;
    OsiFileStream& s = file.fileStream;
    int32_t count = 0;
    int32_t type = 0;
    int64_t here = 0;
    bool ok = s.read(&count, OsiFileStream::kInt, 1) && s.read(&type, OsiFileStream::kInt, 1) &&
              file.markPosition(here);
    // The points must all lie inside the block: at least 3 of them, 3
    // doubles each in the file's width.
    const int width = s.typedCodec().streamWidth(OsiFileStream::kDouble);
    // Tested before allocating, so a wrong count cannot ask for more nodes than the block holds.
    // With 8-byte doubles a node takes 24 bytes, so 100 remaining bytes allow at most 4 nodes.
    ok = ok && count >= 3 && knownType(type) && width > 0 &&
         (pos - here) / (3 * static_cast<int64_t>(width)) >= count;

    std::unique_ptr<OsiCubicSplineNode[]> fresh;
    if (ok) {
        fresh.reset(new (std::nothrow) OsiCubicSplineNode[static_cast<size_t>(count)]);
        ok = fresh != nullptr;
    }
    for (int32_t first = 0; ok && first < count; first += NodeChunk) {
        const int32_t chunk = std::min(NodeChunk, count - first);
        ok = s.read(fresh.get() + first, OsiFileStream::kDouble, 3 * chunk);
    }
    ok = ok && !s.error();
    // Must run whether or not reading succeeded, as it takes the file past the block. The spline
    // is not touched until this has succeeded too.
    const bool ended = file.endBlock(pos);
    if (!ok || !ended)
        return false;

    // Copying in place keeps pointers from nodes() valid when the size is unchanged.
    if (nodeArray && count == n) {
        std::memcpy(nodeArray, fresh.get(), sizeof(OsiCubicSplineNode) * static_cast<size_t>(count));
    } else {
        release();
        nodeArray = fresh.release();
        n = count;
    }
    splineType = static_cast<OsiCubicSplineType>(type);
    return true;
}
