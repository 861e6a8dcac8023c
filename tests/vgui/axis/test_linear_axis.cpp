// The linear axis realized against the recording context with fixed text
// widths: the worked layouts, where every object is placed and in which
// order it is made, its grid lines, what leaves the old objects in place,
// hostile ranges, and mapping, constraining and panning.
#include "axis_fixture.h"

#include "vguilinearaxis.h"

#include "counitlabel.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vgui_axis_test;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const std::string kTimes = "\xC3\x97";

// The quantity has a single named unit with the fraction 1, so the prefixes and factors the tests
// expect, such as the kilo in "1.5 kHz", come from the axis or its format and not from the unit
// handed in.
OsiCompositeUnitLabel unit(const char* name)
{
    return OsiCompositeUnitLabel(OsiUnitLabel(name, OsiFraction(1)));
}

// A grid whose far edge lies 300 pixels above a horizontal axis at y = 300
// (or right of a vertical one at x = 60).
VGuiGraphGrid* farEdgeGrid(bool horizontal, double length)
{
    // The caller receives the grid with the reference made by new and has to release it.
    // makeAxis() does so once the axis has been given the grid.
    VGuiGraphGrid* grid = new VGuiGraphGrid();
    if (horizontal) {
        grid->farEdgeMinimum = VGuiPoint(0, 0);
        grid->farEdgeMaximum = VGuiPoint(length, 0);
    } else {
        grid->farEdgeMinimum = VGuiPoint(360, 400);
        // Vertical lines grow towards smaller y, so the maximum end is found by subtracting the
        // length. With length 400 the far edge runs from (360, 400) up to (360, 0).
        grid->farEdgeMaximum = VGuiPoint(360, 400 - length);
    }
    return grid;
}

// Fixture that builds axes of known geometry and keeps each one until TearDown(). A test may
// therefore make many axes in a loop, use the raw pointers freely, and leave early on a failed
// ASSERT without leaking them.
class LinearAxisTest : public AxisTest
{
protected:
    // A horizontal axis from (0, 300) to (length, 300), or a vertical one
    // from (60, 400) up to (60, 400 - length), with units "V" and a grid.
    VGuiLinearAxis* makeAxis(bool horizontal, double length)
    {
        VGuiLinearAxis* axis = new VGuiLinearAxis(horizontal);
        // The axis is stored before anything else is done to it, so its release does not depend on
        // the rest of the test. The returned pointer is borrowed and must not be released by the
        // caller.
        axes.emplace_back(axis);
        if (horizontal) {
            axis->minimumPoint = VGuiPoint(0, 300);
            axis->maximumPoint = VGuiPoint(length, 300);
        } else {
            axis->minimumPoint = VGuiPoint(60, 400);
            axis->maximumPoint = VGuiPoint(60, 400 - length);
        }
        axis->units = unit("V");
        VGuiGraphGrid* grid = farEdgeGrid(horizontal, length);
        axis->grid(grid);
        // This gives up the reference from farEdgeGrid(). The grid then lives through the axis,
        // and tests reach it with axis->grid().
        grid->release();
        return axis;
    }

    void TearDown() override
    {
        // The axes go first, while the base fixture is still set up. The base TearDown() must stay
        // last.
        axes.clear();
        AxisTest::TearDown();
    }

    // Makes unique_ptr end an axis through release() instead of delete, which would bypass the
    // reference count.
    struct Release
    {
        void operator()(VGuiGraphAxis* axis) const { axis->release(); }
    };
    std::vector<std::unique_ptr<VGuiGraphAxis, Release>> axes;
};

// One expected layout. Ticks are in axis values, while labels are the printed strings after
// division by the factor in the units text: on [0, 100] the tick at 50 is labelled "5" beside a
// factor of 10.
struct Layout
{
    const char* what;
    double minimum, maximum;
    // Padding widens the range by a tenth of its span at each end: [0, 100] is shown as [-10,
    // 110], and [-3, 7] as [-4, 8].
    bool pad;
    double length;
    double shownMinimum, shownMaximum;
    std::vector<double> ticks;
    std::vector<std::string> labels;
    std::string units;
};

TEST_F(LinearAxisTest, WorkedLayouts)
{
    // The step depends on the length as well as the range. Shown as [-10, 110] on 400 px, the line
    // is long enough for the cap of 12 intervals, giving 120 / 12 = 10 and 13 ticks. On 100 px the
    // label width of 20 decides: 20 * 120 / 100 = 24, which is rounded up to 50 and leaves the
    // ticks 0, 50 and 100.
    const Layout layouts[] = {
        {"[0, 100] padded on 400 px", 0, 100, true, 400, -10, 110,
         {-10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110},
         {"-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
         kTimes + " +10 V"},
        {"[0, 100] padded on 100 px", 0, 100, true, 100, -10, 110, {0, 50, 100}, {"0", "5", "10"}, kTimes + " +10 V"},
        {"[20, 100] on 400 px", 20, 100, false, 400, 20, 100,
         {30, 40, 50, 60, 70, 80, 90, 100},
         {"3", "4", "5", "6", "7", "8", "9", "10"},
         kTimes + " +10 V"},
        {"[-3, 7] padded on 200 px", -3, 7, true, 200, -4, 8,
         {-4, -2, 0, 2, 4, 6, 8},
         {"-4", "-2", "0", "2", "4", "6", "8"},
         "V"},
        {"[-0.1, 1.1] on 400 px", -0.1, 1.1, false, 400, -0.1, 1.1,
         {-0.1, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1},
         {"-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
         kTimes + " +100 mV"},
    };
    for (const Layout& c : layouts)
        for (bool horizontal : {true, false}) {
            // Each layout is run in both directions with the same expected ticks and labels, since
            // the choice of step must depend on the length of the line and not on its orientation.
            SCOPED_TRACE(std::string(c.what) + (horizontal ? ", horizontal" : ", vertical"));
            VGuiLinearAxis* axis = makeAxis(horizontal, c.length);
            axis->minimum = c.minimum;
            axis->maximum = c.maximum;
            axis->padRange = c.pad;
            axis->realize(context);
            EXPECT_DOUBLE_EQ(axis->displayMinimum, c.shownMinimum);
            EXPECT_DOUBLE_EQ(axis->displayMaximum, c.shownMaximum);

            const auto lines = linesOf(axis->group);
            // The counts are asserted, not merely expected, because the loop below indexes both
            // line lists by the number of expected ticks.
            ASSERT_EQ(lines.size(), c.ticks.size());
            const auto gridLines = linesOf(axis->grid()->group);
            ASSERT_EQ(gridLines.size(), c.ticks.size());
            // Pixels per axis value. For [-10, 110] on 400 px it is 400 / 120 = 3.33, so the tick
            // at 0 lies (0 + 10) * 3.33 = 33.3 pixels from the minimum end.
            const double scale = c.length / (c.shownMaximum - c.shownMinimum);
            for (size_t i = 0; i < c.ticks.size(); ++i) {
                const double along = (c.ticks[i] - c.shownMinimum) * scale;
                const VGuiPoint start = horizontal ? VGuiPoint(along, 300) : VGuiPoint(60, 400 - along);
                EXPECT_NEAR(lines[i]->first().x, start.x, 1e-9) << i;
                EXPECT_NEAR(lines[i]->first().y, start.y, 1e-9) << i;
                // The grid line runs from the tick to the far edge.
                EXPECT_NEAR(gridLines[i]->first().x, start.x, 1e-9) << i;
                EXPECT_NEAR(gridLines[i]->first().y, start.y, 1e-9) << i;
                const VGuiPoint far = horizontal ? VGuiPoint(along, 0) : VGuiPoint(360, 400 - along);
                EXPECT_NEAR(gridLines[i]->second().x, far.x, 1e-9) << i;
                EXPECT_NEAR(gridLines[i]->second().y, far.y, 1e-9) << i;
                // The mapping agrees with the ticks.
                VGuiPoint mapped = axis->minimumPoint;
                // map() adds an offset to the point it is given, so the point has to start at the
                // minimum end for the result to be a position on the line. The return value is
                // true because no tick lies outside the shown range.
                EXPECT_TRUE(axis->map(mapped, c.ticks[i]));
                EXPECT_NEAR(mapped.x, start.x, 1e-9) << i;
                EXPECT_NEAR(mapped.y, start.y, 1e-9) << i;
            }
            std::vector<std::string> texts = stringsOf(textsOf(axis->group));
            // The order matters: tick labels from the lowest value up, then the units text, then
            // the title. Other tests rely on it when they pick texts by index.
            std::vector<std::string> want = c.labels;
            want.push_back(c.units);
            want.push_back("Title");
            EXPECT_EQ(texts, want);
        }
}

TEST_F(LinearAxisTest, PlacesLabelsUnitsAndTitleBelowAHorizontalAxis)
{
    VGuiLinearAxis* axis = makeAxis(true, 400);
    axis->minimum = 0;
    axis->maximum = 100;
    axis->realize(context);
    const VGuiGraphAxisProperties& look = *axis->axisProperties;
    const auto texts = textsOf(axis->group);
    // 13 tick labels, the units text and the title. Index 1 is the tick at 0, because padding puts
    // a tick at -10 before it; 13 is the units text and 14 the title.
    ASSERT_EQ(texts.size(), 15u);
    // S = 10 (the label font): gap = 2.75; labels 7.25 below the line,
    // centred on their ticks.
    const VGuiGfxText* zero = texts[1];
    EXPECT_EQ(zero->text(), "0");
    EXPECT_EQ(zero->alignment(), VSTGUI::kCenterText);
    // The tick at 0 is one of 12 equal intervals from the minimum end, hence 400 / 12 pixels.
    EXPECT_NEAR(zero->anchor().x, 400.0 / 12, 1e-9);
    EXPECT_NEAR(zero->anchor().y, 307.25, 1e-9);
    // One character is 6 wide with the fixed text widths, so a centred "0" reaches 3 pixels to
    // either side of its tick.
    EXPECT_NEAR(zero->extent().left, 400.0 / 12 - 3, 1e-9);
    EXPECT_NEAR(zero->extent().right, 400.0 / 12 + 3, 1e-9);
    EXPECT_NEAR(zero->extent().top, 307.25, 1e-9);
    EXPECT_NEAR(zero->extent().bottom, 317.25, 1e-9);
    EXPECT_EQ(zero->font().size(), 10);
    EXPECT_EQ(zero->frameColour(), look.textColour);
    EXPECT_EQ(zero->fillColour(), look.textShadowColour);

    // The units text right-aligned 17.25 below the maximum end, the title
    // 12 + 2.75 further down.
    const VGuiGfxText* units = texts[13];
    EXPECT_EQ(units->alignment(), VSTGUI::kRightText);
    EXPECT_NEAR(units->extent().right, 400, 1e-9);
    // Labels start 4.5 + 2.75 = 7.25 below the line at y = 300 and are 10 high, so the units text
    // starts at 300 + 7.25 + 10 = 317.25.
    EXPECT_NEAR(units->extent().top, 317.25, 1e-9);
    EXPECT_EQ(units->font().size(), 10);
    const VGuiGfxText* title = texts[14];
    EXPECT_EQ(title->text(), "Title");
    EXPECT_EQ(title->alignment(), VSTGUI::kRightText);
    EXPECT_NEAR(title->extent().right, 400, 1e-9);
    // 317.25 + 12 + 2.75 = 332.
    EXPECT_NEAR(title->extent().top, 332, 1e-9);
    EXPECT_EQ(title->font().size(), 12);
    EXPECT_EQ(title->font().style(), 2);
    EXPECT_EQ(title->frameColour(), look.textColour);
    EXPECT_EQ(title->fillColour(), look.textShadowColour);

    // Ticks point down, 4.5 long and 0.75 wide.
    const auto lines = linesOf(axis->group);
    EXPECT_NEAR(lines[1]->second().y - lines[1]->first().y, 4.5, 1e-9);
    EXPECT_EQ(lines[1]->lineWidth(), 0.75);
    EXPECT_EQ(lines[1]->frameColour(), look.tickColour);
    // Grid lines are one pixel wide in the grid's colour.
    const auto gridLines = linesOf(axis->grid()->group);
    EXPECT_EQ(gridLines[1]->lineWidth(), 1.0);
    EXPECT_EQ(gridLines[1]->frameColour(), axis->grid()->properties()->colour);
}

TEST_F(LinearAxisTest, PlacesLabelsUnitsAndTitleLeftOfAVerticalAxis)
{
    VGuiLinearAxis* axis = makeAxis(false, 400);
    axis->minimum = 0;
    axis->maximum = 100;
    int across = 0, along = 0;
    axis->margins(context, across, along);
    // The sum is 37.65 and the margin is a whole number with the fraction dropped, not rounded.
    // The units text and the title are placed from this 37, so the test stops here if it differs.
    ASSERT_EQ(across, 37); // 30 + 3.15 + 4.5
    axis->realize(context);
    const auto texts = textsOf(axis->group);
    ASSERT_EQ(texts.size(), 15u);
    // Labels right-aligned 7.25 left of the line, raised by S / 2.
    const VGuiGfxText* zero = texts[1];
    EXPECT_EQ(zero->alignment(), VSTGUI::kRightText);
    // Values grow upwards, so the tick at 0 lies 33.3 pixels above the minimum end at y = 400.
    const double y0 = 400 - 400.0 / 12;
    EXPECT_NEAR(zero->anchor().x, 60 - 7.25, 1e-9);
    EXPECT_NEAR(zero->anchor().y, y0 - 5, 1e-9);
    EXPECT_NEAR(zero->extent().right, 60 - 7.25, 1e-9);
    EXPECT_NEAR(zero->extent().left, 60 - 7.25 - 6, 1e-9);
    // The units text left-aligned at the margin's outer edge, 17.25 above
    // the maximum end; the title 14.75 above it.
    const VGuiGfxText* units = texts[13];
    EXPECT_EQ(units->alignment(), VSTGUI::kLeftText);
    EXPECT_NEAR(units->extent().left, 60 - 37, 1e-9);
    // The maximum end is at y = 0, so texts above it have negative coordinates: -17.25 for the
    // units text and -17.25 - 14.75 = -32 for the title.
    EXPECT_NEAR(units->extent().top, -17.25, 1e-9);
    const VGuiGfxText* title = texts[14];
    EXPECT_EQ(title->alignment(), VSTGUI::kLeftText);
    EXPECT_NEAR(title->extent().left, 60 - 37, 1e-9);
    EXPECT_NEAR(title->extent().top, -32, 1e-9);
    // Ticks point left.
    const auto lines = linesOf(axis->group);
    EXPECT_NEAR(lines[1]->second().x, 60 - 4.5, 1e-9);
    EXPECT_NEAR(lines[1]->second().y, y0, 1e-9);
}

TEST_F(LinearAxisTest, MakesEachTicksObjectsInTurnAndPutsEachInFront)
{
    VGuiLinearAxis* axis = makeAxis(true, 100);
    axis->minimum = 0;
    axis->maximum = 100;
    axis->realize(context);
    // Ticks 0, 50, 100: in the group, front first: the title, the units
    // text, then label and line of each tick from the last one back.
    const std::vector<VGuiGfxObject*> made = madeOrder(axis->group);
    // Two objects for each of the three ticks, then the units text and the title. The line of tick
    // i is at index 2 * i and its label directly after it.
    ASSERT_EQ(made.size(), 8u);
    const char* labels[] = {"0", "5", "10"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(dynamic_cast<VGuiGfxLine*>(made[2 * i]), nullptr) << i;
        auto* label = dynamic_cast<VGuiGfxText*>(made[2 * i + 1]);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text(), labels[i]);
    }
    EXPECT_EQ(static_cast<VGuiGfxText*>(made[6])->text(), kTimes + " +10 V");
    EXPECT_EQ(static_cast<VGuiGfxText*>(made[7])->text(), "Title");
    VGuiGfxObjectListIter front(axis->group.children());
    // The last object made is the first child, so the title lies in front of everything else in
    // the group.
    EXPECT_EQ(front.first(), made[7]);

    // The grid's lines are in front in the same way, and both extents are
    // their groups'.
    const auto gridLines = linesOf(axis->grid()->group);
    ASSERT_EQ(gridLines.size(), 3u);
    // Grid lines are made in the order of their ticks, from the minimum end to the maximum end.
    EXPECT_LT(gridLines[0]->first().x, gridLines[2]->first().x);
    EXPECT_EQ(axis->extent, axis->group.extent());
    EXPECT_EQ(axis->grid()->extent, axis->grid()->group.extent());
    EXPECT_FALSE(axis->extent.isEmpty());

    // Without a title there is no title object; an empty units text is
    // still made.
    axis->title = "";
    axis->units = OsiCompositeUnitLabel();
    // This range is chosen so that the units text can be empty. [-4, 8] on 100 px has a raw step
    // of 20 * 12 / 100 = 2.4, which takes 5 with a power of 1, so no factor is printed. [0, 100]
    // would still show its factor of 10.
    axis->minimum = -3;
    axis->maximum = 7;
    axis->realize(context);
    const auto texts = stringsOf(textsOf(axis->group));
    ASSERT_FALSE(texts.empty());
    // The last text is the empty units text, which shows both that it was made and that no title
    // follows it.
    EXPECT_EQ(texts.back(), "");
}

TEST_F(LinearAxisTest, DrawsItsGroup)
{
    VGuiLinearAxis* axis = makeAxis(true, 100);
    axis->minimum = 0;
    axis->maximum = 100;
    axis->realize(context);
    // Drops whatever was recorded while realizing, so that the counts below belong to draw()
    // alone.
    context->clear();
    axis->draw(context, VGuiRect(-1000, -1000, 1000, 1000));
    // Three ticks give three calls. The grid has three lines of its own, but they are in the
    // grid's group and are not drawn with the axis.
    EXPECT_EQ(context->count("drawLines"), 3);
    // Three labels, the units text and the title, each over its shadow.
    EXPECT_EQ(context->count("drawString"), 10);
}

TEST_F(LinearAxisTest, LeavesTheOldObjectsWhenItCannotRealize)
{
    struct Case
    {
        const char* what;
        double minimum, maximum;
        bool pad;
        VGuiPoint minimumPoint, maximumPoint;
        bool withContext;
    } cases[] = {
        {"no context", 0, 100, true, {0, 300}, {400, 300}, false},
        {"equal end points", 0, 100, true, {5, 5}, {5, 5}, true},
        {"maximum equal to minimum", 4, 4, true, {0, 300}, {400, 300}, true},
        {"a reversed range", 100, 0, true, {0, 300}, {400, 300}, true},
        {"a minimum that is not a number", kNaN, 1, true, {0, 300}, {400, 300}, true},
        {"a maximum that is not a number", 0, kNaN, true, {0, 300}, {400, 300}, true},
        {"an infinite maximum", 0, kInf, false, {0, 300}, {400, 300}, true},
        {"an infinite minimum", -kInf, 0, true, {0, 300}, {400, 300}, true},
        {"a span that overflows", -1e308, 1e308, false, {0, 300}, {400, 300}, true},
        {"padding that overflows", -1e308, 1.7e308, true, {0, 300}, {400, 300}, true},
        {"a denormal span", 0, 1e-310, true, {0, 300}, {400, 300}, true},
        {"an end point that is not a number", 0, 1, true, {kNaN, 300}, {400, 300}, true},
        {"a line of 1e12 pixels", 0, 1, true, {0, 300}, {1e12, 300}, true},
    };
    // Each case first realizes a good layout and then changes the inputs, so there is an earlier
    // state that the refused realize() could damage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VGuiLinearAxis* axis = makeAxis(true, 400);
        axis->minimum = 0;
        axis->maximum = 100;
        axis->realize(context);
        // The lists hold object pointers, so equality below means that the very same objects
        // remain in the same order, not that similar ones were made again.
        const std::vector<VGuiGfxObject*> before = madeOrder(axis->group);
        const std::vector<VGuiGfxObject*> gridBefore = madeOrder(axis->grid()->group);
        const VGuiRect extent = axis->extent;
        axis->minimum = c.minimum;
        axis->maximum = c.maximum;
        axis->padRange = c.pad;
        axis->minimumPoint = c.minimumPoint;
        axis->maximumPoint = c.maximumPoint;
        axis->realize(c.withContext ? context : nullptr);
        EXPECT_EQ(madeOrder(axis->group), before);
        EXPECT_EQ(madeOrder(axis->grid()->group), gridBefore);
        EXPECT_EQ(axis->extent, extent);
        // minimum and maximum already hold the refused values at this point, while the shown range
        // must still be the padded [0, 100] of the successful call.
        EXPECT_EQ(axis->displayMinimum, -10);
        EXPECT_EQ(axis->displayMaximum, 110);
        VGuiPoint p(0, 0);
        axis->map(p, 50);
        // On the old range [-10, 110] the value 50 lies (50 + 10) * 400 / 120 = 200 pixels along
        // the line. A mapping updated before the inputs were checked would give another result.
        EXPECT_NEAR(p.x, 200, 1e-9) << "the mapping stays";
    }
}

// Ranges the axis realizes but that allow few or no ticks: it draws a
// bounded set of finite objects.
TEST_F(LinearAxisTest, HostileRangesDrawABoundedSet)
{
    // Expected tick counts follow from the step. For 1e10 to 1e10 + 1 the step is 0.1 and the
    // index about 1e11, beyond int32. For 2.5e9 to 2.5e9 + 30 the step is 5 and the index 5e8
    // fits, but the label value 2.5e9 does not. On one pixel the padded span 1.2 gives a raw step
    // of 24, which takes 50 and leaves only the tick at 0.
    struct Case
    {
        const char* what;
        double minimum, maximum;
        bool pad;
        double length;
        size_t ticks;
        std::string units;
    } cases[] = {
        {"indices beyond int32", 1e10, 1e10 + 1, false, 400, 0, "V"},
        {"labels beyond int32", 2.5e9, 2.5e9 + 30, false, 400, 0, "V"},
        {"up to 1e308", 0, 1e308, true, 400, 13, kTimes + " +1e+307 V"},
        {"a span of 1e-300", 0, 1e-300, false, 400, 11, kTimes + " +1e-301 V"},
        {"a line shorter than a pixel", 0, 1, true, 0.5, 0, ""},
        {"a line of one pixel", 0, 1, true, 1, 1, kTimes + " +10 V"},
        {"a line of 2e9 pixels", 0, 1, true, 2e9, 13, kTimes + " +100 mV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VGuiLinearAxis* axis = makeAxis(true, c.length);
        axis->minimum = c.minimum;
        axis->maximum = c.maximum;
        axis->padRange = c.pad;
        axis->realize(context);
        EXPECT_EQ(linesOf(axis->group).size(), c.ticks);
        // At most a line and a label for each step, plus the units text and the title.
        EXPECT_LE(axis->group.count(), 2 * kVGuiGraphAxisMaximumSteps + 2);
        const auto texts = stringsOf(textsOf(axis->group));
        // From one pixel up, the units text and the title are made even if there are no ticks.
        // Below one pixel the axis makes no texts at all.
        if (c.length >= 1) {
            ASSERT_GE(texts.size(), 2u);
            EXPECT_EQ(texts[texts.size() - 2], c.units);
        } else {
            EXPECT_TRUE(texts.empty());
        }
        EXPECT_TRUE(axis->extent.isFinite());
        EXPECT_TRUE(axis->grid()->extent.isFinite());
        VGuiGfxObjectListIter it(axis->group.children());
        for (VGuiGfxObject* o = it.first(); o; o = it.next())
            EXPECT_TRUE(o->extent().isFinite());
    }
}

TEST_F(LinearAxisTest, MapsConstrainsAndPans)
{
    VGuiLinearAxis* axis = makeAxis(true, 400);
    // The line is moved to start at the origin, so offsets along it and positions on it are the
    // same numbers in this test.
    axis->minimumPoint = VGuiPoint(0, 0);
    axis->maximumPoint = VGuiPoint(400, 0);
    axis->minimum = 0;
    axis->maximum = 100;
    axis->realize(context);
    // [-10, 110] on 400 pixels: offset = (v + 10) * 10 / 3.
    VGuiPoint p(5, 7);
    EXPECT_TRUE(axis->map(p, 50));
    // The offset of 50 is (50 + 10) * 10 / 3 = 200, added to the starting x of 5. The y of 7 is
    // untouched because the line is horizontal.
    EXPECT_NEAR(p.x, 205, 1e-9) << "the offset is added";
    EXPECT_NEAR(p.y, 7, 1e-9);
    VGuiPoint q(0, 0);
    EXPECT_FALSE(axis->map(q, 200)) << "outside the shown range";
    // (200 + 10) * 10 / 3 = 700. The result only reports whether the value is in range; the point
    // is not clamped, which is what constrain() is for.
    EXPECT_NEAR(q.x, 700, 1e-9) << "and still moved";
    VGuiPoint r(0, 0);
    // Both ends of the shown range count as inside. The point collects the offsets of successive
    // calls, so only the return values are checked here.
    EXPECT_TRUE(axis->map(r, -10));
    EXPECT_TRUE(axis->map(r, 110));
    EXPECT_FALSE(axis->map(r, kNaN));

    // The inverse of the mapping above: 200 * 3 / 10 - 10 = 50.
    EXPECT_NEAR(axis->inverseMap(VGuiPoint(200, 0)), 50, 1e-9);
    EXPECT_NEAR(axis->inverseMap(VGuiPoint(200, 55)), 50, 1e-9) << "only the component along the line";

    VGuiPoint beyond(500, 3);
    // constrain() does two things: it returns the value clamped to the shown range and moves the
    // point to the matching place on the line, which also removes its distance from the line.
    EXPECT_NEAR(axis->constrain(beyond), 110, 1e-9);
    EXPECT_NEAR(beyond.x, 400, 1e-9);
    EXPECT_NEAR(beyond.y, 0, 1e-9);
    VGuiPoint below(-50, 0);
    EXPECT_NEAR(axis->constrain(below), -10, 1e-9);
    EXPECT_NEAR(below.x, 0, 1e-9);
    VGuiPoint inside(100, 0);
    EXPECT_NEAR(axis->constrain(inside), 20, 1e-9);
    EXPECT_NEAR(inside.x, 100, 1e-9);

    // A drag of 100 pixels covers 100 * 120 / 400 = 30 in axis values. Dragging towards the
    // maximum end subtracts it from the given value, 5 - 30 = -25, and dragging back adds it, 5 +
    // 30 = 35.
    EXPECT_NEAR(axis->pan(VGuiPoint(100, 0), VGuiPoint(200, 0), 5), -25, 1e-9);
    EXPECT_NEAR(axis->pan(VGuiPoint(200, 0), VGuiPoint(100, 0), 5), 35, 1e-9);
}

TEST_F(LinearAxisTest, MapsUpwardsOnAVerticalAxis)
{
    VGuiLinearAxis* axis = makeAxis(false, 400);
    axis->minimum = 0;
    axis->maximum = 100;
    axis->realize(context);
    VGuiPoint p = axis->minimumPoint;
    axis->map(p, 110);
    EXPECT_NEAR(p.x, 60, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    // inverseMap() takes an offset from the minimum end, not a position. 200 pixels upwards is
    // half of the line, hence the middle of [-10, 110].
    EXPECT_NEAR(axis->inverseMap(VGuiPoint(0, -200)), 50, 1e-9);
}

TEST_F(LinearAxisTest, IsALinearAxisAndCopiesItsMapping)
{
    VGuiLinearAxis* axis = makeAxis(true, 400);
    EXPECT_EQ(axis->type(), kLinearAxis);
    EXPECT_STREQ(axis->name(), "Linear Axis");
    EXPECT_FALSE(axis->isLogScale());
    axis->minimum = 0;
    axis->maximum = 100;
    axis->realize(context);

    VGuiGraphAxis* made = axis->copy();
    // The copy is a separate object with its own reference and is stored before the checks, like
    // the axes from makeAxis().
    axes.emplace_back(made);
    auto* copy = dynamic_cast<VGuiLinearAxis*>(made);
    ASSERT_NE(copy, nullptr);
    // The copy takes over the shown range and the mapping, but none of the drawn objects. The grid
    // is shared: both axes point to the same one.
    EXPECT_EQ(copy->group.count(), 0);
    EXPECT_EQ(copy->grid(), axis->grid());
    EXPECT_EQ(copy->displayMaximum, 110);
    VGuiPoint a(0, 0), b(0, 0);
    axis->map(a, 37);
    copy->map(b, 37);
    // Exact equality is right here, because the copied mapping does the same arithmetic on the
    // same numbers.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(copy->spanPending);

    // A new axis maps through the identity until its first realize.
    VGuiLinearAxis fresh(true);
    VGuiPoint c(1, 1);
    fresh.map(c, 3);
    // Under the identity one unit of value is one pixel along x with no shift, so 3 moves (1, 1)
    // to (4, 1).
    EXPECT_EQ(c, VGuiPoint(4, 1));
}

TEST_F(LinearAxisTest, ValueFormatPrintsTheUnits)
{
    VGuiLinearAxis* axis = makeAxis(true, 400);
    axis->units = unit("Hz");
    // The caller owns the returned format and deletes it.
    std::unique_ptr<OsiValueFormat> format(axis->createValueFormat());
    ASSERT_NE(dynamic_cast<OsiLinearFormat*>(format.get()), nullptr);
    EXPECT_EQ(format->format(1500, 3), "1.5 kHz");
    // The format was made while the axis had "Hz", so changing the units afterwards must not alter
    // what it prints.
    axis->units = unit("V");
    EXPECT_EQ(format->format(1500, 3), "1.5 kHz") << "the format holds its own copy";
}

} // namespace
