// What a graph holds: the order of its lists, the references and
// registrations of every add, replace and remove, the focus on its plots,
// the cursor and the axes, copies of graphs, and destruction while callers
// still hold elements.
#include "graph_fixture.h"

#include "vguigfxshapes.h"

namespace vgui_graph_test {
namespace {

using ContentsTest = GraphTest;

// Walks the list with a graph iterator, whose first() and next() return null past the end, and
// collects the fakes' names. The lists hold base pointers, so each item is cast to Item, and the
// cast's result is used unchecked: the list may hold nothing but Items.
template <class List, class Iter, class Item>
std::vector<std::string> names(const List& list)
{
    std::vector<std::string> out;
    Iter iter(list);
    for (auto* item = iter.first(); item; item = iter.next())
        out.push_back(dynamic_cast<const Item*>(item)->name);
    return out;
}

// Names come back in list order, which for plots is the reverse of the order they were added in. A
// plot made by copying another carries its source's name with an apostrophe.
std::vector<std::string> plotNames(const VGuiGraph& g)
{
    return names<VGuiGraphPlotList, VGuiGraphPlotListIter, FakePlot>(g.plots);
}
std::vector<std::string> markerNames(const VGuiGraph& g)
{
    return names<VGuiGraphMarkerList, VGuiGraphMarkerListIter, FakeMarker>(g.markers);
}
std::vector<std::string> elementNames(const VGuiGraph& g)
{
    return names<VGuiGraphElementList, VGuiGraphElementListIter, FakeElement>(g.elements);
}

// --- Plots.

TEST_F(ContentsTest, PlotsAreListedNewestFirstAndMarkersOldestFirst)
{
    // A new fake starts with one reference, the test's own. Adding it gives the graph another, so
    // releasing right after the add leaves the graph as its keeper.
    for (const char* n : {"A", "B", "C"})
    {
        auto* plot = new FakePlot(n, &log);
        graph->addPlot(plot, false);
        plot->release();
        auto* marker = new FakeMarker(n, &log, graph);
        graph->addMarker(marker);
        marker->release();
        auto* element = new FakeElement(n, &log);
        graph->addElement(element);
        element->release();
    }
    // Plots and elements go in at the front of their lists and markers at the back, so the same
    // three adds read C, B, A in two lists and A, B, C in the third.
    EXPECT_EQ(plotNames(*graph), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(markerNames(*graph), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(elementNames(*graph), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ContentsTest, AddingAPlotTakesItQueuesItAndMergesItsRange)
{
    // An open graph queues what is added to it for realizing, and the queue holds a reference of
    // its own. That is where the third reference below comes from.
    graph->open();
    auto* plot = new FakePlot("p", &log, 7);
    plot->spanX(2, 8);
    graph->addPlot(plot, false);
    EXPECT_EQ(plot->graph, graph);
    EXPECT_TRUE(plot->queued);
    EXPECT_EQ(refs(plot), 3); // creator, graph, queue
    EXPECT_EQ(graph->maximum().x, 8);
    EXPECT_EQ(graph->plotWithId(7), plot);
    EXPECT_EQ(graph->plotWithId(8), nullptr);
    // A null plot is ignored even when a merge is asked for: the count stays at 1.
    graph->addPlot(nullptr, true);
    EXPECT_EQ(graph->plots.count(), 1);
    plot->release();
}

TEST_F(ContentsTest, WithoutAutoScalingOnlyAnExplicitRequestMergesTheRange)
{
    // With auto-scaling off, the last argument of addPlot decides whether the plot's range is
    // merged. The first plot's 2 to 8 is left out and the range stays zero.
    graph->autoScaling = false;
    auto* first = new FakePlot("first", &log);
    first->spanX(2, 8);
    graph->addPlot(first, false);
    EXPECT_TRUE(graph->maximum().isZero());
    auto* second = new FakePlot("second", &log);
    second->spanX(-1, 3);
    graph->addPlot(second, true);
    // Merging -1 to 3 into the zero range gives -1 and 3. The first plot is in the list by now,
    // but its 8 does not turn up: the request covers the plot being added and not those before it.
    EXPECT_EQ(graph->minimum().x, -1);
    EXPECT_EQ(graph->maximum().x, 3);
    first->release();
    second->release();
}

TEST_F(ContentsTest, RemovingAPlotGivesItUpTellsTheMarkersAndRedrawsItsArea)
{
    graph->open();
    auto* marker = new FakeMarker("m", &log, graph);
    graph->addMarker(marker);
    auto* cursor = new FakeCursor("c", &log, graph);
    graph->graphCursor(cursor);
    auto* keep = new FakePlot("keep", &log);
    keep->spanX(0, 1);
    // This plot alone stretches the range to 100. Once it is gone the range has to shrink to the 1
    // of the plot that stays, which takes a fresh look at the remaining plots, since a merge can
    // only widen.
    auto* gone = new FakePlot("gone", &log);
    gone->spanX(0, 100);
    graph->addPlot(keep, false);
    graph->addPlot(gone, false);
    EXPECT_EQ(graph->maximum().x, 100);
    // No realize has run here, so the extent is set by hand. Emptying dirty afterwards means that
    // what it holds after the removal is the removed plot's area and nothing older.
    gone->extent = VGuiRect(1, 2, 3, 4);
    graph->dirty = VGuiRect();
    log.clear();

    graph->removePlot(gone, false);
    EXPECT_EQ(gone->graph, nullptr);
    // The flag is cleared at once although the queue still has its entry. A plot that has been
    // given up therefore reads as not queued while the queue's reference keeps it alive.
    EXPECT_FALSE(gone->queued);
    EXPECT_EQ(refs(gone), 2); // creator and the realize queue
    EXPECT_EQ(plotNames(*graph), std::vector<std::string>{"keep"});
    // The order matters to the listeners: the plot is unregistered first, then the markers hear of
    // it, then the cursor. The new plot is reported as null because nothing takes the old one's
    // place.
    EXPECT_EQ(log.events, (std::vector<std::string>{"register gone null", "replaced m null gone",
                                                    "replaced c null gone"}));
    EXPECT_EQ(graph->dirty, VGuiRect(1, 2, 3, 4));
    // Auto-scaling finds the range again without the plot.
    EXPECT_EQ(graph->maximum().x, 1);

    log.clear();
    // By now the plot is no longer in the list, so a second removal must not unregister it or
    // notify anyone again. A null plot is treated the same way.
    graph->removePlot(gone, false);
    graph->removePlot(nullptr, false);
    EXPECT_TRUE(log.events.empty());
    // The list names its element type because the four pointers have different types, from which
    // the compiler could not deduce one.
    for (OsiReferenceCount* o : std::initializer_list<OsiReferenceCount*>{marker, cursor, keep, gone})
        o->release();
}

TEST_F(ContentsTest, ReplacingAPlotKeepsItsPlaceInTheList)
{
    graph->open();
    auto* a = new FakePlot("A", &log);
    auto* b = new FakePlot("B", &log);
    auto* c = new FakePlot("C", &log);
    graph->addPlot(a, false);
    graph->addPlot(c, false);
    a->extent = VGuiRect(5, 5, 6, 6);
    graph->dirty = VGuiRect();
    // Empties the realize queue by hand. Each popped element comes with the queue's reference,
    // which has to be released, and its flag has to be cleared so that it can be queued again. The
    // counts below then start without the queue: 1 for a plot the graph has given up, and 3 for
    // the new one, held by its creator, the graph and the queue.
    while (VGuiGraphElement* queued = graph->realizeQueue.pop())
    {
        queued->queued = false;
        queued->release();
    }

    graph->replacePlot(b, a, false);
    EXPECT_EQ(plotNames(*graph), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(a->graph, nullptr);
    EXPECT_EQ(refs(a), 1);
    EXPECT_EQ(b->graph, graph);
    EXPECT_TRUE(b->queued);
    EXPECT_EQ(refs(b), 3);
    EXPECT_EQ(graph->dirty, VGuiRect(5, 5, 6, 6));

    // An old plot that is not in the list changes nothing.
    graph->replacePlot(a, a, false);
    graph->replacePlot(c, nullptr, false);
    EXPECT_EQ(plotNames(*graph), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(refs(a), 1);

    // Null in place of a plot removes it.
    graph->replacePlot(nullptr, c, false);
    EXPECT_EQ(plotNames(*graph), std::vector<std::string>{"B"});
    EXPECT_EQ(c->graph, nullptr);
    EXPECT_EQ(refs(c), 1);
    for (OsiReferenceCount* o : std::initializer_list<OsiReferenceCount*>{a, b, c})
        o->release();
}

// The graph stays closed, so nothing is queued and the log holds just the registrations and
// notifications. The old plot lets go before the new one registers, and both have happened by the
// time the markers and then the cursor are told, each with the new plot named first.
TEST_F(ContentsTest, ReplacingAPlotTellsMarkersAndCursorWithTheNewPlot)
{
    auto* marker = new FakeMarker("m", &log, graph);
    graph->addMarker(marker);
    auto* cursor = new FakeCursor("c", &log, graph);
    graph->graphCursor(cursor);
    auto* a = new FakePlot("A", &log);
    a->spanX(0, 1);
    auto* b = new FakePlot("B", &log);
    b->spanX(-3, 1);
    graph->addPlot(a, false);
    log.clear();
    graph->replacePlot(b, a, false);
    EXPECT_EQ(log.events, (std::vector<std::string>{"register A null", "register B graph", "replaced m B A",
                                                    "replaced c B A"}));
    // B reaches down to -3, so the range has to take in the new plot as part of the replacement.
    EXPECT_EQ(graph->minimum().x, -3);
    for (OsiReferenceCount* o : std::initializer_list<OsiReferenceCount*>{marker, cursor, a, b})
        o->release();
}

TEST_F(ContentsTest, RemoveAllPlotsDetachesEveryPlot)
{
    graph->open();
    auto* a = new FakePlot("A", &log);
    auto* b = new FakePlot("B", &log);
    graph->addPlot(a, false);
    graph->addPlot(b, false);
    graph->removeAllPlots();
    EXPECT_TRUE(graph->plots.isEmpty());
    for (FakePlot* p : {a, b})
    {
        EXPECT_EQ(p->graph, nullptr);
        EXPECT_FALSE(p->queued);
        EXPECT_EQ(refs(p), 2); // creator and the realize queue
        p->refresh(true);      // names no graph: nothing happens
        p->release();
    }
    // With the list empty there is nothing to focus on, and the graph must not hand out a plot it
    // has given up.
    VGuiGraphPlot* plot = nullptr;
    VGuiGraphData* data = nullptr;
    graph->currentFocus(plot, data);
    EXPECT_EQ(plot, nullptr);
    EXPECT_EQ(data, nullptr);
}

// --- Focus.

// Plots A, B and C in list order, each with one data set.
class FocusTest : public GraphTest
{
protected:
    // The base SetUp comes first, as it makes the graph and takes the counts that TearDown
    // compares. The plots are added as C, B, A because each goes in at the front, which gives the
    // list order A, B, C. Each plot takes over the sole reference to its data set and frees it
    // when destroyed.
    void SetUp() override
    {
        GraphTest::SetUp();
        for (const char* n : {"C", "B", "A"})
        {
            auto* plot = new FakePlot(n, &log);
            plot->holdData(new VGuiGraphData(2, 0, nullptr));
            graph->addPlot(plot, false);
            plot->release();
        }
        // These pointers are borrowed. The graph is closed, so no queue holds the plots, and the
        // graph has the last reference to each: once a plot is removed or replaced, its pointer
        // here must not be used again.
        a = static_cast<FakePlot*>(graph->plots.firstNode()->item);
        b = static_cast<FakePlot*>(graph->plots.firstNode()->next->item);
        c = static_cast<FakePlot*>(graph->plots.lastNode()->item);
    }
    // The plot that each operation focuses on, in turn.
    std::vector<std::string> walk(VGuiGraphFocusOperation operation, int steps)
    {
        std::vector<std::string> out;
        for (int i = 0; i < steps; ++i)
        {
            // Both outputs start as null at each step, so a focus call that set nothing would show
            // up as "null" and not as the plot of the step before. The position itself is kept by
            // the graph, so successive calls of walk carry on from one another.
            VGuiGraphPlot* plot = nullptr;
            VGuiGraphData* data = nullptr;
            graph->focus(plot, data, operation);
            auto* fake = dynamic_cast<FakePlot*>(plot);
            out.push_back(fake ? fake->name : "null");
            EXPECT_EQ(data, fake ? fake->data : nullptr);
        }
        return out;
    }

    FakePlot* a = nullptr;
    FakePlot* b = nullptr;
    FakePlot* c = nullptr;
};

TEST_F(FocusTest, TheFocusStaysOnTheFirstPlotAddedAndCyclesBothWays)
{
    ASSERT_EQ(plotNames(*graph), (std::vector<std::string>{"A", "B", "C"}));
    // C was added first and keeps the focus although A and B went in ahead of it. Next from C, the
    // end of the list, wraps round to A, and three steps end on C again. Previous therefore starts
    // from C too: B, A, then a wrap from the front back to C.
    EXPECT_EQ(walk(kFocusCurrent, 1), std::vector<std::string>{"C"});
    EXPECT_EQ(walk(kFocusNext, 3), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(walk(kFocusPrevious, 3), (std::vector<std::string>{"B", "A", "C"}));

    VGuiGraphPlot* plot = nullptr;
    VGuiGraphData* data = nullptr;
    graph->nextFocus(plot, data);
    EXPECT_EQ(plot, a);
    graph->prevFocus(plot, data);
    EXPECT_EQ(plot, c);
    graph->currentFocus(plot, data);
    EXPECT_EQ(plot, c);
    EXPECT_EQ(data, c->data);
}

TEST_F(FocusTest, HiddenAndUnfocusablePlotsAreSkipped)
{
    b->visible_ = false;
    // Starting on C, next wraps to A, passes over the hidden B to C and wraps to A again. That
    // leaves the focus on A for the second half, where previous wraps to C and then passes over
    // the unfocusable B to A.
    EXPECT_EQ(walk(kFocusNext, 3), (std::vector<std::string>{"A", "C", "A"}));
    b->visible_ = true;
    b->focusable = false;
    EXPECT_EQ(walk(kFocusPrevious, 2), (std::vector<std::string>{"C", "A"}));
}

TEST_F(FocusTest, AnUnknownOperationLeavesBothOutputs)
{
    // The plot and the data set are taken from two different plots on purpose. A focus that is
    // found gives a plot together with its own data, so a write to either output would break this
    // pair.
    VGuiGraphPlot* plot = b;
    VGuiGraphData* data = a->data;
    graph->focus(plot, data, 3);
    EXPECT_EQ(plot, b);
    EXPECT_EQ(data, a->data);
}

TEST_F(FocusTest, TheFocusFollowsRemovalAndReplacement)
{
    // Standing on C; C leaves: the focus steps back onto B.
    graph->removePlot(c, false);
    EXPECT_EQ(walk(kFocusCurrent, 1), std::vector<std::string>{"B"});
    // A plot put in B's place takes the focus with the place.
    auto* d = new FakePlot("D", &log);
    d->holdData(new VGuiGraphData(1, 0, nullptr));
    graph->replacePlot(d, b, false);
    EXPECT_EQ(walk(kFocusCurrent, 1), std::vector<std::string>{"D"});
    d->release();
}

// --- Markers and free elements.

TEST_F(ContentsTest, RemoveMarkerTakesTheLatestMarkerUnderThePoint)
{
    graph->open();
    auto* early = new FakeMarker("early", &log, graph);
    auto* late = new FakeMarker("late", &log, graph);
    auto* apart = new FakeMarker("apart", &log, graph);
    // The point (15, 15) lies in both early's box, 0 to 20, and late's, 10 to 30, so the later of
    // the two is taken. The box of apart is out of reach and shows that being last in the list is
    // not enough.
    early->textBox = VGuiRect(0, 0, 20, 20);
    late->textBox = VGuiRect(10, 10, 30, 30);
    apart->textBox = VGuiRect(100, 100, 110, 110);
    // One unit taller than the text box, so the dirty area checked below tells which rectangle was
    // used: the extent, ending at 31, and not the box, ending at 30.
    late->extent = VGuiRect(10, 10, 30, 31);
    for (FakeMarker* m : {early, late, apart})
        graph->addMarker(m);
    EXPECT_EQ(refs(late), 3); // creator, graph, queue
    EXPECT_TRUE(late->queued);
    graph->dirty = VGuiRect();

    graph->removeMarker(VGuiPoint(15, 15));
    EXPECT_EQ(markerNames(*graph), (std::vector<std::string>{"early", "apart"}));
    EXPECT_EQ(late->graph, nullptr);
    // The creator and the realize queue still hold it; the graph's own reference is gone.
    EXPECT_EQ(refs(late), 2);
    EXPECT_EQ(graph->dirty, VGuiRect(10, 10, 30, 31));

    // No text box holds this point, so both remaining markers stay.
    graph->removeMarker(VGuiPoint(50, 50));
    EXPECT_EQ(graph->markers.count(), 2);
    graph->addMarker(nullptr);
    EXPECT_EQ(graph->markers.count(), 2);

    // Markers start with the id -1. With early moved to 4, a search for -1 passes over it and
    // finds apart, while an id that no marker has gives null.
    early->id = 4;
    EXPECT_EQ(graph->markerWithId(4), early);
    EXPECT_EQ(graph->markerWithId(-1), apart);
    EXPECT_EQ(graph->markerWithId(5), nullptr);
    for (FakeMarker* m : {early, late, apart})
        m->release();
}

TEST_F(ContentsTest, FreeElementsAreQueuedOnlyWhileOpen)
{
    // While the graph is closed an element is held by its creator and the graph, which makes 2.
    // Opening the graph lets the next one be queued as well, which makes 3.
    auto* closed = new FakeElement("closed", &log);
    graph->addElement(closed);
    EXPECT_EQ(closed->graph, graph);
    EXPECT_FALSE(closed->queued);
    EXPECT_EQ(refs(closed), 2);

    graph->open();
    auto* open = new FakeElement("open", &log);
    graph->addElement(open);
    EXPECT_TRUE(open->queued);
    EXPECT_EQ(refs(open), 3);
    graph->addElement(nullptr);
    EXPECT_EQ(graph->elements.count(), 2);

    open->id = 9;
    EXPECT_EQ(graph->elementWithId(9), open);
    // The other element has been given the id 9, so the default -1 now matches this one alone.
    EXPECT_EQ(graph->elementWithId(-1), closed);
    EXPECT_EQ(graph->elementWithId(1), nullptr);
    closed->release();
    open->release();
}

TEST_F(ContentsTest, RemoveElementGivesItUpAndReportsWhetherItWasThere)
{
    auto* element = new FakeElement("e", &log);
    auto* stranger = new FakeElement("stranger", &log);
    graph->addElement(element);
    element->extent = VGuiRect(1, 1, 4, 4);
    graph->dirty = VGuiRect();
    // An element that was never added, or a null one, is reported as absent and marks nothing for
    // redrawing.
    EXPECT_FALSE(graph->removeElement(stranger));
    EXPECT_FALSE(graph->removeElement(nullptr));
    EXPECT_TRUE(graph->dirty.isEmpty());
    EXPECT_TRUE(graph->removeElement(element));
    EXPECT_EQ(element->graph, nullptr);
    // The graph was never opened, so there is no queue entry to hold a second reference, unlike
    // for an element removed from an open graph.
    EXPECT_EQ(refs(element), 1);
    EXPECT_EQ(graph->dirty, VGuiRect(1, 1, 4, 4));
    EXPECT_FALSE(graph->removeElement(element));
    element->release();
    stranger->release();
}

// The element is never added to the graph, and isActive works on it all the same. Only a real
// change of visibility has an effect: hiding marks the element's extent dirty, and showing queues
// it to be realized. Repeating the current state does neither, which the dirty area emptied in
// between makes visible.
TEST_F(ContentsTest, IsActiveShowsAndHidesAnyElement)
{
    graph->open();
    auto* element = new FakeElement("e", &log);
    element->extent = VGuiRect(2, 2, 8, 8);
    graph->isActive(element, true); // visible already
    EXPECT_FALSE(element->queued);
    graph->isActive(element, false);
    EXPECT_FALSE(element->visible_);
    EXPECT_EQ(graph->dirty, VGuiRect(2, 2, 8, 8));
    graph->dirty = VGuiRect();
    graph->isActive(element, false);
    EXPECT_TRUE(graph->dirty.isEmpty());
    graph->isActive(element, true);
    EXPECT_TRUE(element->visible_);
    EXPECT_TRUE(element->queued);
    graph->isActive(nullptr, true);
    // The queue still holds the element after this, and lets go of it when TearDown destroys the
    // graph.
    element->release();
}

// --- Cursor and axes.

TEST_F(ContentsTest, TheCursorIsTakenReplacedAndGivenUp)
{
    auto* first = new FakeCursor("first", &log, nullptr);
    auto* second = new FakeCursor("second", &log, nullptr);
    graph->graphCursor(first);
    EXPECT_EQ(graph->cursor, first);
    EXPECT_EQ(first->graph, graph);
    EXPECT_EQ(refs(first), 2);

    // The cursor the graph holds already, when the graph holds the only
    // reference.
    first->release();
    graph->graphCursor(first);
    EXPECT_EQ(refs(first), 1);
    EXPECT_EQ(first->graph, graph);
    // Puts the test's reference back, so that first can still be examined once the graph has let
    // go of it for second.
    first->addRef();

    graph->graphCursor(second);
    EXPECT_EQ(first->graph, nullptr);
    EXPECT_EQ(refs(first), 1);
    EXPECT_EQ(second->graph, graph);

    graph->graphCursor(nullptr);
    EXPECT_EQ(graph->cursor, nullptr);
    EXPECT_EQ(second->graph, nullptr);
    EXPECT_EQ(refs(second), 1);
    first->release();
    second->release();
}

TEST_F(ContentsTest, ReplacingAnAxisHandsOverItsAttributesAndTheGraphsLook)
{
    graph->open();
    // Open, visible and with an offscreen to draw on, the graph can realize and draw within the
    // call itself, which the callback count further down relies on. The graph takes over the one
    // reference that create returns.
    graph->visible_ = true;
    graph->offscreen = RecordingOffscreen::create(100, 100);
    auto* cursor = new FakeCursor("c", &log, nullptr);
    graph->graphCursor(cursor);
    auto* old = new FakeAxis("old", &log, true);
    old->nextExtent = VGuiRect(0, 90, 100, 100);
    graph->replaceAxis(&graph->xAxis, old, graph->xGrid, kGraphChangeXAxis, false);
    // Set after the axis is in place and different from what a new axis would be given here, so
    // finding them on the next axis shows that they were handed over from this one.
    old->title = "Time";
    old->reference = 3.5;
    EXPECT_EQ(graph->xAxis, old);
    EXPECT_EQ(refs(old), 2);
    EXPECT_EQ(old->grid(), graph->xGrid);
    EXPECT_EQ(old->properties(), graph->axisProperties());
    EXPECT_EQ(old->graph, nullptr); // the graph does not register with axes

    auto* axis = new FakeAxis("new", &log, true);
    callbacks.clear();
    log.clear();
    // No grid is passed this time, and the new axis ends up with none although the old one had the
    // graph's x grid. The grid follows the argument and is not among the attributes handed over,
    // while the graph's axis properties are set again on every axis checked here.
    graph->replaceAxis(&graph->xAxis, axis, nullptr, kGraphChangeXAxis | kGraphChangePlots, true);
    EXPECT_EQ(graph->xAxis, axis);
    EXPECT_EQ(log.starting("copyAttributes"), std::vector<std::string>{"copyAttributes new"});
    EXPECT_EQ(log.count("axes c"), 1);
    EXPECT_EQ(axis->title, "Time");
    EXPECT_EQ(axis->reference, 3.5);
    EXPECT_EQ(axis->grid(), nullptr);
    EXPECT_EQ(axis->properties(), graph->axisProperties());
    EXPECT_EQ(refs(axis), 2);
    EXPECT_EQ(refs(old), 1);
    // One redraw: the new axis realized, the old one's area covered.
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(log.count("realize new"), 1);

    // The axis the slot holds already: nothing at all.
    graph->changes = 0;
    callbacks.clear();
    graph->replaceAxis(&graph->xAxis, axis, nullptr, kGraphChangeAll, false);
    EXPECT_EQ(graph->changes, 0);
    EXPECT_TRUE(callbacks.empty());

    graph->replaceAxis(nullptr, axis, nullptr, kGraphChangeAll, false);
    EXPECT_EQ(graph->changes, 0);

    // Taking the axis away.
    graph->replaceAxis(&graph->xAxis, nullptr, nullptr, kGraphChangeXAxis, false);
    EXPECT_EQ(graph->xAxis, nullptr);
    EXPECT_EQ(refs(axis), 1);
    old->release();
    axis->release();
    cursor->release();
}

// --- The cursor base.

TEST_F(ContentsTest, TheCursorBaseShowsItsGraphicsThroughTheGraph)
{
    live();
    // Clears what is still pending, so that the rectangle reported below comes from the cursor
    // alone.
    graph->changes = 0;
    auto* cursor = new FakeCursor("c", &log, graph);
    cursor->group.append(
        new VGuiGfxRectangle(VGuiRect(10, 10, 20, 20), VGuiColour(), VGuiColour(), VSTGUI::CLineStyle(), 1.0));
    // The fake's realize copies nextExtent over extent, so both are set: the cursor then covers
    // the same area before and after it is realized.
    cursor->extent = cursor->nextExtent = VGuiRect(10, 10, 20, 20);
    graph->graphCursor(cursor);
    EXPECT_EQ(cursor->focusId(), -1);
    VGuiColour colour(1, 2, 3, 4);
    EXPECT_FALSE(cursor->focusColour(colour));
    EXPECT_EQ(colour, VGuiColour(1, 2, 3, 4));

    RecordingDrawContext* context = RecordingDrawContext::create();
    // Naming the base class bypasses the fake's override, so the call is not logged and goes
    // straight to the code under test. The cursor is not shown yet, and its rectangle must not be
    // drawn.
    cursor->VGuiGraphCursor::draw(context, VGuiRect(0, 0, 100, 100));
    EXPECT_EQ(context->count("drawRect"), 0);

    cursor->visible(true);
    EXPECT_TRUE(cursor->shown);
    EXPECT_EQ(log.count("realize c"), 1);
    // Showing the cursor realizes it and redraws at once, in a single callback. The reported area
    // is the extent of 10 to 20 grown by 1 on each side, which gives 9 to 21.
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0], VGuiRect(9, 9, 21, 21));
    cursor->VGuiGraphCursor::draw(context, VGuiRect(0, 0, 100, 100));
    EXPECT_EQ(context->count("drawRect"), 1);
    // Even while the cursor is shown, a null context has to be tolerated.
    cursor->VGuiGraphCursor::draw(nullptr, VGuiRect(0, 0, 100, 100));

    // Already shown, so there is no second callback. Hiding does cause one, since the area has to
    // be drawn without the cursor, but it does not realize the cursor again.
    cursor->visible(true);
    EXPECT_EQ(callbacks.size(), 1u);
    cursor->visible(false);
    EXPECT_FALSE(cursor->shown);
    EXPECT_EQ(callbacks.size(), 2u);
    EXPECT_EQ(log.count("realize c"), 1);

    cursor->cancel();
    EXPECT_TRUE(cursor->cancelled);
    context->forget();
    cursor->release();
}

TEST_F(ContentsTest, ACursorWithoutAGraphIgnoresVisibleAndDetachesWhenDestroyed)
{
    auto* cursor = new FakeCursor("c", &log, nullptr);
    // Showing goes through the graph, so without one the request is dropped and shown stays false.
    cursor->visible(true);
    EXPECT_FALSE(cursor->shown);
    EXPECT_FALSE(cursor->dragging);
    EXPECT_FALSE(cursor->doubleClicked);
    EXPECT_EQ(cursor->startPoint, VGuiPoint());
    cursor->release();
}

// --- Bookkeeping: copies and destruction.

TEST_F(ContentsTest, ACopyHoldsCopiesOfAxesPlotsAndMarkersAndSharesTheLook)
{
    graph->name = "source";
    graph->extent_ = VGuiRect(0, 0, 300, 200);
    graph->frame = VGuiRect(40, 10, 290, 170);
    graph->origin = VGuiPoint(40, 170);
    graph->showGrids = true;
    graph->visible_ = true;
    graph->autoScaleMode = 7;
    graph->rangeMask = 4;
    graph->integralCursorMultiplier(new GuiIntegralCursorMultiplier(2.5, true));
    graph->open();
    graph->replaceAxis(&graph->xAxis, new FakeAxis("x", &log, true), graph->xGrid, 0, false);
    graph->replaceAxis(&graph->yAxis, new FakeAxis("y", &log, false), graph->yGrid, 0, false);
    // The axes were created inside the calls above, so the slots are the way to reach them.
    // Releasing the creator's reference here leaves each axis to the graph.
    graph->xAxis->release();
    graph->yAxis->release();
    // Wide enough for the plots that follow: their x, y and z of 1 to 2 lie within -1 to 5, -2 to
    // 6 and -3 to 7, and their smallest positive values equal the 1 given here. Merging them again
    // into the copy then widens nothing, and the two ranges can be compared directly.
    graph->range(VGuiGraphPoint(5, 6, 7), VGuiGraphPoint(-1, -2, -3), VGuiGraphPoint(1, 1, 1));
    for (const char* n : {"A", "B"})
    {
        // Inside the range: adding the copies leaves it as it is.
        auto* plot = new FakePlot(n, &log);
        plot->spanX(1, 2);
        graph->addPlot(plot, false);
        plot->release();
        auto* marker = new FakeMarker(n, &log, graph);
        graph->addMarker(marker);
        marker->release();
    }
    auto* element = new FakeElement("e", &log);
    graph->addElement(element);
    element->release();
    graph->graphCursor(new FakeCursor("c", &log, nullptr));
    graph->cursor->release();

    auto* copy = static_cast<TestGraph*>(graph->copy());
    EXPECT_EQ(refs(copy), 1);
    EXPECT_EQ(copy->name, "source");
    EXPECT_EQ(copy->extent(), graph->extent());
    EXPECT_EQ(copy->frame, graph->frame);
    // The whole extent is dirty and every change is pending, since nothing of the copy has been
    // drawn yet.
    EXPECT_EQ(copy->dirty, graph->extent());
    EXPECT_EQ(copy->origin, graph->origin);
    EXPECT_EQ(copy->maximum(), graph->maximum());
    EXPECT_EQ(copy->minimum(), graph->minimum());
    EXPECT_EQ(copy->autoScaleMode, 7);
    EXPECT_EQ(copy->rangeMask, 4);
    EXPECT_TRUE(copy->visible_);
    EXPECT_TRUE(copy->showGrids);
    // What belongs to the source's life on screen is not carried over: the copy starts closed,
    // without offscreen, owner callback, cursor, free elements or queue entries.
    EXPECT_FALSE(copy->opened);
    EXPECT_EQ(copy->changes, kGraphChangeAll);
    EXPECT_EQ(copy->offscreen, nullptr);
    EXPECT_EQ(copy->ownerCallback, nullptr);
    EXPECT_EQ(copy->cursor, nullptr);
    EXPECT_TRUE(copy->elements.isEmpty());
    EXPECT_TRUE(copy->realizeQueue.isEmpty());

    // The look is shared; the grids are the copy's own.
    EXPECT_EQ(copy->gridProperties(), graph->gridProperties());
    EXPECT_EQ(copy->axisProperties(), graph->axisProperties());
    EXPECT_EQ(copy->frameProperties(), graph->frameProperties());
    EXPECT_EQ(copy->markerProperties(), graph->markerProperties());
    EXPECT_NE(copy->xGrid, graph->xGrid);
    EXPECT_EQ(copy->xGrid->properties(), graph->gridProperties());
    ASSERT_NE(copy->multiplier, nullptr);
    EXPECT_NE(copy->multiplier, graph->multiplier);
    EXPECT_EQ(copy->multiplier->factor, 2.5);

    // The axes are copies and draw the copy's grids.
    ASSERT_NE(copy->xAxis, nullptr);
    EXPECT_NE(copy->xAxis, graph->xAxis);
    EXPECT_EQ(dynamic_cast<FakeAxis*>(copy->xAxis)->label, "x'");
    EXPECT_EQ(refs(copy->xAxis), 1);
    EXPECT_EQ(copy->xAxis->grid(), copy->xGrid);
    EXPECT_EQ(copy->yAxis->grid(), copy->yGrid);
    EXPECT_EQ(copy->zAxis, nullptr);

    // Plots in the reverse order, markers in the same, each registered
    // with the copy and held once.
    EXPECT_EQ(plotNames(*copy), (std::vector<std::string>{"A'", "B'"}));
    EXPECT_EQ(markerNames(*copy), (std::vector<std::string>{"A'", "B'"}));
    VGuiGraphPlotListIter plots(copy->plots);
    for (VGuiGraphPlot* p = plots.first(); p; p = plots.next())
    {
        EXPECT_EQ(p->graph, copy);
        EXPECT_EQ(refs(p), 1);
        EXPECT_FALSE(p->queued);
    }
    VGuiGraphMarkerListIter markers(copy->markers);
    for (VGuiGraphMarker* m = markers.first(); m; m = markers.next())
    {
        EXPECT_EQ(m->graph, copy);
        EXPECT_EQ(refs(m), 1);
    }

    // The copy stands on its own once the source is gone.
    graph->release();
    // Keeps TearDown from releasing the graph a second time.
    graph = nullptr;
    EXPECT_EQ(refs(copy->gridProperties()), 3);
    copy->open();
    // The cast picks the overload that takes a context. There is another that takes an element, so
    // a bare null would not say which is meant.
    copy->realize(static_cast<VSTGUI::CDrawContext*>(nullptr));
    copy->release();
}

TEST_F(ContentsTest, DestroyingAGraphDetachesEveryElementACallerStillHolds)
{
    // Taken while the graph is closed (not queued) ...
    auto* plot = new FakePlot("plot", &log);
    auto* marker = new FakeMarker("marker", &log, graph);
    auto* element = new FakeElement("element", &log);
    auto* cursor = new FakeCursor("cursor", &log, nullptr);
    auto* axis = new FakeAxis("axis", &log, true);
    graph->addPlot(plot, false);
    graph->addMarker(marker);
    graph->addElement(element);
    graph->graphCursor(cursor);
    graph->replaceAxis(&graph->xAxis, axis, graph->xGrid, 0, false);
    // ... and queued once it is open: a plot, and a cursor made for the
    // graph that is not its cursor.
    graph->open();
    auto* queuedPlot = new FakePlot("queued plot", &log);
    graph->addPlot(queuedPlot, false);
    // Knows the graph from its constructor but is never made its cursor, so it is reachable
    // through the realize queue alone. Destruction has to go through the queue as well as the
    // lists, or this cursor would keep a pointer to a graph that is gone.
    auto* stranger = new FakeCursor("stranger", &log, graph);
    graph->realize(stranger);
    ASSERT_TRUE(queuedPlot->queued);
    VGuiGraphGrid* grid = graph->xGrid;
    // The test takes references of its own to the grid and the look, so that their counts can
    // still be read after the graph has let go.
    grid->addRef();
    VGuiGraphFrameProperties* look = graph->frameProperties();
    look->addRef();

    graph->release();
    graph = nullptr;
    for (VGuiGraphElement* e :
         std::initializer_list<VGuiGraphElement*>{plot, marker, element, cursor, queuedPlot, stranger})
    {
        EXPECT_EQ(e->graph, nullptr);
        EXPECT_FALSE(e->queued);
        // One reference each, the creator's: those of the lists, the cursor slot and the queue
        // have all been given back.
        EXPECT_EQ(refs(e), 1);
    }
    EXPECT_EQ(refs(axis), 1);
    EXPECT_EQ(refs(look), 1);
    // The axis still shares the grid.
    EXPECT_EQ(refs(grid), 2);

    // Still usable: they reach no graph.
    plot->refresh(true);
    // The plot takes a reference of its own to the new properties, so the one from new is released
    // through the getter and the plot remains their holder.
    plot->properties(new VGuiGraphPlotProperties(*plot->properties()));
    plot->properties()->release();
    EXPECT_EQ(marker->precision(), 3);
    element->refresh();
    cursor->visible(true);
    stranger->visible(true);
    for (OsiReferenceCount* o : std::initializer_list<OsiReferenceCount*>{plot, marker, element, cursor, queuedPlot,
                                                                         stranger, axis, grid, look})
        o->release();
}

TEST_F(ContentsTest, AnElementGivenUpWhileQueuedLivesUntilTheQueueLetsGo)
{
    live();
    // Hidden, the graph leaves a new element in its queue. Visible, it could realize it at once,
    // and there would be no queued element left to remove.
    graph->visible_ = false;
    auto* element = new FakeElement("e", &log);
    graph->addElement(element);
    element->release(); // the graph and the queue hold it
    EXPECT_EQ(refs(element), 2);
    EXPECT_TRUE(graph->removeElement(element));
    EXPECT_EQ(refs(element), 1);
    EXPECT_EQ(log.count("delete e"), 0);
    graph->visible_ = true;
    // Showing the graph again lets the pending queue be worked off. The element is still realized
    // once, although no longer in the graph, and then loses its last reference, so the pointer
    // must not be used from here on. The log, which outlives it, tells the rest.
    update();
    EXPECT_EQ(log.count("realize e"), 1);
    EXPECT_EQ(log.count("delete e"), 1);
}

} // namespace
} // namespace vgui_graph_test
