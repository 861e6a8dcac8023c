// The frame layout: the plot area from the extent, the border space, the
// margins and the room the axes ask for; the axes' ends, the grids' far
// edges and the origin placed on it; the collapse of a frame with too
// little room; and what a layout without a context, an axis or frame
// properties leaves.
#include "graph2d_fixture.h"

#include <set>
#include <tuple>

namespace vgui_graph2d_test {
namespace {

constexpr double kInset = 1.5;  // 1.5 points at the default 72 dpi
constexpr double kBevel = 3.75; // 3.75 points

// A graph on axes with fixed margins: below the x axis 30 pixels, left of
// the y axis 40, above it 12.
class Graph2dFixedAxesTest : public Graph2dTest
{
protected:
    void SetUp() override
    {
        Graph2dTest::SetUp();
        graph->release();
        auto* x = new FixedMarginAxis(true, 30, 0);
        auto* y = new FixedMarginAxis(false, 40, 12);
        graph = new VGui2dGraph(nullptr, x, y, nullptr);
        x->release();
        y->release();
    }
};

TEST_F(Graph2dFixedAxesTest, TheWorkedExamplePlacesFrameAxesGridsAndOrigin)
{
    layOut(*graph, VGuiRect(0, 0, 400, 300));

    EXPECT_EQ(graph->frame, VGuiRect(48, 20, 392, 262));
    EXPECT_EQ(graph->origin, VGuiPoint(49.5, 260.5));
    EXPECT_EQ(graph->xAxis->minimumPoint, VGuiPoint(49.5, 262));
    EXPECT_EQ(graph->xAxis->maximumPoint, VGuiPoint(390.5, 262));
    EXPECT_EQ(graph->yAxis->minimumPoint, VGuiPoint(48, 260.5));
    EXPECT_EQ(graph->yAxis->maximumPoint, VGuiPoint(48, 21.5));
    EXPECT_EQ(graph->xGrid->farEdgeMaximum, VGuiPoint(390.5, 20));
    EXPECT_EQ(graph->xGrid->farEdgeMinimum, VGuiPoint(49.5, 20));
    EXPECT_EQ(graph->yGrid->farEdgeMaximum, VGuiPoint(392, 21.5));
    EXPECT_EQ(graph->yGrid->farEdgeMinimum, VGuiPoint(392, 260.5));

    // The bevel lies outside the frame, 3.75 wide, and the group's margin
    // of 1 around it; a new graph had nothing dirty, so that is all.
    const VGuiRect bevel(43.25, 15.25, 396.75, 266.75);
    EXPECT_EQ(graph->frameBorder.physicalExtent(), bevel);
    EXPECT_EQ(graph->dirty, bevel);
    ASSERT_NE(graph->background, nullptr);
    EXPECT_EQ(graph->background->extent(), graph->frame);
}

TEST_F(Graph2dFixedAxesTest, BorderSpaceAndMarginsAddToEachSide)
{
    graph->borderSpace(5);
    graph->setMargins(10, 20, 30, 40);
    layOut(*graph, VGuiRect(100, 50, 500, 350));
    // left 100 + 10 + 5 + 40, top 50 + 20 + 5 + 12, right 500 - 30 - 5 - 0,
    // bottom 350 - 30 - 40 - 5.
    EXPECT_EQ(graph->frame, VGuiRect(155, 87, 465, 275));
    EXPECT_EQ(graph->origin, VGuiPoint(156.5, 273.5));
}

// Extents, border spaces, margins and fonts; the expected frame comes from
// the margins the graph's own linear axes report for the same context.
TEST_F(Graph2dTest, TheFrameFollowsTheAxesMarginsForEveryExtentMarginAndFont)
{
    struct Case
    {
        VGuiRect extent;
        double border;
        double left, top, right, bottom;
        double titleSize; // 0: no titles
        double labelSize;
        int labelStyle;
    };
    const Case cases[] = {
        {VGuiRect(0, 0, 400, 300), 8, 0, 0, 0, 0, 12, 10, 0},
        {VGuiRect(0, 0, 400, 300), 8, 0, 0, 0, 0, 0, 10, 0},
        {VGuiRect(20, 30, 820, 630), 4, 10, 5, 15, 20, 18, 14, VSTGUI::kBoldFace},
        {VGuiRect(-50, -40, 250, 160), 0, 3, 7, 0, 1, 9, 8, 0},
        {VGuiRect(0, 0, 1000, 700), 12.5, 0.5, 0, 2.25, 0, 24, 20, 0},
    };
    std::set<std::tuple<int, int, int>> seen;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "extent " << c.extent << " label size " << c.labelSize);
        VGuiGraphAxisProperties* p = graph->axisProperties();
        p->titleFont = VGuiFont("Arial", c.titleSize > 0 ? c.titleSize : 12, 0);
        p->labelFont = VGuiFont("Arial", c.labelSize, c.labelStyle);
        graph->xAxis->title = c.titleSize > 0 ? "Time" : "";
        graph->yAxis->title = c.titleSize > 0 ? "Level" : "";
        graph->borderSpace(c.border);
        graph->setMargins(c.left, c.top, c.right, c.bottom);

        int xAcross = 0, xAlong = 0, yAcross = 0, yAlong = 0;
        graph->xAxis->margins(context, xAcross, xAlong);
        graph->yAxis->margins(context, yAcross, yAlong);
        ASSERT_GT(xAcross, 0);
        ASSERT_GT(yAcross, 0);
        seen.insert({xAcross, yAcross, yAlong});

        layOut(*graph, c.extent);

        const VGuiRect& e = c.extent;
        const VGuiRect f(e.left + c.left + c.border + yAcross, e.top + c.top + c.border + yAlong,
                         e.right - c.right - c.border - xAlong, e.bottom - xAcross - c.bottom - c.border);
        ASSERT_LT(f.left, f.right);
        ASSERT_LT(f.top, f.bottom);
        EXPECT_EQ(graph->frame, f);
        EXPECT_EQ(graph->origin, VGuiPoint(f.left + kInset, f.bottom - kInset));
        EXPECT_EQ(graph->xAxis->minimumPoint, VGuiPoint(f.left + kInset, f.bottom));
        EXPECT_EQ(graph->xAxis->maximumPoint, VGuiPoint(f.right - kInset, f.bottom));
        EXPECT_EQ(graph->yAxis->minimumPoint, VGuiPoint(f.left, f.bottom - kInset));
        EXPECT_EQ(graph->yAxis->maximumPoint, VGuiPoint(f.left, f.top + kInset));
        EXPECT_EQ(graph->xGrid->farEdgeMaximum, VGuiPoint(f.right - kInset, f.top));
        EXPECT_EQ(graph->xGrid->farEdgeMinimum, VGuiPoint(f.left + kInset, f.top));
        EXPECT_EQ(graph->yGrid->farEdgeMaximum, VGuiPoint(f.right, f.top + kInset));
        EXPECT_EQ(graph->yGrid->farEdgeMinimum, VGuiPoint(f.right, f.bottom - kInset));
        EXPECT_EQ(graph->frameBorder.physicalExtent(),
                  VGuiRect(f.left - kBevel - 1, f.top - kBevel - 1, f.right + kBevel + 1, f.bottom + kBevel + 1));
    }
    // The fonts and titles changed what the axes asked for.
    EXPECT_GE(seen.size(), 4u);
}

// Too little room: the frame collapses to the middle of the edges computed
// (left 48, top 20, right extent - 8, bottom extent - 38 on these axes), and
// in a frame smaller than two insets the axes' ends meet instead of
// crossing, so that no axis, grid or bevel is turned round.
TEST_F(Graph2dFixedAxesTest, AFrameWithTooLittleRoomCollapsesWithoutNegativeExtents)
{
    struct Case
    {
        VGuiRect extent;
        VGuiRect frame;
        double xInset; // what the x axis keeps of the inset at each end
        double yInset;
    };
    const Case cases[] = {
        {VGuiRect(0, 0, 50, 300), VGuiRect(45, 20, 45, 262), 0, kInset},  // right 42 < left 48
        {VGuiRect(0, 0, 400, 40), VGuiRect(48, 11, 392, 11), kInset, 0},  // bottom 2 < top 20
        {VGuiRect(0, 0, 10, 10), VGuiRect(25, -4, 25, -4), 0, 0},         // both, beyond the extent
        {VGuiRect(0, 0, 58, 300), VGuiRect(48, 20, 50, 262), 1, kInset},  // two pixels wide
        {VGuiRect(0, 0, 59, 300), VGuiRect(48, 20, 51, 262), kInset, kInset}, // two insets exactly
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "extent " << c.extent);
        layOut(*graph, c.extent);
        const VGuiRect& f = c.frame;
        EXPECT_EQ(graph->frame, f);
        EXPECT_GE(graph->frame.width(), 0);
        EXPECT_GE(graph->frame.height(), 0);
        EXPECT_EQ(graph->xAxis->minimumPoint, VGuiPoint(f.left + c.xInset, f.bottom));
        EXPECT_EQ(graph->xAxis->maximumPoint, VGuiPoint(f.right - c.xInset, f.bottom));
        EXPECT_EQ(graph->yAxis->minimumPoint, VGuiPoint(f.left, f.bottom - c.yInset));
        EXPECT_EQ(graph->yAxis->maximumPoint, VGuiPoint(f.left, f.top + c.yInset));
        EXPECT_EQ(graph->xGrid->farEdgeMinimum.x, graph->xAxis->minimumPoint.x);
        EXPECT_EQ(graph->xGrid->farEdgeMaximum.x, graph->xAxis->maximumPoint.x);
        EXPECT_EQ(graph->yGrid->farEdgeMinimum.y, graph->yAxis->minimumPoint.y);
        EXPECT_EQ(graph->yGrid->farEdgeMaximum.y, graph->yAxis->maximumPoint.y);
        EXPECT_EQ(graph->origin, VGuiPoint(f.left + c.xInset, f.bottom - c.yInset));
        EXPECT_TRUE(f.left <= graph->origin.x && graph->origin.x <= f.right) << graph->origin;
        EXPECT_TRUE(f.top <= graph->origin.y && graph->origin.y <= f.bottom) << graph->origin;

        ASSERT_NE(graph->background, nullptr);
        EXPECT_EQ(graph->background->extent(), f);
        ASSERT_EQ(graph->frameBorder.count(), 4);
        VGuiGfxObjectListIter iter(graph->frameBorder.children());
        for (VGuiGfxObject* side = iter.first(); side; side = iter.next())
        {
            EXPECT_GE(side->extent().width(), 0) << side->extent();
            EXPECT_GE(side->extent().height(), 0) << side->extent();
        }
    }
}

TEST_F(Graph2dTest, SetMarginsAndBorderSpaceMoveTheFrameAtTheNextLayout)
{
    layOut(*graph, VGuiRect(0, 0, 400, 300));
    const VGuiRect before = graph->frame;

    graph->changes = 0;
    graph->setMargins(10, 0, 0, 0);
    EXPECT_EQ(graph->changes, kGraphChangeAll);
    EXPECT_EQ(graph->frame, before); // stored, not laid out yet
    graph->realizeFrame(context);
    EXPECT_EQ(graph->frame, VGuiRect(before.left + 10, before.top, before.right, before.bottom));
    EXPECT_EQ(graph->origin.x, before.left + 10 + kInset);
    EXPECT_EQ(graph->xAxis->minimumPoint.x, before.left + 10 + kInset);
    EXPECT_EQ(graph->yAxis->minimumPoint.x, before.left + 10);

    graph->changes = 0;
    graph->borderSpace(20);
    EXPECT_EQ(graph->changes, kGraphChangeAll);
    graph->realizeFrame(context);
    EXPECT_EQ(graph->frame, VGuiRect(before.left + 22, before.top + 12, before.right - 12, before.bottom - 12));
}

// A layout that cannot be made keeps the old frame, origin and objects.
TEST_F(Graph2dTest, WithoutAContextOrAnAxisTheOldFrameStays)
{
    layOut(*graph, VGuiRect(0, 0, 400, 300));
    const VGuiRect frame = graph->frame;
    const VGuiPoint origin = graph->origin;
    const VGuiGfxRectangle* background = graph->background;
    const VGuiRect bevel = graph->frameBorder.physicalExtent();
    graph->dirty = VGuiRect();
    graph->setMargins(30, 30, 30, 30);

    graph->realizeFrame(nullptr);
    EXPECT_EQ(graph->frame, frame);
    EXPECT_EQ(graph->background, background);

    // Without the y axis (the x axis keeps its old ends).
    const VGuiPoint xEnd = graph->xAxis->minimumPoint;
    graph->replaceAxis(&graph->yAxis, nullptr, nullptr, kGraphChangeYAxis | kGraphChangePlots, true);
    graph->dirty = VGuiRect();
    graph->realizeFrame(context);
    EXPECT_EQ(graph->frame, frame);
    EXPECT_EQ(graph->origin, origin);
    EXPECT_EQ(graph->xAxis->minimumPoint, xEnd);
    EXPECT_EQ(graph->background, background);
    EXPECT_EQ(graph->frameBorder.count(), 4);
    EXPECT_EQ(graph->frameBorder.physicalExtent(), bevel);
    EXPECT_TRUE(graph->dirty.isEmpty()) << graph->dirty;
}

TEST_F(Graph2dTest, AGraphMadeWithoutAnXAxisLaysNoFrameOut)
{
    auto* y = new VGuiLinearAxis(false);
    auto* bare = new VGui2dGraph(nullptr, nullptr, y, nullptr);
    y->release();
    EXPECT_EQ(bare->xAxis, nullptr);
    layOut(*bare, VGuiRect(0, 0, 400, 300));
    EXPECT_TRUE(bare->frame.isEmpty()) << bare->frame;
    EXPECT_EQ(bare->background, nullptr);
    EXPECT_EQ(bare->frameBorder.count(), 0);
    bare->release();
}

// Without frame properties there are no colours: the frame is laid out and
// the old look is taken away (and its area redrawn), but no new one built.
TEST_F(Graph2dTest, WithoutFramePropertiesTheFrameIsLaidOutButNotDrawn)
{
    layOut(*graph, VGuiRect(0, 0, 400, 300));
    const VGuiRect oldBevel = graph->frameBorder.physicalExtent();
    graph->frameProperties(nullptr);
    graph->setMargins(10, 0, 0, 0);
    graph->dirty = VGuiRect();
    graph->realizeFrame(context);
    EXPECT_EQ(graph->frame.left, oldBevel.left + 1 + kBevel + 10);
    EXPECT_EQ(graph->background, nullptr);
    EXPECT_EQ(graph->frameBorder.count(), 0);
    EXPECT_EQ(graph->dirty, oldBevel);

    context->clear();
    graph->drawBackground(context, graph->extent());
    graph->drawFrame(context, graph->extent());
    EXPECT_TRUE(context->records().empty());
}

} // namespace
} // namespace vgui_graph2d_test
