// The plot and marker bases: construction, copies, the references they
// hold, and the marker's properties and hit test.
#include "graphdata_fixture.h"

#include "vguigfxshapes.h"
#include "vstgui/testing/recordingdrawcontext.h"

namespace vgui_graphdata_test {
namespace {

using PlotTest = GraphDataTest;
using MarkerTest = GraphDataTest;

TEST_F(PlotTest, NewPlotIsGreenOnePixelAndFocusable)
{
    // The second argument is the number of data sets; none are needed to look at the defaults.
    FakePlot plot(7, 0);
    EXPECT_EQ(plot.id, 7);
    EXPECT_TRUE(plot.focusable);
    EXPECT_EQ(plot.graph, nullptr);
    EXPECT_TRUE(plot.visible_);
    EXPECT_FALSE(plot.queued);
    ASSERT_NE(plot.properties(), nullptr);
    // The getter hands out the member itself and adds no reference, as the count of 1 on the next
    // line confirms. Callers must not release what they get.
    EXPECT_EQ(plot.properties(), plot.properties_);
    EXPECT_EQ(plot.properties()->referenceCount(), 1);
    EXPECT_EQ(plot.properties()->lineColour, VGuiColour(0, 255, 0, 255));
    EXPECT_EQ(plot.properties()->fillColour, VGuiColour(0, 255, 0, 255));
    EXPECT_EQ(plot.properties()->lineStyle, VSTGUI::CLineStyle());
    EXPECT_EQ(plot.properties()->lineWidth, 1.0);

    // Plots do not share their default properties.
    FakePlot other(8, 0);
    EXPECT_NE(other.properties(), plot.properties());
}

TEST_F(PlotTest, CopySharesThePropertiesAndStartsAFreshElement)
{
    auto* plot = new FakePlot(7, 1);
    // This and the next settings differ from the defaults, so the checks can tell what is carried
    // over (focusable, id, extent) from what starts again (graph, queued).
    plot->focusable = false;
    plot->extent = VGuiRect(1, 1, 5, 5);
    plot->graph = graphToken(0);
    plot->queued = true;
    // Borrowed from the plot. It may still be used after the plot's release only because the copy
    // holds a reference by then.
    VGuiGraphPlotProperties* properties = plot->properties();

    VGuiGraphPlot* copy = plot->copy();
    EXPECT_EQ(copy->properties(), properties);
    // Plot and copy share one record, so a change made through either is seen by both. This
    // differs from a grid, whose copy gets a record of its own.
    EXPECT_EQ(properties->referenceCount(), 2);
    EXPECT_FALSE(copy->focusable);
    EXPECT_EQ(copy->id, 7);
    EXPECT_EQ(copy->extent, VGuiRect(1, 1, 5, 5));
    EXPECT_EQ(copy->graph, nullptr);
    EXPECT_FALSE(copy->queued);
    EXPECT_EQ(copy->referenceCount(), 1);

    plot->release();
    EXPECT_EQ(properties->referenceCount(), 1);
    // Reads through the copy after the source is gone, which shows that its reference keeps the
    // record alive.
    EXPECT_EQ(copy->properties()->lineWidth, 1.0);
    copy->release();
}

TEST_F(PlotTest, PlotWithoutPropertiesCopiesAndDies)
{
    auto* plot = new FakePlot(3, 0);
    plot->properties_->release();
    // Must follow the release: copy and destructor would otherwise work on a deleted record. Null
    // is a state both accept, and the copy of such a plot has null properties too.
    plot->properties_ = nullptr;
    VGuiGraphPlot* copy = plot->copy();
    EXPECT_EQ(copy->properties(), nullptr);
    copy->release();
    plot->release();
}

TEST_F(MarkerTest, GraphOnlyMarkerWithoutAGraphMakesDefaultProperties)
{
    // This constructor takes only a graph. With null there is nothing to take properties from, so
    // the marker makes a record and holds its only reference.
    FakeMarker marker(nullptr);
    EXPECT_EQ(marker.type, kGraphMarkerNone);
    EXPECT_EQ(marker.graph, nullptr);
    ASSERT_NE(marker.properties(), nullptr);
    EXPECT_EQ(marker.properties()->referenceCount(), 1);
    EXPECT_EQ(marker.properties()->crossColour, VGuiColour(192, 192, 192, 255));
    EXPECT_EQ(marker.data, nullptr);
    EXPECT_EQ(marker.plot, nullptr);
    EXPECT_EQ(marker.index, 0);
    EXPECT_EQ(marker.point, VGuiGraphPoint());
    EXPECT_EQ(marker.textBox, VGuiRect());
    EXPECT_EQ(marker.id, -1);
}

TEST_F(MarkerTest, MarkerOfAPlotHoldsItsFocusedDataSet)
{
    FakePlot plot(2, 3);
    // The middle set is chosen on purpose; a marker that always took the first set would fail the
    // checks below.
    plot.focused = 1;
    VGuiGraphData* focused = plot.data[1];
    {
        FakeMarker marker(kGraphMarkerHarmonic, nullptr, &plot, 12, VGuiGraphPoint(0.5, 0, 0));
        EXPECT_EQ(marker.type, kGraphMarkerHarmonic);
        EXPECT_EQ(marker.plot, &plot);
        EXPECT_EQ(marker.data, focused);
        // One reference from the plot and one from the marker. When the block ends, the marker
        // drops its own and the count is back to 1.
        EXPECT_EQ(focused->referenceCount(), 2);
        EXPECT_EQ(marker.index, 12);
        EXPECT_EQ(marker.point, VGuiGraphPoint(0.5, 0, 0));
        EXPECT_EQ(marker.textBox, VGuiRect());
        ASSERT_NE(marker.properties(), nullptr);
    }
    EXPECT_EQ(focused->referenceCount(), 1);

    // No plot, or a plot with nothing in focus: no data set.
    FakeMarker noPlot(kGraphMarkerData, nullptr, nullptr, 3, VGuiGraphPoint());
    EXPECT_EQ(noPlot.data, nullptr);
    EXPECT_EQ(noPlot.plot, nullptr);
    FakePlot empty(3, 0);
    FakeMarker emptyPlot(kGraphMarkerData, nullptr, &empty, 3, VGuiGraphPoint());
    EXPECT_EQ(emptyPlot.data, nullptr);
    // A missing data set does not clear the plot: the two fields are independent, so code that has
    // a plot must still check data for null.
    EXPECT_EQ(emptyPlot.plot, &empty);
}

TEST_F(MarkerTest, CopySharesPropertiesAndDataAndHasNoGraph)
{
    FakePlot plot(2, 1);
    auto* marker = new FakeMarker(kGraphMarkerIntegral, nullptr, &plot, 5, VGuiGraphPoint(1, 2, 3));
    // Stands for a registered graph only as a pointer value, to show that the copy does not take
    // it.
    marker->graph = graphToken(1);
    marker->textBox = VGuiRect(10, 10, 50, 30);
    marker->extent = VGuiRect(5, 5, 60, 60);
    marker->id = 21;
    VGuiGraphMarkerProperties* properties = marker->properties();
    VGuiGraphData* data = plot.data[0];

    VGuiGraphMarker* copy = marker->copy();
    EXPECT_EQ(copy->graph, nullptr);
    EXPECT_EQ(copy->type, kGraphMarkerIntegral);
    EXPECT_EQ(copy->point, VGuiGraphPoint(1, 2, 3));
    EXPECT_EQ(copy->index, 5);
    EXPECT_EQ(copy->plot, &plot);
    EXPECT_EQ(copy->data, data);
    EXPECT_EQ(copy->properties(), properties);
    // The plot, the marker and the copy hold one each. The releases below take it to 2 and then to
    // 1, the plot's own.
    EXPECT_EQ(data->referenceCount(), 3);
    EXPECT_EQ(properties->referenceCount(), 2);
    // The text box is not carried over. Until it is set again, the copy contains no point, even
    // where the source did.
    EXPECT_EQ(copy->textBox, VGuiRect());
    EXPECT_EQ(copy->id, 21);
    EXPECT_EQ(copy->referenceCount(), 1);

    marker->release();
    EXPECT_EQ(properties->referenceCount(), 1);
    EXPECT_EQ(data->referenceCount(), 2);
    copy->release();
    EXPECT_EQ(data->referenceCount(), 1);

    // A source without properties gives its copy default ones.
    FakeMarker bare(nullptr);
    bare.properties(nullptr);
    FakeMarker fromBare(bare);
    ASSERT_NE(fromBare.properties(), nullptr);
    EXPECT_EQ(fromBare.properties()->referenceCount(), 1);
    EXPECT_EQ(fromBare.properties()->textColour, VGuiColour(192, 192, 192, 255));
}

TEST_F(MarkerTest, PropertiesSetterSwapsReleasesAndSurvivesItsOwnObject)
{
    FakeMarker marker(nullptr);
    // The marker holds the only reference: setting it again keeps it alive.
    marker.properties(marker.properties());
    ASSERT_NE(marker.properties(), nullptr);
    EXPECT_EQ(marker.properties()->referenceCount(), 1);
    // Reads a field after the setter was given its own object, which needs the record to be still
    // there.
    EXPECT_EQ(marker.properties()->faceColour, VGuiColour(0, 0, 0, 255));

    auto* shared = new VGuiGraphMarkerProperties();
    marker.properties(shared);
    EXPECT_EQ(marker.properties(), shared);
    // The setter lets go of the default record and adds a reference to the new one; the test keeps
    // the one from new and must release it itself.
    EXPECT_EQ(shared->referenceCount(), 2);

    marker.properties(nullptr);
    EXPECT_EQ(marker.properties(), nullptr);
    EXPECT_EQ(shared->referenceCount(), 1);
    shared->release();
}

// The box is half open: left <= x < right and top <= y < bottom. For (10,20,30,40), x 10 is inside
// and x 30 is not, so two boxes that touch never both claim a point.
TEST_F(MarkerTest, ContainsTheTextBoxWithItsLeftAndTopEdges)
{
    FakeMarker marker(nullptr);
    // A new marker has the empty box (0,0,0,0). As the right and bottom edges are outside, not
    // even (0,0) lies in it.
    for (const VGuiPoint& p : {VGuiPoint(0, 0), VGuiPoint(-1, -1), VGuiPoint(1, 1)})
        EXPECT_FALSE(marker.contains(p)) << "never realized: " << p;

    marker.textBox = VGuiRect(10, 20, 30, 40);
    struct Case
    {
        // The cases sit on each edge and just beside it, where a wrong comparison would show.
        VGuiPoint p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},       {{20, 30}, true},     {{29.999, 39.999}, true}, {{10, 39.999}, true},
        {{30, 30}, false},      {{20, 40}, false},    {{30, 40}, false},        {{9.999, 30}, false},
        {{20, 19.999}, false},  {{-20, -30}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marker.contains(c.p), c.inside) << c.p;
}

TEST_F(MarkerTest, DrawsItsGroup)
{
    FakePlot plot(1, 1);
    FakeMarker marker(kGraphMarkerData, nullptr, &plot, 0, VGuiGraphPoint());
    // The group owns the rectangle from here on, so the test does not delete it.
    marker.group.append(new VGuiGfxRectangle(VGuiRect(0, 0, 10, 10), VGuiColour(1, 2, 3, 255),
                                             VGuiColour(4, 5, 6, 255), VSTGUI::CLineStyle(), 1.0));
    auto* context = vstgui_standin::RecordingDrawContext::create();
    marker.draw(context, VGuiRect(0, 0, 100, 100));
    EXPECT_EQ(context->count("drawRect"), 1);
    context->clear();
    // The rectangle ends at 10 and the update area starts at 50, so the group has nothing to draw.
    // Clearing the record first keeps the earlier call out of the count.
    marker.draw(context, VGuiRect(50, 50, 100, 100));
    EXPECT_EQ(context->count("drawRect"), 0);
    context->forget();
}

} // namespace
} // namespace vgui_graphdata_test
