// A data cursor on the two-dimensional graph with line plots, driven
// through the graph's event dispatch: it reads the plot under the focus,
// paints in the plot's colour, and follows a plot whose data is swapped
// for a shorter set during a drag.
#include "datacursor_fixture.h"

#include "vgui2dgraph.h"
#include "vguilineplot.h"

namespace vgui_datacursor_test {
namespace {

using namespace vgui_events;

// The fixture gives each test an opened graph on a headless frame with axes from 0 to 10. The
// tests create the cursor themselves and store it in the member, and TearDown releases it and then
// checks that no object has outlived the test.
class LinePlotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        objectsBefore = liveObjects();
        // The frame is a member, so it exists before this count and until after TearDown. Whatever
        // it holds is in both counts and cannot show up as a leak.
        drawingBefore = vstgui_standin::liveObjects();
        graph = new VGui2dGraph(nullptr);
        graph->open();
        graph->visible_ = true;
        graph->autoScaling = false;
        graph->range(VGuiGraphPoint(10, 10, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
        graph->extent(VGuiRect(0, 0, 400, 300), frame.get());
        // A fatal failure here skips the test body, but TearDown still runs, so it must cope with
        // a cursor that was never made.
        ASSERT_NE(graph->offscreen, nullptr);
    }
    void TearDown() override
    {
        if (cursor)
            cursor->release();
        graph->release();
        EXPECT_EQ(liveObjects(), objectsBefore) << "data sets left alive";
        EXPECT_EQ(vstgui_standin::liveObjects(), drawingBefore) << "drawing-layer objects left alive";
    }

    // A line plot of samples, held by the graph alone.
    VGuiLinePlot* addLine(const std::vector<std::pair<double, double>>& xy, int dataId)
    {
        auto* data = new Samples(xy, dataId);
        auto* plot = new VGuiLinePlot(0, data);
        // The plot has its own reference by now. Releasing before the plot was constructed would
        // destroy the set it is about to take.
        data->release();
        graph->addPlot(plot, false);
        plot->release();
        // The returned pointer is borrowed: it is good only while the graph keeps the plot, and
        // callers must not release it.
        return plot;
    }
    VGuiPoint pixelOf(double x, double y) const
    {
        VGuiPoint p;
        graph->map(p, VGuiGraphPoint(x, y, 0), true);
        return p;
    }

    vstgui_standin::HeadlessFrame frame;
    VGui2dGraph* graph = nullptr;
    VGuiDataCursor* cursor = nullptr;

private:
    int objectsBefore = 0;
    int drawingBefore = 0;
};

TEST_F(LinePlotTest, ADragThroughTheGraphReadsTheFocusedLine)
{
    auto* plot = addLine(along(10, [](double x) { return 1.0 + 0.5 * x; }), 3);
    plot->properties()->lineColour = VGuiColour(200, 10, 10, 255);
    cursor = new VGuiDataCursor(graph, false, true);
    graph->graphCursor(cursor);
    MessageRecorder recorder;
    recorder.listen(*cursor);

    // Snapping takes 2.2 to sample 2 for the anchor and 6.9 to sample 7 for the cursor, so the
    // last reading is x 7 and y 1.0 + 0.5 * 7 = 4.5. Both are sample values, which is why they
    // compare exactly.
    const VGuiPoint a = pixelOf(2.2, 3.0);
    const VGuiPoint b = pixelOf(6.9, 3.0);
    down(*graph, press(a.x, a.y));
    moved(*graph, drag(b.x, b.y));
    ASSERT_GE(recorder.count(), 3);
    const RecordedMessage& reading = recorder.last();
    EXPECT_EQ(reading.dataId, 3);
    EXPECT_EQ(reading.x, 7.0);
    EXPECT_EQ(reading.y, 1.0 + 0.5 * 7.0);
    EXPECT_FALSE(reading.text.empty());
    EXPECT_EQ(cursor->group.count(), 2) << "the anchor's and the cursor's crosshairs";
    up(*graph, release(b.x, b.y));
    EXPECT_FALSE(cursor->shown);

    VGuiColour colour;
    EXPECT_TRUE(cursor->focusColour(colour));
    EXPECT_EQ(colour, VGuiColour(200, 10, 10, 255));
}

TEST_F(LinePlotTest, NewShorterDataForTheLineDuringADragIsFollowed)
{
    auto* plot = addLine(along(10, [](double x) { return 1.0 + 0.5 * x; }), 3);
    cursor = new VGuiDataCursor(graph, true, true);
    graph->graphCursor(cursor);
    // This cursor interpolates, so its index is the sample at the left of the pointer: 7 for the
    // press at 7.2, 8 for the drag to 8.4.
    const VGuiPoint a = pixelOf(7.2, 3.0);
    const VGuiPoint b = pixelOf(8.4, 3.0);
    down(*graph, press(a.x, a.y));
    moved(*graph, drag(b.x, b.y));
    ASSERT_EQ(cursor->index, 8);

    auto* shorter = new Samples({{1.0, 2.0}, {2.0, 4.0}, {3.0, 3.0}}, 4);
    plot->graphData(shorter, false); // reported to the cursor as the plot replaced by itself
    shorter->release();
    EXPECT_EQ(cursor->data, shorter);
    EXPECT_EQ(cursor->focusId(), 4);
    // Indexes 8 and 7 both lie outside a set of three and come down to 2, the last one, without
    // another mouse event.
    EXPECT_EQ(cursor->index, 2);
    EXPECT_EQ(cursor->anchorIndex, 2);
    EXPECT_EQ(cursor->foundPoint, pixelOf(3.0, 3.0)) << "past the last sample: the last sample";
    up(*graph, release(b.x, b.y));
}

} // namespace
} // namespace vgui_datacursor_test
