// Line segments: clipping to a closed rectangle, the shortcut for segments
// inside the half-open rectangle, and the meeting point of two segments.
#include <algorithm>
#include <limits>
#include <random>

#include "geometry_support.h"

namespace {

// The clip tests treat all four edges as part of this box, so (10, 10) is inside, while the
// shortcut in intersect takes the right and bottom edges as outside. Cases that end on x = 10 or y
// = 10 tell the two readings apart.
const VGuiRect kBox(0, 0, 10, 10);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

::testing::AssertionResult segmentNear(const VGuiLineSegment& actual, const VGuiLineSegment& expected,
                                       double tolerance)
{
    // Each comparison is false when a difference is not a number, so a segment with such a
    // coordinate falls through to the failure below instead of passing.
    if (std::fabs(actual.x1 - expected.x1) <= tolerance && std::fabs(actual.y1 - expected.y1) <= tolerance &&
        std::fabs(actual.x2 - expected.x2) <= tolerance && std::fabs(actual.y2 - expected.y2) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                         << " of " << ::testing::PrintToString(expected);
}

// Expected ends keep the direction of travel, which is why crossing left to right and right to
// left give mirrored answers. In the case with one end inside, (5, 5) to (15, 10) reaches x = 10
// halfway, at t = 0.5, so y is 5 + 0.5 * 5 = 7.5. In the case that misses the corner (10, 0), the
// segment is still at y = -1 when x reaches 10.
TEST(VGuiLineSegmentTest, ClipExamples)
{
    // A clip that finds nothing must also reset the segment to this default value, so the
    // coordinates are compared with it even when the result is false.
    const VGuiLineSegment kNothing;
    const struct
    {
        const char* what;
        VGuiRect r;
        VGuiLineSegment s;
        bool inside;
        VGuiLineSegment expected;
    } cases[] = {
        {"crossing left to right", kBox, {-10, 5, 20, 5}, true, {0, 5, 10, 5}},
        {"crossing right to left", kBox, {20, 5, -10, 5}, true, {10, 5, 0, 5}},
        {"wholly left", kBox, {-10, -10, -5, 20}, false, kNothing},
        {"vertical down", kBox, {5, -5, 5, 15}, true, {5, 0, 5, 10}},
        {"vertical up", kBox, {5, 15, 5, -5}, true, {5, 10, 5, 0}},
        {"touching the corner (0, 10)", kBox, {-5, 5, 5, 15}, true, {0, 10, 0, 10}},
        {"touching the corner (10, 0)", kBox, {5, -5, 15, 5}, true, {10, 0, 10, 0}},
        {"missing the corner (10, 0)", kBox, {5, -6, 16, 5}, false, kNothing},
        // The x pass keeps it; the y pass finds it above the box.
        {"through the corner region", kBox, {-10, 5, 5, -10}, false, kNothing},
        {"wholly inside", kBox, {2, 3, 7, 8}, true, {2, 3, 7, 8}},
        {"diagonal", kBox, {-5, -5, 15, 15}, true, {0, 0, 10, 10}},
        {"diagonal reversed", kBox, {15, 15, -5, -5}, true, {10, 10, 0, 0}},
        {"anti-diagonal", kBox, {-5, 15, 15, -5}, true, {0, 10, 10, 0}},
        {"one end inside", kBox, {5, 5, 15, 10}, true, {5, 5, 10, 7.5}},
        {"vertical right of the box", kBox, {11, 0, 11, 10}, false, kNothing},
        {"vertical on the right edge", kBox, {10, -5, 10, 5}, true, {10, 0, 10, 5}},
        {"vertical on the left edge", kBox, {0, -5, 0, 5}, true, {0, 0, 0, 5}},
        {"horizontal on the bottom edge", kBox, {-5, 10, 15, 10}, true, {0, 10, 10, 10}},
        {"horizontal above", kBox, {-5, -1, 15, -1}, false, kNothing},
        {"horizontal below", kBox, {15, 11, -5, 11}, false, kNothing},
        {"wholly right", kBox, {11, 0, 20, 5}, false, kNothing},
        {"wholly left, reversed", kBox, {-1, 0, -9, 5}, false, kNothing},
        {"wholly below", kBox, {0, 11, 10, 20}, false, kNothing},
        {"point inside", kBox, {3, 3, 3, 3}, true, {3, 3, 3, 3}},
        {"point on a corner", kBox, {10, 10, 10, 10}, true, {10, 10, 10, 10}},
        {"point right of the box", kBox, {11, 3, 11, 3}, false, kNothing},
        {"point below the box", kBox, {3, 11, 3, 11}, false, kNothing},
        {"box away from the origin", {-3.5, 2, 4.5, 6}, {-10, 0, 10, 8}, true, {-3.5, 2.6, 4.5, 5.8}},
        {"box of zero width", {4, 0, 4, 10}, {0, 0, 8, 8}, true, {4, 4, 4, 4}},
        {"box of zero width, missed", {4, 0, 4, 10}, {0, 12, 8, 20}, false, kNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VGuiLineSegment s = c.s;
        // clip works in place and reports through its return value, so it runs on the copy s and
        // c.s stays available as the input.
        EXPECT_EQ(s.clip(c.r), c.inside);
        EXPECT_TRUE(segmentNear(s, c.expected, 1e-12));
        // The comparison above has a tolerance and would accept coordinates that are merely close
        // to the default ones. A missed segment has to be recognised by isEmpty as well.
        if (!c.inside) {
            EXPECT_TRUE(s.isEmpty());
        }
    }
}

// Unlike clip, intersect with a rectangle gives its answer as a new segment and has no separate
// flag, so a miss shows only as the all-zero segment. Both routes, the shortcut and the clip, must
// give the same result for a segment that lies within the closed box.
TEST(VGuiLineSegmentTest, IntersectWithARectangleKeepsSegmentsThatLieInside)
{
    const struct
    {
        const char* what;
        VGuiLineSegment s;
        VGuiLineSegment expected;
    } cases[] = {
        {"strictly inside", {2, 3, 7, 8}, {2, 3, 7, 8}},
        {"on the left and top edges (inside the half-open box)", {0, 0, 0, 5}, {0, 0, 0, 5}},
        // Outside the half-open box: clipped to the closed one, which keeps
        // the segment whole.
        {"ending on the right edge", {2, 3, 10, 8}, {2, 3, 10, 8}},
        {"starting on the bottom edge", {2, 10, 5, 5}, {2, 10, 5, 5}},
        {"the bottom-right corner as a point", {10, 10, 10, 10}, {10, 10, 10, 10}},
        {"crossing", {-10, 5, 20, 5}, {0, 5, 10, 5}},
        {"outside", {-10, -10, -5, 20}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VGuiLineSegment original = c.s;
        EXPECT_TRUE(segmentNear(c.s.intersect(kBox), c.expected, 1e-12));
        EXPECT_EQ(c.s, original);
    }
}

// The part of start + t (end - start), 0 <= t <= 1, inside the closed
// rectangle, found by solving each of the four edge inequalities for t on
// its own and intersecting the intervals. False when nothing is inside.
bool referenceInterval(const VGuiLineSegment& s, const VGuiRect& r, long double& lo, long double& hi)
{
    // The interval starts as the whole segment and each axis can only narrow it. For (-10, 5) to
    // (20, 5) in the box from 0 to 10, the x pass leaves t from 1/3 to 2/3 and the y pass changes
    // nothing.
    lo = 0.0L;
    hi = 1.0L;
    auto between = [&](long double p0, long double p1, long double low, long double high) {
        const long double dp = p1 - p0;
        // A segment that does not move along this axis has no crossing to solve for, and the
        // division below would give infinity or not-a-number. Its one coordinate is either within
        // the limits for every t or for none.
        if (dp == 0.0L) {
            if (p0 < low || p0 > high) {
                // Setting 1 and 0 makes the interval empty for good: a later pass can only raise
                // lo and lower hi, so it cannot bring the segment back.
                lo = 1.0L;
                hi = 0.0L;
            }
            return;
        }
        long double t1 = (low - p0) / dp, t2 = (high - p0) / dp;
        // A segment running towards smaller coordinates reaches the high edge first. From x = 20
        // to -10, t1 is 2/3 for the low edge and t2 is 1/3 for the high one, so they must change
        // places before they can bound the interval.
        if (t1 > t2)
            std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
    };
    between(s.x1, s.x2, r.left, r.right);
    between(s.y1, s.y2, r.top, r.bottom);
    // Equality counts as inside: a segment that only touches an edge or a corner leaves a single
    // value of t.
    return lo <= hi;
}

VGuiPoint at(const VGuiLineSegment& s, long double t)
{
    // The difference is taken in long double and rounded to double only at the end, so the
    // reference point adds as little error of its own as it can to the comparison.
    return VGuiPoint(static_cast<double>(s.x1 + t * (static_cast<long double>(s.x2) - s.x1)),
                     static_cast<double>(s.y1 + t * (static_cast<long double>(s.y2) - s.y1)));
}

// Segments between whole coordinates: the reference decides inside and
// outside exactly, so touches at an edge or a corner must survive and near
// misses must not.
TEST(VGuiLineSegmentTest, ClipMatchesTheReferenceOnWholeCoordinates)
{
    std::mt19937 random(16);
    // The range reaches six units beyond the box on every side, and with only 23 values per
    // coordinate, ends on an edge and passes through a corner turn up often.
    std::uniform_int_distribution<int> coordinate(-6, 16);
    int inside = 0, touching = 0, outside = 0;
    for (int i = 0; i < 200000; ++i) {
        const VGuiLineSegment original(coordinate(random), coordinate(random), coordinate(random),
                                       coordinate(random));
        long double lo, hi;
        // Each bound is a quotient of whole numbers with a divisor of at most 22. Equal fractions
        // such as 5/10 and 10/20 round to the same value, and unequal ones differ by at least
        // 1/484, so lo <= hi is decided without rounding doubt.
        const bool expected = referenceInterval(original, kBox, lo, hi);
        VGuiLineSegment s = original;
        const bool result = s.clip(kBox);
        ASSERT_EQ(result, expected) << ::testing::PrintToString(original);
        if (!expected) {
            ASSERT_TRUE(s.isEmpty());
            ++outside;
            continue;
        }
        (lo == hi ? touching : inside)++;
        // lo belongs to the start and hi to the end because the clip keeps the direction. A clip
        // that swapped the ends would fail here even with the right pair of points.
        ASSERT_TRUE(pointNear(s.start(), at(original, lo), 1e-12)) << ::testing::PrintToString(original);
        ASSERT_TRUE(pointNear(s.end(), at(original, hi), 1e-12)) << ::testing::PrintToString(original);
    }
    // The draw covers every kind.
    EXPECT_GT(inside, 1000);
    // Touches are the rarest kind, hence the lower bound. Without these counts a change to the
    // coordinate range could leave a branch of the test unexercised with nothing failing.
    EXPECT_GT(touching, 100);
    EXPECT_GT(outside, 1000);
}

// Segments and boxes anywhere: the clip agrees with the reference except
// within a hair of the box, where rounding may decide either way.
TEST(VGuiLineSegmentTest, ClipMatchesTheReferenceOnRandomSegments)
{
    std::mt19937 random(1016);
    std::uniform_real_distribution<double> coordinate(-60.0, 60.0);
    std::uniform_real_distribution<double> size(0.0, 40.0);
    const double hair = 1e-7;
    int decided = 0;
    for (int i = 0; i < 200000; ++i) {
        const double left = coordinate(random), top = coordinate(random);
        const VGuiRect r(left, top, left + size(random), top + size(random));
        // Two boxes bracket the real one. Missing the grown box means the segment is clearly
        // outside, and reaching the shrunk box means it is clearly inside. What lies between is
        // left undecided.
        const VGuiRect grown(r.left - hair, r.top - hair, r.right + hair, r.bottom + hair);
        const VGuiRect shrunk(r.left + hair, r.top + hair, r.right - hair, r.bottom - hair);
        const VGuiLineSegment original(coordinate(random), coordinate(random), coordinate(random),
                                       coordinate(random));
        VGuiLineSegment s = original;
        const bool result = s.clip(r);
        long double lo, hi, ignored1, ignored2;
        const bool expected = referenceInterval(original, r, lo, hi);
        // The ignored outputs keep this query from overwriting lo and hi, which still hold the
        // interval for the real box and are needed for the end points below.
        if (!referenceInterval(original, grown, ignored1, ignored2)) {
            ASSERT_FALSE(result) << ::testing::PrintToString(original) << " in " << ::testing::PrintToString(r);
            ASSERT_TRUE(s.isEmpty());
            ++decided;
        } else if (shrunk.left < shrunk.right && shrunk.top < shrunk.bottom &&
                   referenceInterval(original, shrunk, ignored1, ignored2)) {
            ASSERT_TRUE(result) << ::testing::PrintToString(original) << " in " << ::testing::PrintToString(r);
            // The shrunk box lies within r, so the reference for r must agree. This also confirms
            // that lo and hi form a real interval before they are used.
            ASSERT_TRUE(expected);
            ASSERT_TRUE(pointNear(s.start(), at(original, lo), 1e-9)) << ::testing::PrintToString(original);
            ASSERT_TRUE(pointNear(s.end(), at(original, hi), 1e-9)) << ::testing::PrintToString(original);
            ++decided;
        }
        // This runs for undecided segments too. When rounding lets a near miss through, the kept
        // part may still not stray from the box by more than 1e-9.
        if (result) {
            // Whatever was decided, what is kept lies in the box.
            ASSERT_GE(std::min(s.x1, s.x2), r.left - 1e-9);
            ASSERT_LE(std::max(s.x1, s.x2), r.right + 1e-9);
            ASSERT_GE(std::min(s.y1, s.y2), r.top - 1e-9);
            ASSERT_LE(std::max(s.y1, s.y2), r.bottom + 1e-9);
        }
    }
    // At most 999 of the 200000 draws may fall in the undecided band. More would mean that the
    // test mostly skips its own checks.
    EXPECT_GT(decided, 199000);
}

struct SegmentPair
{
    const char* what;
    VGuiLineSegment a, b;
    VGuiPoint expected;
};

TEST(VGuiLineSegmentTest, IntersectionOfTwoSegments)
{
    // The same default point answers for segments that share no point and for those that share
    // many, so a caller cannot tell a gap from an overlap by the result alone.
    const VGuiPoint kNone;
    const SegmentPair cases[] = {
        {"crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, {5, 5}},
        {"crossing off the grid", {1, 2, 4, 8}, {0, 6, 6, 3}, {2.4, 4.8}},
        {"an end on the other's inside", {0, 0, 10, 0}, {5, 0, 5, 5}, {5, 0}},
        {"meeting end to end at an angle", {0, 0, 5, 5}, {5, 5, 10, 0}, {5, 5}},
        {"lines crossing beyond the ends", {0, 0, 1, 1}, {4, 0, 3, 1}, kNone},
        {"lines crossing beyond one end", {0, 0, 10, 0}, {5, 1, 5, 3}, kNone},
        {"parallel apart", {0, 0, 10, 0}, {0, 1, 10, 1}, kNone},
        {"parallel, not on one line, sharing no point", {0, 0, 4, 4}, {1, 0, 5, 4}, kNone},
        {"on one line, overlapping", {0, 1, 10, 1}, {5, 1, 15, 1}, kNone},
        {"on one line, one inside the other", {0, 1, 10, 1}, {2, 1, 3, 1}, kNone},
        {"on one line, apart", {1, 1, 2, 1}, {3, 1, 4, 1}, kNone},
        {"on one line, meeting end to end", {1, 1, 5, 1}, {5, 1, 9, 1}, {5, 1}},
        {"on one line, meeting end to end, second reversed", {1, 1, 5, 1}, {9, 1, 5, 1}, {5, 1}},
        {"on a slanted line, meeting end to end", {1, 1, 3, 4}, {5, 7, 3, 4}, {3, 4}},
        {"on one line, sharing an end and overlapping", {1, 1, 5, 1}, {1, 1, 3, 1}, kNone},
        {"the same segment", {1, 1, 5, 2}, {1, 1, 5, 2}, kNone},
        {"the same segment reversed", {1, 1, 5, 2}, {5, 2, 1, 1}, kNone},
        {"a point on the segment", {3, 1, 3, 1}, {1, 1, 5, 1}, {3, 1}},
        {"a point at the segment's end", {5, 1, 5, 1}, {1, 1, 5, 1}, {5, 1}},
        {"a point on the line beyond the end", {7, 1, 7, 1}, {1, 1, 5, 1}, kNone},
        {"a point off the line", {3, 2, 3, 2}, {1, 1, 5, 1}, kNone},
        {"two equal points", {2, 3, 2, 3}, {2, 3, 2, 3}, {2, 3}},
        {"two points apart", {2, 3, 2, 3}, {3, 2, 3, 2}, kNone},
        {"not a number", {kNaN, 0, 1, 1}, {0, 1, 1, 0}, kNone},
        // Ends that are not finite meet nothing.
        {"an infinite end", {-kInf, 0, 1, 0}, {0.5, -1, 0.5, 1}, kNone},
        {"an infinite end, on one line", {-kInf, 0, 1, 0}, {1, 0, 2, 0}, kNone},
    };
    for (const SegmentPair& c : cases) {
        SCOPED_TRACE(c.what);
        // Both orders are tried because either segment may be the one that is a point, is reversed
        // or has the bad coordinate. In the case off the grid, y = 2x meets y = 6 - x/2 at x =
        // 2.4, y = 4.8.
        EXPECT_TRUE(pointNear(c.a.intersect(c.b), c.expected, 1e-12));
        EXPECT_TRUE(pointNear(c.b.intersect(c.a), c.expected, 1e-12));
    }
}

// The sign of the turn from a to b to c, exact for small whole coordinates.
int orientation(const VGuiPoint& a, const VGuiPoint& b, const VGuiPoint& c)
{
    // This is the cross product of b - a and c - a. For (0, 0), (1, 0), (0, 1) it is 1, and it is
    // 0 when the three points lie on one line or when a and b coincide.
    const double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (turn > 0) - (turn < 0);
}

// The meeting point of two segments by case analysis on orientations, with
// the overlap of segments on one line measured along one axis. False when
// they share no point or more than one.
bool referenceMeeting(const VGuiLineSegment& a, const VGuiLineSegment& b, VGuiPoint& point)
{
    const VGuiPoint p0 = a.start(), p1 = a.end(), q0 = b.start(), q1 = b.end();
    const int o1 = orientation(p0, p1, q0), o2 = orientation(p0, p1, q1);
    const int o3 = orientation(q0, q1, p0), o4 = orientation(q0, q1, p1);
    // All four signs are needed. If a is a single point, o1 and o2 are 0 wherever b lies, and only
    // o3 and o4 tell whether the point is on the line through b.
    const bool collinear = o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0;
    if (!collinear) {
        const long double dx = p1.x - p0.x, dy = p1.y - p0.y, ex = q1.x - q0.x, ey = q1.y - q0.y;
        const long double denominator = dx * ey - dy * ex;
        if (denominator == 0.0L)
            return false; // parallel on two lines (or a point off the other's line)
        // A positive product means that both ends of one segment lie strictly on the same side of
        // the other's line. A zero means an end lies on that line, which must not be rejected,
        // since touching counts as meeting.
        if (o1 * o2 > 0 || o3 * o4 > 0)
            return false;
        // u is the position along a, found by crossing p0 + u d = q0 + v e with e. For (0, 0)-(10,
        // 10) and (0, 10)-(10, 0) it is -100 / -200 = 0.5, giving (5, 5).
        const long double u = ((q0.x - p0.x) * ey - (q0.y - p0.y) * ex) / denominator;
        point = VGuiPoint(static_cast<double>(p0.x + u * dx), static_cast<double>(p0.y + u * dy));
        return true;
    }
    // All four ends on one line (or points): compare along x, or along y
    // for a vertical line.
    const bool alongX = !(p0.x == p1.x && q0.x == q1.x && p0.x == q0.x);
    auto key = [&](const VGuiPoint& p) { return alongX ? p.x : p.y; };
    // lo is the later of the two beginnings and hi the earlier of the two finishes. lo > hi is a
    // gap, lo < hi a shared stretch, and equality a single point: for 1 to 5 and 5 to 9 both are
    // 5.
    const double lo = std::max(std::min(key(p0), key(p1)), std::min(key(q0), key(q1)));
    const double hi = std::min(std::max(key(p0), key(p1)), std::max(key(q0), key(q1)));
    if (lo != hi)
        return false;
    // lo was taken from one of these four ends, so the matching end supplies both coordinates,
    // including the one that was not compared.
    for (const VGuiPoint& p : {p0, p1, q0, q1})
        if (key(p) == lo) {
            point = p;
            return true;
        }
    return false;
}

TEST(VGuiLineSegmentTest, IntersectionMatchesTheReferenceOnWholeCoordinates)
{
    std::mt19937 random(2016);
    std::uniform_int_distribution<int> coordinate(-4, 4);
    int met = 0;
    for (int i = 0; i < 200000; ++i) {
        const VGuiLineSegment a(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
        // Often on the line through a, to draw the parallel and collinear
        // cases.
        VGuiLineSegment b(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
        // m and n are whole multiples of a's direction, so b stays on whole coordinates. With a
        // from (0, 0) to (1, 2), m = 1 and n = 2 give (1, 2) to (2, 4), which meets a end to end.
        // Equal m and n give a single point.
        if (i % 3 == 0) {
            const int m = coordinate(random), n = coordinate(random);
            b = VGuiLineSegment(a.x1 + m * (a.x2 - a.x1), a.y1 + m * (a.y2 - a.y1), a.x1 + n * (a.x2 - a.x1),
                                a.y1 + n * (a.y2 - a.y1));
        }
        // referenceMeeting writes the point only when it returns true, so otherwise this keeps the
        // default value that intersect is expected to return.
        VGuiPoint expected;
        if (referenceMeeting(a, b, expected))
            ++met;
        const std::string trace = ::testing::PrintToString(a) + " and " + ::testing::PrintToString(b);
        ASSERT_TRUE(pointNear(a.intersect(b), expected, 1e-12)) << trace;
        ASSERT_TRUE(pointNear(b.intersect(a), expected, 1e-12)) << trace;
    }
    EXPECT_GT(met, 10000);
}

} // namespace
