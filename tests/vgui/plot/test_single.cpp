// The plot of one data set: defaults and copies, its range and focus, the
// data and properties it shares, and what giving it data or properties
// queues in its graph.
#include "plot_fixture.h"

#include "vguilineplot.h"

#include <string>
#include <utility>

namespace vgui_plot_test {
namespace {

// Writes down the plots that the graph reports replaced.
class WatchingMarker : public VGuiGraphMarker
{
public:
    explicit WatchingMarker(VGuiGraph* graph) : VGuiGraphMarker(graph) {}
    VGuiGraphMarker* copy() const override { return new WatchingMarker(*this); }
    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void realize(VSTGUI::CDrawContext*) override {}
    void notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot) override
    {
        replaced.emplace_back(newPlot, oldPlot);
    }

    std::vector<std::pair<VGuiGraphPlot*, VGuiGraphPlot*>> replaced;
};

// The stroke colour of the first object a plot built (black for none).
VGuiColour strokeColour(const VGuiGraphElement* plot)
{
    VGuiGfxObjectListIter iter(plot->group.children());
    const VGuiGfxObject* first = iter.first();
    return first ? first->frameColour() : VGuiColour(0, 0, 0);
}

using SingleDataPlotTest = PlotTest;

TEST_F(SingleDataPlotTest, ANewPlotIsGreenOnePixelWideAndFocusableAndItsCopySharesItsLookAndData)
{
    VGuiGraphData* data = newData({{1, 2, 3}});
    auto* plot = new VGuiLinePlot(7, data);
    EXPECT_EQ(refs(data), 2);
    ASSERT_NE(plot->properties(), nullptr);
    EXPECT_EQ(plot->properties()->lineColour, VGuiColour(0, 255, 0, 255));
    EXPECT_EQ(plot->properties()->fillColour, VGuiColour(0, 255, 0, 255));
    EXPECT_TRUE(plot->properties()->lineStyle == VSTGUI::CLineStyle());
    EXPECT_EQ(plot->properties()->lineWidth, 1.0);
    EXPECT_TRUE(plot->focusable);
    EXPECT_EQ(plot->graphData(), data);

    graph->addPlot(plot, false);
    EXPECT_EQ(graph->plotWithId(7), plot);
    plot->focusable = false;

    VGuiGraphPlot* copy = plot->copy();
    ASSERT_NE(dynamic_cast<VGuiLinePlot*>(copy), nullptr);
    EXPECT_EQ(refs(copy), 1);
    EXPECT_EQ(copy->properties(), plot->properties());
    EXPECT_EQ(refs(plot->properties()), 2);
    EXPECT_EQ(static_cast<VGuiLinePlot*>(copy)->graphData(), data);
    EXPECT_EQ(refs(data), 3);
    // A fresh element: the extent and id copied, no graph, nothing built.
    EXPECT_EQ(copy->id, 7);
    EXPECT_EQ(copy->extent, plot->extent);
    EXPECT_EQ(copy->graph, nullptr);
    EXPECT_EQ(copy->group.count(), 0);
    EXPECT_FALSE(copy->focusable);

    copy->release();
    EXPECT_EQ(refs(data), 2);
    EXPECT_EQ(refs(plot->properties()), 1);
    graph->removePlot(plot, false);
    plot->release();
    EXPECT_EQ(refs(data), 1);
    data->release();
}

TEST_F(SingleDataPlotTest, TheRangeAndFocusAreTheDataSetsOrNothingWithoutData)
{
    auto* empty = new VGuiLinePlot(1, nullptr);
    EXPECT_EQ(empty->maximum(), VGuiGraphPoint(0, 0, 0));
    EXPECT_EQ(empty->minimum(), VGuiGraphPoint(0, 0, 0));
    EXPECT_EQ(empty->minimumPositive(1e-3), VGuiGraphPoint(1e-3, 1e-3, 1e-3));
    EXPECT_EQ(empty->focus(), nullptr);
    EXPECT_EQ(empty->focusFirst(), nullptr);
    EXPECT_EQ(empty->focusLast(), nullptr);
    EXPECT_EQ(empty->focusNext(), nullptr);
    EXPECT_EQ(empty->focusPrev(), nullptr);

    VGuiGraphData* data = newData({{4, -2, 0.5}, {-1, 8, 0}, {2, 0.25, -3}});
    auto* plot = new VGuiLinePlot(2, data);
    EXPECT_EQ(plot->maximum(), VGuiGraphPoint(4, 8, 0.5));
    EXPECT_EQ(plot->minimum(), VGuiGraphPoint(-1, -2, -3));
    EXPECT_EQ(plot->minimumPositive(1e9), data->minimumPositive(1e9));
    EXPECT_EQ(plot->minimumPositive(1e9), VGuiGraphPoint(2, 0.25, 0.5));
    EXPECT_EQ(plot->focus(), data);
    EXPECT_EQ(plot->focusFirst(), data);
    EXPECT_EQ(plot->focusLast(), data);
    // A single set has no neighbours: the focus moves on to the next plot.
    EXPECT_EQ(plot->focusNext(), nullptr);
    EXPECT_EQ(plot->focusPrev(), nullptr);

    empty->release();
    plot->release();
    data->release();
}

TEST_F(SingleDataPlotTest, AutoScalingCountsThePlottedDataAndAPlotWithoutDataAddsNothing)
{
    graph->autoScaling = true;
    graph->autoScaleMode = kAutoScaleGrowX | kAutoScaleGrowY | kAutoScaleShrinkX | kAutoScaleShrinkY;
    VGuiGraphData* data = newData({{10, 5, 0}, {30, 40, 0}, {20, -5, 0}});
    auto* plot = new VGuiLinePlot(1, data);
    auto* empty = new VGuiLinePlot(2, nullptr);
    graph->addPlot(plot, false);
    graph->addPlot(empty, false);
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->maximum().x, 30);
    EXPECT_EQ(graph->maximum().y, 40);
    EXPECT_EQ(graph->minimum().x, 10);
    EXPECT_EQ(graph->minimum().y, -5);

    // The focus stays on the first plot. Stepping on, the plot without
    // data gives no set, so the focus passes over it and comes back round.
    VGuiGraphPlot* focused = nullptr;
    VGuiGraphData* focusedData = nullptr;
    graph->currentFocus(focused, focusedData);
    EXPECT_EQ(focused, plot);
    EXPECT_EQ(focusedData, data);
    graph->nextFocus(focused, focusedData);
    EXPECT_EQ(focused, plot);
    EXPECT_EQ(focusedData, data);
    graph->prevFocus(focused, focusedData);
    EXPECT_EQ(focused, plot);
    EXPECT_EQ(focusedData, data);

    graph->removeAllPlots();
    plot->release();
    empty->release();
    data->release();
}

TEST_F(SingleDataPlotTest, GraphDataTellsWhetherThePointerChangedAndQueuesWhateverShowsNewPoints)
{
    VGuiGraphData* a = newData({{10, 10, 0}, {20, 20, 0}});
    VGuiGraphData* b = newData({{30, 10, 0}, {40, 20, 0}});

    // Off a graph the data is only stored.
    auto* loose = new VGuiLinePlot(1, nullptr);
    EXPECT_FALSE(loose->graphData(nullptr, false));
    EXPECT_TRUE(loose->graphData(a, false));
    EXPECT_FALSE(loose->graphData(a, true));
    EXPECT_EQ(refs(a), 2);
    EXPECT_TRUE(loose->graphData(nullptr, false));
    EXPECT_EQ(refs(a), 1);
    EXPECT_EQ(loose->group.count(), 0);
    loose->release();

    auto* plot = new VGuiLinePlot(2, nullptr);
    graph->addPlot(plot, false);
    auto* marker = new WatchingMarker(graph);
    graph->addMarker(marker);
    ASSERT_FALSE(plot->queued);

    struct Step
    {
        VGuiGraphData* data;
        bool changed;
        bool queued; // and reported replaced by itself
    };
    const Step steps[] = {
        {nullptr, false, false}, // null again: nothing
        {a, true, true},         // new data
        {a, false, true},        // the same data again: its points changed
        {b, true, true},
        {nullptr, true, true},   // data taken away
        {nullptr, false, false},
    };
    for (const Step& step : steps)
    {
        marker->replaced.clear();
        EXPECT_EQ(plot->graphData(step.data, false), step.changed) << step.data;
        EXPECT_EQ(plot->queued, step.queued) << step.data;
        EXPECT_EQ(plot->graphData(), step.data);
        if (step.queued)
        {
            ASSERT_EQ(marker->replaced.size(), 1u);
            EXPECT_EQ(marker->replaced[0].first, plot);
            EXPECT_EQ(marker->replaced[0].second, plot);
        }
        else
            EXPECT_TRUE(marker->replaced.empty());
        // The next update realizes what was queued.
        update();
        EXPECT_FALSE(plot->queued);
        EXPECT_EQ(plot->group.count(), step.data ? 1 : 0);
    }
    EXPECT_EQ(refs(a), 1);
    EXPECT_EQ(refs(b), 1);

    graph->removeAllPlots();
    plot->release();
    marker->release();
    a->release();
    b->release();
}

TEST_F(SingleDataPlotTest, RescaleFindsTheRangeAgainForTheNewData)
{
    VGuiGraphData* wide = newData({{-50, 0, 0}, {250, 10, 0}});
    auto* plot = new VGuiLinePlot(1, nullptr);
    graph->addPlot(plot, false);

    EXPECT_TRUE(plot->graphData(wide, false));
    EXPECT_EQ(graph->maximum().x, 100);
    EXPECT_EQ(graph->minimum().x, 0);
    // The same set again, this time asking for the range.
    EXPECT_FALSE(plot->graphData(wide, true));
    EXPECT_EQ(graph->maximum().x, 250);
    EXPECT_EQ(graph->minimum().x, -50);

    graph->removeAllPlots();
    plot->release();
    wide->release();
}

TEST_F(SingleDataPlotTest, PropertiesSharedByPlotsRestyleEveryPlotEvenWhenGivenAgain)
{
    VGuiGraphData* data = newData({{10, 10, 0}, {20, 20, 0}});
    auto* first = new VGuiLinePlot(1, data);
    auto* second = new VGuiLinePlot(2, data);
    VGuiGraphPlotProperties* look =
        new VGuiGraphPlotProperties(VGuiColour(200, 0, 0), VGuiColour(0, 0, 200), VSTGUI::CLineStyle(), 2.0);

    // Off a graph: stored, nothing realized.
    first->properties(look);
    second->properties(look);
    EXPECT_EQ(refs(look), 3);
    EXPECT_EQ(first->group.count(), 0);

    graph->addPlot(first, false);
    graph->addPlot(second, false);
    EXPECT_EQ(strokeColour(first), VGuiColour(200, 0, 0));

    // Changed in place and given again to one plot: every plot is
    // realized again.
    look->release();
    look->lineColour = VGuiColour(0, 120, 0);
    first->properties(look);
    EXPECT_EQ(refs(look), 2);
    EXPECT_EQ(strokeColour(first), VGuiColour(0, 120, 0));
    EXPECT_EQ(strokeColour(second), VGuiColour(0, 120, 0));

    // Given again by the plot that holds the only reference: it stays
    // alive (the sanitizers would catch a release before the new
    // reference is taken).
    VGuiGraphPlotProperties* other =
        new VGuiGraphPlotProperties(VGuiColour(9, 9, 9), VGuiColour(9, 9, 9), VSTGUI::CLineStyle(), 1.0);
    second->properties(other);
    other->release();
    EXPECT_EQ(refs(look), 1);
    first->properties(first->properties());
    ASSERT_EQ(first->properties(), look);
    EXPECT_EQ(refs(look), 1);
    EXPECT_EQ(look->lineColour, VGuiColour(0, 120, 0));
    EXPECT_EQ(strokeColour(second), VGuiColour(9, 9, 9));

    // Without properties the plot keeps what it built and realizes nothing.
    first->properties(nullptr);
    first->refresh(false);
    update();
    EXPECT_EQ(strokeColour(first), VGuiColour(0, 120, 0));

    graph->removeAllPlots();
    first->release();
    second->release();
    data->release();
}

TEST_F(SingleDataPlotTest, RefreshOffAGraphDoesNothing)
{
    VGuiGraphData* data = newData({{10, 10, 0}, {20, 20, 0}});
    auto* plot = new VGuiLinePlot(1, data);
    plot->refresh(true);
    EXPECT_FALSE(plot->queued);
    EXPECT_EQ(plot->group.count(), 0);
    plot->release();
    data->release();
}

} // namespace
} // namespace vgui_plot_test
