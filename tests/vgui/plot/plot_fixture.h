// What the plot tests share: a concrete graph laid out like a plain
// two-dimensional graph (the frame inset in the extent, the origin at its
// bottom-left corner), with real linear axes that show their range
// unpadded, opened and shown in a headless frame so that plots added to it
// are realized at once; data sets built from point lists; and a check that
// every graph object and drawing-layer object a test made is gone at its
// end.
#pragma once

#include "vguigraph.h"
#include "vguilinearaxis.h"
#include "vstgui/standin.h"
#include "vstgui/testing/fixtures.h"
#include "vstgui/testing/recordingdrawcontext.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "vgui_printers.h"
#include "vgui_testframe.h"

namespace vgui_plot_test {

using vstgui_standin::RecordingDrawContext;

// Test graphs alive: every test ends with as many as it began.
inline int& liveGraphs()
{
    static int n = 0;
    return n;
}

// The frame is the extent inset by 40 on the left, 10 on top and right and
// 30 below; the x axis runs along its bottom edge, the y axis up its left
// edge, both from the origin at its bottom-left corner.
class PlotGraph : public VGuiGraph
{
public:
    PlotGraph() : VGuiGraph(nullptr) { ++liveGraphs(); }
    PlotGraph(const PlotGraph& other) : VGuiGraph(other) { ++liveGraphs(); }
    ~PlotGraph() override { --liveGraphs(); }

    void realizeFrame(VSTGUI::CDrawContext*) override { vguiLayOutTestFrame(*this, vguiTestFrameOf(extent_)); }
    void drawBackground(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void drawFrame(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    VGuiGraph* copy() const override { return new PlotGraph(*this); }
};

// A new data set of the given points, with one reference.
inline VGuiGraphData* newData(std::initializer_list<VGuiGraphPoint> points)
{
    auto* data = new VGuiGraphData(static_cast<int>(points.size()), 0, nullptr);
    int i = 0;
    for (const VGuiGraphPoint& p : points)
        data->points()[i++] = p;
    return data;
}

inline VGuiGraphData* newData(const std::vector<VGuiGraphPoint>& points)
{
    auto* data = new VGuiGraphData(static_cast<int>(points.size()), 0, nullptr);
    for (size_t i = 0; i < points.size(); ++i)
        data->points()[i] = points[i];
    return data;
}

inline int32_t refs(const OsiReferenceCount* object)
{
    return object->referenceCount();
}

// A 400 by 300 graph over [0, 100] by [0, 50] with auto-scaling off: the
// frame is (40, 10, 390, 270), 3.5 pixels per x unit and 5.2 per y unit.
class PlotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graphsBefore = liveGraphs();
        objectsBefore = vstgui_standin::liveObjects();
        graph = new PlotGraph();
        graph->open();
        graph->visible_ = true;
        x = new VGuiLinearAxis(true);
        y = new VGuiLinearAxis(false);
        x->padRange = false;
        y->padRange = false;
        graph->replaceAxis(&graph->xAxis, x, graph->xGrid, kGraphChangeXAxis, false);
        graph->replaceAxis(&graph->yAxis, y, graph->yGrid, kGraphChangeYAxis, false);
        x->release();
        y->release();
        graph->autoScaling = false;
        showRange(VGuiGraphPoint(100, 50, 0), VGuiGraphPoint(0, 0, 0));
        graph->extent(VGuiRect(0, 0, 400, 300), frame.get());
        ASSERT_NE(graph->offscreen, nullptr);
        recorder = RecordingDrawContext::create(400, 300);
        recorder->setRecordState(false);
    }
    void TearDown() override
    {
        recorder->forget();
        graph->release();
        EXPECT_EQ(liveGraphs(), graphsBefore) << "graphs left alive";
        EXPECT_EQ(vstgui_standin::liveObjects(), objectsBefore) << "drawing-layer objects left alive";
    }

    // The graph shows maximum to minimum (realized at once).
    void showRange(const VGuiGraphPoint& maximum, const VGuiGraphPoint& minimum)
    {
        graph->range(maximum, minimum, VGuiGraphPoint(1, 1, 1));
    }
    // Where the axes put p (forced: every component mapped).
    VGuiPoint pixelOf(const VGuiGraphPoint& p) const
    {
        VGuiPoint pixel;
        graph->map(pixel, p, true);
        return pixel;
    }
    // One outermost bracket: whatever is queued is realized and drawn now.
    void update()
    {
        graph->beginUpdate();
        graph->endUpdate();
    }
    // The records of drawing element on the recording context over the
    // whole graph.
    std::vector<std::string> drawn(const VGuiGraphElement& element)
    {
        recorder->clear();
        element.draw(recorder, VGuiRect(0, 0, 400, 300));
        return recorder->texts();
    }

    vstgui_standin::HeadlessFrame frame;
    PlotGraph* graph = nullptr;
    VGuiLinearAxis* x = nullptr;
    VGuiLinearAxis* y = nullptr;
    RecordingDrawContext* recorder = nullptr;

private:
    int graphsBefore = 0;
    int objectsBefore = 0;
};

} // namespace vgui_plot_test
