// Filter sections: the peaking and shelving magnitudes against the
// responses computed here from their definitions, what they give where the
// response is not defined (never a NaN), and the description texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vguifiltersection.h"

namespace {

// These values break naive arithmetic in different ways. The reciprocal of kDenormal overflows to
// infinity, while that of kMax is still a denormal above 0, so an inverse gain can stop being
// finite although the gain itself is.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kMax = std::numeric_limits<double>::max();
const double kDenormal = std::numeric_limits<double>::denorm_min();

// The peaking response as defined: g, then Qn and Qd by whether g > 1, and
// the quotient ((u a - a v)^2 + (u v + a^2)^2) / (v^2 + a^2)^2.
double peakingResponse(double f, double f0, double q, double gain, bool inverse)
{
    // The inverse response is the response to the reciprocal gain, so everything below works on g
    // alone.
    const double g = inverse ? 1.0 / gain : gain;
    // With Q at 0 both u and v would be infinite or NaN and the quotient would be NaN, so the flat
    // gain is returned first.
    if (q == 0.0)
        return g;
    // Dividing on one side only keeps qd / qn equal to g in both cases. Q 15 and g 2 give 7.5 and
    // 15, g 0.5 gives 15 and 7.5. At the centre a is 0 and the quotient shrinks to u / v = qd /
    // qn, which is the gain.
    const double qn = g > 1.0 ? q / g : q;
    const double qd = g > 1.0 ? q : g * q;
    const double w = f / f0;
    // Zero at the centre and dominant far from it, where numerator and denominator both tend to
    // a^4 and the response to 1.
    const double a = w * w - 1.0;
    const double u = w / qn;
    const double v = w / qd;
    // This is the squared size of (a + iu)(a - iv), so the root of the quotient is |a + iu| / |a +
    // iv|. The sign of Q drops out, because u and v change sign together.
    const double numerator = (u * a - a * v) * (u * a - a * v) + (u * v + a * a) * (u * v + a * a);
    const double denominator = (v * v + a * a) * (v * v + a * a);
    return std::sqrt(numerator / denominator);
}

// Takes Q before F0, whereas the four-argument magnitude takes the frequency, F0, Q and then the
// gain. The section is on the heap and the caller has to end its use with release().
VGuiParametricFilterSection* newPeaking(double q, double f0, double g)
{
    auto* section = new VGuiParametricFilterSection();
    section->Q = q;
    section->F0 = f0;
    section->G = g;
    return section;
}

// The slope is the exponent of f / F0, and high chooses the side of the corner on which it
// applies. The caller calls release() here too.
VGuiShelvingFilterSection* newShelving(double f0, double slope, bool high)
{
    auto* section = new VGuiShelvingFilterSection();
    section->F0 = f0;
    section->slope = slope;
    section->high = high;
    return section;
}

// Seeds the text with start before the call, so a test can tell appending from overwriting.
std::string describe(const VGuiGenericFilterSection& section, const char* start = "")
{
    string_ext<char> text;
    text = start;
    section.description(text);
    return text;
}

TEST(VGuiParametricFilterSectionTest, MagnitudeFollowsTheDefinition)
{
    // The rows cover lift, cut, strong gains both ways, a gain of 1 and a negative Q, which has to
    // give the same magnitude as the positive one.
    const struct
    {
        double q, f0, g;
    } sections[] = {{15, 1000, 2}, {15, 1000, 0.5}, {0.7, 100, 10}, {2, 5000, 0.01}, {1, 440, 1}, {-3, 200, 4}};
    // Multiples of F0, so each section is probed at the same places on its curve. The centre
    // itself is left to the next test.
    const double ratios[] = {0.001, 0.1, 0.5, 0.9, 0.99, 1.01, 1.5, 3, 22.05, 1000};
    for (const auto& s : sections) {
        VGuiParametricFilterSection* section = newPeaking(s.q, s.f0, s.g);
        // Calling through the base class checks the two-argument form as code that knows only the
        // generic section uses it.
        const VGuiGenericFilterSection& generic = *section;
        for (double ratio : ratios) {
            const double f = ratio * s.f0;
            for (bool inverse : {false, true}) {
                const double expected = peakingResponse(f, s.f0, s.q, s.g, inverse);
                // The tolerance scales with the expected value, so a magnitude near 0.01 is held
                // as tightly as one near 10.
                EXPECT_NEAR(generic.magnitude(f, inverse), expected, 1e-12 * expected)
                    << "Q " << s.q << " F0 " << s.f0 << " G " << s.g << " f " << f << " inverse " << inverse;
            }
            // Compared exactly: the stored fields and the passed arguments have to lead to the
            // same computation, with inverse meaning nothing more than 1 / G.
            EXPECT_EQ(section->magnitude(f, s.f0, s.q, s.g), section->magnitude(f, false));
            EXPECT_EQ(section->magnitude(f, s.f0, s.q, 1.0 / s.g), section->magnitude(f, true));
        }
        section->release();
    }
}

TEST(VGuiParametricFilterSectionTest, GainAtTheCentreAndOneFarFromIt)
{
    for (double g : {2.0, 0.5, 10.0, 0.1, 1.0}) {
        VGuiParametricFilterSection* section = newPeaking(15, 1000, g);
        EXPECT_DOUBLE_EQ(section->magnitude(1000, false), g) << g;
        EXPECT_DOUBLE_EQ(section->magnitude(1000, true), 1.0 / g) << g;
        // Two decades away the rest of the peak is tiny. For g 10 at 100000 Hz, a is 9999 and u is
        // 100 / 1.5 = 66.7, which leaves the magnitude about 2e-5 above 1.
        EXPECT_NEAR(section->magnitude(100000, false), 1.0, 1e-3) << g;
        EXPECT_NEAR(section->magnitude(10, false), 1.0, 1e-3) << g;
        section->release();
    }
    // Q = 0: a flat gain, also at 0 Hz.
    VGuiParametricFilterSection* flat = newPeaking(0, 1000, 3);
    for (double f : {0.0, 1.0, 1000.0, 1e6}) {
        EXPECT_EQ(flat->magnitude(f, false), 3.0) << f;
        EXPECT_EQ(flat->magnitude(f, true), 1.0 / 3.0) << f;
    }
    flat->release();
}

TEST(VGuiParametricFilterSectionTest, EdgesOfTheRanges)
{
    // Each row holds Q, F0, G, the frequency, the inverse flag and the expected magnitude. The
    // denormal gain counts as undefined only because its reciprocal overflows to infinity.
    const struct
    {
        const char* what;
        double q, f0, g, f;
        bool inverse;
        double expected;
    } cases[] = {
        // 0 Hz passes unchanged, also for a gain of 0 (the design's v = 0 / 0).
        {"0 Hz, lift", 15, 1000, 2, 0, false, 1},
        {"0 Hz, cut", 15, 1000, 0.5, 0, true, 1},
        {"0 Hz, gain 0", 15, 1000, 0, 0, false, 1},
        // A gain of 0 is 0 above 0 Hz (the design's quotient gives inf / inf).
        {"gain 0 at F0", 15, 1000, 0, 1000, false, 0},
        {"gain 0 beside F0", 15, 1000, 0, 22050, false, 0},
        {"gain 0, Q 0", 0, 1000, 0, 500, false, 0},
        {"gain -0, Q 0", 0, 1000, -0.0, 500, false, 0},
        // Not defined: 1.
        {"inverse of gain 0", 15, 1000, 0, 1000, true, 1},
        {"gain below 0", 15, 1000, -2, 1000, false, 1},
        {"inverse of a gain below 0", 15, 1000, -2, 1000, true, 1},
        {"F0 0", 15, 0, 2, 1000, false, 1},
        {"F0 below 0", 15, -1000, 2, 1000, false, 1},
        {"frequency below 0", 15, 1000, 2, -1000, false, 1},
        {"frequency inf", 15, 1000, 2, kInf, false, 1},
        {"frequency NaN", 15, 1000, 2, kNaN, false, 1},
        {"F0 inf", 15, kInf, 2, 1000, false, 1},
        {"F0 NaN", 15, kNaN, 2, 1000, false, 1},
        {"Q inf", kInf, 1000, 2, 1000, false, 1},
        {"Q NaN", kNaN, 1000, 2, 1000, false, 1},
        {"gain inf", 15, 1000, kInf, 1000, false, 1},
        {"gain NaN", 15, 1000, kNaN, 1000, true, 1},
        {"inverse of a denormal gain", 15, 1000, kDenormal, 1000, true, 1},
    };
    for (const auto& c : cases) {
        VGuiParametricFilterSection* section = newPeaking(c.q, c.f0, c.g);
        // Exact comparison, since these results are fixed values and not computed approximations.
        // A result of -0 would also pass as 0.
        EXPECT_EQ(section->magnitude(c.f, c.inverse), c.expected) << c.what;
        section->release();
    }
}

// Over every combination of awkward values the magnitude is a number from
// 0 up, and where the response is defined it lies between 1 and the gain
// (where the double quotient overflows, the design's formula gives NaN).
TEST(VGuiParametricFilterSectionTest, NeverNaNAndBetweenOneAndTheGain)
{
    // Sixteen values in four nested loops, each with both inverse settings, make 131072 calls.
    const double values[] = {0.0,  -0.0, kDenormal, 1e-300, 1e-5, 0.5, 1.0, 2.0,  1e5,
                             1e300, kMax, kInf,     -kInf,  kNaN, -1.0, -1e300};
    // One local section serves every call, because frequency, F0, Q and gain all come in as
    // arguments. It is not made with new, so it is not released.
    VGuiParametricFilterSection section;
    int defined = 0;
    for (double f : values)
        for (double f0 : values)
            for (double q : values)
                for (double gain : values)
                    for (bool inverse : {false, true}) {
                        const double m = section.magnitude(f, f0, q, inverse ? 1.0 / gain : gain);
                        // An ASSERT ends the test at the first bad combination instead of printing
                        // a message for thousands of them.
                        ASSERT_TRUE(std::isfinite(m) && m >= 0.0)
                            << m << " at f " << f << " F0 " << f0 << " Q " << q << " G " << gain << " inverse "
                            << inverse;
                        const double g = inverse ? 1.0 / gain : gain;
                        // The conditions for a defined response. Q may be negative or 0, and g is
                        // tested after the reciprocal, so an infinite gain counts when inverted (g
                        // is 0) and a gain of 0 does not.
                        if (std::isfinite(f) && f >= 0.0 && std::isfinite(f0) && f0 > 0.0 && std::isfinite(q) &&
                            std::isfinite(g) && g >= 0.0) {
                            ++defined;
                            // The bounds get a slack of a few units in the last place for
                            // rounding. For g equal to kMax the upper bound overflows to infinity,
                            // which does no harm because m is already known to be finite.
                            const double low = std::fmin(1.0, g) * (1 - 1e-15);
                            const double high = std::fmax(1.0, g) * (1 + 1e-15);
                            ASSERT_TRUE(m >= low && m <= high) << m << " at f " << f << " F0 " << f0 << " Q " << q
                                                               << " g " << g;
                        }
                    }
    // Guards against a condition above that never holds, which would leave the bounds unchecked.
    // The present values give 11 * 9 * 13 * 21 = 27027 defined cases.
    EXPECT_GT(defined, 1000);
}

TEST(VGuiParametricFilterSectionTest, ExtremeButFiniteParameters)
{
    // Far above and below the centre: 1, where the design's double
    // quotient overflows (inf / inf).
    EXPECT_DOUBLE_EQ(VGuiParametricFilterSection().magnitude(1e300, 1e-300, 15, 2), 1.0);
    // The ratio f / F0 overflows to infinity here, and in the next check it underflows to 0. Both
    // ends of the curve have to give 1.
    EXPECT_DOUBLE_EQ(VGuiParametricFilterSection().magnitude(kMax, kDenormal, 15, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(VGuiParametricFilterSection().magnitude(kDenormal, kMax, 15, 0.5), 1.0);
    // Shows why the expected values here are written out: the ratio is infinite, u a - a v becomes
    // inf - inf, and the reference function itself returns NaN.
    EXPECT_TRUE(std::isnan(peakingResponse(1e300, 1e-300, 15, 2, false)));
    // At the centre the gain, however narrow or huge.
    EXPECT_DOUBLE_EQ(VGuiParametricFilterSection().magnitude(1000, 1000, kDenormal, 1e300), 1e300);
    // In the plain formula u is 1e-300 and v about 1, so (u v)^2 underflows to 0 and the gain
    // would be lost.
    EXPECT_DOUBLE_EQ(VGuiParametricFilterSection().magnitude(1000, 1000, 1e300, 1e-300), 1e-300);
}

// On its active side a shelf gives (f / F0)^slope and on the other side 1. With the corner at 1000
// Hz, a low shelf of slope 2 gives 0.5^2 = 0.25 at 500 Hz, and a high shelf of slope -0.5 gives
// 100^-0.5 = 0.1 at 100000 Hz.
TEST(VGuiShelvingFilterSectionTest, MagnitudeBeyondAndBeforeTheCorner)
{
    const struct
    {
        bool high;
        double slope, f, expected;
    } cases[] = {
        {true, 1, 10000, 10},    {true, 1, 1000, 1},      {true, 1, 999, 1},       {true, 1, 0, 1},
        {true, 1, 2000, 2},      {true, -0.5, 100000, 0.1}, {true, 0.6, 10000, std::pow(10.0, 0.6)},
        {false, 1, 100, 0.1},    {false, 1, 1000, 1},     {false, 1, 1e6, 1},      {false, -1, 100, 10},
        {false, 2, 500, 0.25},   {true, 0, 5000, 1},
    };
    for (const auto& c : cases) {
        VGuiShelvingFilterSection* section = newShelving(1000, c.slope, c.high);
        const VGuiGenericFilterSection& generic = *section;
        EXPECT_DOUBLE_EQ(generic.magnitude(c.f, false), c.expected)
            << (c.high ? "high" : "low") << " slope " << c.slope << " f " << c.f;
        // The inverse is the reciprocal, so the 0.1 of a low shelf at 100 Hz becomes 10.
        EXPECT_DOUBLE_EQ(generic.magnitude(c.f, true), 1.0 / c.expected)
            << (c.high ? "high" : "low") << " slope " << c.slope << " f " << c.f;
        // The three-argument form has no parameter for the side, so it still depends on the
        // section's own high field.
        EXPECT_EQ(section->magnitude(c.f, 1000, c.slope), section->magnitude(c.f, false));
        section->release();
    }
    // Exactly 1 at the corner, whatever the slope.
    for (bool high : {true, false})
        for (double slope : {-9.0, -0.3, 0.0, 0.6, 9.0}) {
            // 123.4 has no exact binary form, but the same double divided by itself is exactly 1,
            // and 1 to any finite power is 1. That allows exact comparison.
            VGuiShelvingFilterSection* section = newShelving(123.4, slope, high);
            EXPECT_EQ(section->magnitude(123.4, false), 1.0);
            EXPECT_EQ(section->magnitude(123.4, true), 1.0);
            section->release();
        }
}

TEST(VGuiShelvingFilterSectionTest, EdgesOfTheRanges)
{
    // Two rules meet here: a defined result too large for a double is capped at kMax and never
    // infinite, while undefined input gives 1. At 0 Hz a low shelf raises 0 to the slope, so slope
    // 0 gives 1, and a high shelf is still before its corner.
    const struct
    {
        const char* what;
        bool high;
        double f0, slope, f;
        bool inverse;
        double expected;
    } cases[] = {
        // A low shelf at 0 Hz: 0 for a rising slope, the pole of a falling
        // one as the largest double.
        {"low shelf at 0 Hz, slope 1", false, 1000, 1, 0, false, 0},
        {"low shelf at 0 Hz, slope -1", false, 1000, -1, 0, false, kMax},
        {"low shelf at 0 Hz, inverse of slope 1", false, 1000, 1, 0, true, kMax},
        {"low shelf at -0 Hz, slope -1", false, 1000, -1, -0.0, false, kMax},
        {"low shelf at 0 Hz, slope 0", false, 1000, 0, 0, false, 1},
        {"high shelf at 0 Hz", true, 1000, -9, 0, false, 1},
        {"overflowing power", true, 1e-300, 9, 1e300, false, kMax},
        {"underflowing power", true, 1e-300, -9, 1e300, false, 0},
        {"ratio beyond a double", true, kDenormal, 2, kMax, false, kMax},
        // Not defined: 1.
        {"corner 0, high", true, 0, 1, 1000, false, 1},
        {"corner 0, low", false, 0, -1, 0, false, 1},
        {"corner below 0", true, -1000, 1, 2000, false, 1},
        {"frequency below 0", false, 1000, 0.5, -10, false, 1},
        {"frequency inf", true, 1000, 1, kInf, false, 1},
        {"frequency NaN", false, 1000, 1, kNaN, false, 1},
        {"corner inf", false, kInf, 1, 1000, false, 1},
        {"corner NaN", true, kNaN, 1, 1000, false, 1},
        {"slope inf", true, 1000, kInf, 2000, false, 1},
        {"slope NaN", false, 1000, kNaN, 100, true, 1},
    };
    for (const auto& c : cases) {
        VGuiShelvingFilterSection* section = newShelving(c.f0, c.slope, c.high);
        EXPECT_EQ(section->magnitude(c.f, c.inverse), c.expected) << c.what;
        section->release();
    }
}

TEST(VGuiShelvingFilterSectionTest, NeverNaN)
{
    const double values[] = {0.0, -0.0, kDenormal, 1e-300, 0.1, 1.0, 10.0, 1e300, kMax, kInf, -kInf, kNaN, -1.0};
    for (bool high : {true, false}) {
        VGuiShelvingFilterSection section;
        // Set on the section because the call below passes only frequency, corner and slope.
        // Thirteen values in three loops give 2197 calls for each side.
        section.high = high;
        for (double f : values)
            for (double f0 : values)
                for (double slope : values) {
                    const double m = section.magnitude(f, f0, slope);
                    ASSERT_TRUE(std::isfinite(m) && m >= 0.0)
                        << m << (high ? " high" : " low") << " f " << f << " F0 " << f0 << " slope " << slope;
                }
    }
}

TEST(VGuiFilterSectionTest, Descriptions)
{
    // The sections are created while the table is built, so each row owns one until the loop
    // releases it. Numbers keep three significant digits and take a suffix after a space: 12345
    // becomes "12.3 k" and 0.707 becomes "707 m". The space stays when there is no suffix, hence
    // "Q=15 ,".
    const struct
    {
        VGuiGenericFilterSection* section;
        const char* expected;
    } cases[] = {
        // 20 log10 2 = 6.0206 dB; 1000 Hz takes the suffix k.
        {newPeaking(15, 1000, 2), ",Q=15 ,Fo=1 kHz,G=6.02 dB"},
        {newPeaking(0.707, 250, 0.5), ",Q=707 m,Fo=250 Hz,G=-6.02 dB"},
        {newPeaking(0, 12345, 1), ",Q=0 ,Fo=12.3 kHz,G=0 dB"},
        // A gain of 0 is -inf dB; a gain below 0 or not a number has no
        // level, shown as "nan" whatever the sign bit.
        {newPeaking(15, 1000, 0), ",Q=15 ,Fo=1 kHz,G=-inf dB"},
        {newPeaking(15, 1000, -2), ",Q=15 ,Fo=1 kHz,G=nan dB"},
        {newPeaking(15, 1000, -kNaN), ",Q=15 ,Fo=1 kHz,G=nan dB"},
        {newPeaking(-kNaN, kInf, kInf), ",Q=nan ,Fo=inf Hz,G=inf dB"},
        // The slope takes an engineering suffix too.
        {newShelving(100, 0.6, true), ",Fo=100 Hz,Slope=600 m"},
        {newShelving(20000, -9, false), ",Fo=20 kHz,Slope=-9 "},
        {newShelving(0, kNaN, true), ",Fo=0 Hz,Slope=nan "},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT, so that a mismatch does not leave the loop before this
        // section and the later ones are released.
        EXPECT_EQ(describe(*c.section), c.expected);
        // Appended to what the text holds.
        EXPECT_EQ(describe(*c.section, "x=1"), std::string("x=1") + c.expected);
        c.section->release();
    }
}

} // namespace
