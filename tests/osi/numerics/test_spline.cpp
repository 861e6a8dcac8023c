/*
 * Checks a cubic spline interpolator against hand-worked values, its mathematical conditions and
 * its stored file form. The helpers at the top build a spline from a point list through the init
 * callback and evaluate it with a new search context, which serves as the reference for the search
 * tests. Later tests cover refused input, copying and the vector callbacks. The file tests share a
 * fixture that writes spline blocks, often followed by a small marker block; reading the marker
 * back shows where the spline reader left the file position.
 */
#include "cofilestruct.h"
#include "cospline.h"
#include "spline_points.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using numtest::pointCallback;
using numtest::Points;

// The points are taken by value because the callback receives their address as a mutable void
// pointer. A failed initialise is recorded by EXPECT_TRUE, but the spline is still returned, so
// callers go on with whatever state it has.
OsiCubicSplineInterpolator make(OsiCubicSplineType type, Points p)
{
    OsiCubicSplineInterpolator s;
    EXPECT_TRUE(s.initialise(type, static_cast<int>(p.x.size()), pointCallback, &p));
    return s;
}

// A new context on each call means the result cannot depend on an earlier search, so the tests can
// compare shared contexts against this.
double at(const OsiCubicSplineInterpolator& s, double x)
{
    OsiCubicSplineContext fresh;
    return s.value(x, fresh);
}

std::vector<double> secondDerivatives(const OsiCubicSplineInterpolator& s)
{
    std::vector<double> m;
    for (int i = 0; i < s.size(); ++i)
        m.push_back(s.nodes()[i].secondDerivative);
    return m;
}

// The slope of segment k at x, from the nodes: the derivative of the cubic
// the spline evaluates there.
double slope(const OsiCubicSplineInterpolator& s, int k, double x)
{
    // Segment k needs node k + 1, so k runs from 0 to size() - 2. For the hat spline below, k = 0
    // and x = 0 give 1 + 3/6 + 0 = 1.5.
    const OsiCubicSplineNode& p0 = s.nodes()[k];
    const OsiCubicSplineNode& p1 = s.nodes()[k + 1];
    const double h = p1.x - p0.x, a = x - p0.x, b = p1.x - x;
    return (p1.y - p0.y) / h - (p1.secondDerivative - p0.secondDerivative) * h / 6.0 +
           (p1.secondDerivative * a * a - p0.secondDerivative * b * b) / (2.0 * h);
}

TEST(OsiCubicSpline, ClosedForms)
{
    // Natural through (0,0), (1,1), (2,0): M = (0, -3, 0), S(0.5) = 0.6875.
    OsiCubicSplineInterpolator hat = make(kOsiCubicSplineNatural, {{0, 1, 2}, {0, 1, 0}});
    EXPECT_EQ(secondDerivatives(hat), (std::vector<double>{0.0, -3.0, 0.0}));
    EXPECT_DOUBLE_EQ(at(hat, 0.5), 0.6875);
    EXPECT_DOUBLE_EQ(at(hat, 1.5), 0.6875);

    // Natural through (0,0), (1,0), (2,1), (3,0), (4,0):
    // M = (0, 18/7, -30/7, 18/7, 0), S(2.5) = 17/28.
    OsiCubicSplineInterpolator bump = make(kOsiCubicSplineNatural, {{0, 1, 2, 3, 4}, {0, 0, 1, 0, 0}});
    // At a segment's midpoint the cubic is the mean of the two y values minus h * h / 16 times the
    // sum of the two second derivatives. For x = 2.5 that is 0.5 + (12/7)/16 = 17/28, and symmetry
    // gives the same at 1.5.
    const std::vector<double> m = secondDerivatives(bump);
    const double expected[] = {0.0, 18.0 / 7, -30.0 / 7, 18.0 / 7, 0.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-14) << i;
    EXPECT_NEAR(at(bump, 2.5), 17.0 / 28, 1e-14);
    EXPECT_NEAR(at(bump, 1.5), 17.0 / 28, 1e-14);

    // Zero end slopes through (0,0), (1,1), (2,2): M = (3, 0, -3), the end
    // values held outside the range.
    OsiCubicSplineInterpolator flat = make(kOsiCubicSplineZeroSlope, {{0, 1, 2}, {0, 1, 2}});
    const std::vector<double> mf = secondDerivatives(flat);
    EXPECT_NEAR(mf[0], 3.0, 1e-14);
    EXPECT_NEAR(mf[1], 0.0, 1e-14);
    EXPECT_NEAR(mf[2], -3.0, 1e-14);
    // By the midpoint rule, 0.5 - (3 + 0)/16 = 0.3125, and 1.5 + 3/16 = 1.6875 in the second
    // segment.
    EXPECT_NEAR(at(flat, 0.5), 0.3125, 1e-14);
    EXPECT_NEAR(at(flat, 1.5), 1.6875, 1e-14);
    EXPECT_EQ(at(flat, -1.0), 0.0);
    EXPECT_EQ(at(flat, 3.0), 2.0);
    EXPECT_NEAR(slope(flat, 0, 0.0), 0.0, 1e-14);
    EXPECT_NEAR(slope(flat, 1, 2.0), 0.0, 1e-14);
    // Checks the end slope through value() itself and not only through the node formula. Near 0
    // the spline is about 1.5 * x * x, so the quotient is about 1.5e-6, within the tolerance of
    // 1e-5.
    EXPECT_NEAR((at(flat, 1e-6) - at(flat, 0.0)) / 1e-6, 0.0, 1e-5);
    EXPECT_NEAR((at(flat, 2.0) - at(flat, 2.0 - 1e-6)) / 1e-6, 0.0, 1e-5);

    // The same points, natural: a straight line, extrapolated.
    OsiCubicSplineInterpolator line = make(kOsiCubicSplineNatural, {{0, 1, 2}, {0, 1, 2}});
    // With all second derivatives zero the end segments are straight, so going on past the last
    // node gives y = x, where the zero-slope spline above held its end value.
    EXPECT_DOUBLE_EQ(at(line, 3.0), 3.0);
    EXPECT_DOUBLE_EQ(at(line, -2.0), -2.0);
    EXPECT_DOUBLE_EQ(at(line, 0.25), 0.25);
}

// Uneven random points: the spline meets every point, its slope is
// continuous at the interior points (the second derivative is by
// construction), and the end conditions hold.
TEST(OsiCubicSpline, SplineConditionsOnRandomPoints)
{
    std::mt19937 gen(5);
    // Steps of at least 0.1 keep x strictly rising and keep the segment width, by which slope()
    // divides, well away from zero.
    std::uniform_real_distribution<double> step(0.1, 2.0), value(-5.0, 5.0);
    for (OsiCubicSplineType type : {kOsiCubicSplineNatural, kOsiCubicSplineZeroSlope}) {
        SCOPED_TRACE(type);
        Points p;
        double x = -3.0;
        for (int i = 0; i < 40; ++i) {
            p.x.push_back(x);
            p.y.push_back(value(gen));
            x += step(gen);
        }
        OsiCubicSplineInterpolator s = make(type, p);
        ASSERT_EQ(s.size(), 40);
        const int n = s.size();
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(at(s, p.x[i]), p.y[i], 1e-12) << i;
        // Node k ends segment k - 1 and starts segment k, so both formulas must give the same
        // slope there. The end nodes have only one segment and are covered by the end conditions
        // below.
        for (int k = 1; k < n - 1; ++k)
            EXPECT_NEAR(slope(s, k - 1, p.x[k]), slope(s, k, p.x[k]), 1e-9) << k;
        if (type == kOsiCubicSplineNatural) {
            // The natural ends are compared exactly, while the zero-slope ends come out of a
            // calculation and need a tolerance.
            EXPECT_EQ(s.nodes()[0].secondDerivative, 0.0);
            EXPECT_EQ(s.nodes()[n - 1].secondDerivative, 0.0);
        } else {
            EXPECT_NEAR(slope(s, 0, p.x[0]), 0.0, 1e-10);
            EXPECT_NEAR(slope(s, n - 2, p.x[n - 1]), 0.0, 1e-10);
        }
    }
}

TEST(OsiCubicSpline, HuntSearch)
{
    // 21 nodes at a spacing of 0.5 give segments 0 to 19, the range of valid context indices in
    // this test.
    Points p;
    for (int i = 0; i <= 20; ++i) {
        p.x.push_back(i * 0.5);
        p.y.push_back(std::sin(i * 0.5));
    }
    OsiCubicSplineInterpolator s = make(kOsiCubicSplineNatural, p);

    // x equal to a node belongs to the segment that ends there.
    OsiCubicSplineContext c;
    s.findContext(0.5, c);
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.node, s.nodes());
    EXPECT_DOUBLE_EQ(s.evaluateContext(0.5, c), p.y[1]);
    // No segment ends at the first node, so it falls to segment 0. Values beyond either end get
    // the nearest end segment, 19 for 50.0 and 0 for -50.0.
    s.findContext(0.0, c);
    EXPECT_EQ(c.index, 0);
    s.findContext(10.0, c);
    EXPECT_EQ(c.index, 19);
    s.findContext(50.0, c);
    EXPECT_EQ(c.index, 19);
    s.findContext(-50.0, c);
    EXPECT_EQ(c.index, 0);

    // Rising x walks one segment at a time.
    OsiCubicSplineContext walk;
    int last = 0;
    // The step is a tenth of the node spacing, so one step can cross at most one node. The index
    // may therefore stay or rise by one, but must not fall back.
    for (double x = 0.0; x <= 10.0; x += 0.05) {
        s.findContext(x, walk);
        EXPECT_LE(walk.index - last, 1);
        EXPECT_GE(walk.index, last);
        last = walk.index;
    }

    // Sweeps up, down and at random give what a fresh context gives.
    std::vector<double> xs;
    // The range reaches one unit past both ends, so the sweeps also carry a context into and out
    // of the extrapolated parts.
    for (double x = -1.0; x <= 11.0; x += 0.13)
        xs.push_back(x);
    std::vector<double> down(xs.rbegin(), xs.rend());
    std::vector<double> shuffled = xs;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    for (const auto* sweep : {&xs, &down, &shuffled}) {
        // One context lives through a whole sweep, so each search starts from the segment the
        // previous x left behind. Exact equality is required: the starting point may change the
        // work done, but not the segment found.
        OsiCubicSplineContext shared;
        for (double x : *sweep)
            ASSERT_EQ(s.value(x, shared), at(s, x)) << x;
    }

    // A stale or foreign context cannot lead the search astray.
    for (int index : {-7, 25, 1000000, 19, 3}) {
        // The right segment for 4.2 is 8, from 4.0 to 4.5. The values -7, 25 and 1000000 lie
        // outside 0 to 19, while 19 and 3 are valid indices on the wrong side, above and below.
        OsiCubicSplineContext stale;
        stale.index = index;
        EXPECT_EQ(s.value(4.2, stale), at(s, 4.2)) << index;
    }
}

TEST(OsiCubicSpline, EmptySplines)
{
    OsiCubicSplineInterpolator empty;
    OsiCubicSplineContext c;
    // A nonzero index makes it visible that findContext leaves the context alone when there are no
    // nodes. Evaluating with this index must then give 0 without using the null node array.
    c.index = 12;
    empty.findContext(1.0, c);
    EXPECT_EQ(c.index, 12);
    EXPECT_EQ(empty.evaluateContext(1.0, c), 0.0);
    EXPECT_EQ(empty.value(1.0, c), 0.0);
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.nodes(), nullptr);

    OsiCubicSplineInterpolator copy(empty);
    EXPECT_EQ(copy.size(), 0);
    EXPECT_EQ(copy.value(3.0, c), 0.0);
}

TEST(OsiCubicSpline, InitialiseFailures)
{
    const Points good{{0, 1, 2, 3}, {1, 2, 0, 1}};
    // Each case changes one thing about an otherwise valid call. The type is a plain int so that
    // 7, which is no spline type, can be passed through a cast; abortAt is -1 where the callback
    // is not meant to stop.
    struct Case {
        const char* what;
        int n;
        bool nullCallback;
        int abortAt;
        int type;
        bool keeps;  // true: the old spline stays; false: it is emptied
    };
    const Case cases[] = {
        {"two points", 2, false, -1, 0, true},
        {"no points", 0, false, -1, 0, true},
        {"negative count", -3, false, -1, 0, true},
        {"no callback", 4, true, -1, 0, true},
        {"unknown type", 4, false, -1, 7, true},
        {"abort at 1", 4, false, 1, 0, false},
        {"abort at 0", 4, false, 0, 1, false},
    };
    // Bad arguments must be refused before the old spline is touched. When the callback stops
    // partway, the old nodes are already given up, so the result must be an empty spline and not a
    // mixture of old and new points.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OsiCubicSplineInterpolator s = make(kOsiCubicSplineZeroSlope, good);
        const double before = at(s, 1.5);
        // A copy is used because abortAt differs per case, and the good points must stay intact
        // for building the next spline.
        Points p = good;
        p.abortAt = k.abortAt;
        EXPECT_FALSE(s.initialise(static_cast<OsiCubicSplineType>(k.type), k.n,
                                  k.nullCallback ? nullptr : pointCallback, &p));
        if (k.keeps) {
            EXPECT_EQ(s.size(), 4);
            EXPECT_EQ(s.type(), kOsiCubicSplineZeroSlope);
            EXPECT_EQ(at(s, 1.5), before);
        } else {
            EXPECT_EQ(s.size(), 0);
            EXPECT_EQ(s.nodes(), nullptr);
            EXPECT_EQ(at(s, 1.5), 0.0);
        }
    }
}

TEST(OsiCubicSpline, CopiesAndVectors)
{
    // The points are (i, i * i), so the callback checks further down can expect x = 3 and y = 9 at
    // index 3.
    OsiSplineVector v(4);
    ASSERT_EQ(v.n, 4);
    for (int i = 0; i < 4; ++i) {
        v.x[i] = i;
        v.y[i] = i * i;
    }
    OsiCubicSplineInterpolator a(v);
    OsiCubicSplineInterpolator b(kOsiCubicSplineZeroSlope, v);
    EXPECT_EQ(a.type(), kOsiCubicSplineNatural);
    EXPECT_EQ(b.type(), kOsiCubicSplineZeroSlope);
    EXPECT_EQ(a.size(), 4);

    OsiCubicSplineInterpolator c(a);
    // A copy needs an array of its own with the same bytes. Sharing the pointer would tie the two
    // splines' lifetimes together.
    EXPECT_NE(c.nodes(), a.nodes());
    EXPECT_EQ(0, std::memcmp(c.nodes(), a.nodes(), 4 * sizeof(OsiCubicSplineNode)));
    c = b;
    EXPECT_EQ(c.type(), kOsiCubicSplineZeroSlope);
    EXPECT_EQ(at(c, 2.5), at(b, 2.5));
    // Self-assignment must not release the array it is about to copy from, so the value at 2.5 has
    // to survive.
    c = c;
    EXPECT_EQ(at(c, 2.5), at(b, 2.5));
    c = OsiCubicSplineInterpolator();
    EXPECT_EQ(c.size(), 0);

    Points p{{0, 1, 2}, {3, 4, 5}};
    OsiCubicSplineInterpolator d(3, pointCallback, &p);
    OsiCubicSplineInterpolator e(kOsiCubicSplineZeroSlope, 3, pointCallback, &p);
    EXPECT_EQ(d.size(), 3);
    EXPECT_EQ(e.type(), kOsiCubicSplineZeroSlope);

    // The ready-made callbacks check what they are given.
    double x = 0, y = 0;
    // These callbacks return true to refuse a request and false when they have delivered a point,
    // so the expectations read the opposite way to most calls here. With n = 4 the valid indices
    // are 0 to 3.
    EXPECT_TRUE(OsiSplineVector::initCallback(0, x, y, nullptr));
    EXPECT_TRUE(OsiSplineVector::initCallback(-1, x, y, &v));
    EXPECT_TRUE(OsiSplineVector::initCallback(4, x, y, &v));
    EXPECT_FALSE(OsiSplineVector::initCallback(3, x, y, &v));
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 9.0);
    // The pointer form refuses when either output is null, even though the index and the vector
    // are valid.
    EXPECT_TRUE(OsiSplineVector::initCallback2(1, &x, nullptr, &v));
    EXPECT_TRUE(OsiSplineVector::initCallback2(1, nullptr, &y, &v));
    EXPECT_FALSE(OsiSplineVector::initCallback2(1, &x, &y, &v));
    EXPECT_EQ(y, 1.0);

    OsiSplineVector none(0);
    EXPECT_EQ(none.x, nullptr);
    EXPECT_EQ(none.n, 0);
    // With n = 0 even index 0 is out of range, so the null arrays are not read.
    EXPECT_TRUE(OsiSplineVector::initCallback(0, x, y, &none));
    OsiSplineVector w(v);
    EXPECT_NE(w.x, v.x);
    EXPECT_EQ(w.y[3], 9.0);
    w = none;
    EXPECT_EQ(w.n, 0);
    EXPECT_EQ(w.x, nullptr);
}

// ---- the structured-file block ----------------------------------------------

class SplineFile : public ::testing::Test
{
protected:
    kwtest::TempDir dir;

    std::string path(const char* name) const { return dir.file(name); }

    // Writes a file of class "Splines" version 1 with the given content.
    template <class Writer>
    void writeFile(const std::string& file, Writer writer)
    {
        // ASSERT_ macros need a function returning void and leave only that function. A failed
        // assertion here, or inside the writer lambda, marks the test as failed but does not stop
        // the calling test body.
        OsiStructuredFile f("Splines", 1);
        ASSERT_TRUE(f.open(file.c_str(), true));
        writer(f);
        ASSERT_TRUE(f.close(true));
    }

    // A class block "OsiCubicSplineInterpolator" 1 holding n, the type and
    // the given doubles.
    static void rawBlock(OsiStructuredFile& f, int32_t n, int32_t type, const std::vector<double>& values)
    {
        // The count n is written as given and is not compared with the number of values, which
        // lets tests build blocks whose count is a lie. beginClass fills pos, and endBlock needs
        // that same pos to finish the block.
        int64_t pos = 0;
        ASSERT_TRUE(f.beginClass("OsiCubicSplineInterpolator", 1, pos));
        ASSERT_TRUE(f.fileStream.write(&n, OsiFileStream::kInt, 1));
        ASSERT_TRUE(f.fileStream.write(&type, OsiFileStream::kInt, 1));
        if (!values.empty()) {
            ASSERT_TRUE(f.fileStream.write(values.data(), OsiFileStream::kDouble, static_cast<int>(values.size())));
        }
        ASSERT_TRUE(f.endBlock(pos));
    }

    // A small block placed after a spline block. It can be read back only if the spline reader
    // left the file exactly at the block's end.
    static void marker(OsiStructuredFile& f, int32_t value)
    {
        int64_t pos = 0;
        ASSERT_TRUE(f.beginClass("Marker", 1, pos));
        ASSERT_TRUE(f.fileStream.write(&value, OsiFileStream::kInt, 1));
        ASSERT_TRUE(f.endBlock(pos));
    }

    static int32_t readMarker(OsiStructuredFile& f)
    {
        int64_t pos = 0;
        // The start value -1 is never written as a marker in these tests, so a failed read cannot
        // pass for a good one. EXPECT_ is used because the function returns a value.
        int32_t value = -1;
        EXPECT_TRUE(f.beginClass("Marker", 1, pos));
        EXPECT_TRUE(f.fileStream.read(&value, OsiFileStream::kInt, 1));
        EXPECT_TRUE(f.endBlock(pos));
        return value;
    }
};

TEST_F(SplineFile, WriteAndReadBackByteForByte)
{
    Points p;
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int i = 0; i < 2500; ++i) {
        // Each x stays within half a unit of i, so neighbours such as 0.49 and 0.51 may come close
        // but keep their order.
        p.x.push_back(i + 0.5 * dist(gen));
        p.y.push_back(dist(gen));
    }
    const OsiCubicSplineInterpolator original = make(kOsiCubicSplineZeroSlope, p);
    const std::string first = path("first.osf"), second = path("second.osf");
    writeFile(first, [&](OsiStructuredFile& f) {
        EXPECT_TRUE(original.write(f));
        marker(f, 42);
    });

    OsiCubicSplineInterpolator loaded;
    {
        // The inner scope ends the reader's life before the file's raw bytes are loaded for
        // comparison.
        OsiStructuredFile f("Splines", 1);
        ASSERT_TRUE(f.open(first.c_str(), false));
        ASSERT_TRUE(loaded.read(f));
        EXPECT_EQ(readMarker(f), 42);
        EXPECT_TRUE(f.close(false));
    }
    ASSERT_EQ(loaded.size(), original.size());
    EXPECT_EQ(loaded.type(), kOsiCubicSplineZeroSlope);
    EXPECT_EQ(0, std::memcmp(loaded.nodes(), original.nodes(), original.size() * sizeof(OsiCubicSplineNode)));

    writeFile(second, [&](OsiStructuredFile& f) {
        EXPECT_TRUE(loaded.write(f));
        marker(f, 42);
    });
    EXPECT_EQ(kwtest::TempDir::readFile(first), kwtest::TempDir::readFile(second));

    // The block's bytes: the class block header, then n, the type and the
    // nodes' y, x and second derivative as little-endian doubles.
    const std::vector<uint8_t> bytes = kwtest::TempDir::readFile(first);
    // 24 bytes are three doubles per node, so the content is 8 + 60000 = 60008 bytes. The block
    // starts at 66, and its content at 66 + 8 + 4 + 26 + 1 + 4 = 109.
    const size_t contentSize = 4 + 4 + 2500 * 24;
    const std::string name = "OsiCubicSplineInterpolator";
    const size_t block = 30 + 16 + 4 + 8 + 4 + 4;  // magic, header, "Splines", version, flag
    const size_t content = block + 8 + 4 + name.size() + 1 + 4;
    ASSERT_GE(bytes.size(), content + contentSize);
    int32_t n = 0, type = 0;
    // memcpy is needed because offset 109 is not aligned for an int32_t.
    std::memcpy(&n, &bytes[content], 4);
    std::memcpy(&type, &bytes[content + 4], 4);
    EXPECT_EQ(n, 2500);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(0, std::memcmp(&bytes[content + 8], original.nodes(), 2500 * 24));
    int64_t length = 0;
    std::memcpy(&length, &bytes[block], 8);
    // The stored length counts the whole block including its own 8 bytes: 8 + 4 + 27 + 4 + 60008 =
    // 60051, which leads from offset 66 to the block's end at 60117.
    EXPECT_EQ(static_cast<size_t>(length), 8 + 4 + name.size() + 1 + 4 + contentSize);
}

TEST_F(SplineFile, ReadingIntoASplineOfTheSameSizeKeepsItsArray)
{
    const OsiCubicSplineInterpolator a = make(kOsiCubicSplineNatural, {{0, 1, 2, 3}, {0, 1, 0, 1}});
    writeFile(path("a.osf"), [&](OsiStructuredFile& f) { EXPECT_TRUE(a.write(f)); });

    // Both targets start with another type and other points than the file, so a read that changed
    // nothing would be noticed. Only the first has the file's four nodes; the second must grow
    // from three.
    OsiCubicSplineInterpolator same = make(kOsiCubicSplineZeroSlope, {{5, 6, 7, 8}, {1, 1, 1, 1}});
    OsiCubicSplineInterpolator other = make(kOsiCubicSplineZeroSlope, {{5, 6, 7}, {1, 1, 1}});
    const OsiCubicSplineNode* array = same.nodes();
    for (OsiCubicSplineInterpolator* s : {&same, &other}) {
        OsiStructuredFile f("Splines", 1);
        ASSERT_TRUE(f.open(path("a.osf").c_str(), false));
        ASSERT_TRUE(s->read(f));
        EXPECT_EQ(s->type(), kOsiCubicSplineNatural);
        ASSERT_EQ(s->size(), 4);
        EXPECT_EQ(0, std::memcmp(s->nodes(), a.nodes(), 4 * sizeof(OsiCubicSplineNode)));
    }
    // Only the pointer of the equal-sized spline is checked, since the other one has to get a
    // larger array.
    EXPECT_EQ(same.nodes(), array);
}

TEST_F(SplineFile, EmptySplineWritesNothing)
{
    OsiCubicSplineInterpolator empty;
    const std::string file = path("empty.osf");
    writeFile(file, [&](OsiStructuredFile& f) {
        int64_t before = 0, after = 0;
        // Equal positions show that not even a block header was written before the refusal.
        ASSERT_TRUE(f.markPosition(before));
        EXPECT_FALSE(empty.write(f));
        ASSERT_TRUE(f.markPosition(after));
        EXPECT_EQ(before, after);
    });
}

// Blocks a reader must refuse. The spline keeps what it had, and the file
// stands after the block, so the next block is read as usual.
TEST_F(SplineFile, BadBlocksAreRefused)
{
    // Values go in node order y, x, second derivative: this is the hat spline (0,0), (1,1), (2,0)
    // with M = (0, -3, 0), valid by itself, so only the altered count or type makes a case bad.
    const std::vector<double> three = {0, 0, 0, 1, 1, -3, 0, 2, 0};
    struct Case {
        const char* what;
        int32_t n;
        int32_t type;
        std::vector<double> values;
    };
    // 15 doubles make five whole nodes, while the case using them claims ten.
    std::vector<double> tenNodesShort(3 * 5, 1.0);
    const Case cases[] = {
        {"negative count", -1, 0, three},
        {"two points", 2, 0, {0, 0, 0, 1, 1, 0}},
        {"zero points", 0, 0, {}},
        {"a billion points", 1000000000, 0, three},
        {"more points than the block holds", 10, 0, tenNodesShort},
        {"unknown type", 3, 7, three},
        {"negative type", 3, -1, three},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string file = path("bad.osf");
        writeFile(file, [&](OsiStructuredFile& f) {
            rawBlock(f, k.n, k.type, k.values);
            marker(f, 7);
        });
        // The target has four nodes and the zero-slope type, which differ from what the blocks
        // carry, so any partial takeover would show in the size, the type or the value at 1.5.
        OsiCubicSplineInterpolator s = make(kOsiCubicSplineZeroSlope, {{0, 1, 2, 3}, {4, 3, 2, 1}});
        const double before = at(s, 1.5);
        OsiStructuredFile f("Splines", 1);
        ASSERT_TRUE(f.open(file.c_str(), false));
        EXPECT_FALSE(s.read(f));
        EXPECT_EQ(s.size(), 4);
        EXPECT_EQ(s.type(), kOsiCubicSplineZeroSlope);
        EXPECT_EQ(at(s, 1.5), before);
        EXPECT_EQ(readMarker(f), 7);
    }
}

TEST_F(SplineFile, AnotherClassIsLeftInPlaceAndLongerBlocksAreSkipped)
{
    const std::string file = path("mixed.osf");
    writeFile(file, [&](OsiStructuredFile& f) {
        marker(f, 1);
        // A block with more than the spline: the rest is skipped.
        int64_t pos = 0;
        ASSERT_TRUE(f.beginClass("OsiCubicSplineInterpolator", 1, pos));
        const int32_t n = 3, type = 0;
        const double nodes[9] = {0, 0, 0, 1, 1, -3, 0, 2, 0};
        // These 32 bytes lie inside the block because endBlock comes after them, yet n = 3 does
        // not account for them.
        const double extra[4] = {9, 9, 9, 9};
        ASSERT_TRUE(f.fileStream.write(&n, OsiFileStream::kInt, 1));
        ASSERT_TRUE(f.fileStream.write(&type, OsiFileStream::kInt, 1));
        ASSERT_TRUE(f.fileStream.write(nodes, OsiFileStream::kDouble, 9));
        ASSERT_TRUE(f.fileStream.write(extra, OsiFileStream::kDouble, 4));
        ASSERT_TRUE(f.endBlock(pos));
        marker(f, 2);
    });
    OsiStructuredFile f("Splines", 1);
    ASSERT_TRUE(f.open(file.c_str(), false));
    OsiCubicSplineInterpolator s;
    // The refused read must go back to the start of the block, otherwise the marker holding 1
    // could not be read next.
    EXPECT_FALSE(s.read(f));  // the next block is a "Marker"
    EXPECT_EQ(readMarker(f), 1);
    EXPECT_TRUE(s.read(f));
    EXPECT_EQ(s.size(), 3);
    EXPECT_DOUBLE_EQ(at(s, 0.5), 0.6875);
    EXPECT_EQ(readMarker(f), 2);
}

} // namespace
