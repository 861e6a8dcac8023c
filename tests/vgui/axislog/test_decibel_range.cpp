// The shown ranges of the decibel axis over dB values and over magnitudes,
// without a draw context.
#include "vguidecibelaxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DecibelValueShownRange, PaddingAndNarrowRanges)
{
    struct Row
    {
        double maximum, minimum;
        bool pad;
        double top, bottom;
    };
    // Padding adds a tenth of the range at each end: 60 dB gives 6 on both sides. The last row is
    // exactly 0.01 wide, which is not narrower than the limit, so it stays as it is.
    const Row rows[] = {
        {0, -60, true, 6, -66},
        {0, -60, false, 0, -60},
        // Narrower than 0.01 dB: the maximum plus and minus 1 dB, padded
        // or not.
        {-3, -3.005, true, -2, -4},
        {-3, -3.005, false, -2, -4},
        {12, 12, true, 13, 11},
        // Inverted: narrower than nothing.
        {-10, 10, true, -9, -11},
        {0.01, 0, false, 0.01, 0},
    };
    for (const Row& r : rows) {
        double top = 0, bottom = 0;
        ASSERT_TRUE(vguiDecibelValueShownRange(r.maximum, r.minimum, r.pad, top, bottom))
            << r.maximum << " " << r.minimum;
        EXPECT_NEAR(top, r.top, 1e-12) << r.maximum << " " << r.minimum;
        EXPECT_NEAR(bottom, r.bottom, 1e-12) << r.maximum << " " << r.minimum;
    }
}

TEST(DecibelValueShownRange, RefusesRangesThatCannotBeShown)
{
    // Besides NaN and infinity, two finite pairs fail: 1e308 to -1e308 has a width that overflows,
    // and 1e308 plus or minus 1 is 1e308 again.
    const double rows[][2] = {{kNaN, 0}, {0, kNaN}, {kInf, 0}, {0, -kInf}, {1e308, -1e308}, {1e308, 1e308}};
    for (const auto& r : rows) {
        // The outputs start at a marker value to show that a refusal leaves them unwritten;
        // callers may keep their old range in the same variables.
        double top = -7, bottom = -7;
        EXPECT_FALSE(vguiDecibelValueShownRange(r[0], r[1], true, top, bottom)) << r[0] << " " << r[1];
        EXPECT_EQ(top, -7);
        EXPECT_EQ(bottom, -7);
    }
}

TEST(DecibelMagnitudeShownRange, PaddingAndNarrowRanges)
{
    double top = 0, bottom = 0;
    ASSERT_TRUE(vguiDecibelMagnitudeShownRange(2.001, 2, true, top, bottom));
    EXPECT_NEAR(top, 2.24112, 1e-9);
    EXPECT_NEAR(bottom, 1.78089, 1e-9);
    // About -1 dB to +1 dB around the maximum.
    EXPECT_NEAR(20 * std::log10(top / 2.001), 0.98, 0.005);
    EXPECT_NEAR(20 * std::log10(bottom / 2.001), -1.01, 0.005);

    ASSERT_TRUE(vguiDecibelMagnitudeShownRange(1, 0.001, true, top, bottom));
    // Padding widens the top alone, by a tenth of the range in decades: three decades give 10^0.3,
    // about 1.995. The bottom stays exactly at the given minimum.
    EXPECT_NEAR(top, std::pow(10.0, 0.3), 1e-12);
    EXPECT_EQ(bottom, 0.001);
    ASSERT_TRUE(vguiDecibelMagnitudeShownRange(1, 0.001, false, top, bottom));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 0.001);
    // Inverted.
    ASSERT_TRUE(vguiDecibelMagnitudeShownRange(1, 10, false, top, bottom));
    // An inverted range counts as narrow and is rebuilt around the maximum, so the minimum of 10
    // plays no part.
    EXPECT_NEAR(top, 1.12, 1e-12);
    EXPECT_NEAR(bottom, 0.89, 1e-12);
}

TEST(DecibelMagnitudeShownRange, RefusesRangesThatCannotBeShown)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    // From 1e-308 to 1e308 there are 616 decades, so padding by 61.6 more overflows. For the
    // smallest denormal, 1.12 and 0.89 times the value both round back to it, which leaves an
    // empty range.
    const double rows[][2] = {{0, 1},    {1, 0},        {-1, -2},        {kNaN, 1}, {1, kNaN},
                              {kInf, 1}, {1, kInf},     {1e308, 1e-308}, {tiny, tiny}};
    for (const auto& r : rows) {
        double top = -7, bottom = -7;
        EXPECT_FALSE(vguiDecibelMagnitudeShownRange(r[0], r[1], true, top, bottom)) << r[0] << " " << r[1];
        EXPECT_EQ(top, -7);
        EXPECT_EQ(bottom, -7);
    }
}

} // namespace
