// The control's size: setViewSize resizes the graph only while the control
// is shown, sizeToFit takes the parent's size when fitting it, fitParent
// sizes once when it is turned on, and a resized parent resizes a fitting
// control.
#include "control_fixture.h"

namespace vgui_control_test {
namespace {

// Counts its own setViewSize calls.
class CountingControl : public VGuiGraphControl
{
public:
    using VGuiGraphControl::VGuiGraphControl;

    // Counts before forwarding, so calls that sizeToFit or fitParent make through the virtual
    // method are counted along with the tests' own. The base call has to stay, because the tests
    // also check the resulting view size.
    void setViewSize(const VSTGUI::CRect& rect, bool invalid = true) override
    {
        ++sizings;
        VGuiGraphControl::setViewSize(rect, invalid);
    }
    int sizings = 0;
};

TEST_F(ControlTest, SetViewSizeResizesTheGraphWhileTheControlIsShown)
{
    VGuiGraphControl* control = makeGraphControl();
    VGui2dGraph* graph = control->graph;
    const VSTGUI::CRect bigger(10, 20, 310, 260);
    control->setViewSize(bigger);
    EXPECT_EQ(control->getViewSize(), bigger);
    EXPECT_EQ(control->getMouseableArea(), bigger);
    EXPECT_EQ(graph->extent(), VGuiRect(bigger));
    // Fatal, unlike the checks around it, because the next lines dereference the offscreen. They
    // expect the size of the rectangle without its position: 310 - 10 = 300 by 260 - 20 = 240.
    ASSERT_NE(graph->offscreen, nullptr);
    EXPECT_EQ(graph->offscreen->getWidth(), 300);
    EXPECT_EQ(graph->offscreen->getHeight(), 240);

    struct Row
    {
        const char* what;
        bool visible;
        float alpha;
    };
    // The first two rows change one property each, so either one alone must be enough to count as
    // not shown.
    const Row hidden[] = {{"invisible", false, 1.0f}, {"transparent", true, 0.0f}, {"both", false, 0.0f}};
    for (const Row& row : hidden)
    {
        SCOPED_TRACE(row.what);
        // The control is shown again at this point, so every row starts with view and graph both
        // at the bigger rectangle.
        control->setViewSize(bigger);
        control->setVisible(row.visible);
        control->setAlphaValue(row.alpha);
        // Read after the resize above and just before the one under test, so that the comparison
        // covers only the resize made while hidden.
        const VSTGUI::COffscreenContext* offscreen = graph->offscreen;
        const VSTGUI::CRect smaller(0, 0, 100, 80);
        control->setViewSize(smaller);
        EXPECT_EQ(control->getViewSize(), smaller);
        EXPECT_EQ(control->getMouseableArea(), smaller);
        EXPECT_EQ(graph->extent(), VGuiRect(bigger)) << "the graph kept its size";
        EXPECT_EQ(graph->offscreen, offscreen) << "and its offscreen";
        // Without these two resets the next row's resize to the bigger rectangle would already run
        // on a hidden control.
        control->setVisible(true);
        control->setAlphaValue(1.0f);
    }
}

TEST_F(ControlTest, SetViewSizeWithoutAGraphOnlySizesTheView)
{
    VGuiGraphControl* control = makeControl();
    control->setViewSize(VSTGUI::CRect(5, 5, 50, 50));
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(5, 5, 50, 50));
    EXPECT_EQ(control->graph, nullptr);
}

TEST_F(ControlTest, SizeToFitTakesTheParentsSizeOnlyWhenFittingIt)
{
    CountingControl* control = new CountingControl(VSTGUI::CRect(10, 10, 110, 60), nullptr, 0, nullptr);
    EXPECT_TRUE(control->sizeToFit()) << "detached";
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(10, 10, 110, 60));
    // The setting is kept although there is no parent to fit yet: after addView, sizeToFit gives
    // the frame's 500 by 400 without fitParent being called again.
    control->fitParent(true);
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(10, 10, 110, 60)) << "no parent: its own size";
    frame()->addView(control);

    EXPECT_TRUE(control->sizeToFit());
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(0, 0, 500, 400));
    control->fitParent(false);
    // A size unlike the frame's, so that a sizeToFit that still fitted the parent would show.
    control->setViewSize(VSTGUI::CRect(10, 10, 110, 60));
    // Earlier steps have already sized the control, so only the difference counts: when not
    // fitting, sizeToFit still makes one setViewSize call, with the control's own rectangle.
    const int sizings = control->sizings;
    EXPECT_TRUE(control->sizeToFit());
    EXPECT_EQ(control->sizings, sizings + 1);
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(10, 10, 110, 60));
}

TEST_F(ControlTest, FitParentSizesOnceWhenTurnedOnAndNotWhenTurnedOff)
{
    CountingControl* control = new CountingControl(VSTGUI::CRect(10, 10, 110, 60), nullptr, 0, nullptr);
    frame()->addView(control);
    EXPECT_FALSE(control->fitParent());
    // Fitting is off to begin with, so this changes nothing, and the zero below also shows that
    // adding the control to the frame did not size it.
    control->fitParent(false);
    EXPECT_EQ(control->sizings, 0);
    control->fitParent(true);
    EXPECT_TRUE(control->fitParent());
    EXPECT_EQ(control->sizings, 1);
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(0, 0, 500, 400));
    control->fitParent(true);
    EXPECT_EQ(control->sizings, 1) << "already fitting";
    control->fitParent(false);
    EXPECT_EQ(control->sizings, 1);
    EXPECT_FALSE(control->fitParent());
}

// The graph follows: a fitting control with a graph is resized with its
// parent, the graph's extent and offscreen with it.
TEST_F(ControlTest, AFittingControlFollowsItsParent)
{
    VGuiGraphControl* control = makeGraphControl();
    control->fitParent(true);
    EXPECT_EQ(control->graph->extent(), VGuiRect(0, 0, 500, 400));
    frame()->setSize(300, 200);
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(0, 0, 300, 200));
    EXPECT_EQ(control->graph->extent(), VGuiRect(0, 0, 300, 200));
    // Guards the dereference below; the offscreen must have followed the extent down to 300 wide.
    ASSERT_NE(control->graph->offscreen, nullptr);
    EXPECT_EQ(control->graph->offscreen->getWidth(), 300);

    // Not fitting, a resized parent leaves the control its own size.
    control->fitParent(false);
    // Must come after fitting is turned off, and it differs from both frame sizes, so a control
    // that still followed would end at 450 by 350.
    control->setViewSize(VSTGUI::CRect(20, 20, 120, 100));
    frame()->setSize(450, 350);
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(20, 20, 120, 100));
    EXPECT_EQ(control->graph->extent(), VGuiRect(20, 20, 120, 100));
}

// Children lie in their container's coordinates: a control that fits a
// container placed away from the frame's corner covers the container.
TEST_F(ControlTest, FittingAContainerAwayFromTheCornerCoversIt)
{
    VSTGUI::CViewContainer* box = new VSTGUI::CViewContainer(VSTGUI::CRect(100, 50, 300, 250));
    frame()->addView(box);
    VGuiGraphControl* control = new VGuiGraphControl(VSTGUI::CRect(0, 0, 10, 10), nullptr, 0, nullptr);
    box->addView(control);
    // Called once the control has its parent, since turning fitting on is what sizes it. The
    // container spans 300 - 100 = 200 by 250 - 50 = 200, so the expected rectangle starts at 0, 0
    // and not at 100, 50.
    control->fitParent(true);
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(0, 0, 200, 200));
}

TEST_F(ControlTest, ParentSizeChangedCallsSizeToFit)
{
    CountingControl* control = new CountingControl(VSTGUI::CRect(0, 0, 100, 100), nullptr, 0, nullptr);
    frame()->addView(control);
    // Called directly, with no resize and fitting off, so the rectangle stays the same and the
    // count alone shows that the call went through.
    control->parentSizeChanged();
    EXPECT_EQ(control->sizings, 1);
    EXPECT_EQ(control->getViewSize(), VSTGUI::CRect(0, 0, 100, 100));
}

} // namespace
} // namespace vgui_control_test
