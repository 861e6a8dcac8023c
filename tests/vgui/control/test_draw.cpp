// Drawing and invalidation: what the graph redraws reaches the frame as an
// invalid rectangle through callbackNotifyInvalid and marks the control
// dirty; draw paints the offscreen (not while hidden) and leaves the
// control clean; a control created before it is attached shows nothing
// until it is attached and refreshed.
#include "control_fixture.h"

#include "vgui_pixels.h"

namespace vgui_control_test {
namespace {

using vstgui_standin::pixelAt;

// The area the graph reports for a dirty rectangle: widened to whole
// pixels by one pixel on every side.
VSTGUI::CRect widened(const VGuiRect& r)
{
    // With the rectangle (120.5, 90.25, 180.75, 130.5) used below, left goes 119.5 to 119, top
    // 89.25 to 89, right 181.75 to 182 and bottom 131.5 to 132. Rounding outward after the margin
    // keeps partly covered pixels inside.
    return VSTGUI::CRect(std::floor(r.left - 1), std::floor(r.top - 1), std::ceil(r.right + 1),
                         std::ceil(r.bottom + 1));
}

// Matches one recorded rectangle exactly. A larger rectangle that merely covers r, or several that
// add up to it, does not count, and an empty list gives false.
bool recorded(const VSTGUI::CFrame* frame, const VSTGUI::CRect& r)
{
    for (const VSTGUI::CRect& invalid : frame->getInvalidRects())
        if (invalid == r)
            return true;
    return false;
}

TEST_F(ControlTest, WhatTheGraphRedrawsIsInvalidatedInTheFrame)
{
    VGuiGraphControl* control = makeGraphControl(kLinearAxis, VSTGUI::CRect(50, 40, 450, 340));
    VGui2dGraph* graph = control->graph;
    // Drawing first clears the dirty flag, so the dirty state checked at the end can only come
    // from the graph's update.
    control->draw(nullptr);
    ASSERT_FALSE(control->isDirty());
    frame()->clearInvalidRects();

    const VGuiRect changed(120.5, 90.25, 180.75, 130.5);
    // The bracket defers the report: invalidateExtent only notes the area, and the outer endUpdate
    // passes it on to the frame as a single rectangle.
    graph->beginUpdate();
    graph->invalidateExtent(changed);
    EXPECT_TRUE(frame()->getInvalidRects().empty()) << "nothing before the bracket closes";
    graph->endUpdate();
    ASSERT_EQ(frame()->getInvalidRects().size(), 1u);
    EXPECT_TRUE(recorded(frame(), widened(changed)));
    EXPECT_TRUE(control->isDirty());
}

TEST_F(ControlTest, CallbackNotifyInvalidMarksTheControlAndIgnoresNoData)
{
    // No graph is created here, so the callback is tested alone: it needs only the control pointer
    // it is given as owner data.
    VGuiGraphControl* control = makeControl(VSTGUI::CRect(10, 10, 110, 110));
    control->draw(nullptr);
    frame()->clearInvalidRects();
    VGuiGraphControl::callbackNotifyInvalid(nullptr, VGuiRect(0, 0, 10, 10));
    EXPECT_TRUE(frame()->getInvalidRects().empty());
    EXPECT_FALSE(control->isDirty());
    // These whole-number edges arrive unchanged, so the one-pixel margin seen in the previous test
    // is added before the callback is reached, not by it.
    VGuiGraphControl::callbackNotifyInvalid(control, VGuiRect(20, 30, 40, 50));
    EXPECT_TRUE(recorded(frame(), VSTGUI::CRect(20, 30, 40, 50)));
    EXPECT_TRUE(control->isDirty());
}

// The offscreen's pixels where the control lies, not while it is hidden.
TEST_F(ControlTest, DrawPaintsTheOffscreenWhileShownAndAlwaysCleans)
{
    // Placed at the frame's origin, the control has the same coordinates as its offscreen and the
    // image, so one probe position serves for both.
    VGuiGraphControl* control = makeGraphControl(kLinearAxis, VSTGUI::CRect(0, 0, 200, 150));
    VGui2dGraph* graph = control->graph;
    const VGuiPoint probe = pixelOf(*graph, 47.3, 23.3);
    const VGuiColour background = graph->frameProperties()->frameBackground;
    // The offscreen must already hold the background at the probe; otherwise the comparisons in
    // the loop would say nothing about copying.
    ASSERT_TRUE(vguiPixelClose(pixelAt(graph->offscreen, int(probe.x), int(probe.y)), background, 2));

    struct Row
    {
        const char* what;
        bool visible;
        float alpha;
        bool paints;
    };
    // The last row is visible but has alpha 0, so draw has to respect the alpha value as well as
    // the visible flag.
    const Row rows[] = {{"shown", true, 1.0f, true}, {"invisible", false, 1.0f, false},
                        {"transparent", true, 0.0f, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        control->setVisible(row.visible);
        control->setAlphaValue(row.alpha);
        // Set again for each row, because the previous draw left the control clean and the check
        // after drawing would otherwise pass by itself.
        control->setDirty(true);
        // A new image per row starts with alpha 0, which is how a draw that painted nothing is
        // recognised.
        VSTGUI::COffscreenContext* image = vstgui_standin::createImageContext(200, 150);
        image->beginDraw();
        control->draw(image);
        image->endDraw();
        EXPECT_FALSE(control->isDirty());
        const VSTGUI::CColor pixel = pixelAt(image, int(probe.x), int(probe.y));
        if (row.paints)
            EXPECT_TRUE(vguiPixelClose(pixel, background, 2));
        else
            EXPECT_EQ(pixel.alpha, 0) << "nothing painted";
        image->forget();
        control->setVisible(true);
        control->setAlphaValue(1.0f);
    }
}

TEST_F(ControlTest, AControlWithoutAGraphDrawsNothingAndIsClean)
{
    VGuiGraphControl* control = makeControl(VSTGUI::CRect(0, 0, 50, 50));
    VSTGUI::COffscreenContext* image = vstgui_standin::createImageContext(50, 50);
    image->beginDraw();
    control->draw(image);
    image->endDraw();
    EXPECT_FALSE(control->isDirty());
    EXPECT_EQ(pixelAt(image, 25, 25).alpha, 0);
    image->forget();
}

// Made and created detached, the graph has no offscreen and is not shown.
// Attached, it still shows nothing; refresh shows it.
TEST_F(ControlTest, AControlCreatedBeforeItIsAttachedDrawsAfterAttachAndRefresh)
{
    // The second argument keeps the control out of the frame; addView attaches it further down.
    VGuiGraphControl* control = makeControl(VSTGUI::CRect(20, 10, 320, 210), false);
    ASSERT_TRUE(control->create(typeInfo(), 100, 0, 50, 0, 1, 60));
    VGui2dGraph* graph = control->graph;
    EXPECT_FALSE(graph->visible_);
    EXPECT_EQ(graph->offscreen, nullptr);
    // The extent is taken from the view's size at creation, before there is any offscreen.
    EXPECT_EQ(graph->extent(), VGuiRect(20, 10, 320, 210));
    control->refresh(); // detached: the graph stays hidden
    EXPECT_FALSE(graph->visible_);
    EXPECT_EQ(graph->offscreen, nullptr);

    // Red differs from the graph's background, so the probe can tell the bare frame from the
    // painted graph.
    frame()->setBackgroundColor(VSTGUI::kRedCColor);
    frame()->addView(control);
    EXPECT_FALSE(graph->visible_);
    VSTGUI::COffscreenContext* before = vstgui_standin::renderView(frame(), 500, 400);
    // Attaching may have recorded rectangles of its own; clearing them ties those checked below to
    // refresh.
    frame()->clearInvalidRects();

    control->refresh();
    EXPECT_TRUE(graph->visible_);
    ASSERT_NE(graph->offscreen, nullptr);
    // Two separate entries are expected: the control's own rectangle, and the graph's redraw with
    // its margin, here (19, 9, 321, 211).
    EXPECT_TRUE(recorded(frame(), VSTGUI::CRect(20, 10, 320, 210)));
    EXPECT_TRUE(recorded(frame(), widened(graph->extent()))) << "the whole graph redrawn";
    VSTGUI::COffscreenContext* after = vstgui_standin::renderView(frame(), 500, 400);

    const VGuiPoint probe = pixelOf(*graph, 47.3, 23.3);
    const VGuiColour background = graph->frameProperties()->frameBackground;
    ASSERT_TRUE(graph->frame.left < probe.x && probe.x < graph->frame.right) << probe;
    EXPECT_TRUE(vguiPixelClose(pixelAt(before, int(probe.x), int(probe.y)), VGuiColour(255, 0, 0, 255), 2))
        << "the frame's own colour";
    EXPECT_TRUE(vguiPixelClose(pixelAt(after, int(probe.x), int(probe.y)), background, 2));
    vstgui_standin::writePng(after, "vgui_control_attached.png");
    before->forget();
    after->forget();
}

TEST_F(ControlTest, RefreshWithoutAGraphDoesNothing)
{
    VGuiGraphControl* control = makeControl();
    // Removes whatever attaching the control recorded, so an empty list shows that refresh itself
    // added nothing.
    frame()->clearInvalidRects();
    control->refresh();
    EXPECT_TRUE(frame()->getInvalidRects().empty());
}

TEST_F(ControlTest, TheControlIsNeverCopiedByTheViewsAndDrawsNoFocus)
{
    VGuiGraphControl* control = makeGraphControl();
    EXPECT_EQ(control->newCopy(), nullptr);
    EXPECT_FALSE(control->drawFocusOnTop());
    VSTGUI::CGraphicsPath* path = nullptr;
    VSTGUI::COffscreenContext* image = vstgui_standin::createImageContext(10, 10);
    path = image->createGraphicsPath();
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(control->getFocusPath(*path));
    path->forget();
    image->forget();

    // The copy constructor copies the view, nothing of the graph.
    EditListener listener;
    // The listener and fitParent(true) give the source a state that differs from a new control's,
    // so the checks on the copy can detect a member copied by mistake.
    listener.listenTo(*control);
    control->fitParent(true);
    // The copy is not added to the frame, so the test holds its reference and gives it back with
    // forget.
    VGuiGraphControl* copy = new VGuiGraphControl(*control);
    EXPECT_EQ(copy->getViewSize(), control->getViewSize());
    EXPECT_EQ(copy->graph, nullptr);
    EXPECT_EQ(copy->adjustData, nullptr);
    EXPECT_EQ(copy->adjustPlot, nullptr);
    EXPECT_FALSE(copy->fitParent());
    EXPECT_FALSE(copy->plotEditListeners.isLinked());
    EXPECT_TRUE(control->plotEditListeners.isLinked());
    copy->forget();
}

} // namespace
} // namespace vgui_control_test
