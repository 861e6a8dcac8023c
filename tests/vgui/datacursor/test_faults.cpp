// What a data cursor does when what it follows changes under it: the focus
// moved to a shorter data set during a drag, its plot replaced, removed or
// given up with all the others, data sets without points, no graph. Run
// under AddressSanitizer and LeakSanitizer these read nothing outside a
// data set, touch no freed plot and leak no data set.
#include "datacursor_fixture.h"

namespace vgui_datacursor_test {
namespace {

using namespace vgui_events;

double rising(double x)
{
    return 0.5 + 0.4 * x;
}

// Twenty samples 0.5 apart over [0, 9.5].
std::vector<std::pair<double, double>> longSet()
{
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < 20; ++i)
        xy.emplace_back(0.5 * i, rising(0.5 * i));
    return xy;
}

std::vector<std::pair<double, double>> shortSet()
{
    return {{1.0, 7.0}, {2.0, 6.0}, {3.0, 5.0}};
}

// The cursor kinds a fault is shown on.
struct Kind
{
    const char* what;
    VGuiDataCursor* (*make)(VGuiGraph* graph);
};

const Kind kinds[] = {
    {"snapping", [](VGuiGraph* g) -> VGuiDataCursor* { return new VGuiDataCursor(g, false, true); }},
    {"interpolating", [](VGuiGraph* g) -> VGuiDataCursor* { return new VGuiDataCursor(g, true, true); }},
    {"constrained",
     [](VGuiGraph* g) -> VGuiDataCursor* {
         return new VGuiConstrainedDataCursor(g, true, false, kConstrainedVertical);
     }},
};

class FaultTest : public DataCursorTest
{
protected:
    // A drag on the long set anchored at its sample 14 and held just past
    // sample 15 (where the constrained cursor keeps the index of the press).
    void dragToSample15(VGuiDataCursor* cursor)
    {
        const VGuiPoint a = pixelOf(7.1, 4.0);
        const VGuiPoint b = pixelOf(7.6, 4.0);
        down(*cursor, press(a.x, a.y));
        moved(*cursor, drag(b.x, b.y));
        ASSERT_GE(cursor->index, 14);
        ASSERT_EQ(cursor->anchorIndex, 14);
    }
};

TEST_F(FaultTest, TabToAShorterSetDuringADragBringsTheIndexesIntoIt)
{
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        auto* longPlot = addPlot(longSet(), 1);
        auto* shortPlot = addPlot(shortSet(), 2);
        VGuiDataCursor* cursor = keep(kind.make(graph));
        ASSERT_EQ(cursor->data, longPlot->data);
        MessageRecorder recorder;
        recorder.listen(*cursor);
        dragToSample15(cursor);

        keyUp(*cursor, tabKey());
        ASSERT_EQ(cursor->data, shortPlot->data);
        EXPECT_GE(cursor->index, 0);
        EXPECT_LE(cursor->index, 2);
        EXPECT_GE(cursor->anchorIndex, 0);
        EXPECT_LE(cursor->anchorIndex, 2);
        // Drag on over the short set and end the drag there.
        const VGuiPoint p = sampleAt(shortPlot->data, 1);
        moved(*cursor, drag(p.x, p.y + 50));
        up(*cursor, release(p.x, p.y + 50));
        EXPECT_EQ(recorder.last().dataId, 2);
        EXPECT_EQ(refs(longPlot->data), 1);
        EXPECT_EQ(refs(shortPlot->data), 2);
        graph->graphCursor(nullptr);
        graph->removeAllPlots();
    }
}

TEST_F(FaultTest, AReplacedPlotIsFollowedWithItsShorterSet)
{
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        auto* longPlot = addPlot(longSet(), 1);
        VGuiDataCursor* cursor = keep(kind.make(graph));
        dragToSample15(cursor);

        auto* data = new Samples(shortSet(), 2);
        auto* replacement = new DataPlot(0, data);
        data->release();
        graph->replacePlot(replacement, longPlot, false); // frees the long plot and its set
        replacement->release();

        EXPECT_EQ(cursor->plot, replacement);
        ASSERT_EQ(cursor->data, replacement->data);
        EXPECT_EQ(refs(replacement->data), 2);
        EXPECT_EQ(cursor->index, 2);
        EXPECT_EQ(cursor->anchorIndex, 2);
        const VGuiPoint p = sampleAt(replacement->data, 0);
        moved(*cursor, drag(p.x, p.y));
        up(*cursor, release(p.x, p.y));
        graph->graphCursor(nullptr);
        graph->removeAllPlots();
    }
}

TEST_F(FaultTest, ARemovedPlotLeavesNoDataSetAndNoReading)
{
    auto* plot = addPlot(longSet(), 1);
    auto* cursor = keep(new VGuiDataCursor(graph, false, false));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    dragToSample15(cursor);
    const VGuiPoint shown = cursor->displayedPoint;

    graph->removePlot(plot, false);
    EXPECT_EQ(cursor->plot, nullptr);
    EXPECT_EQ(cursor->data, nullptr);
    EXPECT_EQ(cursor->focusId(), -1);
    recorder.clear();
    moved(*cursor, drag(300, 100));
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(cursor->foundPoint, shown);
    up(*cursor, release(300, 100));
    EXPECT_FALSE(cursor->dragging);
}

TEST_F(FaultTest, AfterRemoveAllPlotsThePlotIsNeitherReadNorPainted)
{
    auto* plot = addPlot(longSet(), 1);
    plot->properties()->lineColour = VGuiColour(10, 20, 30, 255);
    auto* cursor = keep(new Hooked<VGuiDataCursor>(graph, false, false));
    VGuiColour colour;
    ASSERT_TRUE(cursor->focusColour(colour));

    graph->removeAllPlots(); // frees the plot without a notice; the cursor still holds its set
    EXPECT_EQ(cursor->livePlot(), nullptr);
    colour = VGuiColour(1, 2, 3, 4);
    EXPECT_FALSE(cursor->focusColour(colour));
    EXPECT_EQ(colour, VGuiColour(1, 2, 3, 4));

    // The press drops the lost plot and its set and asks the graph, which
    // has no focus to give.
    MessageRecorder recorder;
    recorder.listen(*cursor);
    down(*cursor, press(200, 100));
    EXPECT_EQ(cursor->plot, nullptr);
    EXPECT_EQ(cursor->data, nullptr);
    ASSERT_EQ(recorder.count(), 1) << "only the position";
    EXPECT_EQ(recorder.last().dataId, -1);
    up(*cursor, release(200, 100));

    // A new plot is taken at the next press.
    auto* next = addPlot(shortSet(), 9);
    const VGuiPoint p = sampleAt(next->data, 1);
    down(*cursor, press(p.x, p.y));
    EXPECT_EQ(cursor->plot, next);
    EXPECT_EQ(cursor->focusId(), 9);
    EXPECT_EQ(cursor->index, 1);
    up(*cursor, release(p.x, p.y));
}

TEST_F(FaultTest, ADataSetWithoutPointsIsTreatedAsNoDataSet)
{
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        auto* empty = addPlot({}, 5);
        VGuiDataCursor* cursor = keep(kind.make(graph));
        ASSERT_EQ(cursor->data, empty->data);
        MessageRecorder recorder;
        recorder.listen(*cursor);
        down(*cursor, press(200, 100));
        ASSERT_EQ(recorder.count(), 1) << "the position, no reading";
        EXPECT_EQ(recorder.last().dataId, 5);
        moved(*cursor, drag(220, 120));
        up(*cursor, release(230, 130));
        EXPECT_EQ(recorder.count(), 1);
        EXPECT_EQ(cursor->foundPoint, cursor->displayedPoint);
        EXPECT_EQ(cursor->index, 0);

        // Replaced by a plot with points and back to an empty one.
        auto* data = new Samples(shortSet(), 6);
        auto* full = new DataPlot(0, data);
        data->release();
        graph->replacePlot(full, empty, false);
        full->release();
        EXPECT_EQ(cursor->focusId(), 6);
        auto* none = new Samples({}, 7);
        auto* again = new DataPlot(0, none);
        none->release();
        graph->replacePlot(again, full, false);
        again->release();
        EXPECT_EQ(cursor->focusId(), 7);
        recorder.clear();
        down(*cursor, press(210, 110));
        up(*cursor, release(210, 110));
        EXPECT_EQ(recorder.count(), 1);
        graph->graphCursor(nullptr);
        graph->removeAllPlots();
    }
}

TEST_F(FaultTest, ADataSetShrunkInPlaceIsReadWithinItsPoints)
{
    auto* plot = addPlot(longSet(), 1);
    auto* cursor = keep(new VGuiDataCursor(graph, true, true));
    dragToSample15(cursor);
    ASSERT_EQ(cursor->index, 15);
    plot->data->reSize(3, 0, nullptr);
    moved(*cursor, drag(380, 100));
    EXPECT_EQ(cursor->index, 2);
    EXPECT_EQ(cursor->anchorIndex, 2);
    EXPECT_EQ(cursor->foundPoint, sampleAt(plot->data, 2));
    up(*cursor, release(380, 100));
}

TEST_F(FaultTest, ACursorWithoutAGraphDoesNothing)
{
    addPlot(longSet(), 1);
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        VGuiDataCursor* cursor = kind.make(nullptr);
        EXPECT_EQ(cursor->data, nullptr);
        EXPECT_EQ(cursor->plot, nullptr);
        EXPECT_EQ(cursor->focusId(), -1);
        VGuiColour colour(1, 2, 3, 4);
        EXPECT_FALSE(cursor->focusColour(colour));
        MessageRecorder recorder;
        recorder.listen(*cursor);
        down(*cursor, press(200, 100));
        moved(*cursor, drag(210, 100));
        keyUp(*cursor, tabKey());
        up(*cursor, release(220, 100));
        EXPECT_EQ(recorder.count(), 0);
        EXPECT_FALSE(cursor->shown);
        cursor->realize(graph->offscreen);
        EXPECT_EQ(cursor->group.count(), 0);
        cursor->release();
    }
}

TEST_F(FaultTest, APressAfterTheGraphGaveTheCursorUpDoesNotAskForTheFocus)
{
    auto* plot = addPlot(longSet(), 1);
    auto* cursor = keep(new VGuiDataCursor(graph, false, false));
    graph->graphCursor(nullptr); // the cursor now has no graph
    ASSERT_EQ(cursor->graph, nullptr);
    plot->visible_ = false;
    down(*cursor, press(200, 100));
    EXPECT_EQ(cursor->data, plot->data) << "nothing taken again";
    up(*cursor, release(200, 100));
}

TEST_F(FaultTest, EveryFocusChangeTakesTheNewSetBeforeItGivesTheOldOneBack)
{
    auto* first = addPlot(longSet(), 1);
    auto* cursor = keep(new VGuiDataCursor(graph, false, false));
    ASSERT_EQ(refs(first->data), 2);

    // One plot: the focus comes back to the set the cursor holds.
    keyUp(*cursor, tabKey());
    keyUp(*cursor, tabKey(true));
    EXPECT_EQ(cursor->data, first->data);
    EXPECT_EQ(refs(first->data), 2);
    first->refresh(false); // reported replaced by itself
    EXPECT_EQ(refs(first->data), 2);

    // Two plots: the set left goes back to its plot's one reference.
    auto* second = addPlot(shortSet(), 2);
    keyUp(*cursor, tabKey());
    EXPECT_EQ(cursor->data, second->data);
    EXPECT_EQ(refs(first->data), 1);
    EXPECT_EQ(refs(second->data), 2);
    keyUp(*cursor, tabKey());
    EXPECT_EQ(refs(first->data), 2);
    EXPECT_EQ(refs(second->data), 1);

}

TEST_F(FaultTest, FollowingTheSetItHoldsTheLastReferenceToKeepsItAlive)
{
    auto* cursor = keep(new Hooked<VGuiDataCursor>(graph, false, false));
    auto* data = new Samples(shortSet(), 3);
    cursor->follow(nullptr, data);
    data->release(); // the cursor holds the only reference
    ASSERT_EQ(refs(data), 1);
    cursor->follow(nullptr, cursor->data);
    ASSERT_EQ(cursor->data, data);
    EXPECT_EQ(refs(data), 1);
    EXPECT_EQ(cursor->data->points()[2].y, 5.0);
    cursor->follow(nullptr, nullptr);
    EXPECT_EQ(cursor->data, nullptr);
}

} // namespace
} // namespace vgui_datacursor_test
