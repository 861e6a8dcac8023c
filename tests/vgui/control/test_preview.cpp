// The filter-adjust preview: the copy shown as plot 7 in the filter-adjust
// colour, the arithmetic of trackAdjust on a dB-value axis and on the
// others, the end with and without cancelling, and the faults it is kept
// from: a second begin while one runs, a data set shorter than the
// preview, gains and levels that are not finite, and a control destroyed
// while someone else still holds its graph.
#include "control_fixture.h"

#include <limits>

#include "vgui_pixels.h"
#include "vguiadjustingcursor.h"
#include "vguifiltersection.h"

namespace vgui_control_test {
namespace {

using vstgui_standin::pixelAt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The plots of a graph that have the id.
int plotsWithId(VGuiGraph& graph, int id)
{
    int n = 0;
    VGuiGraphPlotListIter iter(graph.plots);
    for (VGuiGraphPlot* plot = iter.first(); plot; plot = iter.next())
        n += plot->id == id;
    return n;
}

class PreviewTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        data = new Samples(along(11, 0, 10, [](double x) { return 5 + 0.4 * x; }));
    }
    void TearDown() override
    {
        data->release();
        ControlTest::TearDown();
    }

    // The point-by-point y of the preview.
    std::vector<double> previewY(const VGuiGraphControl& control) const
    {
        std::vector<double> y;
        for (int i = 0; i < control.adjustData->count(); ++i)
            y.push_back(control.adjustData->points()[i].y);
        return y;
    }

    Samples* data = nullptr;
};

TEST_F(PreviewTest, BeginShowsACopyAsPlot7InTheFilterAdjustColour)
{
    VGuiGraphControl* control = makeGraphControl();
    VGui2dGraph* graph = control->graph;
    control->beginAdjust(data);
    ASSERT_NE(control->adjustPlot, nullptr);
    ASSERT_NE(control->adjustData, nullptr);
    EXPECT_NE(control->adjustData, static_cast<VGuiGraphData*>(data)) << "a copy";
    ASSERT_EQ(control->adjustData->count(), data->count());
    for (int i = 0; i < data->count(); ++i)
        EXPECT_EQ(control->adjustData->points()[i], data->points()[i]) << i;
    EXPECT_EQ(refs(data), 1) << "the original is not held";
    EXPECT_EQ(refs(control->adjustData), 2) << "the control's and the plot's";
    EXPECT_EQ(refs(control->adjustPlot), 2) << "the control's and the graph's";

    EXPECT_EQ(graph->plotWithId(7), control->adjustPlot);
    EXPECT_EQ(control->adjustPlot->graphData(), control->adjustData);
    EXPECT_FALSE(control->adjustPlot->focusable);
    ASSERT_NE(GlobalGraphProperties, nullptr);
    const VGuiGraphPlotProperties* own = control->adjustPlot->properties();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, GlobalGraphProperties->plotProperties[kVGuiPaletteFilterAdjust]) << "its own properties";
    EXPECT_EQ(own->lineColour, GlobalGraphProperties->palette[kVGuiPaletteFilterAdjust]);
    EXPECT_EQ(own->lineColour, VGuiColour(160, 255, 255, 255));
    // The rest stays the plot's defaults.
    VGuiLinePlot plain(1, nullptr);
    EXPECT_EQ(own->fillColour, plain.properties()->fillColour);
    EXPECT_EQ(own->lineWidth, plain.properties()->lineWidth);

    // Cursors and markers never take the preview: the focus stays off it.
    VGuiGraphPlot* focusPlot = nullptr;
    VGuiGraphData* focusData = nullptr;
    graph->currentFocus(focusPlot, focusData);
    EXPECT_NE(focusPlot, control->adjustPlot);
    control->endAdjust(nullptr, true);
}

TEST_F(PreviewTest, BeginWithoutDataOrWithoutAGraphDoesNothing)
{
    VGuiGraphControl* bare = makeControl();
    bare->beginAdjust(data);
    EXPECT_EQ(bare->adjustPlot, nullptr);
    EXPECT_EQ(bare->adjustData, nullptr);
    VGuiGraphControl* control = makeGraphControl(kLinearAxis, VSTGUI::CRect(0, 0, 100, 100));
    control->beginAdjust(nullptr);
    EXPECT_EQ(control->adjustPlot, nullptr);
    EXPECT_EQ(control->graph->plotWithId(7), nullptr);
}

struct ArithmeticRow
{
    const char* what;
    VGuiGraphAxisType yAxis;
    double gain;
    // The preview's y for the data's y, from the design's formulas.
    double (*expected)(double y, double g);
    double tolerance;
};

double dbAdded(double y, double g)
{
    return y + (g <= std::pow(10.0, -7.5) ? -200.0 : 20.0 * std::log10(g));
}
double scaled(double y, double g)
{
    return g * y;
}
double unchanged(double y, double)
{
    return y;
}

// A dB-value axis adds 20 log10 g (-200 at or below 10^-7.5); every other
// axis multiplies. Where the gain or the result is not finite the data's y
// stays.
const ArithmeticRow kArithmetic[] = {
    {"dB, g = 1", kDecibelValueAxis, 1.0, dbAdded, 0},
    {"dB, g = 10", kDecibelValueAxis, 10.0, dbAdded, 1e-12},
    {"dB, g = 0.5", kDecibelValueAxis, 0.5, dbAdded, 1e-12},
    {"dB, g = 0", kDecibelValueAxis, 0.0, dbAdded, 0},
    {"dB, g = 10^-7.5", kDecibelValueAxis, 3.162277660168379e-8, dbAdded, 0},
    {"dB, just above 10^-7.5", kDecibelValueAxis, 3.2e-8, dbAdded, 1e-9},
    {"dB, g < 0", kDecibelValueAxis, -3.0, dbAdded, 0},
    {"dB, g = NaN", kDecibelValueAxis, kNaN, unchanged, 0},
    {"dB, g = inf", kDecibelValueAxis, kInf, unchanged, 0},
    {"linear, g = 0.5", kLinearAxis, 0.5, scaled, 0},
    {"linear, g = 3", kLinearAxis, 3.0, scaled, 0},
    {"linear, g = 0", kLinearAxis, 0.0, scaled, 0},
    {"linear, g = NaN", kLinearAxis, kNaN, unchanged, 0},
    {"linear, g = inf", kLinearAxis, kInf, unchanged, 0},
    {"dB of magnitudes, g = 0.5", kDecibelAxis, 0.5, scaled, 0},
    {"log, g = 2", kLogAxis, 2.0, scaled, 0},
};

TEST_F(PreviewTest, TrackAdjustAppliesTheGainAsTheYAxisAsks)
{
    for (const ArithmeticRow& row : kArithmetic)
    {
        SCOPED_TRACE(row.what);
        VGuiGraphControl* control = makeControl();
        ASSERT_TRUE(control->create(typeInfo(kLinearAxis, row.yAxis), 100, 0, 50, 1, 1, 60));
        control->beginAdjust(data);
        FunctionSection* section = new FunctionSection([&](double) { return row.gain; });
        control->trackAdjust(data, section);
        ASSERT_EQ(control->adjustData->count(), data->count());
        for (int i = 0; i < data->count(); ++i)
        {
            const VGuiGraphPoint& in = data->points()[i];
            const VGuiGraphPoint& out = control->adjustData->points()[i];
            EXPECT_NEAR(out.y, row.expected(in.y, row.gain), row.tolerance) << "point " << i;
            EXPECT_TRUE(std::isfinite(out.y));
            EXPECT_EQ(out.x, in.x);
            EXPECT_EQ(out.z, in.z);
        }
        // The section was asked at every x, not inverted, in order.
        ASSERT_EQ(section->asked.size(), size_t(data->count()));
        for (int i = 0; i < data->count(); ++i)
            EXPECT_EQ(section->asked[size_t(i)], data->points()[i].x);
        control->endAdjust(section, true);
        section->release();
        frame()->removeView(control);
    }
}

// Each point from the data's own y: tracking again does not compound.
TEST_F(PreviewTest, TrackingAgainStartsFromTheData)
{
    VGuiGraphControl* control = makeGraphControl();
    control->beginAdjust(data);
    FunctionSection* section = new FunctionSection([](double x) { return 1.0 + x / 100.0; });
    control->trackAdjust(data, section);
    control->trackAdjust(data, section);
    for (int i = 0; i < data->count(); ++i)
    {
        const VGuiGraphPoint& in = data->points()[i];
        EXPECT_DOUBLE_EQ(control->adjustData->points()[i].y, (1.0 + in.x / 100.0) * in.y) << i;
    }
    // A level that the gain makes infinite keeps the data's.
    data->points()[3].y = 1e308;
    section->gain = [](double) { return 1e10; };
    control->trackAdjust(data, section);
    EXPECT_EQ(control->adjustData->points()[3].y, 1e308);
    EXPECT_EQ(control->adjustData->points()[4].y, 1e10 * data->points()[4].y);
    control->endAdjust(section, true);
    section->release();
}

// The preview is read as far as both sets reach: a shorter set (the cursor
// moved to another one during the drag) leaves the rest of the preview.
TEST_F(PreviewTest, TrackAdjustReadsNoFurtherThanTheShorterSet)
{
    VGuiGraphControl* control = makeGraphControl();
    control->beginAdjust(data);
    const std::vector<double> before = previewY(*control);
    Samples* shorter = new Samples(along(3, 0, 10, [](double) { return 8.0; }));
    FunctionSection* section = new FunctionSection([](double) { return 0.5; });
    control->trackAdjust(shorter, section);
    EXPECT_EQ(section->asked.size(), 3u);
    const std::vector<double> after = previewY(*control);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], i < 3 ? 4.0 : before[i]) << i;

    Samples* longer = new Samples(along(40, 0, 1, [](double) { return 2.0; }));
    section->asked.clear();
    control->trackAdjust(longer, section);
    EXPECT_EQ(section->asked.size(), size_t(data->count()));
    for (double y : previewY(*control))
        EXPECT_EQ(y, 1.0);

    Samples* empty = new Samples({});
    section->asked.clear();
    control->trackAdjust(empty, section);
    EXPECT_TRUE(section->asked.empty());
    control->trackAdjust(nullptr, section);
    control->trackAdjust(data, nullptr);
    EXPECT_TRUE(section->asked.empty());

    control->endAdjust(section, true);
    section->release();
    shorter->release();
    longer->release();
    empty->release();
}

TEST_F(PreviewTest, EndRemovesThePreviewAndTellsTheListenersUnlessCancelled)
{
    VGuiGraphControl* control = makeGraphControl();
    VGui2dGraph* graph = control->graph;
    EditListener first, second;
    first.listenTo(*control);
    second.listenTo(*control);
    FunctionSection* section = new FunctionSection([](double) { return 2.0; });

    for (bool cancelled : {false, true})
    {
        SCOPED_TRACE(cancelled ? "cancelled" : "chosen");
        first.edits.clear();
        second.edits.clear();
        control->beginAdjust(data);
        VGuiLinePlot* plot = control->adjustPlot;
        VGuiGraphData* copy = control->adjustData;
        plot->addRef();
        copy->addRef();
        control->trackAdjust(data, section);

        control->endAdjust(section, cancelled);
        EXPECT_EQ(control->adjustPlot, nullptr);
        EXPECT_EQ(control->adjustData, nullptr);
        EXPECT_EQ(graph->plotWithId(7), nullptr);
        EXPECT_EQ(plot->graph, nullptr);
        EXPECT_EQ(refs(plot), 1) << "only the test's reference is left";
        EXPECT_EQ(refs(copy), 2) << "the test's and the plot's";
        const size_t expectedEdits = cancelled ? 0 : 1;
        ASSERT_EQ(first.edits.size(), expectedEdits);
        ASSERT_EQ(second.edits.size(), expectedEdits);
        if (!cancelled)
        {
            EXPECT_EQ(first.edits[0].control, control);
            EXPECT_EQ(first.edits[0].section, section);
            EXPECT_FALSE(first.edits[0].previewPresent) << "the plot leaves before the listeners hear";
            EXPECT_EQ(second.edits[0].section, section);
        }
        plot->release();
        copy->release();
    }

    // After the end, tracking and ending do nothing.
    section->asked.clear();
    control->trackAdjust(data, section);
    EXPECT_TRUE(section->asked.empty());
    control->endAdjust(section, false);
    EXPECT_TRUE(first.edits.empty());
    section->release();
}

TEST_F(PreviewTest, EndWithoutAPreviewOrAGraphCallsNoListener)
{
    VGuiGraphControl* bare = makeControl(VSTGUI::CRect(0, 0, 50, 50));
    VGuiGraphControl* control = makeGraphControl(kLinearAxis, VSTGUI::CRect(50, 50, 150, 150));
    EditListener listener;
    listener.listenTo(*bare);
    listener.listenTo(*control);
    bare->endAdjust(nullptr, false);
    control->endAdjust(nullptr, false);
    EXPECT_TRUE(listener.edits.empty());
}

// The control has given the ended preview up before the listeners hear of
// it, so a listener may begin the next preview at once: it stays.
TEST_F(PreviewTest, AListenerMayBeginTheNextPreview)
{
    VGuiGraphControl* control = makeGraphControl();
    struct Restarter
    {
        VGuiGraphControl* control;
        VGuiGraphData* data;
        int calls;
        static bool called(void* self_, void*)
        {
            Restarter* self = static_cast<Restarter*>(self_);
            ++self->calls;
            self->control->beginAdjust(self->data);
            return false;
        }
    } restarter{control, data, 0};
    OsiCallbackInstance listener(&Restarter::called, &restarter);
    control->plotEditListeners.link(&listener);

    control->beginAdjust(data);
    VGuiLinePlot* first = control->adjustPlot;
    first->addRef();
    control->endAdjust(nullptr, false);
    EXPECT_EQ(restarter.calls, 1);
    ASSERT_NE(control->adjustPlot, nullptr);
    EXPECT_NE(control->adjustPlot, first);
    EXPECT_EQ(control->graph->plotWithId(7), control->adjustPlot);
    EXPECT_EQ(plotsWithId(*control->graph, 7), 1);
    EXPECT_EQ(refs(control->adjustPlot), 2);
    EXPECT_EQ(refs(first), 1) << "the first preview was given up";
    first->release();
    listener.unlink();
    control->endAdjust(nullptr, true);
}

// A second press during a drag begins a preview again: the old one leaves
// the graph and both of its references go, and nobody is told.
TEST_F(PreviewTest, ASecondBeginEndsTheRunningPreviewFirst)
{
    VGuiGraphControl* control = makeGraphControl();
    VGui2dGraph* graph = control->graph;
    EditListener listener;
    listener.listenTo(*control);
    control->beginAdjust(data);
    VGuiLinePlot* oldPlot = control->adjustPlot;
    VGuiGraphData* oldData = control->adjustData;
    oldPlot->addRef();
    oldData->addRef();

    Samples* other = new Samples(along(4, 0, 30, [](double) { return 1.0; }), 2);
    control->beginAdjust(other);
    EXPECT_NE(control->adjustPlot, oldPlot);
    EXPECT_EQ(control->adjustData->count(), 4);
    EXPECT_EQ(plotsWithId(*graph, 7), 1);
    EXPECT_EQ(graph->plotWithId(7), control->adjustPlot);
    EXPECT_EQ(oldPlot->graph, nullptr);
    EXPECT_EQ(refs(oldPlot), 1) << "only the test's";
    EXPECT_EQ(refs(oldData), 2) << "the test's and the old plot's";
    EXPECT_TRUE(listener.edits.empty());
    oldPlot->release();
    oldData->release();

    control->endAdjust(nullptr, false);
    EXPECT_EQ(plotsWithId(*graph, 7), 0);
    EXPECT_EQ(listener.edits.size(), 1u);
    other->release();
}

// The graph outlives the control when someone else holds it: it no longer
// calls the control back, the preview is gone, and nobody is told.
TEST_F(PreviewTest, AGraphThatOutlivesItsControlLeadsNoLongerBackToIt)
{
    VGuiGraphControl* control = makeGraphControl();
    VGui2dGraph* graph = control->graph;
    graph->addRef();
    EditListener listener;
    listener.listenTo(*control);
    control->beginAdjust(data);
    VGuiGraphData* copy = control->adjustData;
    copy->addRef();

    frame()->removeView(control); // the last reference: the control goes
    EXPECT_EQ(graph->ownerCallback, nullptr);
    EXPECT_EQ(graph->ownerData, nullptr);
    EXPECT_EQ(graph->plotWithId(7), nullptr);
    EXPECT_TRUE(listener.edits.empty());
    EXPECT_EQ(refs(graph), 1);
    EXPECT_EQ(refs(copy), 1) << "the preview's references are given back";

    // Redrawing the orphaned graph reaches nobody.
    graph->beginUpdate();
    graph->invalidateExtent(graph->extent());
    graph->endUpdate();
    copy->release();
    graph->release();
}

// An adjusting cursor of the graph that previews through the control loses
// its pointer when the control goes; one that names another control keeps
// it. A drag on the orphaned graph then previews nothing and reaches no
// freed control.
TEST_F(PreviewTest, TheAdjustingCursorOfAnOrphanedGraphForgetsTheControl)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "gain" : kind == 1 ? "high shelf" : "low shelf");
        VGuiGraphControl* control = makeGraphControl(kLinearAxis, VSTGUI::CRect(0, 0, 400, 300));
        VGuiGraphControl* other = makeGraphControl(kLinearAxis, VSTGUI::CRect(0, 300, 400, 400));
        VGui2dGraph* graph = control->graph;
        graph->addRef();
        VGuiLinePlot* plot = new VGuiLinePlot(1, data);
        graph->beginUpdate();
        graph->addPlot(plot, false);
        graph->endUpdate();

        VGuiDataGainCursor* gain = nullptr;
        VGuiDataShelvingCursor* shelving = nullptr;
        VGuiDataGainCursor* elsewhere = new VGuiDataGainCursor(other->graph, control);
        if (kind == 0)
        {
            gain = new VGuiDataGainCursor(graph, control);
            graph->graphCursor(gain);
            gain->release();
        }
        else
        {
            shelving = new VGuiDataShelvingCursor(graph, control, kind == 1);
            graph->graphCursor(shelving);
            shelving->release();
        }
        // Held by another graph and naming this control: not this graph's cursor.
        other->graph->graphCursor(elsewhere);
        elsewhere->release();

        frame()->removeView(control);
        if (gain)
        {
            EXPECT_EQ(gain->control, nullptr);
        }
        if (shelving)
        {
            EXPECT_EQ(shelving->control, nullptr);
        }
        EXPECT_EQ(elsewhere->control, control) << "left as it was";
        elsewhere->control = nullptr;

        const VGuiPoint a = pixelOf(*graph, 50, 25);
        VSTGUI::CPoint where(a.x, a.y);
        graph->onMouseDownEvent(where, VSTGUI::CButtonState(VSTGUI::kLButton), nullptr);
        where.y -= 30;
        graph->onMouseMovedEvent(where, VSTGUI::CButtonState(VSTGUI::kLButton), nullptr);
        EXPECT_EQ(graph->plotWithId(7), nullptr) << "no preview without a control";
        graph->onMouseUpEvent(where, VSTGUI::CButtonState(VSTGUI::kLButton), nullptr);

        plot->release();
        graph->release();
        frame()->removeView(other);
    }
}

// A control whose last reference goes while it is still attached (here
// attached by hand, as a container would) leaves its parent first: the
// frame no longer holds it as its focus view.
TEST_F(PreviewTest, AControlDestroyedWhileAttachedLeavesItsParent)
{
    VGuiGraphControl* control = new VGuiGraphControl(VSTGUI::CRect(0, 0, 50, 50), nullptr, 0, nullptr);
    ASSERT_TRUE(control->attached(frame()));
    ASSERT_TRUE(control->create(typeInfo(), 10, 0, 10, 0, 1, 60));
    frame()->setFocusView(control);
    ASSERT_EQ(frame()->getFocusView(), control);
    control->forget();
    EXPECT_EQ(frame()->getFocusView(), nullptr);
}

// The control with a constant spectrum and its preview halved, drawn
// through the frame: both curves where map puts them, each in its colour.
TEST_F(PreviewTest, APictureOfThePlotAndItsPreview)
{
    VGuiGraphControl* control = makeGraphControl(kLinearAxis, VSTGUI::CRect(0, 0, 500, 400));
    VGui2dGraph* graph = control->graph;
    Samples* flat = new Samples(along(21, 0, 5, [](double) { return 37.0; }), 3);
    VGuiLinePlot* plot = new VGuiLinePlot(1, flat);
    graph->beginUpdate();
    graph->addPlot(plot, false);
    graph->endUpdate();
    const VGuiColour plotColour = plot->properties()->lineColour;

    control->beginAdjust(flat);
    FunctionSection* half = new FunctionSection([](double) { return 0.5; });
    control->trackAdjust(flat, half);
    VSTGUI::COffscreenContext* picture = vstgui_standin::renderView(frame(), 500, 400);
    vstgui_standin::writePng(picture, "vgui_control_preview.png");
    for (double x : {15.0, 50.0, 85.0})
    {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        const VGuiPoint original = pixelOf(*graph, x, 37);
        const VGuiPoint preview = pixelOf(*graph, x, 18.5);
        EXPECT_TRUE(vguiPixelClose(pixelAt(picture, int(original.x), int(original.y)), plotColour, 2));
        EXPECT_TRUE(vguiPixelClose(pixelAt(picture, int(preview.x), int(preview.y)), VGuiColour(160, 255, 255), 2));
    }
    picture->forget();

    control->endAdjust(half, false);
    picture = vstgui_standin::renderView(frame(), 500, 400);
    const VGuiPoint gone = pixelOf(*graph, 50, 18.5);
    EXPECT_FALSE(vguiPixelClose(pixelAt(picture, int(gone.x), int(gone.y)), VGuiColour(160, 255, 255), 2));
    picture->forget();
    half->release();
    plot->release();
    flat->release();
}

// The colour is found at p or at one of its eight neighbours (a sloping
// aliased line lights one of them).
bool colourAround(const VSTGUI::COffscreenContext* picture, const VGuiPoint& p, const VGuiColour& colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (vguiPixelClose(pixelAt(picture, int(p.x) + dx, int(p.y) + dy), colour, 2))
                return true;
    return false;
}

// A spectrum on a logarithmic frequency axis and a dB axis, previewed with
// a 12 dB peak at 1 kHz: the preview's samples lie where map puts the
// spectrum plus 20 log10 of the section's magnitude.
TEST_F(PreviewTest, APictureOfAPeakPreviewedOnASpectrum)
{
    VGuiGraphControl* control = makeControl(VSTGUI::CRect(0, 0, 500, 400));
    ASSERT_TRUE(control->create(typeInfo(kLogAxis, kDecibelValueAxis), 20000, 20, 0, -60, 1, 60));
    VGui2dGraph* graph = control->graph;
    std::vector<VGuiGraphPoint> points;
    for (int i = 0; i <= 60; ++i)
    {
        const double f = 20.0 * std::pow(1000.0, i / 60.0);
        points.emplace_back(f, -40.0 + 6.0 * std::sin(std::log(f)), 0.0);
    }
    Samples* spectrum = new Samples(points, 4);
    VGuiLinePlot* plot = new VGuiLinePlot(1, spectrum);
    graph->beginUpdate();
    graph->addPlot(plot, false);
    graph->endUpdate();

    VGuiParametricFilterSection* peak = new VGuiParametricFilterSection();
    peak->F0 = 1000;
    peak->G = 4;
    peak->Q = 1.5;
    control->beginAdjust(spectrum);
    control->trackAdjust(spectrum, peak);
    VSTGUI::COffscreenContext* picture = vstgui_standin::renderView(frame(), 500, 400);
    vstgui_standin::writePng(picture, "vgui_control_peak.png");

    const VGuiColour previewColour(160, 255, 255);
    int probed = 0;
    for (const VGuiGraphPoint& p : points)
    {
        const double lift = 20.0 * std::log10(peak->magnitude(p.x, false));
        if (lift < 3.0)
            continue; // where the curves lie close, the spectrum covers the preview
        SCOPED_TRACE(testing::Message() << "f = " << p.x << ", lift " << lift << " dB");
        EXPECT_TRUE(colourAround(picture, pixelOf(*graph, p.x, p.y + lift), previewColour));
        EXPECT_TRUE(colourAround(picture, pixelOf(*graph, p.x, p.y), plot->properties()->lineColour));
        ++probed;
    }
    EXPECT_GE(probed, 5);
    picture->forget();
    control->endAdjust(peak, false);
    peak->release();
    plot->release();
    spectrum->release();
}

} // namespace
} // namespace vgui_control_test
