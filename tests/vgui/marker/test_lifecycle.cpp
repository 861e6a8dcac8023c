// How markers are made, copied and given up, and what they do when what
// they read goes away: the broker, copies, the shared properties (null,
// or set to what a marker already holds), following a replaced or removed
// plot (the new data set's reference taken first), data sets that shrink
// or empty under a marker, and the text box's edges.
#include "marker_fixture.h"

#include <functional>
#include <typeinfo>

#include "vguibase.h"

#include "vgui_events.h"

namespace vgui_marker_test {
namespace {

using vgui_datacursor_test::liveObjects;
using vgui_datacursor_test::refs;

// A plot whose focus is a data set it holds no reference to: whatever
// follows the plot may be the set's only holder.
class BorrowingPlot : public DataPlot
{
public:
    explicit BorrowingPlot(VGuiGraphData* borrowed) : DataPlot(9, nullptr) { data = borrowed; }
    BorrowingPlot(const BorrowingPlot& other) = delete;
    ~BorrowingPlot() override { data = nullptr; }
};

// The four kinds made with the graph only, with a plot and sample 5 (the
// span kinds from sample 2), and the type each must report.
struct Kind
{
    const char* name;
    VGuiGraphMarkerType type;
    VGuiGraphMarker* (*graphOnly)(VGuiGraph*);
    VGuiGraphMarker* (*onPlot)(VGuiGraph*, VGuiGraphPlot*);
};

const Kind kKinds[] = {
    {"data", kGraphMarkerData, [](VGuiGraph* g) -> VGuiGraphMarker* { return new VGuiDataMarker(g); },
     [](VGuiGraph* g, VGuiGraphPlot* p) -> VGuiGraphMarker* { return new VGuiDataMarker(g, p, 5); }},
    {"harmonic", kGraphMarkerHarmonic,
     [](VGuiGraph* g) -> VGuiGraphMarker* { return new VGuiHarmonicDataMarker(g); },
     [](VGuiGraph* g, VGuiGraphPlot* p) -> VGuiGraphMarker* {
         return new VGuiHarmonicDataMarker(g, p, 5, VGuiGraphPoint(1, 0, 0));
     }},
    {"integral", kGraphMarkerIntegral,
     [](VGuiGraph* g) -> VGuiGraphMarker* { return new VGuiIntegralDataMarker(g); },
     [](VGuiGraph* g, VGuiGraphPlot* p) -> VGuiGraphMarker* { return new VGuiIntegralDataMarker(g, p, 2, 5); }},
    {"differential", kGraphMarkerDifferential,
     [](VGuiGraph* g) -> VGuiGraphMarker* { return new VGuiDifferentialDataMarker(g); },
     [](VGuiGraph* g, VGuiGraphPlot* p) -> VGuiGraphMarker* {
         return new VGuiDifferentialDataMarker(g, p, 2, 5);
     }},
};

int startOf(const VGuiGraphMarker& marker)
{
    if (auto* integral = dynamic_cast<const VGuiIntegralDataMarker*>(&marker))
        return integral->startIndex;
    if (auto* differential = dynamic_cast<const VGuiDifferentialDataMarker*>(&marker))
        return differential->startIndex;
    return -1;
}

TEST_F(MarkerTest, MarkersMadeOnAPlotHoldItsDataSetAndTheSharedPropertiesUntilTheyAreDestroyed)
{
    VGuiGraphMarkerProperties* properties = graph->markerProperties();
    const int32_t dataRefs = refs(data);
    const int32_t propertyRefs = refs(properties);
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        VGuiGraphMarker* marker = kind.onPlot(graph, plot);
        EXPECT_EQ(marker->type, kind.type);
        EXPECT_EQ(marker->plot, plot);
        EXPECT_EQ(marker->data, data);
        EXPECT_EQ(marker->index, 5);
        EXPECT_EQ(marker->properties(), properties);
        EXPECT_EQ(marker->textBox, VGuiRect());
        EXPECT_EQ(refs(marker), 1);
        EXPECT_EQ(refs(data), dataRefs + 1);
        EXPECT_EQ(refs(properties), propertyRefs + 1);
        if (kind.type >= kGraphMarkerIntegral)
        {
            EXPECT_EQ(startOf(*marker), 2);
        }
        marker->release();
        EXPECT_EQ(refs(data), dataRefs);
        EXPECT_EQ(refs(properties), propertyRefs);
    }
}

TEST_F(MarkerTest, TheBrokerMakesAnEmptyMarkerOfEachKindAndNothingElse)
{
    VGuiNewGraphMarkerBroker broker;
    EXPECT_EQ(broker.create(nullptr, kGraphMarkerData), nullptr);
    for (VGuiGraphMarkerType type : {int(kGraphMarkerNone), 5, -1, 100})
        EXPECT_EQ(broker.create(graph, type), nullptr) << type;

    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        VGuiGraphMarker* marker = broker.create(graph, kind.type);
        ASSERT_NE(marker, nullptr);
        VGuiGraphMarker* same = kind.graphOnly(graph);
        EXPECT_EQ(typeid(*marker), typeid(*same));
        same->release();

        // Made with the graph only: type 0, no plot or data, index 0 (and
        // start index 0), the graph's properties; one reference.
        EXPECT_EQ(marker->type, kGraphMarkerNone);
        EXPECT_EQ(marker->plot, nullptr);
        EXPECT_EQ(marker->data, nullptr);
        EXPECT_EQ(marker->index, 0);
        EXPECT_EQ(marker->point, VGuiGraphPoint());
        EXPECT_EQ(marker->properties(), graph->markerProperties());
        EXPECT_EQ(refs(marker), 1);
        if (kind.type >= kGraphMarkerIntegral)
        {
            EXPECT_EQ(startOf(*marker), 0);
        }

        // Without a data set it draws nothing and is hit nowhere.
        marker->realize(context);
        EXPECT_TRUE(drawsNothing(*marker));
        EXPECT_FALSE(marker->contains(VGuiPoint(0, 0)));

        // Given a plot (its old plot was none), it reads sample 0.
        marker->notifyPlotReplaced(plot, nullptr);
        EXPECT_EQ(marker->data, data);
        marker->realize(context);
        EXPECT_GT(marker->group.count(), 0);
        EXPECT_TRUE(marker->contains(VGuiPoint(marker->textBox.left, marker->textBox.top)));
        marker->release();
    }
}

TEST_F(MarkerTest, AMarkerWithoutAGraphTakesPropertiesOfItsOwn)
{
    auto* marker = new VGuiDataMarker(nullptr);
    ASSERT_NE(marker->properties(), nullptr);
    EXPECT_NE(marker->properties(), graph->markerProperties());
    EXPECT_EQ(refs(marker->properties()), 1);
    marker->release();

    // A graph without properties gives new defaults too.
    graph->markerProperties(nullptr);
    auto* other = new VGuiIntegralDataMarker(graph, plot, 1, 2);
    ASSERT_NE(other->properties(), nullptr);
    EXPECT_EQ(refs(other->properties()), 1);
    other->release();
}

TEST_F(MarkerTest, ACopySharesThePropertiesAndTheDataSetAndHasNoGraphUntilOneTakesIt)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        VGuiGraphMarker* marker = own(kind.onPlot(graph, plot));
        marker->id = 40;
        marker->realize(context);
        const VGuiRect extent = marker->extent;
        const int32_t dataRefs = refs(data);
        const int32_t propertyRefs = refs(marker->properties());

        VGuiGraphMarker* copied = marker->copy();
        EXPECT_EQ(typeid(*copied), typeid(*marker));
        EXPECT_EQ(refs(copied), 1);
        EXPECT_EQ(copied->graph, nullptr);
        EXPECT_EQ(copied->type, kind.type);
        EXPECT_EQ(copied->plot, plot);
        EXPECT_EQ(copied->data, data);
        EXPECT_EQ(copied->index, marker->index);
        EXPECT_EQ(copied->point, marker->point);
        EXPECT_EQ(startOf(*copied), startOf(*marker));
        EXPECT_EQ(copied->properties(), marker->properties());
        EXPECT_EQ(refs(data), dataRefs + 1);
        EXPECT_EQ(refs(marker->properties()), propertyRefs + 1);
        // The element's extent and id are kept, the text box is not.
        EXPECT_EQ(copied->extent, extent);
        EXPECT_EQ(copied->id, 40);
        EXPECT_EQ(copied->textBox, VGuiRect());
        EXPECT_EQ(copied->group.count(), 0);
        EXPECT_FALSE(copied->contains(VGuiPoint(marker->textBox.left, marker->textBox.top)));

        // Without a graph it realizes nothing; in the graph it draws what
        // the original does.
        copied->realize(context);
        EXPECT_EQ(copied->group.count(), 0);
        EXPECT_EQ(copied->textBox, VGuiRect());
        graph->addMarker(copied);
        copied->release();
        copied->realize(context);
        EXPECT_EQ(shapeOf(*copied), shapeOf(*marker));
        EXPECT_EQ(linesOf(*copied), linesOf(*marker));
        EXPECT_EQ(copied->textBox, marker->textBox);
    }
}

TEST_F(MarkerTest, ACopyOfAMarkerWithoutPropertiesGetsNewDefaults)
{
    auto* marker = own(new VGuiDataMarker(graph, plot, 3));
    marker->properties(nullptr);
    VGuiGraphMarker* copied = marker->copy();
    ASSERT_NE(copied->properties(), nullptr);
    EXPECT_EQ(refs(copied->properties()), 1);
    EXPECT_EQ(copied->properties()->font.size(), VGuiGraphMarkerProperties().font.size());
    copied->release();
}

TEST_F(MarkerTest, SettingThePropertiesAMarkerHoldsKeepsThemAlive)
{
    // Without a graph the marker holds the only reference to its
    // properties; setting them again must not free them on the way.
    auto* marker = own(new VGuiDataMarker(nullptr));
    VGuiGraphMarkerProperties* properties = marker->properties();
    ASSERT_EQ(refs(properties), 1);
    marker->properties(properties);
    ASSERT_EQ(marker->properties(), properties);
    EXPECT_EQ(refs(properties), 1);
    EXPECT_EQ(properties->font.size(), 10.0);

    // A marker on the graph still draws with them once it has them.
    auto* onGraph = own(new VGuiDataMarker(graph, plot, 2));
    onGraph->properties(properties);
    EXPECT_EQ(refs(properties), 2);
    onGraph->properties(properties);
    EXPECT_EQ(refs(properties), 2);
    onGraph->realize(context);
    EXPECT_EQ(shapeOf(*onGraph), "prptt");
}

TEST_F(MarkerTest, WithoutPropertiesAMarkerDrawsNothingAndTakesNewOnesWhenTheGraphGivesThem)
{
    std::vector<VGuiGraphMarker*> onGraph;
    for (const Kind& kind : kKinds)
    {
        VGuiGraphMarker* marker = kind.onPlot(graph, plot);
        graph->addMarker(marker);
        marker->release();
        onGraph.push_back(marker);
    }
    graph->beginUpdate();
    graph->endUpdate();
    for (VGuiGraphMarker* marker : onGraph)
        ASSERT_GT(marker->group.count(), 0);

    // The graph hands every marker null; the next realize draws nothing.
    graph->markerProperties(nullptr);
    for (VGuiGraphMarker* marker : onGraph)
    {
        EXPECT_EQ(marker->properties(), nullptr);
        marker->realize(context);
        EXPECT_TRUE(drawsNothing(*marker));
        marker->realizeMarkerCross(context, VGuiPoint(100, 100));
        marker->realizeMarkerTie(context, VGuiPoint(100, 100), VGuiPoint(120, 100));
        marker->realizeMarkerBox(context, VGuiPoint(100, 100), VGuiRect(90, 50, 140, 80));
        marker->realizeMarkerText(context, VGuiPoint(100, 60), "text", VGuiFont("Arial", 10, 0), VSTGUI::kLeftText);
        EXPECT_EQ(marker->group.count(), 0) << "no piece without properties";
    }

    // New shared properties: drawn again.
    auto* fresh = new VGuiGraphMarkerProperties();
    graph->markerProperties(fresh);
    fresh->release();
    for (VGuiGraphMarker* marker : onGraph)
    {
        EXPECT_EQ(marker->properties(), fresh);
        marker->realize(context);
        EXPECT_GT(marker->group.count(), 0);
    }
}

TEST_F(MarkerTest, WithoutAContextOrAGraphAMarkerStaysAsItWasAndWithoutASampleToReadItEmptiesItself)
{
    struct Case
    {
        const char* name;
        // Spoils a marker that has drawn once; gives the context to use.
        std::function<VSTGUI::CDrawContext*(VGuiGraphMarker&)> spoil;
    };
    const Case cases[] = {
        {"no data",
         [this](VGuiGraphMarker& m) -> VSTGUI::CDrawContext* {
             vguiSetCounted(m.data, static_cast<VGuiGraphData*>(nullptr));
             return context;
         }},
        {"index beyond the set",
         [this](VGuiGraphMarker& m) -> VSTGUI::CDrawContext* {
             m.index = data->count();
             return context;
         }},
        {"negative index",
         [this](VGuiGraphMarker& m) -> VSTGUI::CDrawContext* {
             m.index = -1;
             return context;
         }},
        {"start beyond the set",
         [this](VGuiGraphMarker& m) -> VSTGUI::CDrawContext* {
             if (auto* i = dynamic_cast<VGuiIntegralDataMarker*>(&m))
                 i->startIndex = 1000;
             else if (auto* d = dynamic_cast<VGuiDifferentialDataMarker*>(&m))
                 d->startIndex = -7;
             else
                 m.index = 1 << 30;
             return context;
         }},
    };
    // Without a context or a graph nothing is realized: the marker keeps
    // what it last drew.
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        VGuiGraphMarker* marker = own(kind.onPlot(graph, plot));
        marker->realize(context);
        const int count = marker->group.count();
        const VGuiRect box = marker->textBox;
        ASSERT_GT(count, 0);
        marker->realize(nullptr);
        EXPECT_EQ(marker->group.count(), count);
        EXPECT_EQ(marker->textBox, box);
        VGuiGraph* held = marker->graph;
        marker->graph = nullptr;
        marker->realize(context);
        EXPECT_EQ(marker->group.count(), count);
        EXPECT_EQ(marker->textBox, box);
        marker->graph = held;
    }
    for (const Case& c : cases)
        for (const Kind& kind : kKinds)
        {
            SCOPED_TRACE(::testing::Message() << c.name << ", " << kind.name);
            VGuiGraphMarker* marker = own(kind.onPlot(graph, plot));
            marker->realize(context);
            ASSERT_GT(marker->group.count(), 0);
            VSTGUI::CDrawContext* use = c.spoil(*marker);
            marker->realize(use);
            EXPECT_TRUE(drawsNothing(*marker));
            EXPECT_FALSE(marker->contains(VGuiPoint(0, 0)));
        }
}

TEST_F(MarkerTest, AMarkerWhoseDataSetShrinksOrEmptiesReadsNothingAndDrawsAgainWhenItGrowsBack)
{
    std::vector<VGuiGraphMarker*> onGraph;
    for (VGuiGraphMarker* marker :
         std::vector<VGuiGraphMarker*>{new VGuiDataMarker(graph, plot, 15),
                                       new VGuiHarmonicDataMarker(graph, plot, 15, VGuiGraphPoint()),
                                       new VGuiIntegralDataMarker(graph, plot, 3, 15),
                                       new VGuiDifferentialDataMarker(graph, plot, 15, 3)})
    {
        graph->addMarker(marker);
        marker->release();
        onGraph.push_back(marker);
    }
    auto redraw = [this] {
        graph->beginUpdate();
        graph->signalChanges(kGraphChangeMarkers);
        graph->endUpdate();
    };
    redraw();
    std::vector<VGuiRect> boxes;
    for (VGuiGraphMarker* marker : onGraph)
    {
        ASSERT_GT(marker->group.count(), 0);
        boxes.push_back(marker->textBox);
    }

    // Shrunk in place below sample 15, then emptied: nothing is read (the
    // sanitizers see to that) and nothing is drawn or hit.
    for (int count : {10, 0})
    {
        SCOPED_TRACE(count);
        data->reSize(count, 0, nullptr);
        redraw();
        for (VGuiGraphMarker* marker : onGraph)
            EXPECT_TRUE(drawsNothing(*marker));
        graph->removeMarker(VGuiPoint(boxes[0].left, boxes[0].top));
        EXPECT_EQ(graph->markers.count(), 4) << "an empty box is hit nowhere";
    }
    data->size(0, nullptr);
    redraw();
    for (VGuiGraphMarker* marker : onGraph)
        EXPECT_TRUE(drawsNothing(*marker));

    // Twenty samples again: the markers read them at their old indexes.
    data->size(20, nullptr);
    for (int i = 0; i < 20; ++i)
        data->points()[i] = VGuiGraphPoint(5.0 * (i + 1), 6.0, 0);
    redraw();
    for (size_t m = 0; m < onGraph.size(); ++m)
    {
        EXPECT_GT(onGraph[m]->group.count(), 0) << m;
        EXPECT_LT(onGraph[m]->textBox.left, onGraph[m]->textBox.right) << m;
    }
}

TEST_F(MarkerTest, AMarkerFollowsOnlyItsOwnPlotAndOnlyOnAGraph)
{
    auto* otherData = new Samples({{1, 1}, {2, 2}}, 8);
    auto* other = new DataPlot(4, otherData);
    otherData->release();

    auto* marker = own(new VGuiDataMarker(graph, plot, 6));
    const int32_t dataRefs = refs(data);

    // Another plot replaced: nothing changes.
    marker->notifyPlotReplaced(other, nullptr);
    marker->notifyPlotReplaced(nullptr, other);
    EXPECT_EQ(marker->plot, plot);
    EXPECT_EQ(marker->data, data);
    EXPECT_EQ(refs(data), dataRefs);

    // Without a graph, not even its own plot.
    marker->graph = nullptr;
    marker->notifyPlotReplaced(other, plot);
    EXPECT_EQ(marker->plot, plot);
    EXPECT_EQ(marker->data, data);
    marker->graph = graph;

    // Its own plot replaced: the new plot's data set, the index kept, and
    // the marker queued to be realized on the visible graph.
    const int32_t otherRefs = refs(otherData);
    marker->notifyPlotReplaced(other, plot);
    EXPECT_EQ(marker->plot, other);
    EXPECT_EQ(marker->data, otherData);
    EXPECT_EQ(marker->index, 6);
    EXPECT_EQ(refs(otherData), otherRefs + 1);
    EXPECT_EQ(refs(data), dataRefs - 1);
    EXPECT_TRUE(marker->queued);
    marker->realize(context);
    EXPECT_TRUE(drawsNothing(*marker)) << "sample 6 is not in the new set";

    // On an invisible graph it follows without being queued.
    graph->beginUpdate();
    graph->endUpdate();
    ASSERT_FALSE(marker->queued);
    graph->visible_ = false;
    marker->notifyPlotReplaced(nullptr, other);
    EXPECT_EQ(marker->plot, nullptr);
    EXPECT_EQ(marker->data, nullptr);
    EXPECT_EQ(refs(otherData), otherRefs);
    EXPECT_FALSE(marker->queued);
    graph->visible_ = true;

    other->release();
}

TEST_F(MarkerTest, FollowingAPlotTakesTheNewDataSetBeforeReleasingTheOld)
{
    // The marker holds the only reference to the borrowing plot's data
    // set. The plot replaced by itself (as a plot's refresh reports it)
    // hands the marker the same set: released first, it would be gone
    // before the marker took it again.
    auto* borrowed = new Samples({{10, 2}, {20, 4}, {30, 6}}, 11);
    auto* lender = new BorrowingPlot(borrowed);
    auto* marker = own(new VGuiDataMarker(graph, lender, 1));
    borrowed->release();
    ASSERT_EQ(refs(borrowed), 1);

    marker->notifyPlotReplaced(lender, lender);
    ASSERT_EQ(marker->data, borrowed);
    EXPECT_EQ(refs(borrowed), 1);
    EXPECT_EQ(borrowed->points()[1].y, 4.0);
    marker->realize(context);
    EXPECT_EQ(shapeOf(*marker), "prptt");

    // Moving off the plot gives the set up for good.
    const int before = liveObjects();
    marker->notifyPlotReplaced(nullptr, lender);
    EXPECT_EQ(liveObjects(), before - 1);
    lender->release();
}

TEST_F(MarkerTest, TheGraphsPlotChangesReachItsMarkers)
{
    auto* marker = new VGuiIntegralDataMarker(graph, plot, 1, 4);
    graph->addMarker(marker);
    marker->release();
    graph->beginUpdate();
    graph->endUpdate();
    ASSERT_EQ(shapeOf(*marker), "ppprpttt");

    // Replaced by a plot of its own set of ten samples: read there.
    auto* newData = new Samples({{0, 1}, {10, 2}, {20, 3}, {30, 4}, {40, 5}, {50, 6}, {60, 7}, {70, 8}, {80, 9},
                                 {90, 10}},
                                13);
    auto* newPlot = new DataPlot(5, newData);
    newData->release();
    graph->replacePlot(newPlot, plot, false);
    newPlot->release();
    plot = nullptr;
    data = nullptr;
    EXPECT_EQ(marker->plot, newPlot);
    EXPECT_EQ(marker->data, newData);
    EXPECT_EQ(refs(newData), 2);
    ASSERT_EQ(shapeOf(*marker), "ppprpttt");
    EXPECT_EQ(pointsOf(childrenOf(*marker)[0]), crossAt(pixelOf(newData->points()[1])));

    // Removed: no set, nothing drawn.
    graph->removePlot(newPlot, false);
    EXPECT_EQ(marker->plot, nullptr);
    EXPECT_EQ(marker->data, nullptr);
    EXPECT_TRUE(drawsNothing(*marker));
}

TEST_F(MarkerTest, TheTextBoxHoldsItsLeftAndTopEdgesButNotItsRightAndBottomEdges)
{
    auto* marker = own(new VGuiDifferentialDataMarker(graph, plot, 9, 13));
    EXPECT_FALSE(marker->contains(VGuiPoint(0, 0))) << "never realized";
    marker->realize(context);
    const VGuiRect b = marker->textBox;
    ASSERT_LT(b.left, b.right);
    ASSERT_LT(b.top, b.bottom);
    const double inside = 0.25;
    struct Probe
    {
        VGuiPoint p;
        bool in;
    } probes[] = {
        {VGuiPoint(b.left, b.top), true},
        {VGuiPoint(b.left, b.bottom - inside), true},
        {VGuiPoint(b.right - inside, b.top), true},
        {VGuiPoint(b.right - inside, b.bottom - inside), true},
        {VGuiPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2), true},
        {VGuiPoint(b.right, b.top), false},
        {VGuiPoint(b.left, b.bottom), false},
        {VGuiPoint(b.right, b.bottom), false},
        {VGuiPoint(b.left - inside, b.top), false},
        {VGuiPoint(b.left, b.top - inside), false},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(marker->contains(probe.p), probe.in) << probe.p;
}

TEST_F(MarkerTest, AGraphGivesUpItsMarkersAndTheirDataSetsWhenItIsDestroyed)
{
    const int32_t dataRefs = refs(data);
    const int32_t propertyRefs = refs(graph->markerProperties());
    auto* second = new vgui_cursor_test::CursorGraph();
    second->open();
    for (const Kind& kind : kKinds)
    {
        VGuiGraphMarker* marker = kind.onPlot(second, plot);
        second->addMarker(marker);
        marker->release();
    }
    EXPECT_EQ(refs(data), dataRefs + 4);
    second->release();
    EXPECT_EQ(refs(data), dataRefs);
    EXPECT_EQ(refs(graph->markerProperties()), propertyRefs);
}

} // namespace
} // namespace vgui_marker_test
