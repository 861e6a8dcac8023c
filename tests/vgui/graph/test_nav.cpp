// Between graph space and pixels: mapping, visibility, clipping, zoom and
// pan; and the dispatch of events to elements, markers and the cursor.
#include "graph_fixture.h"

namespace vgui_graph_test {
namespace {

// A 400 by 300 frame at (0, 0) with the origin at its bottom-left corner;
// the x axis shows [0, 400] and the y axis [0, 300], so a value is its
// pixel distance from the origin.
class NavTest : public GraphTest
{
protected:
    // Steps run in this order because each reads what the one before left: layOut works from the
    // layout and the axes, and show is handed graph->origin, which has to be in place by then.
    void SetUp() override
    {
        GraphTest::SetUp();
        graph->open();
        graph->layout = VGuiRect(0, 0, 400, 300);
        x = new FakeAxis("x", &log, true);
        y = new FakeAxis("y", &log, false);
        graph->replaceAxis(&graph->xAxis, x, nullptr, 0, false);
        graph->replaceAxis(&graph->yAxis, y, nullptr, 0, false);
        // The graph holds its own reference to each axis, so x and y stay usable after these
        // releases, but only as borrowed pointers. A test that replaces an axis must not touch the
        // old pointer afterwards.
        x->release();
        y->release();
        graph->layOut();
        x->show(0, 400, graph->origin, VGuiPoint(400, 300));
        y->show(0, 300, graph->origin, VGuiPoint(0, 0));
        // The maximum comes first, then the minimum. The graph's range is set to the same numbers
        // the axes show, since zoom and pan are checked against the graph while mapping goes
        // through the axes.
        graph->range(VGuiGraphPoint(400, 300, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint());
        // Setting up marks changes too. Clearing them here lets a test compare the mask with
        // exactly what its own call has set.
        graph->changes = 0;
    }

    FakeAxis* x = nullptr;
    FakeAxis* y = nullptr;
};

// One zoom gesture and its expected outcome. Equal a and b stand for a click, different ones for
// the two ends of a drag, in either order.
struct ZoomCase
{
    const char* what;
    bool in;
    VGuiPoint a, b;
    VGuiRect window; // the pixel window that fills the frame afterwards
};

void PrintTo(const ZoomCase& c, std::ostream* os)
{
    *os << c.what;
}

class ZoomTest : public NavTest, public ::testing::WithParamInterface<ZoomCase>
{
};

// The expected window is written in pixels with y growing downwards, while the range grows
// upwards, so top and bottom swap roles. For "click in", top 44 gives a y maximum of 256 and
// bottom 256 gives a y minimum of 44.
TEST_P(ZoomTest, TheWindowBecomesTheRange)
{
    const ZoomCase c = GetParam();
    SCOPED_TRACE(c.what);
    if (c.in)
        graph->zoomIn(c.a, c.b);
    else
        graph->zoomOut(c.a, c.b);
    // x values are pixels; y values grow upwards from the bottom at 300.
    EXPECT_EQ(graph->minimum().x, c.window.left);
    EXPECT_EQ(graph->maximum().x, c.window.right);
    EXPECT_EQ(graph->maximum().y, 300 - c.window.top);
    EXPECT_EQ(graph->minimum().y, 300 - c.window.bottom);
    // There is no z axis, so z has to keep its old value, and the mask below must hold the x and y
    // bits alone.
    EXPECT_EQ(graph->minimum().z, 0);
    EXPECT_EQ(graph->changes, kGraphChangeXAxis | kGraphChangeYAxis);
}

// A click in keeps trunc(400 * 0.707) = 282 by trunc(300 * 0.707) = 212 pixels about the point:
// 200 - 141 = 59 to 341. A drag with one side of 10 pixels or less is treated as a click at its
// middle, here (150, 102.5) and (105, 150). A drag out grows each side by frame / drag: 400 * 400
// / 100 = 1600 wide and 300 * 300 / 60 = 1500 high, centred on (150, 130), which gives -650 to 950
// and -620 to 880.
INSTANTIATE_TEST_SUITE_P(
    Windows, ZoomTest,
    ::testing::Values(ZoomCase{"click in", true, {200, 150}, {200, 150}, {59, 44, 341, 256}},
                      ZoomCase{"click out", false, {200, 150}, {200, 150}, {-82, -62, 483, 362}},
                      ZoomCase{"drag in", true, {100, 100}, {200, 160}, {100, 100, 200, 160}},
                      ZoomCase{"drag in, reversed", true, {200, 160}, {100, 100}, {100, 100, 200, 160}},
                      ZoomCase{"short drag is a click", true, {100, 100}, {200, 105}, {9, -3.5, 291, 208.5}},
                      ZoomCase{"narrow drag is a click", true, {100, 100}, {110, 200}, {-36, 44, 246, 256}},
                      ZoomCase{"drag out", false, {100, 100}, {200, 160}, {-650, -620, 950, 880}}));

TEST_F(NavTest, ZoomOnAFrameWithoutWidthOrHeightChangesNothing)
{
    // No width, no height, and neither: a pixel window cannot be turned into a share of such a
    // frame, so both the drag in and the click out have to leave range and change mask alone.
    for (const VGuiRect& collapsed : {VGuiRect(100, 0, 100, 300), VGuiRect(0, 50, 400, 50), VGuiRect()})
    {
        graph->frame = collapsed;
        graph->zoomIn(VGuiPoint(10, 10), VGuiPoint(100, 100));
        graph->zoomOut(VGuiPoint(10, 10), VGuiPoint(10, 10));
        EXPECT_EQ(graph->maximum(), VGuiGraphPoint(400, 300, 0));
        EXPECT_EQ(graph->minimum(), VGuiGraphPoint(0, 0, 0));
        EXPECT_EQ(graph->changes, 0);
    }
}

TEST_F(NavTest, ZoomOutOfATinyDragThatOverflowsChangesNothing)
{
    // Far wider than the 32-bit window a zoom can make.
    graph->frame = VGuiRect(0, 0, 4e9, 300);
    // Equal ends make this a click, which would widen the 4e9 pixels by about 1.414 to some 5.7e9,
    // past the 32-bit limit of 2147483647. The zoom has to be dropped as a whole, with the y range
    // left alone as well.
    graph->zoomOut(VGuiPoint(0, 0), VGuiPoint(0, 0));
    EXPECT_EQ(graph->maximum(), VGuiGraphPoint(400, 300, 0));
    EXPECT_EQ(graph->changes, 0);
}

TEST_F(NavTest, ZoomAndPanUpdateTheDecibelSpans)
{
    // Pixel rows 100 and 160 are the y values 200 and 140. The window stays clear of zero on both
    // axes, so each ratio of maximum to minimum is finite: about 6.02 dB for x and 3.10 dB for y.
    graph->zoomIn(VGuiPoint(100, 100), VGuiPoint(200, 160));
    // max/min of x 200/100 and of y 200/140, at 20 dB per decade.
    EXPECT_NEAR(x->maximumDbSpan, 20 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(y->maximumDbSpan, 20 * std::log10(200.0 / 140.0), 1e-9);
}

TEST_F(NavTest, PanMovesALinearAxisByTheDrag)
{
    live();
    x->nextExtent = VGuiRect(0, 300, 400, 320);
    graph->changes = 0;
    // Cleared so that the count at the end covers the pans alone. A drag of zero length must
    // neither mark a change nor cause a repaint.
    callbacks.clear();
    graph->pan(VGuiPoint(100, 100), VGuiPoint(100, 100));
    EXPECT_EQ(graph->changes, 0);
    EXPECT_TRUE(callbacks.empty());

    // The content follows the pointer, so the range moves against it. 50 pixels to the right lower
    // x from [0, 400] to [-50, 350], and 20 pixels up lower y from [0, 300] to [-20, 280]. Both
    // axes together cause one callback.
    graph->pan(VGuiPoint(100, 100), VGuiPoint(150, 80));
    EXPECT_EQ(graph->maximum(), VGuiGraphPoint(350, 280, 0));
    EXPECT_EQ(graph->minimum(), VGuiGraphPoint(-50, -20, 0));
    EXPECT_EQ(callbacks.size(), 1u);
}

TEST_F(NavTest, PanOnALogScaleAxisScalesTheAxissOwnRange)
{
    // From here on x no longer refers to an axis of the graph, and the test works with logX
    // instead.
    graph->replaceAxis(&graph->xAxis, nullptr, nullptr, 0, false);
    auto* logX = new FakeAxis("logX", &log, true, true);
    graph->replaceAxis(&graph->xAxis, logX, nullptr, 0, false);
    logX->release();
    // Shows three decades on 300 pixels; the graph's own minimum (0) is
    // not what the axis was given.
    logX->show(1, 1000, graph->origin, VGuiPoint(300, 300));
    // The minimum of 0 is deliberate: multiplying it by any factor would leave 0, so the result of
    // 10 below can only come from the 1 that the axis shows.
    graph->range(VGuiGraphPoint(1000, 300, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
    // One decade to the left.
    graph->pan(VGuiPoint(200, 150), VGuiPoint(100, 150));
    // 100 of 300 pixels are one of the three decades, so a drag to the left multiplies both bounds
    // by 10: 1 to 1000 becomes 10 to 10000. The span stays 20 * log10(10000 / 10) = 60 dB, and y
    // keeps its maximum because the drag has no vertical part.
    EXPECT_NEAR(graph->maximum().x, 10000, 1e-9);
    EXPECT_NEAR(graph->minimum().x, 10, 1e-12);
    EXPECT_EQ(graph->maximum().y, 300);
    EXPECT_NEAR(logX->maximumDbSpan, 60, 1e-9);
}

TEST_F(NavTest, InverseMapTakesEachComponentFromItsAxis)
{
    // Starting from 9 in each component shows that all three are written: x and y from their axes
    // (300 - 200 = 100 for y), and z as 0 because it has no axis.
    VGuiGraphPoint p(9, 9, 9);
    graph->inverseMap(p, VGuiPoint(100, 200));
    EXPECT_EQ(p, VGuiGraphPoint(100, 100, 0));
}

TEST_F(NavTest, MapStopsAtTheFirstValueOutsideUnlessForced)
{
    // The old pixel must not leak into the result: mapping starts over from the origin (0, 300)
    // each time.
    VGuiPoint pixel(5, 5);
    graph->map(pixel, VGuiGraphPoint(100, 50, 0), false);
    EXPECT_EQ(pixel, VGuiPoint(100, 250));

    // 500 is beyond the 400 shown. Its x offset is still added, but the y offset of -50 is
    // skipped, so an unforced result for a point outside is not its true position.
    graph->map(pixel, VGuiGraphPoint(500, 50, 0), false);
    EXPECT_EQ(pixel, VGuiPoint(500, 300)); // the origin plus the x offset only
    graph->map(pixel, VGuiGraphPoint(500, 50, 0), true);
    EXPECT_EQ(pixel, VGuiPoint(500, 250));

    // Without an x axis nothing is added unless forced.
    graph->replaceAxis(&graph->xAxis, nullptr, nullptr, 0, false);
    graph->map(pixel, VGuiGraphPoint(100, 50, 0), false);
    EXPECT_EQ(pixel, VGuiPoint(0, 300));
    graph->map(pixel, VGuiGraphPoint(100, 50, 0), true);
    EXPECT_EQ(pixel, VGuiPoint(0, 250));
}

TEST_F(NavTest, VisibleTestsEachPresentAxisWithItsBoundsIncluded)
{
    // z is far out at 1e9 but has no axis to be tested against, and 0 and 300 lie exactly on their
    // bounds.
    EXPECT_TRUE(graph->visible(VGuiGraphPoint(0, 300, 1e9)));
    EXPECT_FALSE(graph->visible(VGuiGraphPoint(-0.001, 10, 0)));
    EXPECT_FALSE(graph->visible(VGuiGraphPoint(10, 300.5, 0)));
    EXPECT_TRUE(graph->visible(x, 400));
    // A range shown in reverse counts the same.
    x->displayMinimum = 400;
    x->displayMaximum = 0;
    EXPECT_TRUE(graph->visible(x, 10));
    EXPECT_FALSE(graph->visible(x, 401));

    // With no axis left there is nothing to fail against, so a point anywhere counts as visible.
    graph->replaceAxis(&graph->xAxis, nullptr, nullptr, 0, false);
    graph->replaceAxis(&graph->yAxis, nullptr, nullptr, 0, false);
    EXPECT_TRUE(graph->visible(VGuiGraphPoint(-1e9, 1e9, 0)));
}

// The expected ends apply to rejected segments too, because clip works in place and may have moved
// an end before a later axis rejects the segment.
struct ClipCase
{
    const char* what;
    VGuiGraphPoint a, b;
    bool kept;
    VGuiGraphPoint clippedA, clippedB;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.what;
}

class ClipTest : public NavTest, public ::testing::WithParamInterface<ClipCase>
{
protected:
    // Narrows x and y to [0, 10] to keep the arithmetic short. The z range is wide enough never to
    // cut a segment here, so z only shows that it is interpolated along with the others.
    void SetUp() override
    {
        NavTest::SetUp();
        x->show(0, 10, graph->origin, VGuiPoint(400, 300));
        y->show(0, 10, graph->origin, VGuiPoint(0, 0));
        auto* z = new FakeAxis("z", &log, false);
        graph->replaceAxis(&graph->zAxis, z, nullptr, 0, false);
        z->release();
        z->show(-100, 100, graph->origin, VGuiPoint(0, 0));
    }
};

TEST_P(ClipTest, SegmentsAreClippedAxisByAxis)
{
    const ClipCase c = GetParam();
    SCOPED_TRACE(c.what);
    // Copies, since clip overwrites its arguments and the case's own values should stay as given.
    VGuiGraphPoint a = c.a;
    VGuiGraphPoint b = c.b;
    EXPECT_EQ(graph->clip(a, b), c.kept);
    EXPECT_EQ(a, c.clippedA);
    EXPECT_EQ(b, c.clippedB);
}

// Reversed case: from x 15 to -5, the bound 10 is reached after 5 / 20 = 1/4 of the way, giving y
// 1 and z 2, and the bound 0 after 3/4, giving 3 and 6. Equal x values leave no slope to divide
// by, so such a segment is kept or dropped as it is. In "across x, then out of y" the first end
// has already become (0, 25, 0) when y rejects the segment, so ends must not be used after a false
// result.
INSTANTIATE_TEST_SUITE_P(
    Segments, ClipTest,
    ::testing::Values(ClipCase{"x from -5 to 5", {-5, 0, 0}, {5, 10, 2}, true, {0, 5, 1}, {5, 10, 2}},
                      ClipCase{"beyond the x range", {12, 1, 1}, {20, 2, 2}, false, {12, 1, 1}, {20, 2, 2}},
                      ClipCase{"equal x inside", {3, 1, 1}, {3, 4, 2}, true, {3, 1, 1}, {3, 4, 2}},
                      ClipCase{"equal x outside", {11, 1, 1}, {11, 4, 2}, false, {11, 1, 1}, {11, 4, 2}},
                      ClipCase{"reversed, across both x bounds", {15, 0, 0}, {-5, 4, 8}, true, {10, 1, 2},
                               {0, 3, 6}},
                      ClipCase{"through y only", {1, -5, 0}, {3, 5, 0}, true, {2, 0, 0}, {3, 5, 0}},
                      ClipCase{"across x, then out of y", {-10, 20, 0}, {10, 30, 0}, false, {0, 25, 0},
                               {10, 30, 0}},
                      ClipCase{"on the bounds", {0, 10, 0}, {10, 0, 0}, true, {0, 10, 0}, {10, 0, 0}}));

TEST_F(NavTest, AClippedEndLiesExactlyOnTheBoundAndMapsAsInside)
{
    // Computed as b + s * d, the clipped x would come out as
    // 0.7000000000000001: past the bound, so mapping would stop after x.
    x->show(0, 0.7, graph->origin, VGuiPoint(400, 300));
    VGuiGraphPoint a(1.2, 100, 0);
    VGuiGraphPoint b(0.0, 200, 0);
    ASSERT_TRUE(graph->clip(a, b));
    // Compared exactly on purpose: a tolerance would accept the very overshoot this test is about.
    EXPECT_EQ(a.x, 0.7);
    EXPECT_TRUE(graph->visible(a));
    VGuiPoint pixel;
    // Must stay unforced. Forced mapping adds the y offset in any case and would hide an x just
    // past its bound. Here y is 200 - 100 * 0.7 / 1.2, about 141.7, so the pixel row is about
    // 158.3.
    graph->map(pixel, a, false);
    EXPECT_DOUBLE_EQ(pixel.x, 400);
    EXPECT_LT(pixel.y, 300 - 100); // the y offset was added
}

TEST_F(NavTest, WithoutAxesNothingIsClipped)
{
    graph->replaceAxis(&graph->xAxis, nullptr, nullptr, 0, false);
    graph->replaceAxis(&graph->yAxis, nullptr, nullptr, 0, false);
    VGuiGraphPoint a(-1e9, 0, 0);
    VGuiGraphPoint b(1e9, 1, 1);
    EXPECT_TRUE(graph->clip(a, b));
    EXPECT_EQ(a, VGuiGraphPoint(-1e9, 0, 0));
    // The overload for a single axis accepts a null axis and keeps the segment.
    EXPECT_TRUE(graph->clip(nullptr, a.x, a.y, a.z, b.x, b.y, b.z));
}

// --- Event dispatch.

// Elements e1 and e2 (listed e2, e1), markers m1 and m2, and a cursor.
class DispatchTest : public GraphTest
{
protected:
    // Unlike the axes of NavTest, the receivers keep the test's own reference until TearDown, so
    // their counts can be read at any time. The counts are recorded only once everything is
    // registered, and the log is cleared last to drop what registration wrote.
    void SetUp() override
    {
        GraphTest::SetUp();
        e1 = add(new FakeElement("e1", &log));
        e2 = add(new FakeElement("e2", &log));
        m1 = new FakeMarker("m1", &log, graph);
        m2 = new FakeMarker("m2", &log, graph);
        graph->addMarker(m1);
        graph->addMarker(m2);
        cursor = new FakeCursor("cursor", &log, graph);
        graph->graphCursor(cursor);
        m2->visible_ = false; // hidden receivers get events too
        for (OsiReferenceCount* r : receivers())
            before.push_back(refs(r));
        log.clear();
    }
    void TearDown() override
    {
        for (OsiReferenceCount* r : receivers())
            r->release();
        GraphTest::TearDown();
    }
    FakeElement* add(FakeElement* element)
    {
        graph->addElement(element);
        return element;
    }
    // Built afresh from the members on each call, in a fixed order that counts() and before share
    // by index. A test that swaps a member has to take before again.
    std::vector<OsiReferenceCount*> receivers() const { return {e1, e2, m1, m2, cursor}; }
    std::vector<int32_t> counts() const
    {
        std::vector<int32_t> out;
        for (OsiReferenceCount* r : receivers())
            out.push_back(refs(r));
        return out;
    }
    // Sends a left press and returns true when no receiver stopped it.
    bool down()
    {
        VSTGUI::CPoint where(10, 10);
        return graph->onMouseDownEvent(where, VSTGUI::CButtonState(VSTGUI::kLButton), nullptr);
    }

    FakeElement* e1 = nullptr;
    FakeElement* e2 = nullptr;
    FakeMarker* m1 = nullptr;
    FakeMarker* m2 = nullptr;
    FakeCursor* cursor = nullptr;
    std::vector<int32_t> before;
};

TEST_F(DispatchTest, EveryEventReachesElementsNewestFirstThenMarkersThenTheCursor)
{
    VstKeyCode key = vstgui_standin::virtualKey(VKEY_ESCAPE);
    VSTGUI::CPoint where(1, 2);
    const VSTGUI::CButtonState buttons(VSTGUI::kLButton);
    const VSTGUI::CMouseWheelAxis axis = VSTGUI::kMouseWheelAxisY;
    const float distance = 1.0f;
    // The lambdas hold references to the locals above and run only within this test. Each returns
    // the graph's own answer, where true means the event was let through.
    const std::vector<std::pair<std::string, std::function<bool()>>> events = {
        {"keyDown", [&] { return graph->onKeyDownEvent(key, nullptr); }},
        {"keyUp", [&] { return graph->onKeyUpEvent(key, nullptr); }},
        {"down", [&] { return graph->onMouseDownEvent(where, buttons, nullptr); }},
        {"up", [&] { return graph->onMouseUpEvent(where, buttons, nullptr); }},
        {"moved", [&] { return graph->onMouseMovedEvent(where, buttons, nullptr); }},
        {"entered", [&] { return graph->onMouseEnteredEvent(where, buttons, nullptr); }},
        {"exited", [&] { return graph->onMouseExitedEvent(where, buttons, nullptr); }},
        {"cancelled", [&] { return graph->onMouseCancelledEvent(nullptr); }},
        {"wheel", [&] { return graph->onMouseWheelEvent(where, axis, distance, buttons, nullptr); }},
    };
    for (const auto& event : events)
    {
        SCOPED_TRACE(event.first);
        log.clear();
        EXPECT_TRUE(event.second());
        const std::string& k = event.first;
        EXPECT_EQ(log.events, (std::vector<std::string>{k + " e2", k + " e1", k + " m1", k + " m2", k + " cursor"}));
        // Dispatch takes a reference to each receiver for the duration of the event; equal counts
        // show that each one was given back.
        EXPECT_EQ(counts(), before);
    }
}

TEST_F(DispatchTest, AReceiverThatStopsTheEventHidesItFromTheRest)
{
    m1->result = false;
    EXPECT_FALSE(down());
    EXPECT_EQ(log.events, (std::vector<std::string>{"down e2", "down e1", "down m1"}));
    // Those that were not called were released all the same.
    EXPECT_EQ(counts(), before);

    log.clear();
    m1->result = true;
    // The cursor comes last, so all five are called, yet its refusal still decides the result.
    cursor->result = false;
    EXPECT_FALSE(down());
    EXPECT_EQ(log.events.size(), 5u);
}

TEST_F(DispatchTest, TheNotifyFlagIsSharedByAllReceiversOfOneEvent)
{
    // e1 clears the flag during its own turn, so its own entry and that of e2 before it carry no
    // mark, while the three after it do.
    e1->clearNotify = true;
    EXPECT_TRUE(down());
    EXPECT_EQ(log.events, (std::vector<std::string>{"down e2", "down e1", "down m1 (no notify)",
                                                    "down m2 (no notify)", "down cursor (no notify)"}));
    // Each event starts with it set.
    log.clear();
    e1->clearNotify = false;
    down();
    EXPECT_EQ(log.events.front(), "down e2");
    EXPECT_EQ(log.events.back(), "down cursor");
}

TEST_F(DispatchTest, AnElementAddedDuringAnEventDoesNotGetIt)
{
    FakeElement* late = nullptr;
    // The receivers are collected before the first one is called, so an addition made in e2's turn
    // comes too late for this event. The check for null matters because this handler runs again on
    // the second press and would otherwise add another element.
    e2->onEvent = [&] {
        if (!late)
            late = add(new FakeElement("late", &log));
    };
    down();
    EXPECT_EQ(log.count("down late"), 0);
    log.clear();
    down();
    EXPECT_EQ(log.events.front(), "down late");
    // late is not among receivers(), so TearDown does not drop the test's reference to it.
    late->release();
}

TEST_F(DispatchTest, AnElementRemovedDuringAnEventStaysAliveUntilItsTurn)
{
    // Only the graph holds e1 now; e2 removes it before e1's turn.
    FakeElement* doomed = e1;
    e1 = add(new FakeElement("stand-in", &log));
    before = counts();
    doomed->release();
    // Removal drops the graph's reference and leaves the one taken for the event, so e1 is still
    // called and is deleted right after its turn. doomed dangles from then on, and with this
    // handler in place the test must send no second event.
    e2->onEvent = [&] { graph->removeElement(doomed); };
    log.clear();
    EXPECT_TRUE(down());
    // e1's place was fixed when the event arrived.
    EXPECT_EQ(log.events, (std::vector<std::string>{"down stand-in", "down e2", "register e1 null", "down e1",
                                                    "delete e1", "down m1", "down m2", "down cursor"}));
    EXPECT_EQ(counts(), before);
}

TEST_F(DispatchTest, AGraphWithNoReceiversLetsEveryEventGo)
{
    // A graph of its own, since the fixture's already has receivers. With nobody to refuse an
    // event, the answer is true.
    auto* empty = new TestGraph(&log);
    VSTGUI::CPoint where(0, 0);
    VstKeyCode key {};
    EXPECT_TRUE(empty->onMouseDownEvent(where, VSTGUI::CButtonState(), nullptr));
    EXPECT_TRUE(empty->onKeyDownEvent(key, nullptr));
    EXPECT_TRUE(empty->onMouseCancelledEvent(nullptr));
    empty->release();
}

TEST_F(DispatchTest, QueueEventObjectsHoldsAReferenceToEachReceiver)
{
    VGuiGraphElementQueue queue;
    graph->queueEventObjects(queue);
    EXPECT_EQ(queue.count(), 5);
    std::vector<int32_t> raised;
    for (int32_t n : before)
        raised.push_back(n + 1);
    EXPECT_EQ(counts(), raised);
    std::vector<VGuiGraphElement*> order;
    // pop hands the queue's reference to the caller, who has to release it, and returns null once
    // the queue is empty. The pointers kept in order stay valid for the comparison because the
    // test and the graph still hold the receivers.
    while (VGuiGraphElement* e = queue.pop())
    {
        order.push_back(e);
        e->release();
    }
    EXPECT_EQ(order, (std::vector<VGuiGraphElement*>{e2, e1, m1, m2, cursor}));
    EXPECT_EQ(counts(), before);
}

} // namespace
} // namespace vgui_graph_test
