// The engine's clip with ends that are not finite or lie near the largest
// doubles, on real linear axes over [0, 100] by [0, 50].
#include "plot_fixture.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace vgui_plot_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

struct Segment
{
    const char* what;
    VGuiGraphPoint a, b;
};

void PrintTo(const Segment& s, std::ostream* os)
{
    *os << s.what;
}

class NotFiniteClipTest : public PlotTest, public ::testing::WithParamInterface<Segment>
{
};

// An end that is not finite in a coordinate of a present axis leaves
// nothing: the segment has no place or no direction. A point at an infinite
// x once came back as a horizontal line from the other end to the x bound.
TEST_P(NotFiniteClipTest, LeavesNothingOfTheSegment)
{
    VGuiGraphPoint a = GetParam().a;
    VGuiGraphPoint b = GetParam().b;
    EXPECT_FALSE(graph->clip(a, b));
    // Both orders of the ends.
    a = GetParam().a;
    b = GetParam().b;
    EXPECT_FALSE(graph->clip(b, a));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, NotFiniteClipTest,
    ::testing::Values(Segment{"x not a number", {kNaN, 25, 0}, {50, 25, 0}},
                      Segment{"x infinite", {kInf, 25, 0}, {50, 25, 0}},
                      Segment{"x minus infinite, y inside", {-kInf, 30, 0}, {50, 20, 0}},
                      Segment{"y not a number", {40, kNaN, 0}, {50, 25, 0}},
                      Segment{"y infinite", {40, kInf, 0}, {50, 25, 0}},
                      Segment{"y infinite with x to clip", {-10, kInf, 0}, {50, 25, 0}},
                      Segment{"y minus infinite at equal x", {50, -kInf, 0}, {50, 25, 0}},
                      Segment{"both not a number", {kNaN, kNaN, 0}, {kNaN, kNaN, 0}},
                      Segment{"both ends infinite", {-kInf, -kInf, 0}, {kInf, kInf, 0}}));

struct HugeCase
{
    const char* what;
    VGuiGraphPoint a, b;
    VGuiGraphPoint clippedA, clippedB;
};

void PrintTo(const HugeCase& c, std::ostream* os)
{
    *os << c.what;
}

class HugeClipTest : public PlotTest, public ::testing::WithParamInterface<HugeCase>
{
};

// Ends near the largest doubles, whose differences overflow: the clipped
// ends are where the line crosses the bounds, as with smaller values.
TEST_P(HugeClipTest, ClipsWhereTheLineCrossesTheBounds)
{
    const HugeCase c = GetParam();
    VGuiGraphPoint a = c.a;
    VGuiGraphPoint b = c.b;
    ASSERT_TRUE(graph->clip(a, b));
    EXPECT_NEAR(a.x, c.clippedA.x, 1e-9) << a;
    EXPECT_NEAR(a.y, c.clippedA.y, 1e-9) << a;
    EXPECT_NEAR(b.x, c.clippedB.x, 1e-9) << b;
    EXPECT_NEAR(b.y, c.clippedB.y, 1e-9) << b;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, HugeClipTest,
    ::testing::Values(
        // Nearly vertical: y runs from -1e308 to 1e308 while x moves by 1.
        HugeCase{"across y, x halfway", {50, -1e308, 0}, {51, 1e308, 0}, {50.5, 0, 0}, {50.5, 50, 0}},
        HugeCase{"across x, y halfway", {1e308, 30, 0}, {-1e308, 10, 0}, {100, 20, 0}, {0, 20, 0}},
        HugeCase{"at the largest doubles", {-kMax, 20, 0}, {kMax, 20, 0}, {0, 20, 0}, {100, 20, 0}},
        // One far end: the other end is near enough for the usual arithmetic.
        HugeCase{"one far end", {50, 25, 0}, {50 + 1e308, 25 + 1e308, 0}, {50, 25, 0}, {75, 50, 0}}));

TEST_F(PlotTest, EndsOfOppositeSignNearTheLargestDoublesClipToFiniteEndsOnTheBounds)
{
    // Both ends so far out that the crossing is lost in their rounding: what
    // is left is still a finite piece inside the shown range, never a value
    // that is not a number.
    const VGuiGraphPoint ends[][2] = {{{-1e308, -1e308, 0}, {1e308, 1e308, 0}},
                                      {{-kMax, kMax, 0}, {kMax, -kMax, 0}},
                                      {{kMax, kMax, 0}, {-kMax, -kMax, 0}}};
    for (const auto& e : ends)
    {
        VGuiGraphPoint a = e[0];
        VGuiGraphPoint b = e[1];
        if (!graph->clip(a, b))
            continue;
        for (const VGuiGraphPoint& p : {a, b})
        {
            EXPECT_TRUE(graph->visible(p)) << e[0] << " to " << e[1] << ": " << p;
            EXPECT_TRUE(std::isfinite(p.z)) << p;
        }
    }
}

TEST_F(PlotTest, MappingAValueThatIsNotFiniteGivesAPixelThatIsNotFiniteAndIsNeverVisible)
{
    // The plots never map such a point: the clip and the visibility test
    // turn it away first.
    for (const double v : {kNaN, kInf, -kInf})
    {
        EXPECT_FALSE(graph->visible(VGuiGraphPoint(v, 25, 0)));
        EXPECT_FALSE(graph->visible(VGuiGraphPoint(50, v, 0)));
        VGuiPoint pixel;
        graph->map(pixel, VGuiGraphPoint(v, 25, 0), true);
        EXPECT_FALSE(std::isfinite(pixel.x));
    }
    EXPECT_FALSE(graph->visible(VGuiGraphPoint(1e308, 25, 0)));
}

} // namespace
} // namespace vgui_plot_test
