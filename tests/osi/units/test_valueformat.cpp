/*
 * Checks complete value texts: number, suffix and unit in the linear format, and a level with its
 * reference in the decibel format. Multiplying a format changes its unit in both classes, but
 * rescales the reference only in the decibel one. The cases reach format through the common base
 * class, so the virtual call is exercised along the way.
 */
#include "covalueformat.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

OsiCompositeUnitLabel units(const char* name) { return OsiCompositeUnitLabel(OsiUnitLabel(name, 1)); }

struct Case
{
    double value;
    int precision;
    const char* expected;
};

// Takes the base class so that both formats share it, and copies each text before comparing.
void expectTexts(const OsiValueFormat& f, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(std::string(f.format(c.value, c.precision)), c.expected) << c.value << " at " << c.precision;
}

TEST(LinearFormat, NumberSuffixAndUnit)
{
    // The suffix stands directly before the unit. Without a suffix the space still parts number
    // and unit, as in 0 V.
    expectTexts(OsiLinearFormat(units("V")), {
        {0.0123, 3, "12.3 mV"}, {-2500.0, 3, "-2.5 kV"}, {0.0, 3, "0 V"}, {2.0e-13, 3, "200 fV"},
        {1.0e15, 3, "1e+15 V"}, {999.99, 3, "1e+03 V"}, {123456.0, 6, "123.456 kV"},
    });
    expectTexts(OsiLinearFormat(units("Hz")), {{1500.0, 3, "1.5 kHz"}, {250.0, 3, "250 Hz"}});
    expectTexts(OsiLinearFormat(OsiCompositeUnitLabel()), {{1500.0, 3, "1.5 k"}, {7.0, 3, "7 "}});
    expectTexts(OsiLinearFormat(OsiCompositeUnitLabel(OsiUnitLabel("m", 1), OsiUnitLabel("s", 2))),
                {{9.81, 3, "9.81 m/s\xC2\xB2"}});
}

TEST(LinearFormat, MultiplyByChangesOnlyTheUnit)
{
    OsiLinearFormat f(units("V"));
    // The factor 1000 leaves the number alone: 1500 still prints as 1.5 k, now with Vs behind it.
    f.multiplyBy(1000.0, units("s"));
    expectTexts(f, {{1500.0, 3, "1.5 kVs"}, {2.0, 3, "2 Vs"}});
    // The unit s^-1 cancels the s added before.
    f.multiplyBy(0.5, OsiCompositeUnitLabel(OsiUnitLabel("s", -1)));
    expectTexts(f, {{2.0, 3, "2 V"}});
}

TEST(DecibelFormat, LevelsAgainstTheReference)
{
    // The arguments are unit, reference, power flag and a flag for values already in dB.
    // Amplitudes use 20 log10(value / reference), so 2 against 1 gives 6.02.
    expectTexts(OsiDecibelFormat(units("V"), 1.0, false, false), {
        {2.0, 3, "6.02 dB[re 1 V]"}, {100.0, 3, "40 dB[re 1 V]"}, {0.5, 4, "-6.021 dB[re 1 V]"},
        {1.0, 3, "0 dB[re 1 V]"}, {kInf, 3, "inf dB[re 1 V]"},
    });
    // With the power flag the factor is 10, so 100 gives 20 dB instead of 40.
    expectTexts(OsiDecibelFormat(units("V"), 1.0, true, false), {{100.0, 3, "20 dB[re 1 V]"}});
    expectTexts(OsiDecibelFormat(units("V"), 0.001, false, false), {{2.0e-3, 3, "6.02 dB[re 1 mV]"}});
    // 1 / 20e-6 is 50000, and 20 log10(50000) is 93.98, which rounds to 94 at 3 digits. The
    // reference is itself printed with a suffix.
    expectTexts(OsiDecibelFormat(units("Pa"), 20e-6, false, false), {{1.0, 3, "94 dB[re 20 uPa]"}});
    expectTexts(OsiDecibelFormat(OsiCompositeUnitLabel(), 1.0, false, false), {{10.0, 3, "20 dB[re 1 ]"}});
    expectTexts(OsiDecibelFormat(units("W"), 1500.0, true, false), {{15000.0, 3, "10 dB[re 1.5 kW]"}});
}

TEST(DecibelFormat, ValuesAlreadyInDb)
{
    // Values already in dB are printed without a logarithm, so zero and negative ones are valid
    // here.
    expectTexts(OsiDecibelFormat(units("V"), 1.0, false, true), {
        {-3.0, 3, "-3 dB[re 1 V]"}, {0.0, 3, "0 dB[re 1 V]"}, {-120.5, 4, "-120.5 dB[re 1 V]"},
        {12.0, 3, "12 dB[re 1 V]"}, {kNaN, 3, "<Can't display>"},
    });
    // A reference of zero is refused even though no logarithm is needed.
    expectTexts(OsiDecibelFormat(units("V"), 0.0, false, true), {{-3.0, 3, "<Can't display>"}});
}

TEST(DecibelFormat, WhatCannotBeShown)
{
    const char* const none = "<Can't display>";
    // Zero, negative values and NaN have no level, so a fixed text takes the place of number and
    // unit. Positive infinity does have one, as shown above.
    expectTexts(OsiDecibelFormat(units("V"), 1.0, false, false), {
        {0.0, 3, none}, {-1.0, 3, none}, {-kInf, 3, none}, {kNaN, 3, none},
    });
    for (double reference : {0.0, -1.0, kNaN})
        expectTexts(OsiDecibelFormat(units("V"), reference, true, false), {{1.0, 3, none}, {100.0, 3, none}});
}

TEST(DecibelFormat, MultiplyByScalesTheReference)
{
    OsiDecibelFormat f(units("V"), 1.0, false, false);
    // The reference grows from 1 to 1000, so 2000 is now twice the reference and gives 6.02 dB.
    f.multiplyBy(1000.0, units("s"));
    EXPECT_EQ(f.referenceValue(), 1000.0);
    expectTexts(f, {{2000.0, 3, "6.02 dB[re 1 kVs]"}});

    // A reference turned negative is tested on every call.
    f.multiplyBy(-1.0, OsiCompositeUnitLabel());
    expectTexts(f, {{2000.0, 3, "<Can't display>"}});
}

TEST(ValueFormat, CopiesAndUseThroughTheBase)
{
    OsiDecibelFormat original(units("V"), 0.001, true, false);
    // Copies are made from a const and from a non-const source, since C++ may choose different
    // constructors for the two.
    const OsiDecibelFormat& constant = original;
    OsiDecibelFormat fromConst(constant);
    OsiDecibelFormat fromMutable(original);
    // Changing the original after copying would reveal shared state. The copies must still give 10
    // log10(0.01 / 0.001) = 10 dB against 1 mV.
    original.multiplyBy(1000.0, units("s"));
    for (const OsiDecibelFormat* f : {&fromConst, &fromMutable}) {
        EXPECT_TRUE(f->isPower());
        EXPECT_FALSE(f->isValueInDb());
        expectTexts(*f, {{0.01, 3, "10 dB[re 1 mV]"}});
    }

    OsiLinearFormat linear(units("A"));
    OsiLinearFormat linearCopy(linear);
    linear.multiplyBy(1.0, units("s"));
    expectTexts(linearCopy, {{3.0, 3, "3 A"}});
    EXPECT_TRUE(linearCopy.unitLabel() == units("A"));

    // Created and deleted through the base, as the graph axes do.
    std::unique_ptr<OsiValueFormat> formats[] = {
        std::unique_ptr<OsiValueFormat>(new OsiLinearFormat(units("Hz"))),
        std::unique_ptr<OsiValueFormat>(new OsiDecibelFormat(units("Hz"), 1.0, false, false)),
    };
    // The same call acts by class: the linear format still prints 100, while the decibel reference
    // becomes 10 and 20 log10(100 / 10) gives 20.
    for (auto& f : formats)
        f->multiplyBy(10.0, units("s"));
    EXPECT_EQ(std::string(formats[0]->format(100.0, 3)), "100 Hzs");
    EXPECT_EQ(std::string(formats[1]->format(100.0, 3)), "20 dB[re 10 Hzs]");

    // The text returned is the object's own, replaced by the next call.
    const string_ext<char>& last = formats[0]->format(1.0, 3);
    formats[0]->format(2.0, 3);
    EXPECT_EQ(last, "2 Hzs");
}

} // namespace
