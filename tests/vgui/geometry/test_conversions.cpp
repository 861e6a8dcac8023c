// The checked conversions of doubles to 32- and 64-bit integers: values that
// are not finite or do not fit are reported, never converted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "vguibase.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const int32_t kMax = std::numeric_limits<int32_t>::max();
const int32_t kMin = std::numeric_limits<int32_t>::min();
// Preset into the output before each call. Finding it unchanged afterwards proves that a refused
// value wrote nothing.
const int32_t kUntouched = 12345;

// Where fits is false, expected is not used and the rows just hold 0.
struct Case
{
    double value;
    bool fits;
    int32_t expected;
};

// The range is judged after the fraction is cut, so the accepted values lie strictly between -2^31
// - 1 and 2^31. -2147483648.9 becomes kMin, while -2147483649.0 is refused.
TEST(VGuiConversionTest, TruncToIntCutsTowardZeroAndReportsWhatDoesNotFit)
{
    const Case cases[] = {
        {0.0, true, 0},
        {-0.0, true, 0},
        {2.9, true, 2},
        {-2.9, true, -2},
        {0.5, true, 0},
        {-0.5, true, 0},
        {std::numeric_limits<double>::denorm_min(), true, 0},
        {2147483647.0, true, kMax},
        {2147483647.9, true, kMax},
        {2147483648.0, false, 0},
        {-2147483648.0, true, kMin},
        {-2147483648.9, true, kMin},
        {-2147483649.0, false, 0},
        {1e300, false, 0},
        {-1e300, false, 0},
        {kInf, false, 0},
        {-kInf, false, 0},
        {kNaN, false, 0},
        {-kNaN, false, 0},
    };
    for (const Case& c : cases) {
        int32_t out = kUntouched;
        EXPECT_EQ(vguiTruncToInt(c.value, out), c.fits) << c.value;
        EXPECT_EQ(out, c.fits ? c.expected : kUntouched) << c.value;
    }
}

// Here the range is judged after rounding, which shifts both limits by a half. 2147483647.4 fits
// and 2147483647.5 does not, yet -2147483648.5 does, because its tie goes to the even -2^31.
TEST(VGuiConversionTest, RoundToIntTakesTiesToEvenAndReportsWhatDoesNotFit)
{
    const Case cases[] = {
        {0.5, true, 0},
        {1.5, true, 2},
        {2.5, true, 2},
        {-0.5, true, 0},
        {-1.5, true, -2},
        {-2.5, true, -2},
        {2.4999999999999996, true, 2},
        {2.6, true, 3},
        {-2.6, true, -3},
        {2147483646.5, true, 2147483646},
        {2147483647.0, true, kMax},
        {2147483647.4, true, kMax},
        // Rounds to 2^31, which does not fit.
        {2147483647.5, false, 0},
        {2147483648.0, false, 0},
        {-2147483648.0, true, kMin},
        // Ties to even: -2^31.
        {-2147483648.5, true, kMin},
        {-2147483648.6, false, 0},
        {-2147483649.0, false, 0},
        {kInf, false, 0},
        {-kInf, false, 0},
        {kNaN, false, 0},
    };
    for (const Case& c : cases) {
        int32_t out = kUntouched;
        // std::fixed keeps the digits that matter in a failure message; the default format would
        // show 2147483647.4 as 2.14748e+09.
        EXPECT_EQ(vguiRoundToInt(c.value, out), c.fits) << std::fixed << c.value;
        EXPECT_EQ(out, c.fits ? c.expected : kUntouched) << std::fixed << c.value;
    }
}

TEST(VGuiConversionTest, TruncToInt64CoversTheWholeRange)
{
    // 2^63 is exact as a double but the largest int64_t, 2^63 - 1, is not, so the upper limit has
    // to be exclusive. The next double below is 1024 less, 9223372036854774784, and is the largest
    // that fits.
    const double two63 = 9223372036854775808.0;
    const struct
    {
        double value;
        bool fits;
        int64_t expected;
    } cases[] = {
        {-2.9, true, -2},
        {1e18, true, 1000000000000000000LL},
        {std::nextafter(two63, 0.0), true, 9223372036854774784LL},
        {two63, false, 0},
        {-two63, true, std::numeric_limits<int64_t>::min()},
        {std::nextafter(-two63, -kInf), false, 0},
        {kInf, false, 0},
        {-kInf, false, 0},
        {kNaN, false, 0},
    };
    for (const auto& c : cases) {
        // A preset that no row expects, so an unwanted write shows.
        int64_t out = 777;
        EXPECT_EQ(vguiTruncToInt64(c.value, out), c.fits) << std::fixed << c.value;
        EXPECT_EQ(out, c.fits ? c.expected : 777) << std::fixed << c.value;
    }
}

// These forms return the number directly and have no way to report a misfit: 2147483648.0 gives
// kMax just as a fitting 2147483647.9 does. Callers who need the difference have to use the
// checked forms.
TEST(VGuiConversionTest, SaturatingFormsClampAndTakeNaNToZero)
{
    // Both results stand side by side because they can differ at the limits too: -2147483647.5 is
    // cut to -2147483647 but rounds to the even kMin.
    const struct
    {
        double value;
        int32_t truncated, rounded;
    } cases[] = {
        {kNaN, 0, 0},
        {kInf, kMax, kMax},
        {-kInf, kMin, kMin},
        {1e300, kMax, kMax},
        {-1e300, kMin, kMin},
        {2147483647.9, kMax, kMax},
        {2147483647.4, kMax, kMax},
        {2147483646.5, 2147483646, 2147483646},
        {2147483648.0, kMax, kMax},
        {-2147483648.9, kMin, kMin},
        {-2147483649.0, kMin, kMin},
        {-2147483647.5, -2147483647, kMin},
        {2.5, 2, 2},
        {3.5, 3, 4},
        {-2.5, -2, -2},
        {-2.9, -2, -3},
        {0.49, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vguiSaturatingTruncToInt(c.value), c.truncated) << std::fixed << c.value;
        EXPECT_EQ(vguiSaturatingRoundToInt(c.value), c.rounded) << std::fixed << c.value;
    }
}

} // namespace
