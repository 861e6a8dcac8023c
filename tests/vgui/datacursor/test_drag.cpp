// The data cursors in a drag: the readings they send to a receiver, the
// hooks, Escape, the focus keys between plots, the constrained moves, the
// crosshairs and the followed plot's colour.
#include "datacursor_fixture.h"

#include <algorithm>
#include <cmath>

#include "vguifont.h"
#include "vguigfxshapes.h"

namespace vgui_datacursor_test {
namespace {

using namespace vgui_events;

// Samples made with along(10, slope) run from (0, 1) to (9, 8.2), inside the graph's [0, 10]
// range. Expected readings call slope again with the same x, so they can be compared exactly,
// without a tolerance.
double slope(double x)
{
    return 1.0 + 0.8 * x;
}

// The helpers turn pixel points into events. over() lies half a unit above the line, 13 pixels on
// a frame 260 pixels high for 10 units, so the pointer never coincides with a sample: over(3.0) is
// at y = 3.9 where the sample has 3.4. A test can thus tell a sample's reading from the pointer's
// position.
class DragTest : public DataCursorTest
{
protected:
    MouseEvent pressOn(const VGuiPoint& p) const { return press(p.x, p.y); }
    MouseEvent dragTo(const VGuiPoint& p) const { return drag(p.x, p.y); }
    MouseEvent releaseOn(const VGuiPoint& p) const { return release(p.x, p.y); }
    // Over sample x of the slope, a little above it.
    VGuiPoint over(double x) const { return pixelOf(x, slope(x) + 0.5); }
};

using DataDrag = Hooked<VGuiDataCursor>;
using ConstrainedDrag = Hooked<VGuiConstrainedDataCursor>;

TEST_F(DragTest, ThePressSendsTheSampleAndThePointerWhateverNotifySays)
{
    auto* plot = addPlot(along(10, slope), 4);
    // Each pass installs a new cursor in the graph. The one before stays alive through the
    // reference in held, which TearDown releases.
    for (bool notify : {true, false})
    {
        SCOPED_TRACE(notify);
        auto* cursor = keep(new DataDrag(graph, false, false));
        MessageRecorder recorder;
        recorder.listen(*cursor);
        const VGuiPoint p = over(3.2);
        bool flag = notify;
        EXPECT_TRUE(down(*cursor, pressOn(p), flag));
        EXPECT_EQ(flag, notify) << "the shared flag is only read";

        // The order matters: first the found sample, then the pointer in graph coordinates, both
        // under the data set's id. For a press at x = 3.2 the first message carries x = 3.0 and
        // the second about 3.2.
        ASSERT_EQ(recorder.count(), 2);
        const RecordedMessage& reading = recorder.messages[0];
        EXPECT_EQ(reading.type, kVGuiDataCursorMsg);
        EXPECT_EQ(reading.dataId, 4);
        EXPECT_EQ(reading.x, 3.0);
        EXPECT_EQ(reading.y, slope(3.0));
        const RecordedMessage& position = recorder.messages[1];
        EXPECT_EQ(position.dataId, 4);
        EXPECT_EQ(position.x, graphOf(p).x);
        EXPECT_EQ(position.y, graphOf(p).y);

        EXPECT_TRUE(cursor->dragging);
        EXPECT_TRUE(cursor->shown);
        EXPECT_EQ(cursor->startPoint, p);
        EXPECT_EQ(cursor->begins, std::vector<VGuiPoint>{p});
        // The press also fixes the anchor, at the sample it found and not at the pointer, while
        // startPoint keeps the raw pixel.
        EXPECT_EQ(cursor->anchorIndex, 3);
        EXPECT_EQ(cursor->displayedPoint, sampleAt(plot->data, 3));
        EXPECT_TRUE(up(*cursor, releaseOn(p)));
    }
}

TEST_F(DragTest, DragMovesSendAReadingOnlyWhenTheSampleChanges)
{
    addPlot(along(10, slope), 4);
    auto* cursor = keep(new DataDrag(graph, false, false));
    MessageRecorder recorder;
    // The press comes before listen, so its two messages are not recorded and the cursor enters
    // the steps with sample 2 already displayed.
    down(*cursor, pressOn(over(2.0)));
    recorder.listen(*cursor);

    struct Step
    {
        double x;
        int messages; // sent by this move
    };
    // Only a change of sample counts: 2.2 and 2.4 stay on sample 2, 2.7 goes to 3, 3.1 stays
    // there, 6.0 goes to 6 and its repeat is silent. Horizontal distance decides. At 2.4 the
    // pointer is 14 pixels in x from sample 2 and 21 from sample 3, but in the plane sample 3 is
    // nearer (about 21 pixels against 25), and still no message is expected.
    const Step steps[] = {{2.2, 0}, {2.4, 0}, {2.7, 1}, {3.1, 0}, {6.0, 1}, {6.0, 0}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.x);
        recorder.clear();
        EXPECT_TRUE(moved(*cursor, dragTo(over(s.x))));
        EXPECT_EQ(recorder.count(), s.messages);
        // The current point follows the pointer on every move, including those that send nothing.
        EXPECT_EQ(cursor->currentPoint, over(s.x));
        if (s.messages)
        {
            EXPECT_EQ(recorder.last().x, std::round(s.x));
            EXPECT_EQ(recorder.last().y, slope(std::round(s.x)));
            EXPECT_EQ(recorder.last().dataId, 4);
        }
    }
    // The hook runs for all six moves, four of which sent no reading.
    EXPECT_EQ(cursor->moves.size(), 6u);

    // The release searches once more, then ends the drag and hides.
    recorder.clear();
    EXPECT_TRUE(up(*cursor, releaseOn(over(8.0))));
    // The last move left sample 6 displayed, so the search at the release finds a new one, 8, and
    // sends it before the cursor hides.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().x, 8.0);
    ASSERT_EQ(cursor->ends.size(), 1u);
    EXPECT_EQ(cursor->ends[0].start, over(2.0));
    EXPECT_EQ(cursor->ends[0].end, over(8.0));
    EXPECT_FALSE(cursor->ends[0].cancelled);
    EXPECT_FALSE(cursor->dragging);
    EXPECT_FALSE(cursor->shown);
}

// There is no press here, so no sample is looked up: the message carries the pointer's own
// position, x = 5.5 and not a sample's whole number, with the id of the followed set.
TEST_F(DragTest, MovesWithoutTheButtonSendThePointerWhenNotifyAllows)
{
    addPlot(along(10, slope), 4);
    auto* cursor = keep(new DataDrag(graph, false, false));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    const VGuiPoint p = over(5.5);
    bool notify = true;
    moved(*cursor, move(p.x, p.y), notify);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().dataId, 4);
    EXPECT_EQ(recorder.last().x, graphOf(p).x);
    EXPECT_EQ(recorder.last().y, graphOf(p).y);
    EXPECT_EQ(cursor->index, 0) << "no search without the button";

    notify = false;
    moved(*cursor, move(p.x, p.y), notify);
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(cursor->moves.size(), 2u) << "moveAction runs on every move";

    // A release without a drag does nothing.
    up(*cursor, releaseOn(p));
    EXPECT_TRUE(cursor->ends.empty());
    EXPECT_EQ(recorder.count(), 1);
}

TEST_F(DragTest, OnlyALeftButtonStateStartsADrag)
{
    addPlot(along(10, slope), 4);
    auto* cursor = keep(new DataDrag(graph, false, false));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    const VGuiPoint p = over(5.0);
    // Left must be the only button held: right alone is refused, and so is left together with
    // right.
    down(*cursor, press(p.x, p.y, VSTGUI::kRButton));
    down(*cursor, press(p.x, p.y, VSTGUI::kLButton | VSTGUI::kRButton));
    EXPECT_FALSE(cursor->dragging);
    EXPECT_TRUE(cursor->begins.empty());
    EXPECT_EQ(recorder.count(), 0);
    // Modifier keys do not matter, and a double click starts a drag as well.
    down(*cursor, press(p.x, p.y, VSTGUI::kLButton | VSTGUI::kShift | VSTGUI::kDoubleClick));
    EXPECT_TRUE(cursor->dragging);
}

// Escape only sets a flag. The drag goes on through further moves, and the release hands the flag
// to endAction, where a cursor can drop the result. Both drags use one cursor, so ends[0] is the
// cancelled one and ends[1] the one after it.
TEST_F(DragTest, EscapeCancelsAndTheDragStillEndsAtTheRelease)
{
    addPlot(along(10, slope), 4);
    auto* cursor = keep(new DataDrag(graph, false, false));
    down(*cursor, pressOn(over(2.0)));
    EXPECT_TRUE(keyUp(*cursor, escapeKey()));
    EXPECT_TRUE(cursor->cancelled);
    EXPECT_TRUE(cursor->dragging) << "Escape does not end the drag";
    moved(*cursor, dragTo(over(4.0)));
    up(*cursor, releaseOn(over(5.0)));
    ASSERT_EQ(cursor->ends.size(), 1u);
    EXPECT_TRUE(cursor->ends[0].cancelled);
    EXPECT_FALSE(cursor->dragging);
    EXPECT_FALSE(cursor->shown);

    down(*cursor, pressOn(over(2.0)));
    EXPECT_FALSE(cursor->cancelled) << "the next press clears it";
    up(*cursor, releaseOn(over(2.0)));
    EXPECT_FALSE(cursor->ends[1].cancelled);
}

// The plots' data ids in the graph's list order.
std::vector<int> idsInListOrder(const VGuiGraph& graph)
{
    // The order is read from the graph's own list, so the Tab test does not depend on where
    // addPlot puts a new plot. Every plot must have a focus, since its id is read without a null
    // check; DataPlot returns its data set.
    std::vector<int> ids;
    VGuiGraphPlotListIter iter(graph.plots);
    for (VGuiGraphPlot* p = iter.first(); p; p = iter.next())
        ids.push_back(p->focus()->id());
    return ids;
}

TEST_F(DragTest, TabMovesToThePreviousDataSetAndShiftTabToTheNext)
{
    addPlot(along(10, slope), 1);
    addPlot(along(10, [](double x) { return 2.0 + 0.5 * x; }), 2);
    addPlot(along(10, [](double x) { return 9.0 - 0.7 * x; }), 3);
    const std::vector<int> order = idsInListOrder(*graph);
    auto* cursor = keep(new DataDrag(graph, false, false));
    // An id that is not in the list gives n, because find then returns end; the ASSERT_LT below
    // catches that.
    auto position = [&](int id) { return static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin()); };
    const int n = static_cast<int>(order.size());

    // Four rounds over three sets go past the end of the list once: from place 2, (2 + 1) % 3
    // leads back to 0.
    for (int round = 0; round < 4; ++round)
    {
        const int at = position(cursor->focusId());
        ASSERT_LT(at, n);
        keyUp(*cursor, tabKey(true));
        EXPECT_EQ(cursor->focusId(), order[(at + 1) % n]) << "Shift+Tab: the next set";
    }
    for (int round = 0; round < 4; ++round)
    {
        const int at = position(cursor->focusId());
        keyUp(*cursor, tabKey(false));
        // Adding n before the subtraction keeps the operand from going negative, as -1 % 3 is -1
        // in C++. From place 0 the result is (0 + 3 - 1) % 3 = 2.
        EXPECT_EQ(cursor->focusId(), order[(at + n - 1) % n]) << "Tab: the previous set";
    }
}

TEST_F(DragTest, TabDuringADragReadsTheNewSetAtThePointer)
{
    addPlot(along(10, slope), 1);
    auto* other = addPlot(along(10, [](double x) { return 9.0 - 0.7 * x; }), 2);
    auto* cursor = keep(new DataDrag(graph, false, false));
    // The cursor has to start on set 1, or the Tab below would lead to set 1 instead of 2. With
    // two sets, either direction reaches the other one.
    ASSERT_EQ(cursor->focusId(), 1);
    MessageRecorder recorder;
    recorder.listen(*cursor);
    down(*cursor, pressOn(over(6.0)));
    moved(*cursor, dragTo(over(7.1)));
    recorder.clear();

    // The key event brings no new pointer position, so the new set is searched at the last move's
    // point: x = 7.1 finds sample 7, whose y is 9 - 4.9 = 4.1. The anchor index remains 6, from
    // the press on the first set.
    keyUp(*cursor, tabKey());
    EXPECT_EQ(cursor->focusId(), 2);
    EXPECT_EQ(cursor->data, other->data);
    EXPECT_EQ(cursor->plot, other);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().dataId, 2);
    EXPECT_EQ(recorder.last().x, 7.0);
    EXPECT_EQ(recorder.last().y, 9.0 - 0.7 * 7.0);
    EXPECT_EQ(cursor->anchorIndex, 6) << "the anchor is not set again";
    EXPECT_TRUE(cursor->dragging);
}

TEST_F(DragTest, KeysWithoutAGraphChangeNothing)
{
    // keep() is not used, since it would install the cursor in the graph. The test therefore gives
    // up the creating reference itself at the end.
    auto* cursor = new DataDrag(nullptr, false, false);
    keyUp(*cursor, escapeKey());
    keyUp(*cursor, tabKey());
    EXPECT_FALSE(cursor->cancelled);
    EXPECT_EQ(cursor->focusId(), -1);
    cursor->release();
}

// --- The constrained cursor.

struct ConstrainedCase
{
    const char* what;
    VGuiConstrainedDataCursorMode mode;
    bool vertical;
};

TEST_F(DragTest, TheConstrainedCursorMovesAlongALineThroughTheAnchor)
{
    auto* plot = addPlot(along(10, slope), 4);
    const ConstrainedCase cases[] = {
        {"vertical", kConstrainedVertical, true},
        {"horizontal", kConstrainedHorizontal, false},
        {"any other mode is vertical", 7, true},
    };
    for (const ConstrainedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* cursor = keep(new ConstrainedDrag(graph, false, false, c.mode));
        // The third constructor argument is not the anchor switch it is for VGuiDataCursor; here
        // it makes the cursor follow the pointer. The anchor is shown although false is passed.
        EXPECT_TRUE(cursor->showAnchor);
        MessageRecorder recorder;
        recorder.listen(*cursor);
        const VGuiPoint start = over(3.1);
        down(*cursor, pressOn(start));
        const VGuiPoint anchor = sampleAt(plot->data, 3);
        EXPECT_EQ(cursor->anchorPoint, anchor);
        recorder.clear();

        // The found point is the anchor plus the pointer's travel since the press, not the
        // pointer's own coordinate, so it does not jump by the gap between press and sample. With
        // (17, -40), the vertical cursor moves 40 pixels up from the anchor and the horizontal one
        // 17 to the right.
        const VGuiPoint pointer = start + VGuiPoint(17, -40);
        moved(*cursor, dragTo(pointer));
        const VGuiPoint expected = c.vertical ? VGuiPoint(anchor.x, anchor.y + pointer.y - start.y)
                                              : VGuiPoint(anchor.x + pointer.x - start.x, anchor.y);
        EXPECT_EQ(cursor->foundPoint, expected);
        EXPECT_EQ(cursor->displayedPoint, expected);
        EXPECT_EQ(cursor->index, 3) << "the index stays";
        ASSERT_EQ(recorder.count(), 1);
        // The reading is the graph position of the constrained point, which in general is no
        // sample of the set, although index still names sample 3.
        EXPECT_EQ(recorder.last().x, graphOf(expected).x);
        EXPECT_EQ(recorder.last().y, graphOf(expected).y);

        // A move across the line changes nothing found: no reading.
        const VGuiPoint across = pointer + (c.vertical ? VGuiPoint(25, 0) : VGuiPoint(0, 25));
        moved(*cursor, dragTo(across));
        EXPECT_EQ(recorder.count(), 1);
        up(*cursor, releaseOn(across));
        EXPECT_EQ(cursor->foundPoint, expected);
    }
}

TEST_F(DragTest, FollowingThePointerTheConstrainedCursorReportsEveryNewPosition)
{
    addPlot(along(10, slope), 4);
    auto* cursor = keep(new ConstrainedDrag(graph, false, true, kConstrainedVertical));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    const VGuiPoint start = over(3.0);
    down(*cursor, pressOn(start));
    recorder.clear();
    // With the third argument true, the pointer's position counts as a change too. The same
    // sideways move sent nothing in the test above; here it sends one message, and only an
    // identical pointer is silent.
    moved(*cursor, dragTo(start + VGuiPoint(20, 0))); // across the line: found point unchanged
    EXPECT_EQ(recorder.count(), 1);
    moved(*cursor, dragTo(start + VGuiPoint(20, 0))); // the same pointer again
    EXPECT_EQ(recorder.count(), 1);
    moved(*cursor, dragTo(start + VGuiPoint(20, 10)));
    EXPECT_EQ(recorder.count(), 2);
    EXPECT_EQ(cursor->lastPointer, start + VGuiPoint(20, 10));
}

TEST_F(DragTest, AnInterpolatingConstrainedCursorPlacesItsAnchorByTheStoredFraction)
{
    auto* plot = addPlot(along(10, slope), 4);
    auto* cursor = keep(new ConstrainedDrag(graph, true, false, kConstrainedVertical));
    const VGuiPoint start = over(4.3);
    down(*cursor, pressOn(start));
    EXPECT_EQ(cursor->anchorIndex, 4);
    const VGuiPoint pa = sampleAt(plot->data, 4);
    const VGuiPoint pb = sampleAt(plot->data, 5);
    // The fraction is the press's horizontal place between samples 4 and 5, about 10.5 of 35
    // pixels, or 0.3. It is stored unrounded, so the anchor can be worked out again from the two
    // samples.
    const double f = (start.x - pa.x) / (pb.x - pa.x);
    EXPECT_EQ(cursor->anchorFraction, f);
    const VGuiPoint pointer = start + VGuiPoint(0, -30);
    moved(*cursor, dragTo(pointer));
    // The anchor is cut to whole pixels, not rounded: an x of about 190.5 becomes 190. The
    // pointer's travel of -30 is then added to this truncated y.
    const VGuiPoint anchor(std::trunc((pb.x - pa.x) * f + pa.x), std::trunc(f * (pb.y - pa.y) + pa.y));
    EXPECT_EQ(cursor->anchorPoint, anchor);
    EXPECT_EQ(cursor->foundPoint, VGuiPoint(anchor.x, anchor.y + pointer.y - start.y));
    up(*cursor, releaseOn(start));
}

// --- Drawing and the followed plot.

TEST_F(DragTest, TheCursorDrawsCrosshairsAtTheAnchorAndTheDisplayedPoint)
{
    auto* plot = addPlot(along(10, slope), 4);
    // Each arm is 6 points long, converted to pixels at the current scale and cut to a whole
    // number.
    const int s = static_cast<int>(VGuiDpiScale().pointsToPixels(6.0));
    for (bool showAnchor : {false, true})
    {
        SCOPED_TRACE(showAnchor);
        auto* cursor = keep(new DataDrag(graph, false, showAnchor));
        down(*cursor, pressOn(over(2.0)));
        moved(*cursor, dragTo(over(6.0)));
        ASSERT_TRUE(cursor->shown);

        // The anchor's crosshair comes first in the group and the displayed point's second. The
        // loop pairs objects with centres by position, so the count is asserted before centres is
        // indexed. Press and move use different samples, 2 and 6, to keep the two apart.
        std::vector<VGuiPoint> centres;
        if (showAnchor)
            centres.push_back(sampleAt(plot->data, 2));
        centres.push_back(sampleAt(plot->data, 6));
        ASSERT_EQ(cursor->group.count(), static_cast<int64_t>(centres.size()));
        VGuiGfxObjectListIter iter(cursor->group.children());
        size_t k = 0;
        for (VGuiGfxObject* object = iter.first(); object; object = iter.next(), ++k)
        {
            auto* line = dynamic_cast<VGuiGfxPolyline*>(object);
            ASSERT_NE(line, nullptr);
            const VGuiPoint c = centres[k];
            // One polyline draws the whole cross: top, bottom, back to the centre, then left and
            // right. Without the stop at the centre, a diagonal would join the bottom to the left
            // end.
            const VGuiPoint expected[5] = {c + VGuiPoint(0, -s), c + VGuiPoint(0, s), c, c + VGuiPoint(-s, 0),
                                           c + VGuiPoint(s, 0)};
            ASSERT_EQ(line->pointCount(), 5);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(line->point(i), expected[i]) << i;
            EXPECT_EQ(line->frameColour(), VGuiGraphCursorColour::Colour);
            EXPECT_EQ(line->fillColour(), VGuiColour(0, 0, 0, 0));
            EXPECT_EQ(line->lineWidth(), 1.0);
        }
        EXPECT_EQ(cursor->extent, cursor->group.extent());
        up(*cursor, releaseOn(over(6.0)));
    }
}

TEST_F(DragTest, FocusColourIsTheFollowedPlotsLineColour)
{
    auto* plot = addPlot(along(10, slope), 4);
    plot->properties()->lineColour = VGuiColour(12, 34, 56, 255);
    auto* cursor = keep(new DataDrag(graph, false, false));
    VGuiColour colour(1, 1, 1, 1);
    EXPECT_TRUE(cursor->focusColour(colour));
    EXPECT_EQ(colour, VGuiColour(12, 34, 56, 255));

    // Without properties there is no line colour to give. The colour is reset first, so the last
    // check shows that a false return leaves the caller's value untouched.
    plot->properties(nullptr);
    colour = VGuiColour(1, 1, 1, 1);
    EXPECT_FALSE(cursor->focusColour(colour));
    EXPECT_EQ(colour, VGuiColour(1, 1, 1, 1));
}

TEST_F(DragTest, APressOnAHiddenPlotTakesTheGraphsFocusAgain)
{
    auto* first = addPlot(along(10, slope), 1);
    auto* second = addPlot(along(10, slope), 2);
    auto* cursor = keep(new DataDrag(graph, false, false));
    ASSERT_EQ(cursor->plot, first);
    // The flag is written directly, so the graph's focus is updated by hand before the press. The
    // cursor itself takes the new focus when it is pressed.
    first->visible_ = false;
    graph->focus_.update();
    down(*cursor, pressOn(over(3.0)));
    EXPECT_EQ(cursor->plot, second);
    EXPECT_EQ(cursor->focusId(), 2);
    // The counts show that the cursor's reference moved along with it: the first set is held by
    // its plot alone, the second by its plot and the cursor.
    EXPECT_EQ(refs(first->data), 1);
    EXPECT_EQ(refs(second->data), 2);
    up(*cursor, releaseOn(over(3.0)));
}

} // namespace
} // namespace vgui_datacursor_test
