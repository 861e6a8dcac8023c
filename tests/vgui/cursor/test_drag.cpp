// The cursor base's left-button drag: which hooks run for a sequence of
// events, what the cursor holds after it, the position messages it sends
// when the shared notify flag lets it, Escape, and showing and hiding
// through the graph.
#include "cursor_fixture.h"

namespace vgui_cursor_test {
namespace {

using namespace vgui_events;

// One event of a sequence.
struct Step
{
    // Decides which input of the step counts. The mouse kinds read only mouse and the key kinds
    // read only key, so a new kind needs a branch in DragTest::run as well as a builder below.
    enum Kind
    {
        kDown,
        kUp,
        kMove,
        kKeyUp,
        kKeyDown
    };
    Kind kind;
    MouseEvent mouse;
    VstKeyCode key;
};

// The capitalised builders only record an event for a table row; the lower-case helpers such as
// down() and keyUp(), called in DragTest::run, are what deliver it to a cursor. The field that the
// kind does not use is value-initialized.
Step Down(const MouseEvent& e)
{
    return Step{Step::kDown, e, {}};
}
Step Up(const MouseEvent& e)
{
    return Step{Step::kUp, e, {}};
}
Step Move(const MouseEvent& e)
{
    return Step{Step::kMove, e, {}};
}
Step KeyUp(const VstKeyCode& k)
{
    return Step{Step::kKeyUp, {}, k};
}
Step KeyDown(const VstKeyCode& k)
{
    return Step{Step::kKeyDown, {}, k};
}

// One row of the table: a sequence and what it must leave behind. The flags are compared after the
// last step, not between steps, so a state that comes and goes within the sequence shows only
// through actions and messages.
struct DragCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> actions; // begin and end calls, in order
    // A press that begins a drag, a move, and a release that ends a drag count one message each.
    // Double clicks, swallowed releases and key events add none. "moves follow the drag" therefore
    // expects 1 + 2 + 1 = 4.
    int messages;                     // position messages with notify true
    // In every row this equals shown: the press that begins a drag also shows the cursor, and the
    // release that ends it hides the cursor again.
    bool dragging;
    bool shown;
    // Stays set until something consumes it: the next release, which is then swallowed, or a later
    // press, even one of another button.
    bool doubleClicked;
    // Outlives the release that ends the cancelled drag, so a row that stops there expects true;
    // the following left press resets it.
    bool cancelled;
};

// Each row is independent, because the test installs a new cursor for it. Coordinates differ from
// step to step so that the expected texts show which event supplied each point.
std::vector<DragCase> dragCases()
{
    const int L = VSTGUI::kLButton;
    // The swallowed-release row shows how the flags combine. The press begins at 60,40 and the
    // double click at 61,41 only sets doubleClicked. The release at 62,42 clears that flag without
    // ending the drag, and the release at 70,50 ends it. The end call thus carries 60,40 and
    // 70,50, and two messages are sent, one for the press and one for the last release.
    return {
        {"press and release",
         {Down(press(60, 40)), Up(release(120, 90))},
         {"begin 60,40", "end 60,40 120,90"},
         2,
         false,
         false,
         false,
         false},
        {"moves follow the drag",
         {Down(press(60, 40)), Move(drag(80, 50)), Move(drag(90, 70)), Up(release(100, 80))},
         {"begin 60,40", "end 60,40 100,80"},
         4,
         false,
         false,
         false,
         false},
        {"a double click starts no drag",
         {Down(doubleClick(60, 40))},
         {},
         0,
         false,
         false,
         true,
         false},
        {"a release while idle does nothing",
         {Up(release(60, 40))},
         {},
         0,
         false,
         false,
         false,
         false},
        {"the release after a double click is swallowed",
         {Down(press(60, 40)), Down(doubleClick(61, 41)), Up(release(62, 42)), Up(release(70, 50))},
         {"begin 60,40", "end 60,40 70,50"},
         2,
         false,
         false,
         false,
         false},
        {"a release with the double-click bit, then one swallowed",
         {Down(press(60, 40)), Up(release(61, 41, L | VSTGUI::kDoubleClick)), Up(release(62, 42)),
          Up(release(70, 50))},
         {"begin 60,40", "end 60,40 70,50"},
         2,
         false,
         false,
         false,
         false},
        {"a double click during a drag keeps it going",
         {Down(press(60, 40)), Down(doubleClick(61, 41))},
         {"begin 60,40"},
         1,
         true,
         true,
         true,
         false},
        {"Escape cancels, and the drag ends at the release",
         {Down(press(60, 40)), KeyUp(escapeKey()), Move(drag(80, 60)), Up(release(90, 70))},
         {"begin 60,40", "end 60,40 90,70 cancelled"},
         3,
         false,
         false,
         false,
         true},
        {"Escape pressed but not released cancels nothing",
         {Down(press(60, 40)), KeyDown(escapeKey()), Up(release(90, 70))},
         {"begin 60,40", "end 60,40 90,70"},
         2,
         false,
         false,
         false,
         false},
        {"another key released cancels nothing",
         {Down(press(60, 40)), KeyUp(tabKey()), KeyUp(characterKey('x')), Up(release(90, 70))},
         {"begin 60,40", "end 60,40 90,70"},
         2,
         false,
         false,
         false,
         false},
        {"the next press clears the cancel",
         {Down(press(60, 40)), KeyUp(escapeKey()), Up(release(90, 70)), Down(press(100, 100)),
          Up(release(110, 120))},
         {"begin 60,40", "end 60,40 90,70 cancelled", "begin 100,100", "end 100,100 110,120"},
         4,
         false,
         false,
         false,
         false},
        {"a second press restarts the drag without ending the first",
         {Down(press(60, 40)), Down(press(100, 100)), Up(release(110, 120))},
         {"begin 60,40", "begin 100,100", "end 100,100 110,120"},
         3,
         false,
         false,
         false,
         false},
        {"the right button starts no drag",
         {Down(press(60, 40, VSTGUI::kRButton)), Up(release(90, 70, VSTGUI::kRButton))},
         {},
         0,
         false,
         false,
         false,
         false},
        {"left and right together start no drag",
         {Down(press(60, 40, L | VSTGUI::kRButton))},
         {},
         0,
         false,
         false,
         false,
         false},
        {"modifiers do not matter",
         {Down(press(60, 40, L | VSTGUI::kShift | VSTGUI::kControl | VSTGUI::kAlt | VSTGUI::kApple)),
          Up(release(90, 70, L | VSTGUI::kShift))},
         {"begin 60,40", "end 60,40 90,70"},
         2,
         false,
         false,
         false,
         false},
        {"a press without the left button clears the double click",
         {Down(doubleClick(60, 40)), Down(press(60, 40, VSTGUI::kRButton))},
         {},
         0,
         false,
         false,
         false,
         false},
        {"a fourth button is not the left one",
         {Down(press(60, 40, L | VSTGUI::kButton4)), Down(press(60, 40, L | VSTGUI::kButton5))},
         {},
         0,
         false,
         false,
         false,
         false},
    };
}

// Replays recorded steps straight on a cursor, bypassing the graph's own event dispatch. The tests
// below that go through the graph call the event helpers on it instead.
class DragTest : public CursorTest
{
protected:
    // Runs the steps with the given notify flag and checks that no handler
    // writes the flag and that every one lets the event go on.
    void run(HookCursor& cursor, const std::vector<Step>& steps, bool notifyValue)
    {
        for (const Step& step : steps)
        {
            // Each step starts from a fresh copy of the flag, so a handler that wrote it would
            // fail at its own step and could not influence the next one.
            bool notify = notifyValue;
            bool result = false;
            switch (step.kind)
            {
            case Step::kDown:
                result = down(cursor, step.mouse, notify);
                break;
            case Step::kUp:
                result = up(cursor, step.mouse, notify);
                break;
            case Step::kMove:
                result = moved(cursor, step.mouse, notify);
                break;
            // The key helpers take no notify flag, so for the key kinds the second check below
            // holds trivially and only the returned result is tested.
            case Step::kKeyUp:
                result = keyUp(cursor, step.key);
                break;
            case Step::kKeyDown:
                result = keyDown(cursor, step.key);
                break;
            }
            EXPECT_TRUE(result);
            EXPECT_EQ(notify, notifyValue) << "a handler wrote the notify flag";
        }
    }
};

TEST_F(DragTest, SequencesOfEventsDriveTheHooks)
{
    for (const DragCase& c : dragCases())
    {
        // The same row runs with both flag values because the flag may affect messages only: hooks
        // and final state have to match the row either way, while the message count drops to 0
        // when it is false.
        for (bool notify : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (notify ? "" : " (notify false)"));
            HookCursor* cursor = install(new HookCursor(graph));
            MessageRecorder recorder;
            recorder.listen(*cursor);
            run(*cursor, c.steps, notify);
            // Moves are filtered out of this comparison, so the rows with moves check them through
            // the message count; the move hook itself is checked in the next test.
            EXPECT_EQ(cursor->actions(), c.actions);
            EXPECT_EQ(recorder.count(), notify ? c.messages : 0);
            for (const RecordedMessage& m : recorder.messages)
            {
                // A plain cursor belongs to no data set, so its position messages carry the id -1,
                // the value a message starts with.
                EXPECT_EQ(m.type, kVGuiDataCursorMsg);
                EXPECT_EQ(m.dataId, -1);
            }
            EXPECT_EQ(cursor->dragging, c.dragging);
            EXPECT_EQ(cursor->shown, c.shown);
            EXPECT_EQ(cursor->doubleClicked, c.doubleClicked);
            EXPECT_EQ(cursor->cancelled, c.cancelled);
            // Drops the graph's reference, which is the only one, so cursor must not be used past
            // this point. The next round then starts with a new cursor in its initial state.
            graph->graphCursor(nullptr);
        }
    }
}

// Separates the two effects of a move: calling the hook and sending a message happen for any move,
// while storing the pointer in currentPoint depends on the left button being held.
TEST_F(DragTest, EveryMoveReachesMoveActionButOnlyLeftButtonMovesTheCurrentPoint)
{
    HookCursor* cursor = install(new HookCursor(graph));
    MessageRecorder recorder;
    recorder.listen(*cursor);

    // No drag began here: a left-button move still takes the pointer, a
    // move without it or with another button does not.
    moved(*cursor, drag(70, 80));
    EXPECT_EQ(cursor->currentPoint, VGuiPoint(70, 80));
    moved(*cursor, move(90, 95));
    moved(*cursor, move(95, 99, VSTGUI::kRButton));
    // Still the point of the first move: the moves to 90,95 and 95,99 reached the hook but did not
    // carry the left button alone.
    EXPECT_EQ(cursor->currentPoint, VGuiPoint(70, 80));
    EXPECT_EQ(cursor->calls, (std::vector<std::string>{"move 70,80", "move 90,95", "move 95,99"}));
    EXPECT_FALSE(cursor->dragging);
    EXPECT_EQ(cursor->realizes, 0) << "a hidden cursor is not refreshed";
    EXPECT_EQ(recorder.count(), 3) << "every move reports the pointer";

    // During a drag the shown cursor is realized again on each move.
    down(*cursor, press(60, 40));
    // Kept as a baseline instead of a fixed number: the test requires at least one realize for the
    // press and at least one more for the move, not how many each takes.
    const int afterPress = cursor->realizes;
    EXPECT_GE(afterPress, 1);
    moved(*cursor, drag(100, 120));
    EXPECT_EQ(cursor->currentPoint, VGuiPoint(100, 120));
    // The move replaces currentPoint only. The start has to survive until the release, since
    // endAction receives it as its first point.
    EXPECT_EQ(cursor->startPoint, VGuiPoint(60, 40));
    EXPECT_GT(cursor->realizes, afterPress);
}

// Checks the conversion from pixel to graph point on the fixture's real axes, where x shows 0 to
// 100 and y shows 0 to 50.
TEST_F(DragTest, PositionMessagesCarryTheGraphPointUnderThePixel)
{
    HookCursor* cursor = install(new HookCursor(graph));
    cursor->callback.suffix = " [drag]";
    MessageRecorder recorder;
    recorder.listen(*cursor);

    // The two points differ in both coordinates, and the move combines the x of b with the y of a.
    // The messages should therefore read about (25, 10), (75, 10) and (75, 40), so a swapped or
    // stale coordinate would show up.
    const VGuiPoint a = pixelOf(VGuiGraphPoint(25, 10, 0));
    const VGuiPoint b = pixelOf(VGuiGraphPoint(75, 40, 0));
    down(*cursor, press(a.x, a.y));
    moved(*cursor, drag(b.x, a.y));
    up(*cursor, release(b.x, b.y));

    ASSERT_EQ(recorder.count(), 3);
    const VGuiPoint pixels[3] = {a, VGuiPoint(b.x, a.y), b};
    for (int i = 0; i < 3; ++i)
    {
        const RecordedMessage& m = recorder.messages[i];
        const VGuiGraphPoint expected = pointAt(pixels[i]);
        EXPECT_DOUBLE_EQ(m.x, expected.x);
        EXPECT_DOUBLE_EQ(m.y, expected.y);
        EXPECT_EQ(m.dataId, -1);
        EXPECT_EQ(m.suffix, " [drag]");
        EXPECT_EQ(m.precision, cursor->precision());
        EXPECT_TRUE(m.hasXFormat && m.hasYFormat);
    }
    // The comparisons in the loop go through the graph's own inverseMap and would agree even if
    // map and inverseMap shared no scale. These two tie the messages back to the values the pixels
    // were made from.
    EXPECT_NEAR(recorder.messages[0].x, 25, 1e-9);
    EXPECT_NEAR(recorder.messages[2].y, 40, 1e-9);
}

// The drag state itself needs no graph, but showing the cursor, converting a pixel and handling
// Escape do. Here the test owns the only reference, hence the release at the end instead of
// install().
TEST_F(DragTest, ACursorWithoutAGraphDragsButShowsNothingSendsNothingAndIgnoresEscape)
{
    auto* cursor = new HookCursor(nullptr);
    MessageRecorder recorder;
    recorder.listen(*cursor);
    down(*cursor, press(10, 10));
    EXPECT_TRUE(cursor->dragging);
    EXPECT_FALSE(cursor->shown);
    keyUp(*cursor, escapeKey());
    EXPECT_FALSE(cursor->cancelled);
    up(*cursor, release(20, 20));
    EXPECT_EQ(cursor->actions(), (std::vector<std::string>{"begin 10,10", "end 10,10 20,20"}));
    EXPECT_EQ(cursor->realizes, 0);
    EXPECT_EQ(recorder.count(), 0) << "the pixel form needs a graph";

    // The graph-point form sends without one, in a message without formats.
    cursor->callback.suffix = "alone";
    // This overload is given the coordinates directly and has nothing to convert. With no axes
    // there is no text for the values, so the message text is the suffix alone, yet x, y and the
    // id are still filled in.
    cursor->notifyDataCursorMsg(VGuiGraphPoint(1, 2, 3), 7);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().text, "alone");
    EXPECT_EQ(recorder.last().dataId, 7);
    EXPECT_EQ(recorder.last().x, 1);
    EXPECT_EQ(recorder.last().y, 2);
    cursor->release();
}

// cancel() does not end the drag by itself: as with the key, the end call comes only at the
// release, with the flag set.
TEST_F(DragTest, CancelMarksTheDragAsEscapeDoes)
{
    HookCursor* cursor = install(new HookCursor(graph));
    down(*cursor, press(60, 40));
    cursor->cancel();
    up(*cursor, release(70, 50));
    EXPECT_EQ(cursor->actions(), (std::vector<std::string>{"begin 60,40", "end 60,40 70,50 cancelled"}));
}

// A free element that clears the shared notify flag of the events it gets.
class Silencer : public VGuiGraphElement
{
public:
    // Draws and realizes nothing, so the element's only effect on the graph is what its mouse
    // handlers do to the flag.
    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void realize(VSTGUI::CDrawContext*) override {}
    bool onMouseDownEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        // Returning true lets the event travel on, so the cursor still gets it, but with the flag
        // cleared. Returning false here would test a stopped event instead of a silenced one.
        notify = false;
        return true;
    }
    bool onMouseUpEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        notify = false;
        return true;
    }
    bool onMouseMovedEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        notify = false;
        return true;
    }
};

TEST_F(DragTest, ThroughTheGraphAnElementThatClearsNotifySilencesTheCursor)
{
    HookCursor* cursor = install(new HookCursor(graph));
    MessageRecorder recorder;
    recorder.listen(*cursor);

    EXPECT_TRUE(down(*graph, press(60, 40)));
    EXPECT_TRUE(moved(*graph, drag(70, 45)));
    EXPECT_TRUE(up(*graph, release(80, 50)));
    // The baseline: without the element the same route through the graph sends one message each
    // for press, move and release.
    EXPECT_EQ(recorder.count(), 3);

    auto* silencer = new Silencer;
    graph->addElement(silencer);
    // Gives up the test's own reference; the element stays alive through the one the graph holds.
    silencer->release();
    recorder.clear();
    // Both records are emptied so that the checks below see only the second sequence.
    cursor->calls.clear();
    EXPECT_TRUE(down(*graph, press(60, 40)));
    EXPECT_TRUE(moved(*graph, drag(70, 45)));
    EXPECT_TRUE(keyUp(*graph, escapeKey()));
    EXPECT_TRUE(up(*graph, release(80, 50)));
    EXPECT_EQ(recorder.count(), 0);
    // The hooks ran in full and Escape still marked the end as cancelled; only the messages are
    // missing. The flag governs notification, not the drag.
    EXPECT_EQ(cursor->calls,
              (std::vector<std::string>{"begin 60,40", "move 70,45", "end 60,40 80,50 cancelled"}));
}

// Counts realizes to tell a real change from a repeated call: showing adds one, while hiding and
// setting the same state again add none.
TEST_F(DragTest, ShowingAndHidingGoesThroughTheGraph)
{
    HookCursor* cursor = install(new HookCursor(graph));
    // Without a change nothing happens.
    cursor->visible(false);
    EXPECT_EQ(cursor->realizes, 0);
    cursor->visible(true);
    EXPECT_TRUE(cursor->shown);
    EXPECT_EQ(cursor->realizes, 1) << "shown: queued and realized when the bracket closes";
    cursor->visible(true);
    EXPECT_EQ(cursor->realizes, 1);
    cursor->visible(false);
    EXPECT_FALSE(cursor->shown);
    EXPECT_EQ(cursor->realizes, 1) << "hidden: only its area is redrawn";
    EXPECT_TRUE(cursor->visible_) << "the element's own flag is a different one";
}

// The double-click bit does not disqualify the state, so the predicate alone cannot tell a press
// from a double click; the rows on double clicks above cover that distinction. Any second button
// does disqualify it.
TEST(CursorButtons, TheLeftButtonStateIsTheLeftButtonAloneWhateverTheModifiers)
{
    using namespace VSTGUI;
    EXPECT_TRUE(vguiIsLeftButtonState(CButtonState(kLButton)));
    EXPECT_TRUE(vguiIsLeftButtonState(CButtonState(kLButton | kShift | kControl | kAlt | kApple)));
    EXPECT_TRUE(vguiIsLeftButtonState(CButtonState(kLButton | kDoubleClick)));
    EXPECT_FALSE(vguiIsLeftButtonState(CButtonState(0)));
    EXPECT_FALSE(vguiIsLeftButtonState(CButtonState(kShift)));
    // Each other button is tried alone and together with the left one, because a test of the left
    // bit alone would wrongly accept the combination.
    for (int32_t other : {kMButton, kRButton, kButton4, kButton5})
    {
        EXPECT_FALSE(vguiIsLeftButtonState(CButtonState(other)));
        EXPECT_FALSE(vguiIsLeftButtonState(CButtonState(kLButton | other)));
    }
}

TEST(CursorColour, StartsLightGrey)
{
    // Read before any test could set it: the constant the colour starts as.
    // (This program does not link the global properties, whose load-time
    // palette then makes it the "Cursor" role's colour.)
    EXPECT_EQ(VGuiGraphCursorColour::Colour, VGuiColour(192, 192, 192, 255));
}

} // namespace
} // namespace vgui_cursor_test
