// The polyline builder: its worked cases, the order in which it hands
// polylines over, and random streams against a reference clip.
#include "gfx_fixture.h"

#include <cmath>
#include <limits>
#include <random>

namespace vgui_gfx_test {
namespace {

using Points = std::vector<VGuiPoint>;
using Runs = std::vector<Points>;

// Quiet NaN compares unequal to everything, itself included, so expected polylines in this file
// hold finite points only; NaN and infinity appear just as input.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One pen move: 'm' moveTo, 'l' lineTo, 'p' putPolylines (at the back).
struct Op
{
    // WorkedCases treats any kind other than 'm' and 'l' as a hand-over, while build() treats any
    // kind other than 'm' as a line. A 'p' therefore belongs in the worked cases and not in a
    // stream passed to build().
    char kind;
    VGuiPoint point;
};

// Finishes the builder's current run and returns the points by value, so the result outlives the
// local group. A run of one point is not handed over and is missing from the result.
Runs handOver(VGuiGfxPolylineBuilder& builder, bool atFront = false)
{
    VGuiGfxGroup group;
    builder.putPolylines(group, atFront);
    return polylinesOf(group);
}

struct Case
{
    const char* what;
    // Passed to the builder as it stands, so a case may give a negative value; the test then
    // expects capacity() to report 0.
    int capacity;
    bool clipped;
    std::vector<Op> ops;
    // Expected polylines of all hand-overs together, oldest first: each 'p' and the final
    // hand-over append to the same group.
    Runs runs;
    // Also decides the count expected after the hand-over: 2 or more must fall to 0, while 0 or 1
    // must stay as it is.
    int countBefore; // points in the run before the final hand-over
};

// These must stay above kCases, which copies them while it is initialised; objects in one source
// file are initialised in the order of their definitions.
const VGuiPoint A(1, 1), B(2, 3), C(4, 2), D(6, 5), E(7, 1), F(3, 8), G(9, 9);

// Clip (0, 0, 10, 10) where a case is clipped.
const Case kCases[] = {
    {"a move to the run's last point is ignored", 4, false,
     {{'m', A}, {'l', B}, {'l', C}, {'m', C}, {'l', D}}, {{A, B, C, D}}, 4},
    {"the next move finishes the run and starts one", 4, false,
     {{'m', A}, {'l', B}, {'l', C}, {'m', D}}, {{A, B, C}}, 1},
    {"a full run drops further points", 4, false,
     {{'m', A}, {'l', B}, {'l', C}, {'l', D}, {'l', E}}, {{A, B, C, D}}, 4},
    {"a move after a full run starts again", 4, false,
     {{'m', A}, {'l', B}, {'l', C}, {'l', D}, {'l', E}, {'m', F}, {'l', G}}, {{A, B, C, D}, {F, G}}, 2},
    {"repeated points are dropped", 4, false,
     {{'m', A}, {'l', A}, {'l', B}, {'l', B}, {'l', C}}, {{A, B, C}}, 3},
    {"a line without a run starts one", 4, false, {{'l', A}, {'l', B}}, {{A, B}}, 2},
    {"a line after a hand-over starts a new run", 4, false,
     {{'m', A}, {'l', B}, {'p', {}}, {'l', C}, {'l', D}}, {{A, B}, {C, D}}, 2},
    {"a run of one point stays through a hand-over", 4, false,
     {{'m', A}, {'p', {}}, {'l', B}}, {{A, B}}, 2},
    {"a point that is not a number breaks the line", 8, false,
     {{'m', A}, {'l', B}, {'l', {kNaN, 3}}, {'l', C}, {'l', D}}, {{A, B}, {C, D}}, 2},
    {"an infinite point breaks the line", 8, false,
     {{'m', A}, {'l', B}, {'l', {1, kInf}}, {'l', C}, {'l', {-kInf, 0}}, {'l', D}, {'l', E}},
     {{A, B}, {D, E}}, 2},
    {"a move to a point that is not finite breaks the line too", 8, false,
     {{'m', A}, {'l', B}, {'m', {kNaN, kNaN}}, {'l', C}, {'l', D}}, {{A, B}, {C, D}}, 2},
    {"capacity 1 keeps single points only", 1, false, {{'m', A}, {'l', B}, {'l', C}}, {}, 1},
    {"capacity 0 keeps nothing", 0, false, {{'m', A}, {'l', B}, {'l', C}}, {}, 0},
    {"a negative capacity is 0", -3, false, {{'m', A}, {'l', B}}, {}, 0},

    {"leaving: the end on the edge, the run restarts outside", 4, true,
     {{'m', {5, 5}}, {'l', {15, 5}}}, {{{5, 5}, {10, 5}}}, 1},
    {"entering replaces the lone outside point", 4, true,
     {{'m', {5, 5}}, {'l', {15, 5}}, {'l', {5, 6}}}, {{{5, 5}, {10, 5}}, {{10, 5.5}, {5, 6}}}, 2},
    {"wholly outside", 4, true, {{'m', {20, 20}}, {'l', {30, 20}}, {'l', {30, 30}}}, {}, 1},
    {"straight through", 4, true, {{'m', {-5, 5}}, {'l', {15, 5}}}, {{{0, 5}, {10, 5}}}, 1},
    {"out and in again", 8, true,
     {{'m', {5, 5}}, {'l', {5, 15}}, {'l', {8, 15}}, {'l', {8, 5}}}, {{{5, 5}, {5, 10}}, {{8, 10}, {8, 5}}}, 2},
    {"along an edge", 4, true, {{'m', {0, 2}}, {'l', {0, 8}}}, {{{0, 2}, {0, 8}}}, 2},
    {"touching a corner only draws nothing", 4, true, {{'m', {-1, 1}}, {'l', {1, -1}}}, {}, 1},
    {"leaving from the edge keeps no repeated point", 4, true,
     {{'m', {10, 5}}, {'l', {15, 5}}, {'l', {20, 5}}}, {}, 1},
    {"a line without a run starts one outside", 4, true,
     {{'l', {20, 5}}, {'l', {5, 5}}}, {{{10, 5}, {5, 5}}}, 2},
    {"a full run drops the segment that leaves", 2, true,
     {{'m', {5, 5}}, {'l', {6, 5}}, {'l', {15, 5}}}, {{{5, 5}, {6, 5}}}, 2},
    {"no stray segment to the far side of a point that is not finite", 8, true,
     {{'m', {5, 5}}, {'l', {kNaN, 5}}, {'l', {6, 6}}, {'l', {7, 7}}}, {{{6, 6}, {7, 7}}}, 2},
    {"far but finite points are clipped", 8, true,
     {{'m', {5, 5}}, {'l', {1e300, 5}}, {'l', {5, -1e300}}}, {{{5, 5}, {10, 5}}}, 1},
};

TEST(GfxPolylineBuilder, WorkedCases)
{
    // The crossing points in the table follow from this rectangle. From (15, 5) to (5, 6) the line
    // meets x = 10 half way, at y = 5.5, so the entering run starts at (10, 5.5). From (5, 5) to
    // (15, 5) it stops at (10, 5), and the outside point (15, 5) becomes the lone first point of
    // the next run, hence a count of 1.
    const VGuiRect clip(0, 0, 10, 10);
    for (const Case& c : kCases) {
        VGuiGfxPolylineBuilder builder(c.capacity, kFrame, kFill, dashed(), 2.0);
        EXPECT_EQ(builder.capacity(), std::max(c.capacity, 0)) << c.what;
        VGuiGfxGroup group;
        for (const Op& op : c.ops) {
            // moveTo takes no clip, so a run may begin outside the rectangle. The clip has its
            // effect in the lineTo that follows, which either replaces that lone point by the
            // entry point or leaves it out of the drawing.
            if (op.kind == 'm')
                builder.moveTo(op.point);
            else if (op.kind == 'l')
                builder.lineTo(op.point, c.clipped ? &clip : nullptr);
            else
                builder.putPolylines(group, false);
        }
        // Has to be read before the hand-over below, which finishes a run of two or more points
        // and resets the count.
        EXPECT_EQ(builder.count(), c.countBefore) << c.what;
        builder.putPolylines(group, false);
        // Compares points exactly, with no tolerance, so the clipped cases use crossings that a
        // double represents exactly, such as 5.5.
        EXPECT_EQ(polylinesOf(group), c.runs) << c.what;
        // A run of one point stays in the builder.
        EXPECT_EQ(builder.count(), c.countBefore >= 2 ? 0 : c.countBefore) << c.what;

        // Every polyline has the builder's look and its points' bounding box.
        for (VGuiGfxObject* child : childrenOf(group)) {
            auto* polyline = dynamic_cast<VGuiGfxPolyline*>(child);
            ASSERT_NE(polyline, nullptr);
            EXPECT_EQ(polyline->frameColour(), kFrame);
            EXPECT_EQ(polyline->fillColour(), kFill);
            EXPECT_EQ(polyline->lineStyle(), dashed());
            EXPECT_EQ(polyline->lineWidth(), 2.0);
            EXPECT_EQ(polyline->margin(), 0.0);
            // The extent set by the builder is saved first, then computed afresh from the points.
            // If the two differ, the builder has handed over a polyline whose bounding box does
            // not fit its points.
            const VGuiRect extent = polyline->extent();
            polyline->findExtent();
            EXPECT_EQ(polyline->extent(), extent);
        }
    }
}

TEST(GfxPolylineBuilder, ClipsThatHoldNoPointKeepNothing)
{
    // In turn: left beyond right, top beyond bottom, a left edge that is NaN and a bottom edge
    // that is NaN. No point satisfies all four edge comparisons of such a rectangle, since any
    // comparison with NaN is false.
    const VGuiRect clips[] = {{10, 0, 0, 10}, {0, 10, 10, 0}, {kNaN, 0, 10, 10}, {0, 0, 10, kNaN}};
    for (const VGuiRect& clip : clips) {
        VGuiGfxPolylineBuilder builder(8, kFrame, kFill, VSTGUI::CLineStyle(), 1.0);
        builder.moveTo(VGuiPoint(5, 5));
        // With the ordinary clip (0, 0, 10, 10) these three lines would stay inside, leave and
        // come back in, so each would draw something. Here each must leave nothing behind.
        builder.lineTo(VGuiPoint(6, 6), &clip);
        builder.lineTo(VGuiPoint(-5, 5), &clip);
        builder.lineTo(VGuiPoint(7, 7), &clip);
        EXPECT_EQ(handOver(builder), Runs{}) << clip;
    }
}

// Three polylines: P0 made first, P2 last (finished by the hand-over).
TEST(GfxPolylineBuilder, HandsPolylinesOverOldestFirst)
{
    // Both ends of the group are tried, because the oldest-first rule gives a different child
    // order at each. At the front every polyline goes before the one handed over just earlier: 0,
    // then 1 0, then 2 1 0.
    for (bool atFront : {false, true}) {
        VGuiGfxPolylineBuilder builder(8, kFrame, kFill, VSTGUI::CLineStyle(), 1.0);
        for (int i = 0; i < 3; ++i) {
            // The row number i identifies the polyline later, through its origin's y. Each move
            // after the first also finishes the polyline of the previous row, so two are finished
            // when the loop ends and the third is still open.
            builder.moveTo(VGuiPoint(0, i));
            builder.lineTo(VGuiPoint(1, i), nullptr);
        }
        VGuiGfxGroup group;
        // An object already in the group shows on which side the polylines were put. Its line
        // width of 0 keeps its far corner at exactly (30, 30) in the group's extent checked below.
        auto* other = new VGuiGfxRectangle(VGuiRect(20, 20, 30, 30), kFrame, kFill, VSTGUI::CLineStyle(), 0.0);
        group.append(other);
        builder.putPolylines(group, atFront);

        const std::vector<VGuiGfxObject*> children = childrenOf(group);
        ASSERT_EQ(children.size(), 4u);
        // Four children in all: with three polylines put in front the rectangle ends at index 3,
        // otherwise it keeps index 0.
        const size_t otherAt = atFront ? 3 : 0;
        EXPECT_EQ(children[otherAt], other);
        std::vector<double> rows;
        for (VGuiGfxObject* child : children)
            if (child != other)
                rows.push_back(child->origin().y);
        EXPECT_EQ(rows, atFront ? (std::vector<double>{2, 1, 0}) : (std::vector<double>{0, 1, 2})) << atFront;
        // Polylines of line width 1 reach half a pixel beyond their points.
        EXPECT_EQ(group.extent(), VGuiRect(-0.5, -0.5, 30, 30));

        // Nothing is left to hand over.
        builder.putPolylines(group, atFront);
        // Three polylines and the rectangle; a second hand-over that repeated any of them would
        // raise this number.
        EXPECT_EQ(group.count(), 4);
    }
}

TEST(GfxPolylineBuilder, KeepsWhatWasNotHandedOverUntilItIsDestroyed)
{
    // Polylines finished and never handed over are deleted with the builder
    // (the leak checker of the sanitizer build sees them otherwise).
    VGuiGfxPolylineBuilder builder(4, kFrame, kFill, VSTGUI::CLineStyle(), 1.0);
    // The moves to C and to E each finish a run, so the builder goes out of scope holding two
    // finished polylines, A-B and C-D, and the unfinished lone point E.
    builder.moveTo(A);
    builder.lineTo(B, nullptr);
    builder.moveTo(C);
    builder.lineTo(D, nullptr);
    builder.moveTo(E);
    EXPECT_EQ(builder.count(), 1);
}

//------------------------------------------------------------------------------
// Random streams against a reference.

bool isFinitePoint(const VGuiPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A directed piece from a to b. The direction matters, as drawn and expected segments are compared
// end by end.
struct Segment
{
    VGuiPoint a;
    VGuiPoint b;
};

// Parametric clip against the closed rectangle, in long double. The ends of
// the input are kept exactly when they are inside.
bool referenceClip(const VGuiPoint& p, const VGuiPoint& q, const VGuiRect& r, Segment& out)
{
    // Widening before the subtraction keeps digits that a difference in double could lose when one
    // end is far away, where the platform's long double is wider than double.
    const long double dx = static_cast<long double>(q.x) - p.x;
    const long double dy = static_cast<long double>(q.y) - p.y;
    // The kept part of p + t * (q - p) is t0 <= t <= t1. It starts as the whole segment, and each
    // of the four edges can only shrink it.
    long double t0 = 0, t1 = 1;
    // Keeps the part where pp * t <= qq.
    auto edge = [&](long double pp, long double qq) {
        // The segment runs parallel to this edge, so there is no crossing to compute and the
        // division below must be avoided. It is kept when it lies on the edge or on its inner
        // side, which is why a line along an edge is drawn.
        if (pp == 0)
            return qq >= 0;
        const long double t = qq / pp;
        // A negative pp means the line enters the half-plane as t grows, so the crossing raises
        // t0; otherwise it leaves and the crossing lowers t1. The segment is rejected once the
        // entry lies beyond the exit.
        if (pp < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    // For (15, 5) to (5, 6) and the clip (0, 0, 10, 10), dx is -10. The left edge gives t = 15 /
    // 10 = 1.5 and leaves t1 at 1, the right edge gives t = -5 / -10 = 0.5 and raises t0, and top
    // and bottom change nothing. The result runs from (10, 5.5) to (5, 6).
    if (!edge(-dx, p.x - static_cast<long double>(r.left)) || !edge(dx, r.right - static_cast<long double>(p.x)) ||
        !edge(-dy, p.y - static_cast<long double>(r.top)) || !edge(dy, r.bottom - static_cast<long double>(p.y)))
        return false;
    auto at = [&](long double t) {
        return VGuiPoint(static_cast<double>(p.x + t * dx), static_cast<double>(p.y + t * dy));
    };
    // Returning p and q themselves avoids rounding: p + 1 * (q - p) need not give back exactly q.
    // If t0 equals t1, as when a line only touches a corner, the result has length 0 and the
    // caller has to drop it.
    out.a = t0 == 0 ? p : at(t0);
    out.b = t1 == 1 ? q : at(t1);
    return true;
}

double length(const Segment& s)
{
    return std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
}

// The segments a stream should draw: from each finite point to the next one
// in the same run, clipped when there is a clip; a point that is not finite
// ends the run. Degenerate pieces are left out.
std::vector<Segment> referenceSegments(const std::vector<Op>& ops, const VGuiRect* clip)
{
    std::vector<Segment> out;
    bool hasPen = false;
    VGuiPoint pen;
    for (const Op& op : ops) {
        // Applies to moves as well as lines. The next finite point then finds no pen and merely
        // sets it, even if it is a line, so nothing joins the points on either side of the break.
        if (!isFinitePoint(op.point)) {
            hasPen = false;
            continue;
        }
        if (op.kind == 'l' && hasPen && op.point != pen) {
            // Without a clip s stays exactly as set here; with one, referenceClip overwrites it
            // when it returns true. The threshold on the length drops corner touches and other
            // pieces that have shrunk to almost nothing.
            Segment s{pen, op.point};
            if (!clip || referenceClip(pen, op.point, *clip, s))
                if (length(s) > 1e-9)
                    out.push_back(s);
        }
        // The pen takes the unclipped point, also when it lies outside. The next segment must
        // start from there for its entry into the rectangle to come out at the right place.
        pen = op.point;
        hasPen = true;
    }
    return out;
}

// Joins neighbours within one run and not across runs. It uses the same length threshold as
// referenceSegments, so that a tiny piece is left out on both sides and the two counts stay
// comparable.
std::vector<Segment> drawnSegments(const Runs& runs)
{
    std::vector<Segment> out;
    for (const Points& run : runs)
        for (size_t i = 1; i < run.size(); ++i) {
            const Segment s{run[i - 1], run[i]};
            if (length(s) > 1e-9)
                out.push_back(s);
        }
    return out;
}

// The comparison is inclusive, so a tolerance of 0 asks for equal coordinates. A NaN coordinate
// makes the result false.
bool near(const VGuiPoint& a, const VGuiPoint& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Points mostly around the clip (0, 0, 10, 10): anywhere near it, on the
// whole-number grid (exact edges and corners), on an edge line, far away,
// not a number, infinite, or the previous point again.
VGuiPoint randomPoint(std::mt19937_64& rng, const VGuiPoint& previous)
{
    std::uniform_int_distribution<int> kind(0, 99);
    // Inside this function the name hides the function near() above.
    std::uniform_real_distribution<double> near(-5.0, 15.0);
    std::uniform_real_distribution<double> far(-1e6, 1e6);
    std::uniform_int_distribution<int> grid(-3, 13);
    std::uniform_int_distribution<int> coin(0, 1);
    // One draw out of 100 picks the sort of point: 40 near, 22 on the grid, 10 on an edge line, 10
    // far, 5 with a NaN, 5 with an infinity and 8 repeats. Changing a limit below also changes the
    // share of the branch after it.
    const int k = kind(rng);
    if (k < 40)
        return VGuiPoint(near(rng), near(rng));
    if (k < 62)
        return VGuiPoint(grid(rng), grid(rng));
    if (k < 72) {
        // The other coordinate runs from -5 to 15, so the point may also lie on the edge's
        // extension, past a corner.
        const double edge = coin(rng) ? 0.0 : 10.0;
        return coin(rng) ? VGuiPoint(edge, near(rng)) : VGuiPoint(near(rng), edge);
    }
    if (k < 82)
        return VGuiPoint(far(rng), coin(rng) ? far(rng) : near(rng));
    // One coordinate stays finite, so a builder that looked at x alone or y alone would be caught.
    if (k < 87)
        return coin(rng) ? VGuiPoint(kNaN, near(rng)) : VGuiPoint(near(rng), kNaN);
    if (k < 92) {
        const double inf = coin(rng) ? kInf : -kInf;
        return coin(rng) ? VGuiPoint(inf, near(rng)) : VGuiPoint(near(rng), inf);
    }
    // The previous point may itself be NaN or infinite, which gives two breaks in a row.
    return previous;
}

std::vector<Op> randomStream(std::mt19937_64& rng, int length)
{
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<Op> ops;
    // Used if the very first point drawn is a repeat: the stream then starts in the middle of the
    // clip.
    VGuiPoint previous(5, 5);
    for (int i = 0; i < length; ++i) {
        const VGuiPoint p = randomPoint(rng, previous);
        // About one op in ten is a move, so runs are long enough to cross the clip several times.
        ops.push_back({percent(rng) < 10 ? 'm' : 'l', p});
        previous = p;
    }
    return ops;
}

Runs build(const std::vector<Op>& ops, const VGuiRect* clip)
{
    // One more than the number of ops, so that a run does not fill up. The reference knows no
    // capacity and would expect segments that a full run drops.
    VGuiGfxPolylineBuilder builder(static_cast<int>(ops.size()) + 1, kFrame, kFill, VSTGUI::CLineStyle(), 1.0);
    for (const Op& op : ops) {
        if (op.kind == 'm')
            builder.moveTo(op.point);
        else
            builder.lineTo(op.point, clip);
    }
    return handOver(builder);
}

TEST(GfxPolylineBuilder, RandomStreamsDrawWhatTheReferenceClipKeeps)
{
    const VGuiRect clip(0, 0, 10, 10);
    // A fixed seed repeats the same streams on the same toolchain. The standard does not fix how
    // its distributions turn random bits into values, so another library may produce other
    // streams.
    std::mt19937_64 rng(20240916);
    for (int stream = 0; stream < 400; ++stream) {
        const std::vector<Op> ops = randomStream(rng, 200);
        // The cast gives both list elements one type; with a bare nullptr the list's type could
        // not be deduced.
        for (const VGuiRect* useClip : {&clip, static_cast<const VGuiRect*>(nullptr)}) {
            const Runs runs = build(ops, useClip);
            for (const Points& run : runs) {
                ASSERT_GE(run.size(), 2u);
                for (size_t i = 0; i < run.size(); ++i) {
                    ASSERT_TRUE(isFinitePoint(run[i])) << "stream " << stream;
                    if (useClip) {
                        const VGuiPoint& p = run[i];
                        // No tolerance here: a computed crossing must not overshoot the edge even
                        // by rounding.
                        ASSERT_TRUE(p.x >= clip.left && p.x <= clip.right && p.y >= clip.top && p.y <= clip.bottom)
                            << "stream " << stream << ": " << p << " outside the clip";
                    }
                    if (i > 0) {
                        ASSERT_NE(run[i], run[i - 1]) << "stream " << stream << ": repeated point";
                    }
                }
            }

            // The same segments in the same order; without a clip exactly the
            // input's.
            const std::vector<Segment> expected = referenceSegments(ops, useClip);
            const std::vector<Segment> drawn = drawnSegments(runs);
            // Has to stop the test on a mismatch, because the loop below indexes expected by
            // positions in drawn.
            ASSERT_EQ(drawn.size(), expected.size()) << "stream " << stream << (useClip ? " clipped" : "");
            // Crossing points may be rounded differently by the builder and the reference, hence
            // the small allowance. Without a clip nothing is computed, so the points must come
            // through unchanged.
            const double tolerance = useClip ? 1e-6 : 0.0;
            for (size_t i = 0; i < drawn.size(); ++i) {
                ASSERT_TRUE(near(drawn[i].a, expected[i].a, tolerance) && near(drawn[i].b, expected[i].b, tolerance))
                    << "stream " << stream << (useClip ? " clipped" : "") << ", segment " << i << ": drawn "
                    << drawn[i].a << "-" << drawn[i].b << ", expected " << expected[i].a << "-" << expected[i].b;
            }
        }
    }
}

// Each run of the stream lies in a cluster of its own, 1000 pixels from the
// next, and runs are separated by points that are not finite: no drawn
// segment may join two clusters.
TEST(GfxPolylineBuilder, NoSegmentJoinsAcrossAPointThatIsNotFinite)
{
    std::mt19937_64 rng(7);
    // Less than 20 pixels wide, so points of one cluster differ by under 20 in x while
    // neighbouring clusters are at least 980 apart. The limit of 100 below separates the two cases
    // clearly.
    std::uniform_real_distribution<double> local(0.0, 20.0);
    std::uniform_int_distribution<int> runLength(1, 6);
    const VGuiPoint breaks[] = {{kNaN, 1}, {1, kNaN}, {kInf, 1}, {1, -kInf}, {kNaN, kInf}};
    // Holds every finite point of the stream, so the clipping code runs without cutting anything
    // and must give as many segments as the unclipped pass.
    const VGuiRect wide(-1e9, -1e9, 1e9, 1e9);
    for (int stream = 0; stream < 100; ++stream) {
        std::vector<Op> ops;
        for (int cluster = 0; cluster < 20; ++cluster) {
            // A cluster of one point must draw nothing, and must not be joined to its neighbours
            // either.
            const int n = runLength(rng);
            for (int i = 0; i < n; ++i)
                ops.push_back({'l', {1000.0 * cluster + local(rng), local(rng)}});
            // Every third break is a move, the others are lines. As 3 and 5 share no factor, the
            // first 15 of the 20 clusters already pair each of the five breaks with both kinds.
            ops.push_back({cluster % 3 ? 'l' : 'm', breaks[cluster % 5]});
        }
        for (const VGuiRect* clip : {&wide, static_cast<const VGuiRect*>(nullptr)}) {
            for (const Points& run : build(ops, clip)) {
                for (size_t i = 1; i < run.size(); ++i) {
                    ASSERT_LT(std::fabs(run[i].x - run[i - 1].x), 100.0)
                        << "stream " << stream << ": " << run[i - 1] << "-" << run[i];
                }
            }
            // The distance check alone would pass if segments were missing; this count catches
            // that.
            EXPECT_EQ(drawnSegments(build(ops, clip)).size(), referenceSegments(ops, clip).size());
        }
    }
}

} // namespace
} // namespace vgui_gfx_test
