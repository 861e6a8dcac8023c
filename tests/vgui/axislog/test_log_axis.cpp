// The logarithmic axis: its identity, mapping, realize against the
// recording context (decades, thinned minor ticks, labels with engineering
// suffixes, placement, grid lines) and the ranges it refuses.
#include "vguilogaxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "axislog_support.h"
#include "vguigraphgrid.h"

using axislog::Context;
using axislog::realized;

namespace {

// One deleter serves axes and grids alike, since both are given back through release() rather than
// delete.
template <class T>
struct Released
{
    void operator()(T* p) const { p->release(); }
};
template <class T>
using Counted = std::unique_ptr<T, Released<T>>;

OsiCompositeUnitLabel hertz()
{
    return OsiCompositeUnitLabel(OsiUnitLabel("Hz", OsiFraction(1)));
}

// A horizontal axis of L pixels from (0, 0) to (L, 0), or a vertical one
// from (0, L) up to (0, 0).
Counted<VGuiLogAxis> logAxis(double maximum, double minimum, bool pad, double lineLength, bool horizontal = true)
{
    Counted<VGuiLogAxis> axis(new VGuiLogAxis(horizontal));
    axis->maximum = maximum;
    axis->minimum = minimum;
    axis->padRange = pad;
    axis->units = hertz();
    if (horizontal) {
        axis->minimumPoint = VGuiPoint(0, 0);
        axis->maximumPoint = VGuiPoint(lineLength, 0);
    } else {
        // y grows downwards, so the minimum of a vertical axis sits at the larger y and values
        // rise towards y = 0.
        axis->minimumPoint = VGuiPoint(0, lineLength);
        axis->maximumPoint = VGuiPoint(0, 0);
    }
    return axis;
}

TEST(LogAxis, IdentityAndCopies)
{
    Counted<VGuiLogAxis> axis(new VGuiLogAxis(false));
    EXPECT_EQ(axis->type(), kLogAxis);
    EXPECT_STREQ(axis->name(), "Log Axis");
    EXPECT_TRUE(axis->isLogScale());
    EXPECT_EQ(axis->dbSpan, 60);
    // The 60 dB span waits for the first range handed over through decibelRange, which then uses
    // it instead of the given minimum.
    EXPECT_TRUE(axis->spanPending);
    EXPECT_FALSE(axis->horizontal);
    EXPECT_EQ(axis->logMinimum, 0);
    EXPECT_EQ(axis->logMaximum, 0);

    axis->units = hertz();
    std::unique_ptr<OsiValueFormat> format(axis->createValueFormat());
    ASSERT_NE(dynamic_cast<OsiLinearFormat*>(format.get()), nullptr);
    EXPECT_EQ(format->format(1500, 3), "1.5 kHz");

    // Logarithms and line mapping are set by hand, so the copy is checked without a realize. The
    // line runs 300 pixels upwards from 1.5 to 4.5 in natural logarithms.
    axis->logMinimum = 1.5;
    axis->logMaximum = 4.5;
    axis->lineMapping.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(0, -300), 1.5, 4.5);
    Counted<VGuiGraphAxis> copy(axis->copy());
    // copy() hands back a base class pointer; the cast shows that the new object is still a
    // logarithmic axis.
    auto* log = dynamic_cast<VGuiLogAxis*>(copy.get());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->logMinimum, 1.5);
    EXPECT_EQ(log->logMaximum, 4.5);
    // The point is the upper end of the line. Exact equality is expected because the copy works
    // from the same stored mapping.
    EXPECT_EQ(log->inverseMap(VGuiPoint(0, -300)), axis->inverseMap(VGuiPoint(0, -300)));
    EXPECT_EQ(log->properties(), axis->properties());
}

TEST(LogAxis, CopyAttributesAppliesTheSpanRules)
{
    // A linear axis's range [-1, 1] without a span: the minimum becomes
    // 0.001 of the maximum.
    Counted<VGuiLogAxis> from(new VGuiLogAxis(true));
    from->maximum = 1;
    from->minimum = -1;
    from->dbSpan = 0;
    Counted<VGuiLogAxis> axis(new VGuiLogAxis(true));
    axis->copyAttributes(*from, true);
    EXPECT_EQ(axis->maximum, 1);
    EXPECT_DOUBLE_EQ(axis->minimum, 0.001);
    // A maximum that is not positive: [r, 1] with the span's ratio.
    from->maximum = -5;
    // A span of 40 dB is a ratio of 10^(-40/20) = 0.01. The unusable maximum of -5 is replaced by
    // 1, so the minimum becomes 0.01.
    from->dbSpan = 40;
    axis->copyAttributes(*from, false);
    EXPECT_EQ(axis->maximum, 1);
    EXPECT_DOUBLE_EQ(axis->minimum, 0.01);
}

TEST(LogAxis, MapInverseMapConstrainPan)
{
    auto axis = logAxis(1000, 1, false, 300);
    Context context;
    axis->realize(context);
    ASSERT_EQ(axis->displayMaximum, 1000);
    // Three decades over 300 pixels.
    VGuiPoint p(5, 7);
    // map() adds to the point it is given: 10 is one decade, 100 pixels, so x goes from 5 to 105.
    // A horizontal axis leaves y alone.
    EXPECT_TRUE(axis->map(p, 10));
    EXPECT_NEAR(p.x, 105, 1e-9);
    EXPECT_NEAR(p.y, 7, 1e-9);
    // Outside the shown range the point still moves.
    p = VGuiPoint(0, 0);
    // 10000 is four decades above 1, one past the end. The result says it is not shown, but the
    // offset of 400 pixels is still applied.
    EXPECT_FALSE(axis->map(p, 10000));
    EXPECT_NEAR(p.x, 400, 1e-9);
    // Not positive: false, unmoved.
    for (double v : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        p = VGuiPoint(3, 4);
        EXPECT_FALSE(axis->map(p, v)) << v;
        EXPECT_EQ(p, VGuiPoint(3, 4)) << v;
    }
    // The distance along the line is what counts; the y of 55 has no effect. 200 pixels are two
    // decades, so the value is 100.
    EXPECT_NEAR(axis->inverseMap(VGuiPoint(200, 55)), 100, 1e-9);
    // constrain() moves the offset back onto the 300 pixel line and returns the value at the place
    // where it ends up.
    VGuiPoint offset(450, 0);
    EXPECT_NEAR(axis->constrain(offset), 1000, 1e-9);
    EXPECT_NEAR(offset.x, 300, 1e-9);
    offset = VGuiPoint(-20, 0);
    EXPECT_NEAR(axis->constrain(offset), 1, 1e-12);
    EXPECT_NEAR(offset.x, 0, 1e-9);
    // Halfway along three decades is 10^1.5, the square root of 1000. The part of the offset
    // across the line is removed.
    offset = VGuiPoint(150, 9);
    EXPECT_NEAR(axis->constrain(offset), std::sqrt(1000.0), 1e-9);
    EXPECT_NEAR(offset.y, 0, 1e-9);
    // Dragging the content a decade to the right divides by ten.
    EXPECT_NEAR(axis->pan(VGuiPoint(100, 0), VGuiPoint(200, 0), 50), 5, 1e-9);
}

// One range and line length with the drawing they must give: label texts in the order of their
// values, then the counts of long and short ticks.
struct RealizeCase
{
    const char* name;
    double maximum, minimum;
    bool pad;
    double lineLength;
    std::vector<std::string> labels;
    int majors;
    int minors;
};

TEST(LogAxisRealize, DecadesMinorTicksAndLabels)
{
    // In the first row the padded top is 1000 * 10^0.3, about 1995, just short of 2000. That
    // leaves majors at 1, 10, 100 and 1000 and 8 minor ticks in each of three decades, 24 in all.
    // The row up to 1e6 has about 30 pixels per decade, and its minor ticks are thinned to 6.
    const RealizeCase cases[] = {
        {"[1, 1000] padded, 400 px", 1000, 1, true, 400,
         {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1k"}, 4, 24},
        {"[0.5, 100] padded, 300 px", 100, 0.5, true, 300, {"1", "5", "10", "50", "100"}, 3, 6},
        {"[0.3, 100] padded, 300 px", 100, 0.3, true, 300, {"500m", "1", "5", "10", "50", "100"}, 3, 8},
        {"[100, 100.05]", 100.05, 100, true, 300, {"100"}, 1, 0},
        {"[1, 1e6] padded, 200 px", 1e6, 1, true, 200, {"1", "10", "100", "1k", "10k", "100k", "1M"}, 7, 6},
        {"[1e-9, 1e-6], 600 px", 1e-6, 1e-9, false, 600,
         {"1n", "2n", "5n", "10n", "20n", "50n", "100n", "200n", "500n", "1u"}, 4, 24},
    };
    for (const RealizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto axis = logAxis(c.maximum, c.minimum, c.pad, c.lineLength);
        Context context;
        axis->realize(context);
        const axislog::Realized r = realized(*axis);
        EXPECT_EQ(r.labels, c.labels);
        int majors = 0, minors = 0;
        for (const VGuiGfxLine* tick : r.ticks) {
            // Length is what tells the two kinds of tick apart: 4.5 for a major and 3 for a minor
            // tick. Any other length is reported as a failure.
            const double l = axislog::length(*tick);
            if (std::fabs(l - 4.5) < 1e-9)
                ++majors;
            else if (std::fabs(l - 3) < 1e-9)
                ++minors;
            else
                ADD_FAILURE() << "tick of length " << l;
        }
        EXPECT_EQ(majors, c.majors);
        EXPECT_EQ(minors, c.minors);
        ASSERT_NE(r.units, nullptr);
        EXPECT_EQ(r.units->text(), "Hz");
        ASSERT_NE(r.title, nullptr);
        EXPECT_EQ(r.title->text(), "Title");
        // The stored logarithms are natural ones and belong to the shown range after padding, not
        // to the range that was set.
        EXPECT_NEAR(axis->logMinimum, std::log(axis->displayMinimum), 1e-12);
        EXPECT_NEAR(axis->logMaximum, std::log(axis->displayMaximum), 1e-12);
    }
}

TEST(LogAxisRealize, ShownRangeOfTheExamples)
{
    Context context;
    auto axis = logAxis(1000, 1, true, 400);
    axis->realize(context);
    // Three decades are padded by a tenth, 0.3 of a decade, at the top: 1000 * 10^0.3 = 1995.26.
    // The minimum is not padded.
    EXPECT_NEAR(axis->displayMaximum, 1995.26, 0.005);
    EXPECT_EQ(axis->displayMinimum, 1);
    // A range this narrow is replaced by 1 percent either side of its maximum: 100.05 * 1.01 =
    // 101.0505 and 100.05 * 0.99 = 99.0495. Assigning the new axis releases the previous one.
    axis = logAxis(100.05, 100, true, 400);
    axis->realize(context);
    EXPECT_NEAR(axis->displayMaximum, 101.0505, 1e-9);
    EXPECT_NEAR(axis->displayMinimum, 99.0495, 1e-9);
}

TEST(LogAxisRealize, TicksStandWhereMapPutsTheirValues)
{
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        auto axis = logAxis(1000, 1, true, 400, horizontal);
        // Moving both ends away from the origin shows that ticks and grid lines take the position
        // of the line into account, not just the offset along it.
        axis->minimumPoint += VGuiPoint(30, 20);
        axis->maximumPoint += VGuiPoint(30, 20);
        Counted<VGuiGraphGrid> grid(new VGuiGraphGrid());
        // The far edge runs parallel to the axis between the same end positions, 200 pixels above
        // the origin or at x = 330. Grid lines therefore cross the plot at right angles to the
        // axis.
        grid->farEdgeMinimum = horizontal ? VGuiPoint(30, -200) : VGuiPoint(330, 420);
        grid->farEdgeMaximum = horizontal ? VGuiPoint(430, -200) : VGuiPoint(330, 20);
        axis->grid(grid.get());
        Context context;
        axis->realize(context);
        const axislog::Realized r = realized(*axis);
        // These are the 4 major and 24 minor values in ascending order. Ticks and grid lines must
        // be made in that same order, because the loop pairs them by index.
        const std::vector<double> values {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90,
                                          100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
        ASSERT_EQ(r.ticks.size(), values.size());
        ASSERT_EQ(grid->group.count(), int64_t(values.size()));
        const auto gridLines = axislog::madeOrder(grid->group);
        for (size_t i = 0; i < values.size(); ++i) {
            // map() adds an offset, so the expected position has to start from the minimum end of
            // the line.
            VGuiPoint expected = axis->minimumPoint;
            EXPECT_TRUE(axis->map(expected, values[i]));
            EXPECT_NEAR(r.ticks[i]->first().x, expected.x, 1e-9) << values[i];
            EXPECT_NEAR(r.ticks[i]->first().y, expected.y, 1e-9) << values[i];
            // Ticks stand below a horizontal axis and left of a vertical one.
            const VGuiPoint d = r.ticks[i]->second() - r.ticks[i]->first();
            if (horizontal) {
                EXPECT_NEAR(d.x, 0, 1e-9);
                EXPECT_GT(d.y, 0);
            } else {
                EXPECT_NEAR(d.y, 0, 1e-9);
                EXPECT_LT(d.x, 0);
            }
            // A grid line starts at the foot of its tick and keeps the same coordinate along the
            // axis up to its far end.
            auto* line = dynamic_cast<const VGuiGfxLine*>(gridLines[i]);
            ASSERT_NE(line, nullptr);
            EXPECT_NEAR(line->first().x, expected.x, 1e-9);
            EXPECT_NEAR(line->first().y, expected.y, 1e-9);
            if (horizontal)
                EXPECT_NEAR(line->second().x, expected.x, 1e-9);
            else
                EXPECT_NEAR(line->second().y, expected.y, 1e-9);
        }
        // The grid was declared after the axis and is released first, so the axis is detached from
        // it beforehand.
        axis->grid(nullptr);
    }
}

TEST(LogAxisRealize, LabelsKeepTheTitleFontsSpacing)
{
    // The spacing is the title font's size S = 12: gap = 0.2 S + tick
    // width = 3.15, labels 4.5 + 3.15 = 7.65 from the line.
    Context context;
    auto axis = logAxis(1000, 1, false, 300);
    axis->realize(context);
    axislog::Realized r = realized(*axis);
    // 100 pixels per decade: labels at 1, 5, 10, 50, ...
    ASSERT_EQ(r.labelObjects.size(), 7u);
    // The seven labels are 1, 5, 10, 50, 100, 500 and 1k, so index 2 is the 10, one decade or 100
    // pixels along.
    const VGuiGfxText* ten = r.labelObjects[2];
    EXPECT_EQ(ten->text(), "10");
    EXPECT_EQ(ten->alignment(), VSTGUI::kCenterText);
    EXPECT_NEAR(ten->anchor().x, 100, 1e-9);
    EXPECT_NEAR(ten->anchor().y, 7.65, 1e-9);

    auto vertical = logAxis(1000, 1, false, 300, false);
    vertical->realize(context);
    r = realized(*vertical);
    ASSERT_EQ(r.labelObjects.size(), 7u);
    ten = r.labelObjects[2];
    EXPECT_EQ(ten->alignment(), VSTGUI::kRightText);
    EXPECT_NEAR(ten->anchor().x, -7.65, 1e-9);
    EXPECT_NEAR(ten->anchor().y, 200 - 6, 1e-9);
}

TEST(LogAxisRealize, RangesThatChangeNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char* name;
        double maximum, minimum;
    };
    // A maximum or minimum that is not positive is not put right by the
    // span rules at realize: the axis keeps what it shows.
    const Row rows[] = {
        {"minimum 0", 100, 0},         {"minimum below 0", 100, -1}, {"maximum 0", 0, 1},
        {"maximum below 0", -10, -20}, {"maximum infinite", inf, 1}, {"minimum infinite", 1, inf},
        {"maximum NaN", nan, 1},       {"minimum NaN", 10, nan},      {"widening overflows", 1e308, 1e-308},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto axis = logAxis(1000, 1, true, 300);
        Context context;
        axis->realize(context);
        // The object pointers are kept, so the later comparison shows that the old drawing was
        // left in place and not rebuilt with equal content.
        const std::vector<const VGuiGfxObject*> before = axislog::madeOrder(axis->group);
        const double shownMaximum = axis->displayMaximum;
        axis->maximum = r.maximum;
        axis->minimum = r.minimum;
        axis->realize(context);
        EXPECT_EQ(axislog::madeOrder(axis->group), before);
        EXPECT_EQ(axis->displayMaximum, shownMaximum);
        EXPECT_EQ(axis->displayMinimum, 1);
        // The shown minimum is still 1, and its natural logarithm is 0.
        EXPECT_EQ(axis->logMinimum, 0);
        // NaN compares unequal even to itself, so that row cannot be checked with EXPECT_EQ. For
        // the others the refused maximum stays on the axis as it was set.
        if (!std::isnan(r.maximum)) {
            EXPECT_EQ(axis->maximum, r.maximum);
        }
    }
}

TEST(LogAxisRealize, AHandedOverMinimumOfZeroStaysAndDrawsNothing)
{
    // The first range keeps the pending 60 dB span; a later minimum of
    // exactly 0 is stored as it is, and the axis keeps its old look.
    auto axis = logAxis(1000, 1, true, 300);
    Context context;
    axis->decibelRange(100, 0);
    // The pending span replaces the minimum of 0 on the first call: 100 * 10^(-60/20) = 0.1.
    EXPECT_DOUBLE_EQ(axis->minimum, 0.1);
    axis->realize(context);
    const auto before = axislog::madeOrder(axis->group);
    ASSERT_FALSE(before.empty());
    // The pending span was used up by the first call, so the same arguments now store the 0
    // itself, and the realize that follows refuses it.
    axis->decibelRange(100, 0);
    EXPECT_EQ(axis->minimum, 0);
    axis->realize(context);
    EXPECT_EQ(axislog::madeOrder(axis->group), before);
    EXPECT_DOUBLE_EQ(axis->displayMinimum, 0.1);
}

TEST(LogAxisRealize, ALineShorterThanAPixelShowsNothing)
{
    auto axis = logAxis(1000, 1, true, 300);
    Context context;
    axis->realize(context);
    ASSERT_GT(axis->group.count(), 0);
    // Half a pixel is too short for ticks. Unlike a refused range, this removes the old objects
    // instead of keeping them.
    axis->maximumPoint = VGuiPoint(0.5, 0);
    axis->maximum = 100;
    axis->realize(context);
    EXPECT_EQ(axis->group.count(), 0);
    // The new range is taken over even though nothing is drawn: two decades padded by 0.2 give 100
    // * 10^0.2, about 158.5.
    EXPECT_NEAR(axis->displayMaximum, 100 * std::pow(10.0, 0.2), 1e-9);
}

TEST(LogAxisRealize, NoContextOrEqualEndsChangeNothing)
{
    auto axis = logAxis(1000, 1, true, 300);
    Context context;
    axis->realize(context);
    const auto before = axislog::madeOrder(axis->group);
    // Without a context the axis returns with its drawing as it was.
    axis->realize(nullptr);
    EXPECT_EQ(axislog::madeOrder(axis->group), before);
    // Ends at exactly the same point leave the old objects in place, whereas the half pixel line
    // of the previous test clears them.
    axis->maximumPoint = axis->minimumPoint;
    axis->realize(context);
    EXPECT_EQ(axislog::madeOrder(axis->group), before);
}

} // namespace
