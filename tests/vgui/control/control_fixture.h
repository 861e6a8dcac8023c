// What the graph control tests share: a headless stand-in frame with the
// control in it, data sets and sections that count themselves, a free
// element that stops every event, a recording plot-edit listener, and a
// check that every counted and drawing-layer object a test made is gone at
// its end.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "coref.h"
#include "vgui2dgraph.h"
#include "vguigraphcontrol.h"
#include "vguilineplot.h"
#include "vstgui/standin.h"
#include "vstgui/testing/fixtures.h"

#include "vgui_printers.h"

namespace vgui_control_test {

// Data sets, sections and elements of these tests alive.
inline int& liveObjects()
{
    static int n = 0;
    return n;
}

inline int32_t refs(const OsiReferenceCount* object)
{
    return object->referenceCount();
}

// A data set of the given (x, y, z) samples that counts itself.
class Samples : public VGuiGraphData
{
public:
    explicit Samples(const std::vector<VGuiGraphPoint>& points_, int id_ = 1)
        : VGuiGraphData(static_cast<int>(points_.size()), id_, nullptr)
    {
        ++liveObjects();
        for (size_t i = 0; i < points_.size(); ++i)
            points()[i] = points_[i];
    }
    ~Samples() override { --liveObjects(); }
};

// count samples at x = first, first + step, ... with y = y(x) and z = 10 x.
template <class F>
std::vector<VGuiGraphPoint> along(int count, double first, double step, F y)
{
    std::vector<VGuiGraphPoint> points;
    for (int i = 0; i < count; ++i)
    {
        const double x = first + step * i;
        points.emplace_back(x, y(x), 10.0 * x);
    }
    return points;
}

// A section whose magnitude is a function of the frequency; it records the
// frequencies it was asked about.
class FunctionSection : public VGuiGenericFilterSection
{
public:
    explicit FunctionSection(std::function<double(double)> gain_) : gain(std::move(gain_)) { ++liveObjects(); }
    ~FunctionSection() override { --liveObjects(); }

    double magnitude(double frequency, bool inverse) const override
    {
        asked.push_back(frequency);
        const double g = gain(frequency);
        return inverse ? 1.0 / g : g;
    }
    void description(string_ext<char>& text) const override { text += ",test"; }

    std::function<double(double)> gain;
    mutable std::vector<double> asked;
};

// A free element that stops (or lets go on) every event it is handed.
class StoppingElement : public VGuiGraphElement
{
public:
    explicit StoppingElement(bool stops_ = true) : stops(stops_) { ++liveObjects(); }
    ~StoppingElement() override { --liveObjects(); }

    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void realize(VSTGUI::CDrawContext*) override {}
    bool onKeyDownEvent(VstKeyCode&, VSTGUI::CView* view) override { return seen(view); }
    bool onKeyUpEvent(VstKeyCode&, VSTGUI::CView* view) override { return seen(view); }
    bool onMouseDownEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView* view) override
    {
        return seen(view);
    }
    bool onMouseUpEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView* view) override
    {
        return seen(view);
    }
    bool onMouseMovedEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView* view) override
    {
        return seen(view);
    }
    bool onMouseEnteredEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView* view) override
    {
        return seen(view);
    }
    bool onMouseExitedEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool&, VSTGUI::CView* view) override
    {
        return seen(view);
    }
    bool onMouseCancelledEvent(VSTGUI::CView* view) override { return seen(view); }
    bool onMouseWheelEvent(VSTGUI::CPoint&, const VSTGUI::CMouseWheelAxis&, const float&,
                           const VSTGUI::CButtonState&, bool&, VSTGUI::CView* view) override
    {
        return seen(view);
    }

    bool stops;
    int calls = 0;
    VSTGUI::CView* lastView = nullptr;

private:
    bool seen(VSTGUI::CView* view)
    {
        ++calls;
        lastView = view;
        return !stops;
    }
};

// A plot-edit listener that copies what it is handed.
class EditListener
{
public:
    EditListener() : instance(&EditListener::called, this) {}

    void listenTo(VGuiGraphControl& control) { control.plotEditListeners.link(&instance); }

    struct Edit
    {
        VGuiGraphControl* control;
        VGuiGenericFilterSection* section;
        bool previewPresent; // the preview plot was still in the graph
    };
    std::vector<Edit> edits;

private:
    static bool called(void* data, void* message)
    {
        EditListener* self = static_cast<EditListener*>(data);
        const VGuiPlotEditMsg* msg = static_cast<const VGuiPlotEditMsg*>(message);
        const bool present = msg->control->graph && msg->control->graph->plotWithId(7) != nullptr;
        self->edits.push_back(Edit{msg->control, msg->section, present});
        return false;
    }

    OsiCallbackInstance instance;
};

// The description of a control's graph: x and y axis types, no titles
// unless given, units none, no auto-scaling, grids shown.
inline VGuiGraphControlTypeInfo typeInfo(VGuiGraphAxisType x = kLinearAxis, VGuiGraphAxisType y = kLinearAxis,
                                         bool autoScale = false)
{
    return VGuiGraphControlTypeInfo(x, y, "Frequency", "Level", OsiCompositeUnitLabel(), OsiCompositeUnitLabel(),
                                    false, false, kAutoScaleGrowX | kAutoScaleGrowY, autoScale, true, false);
}

// A headless frame of 500 by 400; the tests add controls to it. Every
// counted and drawing-layer object a test made must be gone at its end.
class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        objectsBefore = liveObjects();
        viewsBefore = vstgui_standin::liveObjects();
        window = new vstgui_standin::HeadlessFrame();
    }
    void TearDown() override
    {
        delete window;
        window = nullptr;
        EXPECT_EQ(liveObjects(), objectsBefore) << "data sets, sections or elements left alive";
        EXPECT_EQ(vstgui_standin::liveObjects(), viewsBefore) << "drawing-layer objects left alive";
    }

    VSTGUI::CFrame* frame() const { return window->get(); }

    // A control at rect, in the frame (which owns it) unless told otherwise.
    VGuiGraphControl* makeControl(const VSTGUI::CRect& rect = VSTGUI::CRect(0, 0, 400, 300), bool attach = true)
    {
        VGuiGraphControl* control = new VGuiGraphControl(rect, nullptr, 0, nullptr);
        if (attach)
            frame()->addView(control);
        return control;
    }

    // An attached control with a graph over [0, 100] by [0, 50].
    VGuiGraphControl* makeGraphControl(VGuiGraphAxisType y = kLinearAxis,
                                       const VSTGUI::CRect& rect = VSTGUI::CRect(0, 0, 400, 300))
    {
        VGuiGraphControl* control = makeControl(rect);
        EXPECT_TRUE(control->create(typeInfo(kLinearAxis, y), 100, 0, 50, y == kDecibelValueAxis ? -50 : 0, 1.0, 60));
        return control;
    }

    // The pixel of a graph point.
    static VGuiPoint pixelOf(const VGuiGraph& graph, double x, double y)
    {
        VGuiPoint pixel;
        graph.map(pixel, VGuiGraphPoint(x, y, 0), true);
        return pixel;
    }

    vstgui_standin::HeadlessFrame* window = nullptr;

private:
    int objectsBefore = 0;
    int viewsBefore = 0;
};

} // namespace vgui_control_test
