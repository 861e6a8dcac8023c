// The update cycle: opening and brackets, what is realized when, the dirty
// rectangle and the owner's callback, the background, the order of drawing,
// the offscreen bitmap, the shared properties and the element operations
// that work through the graph.
#include "graph_fixture.h"

#include "vstgui/testing/fixtures.h"

namespace vgui_graph_test {
namespace {

using UpdateTest = GraphTest;

// All change bits start set, so the first redraw after opening realizes everything. The two grids
// exist from the start, while axes, cursor and bitmap are absent until they are given.
TEST_F(UpdateTest, ANewGraphIsClosedInvisibleAndHasEverythingPending)
{
    EXPECT_FALSE(graph->opened);
    EXPECT_FALSE(graph->visible_);
    EXPECT_EQ(graph->changes, kGraphChangeAll);
    EXPECT_EQ(graph->autoScaleMode, 63);
    EXPECT_TRUE(graph->autoScaling);
    EXPECT_FALSE(graph->showGrids);
    EXPECT_EQ(graph->updateDepth, 0u);
    ASSERT_NE(graph->xGrid, nullptr);
    ASSERT_NE(graph->yGrid, nullptr);
    EXPECT_EQ(graph->xGrid->properties(), graph->gridProperties());
    EXPECT_EQ(graph->yGrid->properties(), graph->gridProperties());
    // The graph and both grids share the grid properties.
    EXPECT_EQ(refs(graph->gridProperties()), 3);
    EXPECT_EQ(refs(graph->axisProperties()), 1);
    EXPECT_EQ(refs(graph->frameProperties()), 1);
    EXPECT_EQ(refs(graph->markerProperties()), 1);
    EXPECT_EQ(graph->xAxis, nullptr);
    EXPECT_EQ(graph->cursor, nullptr);
    EXPECT_EQ(graph->offscreen, nullptr);
}

// open() reports the step from closed to open, so a second call returns false. It also lifts a
// suspension set beforehand.
TEST_F(UpdateTest, OpenSucceedsOnceAndClearsSuspended)
{
    graph->suspended = true;
    EXPECT_TRUE(graph->open());
    EXPECT_FALSE(graph->suspended);
    EXPECT_FALSE(graph->open());
}

TEST_F(UpdateTest, ANeverOpenedGraphQueuesNothingAndNeverDraws)
{
    graph->visible_ = true;
    // With the graph visible and a bitmap in place, being closed is the one thing left that holds
    // the drawing back.
    graph->offscreen = RecordingOffscreen::create(100, 100);
    auto* element = new FakeElement("e", &log);
    graph->realize(element);
    EXPECT_FALSE(element->queued);
    // A refused element is neither marked as queued nor given a reference, so the creator's is
    // still the only one.
    EXPECT_EQ(refs(element), 1);

    graph->beginUpdate();
    // A closed graph does not count brackets, so the endUpdate below has nothing to close and must
    // not draw.
    EXPECT_EQ(graph->updateDepth, 0u);
    graph->invalidateExtent(VGuiRect(0, 0, 10, 10));
    graph->endUpdate();
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(screen().recorder().count("beginDraw"), 0);
    element->release();
}

TEST_F(UpdateTest, NestedBracketsDrawOnceWhenTheOutermostCloses)
{
    live();
    // live() leaves all change bits pending. Clearing them here and in the tests below leaves what
    // the test itself invalidates as the one reason to redraw.
    graph->changes = 0;
    graph->beginUpdate();
    // The depth goes 1, 2, 1, 0, and the redraw belongs to the step from 1 to 0. The rectangle
    // waits in dirty until then.
    graph->beginUpdate();
    graph->invalidateExtent(VGuiRect(10, 10, 20, 20));
    graph->endUpdate();
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(graph->updateDepth, 1u);
    graph->endUpdate();
    EXPECT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(graph->updateDepth, 0u);
    EXPECT_EQ(log.count("background"), 1);
}

TEST_F(UpdateTest, AnUnmatchedEndIsIgnored)
{
    live();
    graph->changes = 0;
    graph->invalidateExtent(VGuiRect(10, 10, 20, 20));
    // The depth is unsigned, so counting down from 0 would wrap and later brackets would not get
    // back to 0. The unmatched call also starts no redraw, though a rectangle is pending.
    graph->endUpdate();
    EXPECT_EQ(graph->updateDepth, 0u);
    EXPECT_TRUE(callbacks.empty());

    // Still drawing: one bracket, one redraw.
    graph->beginUpdate();
    graph->endUpdate();
    EXPECT_EQ(callbacks.size(), 1u);
}

TEST_F(UpdateTest, ABracketBegunBeforeOpenAndEndedAfterItChangesNothing)
{
    // Begun while closed, this bracket is not counted. The endUpdate after live() is therefore
    // unmatched, and the rectangle waits for the next complete bracket.
    graph->beginUpdate();
    live();
    graph->changes = 0;
    graph->invalidateExtent(VGuiRect(1, 1, 2, 2));
    graph->endUpdate();
    EXPECT_EQ(graph->updateDepth, 0u);
    EXPECT_TRUE(callbacks.empty());
    update();
    EXPECT_EQ(callbacks.size(), 1u);
}

TEST_F(UpdateTest, BracketsOpenedWhileTheGraphRedrawsOnlyNest)
{
    live();
    graph->changes = 0;
    auto* element = new FakeElement("e", &log);
    element->nextExtent = VGuiRect(0, 0, 5, 5);
    // Runs inside the redraw, where the outer bracket is still open. The inner endUpdate only
    // lowers the depth, so it cannot start a second redraw from within the first.
    element->onRealize = [&] {
        graph->beginUpdate();
        graph->invalidateExtent(VGuiRect(30, 30, 40, 40));
        graph->endUpdate();
    };
    // On a live graph adding an element is an update of its own: it is realized and drawn before
    // the call returns. The new extent and the one from the callback join to (0, 0, 40, 40), which
    // is then widened by one pixel.
    graph->addElement(element);
    EXPECT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(log.count("realize e"), 1);
    EXPECT_EQ(graph->updateDepth, 0u);
    // The rectangle invalidated inside the redraw is part of it.
    EXPECT_EQ(callbacks[0], VGuiRect(-1, -1, 41, 41));
    element->release();
}

TEST_F(UpdateTest, AChangeWhileInvisibleIsDrawnOnceTheGraphIsShown)
{
    live();
    graph->visible_ = false;
    graph->changes = 0;
    auto* element = new FakeElement("e", &log);
    element->nextExtent = VGuiRect(10, 10, 20, 20);
    graph->addElement(element);
    graph->invalidateExtent(VGuiRect(50, 50, 60, 60));
    update();
    EXPECT_TRUE(callbacks.empty());
    // The element stays in the queue and the rectangle stays in dirty, so hiding the graph puts
    // the work off without losing it.
    EXPECT_TRUE(element->queued);
    EXPECT_EQ(log.count("realize e"), 0);

    graph->visible_ = true;
    update();
    EXPECT_FALSE(element->queued);
    EXPECT_EQ(log.count("realize e"), 1);
    EXPECT_EQ(log.count("draw e"), 1);
    ASSERT_EQ(callbacks.size(), 1u);
    // The element's extent is added when it is realized and joins the waiting one: (10, 10, 20,
    // 20) and (50, 50, 60, 60) give (10, 10, 60, 60), widened by one pixel on each side.
    EXPECT_EQ(callbacks[0], VGuiRect(9, 9, 61, 61));
    element->release();
}

TEST_F(UpdateTest, SuspendedGraphKeepsWhatIsPending)
{
    live();
    // Set after live(), since opening the graph clears it.
    graph->suspended = true;
    graph->invalidateExtent(VGuiRect(1, 1, 2, 2));
    update();
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(graph->changes, kGraphChangeAll);
    // Still the rectangle as given: the widening to whole pixels belongs to the redraw, which has
    // not taken place.
    EXPECT_EQ(graph->dirty, VGuiRect(1, 1, 2, 2));
}

TEST_F(UpdateTest, TheDirtyRectangleIsWidenedToWholePixelsAndReported)
{
    RecordingOffscreen& offscreen = live();
    graph->changes = 0;
    graph->invalidateExtent(VGuiRect(10.2, 20.7, 30.1, 40.5));
    update();
    ASSERT_EQ(callbacks.size(), 1u);
    // Bounds are rounded outwards and one more pixel is added: 10.2 goes to 10 and then 9, 20.7 to
    // 20 and 19, 30.1 to 31 and 32, 40.5 to 41 and 42. The callback, lastUpdate and the clip must
    // agree on this rectangle, or the owner would copy another area than the one drawn.
    EXPECT_EQ(callbacks[0], VGuiRect(9, 19, 32, 42));
    EXPECT_EQ(graph->lastUpdate, VGuiRect(9, 19, 32, 42));
    EXPECT_EQ(offscreen.recorder().texts("setClipRect"), std::vector<std::string>{"setClipRect(9,19,32,42)"});
    EXPECT_EQ(offscreen.recorder().count("resetClipRect"), 1);
    EXPECT_TRUE(graph->dirty.isEmpty());
    // The draw calls sit inside one beginDraw and endDraw.
    const auto texts = offscreen.recorder().texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "beginDraw()");
    EXPECT_EQ(texts.back(), "endDraw()");
}

TEST_F(UpdateTest, ADirtyRectangleThatIsNotANumberRedrawsTheWholeExtent)
{
    live();
    graph->changes = 0;
    graph->extent_ = VGuiRect(0, 0, 100, 50);
    // Written straight into the field. Comparisons with NaN come out false, so such a rectangle
    // cannot be sorted into empty or not by its bounds; the graph's extent, widened by one pixel,
    // is drawn in its place and dirty is cleared.
    graph->dirty = VGuiRect(0, std::nan(""), 10, 10);
    update();
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0], VGuiRect(-1, -1, 101, 51));
    EXPECT_TRUE(graph->dirty.isEmpty());
}

TEST_F(UpdateTest, AnEmptyUpdateDrawsNothingAndCallsNoCallback)
{
    RecordingOffscreen& offscreen = live();
    graph->changes = 0;
    update();
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(log.count("background"), 0);
    // Drawing on the bitmap is opened and closed even with nothing to show, but no clip is set, as
    // there is no rectangle to clip to.
    EXPECT_EQ(offscreen.recorder().texts(), (std::vector<std::string>{"beginDraw()", "resetClipRect()", "endDraw()"}));
}

// A grey window background and the greys expected at the two ends of the gradient.
struct GradientCase
{
    uint8_t grey;
    uint8_t light;
    uint8_t dark;
};

void PrintTo(const GradientCase& c, std::ostream* os)
{
    *os << "grey " << int(c.grey);
}

class BackgroundGradientTest : public GraphTest, public ::testing::WithParamInterface<GradientCase>
{
};

TEST_P(BackgroundGradientTest, TheBackgroundIsAGradientOfTheWindowBackground)
{
    const GradientCase c = GetParam();
    RecordingOffscreen& offscreen = live();
    graph->changes = 0;
    graph->extent_ = VGuiRect(5, 6, 205, 106);
    graph->frameProperties()->windowBackground = VGuiColour(c.grey, c.grey, c.grey, 255);
    graph->invalidateExtent(VGuiRect(10, 10, 20, 20));
    update();
    const auto& records = offscreen.recorder().records();
    const auto gradient = std::find_if(records.begin(), records.end(),
                                       [](const RecordingDrawContext::Record& r) { return r.kind == "fillLinearGradient"; });
    ASSERT_NE(gradient, records.end());
    // Two stops of five numbers each (position, red, green, blue, alpha), followed by the start
    // and end points, which are opposite corners of the extent. The gradient follows the extent
    // and not the dirty (10, 10, 20, 20), so a part redrawn alone matches its surroundings.
    const std::vector<double> expected = {0.0,    double(c.light), double(c.light), double(c.light), 255.0, 1.0,
                                          double(c.dark), double(c.dark), double(c.dark), 255.0, 5.0, 6.0,
                                          205.0, 106.0};
    EXPECT_EQ(gradient->numbers, expected);
    EXPECT_NE(gradient->text.find("[R 5,6,205,106]"), std::string::npos) << gradient->text;
    EXPECT_NE(gradient->text.find("nonZero"), std::string::npos) << gradient->text;
}

// The values fit factors of 1.1 and 0.85 with the fraction dropped: 192 gives 211.2 and 163.2, and
// 240 gives 264, held at 255, and 204. Black stays black at both ends.
INSTANTIATE_TEST_SUITE_P(Lightness, BackgroundGradientTest,
                         ::testing::Values(GradientCase{192, 211, 163}, GradientCase{240, 255, 204},
                                           GradientCase{0, 0, 0}));

TEST_F(UpdateTest, WithoutFramePropertiesTheBackgroundIsLeftOut)
{
    RecordingOffscreen& offscreen = live();
    graph->changes = 0;
    // The window colour lives in these properties, so without them there is nothing to make the
    // gradient from. The rest of the redraw still runs and the owner is still called.
    graph->frameProperties(nullptr);
    EXPECT_EQ(graph->frameProperties(), nullptr);
    graph->invalidateExtent(VGuiRect(10, 10, 20, 20));
    update();
    EXPECT_EQ(offscreen.recorder().count("fillLinearGradient"), 0);
    EXPECT_EQ(callbacks.size(), 1u);
}

// What realize(context) realizes for each set of pending changes, in order.
struct RealizeCase
{
    VGuiGraphChanges changes;
    std::vector<std::string> realized;
};

void PrintTo(const RealizeCase& c, std::ostream* os)
{
    *os << "changes " << c.changes;
}

class RealizeOrderTest : public GraphTest, public ::testing::WithParamInterface<RealizeCase>
{
};

TEST_P(RealizeOrderTest, PendingChangesRealizeInTheirOrder)
{
    const RealizeCase c = GetParam();
    // Opened but not made live, so adding the parts below queues them and nothing is realized
    // before the test asks for it.
    graph->open();
    graph->replaceAxis(&graph->xAxis, new FakeAxis("x", &log, true), graph->xGrid, 0, false);
    graph->replaceAxis(&graph->yAxis, new FakeAxis("y", &log, false), graph->yGrid, 0, false);
    graph->replaceAxis(&graph->zAxis, new FakeAxis("z", &log, false), nullptr, 0, false);
    // The graph holds its own reference to each axis, so the creator's can go and the axes are
    // reached through the graph.
    graph->xAxis->release();
    graph->yAxis->release();
    graph->zAxis->release();
    auto* plot = new FakePlot("p", &log);
    auto* marker = new FakeMarker("m", &log, graph);
    auto* element = new FakeElement("e", &log);
    element->invalidateOn = kGraphChangeFrame;
    graph->addPlot(plot, false);
    graph->addMarker(marker);
    graph->addElement(element);
    // Drain what adding queued, without a redraw.
    while (VGuiGraphElement* queued = graph->realizeQueue.pop())
    {
        // pop hands over the reference the queue took, so it is released here. The mark has to be
        // cleared by hand, since an element still marked would not be queued again.
        queued->queued = false;
        queued->release();
    }
    log.clear();

    RecordingDrawContext* context = RecordingDrawContext::create();
    graph->changes = c.changes;
    // This overload works off the change bits and clears them. A free element is not realized here
    // but put in the queue if it answers to one of the bits, which is why e is missing from the
    // expected lists.
    graph->realize(context);
    EXPECT_EQ(log.starting("realize"), c.realized);
    EXPECT_EQ(graph->changes, 0);
    // The element asks to be realized again for frame changes only.
    EXPECT_EQ(element->queued, (c.changes & kGraphChangeFrame) != 0);

    context->forget();
    plot->release();
    marker->release();
    element->release();
}

// The order is frame, axes, plots, markers. An axis bit brings the plots and markers along after
// the axis, as their places depend on its scale. With everything pending, plots and markers are
// asked for several times over but realized once.
INSTANTIATE_TEST_SUITE_P(
    Changes, RealizeOrderTest,
    ::testing::Values(RealizeCase{kGraphChangeFrame, {"realizeFrame"}},
                      RealizeCase{kGraphChangePlots, {"realize p"}},
                      RealizeCase{kGraphChangeMarkers, {"realize m"}},
                      RealizeCase{kGraphChangePlots | kGraphChangeMarkers, {"realize p", "realize m"}},
                      RealizeCase{kGraphChangeXAxis, {"realize x", "realize p", "realize m"}},
                      RealizeCase{kGraphChangeYAxis, {"realize y", "realize p", "realize m"}},
                      RealizeCase{kGraphChangeZAxis, {"realize z", "realize p", "realize m"}},
                      RealizeCase{kGraphChangeAll,
                                  {"realizeFrame", "realize x", "realize y", "realize z", "realize p", "realize m"}}));

// The plots follow an axis that was realized, not the bare bit. With no axes set, the bits are
// used up and the plot is left alone.
TEST_F(UpdateTest, AnAxisBitWithoutItsAxisRealizesNoPlots)
{
    graph->open();
    auto* plot = new FakePlot("p", &log);
    graph->addPlot(plot, false);
    graph->realizeQueue.pop()->release();
    plot->queued = false;
    log.clear();
    RecordingDrawContext* context = RecordingDrawContext::create();
    graph->changes = kGraphChangeXAxis | kGraphChangeYAxis;
    graph->realize(context);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(graph->changes, 0);
    context->forget();
    plot->release();
}

TEST_F(UpdateTest, RealizeWithoutAContextOrWithoutChangesDoesNothing)
{
    graph->open();
    // realize is overloaded for contexts and elements, so a bare nullptr would be ambiguous.
    // Without a context the pending bits are kept for a later call.
    graph->realize(static_cast<VSTGUI::CDrawContext*>(nullptr));
    EXPECT_EQ(graph->changes, kGraphChangeAll);
    EXPECT_TRUE(log.events.empty());

    RecordingDrawContext* context = RecordingDrawContext::create();
    graph->changes = 0;
    graph->realize(context);
    EXPECT_TRUE(log.events.empty());
    context->forget();
}

TEST_F(UpdateTest, AnAxisIsGivenItsRangeAndItsAreaIsRedrawn)
{
    graph->open();
    auto* x = new FakeAxis("x", &log, true);
    auto* y = new FakeAxis("y", &log, false, true);
    x->nextExtent = VGuiRect(0, 100, 50, 120);
    y->nextExtent = VGuiRect(0, 0, 20, 100);
    graph->replaceAxis(&graph->xAxis, x, graph->xGrid, 0, false);
    graph->replaceAxis(&graph->yAxis, y, graph->yGrid, 0, false);
    graph->range(VGuiGraphPoint(10, 100, 0), VGuiGraphPoint(-5, -1, 0), VGuiGraphPoint(2, 0.5, 0));
    // Cleared after the set-up so that it collects only what realizing the axes adds.
    graph->dirty = VGuiRect();

    RecordingDrawContext* context = RecordingDrawContext::create();
    graph->changes = kGraphChangeXAxis | kGraphChangeYAxis;
    graph->realize(context);
    // The linear axis takes the range as it stands, the negative minimum included.
    EXPECT_EQ(x->maximum, 10);
    EXPECT_EQ(x->minimum, -5);
    EXPECT_EQ(graph->minimum().x, -5);
    // The log-scale axis gets the smallest positive value for a minimum
    // that is not positive, and the graph keeps what the axis made of it.
    EXPECT_EQ(y->maximum, 100);
    EXPECT_EQ(y->minimum, 0.5);
    EXPECT_EQ(graph->minimum().y, 0.5);
    // The union of the two new axis extents: (0, 100, 50, 120) and (0, 0, 20, 100).
    EXPECT_EQ(graph->dirty, VGuiRect(0, 0, 50, 120));
    context->forget();
    x->release();
    y->release();
}

TEST_F(UpdateTest, ShownGridsAddTheirAreaWhenTheirAxisIsRealized)
{
    graph->open();
    graph->showGrids = true;
    auto* x = new FakeAxis("x", &log, true);
    graph->replaceAxis(&graph->xAxis, x, graph->xGrid, 0, false);
    // The axis has no extent of its own here, so the grid's is the only area that can turn up in
    // dirty.
    graph->xGrid->extent = VGuiRect(100, 100, 200, 200);
    graph->dirty = VGuiRect();
    RecordingDrawContext* context = RecordingDrawContext::create();
    graph->changes = kGraphChangeXAxis;
    graph->realize(context);
    EXPECT_EQ(graph->dirty, VGuiRect(100, 100, 200, 200));
    context->forget();
    x->release();
}

TEST_F(UpdateTest, PlotsAreRedrawnOnlyWithinTheFrame)
{
    graph->open();
    graph->frame = VGuiRect(50, 50, 150, 150);
    auto* plot = new FakePlot("p", &log);
    graph->addPlot(plot, false);
    // The old extent has to be redrawn to wipe out the old curve, and the new one to show the new
    // curve. Within the frame these are (50, 50, 100, 100) and (120, 120, 150, 150), which join to
    // the whole frame.
    plot->extent = VGuiRect(0, 0, 100, 100);
    plot->nextExtent = VGuiRect(120, 120, 300, 300);
    graph->dirty = VGuiRect();
    RecordingDrawContext* context = RecordingDrawContext::create();
    graph->realizePlots(context);
    EXPECT_EQ(graph->dirty, VGuiRect(50, 50, 150, 150));
    context->forget();
    plot->release();
}

TEST_F(UpdateTest, ElementsQueuedWhileTheQueueDrainsAreRealizedInTheSameUpdate)
{
    live();
    graph->changes = 0;
    auto* first = new FakeElement("first", &log);
    auto* second = new FakeElement("second", &log);
    first->nextExtent = VGuiRect(0, 0, 10, 10);
    second->nextExtent = VGuiRect(20, 20, 30, 30);
    // The queue is read until it is empty, so an element added from inside a realize is still
    // reached. Its extent joins the same dirty rectangle, hence one callback with (0, 0, 30, 30)
    // widened by a pixel.
    first->onRealize = [&] { graph->realize(second); };
    graph->beginUpdate();
    graph->realize(first);
    // The creator's reference and the queue's. The second keeps the element alive until it has
    // been realized and is dropped after that.
    EXPECT_EQ(refs(first), 2);
    graph->endUpdate();
    EXPECT_EQ(log.starting("realize"), (std::vector<std::string>{"realize first", "realize second"}));
    EXPECT_EQ(callbacks, (std::vector<VGuiRect>{VGuiRect(-1, -1, 31, 31)}));
    EXPECT_FALSE(first->queued);
    EXPECT_FALSE(second->queued);
    EXPECT_EQ(refs(first), 1);
    EXPECT_EQ(refs(second), 1);
    first->release();
    second->release();
}

// The queued mark guards the queue: a second request adds neither an entry nor a reference, so
// taking the element out once leaves the counts balanced. Null is ignored.
TEST_F(UpdateTest, AnElementIsQueuedOnce)
{
    graph->open();
    auto* element = new FakeElement("e", &log);
    graph->realize(element);
    graph->realize(element);
    EXPECT_TRUE(element->queued);
    EXPECT_EQ(refs(element), 2);
    EXPECT_EQ(graph->realizeQueue.count(), 1);
    graph->realize(static_cast<VGuiGraphElement*>(nullptr));
    EXPECT_EQ(graph->realizeQueue.count(), 1);
    element->release();
}

TEST_F(UpdateTest, DrawFollowsTheLayersAndSkipsHiddenElementsButNotAxes)
{
    graph->open();
    auto* x = new FakeAxis("x", &log, true);
    auto* z = new FakeAxis("z", &log, false);
    z->visible_ = false;
    graph->replaceAxis(&graph->xAxis, x, nullptr, 0, false);
    graph->replaceAxis(&graph->zAxis, z, nullptr, 0, false);
    auto* a = new FakePlot("plotA", &log);
    auto* b = new FakePlot("plotB", &log);
    auto* c = new FakePlot("plotC", &log);
    b->visible_ = false;
    graph->addPlot(a, false);
    graph->addPlot(b, false);
    graph->addPlot(c, false);
    auto* m1 = new FakeMarker("m1", &log, graph);
    auto* m2 = new FakeMarker("m2", &log, graph);
    m2->visible_ = false;
    auto* m3 = new FakeMarker("m3", &log, graph);
    graph->addMarker(m1);
    graph->addMarker(m2);
    graph->addMarker(m3);
    auto* e1 = new FakeElement("e1", &log);
    auto* e2 = new FakeElement("e2", &log);
    graph->addElement(e1);
    graph->addElement(e2);
    auto* cursor = new FakeCursor("cursor", &log, graph);
    graph->graphCursor(cursor);
    log.clear();

    RecordingDrawContext* context = RecordingDrawContext::create();
    graph->draw(context, VGuiRect(0, 0, 500, 400));
    // Axes come first and are drawn even when hidden, as z shows. Plots and free elements run from
    // the last added to the first, markers in the order they were added, and the cursor comes last
    // so that it lies on top.
    EXPECT_EQ(log.events, (std::vector<std::string>{"draw x", "draw z", "background", "draw plotC", "draw plotA",
                                                    "frame", "draw m1", "draw m3", "draw e2", "draw e1",
                                                    "draw cursor"}));

    log.clear();
    cursor->visible_ = false;
    graph->draw(context, VGuiRect(0, 0, 500, 400));
    EXPECT_EQ(log.count("draw cursor"), 0);
    // Without a context nothing is drawn.
    log.clear();
    graph->draw(nullptr, VGuiRect(0, 0, 500, 400));
    EXPECT_TRUE(log.events.empty());

    // The test still holds the creator's reference to each object, next to those the graph took,
    // and gives them back below.
    context->forget();
    for (OsiReferenceCount* o : std::initializer_list<OsiReferenceCount*>{x, z, a, b, c, m1, m2, m3, e1, e2, cursor})
        o->release();
}

TEST_F(UpdateTest, GridsAreDrawnAfterTheBackgroundOnlyWhenShown)
{
    // Each grid gets one line, so that drawing it shows in the record.
    for (VGuiGraphGrid* grid : {graph->xGrid, graph->yGrid})
    {
        // No axis is set to lay out the grids, so the far edge is given by hand and the line is
        // put between realizeBegin and realizeEnd.
        grid->farEdgeMinimum = VGuiPoint(0, 0);
        grid->farEdgeMaximum = VGuiPoint(100, 0);
        grid->realizeBegin(0, 10);
        grid->realizeGridline(VGuiPoint(50, 100), 5);
        grid->realizeEnd();
    }
    RecordingDrawContext* context = RecordingDrawContext::create();
    graph->draw(context, VGuiRect(0, 0, 500, 400));
    EXPECT_EQ(context->count("drawLines"), 0);
    graph->showGrids = true;
    graph->draw(context, VGuiRect(0, 0, 500, 400));
    // The count runs over both draws of this one context. The first added nothing, so 2 means one
    // line from each grid.
    EXPECT_EQ(context->count("drawLines"), 2);
    context->forget();
}

TEST_F(UpdateTest, PointerStatesGoToVisibleFreeElementsAndRedrawWhatChanged)
{
    live();
    graph->changes = 0;
    auto* shown = new FakeElement("shown", &log);
    auto* hidden = new FakeElement("hidden", &log);
    hidden->visible_ = false;
    graph->addElement(shown);
    graph->addElement(hidden);
    // Adding the elements has already redrawn the graph, so both records start afresh here.
    callbacks.clear();
    log.clear();

    // The state and position are stored, but with no state to report the elements are not called.
    graph->updateState(kGfxStateNone, VGuiPoint(3, 4));
    EXPECT_EQ(graph->pointerState, kGfxStateNone);
    EXPECT_EQ(graph->pointer, VGuiPoint(3, 4));
    EXPECT_TRUE(log.events.empty());

    // Nothing changed: no redraw. The state is handed on again at every
    // later update.
    graph->updateState(kGfxStateHover, VGuiPoint(7, 8));
    EXPECT_EQ(log.events, std::vector<std::string>{"state shown 1 7"});
    EXPECT_TRUE(callbacks.empty());

    // The area the element hands back when it is told the state. An empty one asks for no redraw.
    shown->stateInvalid = VGuiRect(10, 10, 20, 20);
    log.clear();
    graph->updateState(kGfxStateHover, VGuiPoint(9, 9));
    // The state arrives twice: once from updateState itself, and again in the update that the
    // returned area sets off. The drawing comes after both.
    EXPECT_EQ(log.events, (std::vector<std::string>{"state shown 1 9", "state shown 1 9", "background", "frame",
                                                    "draw shown"}));
    EXPECT_EQ(callbacks, std::vector<VGuiRect>{VGuiRect(9, 9, 21, 21)});
    shown->release();
    hidden->release();
}

// Invalidating works on a closed graph too, since it only gathers areas. The frame at (10, 10, 20,
// 20) and the markers at (0, 0, 5, 5) and (30, 30, 40, 40) join to (0, 0, 40, 40), and an empty
// rectangle adds nothing.
TEST_F(UpdateTest, InvalidatingAddsExtentsToTheDirtyRectangle)
{
    graph->frame = VGuiRect(10, 10, 20, 20);
    graph->invalidateFrame();
    EXPECT_EQ(graph->dirty, VGuiRect(10, 10, 20, 20));
    auto* m1 = new FakeMarker("m1", &log, graph);
    auto* m2 = new FakeMarker("m2", &log, graph);
    graph->addMarker(m1);
    graph->addMarker(m2);
    m1->extent = VGuiRect(0, 0, 5, 5);
    m2->extent = VGuiRect(30, 30, 40, 40);
    graph->invalidateMarkers();
    EXPECT_EQ(graph->dirty, VGuiRect(0, 0, 40, 40));
    graph->invalidateExtent(VGuiRect());
    EXPECT_EQ(graph->dirty, VGuiRect(0, 0, 40, 40));
    m1->release();
    m2->release();
}

// A later signal must not wipe out an earlier one that is still waiting for its redraw.
TEST_F(UpdateTest, SignalChangesOrsTheBits)
{
    graph->changes = 0;
    graph->signalChanges(kGraphChangePlots);
    graph->signalChanges(kGraphChangeXAxis);
    EXPECT_EQ(graph->changes, kGraphChangePlots | kGraphChangeXAxis);
}

// --- The offscreen bitmap.

TEST_F(UpdateTest, WithoutAnOffscreenTheGraphDrawsNothingAndPaintFails)
{
    graph->open();
    graph->visible_ = true;
    graph->invalidateExtent(VGuiRect(0, 0, 10, 10));
    update();
    EXPECT_TRUE(callbacks.empty());
    // The change bits and the rectangle outlive the failed update, so they are still there when a
    // bitmap arrives. paint returns false to tell the caller that nothing was copied.
    EXPECT_EQ(graph->changes, kGraphChangeAll);
    EXPECT_EQ(graph->dirty, VGuiRect(0, 0, 10, 10));
    RecordingDrawContext* context = RecordingDrawContext::create();
    EXPECT_FALSE(graph->paint(context, VGuiRect(0, 0, 10, 10)));
    context->forget();
}

// Without a view the call is dropped as a whole: not even the rectangle is stored.
TEST_F(UpdateTest, ExtentWithoutAViewChangesNothing)
{
    graph->extent(VGuiRect(0, 0, 100, 100), nullptr);
    EXPECT_EQ(graph->extent(), VGuiRect());
    EXPECT_EQ(graph->offscreen, nullptr);
}

TEST_F(UpdateTest, AnOffscreenIsMadeOnlyForAViewInAFrameAndOfAWholePixel)
{
    graph->open();
    graph->visible_ = true;
    vstgui_standin::HeadlessFrame frame;
    // This view is never put into a frame. The test holds its one reference and gives it up with
    // forget() at the end.
    auto* detached = new VSTGUI::CView(VSTGUI::CRect(0, 0, 100, 100));

    // Not in a frame yet: the extent is taken, there is no bitmap, and
    // nothing is drawn or painted.
    graph->extent(VGuiRect(0, 0, 300, 200), detached);
    EXPECT_EQ(graph->extent(), VGuiRect(0, 0, 300, 200));
    EXPECT_EQ(graph->offscreen, nullptr);
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(graph->changes, kGraphChangeAll);

    // Too small.
    graph->extent(VGuiRect(0, 0, 0.5, 200), frame.get());
    // A width of 0.5 holds no whole pixel, so there is no bitmap even though the view has a frame.
    EXPECT_EQ(graph->offscreen, nullptr);

    // In a frame: a bitmap, and everything is drawn.
    graph->extent(VGuiRect(10, 20, 310, 220), frame.get());
    ASSERT_NE(graph->offscreen, nullptr);
    EXPECT_EQ(graph->offscreen->getWidth(), 300);
    EXPECT_EQ(graph->offscreen->getHeight(), 200);
    // The areas of the earlier calls are still dirty.
    ASSERT_EQ(callbacks.size(), 1u);
    // (0, 0, 300, 200) from the first call joins (10, 20, 310, 220) to (0, 0, 310, 220), which is
    // widened by one pixel. The bitmap itself takes its 300 by 200 from the new extent alone.
    EXPECT_EQ(callbacks[0], VGuiRect(-1, -1, 311, 221));
    EXPECT_EQ(graph->changes, 0);
    RecordingDrawContext* context = RecordingDrawContext::create();
    EXPECT_TRUE(graph->paint(context, VGuiRect(10, 20, 310, 220)));
    EXPECT_EQ(context->count("drawBitmap"), 1);

    // Losing the frame loses the bitmap; painting and updating cope.
    graph->extent(VGuiRect(10, 20, 310, 220), detached);
    EXPECT_EQ(graph->offscreen, nullptr);
    EXPECT_FALSE(graph->paint(context, VGuiRect(10, 20, 310, 220)));
    graph->invalidateExtent(VGuiRect(0, 0, 1, 1));
    update();
    // Still the one callback from before: with the bitmap gone, the update has nowhere to draw and
    // does not call the owner.
    EXPECT_EQ(callbacks.size(), 1u);
    context->forget();
    detached->forget();
}

TEST_F(UpdateTest, ANewOffscreenIsOutlinedInTheWindowBackgroundAtTheViewOffset)
{
    // Closed: only the outline is drawn.
    vstgui_standin::HeadlessFrame frame;
    graph->frameProperties()->windowBackground = VGuiColour(10, 200, 30, 255);
    graph->extent(VGuiRect(100, 50, 140, 80), frame.get());
    ASSERT_NE(graph->offscreen, nullptr);
    // The extent is 40 by 30, so (0, 0) and (39, 29) are opposite corners on the outline. The
    // inner pixel at (20, 15) keeps an alpha of 0, as a closed graph draws no background over it.
    EXPECT_TRUE(vstgui_standin::near(vstgui_standin::pixelAt(graph->offscreen, 0, 0), VSTGUI::CColor(10, 200, 30, 255)));
    EXPECT_TRUE(vstgui_standin::near(vstgui_standin::pixelAt(graph->offscreen, 39, 29), VSTGUI::CColor(10, 200, 30, 255)));
    EXPECT_EQ(vstgui_standin::pixelAt(graph->offscreen, 20, 15).alpha, 0);
    // The offset is the negative of the extent's corner, so drawing in view coordinates lands at
    // the bitmap's own origin: view point (100, 50) becomes pixel (0, 0).
    EXPECT_EQ(graph->offscreen->getOffset(), VSTGUI::CPoint(-100, -50));
}

// --- Shared properties.

TEST_F(UpdateTest, PropertySettersShareTheObjectAndHandItOn)
{
    graph->open();
    auto* x = new FakeAxis("x", &log, true);
    graph->replaceAxis(&graph->xAxis, x, nullptr, 0, false);
    auto* marker = new FakeMarker("m", &log, graph);
    graph->addMarker(marker);

    auto* grid = new VGuiGraphGridProperties();
    graph->gridProperties(grid);
    EXPECT_EQ(graph->xGrid->properties(), grid);
    EXPECT_EQ(graph->yGrid->properties(), grid);
    // Held by the test, the graph and both grids. Below, the axis properties are held by the test,
    // the graph and the one axis, and the marker properties by the test, the graph and the one
    // marker.
    EXPECT_EQ(refs(grid), 4);

    auto* axis = new VGuiGraphAxisProperties();
    graph->axisProperties(axis);
    EXPECT_EQ(x->properties(), axis);
    EXPECT_EQ(refs(axis), 3);

    auto* markerLook = new VGuiGraphMarkerProperties();
    graph->markerProperties(markerLook);
    EXPECT_EQ(marker->properties(), markerLook);
    EXPECT_EQ(refs(markerLook), 3);

    auto* frameLook = new VGuiGraphFrameProperties();
    graph->changes = 0;
    graph->frameProperties(frameLook);
    EXPECT_EQ(graph->frameProperties(), frameLook);
    EXPECT_EQ(graph->changes, kGraphChangeFrame);
    // Held by the test and the graph only. The other parts keep no reference of their own to the
    // frame properties.
    EXPECT_EQ(refs(frameLook), 2);

    for (OsiReferenceCount* o : std::initializer_list<OsiReferenceCount*>{grid, axis, markerLook, frameLook, x, marker})
        o->release();
}

TEST_F(UpdateTest, PropertySettersSurviveTheObjectTheyHold)
{
    // The graph holds the only reference of each.
    graph->frameProperties(graph->frameProperties());
    // The same object goes in as is held, with a count of 1. The setter must take the new
    // reference before it drops the old one, or the object would be destroyed in between. The
    // precision read below shows that the object is still alive.
    graph->axisProperties(graph->axisProperties());
    graph->markerProperties(graph->markerProperties());
    EXPECT_EQ(refs(graph->frameProperties()), 1);
    EXPECT_EQ(refs(graph->axisProperties()), 1);
    EXPECT_EQ(refs(graph->markerProperties()), 1);
    EXPECT_EQ(graph->frameProperties()->precision, 3);
    graph->gridProperties(graph->gridProperties());
    EXPECT_EQ(refs(graph->gridProperties()), 3);
}

// The grids pass the null on and hold nothing themselves. With no frame properties an element's
// precision falls back to 3.
TEST_F(UpdateTest, NullPropertiesAreAllowed)
{
    graph->gridProperties(nullptr);
    graph->axisProperties(nullptr);
    graph->markerProperties(nullptr);
    graph->frameProperties(nullptr);
    EXPECT_EQ(graph->xGrid->properties(), nullptr);
    EXPECT_EQ(graph->axisProperties(), nullptr);
    auto* element = new FakeElement("e", &log);
    graph->addElement(element);
    EXPECT_EQ(element->precision(), 3);
    element->release();
}

// Counts the multipliers alive.
struct CountedMultiplier : GuiIntegralCursorMultiplier
{
    explicit CountedMultiplier(double factor = 1.0) : GuiIntegralCursorMultiplier(factor, false) { ++alive(); }
    // Runs through the base class's virtual destructor, so a multiplier deleted by the graph is
    // counted as well.
    ~CountedMultiplier() override { --alive(); }
    static int& alive()
    {
        static int n = 0;
        return n;
    }
};

TEST_F(UpdateTest, TheMultiplierIsOwnedAndSurvivesBeingGivenAgain)
{
    auto* first = new CountedMultiplier(2.0);
    // A graph of its own and not the fixture's, so that the test can release it and see that the
    // multiplier goes with it.
    auto* owner = new TestGraph(&log, first);
    EXPECT_EQ(owner->multiplier, first);
    // Giving the pointer already held must not delete it. A different one deletes the old, which
    // is why the count stays at 1 after the swap to factor 3 and drops to 0 on null.
    owner->integralCursorMultiplier(first);
    EXPECT_EQ(owner->multiplier, first);
    EXPECT_EQ(CountedMultiplier::alive(), 1);
    EXPECT_EQ(owner->multiplier->factor, 2.0);

    owner->integralCursorMultiplier(new CountedMultiplier(3.0));
    EXPECT_EQ(CountedMultiplier::alive(), 1);
    EXPECT_EQ(owner->multiplier->factor, 3.0);
    owner->integralCursorMultiplier(nullptr);
    EXPECT_EQ(CountedMultiplier::alive(), 0);
    owner->integralCursorMultiplier(new CountedMultiplier());
    owner->release();
    EXPECT_EQ(CountedMultiplier::alive(), 0);
}

// --- Element and plot operations through the graph.

TEST_F(UpdateTest, PrecisionComesFromTheFrameProperties)
{
    auto* element = new FakeElement("e", &log);
    EXPECT_EQ(element->precision(), 3);
    graph->addElement(element);
    // The precision is read from the graph's properties at each call and not copied into the
    // element, so 5 shows up without a realize. Before the element has a graph it reports 3.
    graph->frameProperties()->precision = 5;
    EXPECT_EQ(element->precision(), 5);
    element->release();
}

TEST_F(UpdateTest, CheckInvalidateQueuesTheElementAndRedrawsItsArea)
{
    graph->open();
    auto* element = new FakeElement("e", &log);
    element->invalidateOn = kGraphChangeXAxis;
    // Without a graph there is no queue to join, so even a matching bit does nothing.
    element->checkInvalidate(kGraphChangeXAxis);
    EXPECT_FALSE(element->queued); // no graph

    graph->addElement(element);
    while (VGuiGraphElement* queued = graph->realizeQueue.pop())
    {
        queued->queued = false;
        queued->release();
    }
    element->extent = VGuiRect(1, 2, 3, 4);
    graph->dirty = VGuiRect();
    element->checkInvalidate(kGraphChangeYAxis);
    EXPECT_FALSE(element->queued);
    EXPECT_TRUE(graph->dirty.isEmpty());
    // One shared bit is enough. The element is queued and the area it covers now is marked, so
    // what it drew before is wiped when the graph is redrawn.
    element->checkInvalidate(kGraphChangeXAxis | kGraphChangeYAxis);
    EXPECT_TRUE(element->queued);
    EXPECT_EQ(graph->dirty, VGuiRect(1, 2, 3, 4));
    element->release();
}

TEST_F(UpdateTest, RefreshRealizesAndDrawsAtOnceOnAVisibleGraph)
{
    live();
    graph->changes = 0;
    auto* element = new FakeElement("e", &log);
    element->refresh(); // no graph
    graph->addElement(element);
    callbacks.clear();
    log.clear();

    graph->visible_ = false;
    // On a hidden graph refresh is dropped and not queued, unlike addElement, which leaves the
    // element waiting until the graph is shown.
    element->refresh();
    EXPECT_FALSE(element->queued);
    graph->visible_ = true;
    element->nextExtent = VGuiRect(5, 5, 6, 6);
    element->refresh();
    EXPECT_EQ(log.events, (std::vector<std::string>{"realize e", "background", "frame", "draw e"}));
    EXPECT_EQ(callbacks.size(), 1u);
    element->release();
}

TEST_F(UpdateTest, PlotPropertiesSurviveBeingGivenAgainAndRealizeAllPlots)
{
    live();
    auto* plot = new FakePlot("p", &log);
    auto* other = new FakePlot("q", &log);
    VGuiGraphPlotProperties* own = plot->properties();
    // The plot's own reference is the only one, so the setter must take the new reference before
    // it drops the old. The count is 1 again afterwards.
    plot->properties(own); // the plot holds the only reference
    EXPECT_EQ(refs(own), 1);

    graph->addPlot(plot, false);
    graph->addPlot(other, false);
    log.clear();
    auto* shared = new VGuiGraphPlotProperties(*own);
    // The plot drops its only reference to the former properties here, so own must not be used
    // after this line. The new object may be shared, so the other plot is realized as well and not
    // just the one that was set.
    plot->properties(shared);
    EXPECT_EQ(refs(shared), 2);
    EXPECT_EQ(log.starting("realize"), (std::vector<std::string>{"realize q", "realize p"}));

    // Null leaves the plot without properties and redraws nothing.
    log.clear();
    plot->properties(nullptr);
    EXPECT_EQ(plot->properties(), nullptr);
    EXPECT_TRUE(log.starting("realize").empty());
    EXPECT_EQ(refs(shared), 1);
    shared->release();
    plot->release();
    other->release();
}

TEST_F(UpdateTest, PlotRefreshQueuesThePlotAndReportsItReplacedByItself)
{
    graph->open();
    // Keeps addPlot from searching the range, so the range is still unset when refresh is tried.
    graph->autoScaling = false;
    auto* plot = new FakePlot("p", &log);
    plot->refresh(true); // no graph: nothing
    auto* marker = new FakeMarker("m", &log, graph);
    graph->addMarker(marker);
    auto* cursor = new FakeCursor("c", &log, graph);
    graph->graphCursor(cursor);
    graph->addPlot(plot, false);
    while (VGuiGraphElement* queued = graph->realizeQueue.pop())
    {
        queued->queued = false;
        queued->release();
    }
    log.clear();

    plot->spanX(3, 4);
    plot->refresh(false);
    EXPECT_TRUE(plot->queued);
    // The markers and then the cursor are told that the plot was replaced by itself, so those that
    // follow it can take up its new data.
    EXPECT_EQ(log.events, (std::vector<std::string>{"replaced m p p", "replaced c p p"}));
    EXPECT_TRUE(graph->maximum().isZero());
    // The argument asks for the range to be found again, even with auto-scaling off. The old range
    // is unset, so the plot's maximum of 4 is taken; refresh(false) above left it at zero.
    plot->refresh(true);
    EXPECT_EQ(graph->maximum().x, 4);
    plot->release();
    marker->release();
    cursor->release();
}

} // namespace
} // namespace vgui_graph_test
