// The decibel axis over dB values and over magnitudes: identity, the
// coordinate t(v), mapping before and after a realize, realize against the
// recording context (the linear step choice on the range in dB, labels,
// units text, the span limit) and what it refuses.
#include "vguidecibelaxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "axislog_support.h"

using axislog::Context;
using axislog::realized;

namespace {

// Decibels here are a factor times the natural logarithm of value over reference. With the field
// factor, 20 over a reference of 2 gives 8.6859 * ln 10 = 20 dB; with the power factor it gives 10
// dB.
constexpr double kPowerFactor = 4.3429448190325175; // 10 / ln 10
constexpr double kFieldFactor = 8.685889638065035;  // 20 / ln 10

// Axes are given back through release(), not delete, so the unique_ptr needs its own deleter. It
// takes the base class pointer, to which a VGuiDecibelAxis pointer converts.
struct Released
{
    void operator()(VGuiGraphAxis* p) const { p->release(); }
};
using Axis = std::unique_ptr<VGuiDecibelAxis, Released>;

OsiCompositeUnitLabel volts()
{
    return OsiCompositeUnitLabel(OsiUnitLabel("V", OsiFraction(1)));
}

// A horizontal axis of L pixels from (0, 0) to (L, 0).
Axis decibelAxis(bool valuesInDb, double maximum, double minimum, bool pad, double lineLength)
{
    Axis axis(new VGuiDecibelAxis(true, valuesInDb));
    axis->maximum = maximum;
    axis->minimum = minimum;
    axis->padRange = pad;
    axis->units = volts();
    axis->minimumPoint = VGuiPoint(0, 0);
    axis->maximumPoint = VGuiPoint(lineLength, 0);
    return axis;
}

// The test axes start at x = 0, so the x of a tick's first point is its pixel distance from the
// minimum end.
std::vector<double> tickOffsets(const axislog::Realized& r)
{
    std::vector<double> out;
    for (const VGuiGfxLine* t : r.ticks)
        out.push_back(t->first().x);
    return out;
}

TEST(DecibelAxis, IdentityOfTheTwoModes)
{
    Axis magnitudes(new VGuiDecibelAxis(true, false));
    Axis values(new VGuiDecibelAxis(false, true));
    EXPECT_EQ(magnitudes->type(), kDecibelAxis);
    EXPECT_EQ(values->type(), kDecibelValueAxis);
    // Both modes carry the same name; type() is what tells them apart.
    EXPECT_STREQ(magnitudes->name(), "dB Axis");
    EXPECT_STREQ(values->name(), "dB Axis");
    EXPECT_TRUE(magnitudes->isLogScale());
    EXPECT_FALSE(values->isLogScale());
    for (const Axis* a : {&magnitudes, &values}) {
        const VGuiDecibelAxis& axis = **a;
        EXPECT_EQ(axis.dbMinimum, -60);
        EXPECT_EQ(axis.dbMaximum, 0);
        // A fresh axis starts with the power factor, although a realize without powerUnits sets
        // the field factor (see CoordinateFromTheReference). Results taken before a realize
        // therefore count 10 dB per decade.
        EXPECT_EQ(axis.dbFactor, kPowerFactor);
        EXPECT_EQ(axis.logReference, 0);
        EXPECT_EQ(axis.dbSpan, 60);
        EXPECT_TRUE(axis.spanPending);
    }

    magnitudes->reference = 2;
    magnitudes->powerUnits = true;
    magnitudes->units = volts();
    std::unique_ptr<OsiValueFormat> format(magnitudes->createValueFormat());
    // The pointer looks into the object that format owns and lasts no longer than it.
    auto* db = dynamic_cast<OsiDecibelFormat*>(format.get());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->referenceValue(), 2);
    EXPECT_TRUE(db->isPower());
    EXPECT_FALSE(db->isValueInDb());
    format.reset(values->createValueFormat());
    // The reset destroyed the previous format, so db has to be fetched again before it is used.
    db = dynamic_cast<OsiDecibelFormat*>(format.get());
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->isValueInDb());

    // These are set by hand, without a realize, to show that copy() carries the stored coordinate
    // along with the settings.
    magnitudes->dbMinimum = -12;
    magnitudes->logReference = 0.5;
    Axis copy(static_cast<VGuiDecibelAxis*>(magnitudes->copy()));
    EXPECT_EQ(copy->type(), kDecibelAxis);
    EXPECT_EQ(copy->dbMinimum, -12);
    EXPECT_EQ(copy->logReference, 0.5);
    EXPECT_FALSE(copy->valuesInDb);

    // copyAttributes takes the range over, applies the span rules and
    // leaves the reference to the next realize.
    Axis from(new VGuiDecibelAxis(true, false));
    from->maximum = 4;
    from->minimum = -1;
    from->dbSpan = 20;
    copy->copyAttributes(*from, false);
    EXPECT_EQ(copy->maximum, 4);
    // The minimum of -1 has no logarithm, so it is rebuilt from the 20 dB span: 4 * 10^(-20/20) =
    // 0.4.
    EXPECT_NEAR(copy->minimum, 0.4, 1e-12);
    EXPECT_EQ(copy->logReference, 0);
}

TEST(DecibelAxis, BeforeTheFirstRealize)
{
    // The line mapping is the identity: an offset's x is its dB value.
    for (bool valuesInDb : {false, true}) {
        SCOPED_TRACE(valuesInDb ? "values in dB" : "magnitudes");
        Axis axis(new VGuiDecibelAxis(true, valuesInDb));
        // Read as decibels, x = 5 lies above the starting maximum of 0 dB. constrain() pulls it
        // back to 0, drops the y of 3 and returns the value there: 0 in dB, or the magnitude
        // exp(0) = 1.
        VGuiPoint offset(5, 3);
        EXPECT_DOUBLE_EQ(axis->constrain(offset), valuesInDb ? 0 : 1);
        EXPECT_EQ(offset, VGuiPoint(0, 0));
        // Below the range the offset stops at dbMinimum, -60, and constrain() writes that back
        // into its argument.
        offset = VGuiPoint(-100, 0);
        const double atBottom = axis->constrain(offset);
        EXPECT_EQ(offset, VGuiPoint(-60, 0));
        // The magnitude uses dbFactor 10 / ln 10 and log reference 0:
        // -60 dB is 1e-6.
        EXPECT_NEAR(atBottom, valuesInDb ? -60 : 1e-6, 1e-18);
        // An offset inside the range stays where it is. With the power factor, -30 dB is
        // 10^(-30/10) = 1e-3.
        offset = VGuiPoint(-30, 0);
        EXPECT_NEAR(axis->constrain(offset), valuesInDb ? -30 : 1e-3, 1e-15);
    }
}

TEST(DecibelAxis, MapInverseMapPan)
{
    Context context;
    // Magnitudes [0.001, 1] unpadded over 300 pixels: -60 dB to 0 dB.
    Axis magnitudes = decibelAxis(false, 1, 0.001, false, 300);
    magnitudes->realize(context);
    ASSERT_NEAR(magnitudes->dbMinimum, -60, 1e-9);
    ASSERT_NEAR(magnitudes->dbMaximum, 0, 1e-9);
    VGuiPoint p(0, 0);
    // The line shows 60 dB over 300 pixels, 5 pixels per dB. 0.01 is -40 dB, 20 dB above the
    // bottom end, hence 100 pixels.
    EXPECT_TRUE(magnitudes->map(p, 0.01));
    EXPECT_NEAR(p.x, 100, 1e-9);
    // Zero and negative magnitudes have no logarithm: map() returns false and must leave the point
    // alone.
    for (double v : {0.0, -1.0}) {
        p = VGuiPoint(2, 2);
        EXPECT_FALSE(magnitudes->map(p, v));
        EXPECT_EQ(p, VGuiPoint(2, 2));
    }
    // 200 pixels are 40 dB above -60 dB, so the point stands at -20 dB, which is 0.1.
    EXPECT_NEAR(magnitudes->inverseMap(VGuiPoint(200, 0)), 0.1, 1e-12);
    // A drag by 20 dB (100 pixels) to the right divides by ten.
    EXPECT_NEAR(magnitudes->pan(VGuiPoint(100, 0), VGuiPoint(200, 0), 3), 0.3, 1e-12);
    // An offset before the start of the line is moved to the start, and the value returned is the
    // minimum.
    VGuiPoint offset(-50, 0);
    EXPECT_NEAR(magnitudes->constrain(offset), 0.001, 1e-15);
    EXPECT_NEAR(offset.x, 0, 1e-9);

    Axis values = decibelAxis(true, 0, -60, false, 300);
    values->realize(context);
    // map() adds its offset to the point it is given, so the point has to start at the minimum
    // end, here (0, 0).
    p = VGuiPoint(0, 0);
    EXPECT_TRUE(values->map(p, -40));
    EXPECT_NEAR(p.x, 100, 1e-9);
    // Any value maps over dB values.
    p = VGuiPoint(0, 0);
    // (-200 + 60) * 5 = -700 pixels. The false result means outside the shown range here, and the
    // point still moves, unlike a magnitude without a logarithm.
    EXPECT_FALSE(values->map(p, -200));
    EXPECT_NEAR(p.x, -700, 1e-9);
    EXPECT_NEAR(values->inverseMap(VGuiPoint(250, 0)), -10, 1e-12);
    // The same drag of 100 pixels is again 20 dB, but over dB values it is subtracted: -6 - 20 =
    // -26.
    EXPECT_NEAR(values->pan(VGuiPoint(100, 0), VGuiPoint(200, 0), -6), -26, 1e-12);
    offset = VGuiPoint(400, 0);
    EXPECT_NEAR(values->constrain(offset), 0, 1e-12);
    EXPECT_NEAR(offset.x, 300, 1e-9);
}

TEST(DecibelAxis, CoordinateFromTheReference)
{
    Context context;
    Axis axis = decibelAxis(false, 20, 2, false, 300);
    axis->reference = 2;
    axis->realize(context);
    // powerUnits is not set here, so realize chooses 20 / ln 10 in place of the starting factor.
    EXPECT_EQ(axis->dbFactor, kFieldFactor);
    EXPECT_NEAR(axis->logReference, std::log(2.0), 1e-15);
    EXPECT_NEAR(axis->decibelsOf(2), 0, 1e-12);
    EXPECT_NEAR(axis->decibelsOf(20), 20, 1e-12);
    // The value at 20 dB over a reference of 2 is 2 * 10^(20/20) = 20; decibels and magnitude
    // agree here just because of the numbers chosen.
    EXPECT_NEAR(axis->valueOf(20), 20, 1e-12);
    // dbFactor is written by realize, so the new setting is followed by another one before the
    // coordinate is checked. The ratio of 10 is then 10 dB instead of 20.
    axis->powerUnits = true;
    axis->realize(context);
    EXPECT_EQ(axis->dbFactor, kPowerFactor);
    EXPECT_NEAR(axis->decibelsOf(20), 10, 1e-12);
    EXPECT_NEAR(axis->dbMaximum, 10, 1e-12);
}

TEST(DecibelAxisRealize, ValuesInDbWithTheLinearSteps)
{
    Context context;
    Axis axis = decibelAxis(true, 0, -60, true, 300);
    axis->realize(context);
    // Padding adds a tenth of the 60 dB range at both ends, 6 dB each.
    EXPECT_DOUBLE_EQ(axis->dbMaximum, 6);
    EXPECT_DOUBLE_EQ(axis->dbMinimum, -66);
    // Over dB values the displayed range and the range in dB are the same numbers.
    EXPECT_DOUBLE_EQ(axis->displayMaximum, 6);
    EXPECT_DOUBLE_EQ(axis->displayMinimum, -66);
    const axislog::Realized r = realized(*axis);
    // The ticks stand at -60, -50 and so on up to 0, while the labels show these values divided by
    // ten. The padded ends at -66 and 6 get no tick of their own.
    EXPECT_EQ(r.labels, (std::vector<std::string> {"-6", "-5", "-4", "-3", "-2", "-1", "0"}));
    ASSERT_EQ(r.ticks.size(), 7u);
    for (size_t i = 0; i < r.ticks.size(); ++i) {
        // The first point of a tick lies on the axis line. The tick at -60 dB is 6 dB into a shown
        // range of 72 dB, so it stands at 300 * 6 / 72 = 25 pixels.
        VGuiPoint expected(0, 0);
        axis->map(expected, -60.0 + 10.0 * i);
        EXPECT_NEAR(r.ticks[i]->first().x, expected.x, 1e-9);
        EXPECT_NEAR(axislog::length(*r.ticks[i]), 4.5, 1e-9);
    }
    ASSERT_NE(r.units, nullptr);
    EXPECT_EQ(r.units->text(), axis->unitsText(1, "V"));
    // Labels stand 4.5 + 0.2 * 12 + 0.75 below the line: the title font's
    // size is the spacing.
    ASSERT_FALSE(r.labelObjects.empty());
    EXPECT_NEAR(r.labelObjects[0]->anchor().y, 7.65, 1e-9);
}

TEST(DecibelAxisRealize, SpanLimitOverValues)
{
    Context context;
    Axis axis = decibelAxis(true, 0, -100, true, 300);
    // The limit applies to the data range before padding: [-100, 0] is cut to [-40, 0], and a
    // tenth of 40 then widens it to [-44, 4].
    axis->maximumDbSpan = 40;
    axis->realize(context);
    // The limited minimum is written back to the axis, not just used for drawing.
    EXPECT_EQ(axis->minimum, -40);
    EXPECT_DOUBLE_EQ(axis->dbMinimum, -44);
    EXPECT_DOUBLE_EQ(axis->dbMaximum, 4);
}

TEST(DecibelAxisRealize, NarrowRanges)
{
    Context context;
    // A range of 0.004 dB is too narrow to show, so it becomes the maximum plus and minus 1 dB.
    Axis values = decibelAxis(true, -3, -3.004, true, 300);
    values->realize(context);
    EXPECT_DOUBLE_EQ(values->dbMaximum, -2);
    EXPECT_DOUBLE_EQ(values->dbMinimum, -4);
    // Over magnitudes a narrow range becomes 1.12 and 0.89 times the maximum: 2.001 * 1.12 =
    // 2.24112 and 2.001 * 0.89 = 1.78089.
    Axis magnitudes = decibelAxis(false, 2.001, 2, true, 300);
    magnitudes->realize(context);
    EXPECT_NEAR(magnitudes->displayMaximum, 2.24112, 1e-9);
    EXPECT_NEAR(magnitudes->displayMinimum, 1.78089, 1e-9);
    EXPECT_NEAR(magnitudes->dbMaximum, 20 * std::log10(2.24112), 1e-9);
    EXPECT_NEAR(magnitudes->dbMinimum, 20 * std::log10(1.78089), 1e-9);
    EXPECT_FALSE(realized(*magnitudes).ticks.empty());
}

TEST(DecibelAxisRealize, MagnitudesKeepTheirEndTicks)
{
    // ln(0.001) times 20 / ln 10 is -59.999999999999986: the tick at -60 dB
    // is still drawn. A fresh axis given its range by the graph holds the
    // 60 dB span: [0.001, 1].
    Context context;
    Axis axis = decibelAxis(false, 1, 1, false, 300);
    // While the span is pending, the minimum handed over is passed over: 1 * 10^(-60/20) = 0.001
    // is stored instead of 0.5. The call also uses the pending flag up.
    axis->decibelRange(1, 0.5);
    ASSERT_DOUBLE_EQ(axis->minimum, 0.001);
    EXPECT_FALSE(axis->spanPending);
    axis->realize(context);
    const axislog::Realized r = realized(*axis);
    EXPECT_EQ(r.labels, (std::vector<std::string> {"-6", "-5", "-4", "-3", "-2", "-1", "0"}));
    const std::vector<double> offsets = tickOffsets(r);
    ASSERT_EQ(offsets.size(), 7u);
    EXPECT_NEAR(offsets.front(), 0, 1e-9);
    EXPECT_NEAR(offsets.back(), 300, 1e-9);
    // The next range recomputes the span from the data.
    axis->decibelRange(1, 0.5);
    EXPECT_DOUBLE_EQ(axis->minimum, 0.5);
    // The ratio of 1 to 0.5 is 20 * log10(2) = 6.0206 dB.
    EXPECT_NEAR(axis->dbSpan, 6.0206, 1e-4);
}

TEST(DecibelAxisRealize, WhatChangesNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char* name;
        bool valuesInDb;
        double maximum, minimum, reference;
    };
    // The overflowing span is 1e308 + 1e308, beyond the largest double. At 1e300 adding or taking
    // 1 changes nothing, so the widened range would still be empty.
    const Row rows[] = {
        {"magnitudes, minimum 0", false, 1, 0, 1},
        {"magnitudes, maximum below 0", false, -1, 0.1, 1},
        {"magnitudes, reference 0", false, 1, 0.001, 0},
        {"magnitudes, reference below 0", false, 1, 0.001, -2},
        {"magnitudes, reference NaN", false, 1, 0.001, nan},
        {"magnitudes, reference infinite", false, 1, 0.001, inf},
        {"magnitudes, maximum infinite", false, inf, 0.001, 1},
        {"values, maximum NaN", true, nan, -60, 1},
        {"values, minimum infinite", true, 0, -inf, 1},
        {"values, span overflows", true, 1e308, -1e308, 1},
        {"values, plus and minus 1 dB vanish", true, 1e300, 1e300, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Context context;
        // Every row starts from a range that its mode can show, so there is a drawing to lose.
        Axis axis = decibelAxis(row.valuesInDb, row.valuesInDb ? 0 : 1, row.valuesInDb ? -60 : 0.001, true, 300);
        axis->realize(context);
        const auto before = axislog::madeOrder(axis->group);
        // Without this check, an axis that never drew anything would pass the comparison below.
        ASSERT_FALSE(before.empty());
        const double dbMinimum = axis->dbMinimum, logReference = axis->logReference;
        axis->maximum = row.maximum;
        axis->minimum = row.minimum;
        axis->reference = row.reference;
        axis->realize(context);
        EXPECT_EQ(axislog::madeOrder(axis->group), before);
        // The stored coordinate has to stay with the old drawing; otherwise mapping would no
        // longer match the ticks on screen.
        EXPECT_EQ(axis->dbMinimum, dbMinimum);
        EXPECT_EQ(axis->logReference, logReference);
    }
}

TEST(DecibelAxisRealize, ARefusedRealizePutsTheMinimumBack)
{
    // The span limit moves the minimum to 1e308 - 40, which is 1e308; plus
    // and minus 1 dB around it are 1e308 again: nothing can be shown.
    Context context;
    Axis axis = decibelAxis(true, 1e308, -1e308, true, 300);
    axis->maximumDbSpan = 40;
    axis->realize(context);
    // The limit had already replaced the minimum when the range was refused, so the caller's own
    // value must be restored.
    EXPECT_EQ(axis->minimum, -1e308);
    EXPECT_EQ(axis->group.count(), 0);
    // The axis was never realized successfully, so it still holds its starting range and has no
    // objects.
    EXPECT_EQ(axis->dbMinimum, -60);
}

TEST(DecibelAxisRealize, ValuesInDbDoNotReadTheReference)
{
    Context context;
    // These references make an axis over magnitudes refuse to realize. Over dB values the usual
    // seven ticks from -60 to 0 appear, and logReference keeps its starting 0.
    for (double reference : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        Axis axis = decibelAxis(true, 0, -60, true, 300);
        axis->reference = reference;
        axis->realize(context);
        EXPECT_EQ(realized(*axis).ticks.size(), 7u) << reference;
        EXPECT_EQ(axis->logReference, 0) << reference;
    }
}

} // namespace
