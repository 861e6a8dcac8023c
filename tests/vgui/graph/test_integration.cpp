// A graph on real linear axes, drawn through the cairo offscreen of a
// frame: the axes take the range, plots map through them, zoom and pan move
// what is shown, and only the dirty rectangle is repainted. The picture is
// written to vgui_graph.png in the build tree.
#include "graph_fixture.h"

#include "vguigfxshapes.h"
#include "vguilinearaxis.h"
#include "vstgui/testing/fixtures.h"

namespace vgui_graph_test {
namespace {

using vstgui_standin::near;
using vstgui_standin::pixelAt;

// Joins its points with lines, each segment clipped to the shown range and
// its ends mapped to pixels, as a line plot does.
class SegmentPlot : public FakePlotBase
{
public:
    explicit SegmentPlot(std::vector<VGuiGraphPoint> points_) : FakePlotBase(1), points(std::move(points_))
    {
        ++liveFakes();
    }
    SegmentPlot(const SegmentPlot& other) : FakePlotBase(other), points(other.points) { ++liveFakes(); }
    ~SegmentPlot() override { --liveFakes(); }
    VGuiGraphPlot* copy() const override { return new SegmentPlot(*this); }

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override { group.draw(context, update); }
    void realize(VSTGUI::CDrawContext* context) override
    {
        if (!context || !graph)
            return;
        group.deleteAll();
        pixels.clear();
        for (size_t i = 1; i < points.size(); ++i)
        {
            VGuiGraphPoint a = points[i - 1];
            VGuiGraphPoint b = points[i];
            if (!graph->clip(a, b))
                continue;
            VGuiPoint pa;
            VGuiPoint pb;
            graph->map(pa, a, false);
            graph->map(pb, b, false);
            pixels.push_back(pa);
            pixels.push_back(pb);
            group.append(new VGuiGfxLine(pa, pb, VGuiColour(255, 40, 40, 255), VSTGUI::CLineStyle(), 1.0));
        }
        extent = group.extent();
    }

    std::vector<VGuiGraphPoint> points;
    std::vector<VGuiPoint> pixels; // the mapped ends of the visible segments
};

// A 400 by 300 graph in a headless frame, with linear x and y axes that
// show their range unpadded, over [0, 100] by [0, 50].
class IntegrationTest : public GraphTest
{
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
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
        graph->range(VGuiGraphPoint(100, 50, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
        graph->extent(VGuiRect(0, 0, 400, 300), frame.get());
        ASSERT_NE(graph->offscreen, nullptr);
        callbacks.clear();
    }
    // The frame is (40, 10, 390, 270): 350 by 260 pixels.
    VGuiPoint pixelOf(const VGuiGraphPoint& p) const
    {
        VGuiPoint pixel;
        graph->map(pixel, p, true);
        return pixel;
    }

    vstgui_standin::HeadlessFrame frame;
    VGuiLinearAxis* x = nullptr;
    VGuiLinearAxis* y = nullptr;
};

TEST_F(IntegrationTest, TheAxesShowTheRangeAndMapOntoTheFrame)
{
    EXPECT_EQ(graph->frame, VGuiRect(40, 10, 390, 270));
    EXPECT_EQ(x->displayMinimum, 0);
    EXPECT_EQ(x->displayMaximum, 100);
    EXPECT_EQ(y->displayMaximum, 50);
    const VGuiPoint centre = pixelOf(VGuiGraphPoint(50, 25, 0));
    EXPECT_NEAR(centre.x, 215, 1e-9);
    EXPECT_NEAR(centre.y, 140, 1e-9);
    VGuiGraphPoint back;
    graph->inverseMap(back, VGuiPoint(390, 10));
    EXPECT_NEAR(back.x, 100, 1e-9);
    EXPECT_NEAR(back.y, 50, 1e-9);
}

TEST_F(IntegrationTest, AClippedSegmentReachesTheFrameEdgeWithoutASpike)
{
    // The middle point lies above the y range: two visible pieces, each
    // ending on the top edge of the frame, none dropping to the x axis.
    auto* plot = new SegmentPlot({{10, 10, 0}, {50, 80, 0}, {90, 10, 0}});
    graph->addPlot(plot, false);
    ASSERT_EQ(plot->pixels.size(), 4u);
    EXPECT_NEAR(plot->pixels[1].y, 10, 1e-9);
    EXPECT_NEAR(plot->pixels[2].y, 10, 1e-9);
    for (const VGuiPoint& p : plot->pixels)
        EXPECT_LT(p.y, 270) << p;

    // A bound that b + s * d overshoots by one ulp.
    graph->range(VGuiGraphPoint(0.7, 50, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
    plot->points = {{0.0, 20, 0}, {1.2, 40, 0}};
    plot->refresh();
    ASSERT_EQ(plot->pixels.size(), 2u);
    EXPECT_NEAR(plot->pixels[1].x, 390, 1e-9);
    EXPECT_LT(plot->pixels[1].y, 270);
    plot->release();
}

TEST_F(IntegrationTest, ZoomAndPanMoveTheShownRange)
{
    // A click at the centre of the frame zooms in about it; auto-scaling
    // stays as it was.
    graph->autoScaling = true;
    graph->zoomIn(pixelOf(VGuiGraphPoint(50, 25, 0)), pixelOf(VGuiGraphPoint(50, 25, 0)));
    const double width = graph->maximum().x - graph->minimum().x;
    EXPECT_NEAR(width, 100.0 * 247 / 350, 1e-9); // trunc(350 * 0.707) pixels
    EXPECT_NEAR((graph->maximum().x + graph->minimum().x) / 2, 50, 100.0 / 350);
    EXPECT_EQ(x->displayMaximum, graph->maximum().x);
    EXPECT_TRUE(graph->autoScaling);

    // A drag to the right by a tenth of the frame shows what was left of it.
    const double before = graph->minimum().x;
    graph->pan(VGuiPoint(100, 100), VGuiPoint(135, 100));
    EXPECT_NEAR(graph->minimum().x, before - width / 10, 1e-9);
    EXPECT_NEAR(graph->maximum().y - graph->minimum().y, 50.0 * 183 / 260, 1e-9); // trunc(260 * 0.707)
}

TEST_F(IntegrationTest, TheBackgroundRunsFromLightTopLeftToDarkBottomRight)
{
    graph->showGrids = true;
    graph->signalChanges(kGraphChangeXAxis | kGraphChangeYAxis);
    auto* plot = new SegmentPlot({{0, 5, 0}, {30, 45, 0}, {60, 20, 0}, {80, 70, 0}, {100, 30, 0}});
    graph->addPlot(plot, false);
    plot->release();
    EXPECT_GT(graph->xGrid->group.count(), 0);

    const VSTGUI::CColor topLeft = pixelAt(graph->offscreen, 1, 1);
    const VSTGUI::CColor bottomRight = pixelAt(graph->offscreen, 398, 298);
    EXPECT_TRUE(near(topLeft, VSTGUI::CColor(211, 211, 211, 255), 3)) << int(topLeft.red);
    EXPECT_TRUE(near(bottomRight, VSTGUI::CColor(163, 163, 163, 255), 3)) << int(bottomRight.red);

    // Painted into the view's context at the view's rectangle.
    VSTGUI::COffscreenContext* view = vstgui_standin::createImageContext(400, 300);
    EXPECT_TRUE(graph->paint(view, VGuiRect(0, 0, 400, 300)));
    EXPECT_TRUE(near(pixelAt(view, 1, 1), topLeft, 1));
    vstgui_standin::writePng(view, "vgui_graph.png");
    view->forget();
}

TEST_F(IntegrationTest, OnlyTheDirtyRectangleIsRepainted)
{
    graph->frameProperties()->windowBackground = VGuiColour(0, 0, 255, 255);
    graph->invalidateExtent(VGuiRect(10, 10, 20, 20));
    update();
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks.back(), VGuiRect(9, 9, 21, 21));
    // Inside: the new blue gradient; outside: the grey one of before.
    const VSTGUI::CColor inside = pixelAt(graph->offscreen, 15, 15);
    EXPECT_GT(inside.blue, 200);
    EXPECT_LT(inside.red, 40);
    EXPECT_TRUE(near(pixelAt(graph->offscreen, 25, 15), pixelAt(graph->offscreen, 25, 16), 2));
    EXPECT_GT(pixelAt(graph->offscreen, 25, 15).red, 150);
}

TEST_F(IntegrationTest, ACopyDrawsOnItsOwnAxesAndGrids)
{
    auto* plot = new SegmentPlot({{0, 0, 0}, {100, 50, 0}});
    graph->addPlot(plot, false);
    plot->release();
    graph->showGrids = true;
    auto* copy = static_cast<TestGraph*>(graph->copy());
    graph->release();
    graph = nullptr;

    copy->open();
    copy->extent(VGuiRect(0, 0, 400, 300), frame.get());
    ASSERT_NE(copy->offscreen, nullptr);
    EXPECT_EQ(copy->xAxis->grid(), copy->xGrid);
    // The grid lines were built into the copy's own grids.
    EXPECT_GT(copy->xGrid->group.count(), 0);
    EXPECT_GT(copy->yGrid->group.count(), 0);
    auto* copied = dynamic_cast<SegmentPlot*>(static_cast<VGuiGraphPlot*>(copy->plots.firstNode()->item));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->pixels.size(), 2u);
    copy->release();
}

} // namespace
} // namespace vgui_graph_test
