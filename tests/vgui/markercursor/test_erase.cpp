// The erase cursor over no box, one box and overlapping boxes; and the
// references of placed markers: given back when a marker is erased and
// when the graph goes, held while an event that removes a marker is still
// being handed out, and kept by the graph when the cursor that placed the
// marker is gone.
#include "markercursor_fixture.h"

#include <functional>
#include <string>

namespace vgui_markercursor_test {
namespace {

using namespace vgui_events;

class MarkerEraseTest : public MarkerCursorTest
{
protected:
    void eraseClick(const VGuiPoint& p) { clickOnGraph(p); }
};

TEST_F(MarkerEraseTest, ErasingRemovesTheNewestMarkerWhoseBoxHoldsTheReleasePoint)
{
    auto* plot = addPlot(dense(), 7);
    const int32_t dataRefs = refs(plot->data);
    const int32_t propertyRefs = refs(graph->markerProperties());
    VGuiGraphMarker* older = placeDataMarker(plot, 12);
    VGuiGraphMarker* newer = placeDataMarker(plot, 13);
    VGuiGraphMarker* apart = placeDataMarker(plot, 32);
    ASSERT_EQ(markers(), (std::vector<VGuiGraphMarker*>{older, newer, apart}));
    const VGuiRect overlap = older->textBox.intersect(newer->textBox);
    ASSERT_GT(overlap.width(), 0.0) << "the boxes of neighbouring samples overlap";
    ASSERT_GT(overlap.height(), 0.0);
    ASSERT_FALSE(apart->textBox.intersect(newer->textBox).width() > 0.0);
    EXPECT_EQ(refs(plot->data), dataRefs + 3);
    EXPECT_EQ(refs(graph->markerProperties()), propertyRefs + 3);

    install(new VGuiMarkerEraseDataCursor(graph));
    const VGuiRect lone = apart->textBox;
    struct Step
    {
        const char* name;
        VGuiPoint at;
        std::vector<VGuiGraphMarker*> left;
    };
    const Step steps[] = {
        {"on a sample, below every box", sampleAt(plot->data, 12), {older, newer, apart}},
        {"on the right edge of a box", VGuiPoint(lone.right, centre(lone).y), {older, newer, apart}},
        {"on the bottom edge of a box", VGuiPoint(centre(lone).x, lone.bottom), {older, newer, apart}},
        {"on the top left corner of a box", VGuiPoint(lone.left, lone.top), {older, newer}},
        {"where two boxes overlap", centre(overlap), {older}},
        {"there again", centre(overlap), {}},
        {"where no box is left", centre(overlap), {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        eraseClick(step.at);
        EXPECT_EQ(markers(), step.left);
        EXPECT_EQ(refs(plot->data), dataRefs + static_cast<int32_t>(step.left.size()));
        EXPECT_EQ(refs(graph->markerProperties()), propertyRefs + static_cast<int32_t>(step.left.size()));
    }
}

// A release with Escape seen, and the second release of a double click,
// erase nothing.
TEST_F(MarkerEraseTest, AnEscapedDragOrTheSecondClickOfADoubleClickErasesNothing)
{
    auto* plot = addPlot(dense(), 7);
    VGuiGraphMarker* older = placeDataMarker(plot, 12);
    VGuiGraphMarker* newer = placeDataMarker(plot, 13);
    const VGuiPoint p = centre(older->textBox.intersect(newer->textBox));
    install(new VGuiMarkerEraseDataCursor(graph));

    down(*graph, press(p.x, p.y));
    keyUp(*graph, escapeKey());
    up(*graph, release(p.x, p.y));
    EXPECT_EQ(markers(), (std::vector<VGuiGraphMarker*>{older, newer}));

    down(*graph, press(p.x, p.y));
    up(*graph, release(p.x, p.y));
    down(*graph, doubleClick(p.x, p.y));
    up(*graph, release(p.x, p.y));
    EXPECT_EQ(markers(), std::vector<VGuiGraphMarker*>{older});
}

TEST_F(MarkerEraseTest, AnEraseCursorWithoutAGraphErasesNothing)
{
    auto* plot = addPlot(along(10, flat), 7);
    VGuiGraphMarker* marker = placeDataMarker(plot, 5);
    const VGuiPoint p = centre(marker->textBox);
    for (bool madeWithGraph : {true, false})
    {
        SCOPED_TRACE(madeWithGraph ? "given up" : "made without");
        VGuiGraphCursor* cursor = keep(new VGuiMarkerEraseDataCursor(madeWithGraph ? graph : nullptr), false);
        if (madeWithGraph)
        {
            graph->graphCursor(cursor);
            graph->graphCursor(nullptr);
        }
        down(*cursor, press(p.x, p.y));
        up(*cursor, release(p.x, p.y));
        cursor->endAction(p, p, false);
        EXPECT_EQ(markers(), std::vector<VGuiGraphMarker*>{marker});
    }
}

// The graph gives up its markers, realized or still waiting to be, and
// each gives back its data set and properties (LeakSanitizer sees any
// marker left over).
TEST_F(MarkerEraseTest, DestroyingTheGraphGivesBackEveryReferenceItsMarkersHeld)
{
    auto* plot = addPlot(along(10, rising), 7);
    VGuiGraphData* data = plot->data;
    VGuiGraphMarkerProperties* properties = graph->markerProperties();
    data->addRef();
    properties->addRef();
    const int32_t dataRefs = refs(data);
    const int32_t propertyRefs = refs(properties);

    const VGuiPoint a = sampleAt(data, 2);
    const VGuiPoint b = sampleAt(data, 6);
    install(new VGuiMarkerDataCursor(graph));
    dragOnGraph(a, b);
    install(new VGuiMarkerHarmonicDataCursor(graph));
    dragOnGraph(a, b);
    install(new VGuiMarkerIntegralDataCursor(graph));
    dragOnGraph(a, b);
    install(new VGuiMarkerDifferentialDataCursor(graph));
    dragOnGraph(a, b);
    // Not drawn: the marker waits in the realize queue, which holds a
    // reference of its own.
    graph->visible_ = false;
    dragOnGraph(a, b);
    const std::vector<VGuiGraphMarker*> all = markers();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_TRUE(all.back()->queued);
    EXPECT_EQ(refs(all.back()), 2);
    // One reference for the cursor, one for each marker.
    EXPECT_EQ(refs(data), dataRefs + 1 + 5);
    EXPECT_EQ(refs(properties), propertyRefs + 5);

    graph->release();
    graph = nullptr;
    EXPECT_EQ(refs(data), 1);
    EXPECT_EQ(refs(properties), 1);
    data->release();
    properties->release();
}

// --- Removed while an event is handed out.

// A free element that erases the marker under the release point when it
// gets the release. Free elements get events before the markers do.
class EraseOnRelease : public VGuiGraphElement
{
public:
    explicit EraseOnRelease(VGuiGraph* graph_) : VGuiGraphElement(graph_) {}

    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void realize(VSTGUI::CDrawContext*) override {}
    bool onMouseUpEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState&, bool&, VSTGUI::CView*) override
    {
        graph->removeMarker(VGuiPoint(where));
        if (afterRemoval)
            afterRemoval();
        return true;
    }

    std::function<void()> afterRemoval;
};

// A data marker that writes down its release events and its end.
class LoggedMarker : public VGuiDataMarker
{
public:
    LoggedMarker(VGuiGraph* graph_, VGuiGraphPlot* plot_, int index_, std::vector<std::string>& log_)
        : VGuiDataMarker(graph_, plot_, index_), log(log_)
    {
    }
    ~LoggedMarker() override { log.push_back("deleted"); }

    bool onMouseUpEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView*) override
    {
        log.push_back(std::string("release, ") + (graph ? "in the graph" : "removed") + ", references " +
                      std::to_string(referenceCount()));
        return true;
    }

    std::vector<std::string>& log;
};

class MarkerDispatchTest : public MarkerCursorTest
{
protected:
    EraseOnRelease* addEraser()
    {
        auto* eraser = new EraseOnRelease(graph);
        graph->addElement(eraser);
        eraser->release();
        return eraser;
    }

    std::vector<std::string> log; // outlives every marker of the test
};

// The dispatch holds a reference to each receiver it queued: a marker
// placed by a cursor and erased by an element before its own turn stays
// alive (and holds its data set) until the dispatch has handed it the
// event, and is gone when the dispatch returns. Under AddressSanitizer a
// receiver freed before its turn is a use after free.
TEST_F(MarkerDispatchTest, AMarkerErasedDuringTheDispatchStaysAliveUntilItsTurn)
{
    auto* plot = addPlot(along(10, flat), 7);
    const int32_t dataRefs = refs(plot->data);
    VGuiGraphMarker* marker = placeDataMarker(plot, 5);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(refs(plot->data), dataRefs + 1);
    EraseOnRelease* eraser = addEraser();

    int32_t markerRefs = -1;
    int32_t dataRefsInside = -1;
    eraser->afterRemoval = [&] {
        EXPECT_TRUE(markers().empty()) << "taken out of the graph";
        markerRefs = refs(marker);
        dataRefsInside = refs(plot->data);
    };
    const VGuiPoint p = centre(marker->textBox);
    EXPECT_TRUE(up(*graph, release(p.x, p.y)));
    EXPECT_EQ(markerRefs, 1) << "the dispatch's reference";
    EXPECT_EQ(dataRefsInside, dataRefs + 1) << "the erased marker still holds its set";
    EXPECT_TRUE(markers().empty());
    EXPECT_EQ(refs(plot->data), dataRefs) << "the erased marker gave its set back";
}

TEST_F(MarkerDispatchTest, AMarkerErasedBeforeItsTurnStillGetsTheEventAndGoesAfterIt)
{
    auto* plot = addPlot(along(10, flat), 7);
    auto* marker = new LoggedMarker(graph, plot, 5, log);
    graph->beginUpdate();
    graph->addMarker(marker);
    graph->endUpdate();
    marker->release();
    ASSERT_FALSE(marker->textBox.isEmpty());
    EraseOnRelease* eraser = addEraser();
    eraser->afterRemoval = [&] { log.push_back("erased"); };

    const VGuiPoint p = centre(marker->textBox);
    EXPECT_TRUE(up(*graph, release(p.x, p.y)));
    EXPECT_EQ(log, (std::vector<std::string>{"erased", "release, removed, references 1", "deleted"}));
    EXPECT_TRUE(markers().empty());
}

// The graph holds the marker on its own: the cursor that placed it can go,
// and the marker is still realized when the graph changes, and erased by
// another cursor.
TEST_F(MarkerEraseTest, AMarkerOutlivesTheCursorThatPlacedIt)
{
    auto* plot = addPlot(along(10, rising), 7);
    const int32_t dataRefs = refs(plot->data);
    install(new VGuiMarkerIntegralDataCursor(graph));
    dragOnGraph(sampleAt(plot->data, 2), sampleAt(plot->data, 5));
    graph->graphCursor(nullptr);
    EXPECT_EQ(graph->cursor, nullptr);
    ASSERT_EQ(markers().size(), 1u);
    VGuiGraphMarker* marker = markers().front();
    EXPECT_EQ(refs(marker), 1);
    EXPECT_EQ(refs(plot->data), dataRefs + 1);
    const VGuiRect box = marker->textBox;

    marker->group.deleteAll();
    graph->beginUpdate();
    graph->signalChanges(kGraphChangeMarkers);
    graph->endUpdate();
    EXPECT_GT(marker->group.count(), 0) << "realized again";
    EXPECT_EQ(marker->textBox, box);

    install(new VGuiMarkerEraseDataCursor(graph));
    clickOnGraph(centre(box));
    EXPECT_TRUE(markers().empty());
    EXPECT_EQ(refs(plot->data), dataRefs);
}

} // namespace
} // namespace vgui_markercursor_test
