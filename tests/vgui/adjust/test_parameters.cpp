// The sections' parameters from two pixel points: the gain's ratio or dB
// difference, Q in its order of precedence and the keys that hold it, the
// shelving slope and its bound; and what a drag gives where the design
// leaves the values open.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "adjust_fixture.h"

#include "vgui_events.h"

namespace vgui_adjust_test {
namespace {

using namespace vgui_events;

// The cursors built here get a null control, so filterParameters is called directly on pixel
// points and neither a preview nor a listener takes part. The tests choose graph positions, turn
// them into pixels with at(), and read those pixels back with graphOf() for the expected values.
class ParametersTest : public AdjustTest
{
protected:
    VGuiDataGainCursor* gainCursor() { return keep(new VGuiDataGainCursor(graph, nullptr), false); }
    VGuiDataShelvingCursor* shelvingCursor(bool high)
    {
        return keep(new VGuiDataShelvingCursor(graph, nullptr, high), false);
    }
};

TEST_F(ParametersTest, TheCursorsAreVerticalConstrainedCursorsThatFollowThePointer)
{
    auto* gain = gainCursor();
    auto* shelf = shelvingCursor(false);
    // The two pointers have different types, from which a braced list cannot deduce one element
    // type, hence the casts to the shared base.
    for (VGuiConstrainedDataCursor* cursor : {static_cast<VGuiConstrainedDataCursor*>(gain),
                                              static_cast<VGuiConstrainedDataCursor*>(shelf)})
    {
        EXPECT_FALSE(cursor->interpolate);
        EXPECT_TRUE(cursor->followPointer);
        EXPECT_EQ(cursor->mode, kConstrainedVertical);
        EXPECT_TRUE(cursor->showAnchor);
    }
    EXPECT_EQ(gain->control, nullptr);
    EXPECT_FALSE(gain->reuseQ);
    EXPECT_FALSE(gain->zeroQ);
    EXPECT_FALSE(gain->maximumQ);
    // The starting lastQ equals the Q that a vertical drag yields, so holding 6 before any drag
    // gives the same 15 as a drag straight up.
    EXPECT_EQ(gain->lastQ, 15.0);
    EXPECT_FALSE(shelf->high);
    EXPECT_TRUE(shelvingCursor(true)->high);
}

// One drag: from the graph point (sx, sy) to (ex, ey), with the keys held.
struct GainCase
{
    const char* name;
    double sx, sy, ex, ey;
    // The flags stand in their order of precedence, which is also the order in which expectedGain
    // takes them.
    bool maximumQ, zeroQ, reuseQ;
};

TEST_F(ParametersTest, GainOnMagnitudesIsTheRatioAndQFollowsItsOrderOfPrecedence)
{
    showLinear();
    // Each row with several flags, or with a flag on a vertical drag, pins one step of the order:
    // M, then 0, then 6, then the vertical drag's Q, then the Q from the distance between the
    // frequencies.
    const GainCase cases[] = {
        {"straight up", 40, 10, 40, 30, false, false, false},
        {"straight down", 40, 30, 40, 10, false, false, false},
        {"twice the frequency", 20, 10, 40, 20, false, false, false},
        {"half the frequency", 40, 10, 20, 10, false, false, false},
        {"near the centre: Q capped", 40, 10, 41, 10, false, false, false},
        {"M held", 20, 10, 40, 20, true, false, false},
        {"0 held: a flat gain", 20, 10, 40, 20, false, true, false},
        {"6 held: the last Q", 20, 10, 40, 20, false, false, true},
        {"M over 0", 20, 10, 40, 20, true, true, true},
        {"0 over 6", 20, 10, 40, 20, false, true, true},
        {"6 over a drag straight up", 40, 10, 40, 30, false, false, true},
    };
    auto* cursor = gainCursor();
    for (const GainCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const VGuiPoint start = at(c.sx, c.sy);
        const VGuiPoint end = at(c.ex, c.ey);
        cursor->maximumQ = c.maximumQ;
        cursor->zeroQ = c.zeroQ;
        cursor->reuseQ = c.reuseQ;
        // Every call overwrites lastQ, so it is set again for each row. 3.5 differs from both 15
        // and the 2/3 of the octave drag, so a reused Q cannot be mistaken for a computed one.
        cursor->lastQ = 3.5;
        // The expectation starts from the pixels read back, not from the row's numbers: the trip
        // to pixels and back may round, and F0 is compared exactly.
        const Gain expected = expectedGain(graphOf(start), graphOf(end), start.x == end.x, false, c.maximumQ,
                                           c.zeroQ, c.reuseQ, 3.5);
        // No row can produce -1, so an output that is never written fails the checks below.
        double F0 = -1;
        double G = -1;
        double Q = -1;
        cursor->filterParameters(start, end, F0, G, Q);
        EXPECT_EQ(F0, expected.F0);
        EXPECT_DOUBLE_EQ(G, expected.G);
        // The tolerance scales with Q, so in the rows where 0 decides, it is zero and Q must be
        // exactly 0.
        EXPECT_NEAR(Q, expected.Q, 1e-12 * expected.Q);
        // Whatever rule chose Q, it is remembered. After a drag with 0 held, lastQ is therefore 0,
        // and that is what a following drag with 6 held takes up.
        EXPECT_EQ(cursor->lastQ, Q);
    }
    // The values the rows stand for.
    double F0 = 0;
    double G = 0;
    double Q = 0;
    // The last row leaves reuseQ set; without this reset Q would come out as the remembered 3.5.
    cursor->maximumQ = cursor->zeroQ = cursor->reuseQ = false;
    // The ratio of the y values is 20 / 10 = 2. For Q, 1 / (40/20 - 20/40) = 1 / 1.5 = 2/3.
    cursor->filterParameters(at(20, 10), at(40, 20), F0, G, Q);
    EXPECT_NEAR(F0, 20.0, 1e-9);
    EXPECT_NEAR(G, 2.0, 1e-9);
    EXPECT_NEAR(Q, 2.0 / 3.0, 1e-9);
}

TEST_F(ParametersTest, GainOnDbValuesIsTheDifferenceAsARatioOfMagnitudes)
{
    showDbValues();
    ASSERT_EQ(graph->yAxis->type(), kDecibelValueAxis);
    auto* cursor = gainCursor();
    for (double dB : {6.0, -6.0, 20.0, 0.0, -45.5})
    {
        SCOPED_TRACE(dB);
        const VGuiPoint start = at(500, -50);
        const VGuiPoint end = at(500, -50 + dB);
        // The two literal trues say that both ends share one x and that y is in dB. With no flag
        // set, the lastQ passed at the end does not matter.
        const Gain expected =
            expectedGain(graphOf(start), graphOf(end), true, true, false, false, false, cursor->lastQ);
        double F0 = 0;
        double G = 0;
        double Q = 0;
        cursor->filterParameters(start, end, F0, G, Q);
        EXPECT_EQ(F0, expected.F0);
        EXPECT_NEAR(G, expected.G, 1e-12 * expected.G);
        // A check that does not go through expectedGain: -6 dB gives about 0.501, 0 dB gives 1 and
        // 20 dB gives 10. A fall in dB is thus a gain below 1, never a negative one.
        EXPECT_NEAR(G, std::pow(10.0, dB / 20.0), 1e-9);
        EXPECT_EQ(Q, 15.0);
    }
    // 6 dB up is a gain of 10^0.3.
    double F0 = 0;
    double G = 0;
    double Q = 0;
    cursor->filterParameters(at(500, -20), at(500, -14), F0, G, Q);
    EXPECT_NEAR(G, 1.9952623149688795, 1e-9);
}

// A kDecibelAxis only displays in dB; its graph points remain magnitudes. Treating 0.01 to 0.1 as
// a difference in dB would give a gain near 1 instead of 10, so the choice must hang on
// kDecibelValueAxis alone.
TEST_F(ParametersTest, ADecibelAxisOverMagnitudesTakesTheRatio)
{
    // The y range starts at 0.001 rather than 0 because zero has no logarithm.
    showAxes(new VGuiLinearAxis(true), new VGuiDecibelAxis(false, false), {100, 1, 0}, {0, 0.001, 0},
             {1, 0.001, 0});
    ASSERT_EQ(graph->yAxis->type(), kDecibelAxis);
    const VGuiPoint start = at(50, 0.01);
    const VGuiPoint end = at(50, 0.1);
    const VGuiGraphPoint s = graphOf(start);
    const VGuiGraphPoint e = graphOf(end);
    double F0 = 0;
    double G = 0;
    double Q = 0;
    gainCursor()->filterParameters(start, end, F0, G, Q);
    EXPECT_DOUBLE_EQ(G, e.y / s.y);
    EXPECT_NEAR(G, 10.0, 1e-6);
    double slope = 0;
    shelvingCursor(true)->filterParameters(start, end, F0, slope);
    EXPECT_DOUBLE_EQ(slope, std::log10(e.y / s.y));
}

// A shelving drag from (sx, sy) to (ex, ey).
struct ShelfCase
{
    const char* name;
    double sx, sy, ex, ey;
};

// The rows give log10(20/2) = 1, log10(10/20) = -0.301, 0, and about 9.7 and -9.7, which are held
// at 9 and -9. A low shelf has the opposite sign throughout.
TEST_F(ParametersTest, TheShelvingSlopeIsTheDecadesOfTheRatioHeldWithinNine)
{
    showLinear();
    const ShelfCase cases[] = {
        {"up ten times", 30, 2, 30, 20},
        {"down to a half", 30, 20, 30, 10},
        {"sideways: no slope", 30, 20, 60, 20},
        {"up beyond nine decades", 30, 1e-8, 30, 50},
        {"down beyond nine decades", 30, 50, 30, 1e-8},
    };
    for (bool high : {true, false})
    {
        auto* cursor = shelvingCursor(high);
        for (const ShelfCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (high ? " (high)" : " (low)"));
            const VGuiPoint start = at(c.sx, c.sy);
            const VGuiPoint end = at(c.ex, c.ey);
            double F0 = -1;
            double slope = -100;
            cursor->filterParameters(start, end, F0, slope);
            // F0 is the start's frequency even in the sideways row, which ends at 60; the end's x
            // has no part in the result.
            EXPECT_EQ(F0, graphOf(start).x);
            EXPECT_NEAR(slope, expectedSlope(graphOf(start), graphOf(end), false, high), 1e-12);
            EXPECT_LE(std::fabs(slope), 9.0 + 1e-12);
        }
    }
}

TEST_F(ParametersTest, ASixDbShelvingDragOnDbValuesIsASlopeOfSixTenths)
{
    showDbValues();
    for (bool high : {true, false})
    {
        SCOPED_TRACE(high);
        auto* cursor = shelvingCursor(high);
        const VGuiPoint start = at(300, -30);
        const VGuiPoint end = at(300, -24);
        double F0 = 0;
        double slope = 0;
        cursor->filterParameters(start, end, F0, slope);
        EXPECT_NEAR(slope, expectedSlope(graphOf(start), graphOf(end), true, high), 1e-12);
        // The slope is the dB difference over 10, here 6 / 10, whereas the gain's exponent is the
        // difference over 20. The two divisors are not interchangeable.
        EXPECT_NEAR(slope, high ? 0.6 : -0.6, 1e-9);
        // The axis's 60 dB are six decades; far beyond it the slope stays at
        // nine.
        cursor->filterParameters(at(300, -60), at(300, 0), F0, slope);
        EXPECT_NEAR(slope, high ? 6.0 : -6.0, 1e-9);
        // Pixel y grows downwards, so -5000 lies far above the plot and the difference exceeds the
        // 90 dB at which the bound takes hold.
        cursor->filterParameters(at(300, -60), VGuiPoint(start.x, -5000), F0, slope);
        EXPECT_NEAR(slope, high ? 9.0 : -9.0, 1e-12);
    }
}

// Without a graph there are no axes to convert the pixels, so neither the outputs nor lastQ are
// written. A caller has to initialise its variables before the call.
TEST_F(ParametersTest, WithoutAGraphTheOutputsStayAsTheyWere)
{
    auto* gain = keep(new VGuiDataGainCursor(nullptr, nullptr), false);
    double F0 = 1;
    double G = 2;
    double Q = 3;
    gain->filterParameters(VGuiPoint(10, 10), VGuiPoint(20, 30), F0, G, Q);
    EXPECT_EQ(F0, 1);
    EXPECT_EQ(G, 2);
    EXPECT_EQ(Q, 3);
    EXPECT_EQ(gain->lastQ, 15.0);
    auto* shelf = keep(new VGuiDataShelvingCursor(nullptr, nullptr, true), false);
    double slope = 4;
    shelf->filterParameters(VGuiPoint(10, 10), VGuiPoint(20, 30), F0, slope);
    EXPECT_EQ(F0, 1);
    EXPECT_EQ(slope, 4);
}

// A start y of 0 on an axis of magnitudes, or y values of opposite signs:
// the gain and the slope go out as they come, not as finite numbers (the
// preview keeps the data's y where a magnitude is not finite).
TEST_F(ParametersTest, AStartOnZeroOrARatioBelowZeroGivesValuesThatAreNotFinite)
{
    showExact();
    const VGuiPoint zero = at(40, 0);
    // The start must read back as exactly 0. A tiny remainder would make the ratio huge but
    // finite, and the infinity and NaN cases below would not be reached.
    ASSERT_EQ(graphOf(zero).y, 0.0);
    auto* gain = gainCursor();
    auto* high = shelvingCursor(true);
    auto* low = shelvingCursor(false);
    double F0 = 0;
    double G = 0;
    double Q = 0;
    double slope = 0;

    // From 0 upwards: an infinite ratio; the slope is held at its bound.
    gain->filterParameters(zero, at(40, 20), F0, G, Q);
    EXPECT_EQ(G, std::numeric_limits<double>::infinity());
    EXPECT_EQ(Q, 15.0);
    high->filterParameters(zero, at(40, 20), F0, slope);
    // log10 of infinity is infinity, which the bound brings down to 9.
    EXPECT_NEAR(slope, 9.0, 1e-12);
    low->filterParameters(zero, at(40, 20), F0, slope);
    EXPECT_NEAR(slope, -9.0, 1e-12);

    // Along 0: no ratio at all.
    gain->filterParameters(zero, at(60, 0), F0, G, Q);
    // 0 / 0 is NaN. Comparisons with NaN are false, so the form of the slope's bound decides
    // whether NaN passes through it, as it must here, or turns into 9 or -9.
    EXPECT_TRUE(std::isnan(G));
    high->filterParameters(zero, at(60, 0), F0, slope);
    EXPECT_TRUE(std::isnan(slope));

    // From above 0 to below it: a negative ratio, whose logarithm is not a
    // number.
    showAxes(new VGuiLinearAxis(true), new VGuiLinearAxis(false), {100, 50, 0}, {0, -50, 0}, {1, 1, 0});
    gain->filterParameters(at(40, 10), at(40, -10), F0, G, Q);
    EXPECT_NEAR(G, -1.0, 1e-9);
    high->filterParameters(at(40, 10), at(40, -10), F0, slope);
    EXPECT_TRUE(std::isnan(slope));
}

// --- The keys of the gain cursor.

TEST_F(ParametersTest, EachQKeyActsWhileItIsHeld)
{
    struct KeyCase
    {
        int32_t character;
        bool VGuiDataGainCursor::*flag;
    };
    const KeyCase keys[] = {{'M', &VGuiDataGainCursor::maximumQ},
                            {'m', &VGuiDataGainCursor::maximumQ},
                            {'0', &VGuiDataGainCursor::zeroQ},
                            {'6', &VGuiDataGainCursor::reuseQ}};
    // All three flags are checked after each key, so a key that also set a neighbour's flag would
    // fail.
    bool VGuiDataGainCursor::*const flags[] = {&VGuiDataGainCursor::maximumQ, &VGuiDataGainCursor::zeroQ,
                                               &VGuiDataGainCursor::reuseQ};
    auto* cursor = gainCursor();
    for (const KeyCase& k : keys)
    {
        SCOPED_TRACE(static_cast<char>(k.character));
        EXPECT_TRUE(keyDown(*cursor, characterKey(k.character)));
        for (auto flag : flags)
            EXPECT_EQ(cursor->*flag, flag == k.flag);
        EXPECT_TRUE(keyUp(*cursor, characterKey(k.character)));
        for (auto flag : flags)
            EXPECT_FALSE(cursor->*flag);
    }
    // Other keys hold nothing, and the keys are independent of each other.
    for (int32_t other : {'1', '5', '7', 'q', 'n'})
    {
        EXPECT_TRUE(keyDown(*cursor, characterKey(other)));
        for (auto flag : flags)
            EXPECT_FALSE(cursor->*flag);
    }
    keyDown(*cursor, characterKey('0'));
    keyDown(*cursor, characterKey('m'));
    // The press was m and the release is M, as when Shift changes in between. The release must
    // clear the flag in either case, and must leave the held 0 alone.
    keyUp(*cursor, characterKey('M'));
    EXPECT_TRUE(cursor->zeroQ);
    EXPECT_FALSE(cursor->maximumQ);
    keyUp(*cursor, characterKey('0'));
    EXPECT_FALSE(cursor->zeroQ);
}

TEST_F(ParametersTest, AHeldZeroMakesADragStraightUpAFlatGain)
{
    showLinear();
    auto* cursor = gainCursor();
    const VGuiPoint start = at(40, 10);
    const VGuiPoint end = at(40, 25);
    double F0 = 0;
    double G = 0;
    double Q = 0;
    // Through the graph: the keys reach its cursor.
    graph->graphCursor(cursor);
    keyDown(*graph, characterKey('0'));
    cursor->filterParameters(start, end, F0, G, Q);
    // The held 0 outranks the vertical drag's 15.
    EXPECT_EQ(Q, 0.0);
    auto* section = new VGuiParametricFilterSection();
    section->Q = Q;
    section->F0 = F0;
    section->G = G;
    // With Q at 0 the section's magnitude is G at every frequency tried, near F0 and far from it:
    // the flat gain.
    for (double f : {1.0, 20.0, 40.0, 99.0})
        EXPECT_DOUBLE_EQ(section->magnitude(f, false), G) << f;
    section->release();

    keyUp(*graph, characterKey('0'));
    // lastQ is 0 after the first call, but it is read only while 6 is held, so the vertical drag
    // gives 15 again.
    cursor->filterParameters(start, end, F0, G, Q);
    EXPECT_EQ(Q, 15.0);
}

// Tab and Escape are sent here as key releases alone, so the cursor must act on them in its key-up
// handling, beside the clearing of the Q flags.
TEST_F(ParametersTest, TheKeysOfEveryDataCursorStillWork)
{
    showLinear();
    addPlot(vgui_datacursor_test::along(10, [](double x) { return x; }), 1);
    addPlot(vgui_datacursor_test::along(10, [](double x) { return x; }), 2);
    auto* cursor = keep(new VGuiDataGainCursor(graph, nullptr));
    const int first = cursor->focusId();
    ASSERT_NE(first, -1);
    // Tab and Shift+Tab move the focus between the two sets.
    EXPECT_TRUE(keyUp(*cursor, tabKey()));
    // The ids are 1 and 2, so 3 - first names the other set whichever one had the focus at the
    // start.
    EXPECT_EQ(cursor->focusId(), 3 - first);
    EXPECT_TRUE(keyUp(*cursor, tabKey(true)));
    EXPECT_EQ(cursor->focusId(), first);
    // Escape cancels the drag in progress.
    down(*cursor, press(100, 100));
    // The Escape falls between the press and the release of the mouse, because cancelling applies
    // to a drag in progress.
    EXPECT_TRUE(keyUp(*cursor, escapeKey()));
    EXPECT_TRUE(cursor->cancelled);
    up(*cursor, release(100, 100));
}

} // namespace
} // namespace vgui_adjust_test
