// The line plot: each segment clipped to the shown ranges, mapped, and
// joined with its neighbours into polylines; drawn through the recording
// context.
#include "plot_fixture.h"

#include "vguigfxshapes.h"
#include "vguilineplot.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace vgui_plot_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Run = std::vector<VGuiGraphPoint>;

// The points of the polylines a plot built, in the order of the curve (the
// group holds the newest first).
std::vector<std::vector<VGuiPoint>> polylinesOf(const VGuiGraphElement& plot)
{
    std::vector<std::vector<VGuiPoint>> runs;
    VGuiGfxObjectListIter iter(plot.group.children());
    for (const VGuiGfxObject* object = iter.last(); object; object = iter.prev())
    {
        // A child of another type fails the test, but the walk goes on. The list then comes out
        // shorter than the group, so a caller that checks its size sees the difference too.
        const auto* polyline = dynamic_cast<const VGuiGfxPolyline*>(object);
        if (!polyline)
        {
            ADD_FAILURE() << "not a polyline";
            continue;
        }
        std::vector<VGuiPoint> points;
        for (int i = 0; i < polyline->pointCount(); ++i)
            points.push_back(polyline->point(i));
        runs.push_back(points);
    }
    return runs;
}

// One curve and the polylines it must give. A polyline needs at least one visible segment, so a
// single point, or a finite point between two that are not finite, gives none.
struct CurveCase
{
    const char* what;
    std::vector<VGuiGraphPoint> data;
    // Listed in the order of the curve, one entry per polyline, with clipped ends written as
    // crossings. For the segment from (10, 10) to (20, 60), y reaches 50 after 40 / 50 of the way,
    // so the end is (18, 50). An empty list means that nothing may be built.
    std::vector<Run> runs; // in graph space; each point is mapped to compare
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CurveCase. Failures then name the case instead of dumping its bytes.
void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << c.what;
}

// Takes the graph and axes from PlotTest and the curve from the parameter, so each case starts on
// a new graph over [0, 100] by [0, 50].
class LinePlotCurveTest : public PlotTest, public ::testing::WithParamInterface<CurveCase>
{
};

// The plot first shows a curve of its own, then the case's data: what it
// built before is gone, and its extent is the group's (all zero when
// nothing is built).
TEST_P(LinePlotCurveTest, BuildsOnePolylinePerVisibleStretch)
{
    const CurveCase& c = GetParam();
    // The diagonal of the shown range lies on or inside the bounds from end to end, so it builds
    // exactly one polyline. The count is asserted below so that a later empty result can only come
    // from the new data.
    VGuiGraphData* before = newData({{0, 0, 0}, {100, 50, 0}});
    auto* plot = new VGuiLinePlot(1, before);
    // The plot keeps its own reference to the data, so the test can give up the one it got from
    // newData at once.
    before->release();
    graph->addPlot(plot, false);
    ASSERT_EQ(plot->group.count(), 1);

    VGuiGraphData* data = newData(c.data);
    EXPECT_TRUE(plot->graphData(data, false));
    data->release();
    // Setting the data does not rebuild the polylines by itself. Without this bracket the checks
    // below would still see the diagonal.
    update();

    const auto runs = polylinesOf(*plot);
    // The sizes are asserted, not just expected, because the loops index the case's lists with the
    // bounds of the built ones.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t r = 0; r < runs.size(); ++r)
    {
        ASSERT_EQ(runs[r].size(), c.runs[r].size()) << "polyline " << r;
        for (size_t i = 0; i < runs[r].size(); ++i)
        {
            // Mapped by the same axes that the plot uses, so the case stays in graph units: (18,
            // 50) becomes x = 40 + 3.5 * 18 = 103 and y = 270 - 5.2 * 50 = 10, the top edge. The
            // tolerance covers rounding in the computed crossings.
            const VGuiPoint expected = pixelOf(c.runs[r][i]);
            EXPECT_NEAR(runs[r][i].x, expected.x, 1e-9) << "polyline " << r << " point " << i;
            EXPECT_NEAR(runs[r][i].y, expected.y, 1e-9) << "polyline " << r << " point " << i;
            // Nothing outside the frame: no spike to an axis, no stray end.
            EXPECT_GE(runs[r][i].x, graph->frame.left - 1e-9);
            EXPECT_LE(runs[r][i].x, graph->frame.right + 1e-9);
            EXPECT_GE(runs[r][i].y, graph->frame.top - 1e-9);
            EXPECT_LE(runs[r][i].y, graph->frame.bottom + 1e-9);
        }
    }
    // Holds for every case, also after the first curve was replaced: an extent left over from the
    // diagonal would differ from that of the new group.
    EXPECT_EQ(plot->extent, plot->group.extent());
    if (c.runs.empty())
    {
        EXPECT_EQ(plot->extent, VGuiRect());
    }

    // The graph holds a reference of its own, so the plot outlives its removal and the release
    // after it gives up the test's. TearDown counts the drawing-layer objects that are left.
    graph->removeAllPlots();
    plot->release();
}

// Points are counted per stretch, not per column alone. In the column cut by the top, the rise
// from 45 to 60 crosses 50 at x = 50.065 and the fall to 40 at 50.0825. The first stretch has six
// points and shrinks to its two ends, which are also its lowest and highest; the second has three
// and keeps them all. Likewise the point that is not a number splits its column into three points,
// all kept, and five, of which only y = 22 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Curves, LinePlotCurveTest,
    ::testing::Values(
        CurveCase{"all inside, a repeated point left out",
                  {{10, 10, 0}, {20, 30, 0}, {20, 30, 0}, {60, 45, 0}, {90, 5, 0}},
                  {{{10, 10, 0}, {20, 30, 0}, {60, 45, 0}, {90, 5, 0}}}},
        CurveCase{"the middle point above the y range",
                  {{10, 10, 0}, {50, 80, 0}, {90, 10, 0}},
                  {{{10, 10, 0}, {10 + 40.0 * 40 / 70, 50, 0}}, {{90 - 40.0 * 40 / 70, 50, 0}, {90, 10, 0}}}},
        CurveCase{"out through the top and back",
                  {{20, 20, 0}, {50, 70, 0}, {80, 20, 0}},
                  {{{20, 20, 0}, {38, 50, 0}}, {{62, 50, 0}, {80, 20, 0}}}},
        CurveCase{"out through the bottom and back",
                  {{20, 30, 0}, {50, -20, 0}, {80, 30, 0}},
                  {{{20, 30, 0}, {38, 0, 0}}, {{62, 0, 0}, {80, 30, 0}}}},
        CurveCase{"out through the left and back",
                  {{30, 10, 0}, {-30, 25, 0}, {30, 40, 0}},
                  {{{30, 10, 0}, {0, 17.5, 0}}, {{0, 32.5, 0}, {30, 40, 0}}}},
        CurveCase{"out through the right and back",
                  {{70, 10, 0}, {130, 25, 0}, {70, 40, 0}},
                  {{{70, 10, 0}, {100, 17.5, 0}}, {{100, 32.5, 0}, {70, 40, 0}}}},
        CurveCase{"both ends outside, across the frame",
                  {{-20, 10, 0}, {120, 45, 0}},
                  {{{0, 15, 0}, {100, 40, 0}}}},
        CurveCase{"a segment wholly above leaves a gap",
                  {{10, 10, 0}, {20, 60, 0}, {30, 70, 0}, {40, 10, 0}},
                  {{{10, 10, 0}, {18, 50, 0}}, {{100.0 / 3, 50, 0}, {40, 10, 0}}}},
        CurveCase{"along the bounds", {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, {{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}}},
        CurveCase{"all outside", {{-10, 10, 0}, {-5, 20, 0}, {-5, 60, 0}, {50, 60, 0}, {120, 70, 0}}, {}},
        CurveCase{"no points", {}, {}},
        CurveCase{"one point", {{50, 25, 0}}, {}},
        // Points that are not finite break the line.
        CurveCase{"x not a number in the middle",
                  {{10, 10, 0}, {20, 20, 0}, {kNaN, 25, 0}, {40, 30, 0}, {50, 35, 0}},
                  {{{10, 10, 0}, {20, 20, 0}}, {{40, 30, 0}, {50, 35, 0}}}},
        CurveCase{"y infinite in the middle",
                  {{10, 10, 0}, {20, 20, 0}, {30, kInf, 0}, {40, 30, 0}, {50, 35, 0}},
                  {{{10, 10, 0}, {20, 20, 0}}, {{40, 30, 0}, {50, 35, 0}}}},
        CurveCase{"x minus infinite first, y not a number last",
                  {{-kInf, 10, 0}, {20, 20, 0}, {30, 25, 0}, {40, kNaN, 0}},
                  {{{20, 20, 0}, {30, 25, 0}}}},
        CurveCase{"a lone point between two that are not finite",
                  {{10, 10, 0}, {20, 20, 0}, {kNaN, kNaN, 0}, {30, 30, 0}, {kInf, -kInf, 0}, {40, 40, 0}, {50, 45, 0}},
                  {{{10, 10, 0}, {20, 20, 0}}, {{40, 40, 0}, {50, 45, 0}}}},
        CurveCase{"only points that are not finite", {{kNaN, 0, 0}, {kInf, 1, 0}, {2, -kInf, 0}}, {}},
        // Huge values: clipped where the line crosses the bounds.
        CurveCase{"a far point to the right",
                  {{10, 10, 0}, {1e308, 20, 0}, {30, 30, 0}},
                  {{{10, 10, 0}, {100, 10, 0}}, {{100, 30, 0}, {30, 30, 0}}}},
        CurveCase{"from far below to far above",
                  {{50, -1e308, 0}, {51, 1e308, 0}},
                  {{{50.5, 0, 0}, {50.5, 50, 0}}}},
        // Five points or more in one pixel column (x in [49.86, 50.14))
        // are thinned out to the first, the bottommost and the topmost in
        // the order they came, and the last.
        CurveCase{"five points in a pixel column",
                  {{10, 10, 0}, {50, 20, 0}, {50.02, 30, 0}, {50.04, 15, 0}, {50.06, 40, 0}, {50.08, 25, 0}, {90, 10, 0}},
                  {{{10, 10, 0}, {50, 20, 0}, {50.04, 15, 0}, {50.06, 40, 0}, {50.08, 25, 0}, {90, 10, 0}}}},
        CurveCase{"a pixel column rising all the way keeps its ends",
                  {{10, 10, 0}, {50, 20, 0}, {50.02, 22, 0}, {50.04, 24, 0}, {50.06, 26, 0}, {50.08, 28, 0}, {90, 10, 0}},
                  {{{10, 10, 0}, {50, 20, 0}, {50.08, 28, 0}, {90, 10, 0}}}},
        CurveCase{"a dense pixel column cut by the top keeps the clipped ends",
                  {{50, 20, 0},
                   {50.015, 25, 0},
                   {50.03, 30, 0},
                   {50.045, 35, 0},
                   {50.06, 45, 0},
                   {50.075, 60, 0},
                   {50.09, 40, 0},
                   {50.105, 30, 0}},
                  {{{50, 20, 0}, {50.065, 50, 0}}, {{50.0825, 50, 0}, {50.09, 40, 0}, {50.105, 30, 0}}}},
        CurveCase{"a point that is not finite breaks a dense pixel column",
                  {{50, 20, 0},
                   {50.015, 30, 0},
                   {50.03, 25, 0},
                   {kNaN, 30, 0},
                   {50.045, 35, 0},
                   {50.06, 20, 0},
                   {50.075, 40, 0},
                   {50.09, 22, 0},
                   {50.105, 30, 0}},
                  {{{50, 20, 0}, {50.015, 30, 0}, {50.03, 25, 0}},
                   {{50.045, 35, 0}, {50.06, 20, 0}, {50.075, 40, 0}, {50.105, 30, 0}}}}));

// An axis that calls its own upper bound outside, as an end a rounding
// error beyond the bound would be.
class StrictAxis : public VGuiLinearAxis
{
public:
    StrictAxis() : VGuiLinearAxis(true) {}
    bool map(VGuiPoint& point, double value) const override
    {
        // The base class maps first, so the point has been handled before the value is judged, and
        // only the answer changes: with displayMaximum at 100, a value of 100 gives false and 99.9
        // keeps the base's answer.
        return VGuiLinearAxis::map(point, value) && value < displayMaximum;
    }
};

using LinePlotTest = PlotTest;

TEST_F(LinePlotTest, AClippedEndThatAnAxisCallsOutsideStillGetsAllItsOffsets)
{
    auto* strict = new StrictAxis();
    // Set before the axis joins the graph, as in the fixture, so that the shown range ends at
    // exactly 100.
    strict->padRange = false;
    // The fixture has already released its reference to the first x axis, so x must not be used
    // after this.
    graph->replaceAxis(&graph->xAxis, strict, graph->xGrid, kGraphChangeXAxis, false);
    strict->release();
    // The clipped end has to land exactly on the value this axis refuses. With a padded maximum
    // the axis would accept 100 and the case would not be tested.
    ASSERT_EQ(strict->displayMaximum, 100);

    // Half of the segment is visible: it crosses x = 100 at y = 30, which is pixel (390, 114). An
    // end left on the x axis would be at 270 instead.
    VGuiGraphData* data = newData({{50, 20, 0}, {150, 40, 0}});
    auto* plot = new VGuiLinePlot(1, data);
    data->release();
    graph->addPlot(plot, false);
    const auto runs = polylinesOf(*plot);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 2u);
    // The end on the right edge is at the crossing's height, not pulled
    // down to the x axis.
    EXPECT_NEAR(runs[0][1].x, graph->frame.right, 1e-9);
    // pixelOf forces the mapping, so it gives the height for y = 30 even though the strict axis
    // answers false for x = 100.
    EXPECT_NEAR(runs[0][1].y, pixelOf(VGuiGraphPoint(100, 30, 0)).y, 1e-9);
    graph->removeAllPlots();
    plot->release();
}

TEST_F(LinePlotTest, IsStrokedInThePlotsLookAndDrawnThroughTheContext)
{
    VGuiGraphData* data = newData({{10, 10, 0}, {50, 30, 0}, {90, 20, 0}});
    auto* plot = new VGuiLinePlot(1, data);
    data->release();
    const VSTGUI::CCoord dashes[] = {2, 1};
    // The two colours differ in every component, so a polyline that mixed up frame and fill would
    // be noticed.
    VGuiGraphPlotProperties* look = new VGuiGraphPlotProperties(
        VGuiColour(200, 10, 20), VGuiColour(1, 2, 3),
        VSTGUI::CLineStyle(VSTGUI::CLineStyle::kLineCapRound, VSTGUI::CLineStyle::kLineJoinRound, 0, 2, dashes), 3.0);
    // Set before the plot joins the graph, because the polylines take their look when they are
    // built. The plot's reference also keeps look alive for the lineStyle comparison further down.
    plot->properties(look);
    look->release();
    graph->addPlot(plot, false);

    ASSERT_EQ(plot->group.count(), 1);
    VGuiGfxObjectListIter iter(plot->group.children());
    const VGuiGfxObject* polyline = iter.first();
    EXPECT_EQ(polyline->frameColour(), VGuiColour(200, 10, 20));
    EXPECT_EQ(polyline->fillColour(), VGuiColour(1, 2, 3));
    EXPECT_EQ(polyline->lineWidth(), 3.0);
    EXPECT_TRUE(polyline->lineStyle() == look->lineStyle);

    // SetUp leaves recording off, so it is switched on here, just before the drawing whose calls
    // are checked.
    recorder->setRecordState(true);
    const std::vector<std::string> records = drawn(*plot);
    // Three calls set up the stroke and one follows for each point. The first point (10, 10) maps
    // to 40 + 35 = 75 and 270 - 52 = 218.
    ASSERT_EQ(records.size(), 6u);
    // Only the call's name is compared, 13 characters with the bracket, so the check does not
    // depend on how the style is written out.
    EXPECT_EQ(records[0].compare(0, 13, "setLineStyle("), 0) << records[0];
    EXPECT_EQ(records[1], "setLineWidth(3)");
    EXPECT_EQ(records[2], "setFrameColor(200,10,20,255)");
    EXPECT_EQ(records[3], "moveTo(75,218)");
    EXPECT_EQ(records[4], "lineTo(215,114)");
    EXPECT_EQ(records[5], "lineTo(355,166)");
    // Never filled.
    EXPECT_EQ(recorder->count("setFillColor"), 0);

    // An update rectangle away from the curve draws nothing.
    recorder->clear();
    // The curve starts at x = 75, well clear of this rectangle. Not even the calls that set the
    // line style or colour may be recorded.
    plot->draw(recorder, VGuiRect(0, 0, 20, 20));
    EXPECT_TRUE(recorder->records().empty());

    graph->removeAllPlots();
    plot->release();
}

TEST_F(LinePlotTest, WithoutAContextGraphOrPropertiesARealizeChangesNothing)
{
    VGuiGraphData* data = newData({{10, 10, 0}, {50, 30, 0}});
    auto* plot = new VGuiLinePlot(1, data);
    data->release();

    // Off a graph nothing is built.
    plot->realize(recorder);
    EXPECT_EQ(plot->group.count(), 0);

    graph->addPlot(plot, false);
    ASSERT_EQ(plot->group.count(), 1);
    const VGuiRect built = plot->extent;
    // An empty extent here would make the comparisons below pass without showing anything.
    EXPECT_FALSE(built.isEmpty());

    // Lies to the right of the first curve, from x = 60 instead of 10 to 50, so a rebuild from it
    // would change the extent. It stays pending through both calls of realize below.
    VGuiGraphData* other = newData({{60, 10, 0}, {90, 30, 0}});
    plot->graphData(other, false);
    other->release();
    plot->realize(nullptr);
    EXPECT_EQ(plot->extent, built);
    // This time the context is given and the properties are missing, so each call leaves out one
    // thing only.
    plot->properties(nullptr);
    plot->realize(recorder);
    EXPECT_EQ(plot->extent, built);
    EXPECT_EQ(plot->group.count(), 1);

    graph->removeAllPlots();
    plot->release();
}

TEST_F(LinePlotTest, APlotWithoutDataIsEmpty)
{
    VGuiGraphData* data = newData({{10, 10, 0}, {50, 30, 0}});
    auto* plot = new VGuiLinePlot(1, data);
    data->release();
    graph->addPlot(plot, false);
    ASSERT_EQ(plot->group.count(), 1);

    // Null is accepted as a change of data. The polyline built before must go with the next
    // update, and the extent returns to all zero.
    EXPECT_TRUE(plot->graphData(nullptr, false));
    update();
    EXPECT_EQ(plot->group.count(), 0);
    EXPECT_EQ(plot->extent, VGuiRect());
    graph->removeAllPlots();
    plot->release();
}

TEST_F(LinePlotTest, DataThatIsNotFiniteInAnAutoScaledGraphDrawsOnlyFinitePieces)
{
    // The range comes from the data set as it is, points that are not
    // finite included; whatever the axes then show, nothing drawn is
    // anything but finite pixels.
    graph->autoScaling = true;
    // Only the last three points form segments with two finite ends; (10, 10) stands between two
    // points that are not finite and has none.
    VGuiGraphData* data = newData({{kNaN, 10, 0}, {10, 10, 0}, {20, kInf, 0}, {30, 20, 0}, {40, 25, 0}, {1e308, 5, 0}});
    auto* plot = new VGuiLinePlot(1, data);
    data->release();
    graph->addPlot(plot, true);
    const auto runs = polylinesOf(*plot);
    // Without this, a plot that built nothing would pass, since the loops below would have nothing
    // to check.
    EXPECT_FALSE(runs.empty());
    for (const auto& run : runs)
        for (const VGuiPoint& p : run)
        {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p;
            EXPECT_TRUE(graph->frame.left - 1e-9 <= p.x && p.x <= graph->frame.right + 1e-9) << p;
        }
    graph->removeAllPlots();
    plot->release();
}

TEST_F(LinePlotTest, ACopyIsALinePlotOfTheSameDataAndLook)
{
    VGuiGraphData* data = newData({{10, 10, 0}, {50, 30, 0}});
    auto* plot = new VGuiLinePlot(3, data);
    VGuiGraphPlot* copy = plot->copy();
    auto* line = dynamic_cast<VGuiLinePlot*>(copy);
    ASSERT_NE(line, nullptr);
    // Pointers are compared: the copy shares the data set and the properties instead of
    // duplicating them.
    EXPECT_EQ(line->graphData(), data);
    EXPECT_EQ(line->properties(), plot->properties());
    // One reference each for the test, the plot and its copy.
    EXPECT_EQ(refs(data), 3);
    graph->addPlot(copy, false);
    EXPECT_EQ(polylinesOf(*copy).size(), 1u);
    graph->removeAllPlots();
    copy->release();
    plot->release();
    // Both plots are gone by now and have given back their references, so only the test's own is
    // left to release.
    EXPECT_EQ(refs(data), 1);
    data->release();
}

} // namespace
} // namespace vgui_plot_test
