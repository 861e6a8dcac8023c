// The decade planner of the logarithmic axis and its shown range, without
// a draw context: pixels per decade, the first decade, the thinned minor
// ticks and their labels, and the bound on the ticks.
#include "vguilogaxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kLabelWidth = 40; // w, the width of " -99.9m"

// One row of the table test. The maximum, minimum and pad flag go through vguiLogShownRange first,
// and the range it returns is then planned over lineLength pixels. The three vectors hold the
// expected tick values in the order the plan makes them, and labelled mixes major and minor ticks.
struct PlanCase
{
    const char* name;
    double maximum;
    double minimum;
    bool pad;
    int lineLength;
    int ppd;
    int firstExponent;
    std::vector<double> majors;
    std::vector<double> minors;
    std::vector<double> labelled;
};

// A tick is major when its multiplier is 1, so one comparison against the flag picks either set.
// The plan's order is kept, because expectValues compares position by position.
std::vector<double> ticksOf(const VGuiDecadePlan& plan, bool major)
{
    std::vector<double> out;
    for (const VGuiLogTick& t : plan.ticks)
        if ((t.multiplier == 1) == major)
            out.push_back(t.value);
    return out;
}

std::vector<double> labelledOf(const VGuiDecadePlan& plan)
{
    std::vector<double> out;
    for (const VGuiLogTick& t : plan.ticks)
        if (t.labelled)
            out.push_back(t.value);
    return out;
}

// The size check must be an ASSERT: it leaves this helper before the loop could index past the
// shorter vector. The tolerance is relative, so 1e-5 and 1e6 are held to the same precision, and
// the expected values must be positive.
void expectValues(const std::vector<double>& got, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9 * expected[i]) << what << " #" << i;
}

// The decades form the outer loop to match the plan's order: {2, 5} over {1, 10} gives 2, 5, 20,
// 50.
std::vector<double> decadesTimes(std::vector<double> multipliers, std::vector<double> decades)
{
    std::vector<double> out;
    for (double d : decades)
        for (double k : multipliers)
            out.push_back(k * d);
    return out;
}

TEST(DecadePlan, TableOfExamples)
{
    const std::vector<double> all {2, 3, 4, 5, 6, 7, 8, 9};
    // The pixels per decade follow from the padded range. [1, 1000] spans 3 decades and padding
    // adds a tenth, so 400 / 3.3 gives 121. The first exponent comes from the data minimum: 0.5
    // (log10 about -0.30) gives 0, so no tick at 0.5 is expected, while 0.3 (about -0.52) gives -1
    // and brings in 0.5 and 0.8.
    const PlanCase cases[] = {
        {"[1, 1000] padded, 400 px", 1000, 1, true, 400, 121, 0, {1, 10, 100, 1000},
         decadesTimes(all, {1, 10, 100}), {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}},
        {"[0.5, 100] padded, 300 px", 100, 0.5, true, 300, 118, 0, {1, 10, 100}, {2, 5, 8, 20, 50, 80},
         {1, 5, 10, 50, 100}},
        {"[0.3, 100] padded, 300 px", 100, 0.3, true, 300, 108, -1, {1, 10, 100}, {0.5, 0.8, 2, 5, 8, 20, 50, 80},
         {0.5, 1, 5, 10, 50, 100}},
        {"[100, 100.05], 300 px", 100.05, 100, true, 300, 34537, 2, {100}, {}, {100}},
        {"[1, 1e6] padded, 200 px", 1e6, 1, true, 200, 30, 0, {1, 10, 100, 1e3, 1e4, 1e5, 1e6},
         {5, 50, 500, 5e3, 5e4, 5e5}, {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        {"[1, 1e6] padded, 20 px: majors only", 1e6, 1, true, 20, 3, 0, {1, 10, 100, 1e3, 1e4, 1e5, 1e6}, {},
         {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        double shownMaximum = 0, shownMinimum = 0;
        // Both calls are ASSERTs because each result feeds the next step; a refused range would
        // leave the bounds at 0 and make the later mismatches meaningless.
        ASSERT_TRUE(vguiLogShownRange(c.maximum, c.minimum, c.pad, shownMaximum, shownMinimum));
        VGuiDecadePlan plan;
        ASSERT_TRUE(vguiPlanDecades(c.minimum, shownMinimum, shownMaximum, c.lineLength, kLabelWidth, plan));
        EXPECT_EQ(plan.pixelsPerDecade, c.ppd);
        EXPECT_EQ(plan.firstExponent, c.firstExponent);
        EXPECT_DOUBLE_EQ(plan.firstDecade, std::pow(10.0, c.firstExponent));
        expectValues(ticksOf(plan, true), c.majors, "major ticks");
        expectValues(ticksOf(plan, false), c.minors, "minor ticks");
        expectValues(labelledOf(plan), c.labelled, "labelled ticks");
    }
}

TEST(DecadePlan, TicksComeDecadeByDecadeMajorFirst)
{
    VGuiDecadePlan plan;
    // 169.9 is about the padded top of [0.5, 100], that is 100 times 200 to the power 0.1.
    ASSERT_TRUE(vguiPlanDecades(0.5, 0.5, 169.9, 300, kLabelWidth, plan));
    std::vector<double> values;
    for (const VGuiLogTick& t : plan.ticks)
        values.push_back(t.value);
    expectValues(values, {1, 2, 5, 8, 10, 20, 50, 80, 100}, "ticks in order");
    EXPECT_EQ(plan.ticks[3].multiplier, 8);
}

TEST(DecadePlan, MinorSetsAndLabelsByPixelsPerDecade)
{
    // Over exactly one decade [1, 10], the pixels per decade are the line
    // length (less a pixel where 2.302585... / ln 10 rounds below 1).
    struct Row
    {
        int lineLength;
        double labelWidth;
        uint32_t minor;
        uint32_t labelled;
    };
    // Bit k of a mask stands for multiplier k, so 0x3fc sets bits 2 to 9.
    const uint32_t all = 0x3fc, twoFiveEight = (1u << 2) | (1u << 5) | (1u << 8), five = 1u << 5;
    // The lengths come in pairs around 120, 80, 60 and 30 pixels, where the expected sets change;
    // staying one pixel away absorbs the possible loss of a pixel. A minor label needs its tick as
    // well as room: at 29 pixels a label 1 wide would fit, but there is no minor tick to carry it.
    const Row rows[] = {
        {400, 40, all, (1u << 2) | five}, {121, 40, all, (1u << 2) | five}, {119, 40, twoFiveEight, five},
        {81, 40, twoFiveEight, five},     {79, 40, twoFiveEight, 0},        {61, 40, twoFiveEight, 0},
        {59, 40, five, 0},                {31, 10, five, five},            {29, 1, 0, 0},
        {1, 0, 0, 0},
    };
    for (const Row& r : rows) {
        VGuiDecadePlan plan;
        ASSERT_TRUE(vguiPlanDecades(1, 1, 10, r.lineLength, r.labelWidth, plan)) << r.lineLength;
        const int ppd = plan.pixelsPerDecade;
        EXPECT_TRUE(ppd == r.lineLength || ppd == r.lineLength - 1) << r.lineLength;
        EXPECT_EQ(plan.minorMultipliers, r.minor) << "ppd " << ppd;
        EXPECT_EQ(plan.labelledMultipliers, r.labelled) << "ppd " << ppd;
    }
}

TEST(DecadePlan, EndsEqualInExactArithmeticAreInside)
{
    // 3 times 0.1 is 0.30000000000000004, above a maximum of 0.3.
    VGuiDecadePlan plan;
    ASSERT_TRUE(vguiPlanDecades(0.1, 0.1, 0.3, 1000, kLabelWidth, plan));
    std::vector<double> values;
    for (const VGuiLogTick& t : plan.ticks)
        values.push_back(t.value);
    expectValues(values, {0.1, 0.2, 0.3}, "ticks of [0.1, 0.3]");
    // Decades far from 1 are exact powers of ten, not products.
    ASSERT_TRUE(vguiPlanDecades(1e-5, 1e-5, 1e5, 100, kLabelWidth, plan));
    // Ten decades on 100 pixels leave 10 per decade, too few for minor ticks, so only the 11
    // powers from -5 to 5 remain. The ends are compared exactly, without the tolerance of
    // expectValues.
    ASSERT_EQ(plan.ticks.size(), 11u);
    EXPECT_EQ(plan.ticks.back().value, 1e5);
    EXPECT_EQ(plan.ticks.front().value, 1e-5);
}

TEST(DecadePlan, BoundedWhateverTheRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    struct Row
    {
        const char* name;
        double minimum, shownMinimum, shownMaximum;
        int lineLength;
        bool planned;
    };
    // The planned column is the expected return value. The last row is accepted although its first
    // decade lies far above the shown range, so an accepted plan may hold no ticks.
    const Row rows[] = {
        {"whole range of doubles, longest line", tiny, tiny, huge, 2147483647, true},
        {"[1e-300, 1e300], longest line", 1e-300, 1e-300, 1e300, 2147483647, true},
        {"denormals", tiny, tiny, 1e-310, 400, true},
        {"shown maximum infinite", 1, 1, inf, 400, false},
        {"shown minimum 0", 1, 0, 10, 400, false},
        {"NaN minimum", nan, 1, 10, 400, false},
        {"NaN shown maximum", 1, 1, nan, 400, false},
        {"reversed", 1, 10, 1, 400, false},
        {"zero span", 5, 5, 5, 400, false},
        {"line of 0 pixels", 1, 1, 10, 0, false},
        {"negative line", 1, 1, 10, -300, false},
        {"pixels per decade beyond an int", 1, 1, 1.0000000001, 2147483647, false},
        {"data minimum far above the range", 1e300, 1, 10, 400, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        VGuiDecadePlan plan;
        EXPECT_EQ(vguiPlanDecades(r.minimum, r.shownMinimum, r.shownMaximum, r.lineLength, kLabelWidth, plan),
                  r.planned);
        EXPECT_LE(plan.ticks.size(), size_t(VGuiDecadePlan::kMaximumTicks));
        if (!r.planned) {
            EXPECT_TRUE(plan.ticks.empty());
        }
        for (const VGuiLogTick& t : plan.ticks) {
            EXPECT_TRUE(std::isfinite(t.value) && t.value > 0);
            // For the largest double the upper limit overflows to infinity and lets everything
            // through, which is why finiteness is checked separately.
            EXPECT_TRUE(t.value >= r.shownMinimum * (1 - 1e-9) && t.value <= r.shownMaximum * (1 + 1e-9));
        }
    }
    VGuiDecadePlan plan;
    ASSERT_TRUE(vguiPlanDecades(1e-300, 1e-300, 1e300, 2147483647, kLabelWidth, plan));
    // The range holds 601 powers of ten with eight minor ticks in each of 600 decades, 5401
    // candidates. The plan must fill up to the limit exactly; one that gave up early would pass
    // the loop above.
    EXPECT_EQ(plan.ticks.size(), size_t(VGuiDecadePlan::kMaximumTicks));
}

TEST(LogShownRange, WidensTheTopAndWidensDegenerateRanges)
{
    double top = 0, bottom = 0;
    ASSERT_TRUE(vguiLogShownRange(1000, 1, true, top, bottom));
    // Padding raises the top by a tenth of the span in decades: 10 to the power 3.3 is 1995.26.
    // The bottom stays put.
    EXPECT_NEAR(top, 1995.26, 0.01);
    EXPECT_EQ(bottom, 1);
    ASSERT_TRUE(vguiLogShownRange(1000, 1, false, top, bottom));
    EXPECT_EQ(top, 1000);
    ASSERT_TRUE(vguiLogShownRange(100.05, 100, true, top, bottom));
    // A nearly empty range is replaced by one percent either side of its maximum: 100.05 times
    // 1.01 and times 0.99. The inverted range below likewise becomes 9.9 to 10.1 around its
    // maximum of 10.
    EXPECT_NEAR(top, 101.0505, 1e-9);
    EXPECT_NEAR(bottom, 99.0495, 1e-9);
    // An inverted range is degenerate too.
    ASSERT_TRUE(vguiLogShownRange(10, 100, true, top, bottom));
    EXPECT_NEAR(top, 10.1, 1e-12);
    EXPECT_NEAR(bottom, 9.9, 1e-12);
    // The widening of [1e-200, 1e200] stays finite although the ratio of
    // the bounds overflows.
    ASSERT_TRUE(vguiLogShownRange(1e200, 1e-200, true, top, bottom));
    // The span is 400 decades, so the top moves up by 40, from 200 to 240.
    EXPECT_NEAR(std::log10(top), 240, 1e-9);
}

TEST(LogShownRange, RefusesWhatCannotBeShown)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each pair is maximum, then minimum. Padding 1e308 over 616 decades would overflow a double.
    // The smallest denormal times 1.01 or 0.99 rounds back to itself, so widening cannot part the
    // two ends.
    const double rows[][2] = {{0, 1},   {1, 0},   {-1, -2},     {1, -1},   {inf, 1},
                              {1, inf}, {nan, 1}, {1, nan},     {1e308, 1e-308},
                              {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::denorm_min()}};
    for (const auto& r : rows) {
        // A shown bound is positive, so -7 can only survive if a refusal leaves both outputs
        // untouched.
        double top = -7, bottom = -7;
        EXPECT_FALSE(vguiLogShownRange(r[0], r[1], true, top, bottom)) << r[0] << " " << r[1];
        EXPECT_EQ(top, -7);
        EXPECT_EQ(bottom, -7);
    }
    double top = 0, bottom = 0;
    // Unpadded, the same wide range can be shown.
    EXPECT_TRUE(vguiLogShownRange(1e308, 1e-308, false, top, bottom));
}

} // namespace
