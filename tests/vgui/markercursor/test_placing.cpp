// The four placing cursors: the marker a drag leaves (its kind, plot, data
// set, samples and offset), and the drags that leave none: cancelled with
// Escape, without a graph, without a data set or with one of no points,
// and with the followed plot taken away in the middle of the drag.
#include "markercursor_fixture.h"

#include <string>

namespace vgui_markercursor_test {
namespace {

using namespace vgui_events;

struct PlacingKind
{
    const char* name;
    VGuiGraphCursor* (*make)(VGuiGraph* graph);
    VGuiGraphMarkerType type;
    bool span;     // from the anchor to the cursor
    bool harmonic; // with the release point's offset
};

const PlacingKind kPlacingKinds[] = {
    {"data", [](VGuiGraph* g) -> VGuiGraphCursor* { return new VGuiMarkerDataCursor(g); }, kGraphMarkerData, false,
     false},
    {"harmonic", [](VGuiGraph* g) -> VGuiGraphCursor* { return new VGuiMarkerHarmonicDataCursor(g); },
     kGraphMarkerHarmonic, false, true},
    {"integral", [](VGuiGraph* g) -> VGuiGraphCursor* { return new VGuiMarkerIntegralDataCursor(g); },
     kGraphMarkerIntegral, true, false},
    {"differential", [](VGuiGraph* g) -> VGuiGraphCursor* { return new VGuiMarkerDifferentialDataCursor(g); },
     kGraphMarkerDifferential, true, false},
};

class MarkerPlacingTest : public MarkerCursorTest
{
protected:
    // What a marker placed by kind from sample `start` to sample `end`,
    // released at pixel `release`, holds; and that the graph holds it
    // alone, realized.
    void expectPlaced(const VGuiGraphMarker* marker, const PlacingKind& kind, const DataPlot* plot, int start,
                      int end, const VGuiPoint& release)
    {
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->type, kind.type);
        EXPECT_EQ(marker->graph, graph);
        EXPECT_EQ(marker->plot, plot);
        EXPECT_EQ(marker->data, plot->data);
        EXPECT_EQ(marker->index, end);
        EXPECT_EQ(startIndexOf(marker), kind.span ? start : -1);
        VGuiGraphPoint offset;
        if (kind.harmonic)
        {
            const VGuiGraphPoint m = graphOf(release);
            offset = VGuiGraphPoint(m.x - plot->data->points()[end].x, 0.0, m.z);
        }
        EXPECT_EQ(marker->point, offset);
        EXPECT_EQ(marker->properties(), graph->markerProperties());
        // Realized and drawn when the bracket closed: the graph's reference
        // is the only one left, and the text box is laid out.
        EXPECT_EQ(refs(marker), 1);
        EXPECT_FALSE(marker->queued);
        EXPECT_FALSE(marker->textBox.isEmpty());
        EXPECT_GT(marker->group.count(), 0);
    }
};

// The placing cursors snap to samples; the span cursors show their anchor.
// The erase cursor is a plain cursor that draws nothing during its drag.
TEST_F(MarkerPlacingTest, TheCursorsAreSetUpAsTheirReadings)
{
    addPlot(along(10, rising), 7);
    const bool showsAnchor[] = {false, false, true, true};
    int row = 0;
    for (const PlacingKind& kind : kPlacingKinds)
    {
        SCOPED_TRACE(kind.name);
        auto* cursor = dynamic_cast<VGuiDataCursorBase*>(install(kind.make(graph)));
        ASSERT_NE(cursor, nullptr);
        EXPECT_FALSE(cursor->interpolate);
        EXPECT_EQ(cursor->showAnchor, showsAnchor[row++]);
        EXPECT_EQ(cursor->focusId(), 7);
    }
    auto* eraser = install(new VGuiMarkerEraseDataCursor(graph));
    EXPECT_EQ(dynamic_cast<VGuiDataCursorBase*>(static_cast<VGuiGraphCursor*>(eraser)), nullptr);
    down(*graph, press(200, 100));
    moved(*graph, drag(250, 150));
    EXPECT_TRUE(eraser->shown);
    EXPECT_EQ(eraser->group.count(), 0);
    up(*graph, release(250, 150));
}

TEST_F(MarkerPlacingTest, PressAndReleaseAtOnePointMarkTheNearestSample)
{
    auto* plot = addPlot(along(10, rising), 7);
    const int32_t dataRefs = refs(plot->data);
    const int32_t propertyRefs = refs(graph->markerProperties());
    size_t placed = 0;
    for (const PlacingKind& kind : kPlacingKinds)
    {
        SCOPED_TRACE(kind.name);
        install(kind.make(graph));
        // Above sample 4, a little towards sample 5.
        const VGuiPoint p = pixelOf(4.3, rising(4.0) + 1.0);
        clickOnGraph(p);
        ++placed;
        const std::vector<VGuiGraphMarker*> all = markers();
        ASSERT_EQ(all.size(), placed);
        expectPlaced(all.back(), kind, plot, 4, 4, p);
        // The cursor still follows the set: one reference for it, one for
        // each marker.
        EXPECT_EQ(refs(plot->data), dataRefs + 1 + static_cast<int32_t>(placed));
        EXPECT_EQ(refs(graph->markerProperties()), propertyRefs + static_cast<int32_t>(placed));
        graph->graphCursor(nullptr);
    }
    // Each marker outlived the cursor that made it.
    EXPECT_EQ(markers().size(), placed);
    EXPECT_EQ(refs(plot->data), dataRefs + static_cast<int32_t>(placed));
}

TEST_F(MarkerPlacingTest, ADragMarksTheReleaseSampleAndSpansFromTheAnchor)
{
    auto* plot = addPlot(along(10, rising), 7);
    struct Drag
    {
        int from;
        int to;
    };
    for (const Drag& d : {Drag{2, 7}, Drag{7, 2}, Drag{0, 9}})
        for (const PlacingKind& kind : kPlacingKinds)
        {
            SCOPED_TRACE(std::string(kind.name) + " from " + std::to_string(d.from) + " to " + std::to_string(d.to));
            install(kind.make(graph));
            const VGuiPoint release = sampleAt(plot->data, d.to);
            dragOnGraph(sampleAt(plot->data, d.from), release);
            const std::vector<VGuiGraphMarker*> all = markers();
            ASSERT_FALSE(all.empty());
            expectPlaced(all.back(), kind, plot, d.from, d.to, release);
        }
}

// The fundamental keeps the release point's x while the marker's sample is
// the one the cursor snapped to; its y is the sample's.
TEST_F(MarkerPlacingTest, AHarmonicMarkerReleasedBetweenSamplesKeepsTheReleasePointsX)
{
    auto* plot = addPlot(along(10, rising), 7);
    struct Release
    {
        double x;
        int sample;
    };
    for (const Release& r : {Release{3.3, 3}, Release{3.6, 4}, Release{0.4, 0}, Release{8.8, 9}})
    {
        SCOPED_TRACE(r.x);
        install(new VGuiMarkerHarmonicDataCursor(graph));
        const VGuiPoint release = pixelOf(r.x, rising(r.x) + 2.0);
        dragOnGraph(sampleAt(plot->data, 1), release);
        const VGuiGraphMarker* marker = markers().back();
        ASSERT_EQ(marker->type, kGraphMarkerHarmonic);
        EXPECT_EQ(marker->index, r.sample);
        const VGuiGraphPoint m = graphOf(release);
        const VGuiGraphPoint& sample = plot->data->points()[r.sample];
        EXPECT_EQ(marker->point, VGuiGraphPoint(m.x - sample.x, 0.0, m.z));
        EXPECT_NE(marker->point.x, 0.0) << "the fundamental is not the sample";
        EXPECT_DOUBLE_EQ(sample.x + marker->point.x, m.x);
        EXPECT_NEAR(m.x, r.x, 1e-9);
        EXPECT_EQ(sample.y + marker->point.y, sample.y);
    }
}

TEST_F(MarkerPlacingTest, AnEscapedDragPlacesNothing)
{
    auto* plot = addPlot(along(10, rising), 7);
    for (const PlacingKind& kind : kPlacingKinds)
    {
        SCOPED_TRACE(kind.name);
        install(kind.make(graph));
        down(*graph, press(sampleAt(plot->data, 2).x, sampleAt(plot->data, 2).y));
        moved(*graph, drag(sampleAt(plot->data, 5).x, sampleAt(plot->data, 5).y));
        keyUp(*graph, escapeKey());
        up(*graph, release(sampleAt(plot->data, 5).x, sampleAt(plot->data, 5).y));
        EXPECT_TRUE(markers().empty());
        EXPECT_FALSE(graph->cursor->dragging);
        // The next drag is not cancelled.
        clickOnGraph(sampleAt(plot->data, 3));
        ASSERT_EQ(markers().size(), 1u);
        graph->removeMarker(centre(markers().back()->textBox));
        ASSERT_TRUE(markers().empty());
    }
}

// Without a followed set of points there is nothing to mark. The plot taken
// away in the middle of the drag is once removed with a notice (the cursor
// drops its set) and once given up without one (the cursor still holds its
// set, but the plot it names is gone and is not read).
TEST_F(MarkerPlacingTest, NoDataSetPlacesNothing)
{
    enum Case
    {
        kNoPlot,
        kNoPoints,
        kRemovedDuringTheDrag,
        kGivenUpDuringTheDrag
    };
    struct Row
    {
        const char* name;
        Case what;
    };
    const Row rows[] = {{"no plot", kNoPlot},
                        {"a set of no points", kNoPoints},
                        {"plot removed during the drag", kRemovedDuringTheDrag},
                        {"plot given up during the drag", kGivenUpDuringTheDrag}};
    for (const Row& row : rows)
        for (const PlacingKind& kind : kPlacingKinds)
        {
            SCOPED_TRACE(std::string(row.name) + ", " + kind.name);
            DataPlot* plot = nullptr;
            if (row.what == kNoPoints)
                plot = addPlot({}, 3);
            else if (row.what != kNoPlot)
                plot = addPlot(along(10, rising), 3);
            install(kind.make(graph));
            const VGuiPoint a = pixelOf(2.0, rising(2.0));
            const VGuiPoint b = pixelOf(6.0, rising(6.0));
            down(*graph, press(a.x, a.y));
            moved(*graph, drag(b.x, b.y));
            if (row.what == kRemovedDuringTheDrag)
                graph->removePlot(plot, false);
            else if (row.what == kGivenUpDuringTheDrag)
                graph->removeAllPlots();
            up(*graph, release(b.x, b.y));
            EXPECT_TRUE(markers().empty());
            graph->graphCursor(nullptr);
            if (row.what == kNoPoints)
                graph->removePlot(plot, false);
        }
}

// A cursor the graph gave up keeps its set, but without a graph it has
// nowhere to place a marker; one made without a graph has neither.
TEST_F(MarkerPlacingTest, ACursorWithoutAGraphPlacesNothing)
{
    auto* plot = addPlot(along(10, rising), 7);
    const int32_t dataRefs = refs(plot->data);
    for (const PlacingKind& kind : kPlacingKinds)
        for (bool madeWithGraph : {true, false})
        {
            SCOPED_TRACE(std::string(kind.name) + (madeWithGraph ? ", given up" : ", made without"));
            VGuiGraphCursor* cursor = keep(kind.make(madeWithGraph ? graph : nullptr), false);
            if (madeWithGraph)
            {
                graph->graphCursor(cursor);
                graph->graphCursor(nullptr);
                EXPECT_EQ(cursor->graph, nullptr);
                EXPECT_EQ(cursor->focusId(), 7) << "still follows the set";
            }
            const VGuiPoint a = sampleAt(plot->data, 2);
            const VGuiPoint b = sampleAt(plot->data, 6);
            down(*cursor, press(a.x, a.y));
            moved(*cursor, drag(b.x, b.y));
            up(*cursor, release(b.x, b.y));
            cursor->endAction(a, b, false);
            EXPECT_TRUE(markers().empty());
        }
    for (VGuiGraphCursor* cursor : held)
        cursor->release();
    held.clear();
    EXPECT_EQ(refs(plot->data), dataRefs);
}

} // namespace
} // namespace vgui_markercursor_test
