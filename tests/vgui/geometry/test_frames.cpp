// Points in a basis of two vectors, and parallelogram frames mapping points,
// rectangles and parallelograms from one frame into another.
#include <limits>
#include <random>

#include "geometry_support.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(VGuiPointByVectorsTest, PointFromCoefficientsRoundsTiesToEven)
{
    const struct
    {
        VGuiPoint basis1, basis2;
        double c1, c2;
        VGuiPoint point;
    } cases[] = {
        {{1, 0}, {0, 1}, 2.4, 3.5, {2, 4}},
        {{1, 0}, {0, 1}, 2.5, -2.5, {2, -2}},
        {{1, 0}, {0, 1}, 0.5, 1.5, {0, 2}},
        {{1, 0}, {0, 1}, -0.5, -1.5, {-0.0, -2}},
        // x = 2.5 - 0.5 = 2, y = 1.25 + 1.5 = 2.75.
        {{2, 1}, {-1, 3}, 1.25, 0.5, {2, 3}},
    };
    for (const auto& c : cases) {
        const VGuiPointByVectors v(c.basis1, c.basis2, c.c1, c.c2);
        EXPECT_EQ(v.point, c.point) << c.c1 << ", " << c.c2;
        EXPECT_EQ(v.basis1, c.basis1);
        EXPECT_EQ(v.basis2, c.basis2);
        EXPECT_EQ(v.coefficient1, c.c1);
        EXPECT_EQ(v.coefficient2, c.c2);
    }
}

TEST(VGuiPointByVectorsTest, CoefficientsFromAPointAreZeroForParallelVectors)
{
    const struct
    {
        const char* what;
        VGuiPoint basis1, basis2, point;
        double c1, c2;
    } cases[] = {
        {"unit vectors", {1, 0}, {0, 1}, {3, 7}, 3, 7},
        {"first vector vertical", {0, 2}, {1, 1}, {3, 7}, 2, 3},
        {"second vector vertical", {1, 1}, {0, 2}, {3, 7}, 3, 2},
        {"slanted", {2, 1}, {-1, 3}, {3, 5}, 2, 1},
        {"parallel", {1, 1}, {2, 2}, {3, 7}, 0, 0},
        {"parallel and opposite", {1, -2}, {-3, 6}, {3, 7}, 0, 0},
        {"both horizontal", {1, 0}, {3, 0}, {3, 7}, 0, 0},
        // Both vertical: the solution would divide 0 by 0.
        {"both vertical", {0, 1}, {0, 2}, {5, 5}, 0, 0},
        {"first vector zero", {0, 0}, {1, 1}, {3, 7}, 0, 0},
        {"second vector zero", {1, 2}, {0, 0}, {3, 7}, 0, 0},
        {"both zero", {0, 0}, {0, 0}, {3, 7}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VGuiPointByVectors v(c.basis1, c.basis2, c.point);
        EXPECT_DOUBLE_EQ(v.coefficient1, c.c1);
        EXPECT_DOUBLE_EQ(v.coefficient2, c.c2);
        EXPECT_EQ(v.point, c.point);
        EXPECT_EQ(v.basis1, c.basis1);
        EXPECT_EQ(v.basis2, c.basis2);
    }
}

TEST(VGuiPointByVectorsTest, CoefficientsRecoverThePointInRandomBases)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> component(-10.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        VGuiPoint a(component(random), component(random));
        VGuiPoint b(component(random), component(random));
        // Exactly vertical vectors now and then, for the other branch.
        if (i % 4 == 1)
            a.x = 0.0;
        if (i % 4 == 2)
            b.x = 0.0;
        // Keep away from nearly parallel bases, where the solution is
        // ill-conditioned.
        const double sine = (a.x * b.y - a.y * b.x) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y));
        if (std::fabs(sine) < 0.1)
            continue;
        const double c1 = component(random), c2 = component(random);
        const VGuiPoint p(c1 * a.x + c2 * b.x, c1 * a.y + c2 * b.y);
        const VGuiPointByVectors v(a, b, p);
        ASSERT_NEAR(v.coefficient1, c1, 1e-9) << i;
        ASSERT_NEAR(v.coefficient2, c2, 1e-9) << i;
    }
}

// topLeft O, bottomLeft A, topRight B: the frame O + s (A - O) + t (B - O).
VGuiParallelogram frame(const VGuiPoint& o, const VGuiPoint& a, const VGuiPoint& b)
{
    return VGuiParallelogram(o, a, b, a + b - o);
}

const VGuiParallelogram kSmall = frame({0, 0}, {0, 10}, {10, 0});
const VGuiParallelogram kLarge = frame({100, 100}, {100, 300}, {300, 100});

::testing::AssertionResult sameCorners(const VGuiParallelogram& actual, const VGuiParallelogram& expected)
{
    if (actual.topLeft == expected.topLeft && actual.bottomLeft == expected.bottomLeft &&
        actual.topRight == expected.topRight && actual.bottomRight == expected.bottomRight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "corners " << ::testing::PrintToString(actual.topLeft) << " "
                                         << ::testing::PrintToString(actual.bottomLeft) << " "
                                         << ::testing::PrintToString(actual.topRight) << " "
                                         << ::testing::PrintToString(actual.bottomRight);
}

TEST(VGuiParallelogramTest, MapsPointsRectanglesAndParallelogramsBetweenFrames)
{
    EXPECT_EQ(kSmall.mapPoint(kLarge, {5, 5}), VGuiPoint(200, 200));
    EXPECT_EQ(kSmall.mapPoint(kLarge, {0, 0}), VGuiPoint(100, 100));
    // s is the fraction down, t the fraction across.
    EXPECT_EQ(kSmall.mapPoint(kLarge, {10, 2.5}), VGuiPoint(300, 150));
    EXPECT_TRUE(sameCorners(kSmall.mapRect(kLarge, VGuiRect(0, 0, 10, 10)),
                            VGuiParallelogram({100, 100}, {100, 300}, {300, 100}, {300, 300})));
    EXPECT_TRUE(sameCorners(kSmall.mapRect(kLarge, VGuiRect(2, 1, 4, 6)),
                            VGuiParallelogram({140, 120}, {140, 220}, {180, 120}, {180, 220})));

    // Into a slanted frame: a' = (10, 20), b' = (30, -5).
    const VGuiParallelogram slanted = frame({1, 2}, {11, 22}, {31, -3});
    // (s, t) = (0.2, 0.6): offset (2 + 18, 4 - 3).
    EXPECT_EQ(kSmall.mapPoint(slanted, {6, 2}), VGuiPoint(21, 3));
    // The image of the whole frame is the other frame; the source
    // parallelogram's bottomLeft is not read.
    const VGuiParallelogram whole({0, 0}, {999, -999}, {10, 0}, {10, 10});
    EXPECT_TRUE(sameCorners(kSmall.mapParallelogram(slanted, whole), slanted));
    // And back.
    EXPECT_TRUE(sameCorners(slanted.mapParallelogram(kSmall, slanted), kSmall));
}

TEST(VGuiParallelogramTest, OnlyTheOffsetIsRoundedTiesToEven)
{
    const VGuiParallelogram unit = frame({0, 0}, {0, 1}, {1, 0});
    const VGuiParallelogram offsetOrigin = frame({0.25, 0.75}, {0.25, 4.75}, {4.25, 0.75});
    const struct
    {
        VGuiPoint p, expected;
    } cases[] = {
        // In the unit frame (s, t) = (p.y, p.x); the offsets are 4 t and 4 s.
        {{0.625, 0.875}, {0.25 + 2, 0.75 + 4}},   // 2.5 and 3.5
        {{0.375, 1.125}, {0.25 + 2, 0.75 + 4}},   // 1.5 and 4.5
        {{-0.625, -0.125}, {0.25 - 2, 0.75 - 0}}, // -2.5 and -0.5
        {{0, 0}, {0.25, 0.75}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unit.mapPoint(offsetOrigin, c.p), c.expected) << ::testing::PrintToString(c.p);
}

TEST(VGuiParallelogramTest, DegenerateFramesAndWildInputGiveFiniteOutput)
{
    const struct
    {
        const char* what;
        VGuiParallelogram from;
    } degenerate[] = {
        {"one point", frame({1, 1}, {1, 1}, {1, 1})},
        // Both axes vertical: the solution would divide 0 by 0.
        {"both axes vertical", frame({0, 0}, {0, 10}, {0, 5})},
        {"parallel axes", frame({0, 0}, {10, 10}, {5, 5})},
        {"first axis zero", frame({0, 0}, {0, 0}, {5, 0})},
        {"second axis zero", frame({0, 0}, {0, 5}, {0, 0})},
    };
    for (const auto& c : degenerate) {
        SCOPED_TRACE(c.what);
        // Frame coefficients (0, 0): the origin of the other frame.
        EXPECT_EQ(c.from.mapPoint(kLarge, {5, 5}), kLarge.topLeft);
        const VGuiParallelogram image = c.from.mapRect(kLarge, VGuiRect(0, 0, 10, 10));
        for (const VGuiPoint& corner : {image.topLeft, image.bottomLeft, image.topRight, image.bottomRight})
            EXPECT_EQ(corner, kLarge.topLeft);
    }
    // A point that is not finite has no coefficients either.
    EXPECT_EQ(kSmall.mapPoint(kLarge, {kNaN, 5}), kLarge.topLeft);
    EXPECT_EQ(kSmall.mapPoint(kLarge, {5, kNaN}), kLarge.topLeft);
    EXPECT_EQ(kSmall.mapPoint(kLarge, {kInf, 5}), kLarge.topLeft);

    // Offsets beyond the 32-bit range saturate; the origin is added as it is.
    const VGuiParallelogram huge = frame({0.5, 0}, {0.5, 1e300}, {1e300, 0});
    EXPECT_EQ(kSmall.mapPoint(huge, {5, 5}), VGuiPoint(0.5 + 2147483647.0, 2147483647.0));
    EXPECT_EQ(kSmall.mapPoint(huge, {-5, -5}), VGuiPoint(0.5 - 2147483648.0, -2147483648.0));
    // A target frame of one point takes everything to that point.
    EXPECT_EQ(kSmall.mapPoint(frame({7, 8}, {7, 8}, {7, 8}), {3, 4}), VGuiPoint(7, 8));
}

TEST(VGuiParallelogramTest, RandomFramesMapWithinHalfAPixelOfTheExactImage)
{
    std::mt19937 random(4);
    std::uniform_int_distribution<int> corner(-50, 50);
    std::uniform_real_distribution<double> coefficient(-2.0, 2.0);
    for (int i = 0; i < 20000; ++i) {
        auto randomPoint = [&] { return VGuiPoint(corner(random), corner(random)); };
        const VGuiParallelogram from = frame(randomPoint(), randomPoint(), randomPoint());
        const VGuiParallelogram to = frame(randomPoint(), randomPoint(), randomPoint());
        const VGuiPoint a = from.bottomLeft - from.topLeft, b = from.topRight - from.topLeft;
        if (std::fabs(a.x * b.y - a.y * b.x) < 10.0)
            continue;
        const double s = coefficient(random), t = coefficient(random);
        const VGuiPoint p(from.topLeft.x + s * a.x + t * b.x, from.topLeft.y + s * a.y + t * b.y);
        const VGuiPoint a2 = to.bottomLeft - to.topLeft, b2 = to.topRight - to.topLeft;
        const VGuiPoint exact(to.topLeft.x + s * a2.x + t * b2.x, to.topLeft.y + s * a2.y + t * b2.y);
        const VGuiPoint image = from.mapPoint(to, p);
        ASSERT_TRUE(pointNear(image, exact, 0.5 + 1e-9)) << i;
        // Whole corners: the image lies on whole pixels.
        ASSERT_EQ(image.x, std::floor(image.x));
        ASSERT_EQ(image.y, std::floor(image.y));
    }
}

} // namespace
