// A whole graph on its default linear axes drawn through the cairo
// offscreen of a headless frame: the plot area's background, the shaded
// bevel around it, the frame moving with its margins at the next update
// without leaving the old bevel behind, and a graph too small for its
// axes. The pictures are written to vgui_graph2d*.png in the build tree.
#include "graph2d_fixture.h"

#include "vstgui/testing/fixtures.h"

#include <cstdlib>

namespace vgui_graph2d_test {
namespace {

using vstgui_standin::pixelAt;

// Each channel of a within tolerance of b's.
::testing::AssertionResult close(const VSTGUI::CColor& a, const VGuiColour& b, int tolerance)
{
    if (std::abs(a.red - b.r) <= tolerance && std::abs(a.green - b.g) <= tolerance &&
        std::abs(a.blue - b.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(a.red) << ", " << int(a.green) << ", " << int(a.blue)
                                         << ") is not within " << tolerance << " of " << b;
}

// A 400 by 300 graph over [0, 100] by [0, 50], open and visible, in a
// headless frame, without grids.
class Graph2dRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        objectsBefore = vstgui_standin::liveObjects();
        graph = new VGui2dGraph(nullptr);
        graph->open();
        graph->visible_ = true;
        graph->autoScaling = false;
        graph->range(VGuiGraphPoint(100, 50, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
    }
    void TearDown() override
    {
        graph->release();
        EXPECT_EQ(vstgui_standin::liveObjects(), objectsBefore) << "drawing-layer objects left alive";
    }
    void show(const VGuiRect& extent = VGuiRect(0, 0, 400, 300))
    {
        graph->extent(extent, window.get());
        ASSERT_NE(graph->offscreen, nullptr);
    }
    void update()
    {
        graph->beginUpdate();
        graph->endUpdate();
    }
    // The pixel of a data point, which lies between the axes' ticks for
    // the values used here (both axes step by 10).
    VGuiPoint pixelOf(double x, double y) const
    {
        VGuiPoint pixel;
        graph->map(pixel, VGuiGraphPoint(x, y, 0), true);
        return pixel;
    }
    VSTGUI::CColor at(double x, double y) const { return pixelAt(graph->offscreen, int(x), int(y)); }

    vstgui_standin::HeadlessFrame window;
    VGui2dGraph* graph = nullptr;

private:
    int objectsBefore = 0;
};

TEST_F(Graph2dRenderTest, TheDefaultLookIsABlackPlotAreaInASunkBevel)
{
    show();
    const VGuiGraphFrameProperties& look = *graph->frameProperties();
    const VGuiRect f = graph->frame;
    const VGuiPoint probe = pixelOf(25, 25);
    ASSERT_TRUE(f.left < probe.x && probe.x < f.right && f.top < probe.y && probe.y < f.bottom) << probe;

    EXPECT_TRUE(close(at(probe.x, probe.y), look.frameBackground, 2));
    EXPECT_TRUE(close(at(f.left + 1, f.top + 1), look.frameBackground, 2));
    EXPECT_TRUE(close(at(f.right - 2, f.bottom - 2), look.frameBackground, 2));
    // The pixels just outside the frame: shadow left and above, highlight
    // right and below, blended a little with the window's background.
    EXPECT_TRUE(close(at(f.left - 1, probe.y), look.frameShadow, 25));
    EXPECT_TRUE(close(at(probe.x, f.top - 1), look.frameShadow, 25));
    EXPECT_TRUE(close(at(f.right, probe.y), look.frameHighlight, 25));
    EXPECT_TRUE(close(at(probe.x, f.bottom), look.frameHighlight, 25));
    vstgui_standin::writePng(graph->offscreen, "vgui_graph2d.png");
}

TEST_F(Graph2dRenderTest, TheBevelSidesFadeFromTheirColourToTheWindowBackground)
{
    VGuiGraphFrameProperties& look = *graph->frameProperties();
    look.frameBackground = VGuiColour(10, 20, 200, 255);
    look.frameShadow = VGuiColour(220, 30, 40, 255);
    look.frameHighlight = VGuiColour(50, 230, 60, 255);
    show();
    const VGuiRect f = graph->frame;
    const VGuiPoint probe = pixelOf(25, 25);

    EXPECT_TRUE(close(at(probe.x, probe.y), look.frameBackground, 2));
    EXPECT_TRUE(close(at(f.left - 1, probe.y), look.frameShadow, 60));
    EXPECT_TRUE(close(at(probe.x, f.top - 1), look.frameShadow, 60));
    EXPECT_TRUE(close(at(f.right, probe.y), look.frameHighlight, 60));
    EXPECT_TRUE(close(at(probe.x, f.bottom), look.frameHighlight, 60));
    // Beyond the bevel the window's background shows unmixed: the pixel
    // five above the frame (past 3.75) matches the one ten above.
    EXPECT_TRUE(vstgui_standin::near(at(probe.x, f.top - 5), at(probe.x, f.top - 10), 3));
    // Half way out a side is paler than at its inner edge.
    EXPECT_GT(at(probe.x, f.top - 3).green, at(probe.x, f.top - 1).green);
    EXPECT_LT(at(f.right + 2, probe.y).green, at(f.right, probe.y).green);
    vstgui_standin::writePng(graph->offscreen, "vgui_graph2d_colours.png");
}

TEST_F(Graph2dRenderTest, SetMarginsMovesTheFrameAndTheAxesAtTheEndOfTheBracket)
{
    show();
    const VGuiRect before = graph->frame;
    graph->beginUpdate();
    graph->setMargins(10, 0, 0, 0);
    EXPECT_EQ(graph->frame, before);
    graph->endUpdate();
    EXPECT_EQ(graph->frame, VGuiRect(before.left + 10, before.top, before.right, before.bottom));
    // The x axis was realized on its new line: 0 maps to its minimum end.
    EXPECT_NEAR(pixelOf(0, 25).x, before.left + 10 + 1.5, 1e-9);
    EXPECT_TRUE(close(at(before.left + 10 - 1, pixelOf(25, 25).y), graph->frameProperties()->frameShadow, 25));
}

// The frame shrinks from the right. The graph has no range yet, so its
// axes show nothing and redraw nothing: only the redraw of the old bevel's
// area takes the old right side and background away.
TEST_F(Graph2dRenderTest, AMarginChangeLeavesNoStaleBevel)
{
    graph->range(VGuiGraphPoint(), VGuiGraphPoint(), VGuiGraphPoint());
    VGuiGraphFrameProperties& look = *graph->frameProperties();
    look.frameBackground = VGuiColour(10, 20, 200, 255);
    look.frameHighlight = VGuiColour(50, 230, 60, 255);
    show();
    EXPECT_TRUE(graph->xAxis->extent.isEmpty()) << graph->xAxis->extent;
    EXPECT_TRUE(graph->yAxis->extent.isEmpty()) << graph->yAxis->extent;
    const VGuiRect old = graph->frame;
    const double y = (old.top + old.bottom) / 2;
    ASSERT_TRUE(close(at(old.right, y), look.frameHighlight, 60));

    graph->setMargins(0, 0, 80, 0);
    const VGuiRect now = graph->frame;
    ASSERT_EQ(now.right, old.right - 80);
    vstgui_standin::writePng(graph->offscreen, "vgui_graph2d_margins.png");

    // The new right side is drawn; where the old one and the old plot area
    // were, the window's background shows, as it does further out.
    EXPECT_TRUE(close(at(now.right, y), look.frameHighlight, 60));
    const VSTGUI::CColor window = at(old.right + 6, y);
    for (double x : {old.right, old.right + 2, old.right - 1, old.right - 20, now.right + 10})
    {
        SCOPED_TRACE(x);
        EXPECT_TRUE(vstgui_standin::near(at(x, y), window, 6)) << int(at(x, y).red) << " " << int(at(x, y).green)
                                                               << " " << int(at(x, y).blue);
    }
}

// Smaller than its axes' margins: the frame collapses, the update runs
// through, and a later extent lays everything out again.
TEST_F(Graph2dRenderTest, AGraphTooSmallForItsAxesCollapsesAndRecovers)
{
    show(VGuiRect(0, 0, 30, 20));
    EXPECT_GE(graph->frame.width(), 0);
    EXPECT_GE(graph->frame.height(), 0);
    EXPECT_GE(graph->xAxis->maximumPoint.x, graph->xAxis->minimumPoint.x);
    EXPECT_LE(graph->yAxis->maximumPoint.y, graph->yAxis->minimumPoint.y);

    show();
    const VGuiRect f = graph->frame;
    EXPECT_GT(f.width(), 300);
    EXPECT_GT(f.height(), 200);
    EXPECT_NEAR(pixelOf(0, 0).x, f.left + 1.5, 1e-9);
    EXPECT_NEAR(pixelOf(100, 0).x, f.right - 1.5, 1e-9);
    EXPECT_TRUE(close(at(f.left + 5, f.top + 5), graph->frameProperties()->frameBackground, 2));
}

} // namespace
} // namespace vgui_graph2d_test
