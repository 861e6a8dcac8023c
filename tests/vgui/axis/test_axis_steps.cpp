// The 1-2-5 step chooser on its own: the worked layouts of the linear and
// decibel axes, ends that lie on a multiple of the step in exact arithmetic
// but not in floating point, results away from such ties, inputs that
// allow no ticks, and the invariants of every plan over a sweep of ranges.
#include "vguigraphaxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct StepCase
{
    const char* what;
    double tMinimum, tMaximum, width;
    int32_t length;
    int32_t exponent, multiplier, first, last;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c)
{
    return os << c.what;
}

class ChooserTable : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(ChooserTable, GivesTheStepAndTheEndTicks)
{
    const StepCase& c = GetParam();
    const VGuiGraphAxisSteps plan = vguiChooseAxisSteps(c.tMinimum, c.tMaximum, c.width, c.length);
    ASSERT_TRUE(plan.valid);
    EXPECT_EQ(plan.exponent, c.exponent);
    EXPECT_EQ(plan.power, std::pow(10.0, c.exponent));
    EXPECT_EQ(plan.multiplier, c.multiplier);
    EXPECT_EQ(plan.step, c.multiplier * std::pow(10.0, c.exponent));
    EXPECT_EQ(plan.first, c.first);
    EXPECT_EQ(plan.last, c.last);
    EXPECT_EQ(plan.count(), c.last - c.first + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ChooserTable,
    ::testing::Values(
        // The linear axis's worked examples (shown ranges, W = 20).
        StepCase{"[0, 100] padded on 400 px: step 10 from -10 to 110", -10, 110, 20, 400, 1, 1, -1, 11},
        StepCase{"[0, 100] padded on 100 px: raw step 24 takes 50", -10, 110, 20, 100, 1, 5, 0, 2},
        StepCase{"[20, 100] unpadded: no tick on the minimum 20", 20, 100, 20, 400, 1, 1, 3, 10},
        StepCase{"[-3, 7] padded on 200 px: raw step 1.2 takes 2", -4, 8, 20, 200, 0, 2, -2, 4},
        // The decibel axis's worked example: [-60, 0] dB padded, 300 px.
        StepCase{"[-66, 6] dB: raw step 6 takes 10", -66, 6, 20, 300, 1, 1, -6, 0},
        // A maximum on a multiple of the step keeps its tick, a negative
        // maximum on one loses it.
        StepCase{"positive maximum on a multiple", 0, 100, 20, 400, 1, 1, 0, 10},
        StepCase{"negative maximum on a multiple", -120, -20, 20, 400, 1, 1, -12, -3},
        StepCase{"negative minimum on a multiple keeps its tick", -100, 0, 20, 400, 1, 1, -10, 0},
        // Short lines: labels of width W must not touch.
        StepCase{"12 labels exactly: L / W = 12 takes W R / L", 0, 12, 20, 240, 0, 1, 0, 12},
        StepCase{"a line shorter than a label", 0, 10, 20, 10, 1, 2, 0, 0},
        StepCase{"a range holding no multiple", 0.5, 0.55, 20, 10, -1, 1, 6, 5},
        // Large and small magnitudes.
        StepCase{"up to 1e308", 0, 1e308, 20, 400, 307, 1, 0, 10},
        StepCase{"between 1e308 and 1.7e308", 1e308, 1.7e308, 20, 400, 307, 1, 11, 17},
        StepCase{"a span of 1e-300", 0, 1.2e-300, 20, 400, -301, 1, 0, 12},
        StepCase{"labels up to 2.5e8", 2.5e8, 2.5e8 + 30, 20, 400, 0, 5, 50000001, 50000006}));

// Ends and raw steps that are equal to a candidate in exact arithmetic
// take the exact result; a little further away they keep the plain one.
INSTANTIATE_TEST_SUITE_P(
    Ties, ChooserTable,
    ::testing::Values(
        // 1.1 - -0.1 = 1.2000000000000002, so the raw step is a hair above
        // 0.1 and would take 0.2.
        StepCase{"[-0.1, 1.1]: raw step 0.1 takes 0.1", -0.1, 1.1, 20, 400, -1, 1, -1, 11},
        StepCase{"[-0.2, 2.2]: raw step 0.2 takes 0.2", -0.2, 2.2, 20, 400, -1, 2, -1, 11},
        StepCase{"raw step 1e-7 beyond 0.1 takes 0.2", -0.1, 1.1000012, 20, 400, -1, 2, 0, 5},
        // 0.3 / 0.1 = 2.9999999999999996: the minimum lies on the tick 3,
        // which therefore is left out.
        StepCase{"minimum 0.3 on a multiple of 0.1", 0.3, 0.9, 20, 400, -1, 1, 4, 9},
        StepCase{"minimum 0.2999 below a multiple", 0.2999, 0.9, 20, 400, -1, 1, 3, 9},
        // The dB level of 0.001 is -59.999999999999986: the -60 dB end
        // tick stays.
        StepCase{"-60 dB computed through ln", 20.0 / std::log(10.0) * std::log(0.001), 0, 20, 300, 1, 1, -6, 0},
        StepCase{"-59.99 dB loses the -60 tick", -59.99, 0, 20, 300, 1, 1, -5, 0},
        // -0.7 + 0.4 = -0.29999999999999993: a maximum a rounding error
        // above the multiple -0.3 lies on it, which loses its tick.
        StepCase{"maximum -0.3 on a multiple of 0.1", -0.9, -0.7 + 0.4, 20, 400, -1, 1, -9, -4}));

struct NoTicksCase
{
    const char* what;
    double tMinimum, tMaximum, width;
    int32_t length;
};

std::ostream& operator<<(std::ostream& os, const NoTicksCase& c)
{
    return os << c.what;
}

class ChooserRefuses : public ::testing::TestWithParam<NoTicksCase>
{
};

TEST_P(ChooserRefuses, GivesNoTicks)
{
    const NoTicksCase& c = GetParam();
    const VGuiGraphAxisSteps plan = vguiChooseAxisSteps(c.tMinimum, c.tMaximum, c.width, c.length);
    EXPECT_FALSE(plan.valid);
    EXPECT_EQ(plan.count(), 0);
    EXPECT_EQ(plan.exponent, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, ChooserRefuses,
    ::testing::Values(NoTicksCase{"a line of 0 pixels", 0, 1, 20, 0},
                      NoTicksCase{"a negative line length", 0, 1, 20, -400},
                      NoTicksCase{"a label width of 0", 0, 1, 0, 400},
                      NoTicksCase{"a negative label width", 0, 1, -1, 400},
                      NoTicksCase{"a label width that is not a number", 0, 1, kNaN, 400},
                      NoTicksCase{"an infinite label width", 0, 1, kInf, 400},
                      NoTicksCase{"a minimum that is not a number", kNaN, 1, 20, 400},
                      NoTicksCase{"a maximum that is not a number", 0, kNaN, 20, 400},
                      NoTicksCase{"an infinite maximum", 0, kInf, 20, 400},
                      NoTicksCase{"an infinite minimum", -kInf, 0, 20, 400},
                      NoTicksCase{"a reversed range", 5, 1, 20, 400},
                      NoTicksCase{"equal ends", 3, 3, 20, 400},
                      NoTicksCase{"a span that overflows", -1e308, 1e308, 20, 400},
                      NoTicksCase{"a raw step that overflows", 0, 1e308, 20, 1},
                      NoTicksCase{"a denormal span", 0, 1e-310, 20, 400},
                      NoTicksCase{"the smallest denormal", 0, 5e-324, 20, 400},
                      NoTicksCase{"indices beyond int32", 1e10, 1e10 + 1, 20, 400},
                      NoTicksCase{"labels beyond int32", 2.5e9, 2.5e9 + 30, 20, 400}));

// Every plan over a sweep of ranges, widths and lengths: the ticks lie in
// the range, the next multiple beyond each end lies outside it (or on
// it), the step is the first 1-2-5 candidate that is not below the raw
// step, and no plan holds more than 14 ticks.
TEST(ChooserSweep, EveryPlanKeepsItsInvariants)
{
    const double minima[] = {-1e6, -1234.5, -100, -3, -1, -0.1, 0, 1e-9, 0.25, 7, 20, 1e5, 3e8};
    const double spans[] = {1e-6, 0.001, 0.37, 1, 2.5, 10, 99, 120, 1e4, 7.5e6};
    const double widths[] = {1, 7.5, 20, 55};
    const int32_t lengths[] = {1, 10, 99, 240, 400, 1920, 100000};
    int plans = 0;
    for (double tMin : minima)
        for (double span : spans)
            for (double w : widths)
                for (int32_t L : lengths) {
                    const double tMax = tMin + span;
                    const VGuiGraphAxisSteps plan = vguiChooseAxisSteps(tMin, tMax, w, L);
                    if (!plan.valid)
                        continue;
                    ++plans;
                    SCOPED_TRACE(testing::Message() << "[" << tMin << ", " << tMax << "] W " << w << " L " << L);
                    const double R = tMax - tMin;
                    const double s0 = L / w > 12 ? R / 12 : w * R / L;
                    const double tol = kVGuiGraphAxisStepTolerance * plan.step;
                    ASSERT_TRUE(plan.multiplier == 1 || plan.multiplier == 2 || plan.multiplier == 5 ||
                                plan.multiplier == 10);
                    EXPECT_GE(plan.step, s0 * (1 - 2 * kVGuiGraphAxisStepTolerance));
                    if (plan.multiplier > 1) {
                        const int previous = plan.multiplier == 2 ? 1 : plan.multiplier == 5 ? 2 : 5;
                        EXPECT_LT(previous * plan.power, s0);
                    }
                    EXPECT_GT(plan.power * std::sqrt(10.0), s0 * (1 - 1e-12));
                    EXPECT_LE(plan.power / std::sqrt(10.0), s0 * (1 + 1e-12));
                    EXPECT_LE(plan.count(), 14);
                    if (plan.count() > 0) {
                        EXPECT_GE(plan.first * plan.step, tMin - tol);
                        EXPECT_LE(plan.last * plan.step, tMax + tol);
                    }
                    EXPECT_LE((plan.first - 1) * plan.step, tMin + tol);
                    EXPECT_GE((plan.last + 1.0) * plan.step, tMax - tol);
                }
    EXPECT_GT(plans, 2000);
}

} // namespace
