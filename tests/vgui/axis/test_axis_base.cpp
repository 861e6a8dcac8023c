// The axis base: its texts, the dB span and range rules, margins, copies
// and copyAttributes, the counted setters, and the realize frame as the
// logarithmic and decibel axes drive it (ticks of two lengths, labels on
// some of them, the title font's spacing), through a test-only axis.
#include "axis_fixture.h"

#include "conumber.h"
#include "counitlabel.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace vgui_axis_test;

// Comparisons with NaN are false, so a guard such as x <= 0 lets it through; the tests below pass
// it wherever a range or size must be refused.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Written as UTF-8 bytes, so the expected texts do not depend on the encoding of the source file.
const std::string kTimes = "\xC3\x97";

OsiCompositeUnitLabel unit(const char* name)
{
    return OsiCompositeUnitLabel(OsiUnitLabel(name, OsiFraction(1)));
}

TEST(AxisBase, StartsWithTheDefaults)
{
    FakeAxis axis(true);
    ASSERT_NE(axis.axisProperties, nullptr);
    // The axis is the sole owner of the properties it starts with; the reference counts in the
    // copy tests build on this.
    EXPECT_EQ(axis.axisProperties->referenceCount(), 1);
    EXPECT_EQ(axis.axisGrid, nullptr);
    EXPECT_TRUE(axis.units.isEmpty());
    EXPECT_EQ(axis.title, "Title");
    // Until it is placed, the axis has its maximum to the left of its minimum, ten pixels apart.
    EXPECT_EQ(axis.maximumPoint, VGuiPoint(0, 0));
    EXPECT_EQ(axis.minimumPoint, VGuiPoint(10, 0));
    EXPECT_EQ(axis.maximum, 1.0);
    EXPECT_EQ(axis.minimum, -1.0);
    EXPECT_EQ(axis.displayMaximum, 1.0);
    EXPECT_EQ(axis.displayMinimum, -1.0);
    EXPECT_EQ(axis.reference, 1.0);
    EXPECT_EQ(axis.dbSpan, 0.0);
    EXPECT_EQ(axis.maximumDbSpan, 0.0);
    // The span starts pending although it is 0, so a span set before the first decibelRange call
    // takes precedence over the minimum given to that call.
    EXPECT_TRUE(axis.spanPending);
    EXPECT_FALSE(axis.spanFixed);
    EXPECT_FALSE(axis.powerUnits);
    EXPECT_TRUE(axis.horizontal);
    EXPECT_FALSE(FakeAxis(false).horizontal);
    EXPECT_TRUE(axis.padRange);
    EXPECT_EQ(axis.marginAcross, 0);
    EXPECT_EQ(axis.marginAlong, 0);
}

// --- Texts.

TEST(AxisBase, UnitsTextGivesThePowerOfTenBeforeTheUnits)
{
    FakeAxis axis(true);
    const OsiNumberToString number(true);
    // The first check ties the text to the number formatter, the next one to the literal result,
    // so a change in the formatter shows up in the second.
    EXPECT_EQ(axis.unitsText(3, "Hz"), kTimes + " +" + std::string(number.format(1000, 3)) + "Hz");
    EXPECT_EQ(axis.unitsText(3, "Hz"), kTimes + " +1 kHz");
    EXPECT_EQ(axis.unitsText(1, "V"), kTimes + " +10 V");
    EXPECT_EQ(axis.unitsText(-3, "s"), kTimes + " +1 ms");
    // The exponent becomes a number with a prefix: 10^-1 is 100 m, not 0.1. With empty units the
    // text ends after the prefix, or after the space when there is none.
    EXPECT_EQ(axis.unitsText(-1, ""), kTimes + " +100 m");
    EXPECT_EQ(axis.unitsText(1, ""), kTimes + " +10 ");
    // An exponent of 0 adds no factor and leaves the bare units. Null units count as empty, here
    // and in the reference text.
    EXPECT_EQ(axis.unitsText(0, ""), "");
    EXPECT_EQ(axis.unitsText(0, "V"), "V");
    EXPECT_EQ(axis.unitsText(0, nullptr), "");
    EXPECT_EQ(axis.unitsText(2, nullptr), kTimes + " +100 ");
    // Outside text goes in as an argument, never as the format.
    EXPECT_EQ(axis.unitsText(0, "%s%n"), "%s%n");
    EXPECT_EQ(axis.unitsText(3, "%d"), kTimes + " +1 k%d");
}

TEST(AxisBase, DecibelReferenceTextNamesTheReference)
{
    FakeAxis axis(true);
    EXPECT_EQ(axis.dBReferenceText(1000, "V"), "dB [re 1 kV]");
    EXPECT_EQ(axis.dBReferenceText(1, "V"), "dB [re 1 V]");
    EXPECT_EQ(axis.dBReferenceText(0.002, ""), "dB [re 2 m]");
    EXPECT_EQ(axis.dBReferenceText(1, nullptr), "dB [re 1 ]");
}

TEST(AxisBase, UnitsLabelTextIsTheUnitsOwnText)
{
    FakeAxis axis(true);
    EXPECT_EQ(axis.unitsLabelText(), "");
    // The first label is the numerator, the second the denominator with its power; the expected
    // text ends in a superscript two, as UTF-8 bytes.
    axis.units = OsiCompositeUnitLabel(OsiUnitLabel("m", OsiFraction(1)), OsiUnitLabel("s", OsiFraction(2)));
    EXPECT_EQ(axis.unitsLabelText(), "m/s\xC2\xB2");
}

// --- The dB span.

struct SpanCase
{
    bool power;
    // The span held before the call, the minimum-to-maximum ratio passed in, and the span expected
    // afterwards.
    double before, ratio, after;
};

TEST(AxisSpan, SpanFromARatioKeepsOnlyValidSpans)
{
    // The span is -20 log10(ratio), or -10 log10 for power: 0.1 gives 20 or 10 dB. A refused ratio
    // leaves the old span. 1e-9 gives 180 dB and is taken, 1e-10 gives 200 and is not, though as
    // power it gives 100 and is. Ratios above 1 would give negative spans, even 1.0000001.
    const SpanCase cases[] = {
        {false, 60, 1.0, 0},      {false, 60, 0.001, 60},   {false, 60, 0.1, 20},   {true, 60, 0.1, 10},
        {false, 60, 1e-10, 60},   {true, 60, 1e-10, 100},   {true, 60, 1e-20, 60},  {false, 60, 2.0, 60},
        {false, 60, 0.0, 60},     {false, 60, -0.5, 60},    {false, 60, kNaN, 60},  {false, 30, 1e-9, 180},
        {false, 30, 1.0000001, 30}};
    for (const SpanCase& c : cases) {
        FakeAxis axis(true);
        axis.powerUnits = c.power;
        axis.dbSpan = c.before;
        axis.span(c.ratio);
        EXPECT_NEAR(axis.dbSpan, c.after, 1e-9) << "ratio " << c.ratio << " power " << c.power;
    }
    FakeAxis axis(true);
    axis.dbSpan = 60;
    axis.span(1.0);
    // Multiplying log10(1) = 0 by a negative factor gives -0, which the comparison above cannot
    // tell from +0.
    EXPECT_FALSE(std::signbit(axis.dbSpan)) << "a span of 1 is +0";
}

TEST(AxisSpan, SpanAsARatio)
{
    FakeAxis axis(true);
    // A span that is not above 0 has no usable ratio, so 0.001 stands in for it, the ratio of 60
    // dB on amplitudes. Negative spans below get the same.
    EXPECT_EQ(axis.span(), 0.001);
    EXPECT_EQ(axis.maximumSpan(), 0.001);
    axis.dbSpan = -20;
    axis.maximumDbSpan = -5;
    EXPECT_EQ(axis.span(), 0.001);
    EXPECT_EQ(axis.maximumSpan(), 0.001);
    axis.dbSpan = 60;
    axis.maximumDbSpan = 40;
    // The inverse of the conversion above: 10^(-60/20) = 0.001 on amplitudes and 10^(-60/10) =
    // 1e-6 on power, so the same 60 dB covers twice as many decades of power.
    EXPECT_NEAR(axis.span(), 0.001, 1e-15);
    EXPECT_NEAR(axis.maximumSpan(), 0.01, 1e-15);
    axis.powerUnits = true;
    EXPECT_NEAR(axis.span(), 1e-6, 1e-18);
    EXPECT_NEAR(axis.maximumSpan(), 1e-4, 1e-18);
}

TEST(AxisSpan, CalculateDecibelSpan)
{
    FakeAxis log(true, kLogAxis);
    // The order of the ends does not matter; 20 log10(100) = 40 either way.
    EXPECT_NEAR(log.calculateDecibelSpan(100, 1), 40, 1e-12);
    EXPECT_NEAR(log.calculateDecibelSpan(1, 100), 40, 1e-12);
    // A ratio needs two positive numbers. Zero, negative and NaN ends give a span of 0 instead of
    // an infinite or NaN one.
    EXPECT_EQ(log.calculateDecibelSpan(0, 1), 0);
    EXPECT_EQ(log.calculateDecibelSpan(1, -1), 0);
    EXPECT_EQ(log.calculateDecibelSpan(kNaN, 1), 0);
    log.powerUnits = true;
    EXPECT_NEAR(log.calculateDecibelSpan(100, 1), 20, 1e-12);
    FakeAxis linear(true, kLinearAxis);
    EXPECT_NEAR(linear.calculateDecibelSpan(100, 1), 40, 1e-12);
    FakeAxis values(true, kDecibelValueAxis);
    // The values are decibels already, so the span is their plain difference, -3 - (-63) = 60, and
    // negative ends are valid.
    EXPECT_EQ(values.calculateDecibelSpan(-3, -63), 60);
    EXPECT_EQ(values.calculateDecibelSpan(-63, -3), 60);
}

// A fresh log-scale axis with its pending span of 60 dB.
FakeAxis freshLogAxis()
{
    // Returning by value is harmless here: the copy constructor sets the span pending and this
    // function does too, so the result is the same whether or not a copy is made.
    FakeAxis axis(true, kLogAxis);
    axis.dbSpan = 60;
    axis.spanPending = true;
    return axis;
}

TEST(AxisSpan, DecibelRangeKeepsAPendingSpanOnce)
{
    FakeAxis axis = freshLogAxis();
    // The pending span wins over the minimum passed in: 10 * 10^(-60/20) = 0.01, not 0.5. The call
    // uses the pending state up, so the same call below takes 0.5 and gets 20 log10(20) = 26.02
    // dB.
    axis.decibelRange(10, 0.5);
    EXPECT_EQ(axis.maximum, 10);
    EXPECT_NEAR(axis.minimum, 0.01, 1e-15);
    EXPECT_NEAR(axis.dbSpan, 60, 1e-12);
    EXPECT_FALSE(axis.spanPending);
    axis.decibelRange(10, 0.5);
    EXPECT_EQ(axis.minimum, 0.5);
    EXPECT_NEAR(axis.dbSpan, 26.0206, 1e-4);
}

TEST(AxisSpan, DecibelRangeLimitsTheSpan)
{
    FakeAxis axis(true, kLogAxis);
    // A new axis is pending, which would replace the minimum before the limit could be seen alone.
    axis.spanPending = false;
    axis.maximumDbSpan = 40;
    // 10 to 0.001 is 80 dB, twice the limit, so the minimum rises to 10 * 10^(-40/20) = 0.1. The
    // maximum is the end that stays.
    axis.decibelRange(10, 0.001);
    EXPECT_NEAR(axis.minimum, 0.1, 1e-15);
    EXPECT_NEAR(axis.dbSpan, 40, 1e-12);

    // A ratio of 1 gives a span of 0, which the limit replaces too.
    axis.decibelRange(10, 10);
    EXPECT_NEAR(axis.minimum, 0.1, 1e-15);
    EXPECT_NEAR(axis.dbSpan, 40, 1e-12);

    // Within the limit the range stands.
    axis.decibelRange(10, 1);
    EXPECT_EQ(axis.minimum, 1);
    EXPECT_NEAR(axis.dbSpan, 20, 1e-12);
}

TEST(AxisSpan, DecibelRangeMendsBoundsThatAreNotPositive)
{
    FakeAxis axis(true, kLogAxis);
    axis.spanPending = false;
    // The maximum of -5 becomes 1, while the positive minimum of 2 is kept although it now lies
    // above it.
    axis.decibelRange(-5, 2);
    EXPECT_EQ(axis.maximum, 1);
    EXPECT_EQ(axis.minimum, 2);
    EXPECT_EQ(axis.dbSpan, 0) << "a minimum above the maximum gives no valid span";

    // A negative minimum becomes r * maximum, r being the span before.
    axis.dbSpan = 40;
    axis.decibelRange(10, -1);
    EXPECT_NEAR(axis.minimum, 0.1, 1e-15);
    EXPECT_NEAR(axis.dbSpan, 40, 1e-12);

    // A minimum of exactly 0 is stored as it is; its span is left alone.
    axis.decibelRange(10, 0);
    EXPECT_EQ(axis.minimum, 0);
    EXPECT_NEAR(axis.dbSpan, 40, 1e-12);
}

TEST(AxisSpan, DecibelRangeWithAFixedSpanKeepsItEveryTime)
{
    FakeAxis axis(true, kLogAxis);
    axis.dbSpan = 20;
    axis.spanFixed = true;
    axis.spanPending = false;
    // Unlike a pending span, a fixed one is not used up: both passes turn 0.5 into 100 *
    // 10^(-20/20) = 10.
    for (int i = 0; i < 2; ++i) {
        axis.decibelRange(100, 0.5);
        EXPECT_NEAR(axis.minimum, 10, 1e-12);
        EXPECT_NEAR(axis.dbSpan, 20, 1e-12);
    }
}

TEST(AxisSpan, DecibelRangeOnAnAxisOfDecibelValuesWorksOnItsOwnRange)
{
    FakeAxis axis(true, kDecibelValueAxis);
    axis.maximum = 0;
    axis.minimum = -30;
    axis.spanPending = false;
    // The arguments are unlike the axis's own range on purpose: neither may reach it, and the span
    // comes from 0 - (-30).
    axis.decibelRange(123, 45);
    EXPECT_EQ(axis.maximum, 0);
    EXPECT_EQ(axis.minimum, -30);
    EXPECT_EQ(axis.dbSpan, 30);

    // 100 dB against a limit of 40: the minimum is set by subtraction, 0 - 40, not by a ratio.
    axis.minimum = -100;
    axis.maximumDbSpan = 40;
    axis.decibelRange(0, 0);
    EXPECT_EQ(axis.minimum, -40);
    EXPECT_EQ(axis.dbSpan, 40);

    // A pending span is kept, then limited.
    axis.dbSpan = 60;
    axis.spanPending = true;
    axis.minimum = -10;
    axis.decibelRange(0, 0);
    EXPECT_EQ(axis.minimum, -40);
    EXPECT_EQ(axis.dbSpan, 40);
    EXPECT_FALSE(axis.spanPending);
}

struct RangeCase
{
    VGuiGraphAxisType kind;
    // What the axis holds before updateRange; the two fields after these are what it must hold
    // afterwards.
    double dbSpan, maximumDbSpan, maximum, minimum;
    double wantMaximum, wantMinimum;
};

TEST(AxisSpan, UpdateRangeAppliesTheSpanRules)
{
    // On log scales a negative minimum is rebuilt from the maximum: 50 with 20 dB gives 5, and 10
    // with 40 dB gives 0.1. A span of 0 falls back to the ratio 0.001, as in the second row. A
    // minimum of exactly 0 stays when the maximum is positive. On dB values a limit of 0 means no
    // limit, so -300 stands.
    const RangeCase cases[] = {
        // Log-scale: a maximum not above 0 becomes 1 with the span's ratio.
        {kLogAxis, 60, 0, 0, -5, 1, 0.001},
        {kLogAxis, 0, 0, -2, 3, 1, 0.001},
        {kLogAxis, 20, 0, 50, -1, 50, 5},
        {kLogAxis, 20, 0, 50, 0, 50, 0},
        {kLogAxis, 20, 0, 50, 2, 50, 2},
        {kDecibelAxis, 40, 0, 10, -3, 10, 0.1},
        // dB values: only the limit.
        {kDecibelValueAxis, 0, 40, 0, -100, 0, -40},
        {kDecibelValueAxis, 0, 40, 0, -30, 0, -30},
        {kDecibelValueAxis, 0, 0, 0, -300, 0, -300},
    };
    for (const RangeCase& c : cases) {
        FakeAxis axis(true, c.kind);
        // The fields are set directly, because decibelRange would already mend the bounds and
        // change the span.
        axis.dbSpan = c.dbSpan;
        axis.maximumDbSpan = c.maximumDbSpan;
        axis.maximum = c.maximum;
        axis.minimum = c.minimum;
        axis.updateRange();
        EXPECT_NEAR(axis.maximum, c.wantMaximum, 1e-12) << c.kind << " " << c.maximum << " " << c.minimum;
        EXPECT_NEAR(axis.minimum, c.wantMinimum, 1e-12) << c.kind << " " << c.maximum << " " << c.minimum;
    }
}

// --- Margins.

class AxisMargins : public AxisTest
{
};

TEST_F(AxisMargins, FollowTheFontsAndTickLengths)
{
    // Title size 12, tick width 0.75, tick length 4.5: gap = 3.15.
    struct Case
    {
        bool horizontal;
        const char* title;
        // The title costs its font size of 12 in both orientations, but in different directions:
        // across a horizontal axis (43 against 31) and along a vertical one (27 against 15).
        int across, along;
    } cases[] = {
        {true, "Title", 43, 0},
        {true, "", 31, 0},
        {false, "Title", 37, 27}, // across = trunc(30 + 3.15 + 4.5)
        {false, "", 37, 15},
    };
    for (const Case& c : cases) {
        FakeAxis axis(c.horizontal);
        axis.title = c.title;
        // Starting from -1 shows that margins wrote both results, since a margin of 0 is a valid
        // answer for along.
        int across = -1, along = -1;
        axis.margins(context, across, along);
        EXPECT_EQ(across, c.across) << c.horizontal << " '" << c.title << "'";
        EXPECT_EQ(along, c.along) << c.horizontal << " '" << c.title << "'";
        // The margins are also kept in the axis, and must match what the caller was given.
        EXPECT_EQ(axis.marginAcross, across);
        EXPECT_EQ(axis.marginAlong, along);
    }
    // The label font stays selected.
    const auto fonts = context->texts("setFont");
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.back(), "setFont(Arial,10,0)");
}

TEST_F(AxisMargins, ScaleWithThePropertiesAndSurviveMissingOnes)
{
    FakeAxis axis(false);
    // The gap grows with the title font: 0.2 * 20 + 0.75 = 4.75. The sums noted below lose their
    // fraction, so 44.75 becomes 44.
    axis.axisProperties->titleFont = VGuiFont("Arial", 20, 2);
    axis.axisProperties->majorTickLength = 10;
    int across = 0, along = 0;
    axis.margins(context, across, along);
    EXPECT_EQ(across, 44); // 30 + 4.75 + 10
    EXPECT_EQ(along, 44);  // 20 + 20 + 4.75

    // Without a context the labels take no room.
    axis.margins(nullptr, across, along);
    // Just the gap and the tick length remain: 4.75 + 10 = 14.75, cut to 14. The margin along
    // needs no measured text and is unchanged.
    EXPECT_EQ(across, 14);
    EXPECT_EQ(along, 44);

    // Without properties there is nothing to measure.
    axis.properties(nullptr);
    axis.margins(context, across, along);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(along, 0);
    // The stored margin is cleared too, so no value from the earlier call lingers.
    EXPECT_EQ(axis.marginAcross, 0);

    // Sizes that are not numbers give 0, not an undefined conversion.
    FakeAxis odd(true);
    odd.axisProperties->tickWidth = kNaN;
    odd.margins(context, across, along);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(along, 0);
}

// --- Copies and references.

class AxisCopies : public AxisTest
{
protected:
    // Every field that copies take, set to a value no new axis has.
    static void giveDistinctFields(FakeAxis& axis)
    {
        axis.units = unit("Hz");
        axis.title = "Frequency";
        axis.maximumPoint = VGuiPoint(1, 2);
        axis.minimumPoint = VGuiPoint(3, 4);
        axis.maximum = 1000;
        axis.minimum = 10;
        axis.displayMaximum = 2000;
        axis.displayMinimum = 5;
        axis.reference = 2;
        axis.dbSpan = 40;
        axis.maximumDbSpan = 80;
        // Both flags are the opposite of a new axis's, so a copy that keeps its default differs
        // from one that took the value over.
        axis.spanPending = false;
        axis.spanFixed = true;
        axis.powerUnits = true;
        axis.padRange = false;
        axis.marginAcross = 21;
        axis.marginAlong = 22;
    }

    // The fields both the copy constructor and copyAttributes take over.
    static void expectShownFieldsOf(const VGuiGraphAxis& to, const VGuiGraphAxis& from)
    {
        // Pointers are compared, not contents: the properties and the grid are shared between the
        // axes, not duplicated.
        EXPECT_EQ(to.axisProperties, from.axisProperties);
        EXPECT_EQ(to.axisGrid, from.axisGrid);
        EXPECT_EQ(to.maximumPoint, from.maximumPoint);
        EXPECT_EQ(to.minimumPoint, from.minimumPoint);
        EXPECT_EQ(to.maximum, from.maximum);
        EXPECT_EQ(to.minimum, from.minimum);
        EXPECT_EQ(to.displayMaximum, from.displayMaximum);
        EXPECT_EQ(to.displayMinimum, from.displayMinimum);
        EXPECT_EQ(to.reference, from.reference);
        EXPECT_EQ(to.dbSpan, from.dbSpan);
        EXPECT_EQ(to.powerUnits, from.powerUnits);
        EXPECT_EQ(to.horizontal, from.horizontal);
        EXPECT_EQ(to.padRange, from.padRange);
        EXPECT_EQ(to.marginAcross, from.marginAcross);
        EXPECT_EQ(to.marginAlong, from.marginAlong);
    }
};

TEST_F(AxisCopies, CopyConstructorSharesTheLookAndSetsTheSpanPending)
{
    FakeAxis source(false, kDecibelAxis);
    VGuiGraphGrid* grid = new VGuiGraphGrid();
    source.grid(grid);
    giveDistinctFields(source);
    source.id = 77;
    source.extent = VGuiRect(1, 2, 3, 4);
    // An object in the source's group, so that the empty group of the copy below means something.
    source.group.insert(new VGuiGfxLine(VGuiPoint(0, 0), VGuiPoint(1, 1), VGuiColour(), VSTGUI::CLineStyle(), 1));

    FakeAxis copy(source);
    expectShownFieldsOf(copy, source);
    EXPECT_EQ(source.axisProperties->referenceCount(), 2);
    // One reference each for the test, the source and the copy. A copy that took the pointer
    // without counting it would release the grid once too often when destroyed.
    EXPECT_EQ(grid->referenceCount(), 3);
    EXPECT_EQ(copy.units, unit("Hz"));
    EXPECT_EQ(copy.title, "Frequency");
    EXPECT_EQ(copy.maximumDbSpan, 80);
    // The source's flag is false, so this is set by the copy constructor and not copied: the
    // copy's first decibelRange call keeps the span it took over.
    EXPECT_TRUE(copy.spanPending);
    EXPECT_TRUE(copy.spanFixed);
    EXPECT_EQ(copy.id, 77);
    EXPECT_EQ(copy.extent, VGuiRect(1, 2, 3, 4));
    EXPECT_EQ(copy.group.count(), 0);

    // copy() makes one of the same class, with one reference.
    VGuiGraphAxis* made = source.copy();
    ASSERT_NE(dynamic_cast<FakeAxis*>(made), nullptr);
    EXPECT_EQ(made->referenceCount(), 1);
    EXPECT_EQ(made->title, "Frequency");
    // The caller owns the single reference from copy(); releasing it destroys the new axis, and
    // the grid's count falls back to 3.
    made->release();
    EXPECT_EQ(grid->referenceCount(), 3);
    grid->release();
}

TEST_F(AxisCopies, DestroyingAnAxisGivesItsReferencesBack)
{
    VGuiGraphAxisProperties* look = new VGuiGraphAxisProperties();
    VGuiGraphGrid* grid = new VGuiGraphGrid();
    {
        FakeAxis axis(true);
        axis.properties(look);
        axis.grid(grid);
        // The test's reference and the axis's. The copy below adds one more, and the end of the
        // block destroys both axes.
        EXPECT_EQ(look->referenceCount(), 2);
        EXPECT_EQ(grid->referenceCount(), 2);
        FakeAxis copy(axis);
        EXPECT_EQ(look->referenceCount(), 3);
    }
    EXPECT_EQ(look->referenceCount(), 1);
    EXPECT_EQ(grid->referenceCount(), 1);
    look->release();
    grid->release();
}

TEST_F(AxisCopies, SettersKeepWhatTheAxisAlreadyHolds)
{
    FakeAxis axis(true);
    // The axis holds the only reference to its own properties.
    VGuiGraphAxisProperties* own = axis.properties();
    ASSERT_EQ(own->referenceCount(), 1);
    // A setter that released the old object before counting the new one would bring the count to 0
    // here and destroy the very object it is about to keep.
    axis.properties(own);
    ASSERT_EQ(axis.properties(), own);
    EXPECT_EQ(own->referenceCount(), 1);
    EXPECT_EQ(own->labelFont.size(), 10) << "still alive";

    VGuiGraphGrid* grid = new VGuiGraphGrid();
    axis.grid(grid);
    grid->release(); // now only the axis holds it
    // The same trap for the grid, again with the axis as its last owner.
    axis.grid(axis.grid());
    ASSERT_EQ(axis.grid(), grid);
    EXPECT_EQ(grid->referenceCount(), 1);
    EXPECT_NE(grid->properties(), nullptr);

    // Null is a valid value: the last reference goes back and the axis is left without a grid.
    axis.grid(nullptr);
    EXPECT_EQ(axis.grid(), nullptr);
    axis.properties(nullptr);
    EXPECT_EQ(axis.properties(), nullptr);
}

TEST_F(AxisCopies, CopyAttributesTakesWhatTheOldAxisShows)
{
    for (bool withLabels : {true, false}) {
        SCOPED_TRACE(withLabels ? "with labels" : "without labels");
        FakeAxis from(false, kLogAxis);
        VGuiGraphGrid* grid = new VGuiGraphGrid();
        from.grid(grid);
        giveDistinctFields(from);

        FakeAxis to(true, kLinearAxis);
        VGuiGraphAxisProperties* oldLook = to.properties();
        // A reference of the test's own keeps the old properties alive after the axis lets go, so
        // their count can still be read.
        oldLook->addRef();
        to.units = unit("V");
        to.title = "Old";
        // The flag starts as the opposite of the expected result, so in both passes copyAttributes
        // must really write it: true when labels are taken, false when not.
        to.spanPending = !withLabels;
        to.copyAttributes(from, withLabels);

        expectShownFieldsOf(to, from);
        EXPECT_EQ(from.properties()->referenceCount(), 2);
        EXPECT_EQ(oldLook->referenceCount(), 1) << "the old properties were given back";
        oldLook->release();
        EXPECT_EQ(grid->referenceCount(), 3);
        // The units and the title are the labels the flag governs; everything expectShownFieldsOf
        // checks is taken either way.
        EXPECT_EQ(to.units, withLabels ? unit("Hz") : unit("V"));
        EXPECT_EQ(to.title, withLabels ? "Frequency" : "Old");
        EXPECT_EQ(to.maximumDbSpan, 80) << "taken while the axis's own is 0";
        EXPECT_EQ(to.spanPending, withLabels);
        EXPECT_FALSE(to.spanFixed) << "the axis keeps its own";

        // A limit of its own is kept.
        FakeAxis limited(true, kLinearAxis);
        limited.maximumDbSpan = 30;
        limited.copyAttributes(from, withLabels);
        EXPECT_EQ(limited.maximumDbSpan, 30);

        // From itself: everything stays alive and in place.
        from.copyAttributes(from, withLabels);
        EXPECT_EQ(from.grid(), grid);
        EXPECT_EQ(from.units, unit("Hz"));
        EXPECT_EQ(from.title, "Frequency");
        grid->release();
    }
}

// --- The realize frame, driven as the logarithmic and decibel axes do.

class AxisFrame : public AxisTest
{
protected:
    // A horizontal axis of ln values over [0, 4], 400 pixels long at y = 100.
    void SetUp() override
    {
        // The base makes the recording context and notes the number of live objects, so it runs
        // before anything is drawn.
        AxisTest::SetUp();
        axis.minimumPoint = VGuiPoint(0, 100);
        axis.maximumPoint = VGuiPoint(400, 100);
        axis.minimum = 0;
        axis.maximum = 4;
        axis.unitsLabel = "Hz";
        // The scale is 100 pixels per unit, so the ticks stand at 0, 50, 100 and 200. The third is
        // a minor tick that has a label, the case a plain major and minor split would miss.
        axis.ticks = {{0, false, "1"}, {0.5, true, nullptr}, {1, true, "e"}, {2, false, "e2"}};
    }
    // The texts hold fonts: they go before the leak check.
    void TearDown() override
    {
        // The axis is a member and outlives TearDown, so its group has to be emptied by hand
        // before the base counts the objects.
        axis.group.deleteAll();
        AxisTest::TearDown();
    }

    FakeAxis axis{true};
};

TEST_F(AxisFrame, MajorAndMinorTicksWithTheirLabels)
{
    axis.realize(context);
    const auto lines = linesOf(axis.group);
    // Stops the test before the loop indexes a shorter list.
    ASSERT_EQ(lines.size(), 4u);
    const double xs[] = {0, 50, 100, 200};
    const double lengths[] = {4.5, 3, 3, 4.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(lines[i]->first().x, xs[i], 1e-9);
        EXPECT_NEAR(lines[i]->first().y, 100, 1e-9);
        EXPECT_NEAR(lines[i]->second().y, 100 + lengths[i], 1e-9);
        EXPECT_NEAR(lines[i]->second().x, xs[i], 1e-9);
        EXPECT_EQ(lines[i]->lineWidth(), 0.75) << "minor ticks use the tick width too";
        EXPECT_EQ(lines[i]->frameColour(), axis.axisProperties->tickColour);
        EXPECT_EQ(lines[i]->lineStyle(), VSTGUI::CLineStyle());
    }
    const auto texts = textsOf(axis.group);
    // Labels come in tick order, then the units, and the title last; the indexes used below rely
    // on this.
    EXPECT_EQ(stringsOf(texts), (std::vector<std::string>{"1", "e", "e2", "Hz", "Title"}));

    // S is the title font's size (12): gap = 0.2 * 12 + 0.75 = 3.15, and a
    // label of a minor tick lies where a major one's would.
    EXPECT_EQ(axis.lastFrame.spacing, 12);
    EXPECT_NEAR(axis.lastFrame.gap, 3.15, 1e-12);
    // Tick "e" is 3 pixels long, yet its label is placed from the major length: 100 + 4.5 + 3.15 =
    // 107.65. This keeps all labels on one line.
    EXPECT_NEAR(texts[1]->anchor().y, 100 + 4.5 + 3.15, 1e-9);
    EXPECT_NEAR(texts[1]->anchor().x, 100, 1e-9);
    // The units lie one spacing of 12 below the labels, at 119.65; the title another spacing and
    // gap below that, at 134.8.
    EXPECT_NEAR(texts[3]->anchor().y, 100 + 12 + 4.5 + 3.15, 1e-9);
    EXPECT_NEAR(texts[4]->anchor().y, 100 + 12 + 4.5 + 3.15 + 12 + 3.15, 1e-9);
}

TEST_F(AxisFrame, ALineShorterThanAPixelPlacesNothing)
{
    // Drawn at full length first, so that the empty group below shows old objects being removed.
    axis.realize(context);
    ASSERT_GT(axis.group.count(), 0);
    VGuiGraphGrid* grid = new VGuiGraphGrid();
    axis.grid(grid);
    // The axis now holds the grid's last reference, and the pointer stays usable while it does.
    grid->release();
    axis.maximumPoint = VGuiPoint(0.5, 100);
    // Too short a line is not refused: the old drawing is cleared, unlike the ranges in
    // RefusesWhatCannotBeMapped, which leave it in place.
    axis.realize(context);
    EXPECT_FALSE(axis.lastFrame.placeable);
    EXPECT_EQ(axis.lastFrame.length, 0);
    EXPECT_EQ(axis.group.count(), 0);
    EXPECT_TRUE(axis.extent.isEmpty());
    EXPECT_EQ(grid->group.count(), 0);
    // The mapping is set all the same.
    VGuiPoint p(0, 0);
    axis.map(p, 4);
    EXPECT_NEAR(p.x, 0.5, 1e-12);
}

TEST_F(AxisFrame, TicksThatMapToNoPointAreLeftOut)
{
    // The valid tick comes last, so it is drawn only if the two before it are skipped without
    // ending the loop.
    axis.ticks = {{kNaN, false, "nan"}, {std::numeric_limits<double>::infinity(), false, "inf"}, {1, false, "1"}};
    axis.realize(context);
    EXPECT_EQ(linesOf(axis.group).size(), 1u);
    EXPECT_EQ(stringsOf(textsOf(axis.group)), (std::vector<std::string>{"1", "Hz", "Title"}));
}

TEST_F(AxisFrame, RefusesWhatCannotBeMapped)
{
    axis.realize(context);
    const int64_t count = axis.group.count();
    // The newest object, the title. Its address together with the count shows whether the drawing
    // was left alone or built again.
    VGuiGfxObject* front = madeOrder(axis.group).back();
    struct Case
    {
        // Two rows fail through overflow: 1e308 - (-1e308) exceeds the largest double, and 400 /
        // 1e-310 pixels per unit does as well. The last row is finite, but 1e12 pixels do not fit
        // a 32-bit integer.
        const char* what;
        double minimum, maximum;
        VGuiPoint minimumPoint, maximumPoint;
    } cases[] = {
        {"equal ends", 2, 2, {0, 100}, {400, 100}},
        {"an end that is not a number", kNaN, 2, {0, 100}, {400, 100}},
        {"an infinite end", 0, std::numeric_limits<double>::infinity(), {0, 100}, {400, 100}},
        {"a span too large for the pixels", -1e308, 1e308, {0, 100}, {400, 100}},
        {"a span too small for the pixels", 0, 1e-310, {0, 100}, {400, 100}},
        {"equal end points", 0, 4, {7, 7}, {7, 7}},
        {"an end point that is not a number", 0, 4, {kNaN, 100}, {400, 100}},
        {"a line too long to count", 0, 4, {0, 100}, {1e12, 100}},
    };
    for (const auto& c : cases) {
        axis.minimum = c.minimum;
        axis.maximum = c.maximum;
        axis.minimumPoint = c.minimumPoint;
        axis.maximumPoint = c.maximumPoint;
        axis.realize(context);
        EXPECT_EQ(axis.group.count(), count) << c.what;
        EXPECT_EQ(madeOrder(axis.group).back(), front) << c.what;
    }
    // A valid range and line again, so that the missing context alone can be the reason for the
    // refusal.
    axis.minimum = 0;
    axis.maximum = 4;
    axis.minimumPoint = VGuiPoint(0, 100);
    axis.maximumPoint = VGuiPoint(400, 100);
    axis.realize(nullptr);
    EXPECT_EQ(madeOrder(axis.group).back(), front) << "no context";
    VGuiGraphAxisProperties* look = axis.properties();
    // Keeps the properties alive while the axis has none, so the same ones can be put back.
    look->addRef();
    axis.properties(nullptr);
    axis.realize(context);
    EXPECT_EQ(madeOrder(axis.group).back(), front) << "no properties";
    axis.properties(look);
    look->release();
}

TEST_F(AxisFrame, SteppedTicksUseTheSpacingTheAxisChose)
{
    // The decibel axis's worked example: [-66, 6] dB on 300 pixels, with the
    // title font's spacing.
    axis.stepped = true;
    // 72 dB on 300 pixels is about 4.17 pixels per dB, and ticks fall every 10 dB from -60 to 0.
    // The ends at -66 and 6 are no multiples of the step and get none.
    axis.minimum = -66;
    axis.maximum = 6;
    axis.maximumPoint = VGuiPoint(300, 100);
    axis.units = unit("V");
    axis.realize(context);
    const auto texts = textsOf(axis.group);
    // The labels are the values divided by ten, -60 dB reading "-6", and the factor moves into the
    // units text.
    EXPECT_EQ(stringsOf(texts), (std::vector<std::string>{"-6", "-5", "-4", "-3", "-2", "-1", "0",
                                                          kTimes + " +10 V", "Title"}));
    const auto lines = linesOf(axis.group);
    ASSERT_EQ(lines.size(), 7u);
    // Measured from the minimum: -60 lies 6 dB above -66, at 25 pixels, and 0 dB lies at 275.
    EXPECT_NEAR(lines[0]->first().x, 6 * 300.0 / 72, 1e-9);  // -60 dB
    EXPECT_NEAR(lines[6]->first().x, 66 * 300.0 / 72, 1e-9); // 0 dB
    EXPECT_NEAR(texts[0]->anchor().y, 100 + 4.5 + 3.15, 1e-9);
}

} // namespace
