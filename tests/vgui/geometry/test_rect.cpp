// Rectangles: union and intersection with the all-zero rectangle standing
// for nothing, and normalisation.
#include "geometry_support.h"

namespace {

const VGuiRect kEmpty;

struct RectPair
{
    VGuiRect a, b, expected;
};

TEST(VGuiRectTest, JoinTreatsTheEmptyRectangleAsNothing)
{
    const RectPair cases[] = {
        {kEmpty, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {{10, 10, 20, 20}, kEmpty, {10, 10, 20, 20}},
        // The empty rectangle adds nothing, not even the origin.
        {kEmpty, {-5, -5, -1, -1}, {-5, -5, -1, -1}},
        {kEmpty, kEmpty, kEmpty},
        // A union of zero width and height is nothing.
        {{1, 1, 1, 1}, {1, 1, 1, 1}, kEmpty},
        // Two points apart span the rectangle between them.
        {{1, 1, 1, 1}, {2, 2, 2, 2}, {1, 1, 2, 2}},
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 20, 20}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}},
        {{-20, 5, -10, 8}, {3, -7, 4, 6}, {-20, -7, 4, 8}},
        // A line stands.
        {{5, 0, 5, 10}, {5, 2, 5, 4}, {5, 0, 5, 10}},
        // An inverted union (from inverted inputs) is nothing.
        {{10, 10, 0, 0}, {12, 12, 1, 1}, kEmpty},
        {{10, 0, 0, 10}, {12, 2, 1, 3}, kEmpty},
        // Only the exactly all-zero rectangle is empty.
        {{0, 0, 0, 1e-300}, {5, 5, 6, 6}, {0, 0, 6, 6}},
    };
    for (const RectPair& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " join " + ::testing::PrintToString(c.b));
        EXPECT_EQ(c.a.join(c.b), c.expected);
    }
}

TEST(VGuiRectTest, IntersectKeepsLinesAndGivesNothingForPointsAndGaps)
{
    const RectPair cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        // Sharing an edge: a line, which stands.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
        {{0, 0, 10, 10}, {2, 10, 4, 20}, {2, 10, 4, 10}},
        // Sharing a corner: a point, which is nothing.
        {{0, 0, 10, 10}, {10, 10, 20, 20}, kEmpty},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, kEmpty},
        {{0, 0, 10, 10}, {20, 0, 30, 10}, kEmpty},
        {{-20, -20, -5, -5}, {-10, -30, 0, -8}, {-10, -20, -5, -8}},
        // The empty rectangle is a point at the origin here.
        {{-10, -10, 10, 10}, kEmpty, kEmpty},
        {{5, 5, 10, 10}, kEmpty, kEmpty},
        {{0, -10, 10, 10}, kEmpty, kEmpty},
    };
    for (const RectPair& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " intersect " + ::testing::PrintToString(c.b));
        EXPECT_EQ(c.a.intersect(c.b), c.expected);
        EXPECT_EQ(c.b.intersect(c.a), c.expected);
    }
}

TEST(VGuiRectTest, NormaliseSwapsEachPairOnItsOwn)
{
    const struct
    {
        VGuiRect r, expected;
    } cases[] = {
        {{10, 20, 0, 5}, {0, 5, 10, 20}},
        {{0, 20, 10, 5}, {0, 5, 10, 20}},
        {{10, 5, 0, 20}, {0, 5, 10, 20}},
        {{0, 5, 10, 20}, {0, 5, 10, 20}},
        {{5, 5, 5, 5}, {5, 5, 5, 5}},
        {{-1, -2, -3, -4}, {-3, -4, -1, -2}},
    };
    for (const auto& c : cases) {
        VGuiRect r = c.r;
        r.normalise();
        EXPECT_EQ(r, c.expected) << ::testing::PrintToString(c.r);
    }
}

} // namespace
