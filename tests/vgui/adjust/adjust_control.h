// The adjusting cursors on a graph control in a headless frame: a control
// of 480 by 320 at the frame's corner (so frame, control and graph share
// their coordinates) showing a spectrum, a plot-edit listener that copies
// the sections it is handed, the sections' responses as the design gives
// them, and the preview a section should give.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adjust_fixture.h"
#include "vguigraphcontrol.h"
#include "vguilineplot.h"
#include "vstgui/standin.h"
#include "vstgui/testing/fixtures.h"

#include "vgui_events.h"

namespace vgui_adjust_test {

// The peaking response as the design writes it.
inline double peakingMagnitude(double f, double F0, double Q, double G)
{
    if (Q == 0)
        return G;
    const double Qn = G > 1 ? Q / G : Q;
    const double Qd = G > 1 ? Q : G * Q;
    const double w = f / F0;
    const double a = w * w - 1;
    const double u = w / Qn;
    const double v = w / Qd;
    const double n1 = u * a - a * v;
    const double n2 = u * v + a * a;
    const double d = v * v + a * a;
    return std::sqrt((n1 * n1 + n2 * n2) / (d * d));
}

inline double shelvingMagnitude(double f, double F0, double slope, bool high)
{
    if (high ? f <= F0 : f >= F0)
        return 1.0;
    return std::pow(f / F0, slope);
}

// The preview's y for a sample (x, y) and the section's gain there.
inline double previewed(double y, double gain, bool yInDb)
{
    if (!yInDb)
        return gain * y;
    return y + (gain <= 3.162277660168379e-08 ? -200.0 : std::log(gain) * 8.685889638065037);
}

// What a plot-edit listener was handed, copied during the notification.
struct Edit
{
    VGuiGraphControl* control = nullptr;
    bool gain = false; // a peaking section, else a shelving one
    double Q = 0, F0 = 0, G = 0;
    double slope = 0;
    bool high = false;
    bool previewPresent = false;
};

class EditRecorder
{
public:
    EditRecorder() : instance(&EditRecorder::called, this) {}
    EditRecorder(const EditRecorder&) = delete;
    EditRecorder& operator=(const EditRecorder&) = delete;

    void listenTo(VGuiGraphControl& control) { control.plotEditListeners.link(&instance); }

    std::vector<Edit> edits;

private:
    static bool called(void* data, void* message)
    {
        auto* self = static_cast<EditRecorder*>(data);
        const auto* msg = static_cast<const VGuiPlotEditMsg*>(message);
        Edit edit;
        edit.control = msg->control;
        edit.previewPresent = msg->control->graph && msg->control->graph->plotWithId(7);
        if (auto* peaking = dynamic_cast<const VGuiParametricFilterSection*>(msg->section))
        {
            edit.gain = true;
            edit.Q = peaking->Q;
            edit.F0 = peaking->F0;
            edit.G = peaking->G;
        }
        else if (auto* shelf = dynamic_cast<const VGuiShelvingFilterSection*>(msg->section))
        {
            edit.F0 = shelf->F0;
            edit.slope = shelf->slope;
            edit.high = shelf->high;
        }
        self->edits.push_back(edit);
        return false;
    }

    OsiCallbackInstance instance;
};

// The plots of a graph that have the id.
inline int plotsWithId(VGuiGraph& graph, int id)
{
    int n = 0;
    VGuiGraphPlotListIter iter(graph.plots);
    for (VGuiGraphPlot* plot = iter.first(); plot; plot = iter.next())
        n += plot->id == id;
    return n;
}

// A graph control in a headless frame with a spectrum of 64 samples from
// 20 Hz to 20 kHz (evenly spread in log frequency) as line plot 1 of data
// set 5. Every counted and drawing-layer object a test made is gone at its
// end.
class AdjustControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        objectsBefore = vgui_datacursor_test::liveObjects();
        viewsBefore = vstgui_standin::liveObjects();
    }
    void TearDown() override { finish(); }

    // The control over 20 Hz - 20 kHz on a logarithmic x axis, with a y axis
    // of the type over [yMinimum, yMaximum] (no automatic scaling), in a
    // new frame (the one before finished first); the range's smallest
    // positive x is 20 Hz, as the shelving marks use it. The spectrum is
    // level + swing sin(i / 6) at sample i.
    void makeControl(VGuiGraphAxisType yType, double yMinimum, double yMaximum, double level, double swing)
    {
        finish();
        window = new vstgui_standin::HeadlessFrame(nullptr, 480, 320);
        control = new VGuiGraphControl(VSTGUI::CRect(0, 0, 480, 320), nullptr, 0, nullptr);
        window->get()->addView(control);
        const VGuiGraphControlTypeInfo info(kLogAxis, yType, "Frequency", "Level", OsiCompositeUnitLabel(),
                                            OsiCompositeUnitLabel(), false, false, kAutoScaleGrowX, false, true,
                                            false);
        ASSERT_TRUE(control->create(info, 20000, 20, yMaximum, yMinimum, 1.0, 120));
        graph = control->graph;
        graph->range(VGuiGraphPoint(20000, yMaximum, 0), VGuiGraphPoint(20, yMinimum, 0),
                     VGuiGraphPoint(20, yMinimum > 0 ? yMinimum : 1e-3, 0));
        ASSERT_EQ(graph->minimumPositive().x, 20);

        std::vector<std::pair<double, double>> xy;
        for (int i = 0; i < 64; ++i)
            xy.emplace_back(20.0 * std::pow(1000.0, i / 63.0), level + swing * std::sin(i / 6.0));
        spectrum = new Samples(xy, 5);
        plot = new VGuiLinePlot(1, spectrum);
        spectrum->release();
        graph->beginUpdate();
        graph->addPlot(plot, false);
        graph->endUpdate();
        plot->release();
    }

    // The frame goes, and with it the control, its graph and everything in
    // it; nothing the scene made may be left.
    void finish()
    {
        if (!window)
            return;
        delete window;
        window = nullptr;
        control = nullptr;
        graph = nullptr;
        plot = nullptr;
        spectrum = nullptr;
        edits.edits.clear();
        recorder.clear();
        EXPECT_EQ(vgui_datacursor_test::liveObjects(), objectsBefore) << "data sets left alive";
        EXPECT_EQ(vstgui_standin::liveObjects(), viewsBefore) << "drawing-layer objects left alive";
    }

    // Hands the cursor to the graph, which then holds its only reference.
    template <class Cursor>
    Cursor* install(Cursor* cursor)
    {
        graph->graphCursor(cursor);
        cursor->release();
        recorder.listen(*cursor);
        return cursor;
    }

    bool yInDb() const { return graph->yAxis->type() == kDecibelValueAxis; }

    VGuiPoint pixelOf(double x, double y) const
    {
        VGuiPoint pixel;
        graph->map(pixel, VGuiGraphPoint(x, y, 0), true);
        return pixel;
    }
    VGuiPoint sample(int i) const { return pixelOf(spectrum->points()[i].x, spectrum->points()[i].y); }
    VGuiGraphPoint graphOf(const VGuiPoint& pixel) const
    {
        VGuiGraphPoint p;
        graph->inverseMap(p, pixel);
        return p;
    }

    // Drag events through the frame.
    void press(const VGuiPoint& p) { window->down(p.x, p.y); }
    void dragTo(const VGuiPoint& p) { window->move(p.x, p.y); }
    void releaseAt(const VGuiPoint& p) { window->up(p.x, p.y); }
    // A move without buttons, straight to the control (which sends a
    // reading of the pointer).
    void hover(const VGuiPoint& p)
    {
        VSTGUI::CPoint where(p.x, p.y);
        control->onMouseMoved(where, VSTGUI::CButtonState(0));
    }
    // Keys through the frame, to the control as its focus view.
    void keyUp(VstKeyCode key)
    {
        window->get()->setFocusView(control);
        window->get()->onKeyUp(key);
    }
    void keyDown(VstKeyCode key)
    {
        window->get()->setFocusView(control);
        window->get()->onKeyDown(key);
    }

    // The preview's y at every sample, and what each section should give.
    std::vector<double> previewY() const
    {
        std::vector<double> y;
        for (int i = 0; i < control->adjustData->count(); ++i)
            y.push_back(control->adjustData->points()[i].y);
        return y;
    }
    template <class Magnitude>
    void expectPreview(Magnitude magnitude) const
    {
        ASSERT_NE(control->adjustData, nullptr);
        ASSERT_EQ(control->adjustData->count(), spectrum->count());
        const std::vector<double> y = previewY();
        for (int i = 0; i < spectrum->count(); ++i)
        {
            const VGuiGraphPoint& p = spectrum->points()[i];
            const double expected = previewed(p.y, magnitude(p.x), yInDb());
            EXPECT_NEAR(y[i], expected, 1e-9 * (1 + std::fabs(expected))) << i;
            EXPECT_EQ(control->adjustData->points()[i].x, p.x) << i;
        }
    }

    vstgui_standin::HeadlessFrame* window = nullptr;
    VGuiGraphControl* control = nullptr; // held by the frame
    VGui2dGraph* graph = nullptr;        // held by the control
    VGuiLinePlot* plot = nullptr;        // held by the graph
    Samples* spectrum = nullptr;         // held by the plot
    EditRecorder edits;
    vgui_events::MessageRecorder recorder;

private:
    int objectsBefore = 0;
    int viewsBefore = 0;
};

} // namespace vgui_adjust_test
