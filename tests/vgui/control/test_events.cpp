// The nine event handlers of the graph control: the view's results without
// a graph, the graph's answer converted with one (nothing stopping the
// event, and a free element that stops it), the control handed on as the
// view, and a drag through the frame that keeps its capture to the release.
#include "control_fixture.h"

#include "vgui_events.h"

namespace vgui_control_test {
namespace {

enum EventKind
{
    kDown,
    kUp,
    kMoved,
    kCancel,
    kEntered,
    kExited,
    kWheel,
    kKeyDown,
    kKeyUp
};

const char* const kEventNames[] = {"onMouseDown",  "onMouseUp",     "onMouseMoved", "onMouseCancel", "onMouseEntered",
                                   "onMouseExited", "onWheel",      "onKeyDown",    "onKeyUp"};

// Sends one event of kind to the control; the result as an int.
int send(VGuiGraphControl& control, EventKind kind)
{
    VSTGUI::CPoint where(100, 100);
    const VSTGUI::CButtonState buttons(VSTGUI::kLButton);
    VstKeyCode key = vgui_events::characterKey('a');
    switch (kind)
    {
    case kDown:
        return control.onMouseDown(where, buttons);
    case kUp:
        return control.onMouseUp(where, buttons);
    case kMoved:
        return control.onMouseMoved(where, buttons);
    case kCancel:
        return control.onMouseCancel();
    case kEntered:
        return control.onMouseEntered(where, buttons);
    case kExited:
        return control.onMouseExited(where, buttons);
    case kWheel:
        return control.onWheel(where, VSTGUI::kMouseWheelAxisY, 1.0f, buttons);
    case kKeyDown:
        return control.onKeyDown(key);
    case kKeyUp:
        return control.onKeyUp(key);
    }
    return -100;
}

struct ResultRow
{
    EventKind kind;
    int withoutGraph;
    int goesOn;  // with a graph, nothing stopping the event
    int stopped; // with a graph and an element that stops it
};

// kMouseEventNotImplemented 0, kMouseEventHandled 1, kMouseEventNotHandled 2.
const ResultRow kResults[] = {
    {kDown, 0, 1, 2},    {kUp, 0, 1, 2},    {kMoved, 0, 1, 2}, {kCancel, 0, 1, 2}, {kEntered, 0, 1, 2},
    {kExited, 0, 1, 2},  {kWheel, 0, 1, 0}, {kKeyDown, -1, 1, 0}, {kKeyUp, -1, 1, 0},
};

TEST_F(ControlTest, EveryHandlerAnswersAsTheResultTableSays)
{
    static_assert(VSTGUI::kMouseEventNotImplemented == 0 && VSTGUI::kMouseEventHandled == 1 &&
                      VSTGUI::kMouseEventNotHandled == 2,
                  "the results the table is written in");
    VGuiGraphControl* plain = makeControl();
    VGuiGraphControl* hosting = makeGraphControl(kLinearAxis, VSTGUI::CRect(0, 0, 200, 150));
    VGuiGraphControl* stopping = makeGraphControl(kLinearAxis, VSTGUI::CRect(200, 150, 400, 300));
    StoppingElement* stopper = new StoppingElement(true);
    StoppingElement* passer = new StoppingElement(false);
    stopping->graph->addElement(stopper);
    hosting->graph->addElement(passer);

    for (const ResultRow& row : kResults)
    {
        SCOPED_TRACE(kEventNames[row.kind]);
        const int stopperCalls = stopper->calls, passerCalls = passer->calls;
        EXPECT_EQ(send(*plain, row.kind), row.withoutGraph);
        EXPECT_EQ(send(*hosting, row.kind), row.goesOn);
        EXPECT_EQ(send(*stopping, row.kind), row.stopped);
        // Each event reached the graph once, with the control as the view.
        EXPECT_EQ(passer->calls, passerCalls + 1);
        EXPECT_EQ(stopper->calls, stopperCalls + 1);
        EXPECT_EQ(passer->lastView, hosting);
        EXPECT_EQ(stopper->lastView, stopping);
    }
    stopper->release();
    passer->release();
}

// The frame's three-argument wheel is its vertical wheel: it reaches the
// graph through the control's four-argument one, as the horizontal does.
TEST_F(ControlTest, BothWheelsOfTheFrameReachTheGraph)
{
    VGuiGraphControl* control = makeGraphControl();
    StoppingElement* stopper = new StoppingElement(true);
    control->graph->addElement(stopper);
    const VSTGUI::CPoint where(50, 50);
    EXPECT_FALSE(frame()->onWheel(where, 1.0f, VSTGUI::CButtonState(0)));
    EXPECT_EQ(stopper->calls, 1);
    EXPECT_FALSE(frame()->onWheel(where, VSTGUI::kMouseWheelAxisX, 1.0f, VSTGUI::CButtonState(0)));
    EXPECT_EQ(stopper->calls, 2);
    stopper->stops = false;
    EXPECT_TRUE(frame()->onWheel(where, 1.0f, VSTGUI::CButtonState(0)));
    EXPECT_EQ(stopper->calls, 3);
    stopper->release();
}

// A drag through the headless frame: the press is handled, so the moves
// and the release come back to the control even outside it.
TEST_F(ControlTest, ADragThroughTheFrameKeepsTheCaptureToTheRelease)
{
    VGuiGraphControl* control = makeGraphControl(kLinearAxis, VSTGUI::CRect(0, 0, 200, 150));
    StoppingElement* watcher = new StoppingElement(false);
    control->graph->addElement(watcher);

    EXPECT_EQ(window->down(50, 50), VSTGUI::kMouseEventHandled);
    EXPECT_EQ(window->move(300, 300), VSTGUI::kMouseEventHandled);
    EXPECT_EQ(window->up(320, 320), VSTGUI::kMouseEventHandled);
    EXPECT_EQ(watcher->calls, 3);

    // A move stopped in the graph ends the capture: the release is lost.
    EXPECT_EQ(window->down(50, 50), VSTGUI::kMouseEventHandled);
    watcher->stops = true;
    EXPECT_EQ(window->move(300, 300), VSTGUI::kMouseEventNotHandled);
    const int calls = watcher->calls;
    window->up(320, 320);
    EXPECT_EQ(watcher->calls, calls);
    watcher->release();
}

} // namespace
} // namespace vgui_control_test
