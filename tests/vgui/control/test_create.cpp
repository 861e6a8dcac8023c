// The description of a control's graph and the making of it: the axis
// each type gives, what initialiseGraph sets on the graph and its axes
// (titles, units, power units, padding, reference, the maximum dB span
// only inside [0, 200), the start range), the shared global properties,
// the owner callback, and create's refusal of a second graph.
#include "control_fixture.h"

#include <limits>

#include "vguidecibelaxis.h"
#include "vguilinearaxis.h"
#include "vguilogaxis.h"

namespace vgui_control_test {
namespace {

// Builds a composite label from one or two unit names, each with the fraction 1. Without a
// denominator the one-part constructor is used, so a null name never reaches OsiUnitLabel. Each
// call makes a new label, so the tests compare separate objects by value.
OsiCompositeUnitLabel unitsOf(const char* numerator, const char* denominator = nullptr)
{
    if (denominator)
        return OsiCompositeUnitLabel(OsiUnitLabel(numerator, OsiFraction(1)), OsiUnitLabel(denominator, OsiFraction(1)));
    return OsiCompositeUnitLabel(OsiUnitLabel(numerator, OsiFraction(1)));
}

TEST(ControlTypeInfo, StoresItsArgumentsAndNullTitlesBecomeEmpty)
{
    const OsiCompositeUnitLabel hz = unitsOf("Hz");
    const OsiCompositeUnitLabel vPerS = unitsOf("V", "s");
    const VGuiGraphControlTypeInfo info(kLogAxis, kDecibelAxis, nullptr, nullptr, hz, vPerS, true, false,
                                        kAutoScaleShrinkY, true, false, true);
    // The x and y arguments differ in type, units and power flag, and the three last flags
    // alternate, so two neighbours stored the wrong way round would show.
    EXPECT_EQ(info.xAxisType, kLogAxis);
    EXPECT_EQ(info.yAxisType, kDecibelAxis);
    EXPECT_EQ(info.xTitle, "");
    EXPECT_EQ(info.yTitle, "");
    EXPECT_TRUE(info.xUnits == hz);
    EXPECT_TRUE(info.yUnits == vPerS);
    EXPECT_TRUE(info.xPowerUnits);
    EXPECT_FALSE(info.yPowerUnits);
    EXPECT_EQ(info.autoScaleMode, kAutoScaleShrinkY);
    EXPECT_TRUE(info.autoScale);
    EXPECT_FALSE(info.showGrids);
    EXPECT_TRUE(info.xPadRange);

    const VGuiGraphControlTypeInfo copy(info);
    EXPECT_EQ(copy.xAxisType, kLogAxis);
    EXPECT_TRUE(copy.yUnits == vPerS);
    EXPECT_TRUE(copy.xPadRange);
}

TEST(ControlTypeInfo, CreateAxisGivesTheKindOfEachTypeAndNullBeyond)
{
    // One description with linear axes serves all rows: createAxis goes by the type it is passed,
    // not by the types stored in the description.
    const VGuiGraphControlTypeInfo info = typeInfo();
    struct Row
    {
        VGuiGraphAxisType type;
        bool linear, log, decibel, valuesInDb;
    };
    const Row rows[] = {
        {kLinearAxis, true, false, false, false},
        {kLogAxis, false, true, false, false},
        {kDecibelAxis, false, false, true, false},
        {kDecibelValueAxis, false, false, true, true},
    };
    for (const Row& row : rows)
        for (bool horizontal : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "type " << row.type << (horizontal ? " horizontal" : " vertical"));
            VGuiGraphAxis* axis = info.createAxis(row.type, horizontal);
            ASSERT_NE(axis, nullptr);
            // Both decibel types give a VGuiDecibelAxis, so the casts below cannot tell them
            // apart; type() does.
            EXPECT_EQ(axis->type(), row.type);
            EXPECT_EQ(axis->horizontal, horizontal);
            EXPECT_EQ(dynamic_cast<VGuiLinearAxis*>(axis) != nullptr, row.linear);
            EXPECT_EQ(dynamic_cast<VGuiLogAxis*>(axis) != nullptr, row.log);
            EXPECT_EQ(dynamic_cast<VGuiDecibelAxis*>(axis) != nullptr, row.decibel);
            EXPECT_EQ(refs(axis), 1);
            // The axis arrives with one reference that belongs to the caller, who has to release
            // it.
            axis->release();
        }
    // An unknown type gives null, not a default axis. The graph set-up relies on that to leave an
    // existing axis in place.
    for (VGuiGraphAxisType other : {-1, 4, 100})
        EXPECT_EQ(info.createAxis(other, true), nullptr) << other;
}

TEST_F(ControlTest, CreateSetsUpTheGraphAsTheDescriptionSays)
{
    const VGuiGraphControlTypeInfo info(kLogAxis, kDecibelValueAxis, "Frequency", "Level", unitsOf("Hz"),
                                        unitsOf("V"), true, true, kAutoScaleGrowY, false, false, true);
    // The frame owns the control once it is added, so the test never deletes it; the fixture's
    // TearDown does so through the window.
    VGuiGraphControl* control = makeControl();
    // The order is x maximum, x minimum, y maximum, y minimum, reference and dB span. Each maximum
    // comes before its minimum, which is easy to swap, as all six are plain numbers.
    ASSERT_TRUE(control->create(info, 20000, 20, 10, -90, 0.5, 60));
    VGui2dGraph* graph = control->graph;
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(refs(graph), 1);
    EXPECT_TRUE(graph->opened);
    // Zero means that every update bracket opened during the set-up was closed again.
    EXPECT_EQ(graph->updateDepth, 0u);
    EXPECT_TRUE(graph->visible_);
    EXPECT_EQ(graph->multiplier, nullptr);
    EXPECT_FALSE(graph->showGrids);
    EXPECT_EQ(graph->autoScaleMode, kAutoScaleGrowY);
    EXPECT_FALSE(graph->autoScaling);
    // The callback is a plain function pointer, so the control travels beside it as data; the two
    // must be set together.
    EXPECT_EQ(graph->ownerData, control);
    EXPECT_EQ(graph->ownerCallback, &VGuiGraphControl::callbackNotifyInvalid);
    EXPECT_EQ(graph->extent(), VGuiRect(0, 0, 400, 300));
    EXPECT_NE(graph->offscreen, nullptr);

    ASSERT_NE(graph->xAxis, nullptr);
    EXPECT_EQ(graph->xAxis->type(), kLogAxis);
    EXPECT_TRUE(graph->xAxis->horizontal);
    EXPECT_EQ(graph->xAxis->title, "Frequency");
    EXPECT_TRUE(graph->xAxis->units == unitsOf("Hz"));
    EXPECT_TRUE(graph->xAxis->powerUnits);
    EXPECT_TRUE(graph->xAxis->padRange);
    // The axis built from the description replaces the one the graph had, so it must be tied to
    // the graph's existing grid again.
    EXPECT_EQ(graph->xAxis->grid(), graph->xGrid);
    // createAxis returns an axis with one reference. A count of 2 here would mean the set-up kept
    // its own after handing the axis over, and the axis would outlive the graph.
    EXPECT_EQ(refs(graph->xAxis), 1); // the graph's only

    ASSERT_NE(graph->yAxis, nullptr);
    EXPECT_EQ(graph->yAxis->type(), kDecibelValueAxis);
    EXPECT_FALSE(graph->yAxis->horizontal);
    EXPECT_EQ(graph->yAxis->title, "Level");
    EXPECT_TRUE(graph->yAxis->units == unitsOf("V"));
    EXPECT_TRUE(graph->yAxis->powerUnits);
    EXPECT_TRUE(graph->yAxis->padRange);
    EXPECT_EQ(graph->yAxis->reference, 0.5);
    EXPECT_EQ(graph->yAxis->maximumDbSpan, 60.0);
    EXPECT_EQ(graph->yAxis->grid(), graph->yGrid);
    EXPECT_EQ(refs(graph->yAxis), 1);

    EXPECT_EQ(graph->maximum(), VGuiGraphPoint(20000, 10, 0));
    EXPECT_EQ(graph->minimum(), VGuiGraphPoint(20, -90, 0));
    // This is not worked out from the start range: it stays zero though the x minimum of 20 is
    // positive.
    EXPECT_EQ(graph->minimumPositive(), VGuiGraphPoint(0, 0, 0));
}

// The y axis always pads its range; the x axis as the description says.
TEST_F(ControlTest, TheXAxisPadsAsToldAndTheYAxisAlways)
{
    VGuiGraphControl* control = makeControl();
    const VGuiGraphControlTypeInfo info(kLinearAxis, kLinearAxis, "x", "y", OsiCompositeUnitLabel(),
                                        OsiCompositeUnitLabel(), false, false, 0, false, true, false);
    // The last flag is the x padding, here false. The description has no such flag for y, so y
    // pads even now.
    ASSERT_TRUE(control->create(info, 10, 0, 10, 0, 1, 60));
    EXPECT_FALSE(control->graph->xAxis->padRange);
    EXPECT_TRUE(control->graph->yAxis->padRange);
    EXPECT_TRUE(control->graph->showGrids);
}

TEST_F(ControlTest, TheGraphSharesTheGlobalProperties)
{
    ASSERT_NE(GlobalGraphProperties, nullptr);
    // Taken before the control exists, so that the references its graph adds can be seen to come
    // and go.
    const int32_t gridRefs = refs(GlobalGraphProperties->gridProperties);
    VGuiGraphControl* control = makeGraphControl();
    VGui2dGraph* graph = control->graph;
    // These compare pointers: the graph, its grids and its axes hold the global objects
    // themselves, not copies.
    EXPECT_EQ(graph->gridProperties(), GlobalGraphProperties->gridProperties);
    EXPECT_EQ(graph->axisProperties(), GlobalGraphProperties->axisProperties);
    EXPECT_EQ(graph->frameProperties(), GlobalGraphProperties->frameProperties);
    EXPECT_EQ(graph->markerProperties(), GlobalGraphProperties->markerProperties);
    EXPECT_EQ(graph->xGrid->properties(), GlobalGraphProperties->gridProperties);
    EXPECT_EQ(graph->xAxis->properties(), GlobalGraphProperties->axisProperties);
    EXPECT_EQ(graph->yAxis->properties(), GlobalGraphProperties->axisProperties);
    // Only a rise is asked for, since how many parts of the graph hold a reference is not this
    // test's concern.
    EXPECT_GT(refs(GlobalGraphProperties->gridProperties), gridRefs);
    // Removing the control destroys it along with its graph. A part that failed to release its
    // reference would leave the count above the baseline.
    frame()->removeView(control);
    EXPECT_EQ(refs(GlobalGraphProperties->gridProperties), gridRefs);
}

TEST_F(ControlTest, ASecondCreateIsRefusedAndLeavesTheFirstGraph)
{
    VGuiGraphControl* control = makeGraphControl();
    VGui2dGraph* first = control->graph;
    const VGuiGraphAxis* xAxis = first->xAxis;
    const VGuiGraphPoint maximum = first->maximum(), minimum = first->minimum();
    // The axis types, range, dB span and auto-scaling all differ from those of the first call, so
    // a refusal that came after part of the set-up was done would show in the checks below.
    EXPECT_FALSE(control->create(typeInfo(kLogAxis, kDecibelAxis, true), 1e4, 10, 1, 1e-3, 1, 30));
    EXPECT_EQ(control->graph, first);
    EXPECT_EQ(refs(first), 1);
    EXPECT_EQ(first->xAxis, xAxis);
    EXPECT_EQ(first->xAxis->type(), kLinearAxis);
    EXPECT_EQ(first->maximum(), maximum);
    EXPECT_EQ(first->minimum(), minimum);
    EXPECT_FALSE(first->autoScaling);
}

// A type without an axis kind leaves the slot with what the graph built.
TEST_F(ControlTest, AnUnknownAxisTypeKeepsTheGraphsOwnAxis)
{
    VGuiGraphControl* control = makeControl();
    // Both types lie outside the four known ones, so createAxis gives null for x and for y.
    ASSERT_TRUE(control->create(typeInfo(4, 17), 10, 0, 5, 0, 1, 60));
    VGui2dGraph* graph = control->graph;
    ASSERT_NE(graph->xAxis, nullptr);
    ASSERT_NE(graph->yAxis, nullptr);
    EXPECT_EQ(graph->xAxis->type(), kLinearAxis);
    EXPECT_EQ(graph->yAxis->type(), kLinearAxis);
    // Not the description's titles: the axes were never replaced.
    VGuiLinearAxis fresh(true);
    // The title is compared with that of a newly made axis, so the test does not depend on the
    // default text.
    EXPECT_EQ(graph->xAxis->title, fresh.title);
    EXPECT_EQ(graph->yAxis->title, fresh.title);
    EXPECT_NE(graph->xAxis->title, "Frequency");
    // The start range is set even when neither axis was replaced.
    EXPECT_EQ(graph->maximum(), VGuiGraphPoint(10, 5, 0));
}

TEST_F(ControlTest, TheMaximumDbSpanIsTakenOnlyInsideZeroTo200)
{
    // The span the y axis has when the control gives it none.
    double own = 0;
    {
        VGui2dGraph* graph = new VGui2dGraph(nullptr);
        graph->open();
        // A span of -1 is refused, so what is read next is the axis's own default. The set-up is
        // called directly on an opened graph, without a control.
        typeInfo(kLinearAxis, kDecibelAxis).initialiseGraph(graph, 10, 1, 1, 1e-3, 1, -1);
        own = graph->yAxis->maximumDbSpan;
        graph->release();
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        double given;
        double expected;
    };
    // The range is half open: 0 is taken and 200 is not. NaN fails every comparison, so the
    // condition must accept what lies inside; one that rejects below 0 or from 200 up would let
    // NaN through.
    const Row rows[] = {{60, 60}, {0, 0}, {199.5, 199.5}, {200, own}, {-1, own}, {1e9, own}, {nan, own}, {inf, own}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "span " << row.given);
        // Each row needs a new graph, because a refused span leaves the old value: after the first
        // row, a reused axis could still hold 60.
        VGui2dGraph* graph = new VGui2dGraph(nullptr);
        graph->open();
        typeInfo(kLinearAxis, kDecibelAxis).initialiseGraph(graph, 10, 1, 1, 1e-3, 1, row.given);
        EXPECT_EQ(graph->yAxis->maximumDbSpan, row.expected);
        graph->release();
    }
}

TEST(ControlTypeInfo, InitialiseGraphWithoutAGraphDoesNothing)
{
    // There is nothing to compare; the test passes if the call returns without touching the null
    // graph.
    typeInfo().initialiseGraph(nullptr, 1, 0, 1, 0, 1, 60);
}

// The start range is handed on inside the description's own bracket: an
// auto-scaling graph finds its range from its plots.
TEST_F(ControlTest, AutoScalingIsSwitchedOnWithTheDescription)
{
    VGuiGraphControl* control = makeControl();
    // The graph has no plots yet, so only the switch and the mode are checked, not the resulting
    // range.
    ASSERT_TRUE(control->create(typeInfo(kLinearAxis, kLinearAxis, true), 100, 0, 50, 0, 1, 60));
    EXPECT_TRUE(control->graph->autoScaling);
    EXPECT_EQ(control->graph->autoScaleMode, kAutoScaleGrowX | kAutoScaleGrowY);
}

} // namespace
} // namespace vgui_control_test
