// The scatter plot and its symbols: the geometry of each shape, one symbol
// per visible point drawn through the recording context, and the marker
// shared by reference count.
#include "plot_fixture.h"

#include "vguigfxshapes.h"
#include "vguiscatterplot.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace vgui_plot_test {
namespace {

// Quiet NaN: comparisons such as < and >= with it are false, which is what the test of non-finite
// points relies on.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The two colours differ in every channel, so a marker that swapped line and fill would fail the
// colour checks. Neither gives an alpha; the recorded calls later show it as 255.
const VGuiColour kLine(200, 10, 20);
const VGuiColour kFill(5, 6, 7);

// The points of a polyline.
std::vector<VGuiPoint> pointsOf(const VGuiGfxPolyline& polyline)
{
    std::vector<VGuiPoint> points;
    for (int i = 0; i < polyline.pointCount(); ++i)
        points.push_back(polyline.point(i));
    return points;
}

// The objects of a group, first to last.
std::vector<const VGuiGfxObject*> objectsOf(const VGuiGfxGroup& group)
{
    std::vector<const VGuiGfxObject*> objects;
    // The walk ends at the first null the iterator returns. The pointers collected are borrowed
    // from the group, so they are good only while the group is alive and unchanged.
    VGuiGfxObjectListIter iter(group.children());
    for (const VGuiGfxObject* object = iter.first(); object; object = iter.next())
        objects.push_back(object);
    return objects;
}

// One row of the shape table: the marker to build and the geometry expected from it around (10,
// 10). Only one of extent and points is compared, chosen by ellipse; the other stays empty.
struct SymbolCase
{
    VGuiScatterPlotMarkerType type;
    int size;
    bool ellipse;                 // else a polyline
    VGuiRect extent;              // the ellipse's
    std::vector<VGuiPoint> points; // the polyline's
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SymbolCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const SymbolCase& c, std::ostream* os)
{
    *os << "type " << c.type << " size " << c.size;
}

class SymbolTest : public ::testing::TestWithParam<SymbolCase>
{
};

// One object per symbol, centred on (10, 10), in the colours, style and
// width given; a = 3s/4 and b = s/2 truncated.
TEST_P(SymbolTest, AppendsOneObjectOfItsShape)
{
    const SymbolCase& c = GetParam();
    auto* symbol = new VGuiSimpleScatterPlotMarker(c.type, c.size);
    const VSTGUI::CLineStyle style(VSTGUI::CLineStyle::kLineCapRound);
    VGuiGfxGroup group;
    symbol->draw(group, kLine, kFill, style, 2.5, VGuiPoint(10, 10));
    const auto objects = objectsOf(group);
    // Stops the test here unless there is exactly one object, as objects[0] is read next.
    ASSERT_EQ(objects.size(), 1u);
    const VGuiGfxObject* object = objects[0];
    EXPECT_EQ(object->frameColour(), kLine);
    EXPECT_EQ(object->fillColour(), kFill);
    EXPECT_TRUE(object->lineStyle() == style);
    EXPECT_EQ(object->lineWidth(), 2.5);
    if (c.ellipse)
    {
        ASSERT_NE(dynamic_cast<const VGuiGfxEllipse*>(object), nullptr);
        EXPECT_EQ(object->extent(), c.extent);
    }
    else
    {
        const auto* polyline = dynamic_cast<const VGuiGfxPolyline*>(object);
        ASSERT_NE(polyline, nullptr);
        EXPECT_EQ(pointsOf(*polyline), c.points);
    }
    symbol->release();
}

// Size 4 gives a = 12/4 = 3 and b = 4/2 = 2. As y grows downwards, the upward triangle has its tip
// at 10 - 4 = 6 and its base at 10 + 2 = 12, from x = 7 to 13. Polylines repeat their first point
// at the end to close the outline. The order of points matters, since the vectors are compared
// element by element.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SymbolTest,
    ::testing::Values(
        SymbolCase{kScatterCircle, 4, true, VGuiRect(6, 6, 14, 14), {}},
        SymbolCase{kScatterTriangleUp, 4, false, {}, {{10, 6}, {13, 12}, {7, 12}, {10, 6}}},
        SymbolCase{kScatterTriangleDown, 4, false, {}, {{10, 14}, {13, 8}, {7, 8}, {10, 14}}},
        SymbolCase{kScatterCircleAlt, 4, true, VGuiRect(6, 6, 14, 14), {}},
        SymbolCase{kScatterDiamond, 4, false, {}, {{10, 14}, {13, 10}, {10, 6}, {7, 10}, {10, 14}}},
        // Size 5: a = 3 and b = 2, not 3.75 and 2.5.
        SymbolCase{kScatterCircle, 5, true, VGuiRect(5, 5, 15, 15), {}},
        SymbolCase{kScatterTriangleUp, 5, false, {}, {{10, 5}, {13, 12}, {7, 12}, {10, 5}}},
        SymbolCase{kScatterTriangleDown, 5, false, {}, {{10, 15}, {13, 8}, {7, 8}, {10, 15}}},
        SymbolCase{kScatterDiamond, 5, false, {}, {{10, 15}, {13, 10}, {10, 5}, {7, 10}, {10, 15}}}));

TEST(SymbolShapes, OtherTypesAddNothingAndCirclesOfBothTypesAreTheSame)
{
    // One group serves the whole test: the unknown types must leave it empty, or the count of two
    // after the circles are drawn would be wrong.
    VGuiGfxGroup group;
    for (const VGuiScatterPlotMarkerType type : {5, -1, 1000})
    {
        VGuiSimpleScatterPlotMarker symbol(type, 4);
        symbol.draw(group, kLine, kFill, VSTGUI::CLineStyle(), 1.0, VGuiPoint(10, 10));
        EXPECT_EQ(group.count(), 0) << type;
    }

    VGuiSimpleScatterPlotMarker circle(kScatterCircle, 6);
    VGuiSimpleScatterPlotMarker alt(kScatterCircleAlt, 6);
    circle.draw(group, kLine, kFill, VSTGUI::CLineStyle(), 1.0, VGuiPoint(30, 20));
    alt.draw(group, kLine, kFill, VSTGUI::CLineStyle(), 1.0, VGuiPoint(30, 20));
    const auto objects = objectsOf(group);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->extent(), objects[1]->extent());

    // Equal extents alone do not prove equal drawing, so the group is also drawn and the two
    // recorded ellipse calls are compared as text.
    RecordingDrawContext* context = RecordingDrawContext::create();
    group.draw(context, VGuiRect(0, 0, 100, 100));
    const auto ellipses = context->texts("drawEllipse");
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0], ellipses[1]);
    context->forget();
}

TEST(SymbolShapes, TheLargestSizeKeepsToWholeNumbers)
{
    // 3s is formed without overflow: a = 3s/4 of the exact product.
    const int32_t s = std::numeric_limits<int32_t>::max();
    // With s = 2147483647, 3s is 6442450941, beyond 32 bits; divided by 4 it truncates to
    // 1610612735, and s / 2 to 1073741823. Centring on (0, 0) makes the coordinates equal to these
    // offsets, and points[1] is the right end of the base, (a, b).
    VGuiSimpleScatterPlotMarker symbol(kScatterTriangleUp, s);
    VGuiGfxGroup group;
    symbol.draw(group, kLine, kFill, VSTGUI::CLineStyle(), 1.0, VGuiPoint(0, 0));
    const auto objects = objectsOf(group);
    ASSERT_EQ(objects.size(), 1u);
    const auto points = pointsOf(*static_cast<const VGuiGfxPolyline*>(objects[0]));
    EXPECT_EQ(points[1], VGuiPoint(int64_t(3) * s / 4, s / 2));
}

TEST(SymbolShapes, ACopyIsANewSymbolOfTheSameShape)
{
    auto* symbol = new VGuiSimpleScatterPlotMarker(kScatterDiamond, 7);
    // The copy comes back as the base type and has to be cast to reach type and size. It starts
    // with a count of 1 of its own and leaves the original's at 1, so each needs its own release.
    VGuiGenericScatterPlotMarker* copy = symbol->copy();
    auto* simple = dynamic_cast<VGuiSimpleScatterPlotMarker*>(copy);
    ASSERT_NE(simple, nullptr);
    EXPECT_NE(simple, symbol);
    EXPECT_EQ(simple->type, kScatterDiamond);
    EXPECT_EQ(simple->size, 7);
    EXPECT_EQ(refs(copy), 1);
    EXPECT_EQ(refs(symbol), 1);
    copy->release();
    symbol->release();
}

// Scatter plots on the graph over [0, 100] by [0, 50].
class ScatterPlotTest : public PlotTest
{
protected:
    // A scatter plot of the points with a new symbol, added to the graph.
    VGuiScatterPlot* addScatter(VGuiScatterPlotMarkerType type, int size, std::initializer_list<VGuiGraphPoint> points)
    {
        // The symbol, data and properties are each released as soon as the plot has taken its own
        // reference, so they live as long as the plot needs them. The properties go in before
        // addPlot, because adding the plot builds its symbols at once: callers read the group
        // without an update. The caller owns the reference to the returned plot and must release
        // it.
        auto* symbol = new VGuiSimpleScatterPlotMarker(type, size);
        VGuiGraphData* data = newData(points);
        auto* plot = new VGuiScatterPlot(1, symbol, data);
        symbol->release();
        data->release();
        VGuiGraphPlotProperties* look = new VGuiGraphPlotProperties(kLine, kFill, VSTGUI::CLineStyle(), 1.0);
        plot->properties(look);
        look->release();
        graph->addPlot(plot, false);
        return plot;
    }
    void TearDown() override
    {
        // Takes off the plots that a test left on the graph, for example by stopping at a failed
        // ASSERT, before the base fixture is torn down.
        graph->removeAllPlots();
        PlotTest::TearDown();
    }
};

TEST_F(ScatterPlotTest, EachShapeIsDrawnAtEveryVisiblePointThroughTheContext)
{
    // Size 4 at points that map to whole pixels: (75, 218) and (215, 114).
    const VGuiGraphPoint p0(10, 10, 0);
    const VGuiGraphPoint p1(50, 30, 0);
    // One unit is 3.5 pixels across and 5.2 down, so x = 10 maps to 40 + 35 = 75 and y = 10 to 270
    // - 52 = 218. The literal records below depend on this mapping, so it is checked first.
    ASSERT_NEAR(pixelOf(p0).x, 75, 1e-9);
    ASSERT_NEAR(pixelOf(p0).y, 218, 1e-9);
    ASSERT_NEAR(pixelOf(p1).x, 215, 1e-9);
    ASSERT_NEAR(pixelOf(p1).y, 114, 1e-9);

    struct Drawn
    {
        VGuiScatterPlotMarkerType type;
        std::vector<std::string> records;
    };
    // Each row lists the calls for p0 and then those for p1. A circle of size 4 at (75, 218) spans
    // 71 to 79 and 214 to 222; the upward triangle there has its tip at 214 and its base at 220,
    // from 72 to 78. The last row is a type with no shape and expects no calls.
    const Drawn cases[] = {
        {kScatterCircle, {"drawEllipse(71,214,79,222,kDrawFilledAndStroked)",
                          "drawEllipse(211,110,219,118,kDrawFilledAndStroked)"}},
        {kScatterTriangleUp,
         {"moveTo(75,214)", "lineTo(78,220)", "lineTo(72,220)", "lineTo(75,214)", "moveTo(215,110)", "lineTo(218,116)",
          "lineTo(212,116)", "lineTo(215,110)"}},
        {kScatterTriangleDown,
         {"moveTo(75,222)", "lineTo(78,216)", "lineTo(72,216)", "lineTo(75,222)", "moveTo(215,118)", "lineTo(218,112)",
          "lineTo(212,112)", "lineTo(215,118)"}},
        {kScatterCircleAlt, {"drawEllipse(71,214,79,222,kDrawFilledAndStroked)",
                             "drawEllipse(211,110,219,118,kDrawFilledAndStroked)"}},
        {kScatterDiamond,
         {"moveTo(75,222)", "lineTo(78,218)", "lineTo(75,214)", "lineTo(72,218)", "lineTo(75,222)", "moveTo(215,118)",
          "lineTo(218,114)", "lineTo(215,110)", "lineTo(212,114)", "lineTo(215,118)"}},
        {5, {}},
    };
    for (const Drawn& c : cases)
    {
        SCOPED_TRACE(c.type);
        VGuiScatterPlot* plot = addScatter(c.type, 4, {p0, p1});
        // The group counts objects, not calls: two symbols for two points whatever the shape, and
        // none for the unknown type.
        EXPECT_EQ(plot->group.count(), c.records.empty() ? 0 : 2);
        EXPECT_EQ(plot->extent, plot->group.extent());
        EXPECT_EQ(drawn(*plot), c.records);
        // The symbols are outlined in the line colour; circles are filled in
        // the fill colour.
        recorder->setRecordState(true);
        // The plot is drawn a second time with state calls recorded too. Recording is switched off
        // again afterwards, as the exact comparison of records for the next case expects only
        // geometry.
        drawn(*plot);
        recorder->setRecordState(false);
        if (!c.records.empty())
        {
            EXPECT_EQ(recorder->texts("setFrameColor").size(), 2u);
            EXPECT_EQ(recorder->texts("setFrameColor")[0], "setFrameColor(200,10,20,255)");
        }
        const bool circle = c.type == kScatterCircle || c.type == kScatterCircleAlt;
        // Triangles and diamonds are polylines, which set no fill colour here although the marker
        // was given one.
        EXPECT_EQ(recorder->count("setFillColor"), circle ? 2 : 0);
        if (circle)
        {
            EXPECT_EQ(recorder->texts("setFillColor")[0], "setFillColor(5,6,7,255)");
        }
        // The plot leaves the graph before the next case adds its own, which has the same id.
        graph->removePlot(plot, false);
        plot->release();
    }
}

TEST_F(ScatterPlotTest, APointOnABoundGetsASymbolAndOneJustOutsideNone)
{
    // These are the nearest doubles outside the range. Steps this small vanish when mapped to
    // pixels, so only a comparison of the graph coordinates themselves can tell such points from
    // those on the bound.
    const double above = std::nextafter(100.0, 200.0);
    const double below = std::nextafter(0.0, -1.0);
    VGuiScatterPlot* plot = addScatter(kScatterCircle, 3,
                                       {{0, 25, 0}, {100, 25, 0}, {50, 0, 0}, {50, 50, 0}, {0, 0, 0},
                                        {above, 25, 0}, {below, 25, 0}, {50, std::nextafter(50.0, 60.0), 0},
                                        {50, -1e-300, 0}});
    const auto objects = objectsOf(plot->group);
    // Nine points go in and five symbols come out: four edge points and the corner (0, 0) are
    // kept, and the last four points are left out.
    ASSERT_EQ(objects.size(), 5u);
    // Symbols are appended in the order of the points.
    const VGuiGraphPoint onBounds[] = {{0, 25, 0}, {100, 25, 0}, {50, 0, 0}, {50, 50, 0}, {0, 0, 0}};
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const VGuiPoint c = pixelOf(onBounds[i]);
        EXPECT_EQ(objects[i]->extent(), VGuiRect(c.x - 3, c.y - 3, c.x + 3, c.y + 3)) << i;
    }
    graph->removePlot(plot, false);
    plot->release();
}

TEST_F(ScatterPlotTest, PointsThatAreNotFiniteOrFarOutsideGetNoSymbol)
{
    // Only the last of the seven points is visible. A check that merely rejects x < minimum or x >
    // maximum would let NaN through, as both are false for it. The values of 1e308 are finite, but
    // scaling them to pixels would overflow to infinity.
    VGuiScatterPlot* plot = addScatter(kScatterDiamond, 4,
                                       {{kNaN, 25, 0}, {50, kInf, 0}, {-kInf, 25, 0}, {1e308, 25, 0},
                                        {50, -1e308, 0}, {kNaN, kNaN, 0}, {20, 20, 0}});
    ASSERT_EQ(plot->group.count(), 1);
    const auto objects = objectsOf(plot->group);
    const VGuiPoint c = pixelOf(VGuiGraphPoint(20, 20, 0));
    // A diamond starts at its lowest point, one full size below the centre, hence c.y + 4.
    EXPECT_EQ(pointsOf(*static_cast<const VGuiGfxPolyline*>(objects[0]))[0], VGuiPoint(c.x, c.y + 4));
    graph->removePlot(plot, false);
    plot->release();
}

TEST_F(ScatterPlotTest, EmptyDataOrNoDataIsAnEmptyPlot)
{
    VGuiScatterPlot* plot = addScatter(kScatterCircle, 4, {{10, 10, 0}});
    ASSERT_EQ(plot->group.count(), 1);

    VGuiGraphData* empty = newData({});
    // True because the pointer changed, even though the new set has no points. The old symbol goes
    // only when update realizes the queued plot.
    EXPECT_TRUE(plot->graphData(empty, false));
    empty->release();
    update();
    EXPECT_EQ(plot->group.count(), 0);
    EXPECT_EQ(plot->extent, VGuiRect());

    // A plot with neither marker nor data can still be added to the graph; it builds nothing and
    // its extent stays the default rectangle.
    auto* bare = new VGuiScatterPlot(2, nullptr);
    EXPECT_EQ(bare->plotMarker(), nullptr);
    EXPECT_EQ(bare->graphData(), nullptr);
    graph->addPlot(bare, false);
    EXPECT_EQ(bare->group.count(), 0);
    EXPECT_EQ(bare->extent, VGuiRect());

    graph->removeAllPlots();
    plot->release();
    bare->release();
}

TEST_F(ScatterPlotTest, TakingTheMarkerAwayLeavesNoSymbolsOfTheOldOne)
{
    VGuiScatterPlot* plot = addScatter(kScatterTriangleUp, 4, {{10, 10, 0}, {50, 30, 0}});
    ASSERT_EQ(plot->group.count(), 2);
    // Taking the marker away counts as a change, so the plot is queued. Realizing it without a
    // marker empties the group and resets the extent, so no stale symbols are drawn.
    EXPECT_TRUE(plot->plotMarker(nullptr));
    EXPECT_TRUE(plot->queued);
    update();
    EXPECT_EQ(plot->group.count(), 0);
    EXPECT_EQ(plot->extent, VGuiRect());
    EXPECT_TRUE(drawn(*plot).empty());

    // A realize that cannot run at all still keeps what the group holds.
    auto* symbol = new VGuiSimpleScatterPlotMarker(kScatterCircle, 2);
    EXPECT_TRUE(plot->plotMarker(symbol));
    symbol->release();
    update();
    ASSERT_EQ(plot->group.count(), 2);
    // First there is no context, then a context but no properties. Both calls have to give up
    // before clearing the group, unlike the missing marker above, which clears it.
    plot->realize(nullptr);
    plot->properties(nullptr);
    plot->realize(recorder);
    EXPECT_EQ(plot->group.count(), 2);
    graph->removePlot(plot, false);
    plot->release();
}

TEST_F(ScatterPlotTest, PlotMarkerTellsWhetherTheMarkerChangedAndSharesIt)
{
    auto* first = new VGuiSimpleScatterPlotMarker(kScatterCircle, 4);
    auto* second = new VGuiSimpleScatterPlotMarker(kScatterDiamond, 4);
    VGuiGraphData* data = newData({{10, 10, 0}, {50, 30, 0}});

    // Off a graph the marker is only stored.
    auto* plot = new VGuiScatterPlot(1, first, data);
    EXPECT_EQ(plot->plotMarker(), first);
    // One reference is the test's and one the plot's. Giving the same marker again must leave the
    // count at 2.
    EXPECT_EQ(refs(first), 2);
    EXPECT_FALSE(plot->plotMarker(first));
    EXPECT_EQ(refs(first), 2);
    EXPECT_EQ(plot->group.count(), 0);

    graph->addPlot(plot, false);
    // Adding the plot realized it at once, so nothing is pending and a later queued flag can only
    // come from plotMarker.
    ASSERT_FALSE(plot->queued);
    const std::vector<std::string> circles = drawn(*plot);

    // The marker held: false, nothing queued or rebuilt.
    EXPECT_FALSE(plot->plotMarker(first));
    EXPECT_FALSE(plot->queued);
    // Another one: true, queued, reported without rescaling.
    graph->autoScaling = false;
    EXPECT_TRUE(plot->plotMarker(second));
    EXPECT_TRUE(plot->queued);
    // The plot gave up its reference to the old marker and took one to the new, without waiting
    // for the update.
    EXPECT_EQ(refs(first), 1);
    EXPECT_EQ(refs(second), 2);
    // The data reach only x = 50, so a maximum of 100 is still the range the graph had before.
    EXPECT_EQ(graph->maximum().x, 100);
    update();
    EXPECT_NE(drawn(*plot), circles);
    // Two diamonds of four line segments each.
    EXPECT_EQ(recorder->count("lineTo"), 8);

    // A copy shares the marker, the data and the properties.
    VGuiGraphPlot* copy = plot->copy();
    auto* scatter = dynamic_cast<VGuiScatterPlot*>(copy);
    ASSERT_NE(scatter, nullptr);
    EXPECT_EQ(scatter->plotMarker(), second);
    EXPECT_EQ(scatter->graphData(), data);
    EXPECT_EQ(scatter->properties(), plot->properties());
    // The test, the plot and its copy hold one reference each. Releasing the copy brings the count
    // back to 2.
    EXPECT_EQ(refs(second), 3);
    EXPECT_EQ(refs(data), 3);
    copy->release();
    EXPECT_EQ(refs(second), 2);

    // The graph's reference to the plot goes first, then the test's. That destroys the plot, which
    // gives up its marker and data, so each is left with the test's own reference.
    graph->removePlot(plot, false);
    plot->release();
    EXPECT_EQ(refs(second), 1);
    EXPECT_EQ(refs(data), 1);
    first->release();
    second->release();
    data->release();
}

} // namespace
} // namespace vgui_plot_test
