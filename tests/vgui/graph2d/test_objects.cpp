// The graph's axes from its two constructors and their references, the
// copy, and the objects a frame layout builds: the background, the four
// bevel sides in their order and colours, what they draw, and the area a
// new layout marks dirty.
#include "graph2d_fixture.h"

#include "vguigfxbutton.h"

#include <vector>

namespace vgui_graph2d_test {
namespace {

// Colours that tell every part of the look apart.
void distinctLook(VGuiGraphFrameProperties& look)
{
    look.frameBackground = VGuiColour(10, 20, 200, 255);
    look.windowBackground = VGuiColour(90, 100, 110, 255);
    look.frameShadow = VGuiColour(220, 30, 40, 255);
    look.frameHighlight = VGuiColour(50, 230, 60, 255);
}

std::vector<const VGuiGfxFrameBorder*> sides(const VGui2dGraph& graph)
{
    std::vector<const VGuiGfxFrameBorder*> out;
    VGuiGfxObjectListIter iter(graph.frameBorder.children());
    for (VGuiGfxObject* object = iter.first(); object; object = iter.next())
        out.push_back(dynamic_cast<const VGuiGfxFrameBorder*>(object));
    return out;
}

TEST_F(Graph2dTest, TheDefaultConstructorMakesTwoLinearAxesWithTheirGrids)
{
    auto* x = dynamic_cast<VGuiLinearAxis*>(graph->xAxis);
    auto* y = dynamic_cast<VGuiLinearAxis*>(graph->yAxis);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(graph->zAxis, nullptr);
    EXPECT_TRUE(x->horizontal);
    EXPECT_FALSE(x->padRange);
    EXPECT_FALSE(y->horizontal);
    EXPECT_TRUE(y->padRange);
    EXPECT_EQ(x->grid(), graph->xGrid);
    EXPECT_EQ(y->grid(), graph->yGrid);
    EXPECT_EQ(x->properties(), graph->axisProperties());
    EXPECT_EQ(y->properties(), graph->axisProperties());
    // The graph holds the only references.
    EXPECT_EQ(refs(x), 1);
    EXPECT_EQ(refs(y), 1);

    EXPECT_EQ(graph->borderSpace_, 8.0);
    EXPECT_EQ(graph->leftMargin, 0.0);
    EXPECT_EQ(graph->topMargin, 0.0);
    EXPECT_EQ(graph->rightMargin, 0.0);
    EXPECT_EQ(graph->bottomMargin, 0.0);
    EXPECT_EQ(graph->background, nullptr);
    EXPECT_EQ(graph->frameBorder.count(), 0);
    EXPECT_EQ(graph->changes, kGraphChangeAll);
}

TEST_F(Graph2dTest, TheCallersAxesGoIntoTheirSlotsWithAReferenceOfTheGraphs)
{
    auto* x = new VGuiLinearAxis(true);
    auto* y = new FixedMarginAxis(false, 40, 12);
    auto* z = new VGuiLinearAxis(false);
    x->padRange = true; // taken as the caller left it
    auto* given = new VGui2dGraph(nullptr, x, y, z);
    EXPECT_EQ(given->xAxis, x);
    EXPECT_EQ(given->yAxis, y);
    EXPECT_EQ(given->zAxis, z);
    EXPECT_EQ(x->grid(), given->xGrid);
    EXPECT_EQ(y->grid(), given->yGrid);
    EXPECT_EQ(z->grid(), nullptr);
    EXPECT_TRUE(x->padRange);
    for (VGuiGraphAxis* axis : {static_cast<VGuiGraphAxis*>(x), static_cast<VGuiGraphAxis*>(y),
                                static_cast<VGuiGraphAxis*>(z)})
    {
        EXPECT_EQ(refs(axis), 2);
        EXPECT_EQ(axis->properties(), given->axisProperties());
    }
    given->release();
    EXPECT_EQ(refs(x), 1);
    EXPECT_EQ(refs(y), 1);
    EXPECT_EQ(refs(z), 1);

    // A null axis leaves its slot empty.
    auto* partial = new VGui2dGraph(nullptr, nullptr, y, nullptr);
    EXPECT_EQ(partial->xAxis, nullptr);
    EXPECT_EQ(partial->yAxis, y);
    EXPECT_EQ(partial->zAxis, nullptr);
    EXPECT_EQ(refs(y), 2);
    partial->release();

    x->release();
    y->release();
    z->release();
}

TEST_F(Graph2dTest, TheBackgroundFillsAndOutlinesTheFrameInTheFrameBackground)
{
    distinctLook(*graph->frameProperties());
    layOut(*graph, VGuiRect(0, 0, 400, 300));
    ASSERT_NE(graph->background, nullptr);
    const VGuiGfxRectangle& background = *graph->background;
    EXPECT_EQ(background.extent(), graph->frame);
    EXPECT_EQ(background.frameColour(), VGuiColour(10, 20, 200, 255));
    EXPECT_EQ(background.fillColour(), VGuiColour(10, 20, 200, 255));
    EXPECT_EQ(background.lineWidth(), 1.0);
    EXPECT_TRUE(background.lineStyle() == VSTGUI::CLineStyle());
    EXPECT_EQ(background.lineStyle().getLineCap(), VSTGUI::CLineStyle::kLineCapButt);
    EXPECT_EQ(background.lineStyle().getLineJoin(), VSTGUI::CLineStyle::kLineJoinMiter);
    EXPECT_EQ(background.lineStyle().getDashCount(), 0);

    context->clear();
    context->setRecordState(false);
    graph->drawBackground(context, graph->extent());
    const VSTGUI::CRect f = graph->frame.toCRect();
    ASSERT_EQ(context->count("drawRect"), 1);
    const auto& rect = context->records().back();
    EXPECT_EQ(rect.numbers, (std::vector<double>{f.left, f.top, f.right, f.bottom}));
    EXPECT_NE(rect.text.find("kDrawFilledAndStroked"), std::string::npos) << rect.text;
}

// Left, top, right, bottom: the shadow on the two sides facing the light,
// the highlight on the other two, each fading out to a transparent window
// background at the bevel's outer edge.
TEST_F(Graph2dTest, TheBevelHasFourSidesInOrderWithShadowAndHighlight)
{
    distinctLook(*graph->frameProperties());
    layOut(*graph, VGuiRect(0, 0, 400, 300));
    const VGuiRect f = graph->frame;
    const VGuiColour shadow(220, 30, 40, 255);
    const VGuiColour highlight(50, 230, 60, 255);
    const VGuiColour outer(90, 100, 110, 0);
    const VGuiColour inner[4] = {shadow, shadow, highlight, highlight};
    const VGuiPoint outwards[4] = {VGuiPoint(-3.75, 0), VGuiPoint(0, -3.75), VGuiPoint(3.75, 0),
                                   VGuiPoint(0, 3.75)};

    // Laid out twice: the old sides are replaced, not added to.
    graph->realizeFrame(context);
    const auto bevel = sides(*graph);
    ASSERT_EQ(bevel.size(), 4u);
    for (int side = 0; side < 4; ++side)
    {
        SCOPED_TRACE(side);
        ASSERT_NE(bevel[side], nullptr);
        const VGuiGfxFrameBorder expected(f, 3.75, outer, inner[side], side);
        EXPECT_EQ(bevel[side]->innerColour(), inner[side]);
        EXPECT_EQ(bevel[side]->outerColour(), outer);
        EXPECT_EQ(bevel[side]->gradientVector(), outwards[side]);
        EXPECT_EQ(bevel[side]->extent(), expected.extent());
        EXPECT_EQ(bevel[side]->corners(), expected.corners());
    }

    // Drawn in the same order, each a gradient from its inner colour at the
    // frame's edge outwards.
    context->clear();
    context->setRecordState(false);
    graph->drawFrame(context, graph->extent());
    ASSERT_EQ(context->count("fillLinearGradient"), 4);
    int side = 0;
    for (const auto& record : context->records())
    {
        if (record.kind != "fillLinearGradient")
            continue;
        SCOPED_TRACE(side);
        const VGuiPoint start = bevel[side]->corners()[0];
        const VGuiPoint end = start + outwards[side];
        const VGuiColour c = inner[side];
        EXPECT_EQ(record.numbers, (std::vector<double>{0, double(c.r), double(c.g), double(c.b), 255, 1, 90, 100,
                                                      110, 0, start.x, start.y, end.x, end.y}));
        ++side;
    }
}

TEST_F(Graph2dTest, ANewLayoutRedrawsTheOldBevelAsWellAsTheNewOne)
{
    layOut(*graph, VGuiRect(0, 0, 400, 300));
    const VGuiRect oldBevel = graph->frameBorder.physicalExtent();

    // The frame shrinks from the right: the new bevel does not cover the
    // old right side.
    graph->dirty = VGuiRect();
    graph->setMargins(0, 0, 80, 0);
    graph->realizeFrame(context);
    const VGuiRect newBevel = graph->frameBorder.physicalExtent();
    EXPECT_LT(newBevel.right, oldBevel.right - 70);
    EXPECT_EQ(graph->dirty, oldBevel.join(newBevel));
}

TEST_F(Graph2dTest, ACopyHasTheBevelAndLayoutButNoBackgroundUntilItsFirstLayout)
{
    graph->borderSpace(5);
    graph->setMargins(1, 2, 3, 4);
    layOut(*graph, VGuiRect(0, 0, 400, 300));
    auto* copy = dynamic_cast<VGui2dGraph*>(graph->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(refs(copy), 1);
    EXPECT_EQ(copy->borderSpace_, 5);
    EXPECT_EQ(copy->leftMargin, 1);
    EXPECT_EQ(copy->topMargin, 2);
    EXPECT_EQ(copy->rightMargin, 3);
    EXPECT_EQ(copy->bottomMargin, 4);
    EXPECT_EQ(copy->background, nullptr);
    EXPECT_EQ(copy->changes, kGraphChangeAll);

    // Copies of the sides, not the source's objects.
    const auto mine = sides(*graph);
    const auto theirs = sides(*copy);
    ASSERT_EQ(theirs.size(), 4u);
    for (size_t i = 0; i < theirs.size(); ++i)
    {
        ASSERT_NE(theirs[i], nullptr);
        EXPECT_NE(theirs[i], mine[i]);
        EXPECT_EQ(theirs[i]->corners(), mine[i]->corners());
        EXPECT_EQ(theirs[i]->innerColour(), mine[i]->innerColour());
    }
    EXPECT_EQ(copy->frameBorder.extent(), graph->frameBorder.extent());

    context->clear();
    copy->drawBackground(context, copy->extent());
    EXPECT_TRUE(context->records().empty());

    // The source goes; the copy lays itself out on its own axes.
    graph->release();
    graph = nullptr;
    copy->realizeFrame(context);
    ASSERT_NE(copy->background, nullptr);
    EXPECT_EQ(copy->background->extent(), copy->frame);
    EXPECT_EQ(copy->frameBorder.count(), 4);
    EXPECT_EQ(copy->xAxis->minimumPoint, VGuiPoint(copy->frame.left + 1.5, copy->frame.bottom));
    copy->release();
}

} // namespace
} // namespace vgui_graph2d_test
