// What the graph engine tests share: a concrete graph with a plain layout,
// fake elements, plots, markers, cursors and axes that log what reaches
// them, an offscreen that records the calls the engine makes on it, and a
// fixture that counts the fakes still alive.
#pragma once

#include "vguigraph.h"
#include "vstgui/standin.h"
#include "vstgui/testing/recordingdrawcontext.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "vgui_printers.h"
#include "vgui_testframe.h"

namespace vgui_graph_test {

using vstgui_standin::RecordingDrawContext;

// What the fakes did, in order.
struct Log
{
    std::vector<std::string> events;

    void add(const std::string& event) { events.push_back(event); }
    void clear() { events.clear(); }
    int count(const std::string& event) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e == event;
        return n;
    }
    // The events that start with prefix, in order.
    std::vector<std::string> starting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.compare(0, prefix.size(), prefix) == 0)
                out.push_back(e);
        return out;
    }
};

// Fakes (and test graphs) alive: every test ends with as many as it began.
inline int& liveFakes()
{
    static int n = 0;
    return n;
}

// Logs draw, realize, states, registrations and events of an element kind.
// The event handlers return `result` (true unless a test says otherwise),
// can clear the shared notify flag and run an action while the event is
// being handed out.
template <class Base>
class Recording : public Base
{
public:
    template <class... Args>
    Recording(std::string name_, Log* log_, Args&&... args)
        : Base(std::forward<Args>(args)...), name(std::move(name_)), log(log_)
    {
        ++liveFakes();
    }
    Recording(const Recording& other)
        : Base(other), name(other.name + "'"), log(other.log), nextExtent(other.nextExtent),
          invalidateOn(other.invalidateOn)
    {
        ++liveFakes();
    }
    ~Recording() override
    {
        --liveFakes();
        if (log)
            log->add("delete " + name);
    }

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override
    {
        note("draw " + name);
        lastUpdate = update;
        Base::draw(context, update);
    }
    void realize(VSTGUI::CDrawContext*) override
    {
        note("realize " + name);
        this->extent = nextExtent;
        if (onRealize)
            onRealize();
    }
    bool state(VGuiGfxState s, const VGuiPoint& point, VGuiRect& invalid) override
    {
        note("state " + name + " " + std::to_string(int(s)) + " " + std::to_string(int(point.x)));
        if (stateInvalid.isEmpty())
            return false;
        invalid = invalid.join(stateInvalid);
        return true;
    }
    bool shouldInvalidate(VGuiGraphChanges changes) const override { return (changes & invalidateOn) != 0; }
    void registerGraph(VGuiGraph* g) override
    {
        note("register " + name + (g ? " graph" : " null"));
        Base::registerGraph(g);
    }

    bool onKeyDownEvent(VstKeyCode&, VSTGUI::CView*) override { return event("keyDown"); }
    bool onKeyUpEvent(VstKeyCode&, VSTGUI::CView*) override { return event("keyUp"); }
    bool onMouseDownEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        return event("down", &notify);
    }
    bool onMouseUpEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        return event("up", &notify);
    }
    bool onMouseMovedEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        return event("moved", &notify);
    }
    bool onMouseEnteredEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        return event("entered", &notify);
    }
    bool onMouseExitedEvent(VSTGUI::CPoint&, const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        return event("exited", &notify);
    }
    bool onMouseCancelledEvent(VSTGUI::CView*) override { return event("cancelled"); }
    bool onMouseWheelEvent(VSTGUI::CPoint&, const VSTGUI::CMouseWheelAxis&, const float&,
                           const VSTGUI::CButtonState&, bool& notify, VSTGUI::CView*) override
    {
        return event("wheel", &notify);
    }

    std::string name;
    Log* log;
    VGuiRect nextExtent;              // the extent each realize sets
    VGuiGraphChanges invalidateOn = 0; // shouldInvalidate for these bits
    VGuiRect stateInvalid;            // what a pointer state invalidates
    bool result = true;               // what the event handlers return
    bool clearNotify = false;         // the mouse handlers clear notify
    std::function<void()> onEvent;    // run inside each event handler
    std::function<void()> onRealize;  // run inside realize
    mutable VGuiRect lastUpdate;

protected:
    void note(const std::string& event) const
    {
        if (log)
            log->add(event);
    }
    bool event(const char* kind, bool* notify = nullptr)
    {
        std::string text = std::string(kind) + " " + name;
        if (notify && !*notify)
            text += " (no notify)";
        note(text);
        if (notify && clearNotify)
            *notify = false;
        if (onEvent)
            onEvent();
        return result;
    }
};

// The element base draws nothing of its own; the fakes' draw ends here.
class DrawnElement : public VGuiGraphElement
{
public:
    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void realize(VSTGUI::CDrawContext*) override {}
};

using FakeElement = Recording<DrawnElement>;

// A plot with a fixed range and one data set (or none).
class FakePlotBase : public VGuiGraphPlot
{
public:
    explicit FakePlotBase(int id) : VGuiGraphPlot(id) {}
    FakePlotBase(const FakePlotBase& other)
        : VGuiGraphPlot(other), rangeMaximum(other.rangeMaximum), rangeMinimum(other.rangeMinimum),
          rangeMinimumPositive(other.rangeMinimumPositive), data(other.data)
    {
        if (data)
            data->addRef();
    }
    ~FakePlotBase() override
    {
        if (data)
            data->release();
    }

    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void realize(VSTGUI::CDrawContext*) override {}
    VGuiGraphPoint maximum() const override
    {
        ++rangeCalls;
        return rangeMaximum;
    }
    VGuiGraphPoint minimum() const override { return rangeMinimum; }
    VGuiGraphPoint minimumPositive(double) const override { return rangeMinimumPositive; }
    VGuiGraphData* focusNext() const override { return nullptr; }
    VGuiGraphData* focusPrev() const override { return nullptr; }
    VGuiGraphData* focusFirst() const override { return data; }
    VGuiGraphData* focusLast() const override { return data; }
    VGuiGraphData* focus() const override { return data; }

    // The plot's range: x from x0 to x1, y and z 1 to 2.
    void spanX(double x0, double x1)
    {
        rangeMaximum = VGuiGraphPoint(x1, 2.0, 2.0);
        rangeMinimum = VGuiGraphPoint(x0, 1.0, 1.0);
        rangeMinimumPositive = VGuiGraphPoint(x0 > 0 ? x0 : (x1 > 0 ? x1 : 0.0), 1.0, 1.0);
    }
    // Takes over one reference of the caller's data set.
    void holdData(VGuiGraphData* d)
    {
        if (data)
            data->release();
        data = d;
    }

    VGuiGraphPoint rangeMaximum;
    VGuiGraphPoint rangeMinimum;
    VGuiGraphPoint rangeMinimumPositive;
    VGuiGraphData* data = nullptr; // one reference
    mutable int rangeCalls = 0;
};

class FakePlot : public Recording<FakePlotBase>
{
public:
    FakePlot(std::string name_, Log* log_, int id = 0) : Recording<FakePlotBase>(std::move(name_), log_, id) {}
    VGuiGraphPlot* copy() const override { return new FakePlot(*this); }
};

class FakeMarker : public Recording<VGuiGraphMarker>
{
public:
    FakeMarker(std::string name_, Log* log_, VGuiGraph* graph_)
        : Recording<VGuiGraphMarker>(std::move(name_), log_, graph_)
    {
    }
    VGuiGraphMarker* copy() const override { return new FakeMarker(*this); }
    void notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot) override
    {
        note("replaced " + name + " " + plotName(newPlot) + " " + plotName(oldPlot));
    }
    static std::string plotName(VGuiGraphPlot* p)
    {
        auto* fake = dynamic_cast<FakePlot*>(p);
        return fake ? fake->name : "null";
    }
};

class FakeCursor : public Recording<VGuiGraphCursor>
{
public:
    FakeCursor(std::string name_, Log* log_, VGuiGraph* graph_)
        : Recording<VGuiGraphCursor>(std::move(name_), log_, graph_)
    {
    }
    void notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot) override
    {
        note("replaced " + name + " " + FakeMarker::plotName(newPlot) + " " + FakeMarker::plotName(oldPlot));
    }
    void notifyAxesChanged() override { note("axes " + name); }
};

// An axis under the test's exact control. It shows the range it holds once
// realized ([minimum, maximum]), and maps linearly, or by log10 when it is
// log-scale, between its shown range and its line from minimumPoint to
// maximumPoint.
class FakeAxis : public VGuiGraphAxis
{
public:
    FakeAxis(std::string name_, Log* log_, bool horizontal_, bool logScale_ = false)
        : VGuiGraphAxis(horizontal_), label(std::move(name_)), log(log_), logScale(logScale_)
    {
        ++liveFakes();
    }
    FakeAxis(const FakeAxis& other)
        : VGuiGraphAxis(other), label(other.label + "'"), log(other.log), logScale(other.logScale),
          nextExtent(other.nextExtent)
    {
        ++liveFakes();
    }
    ~FakeAxis() override
    {
        --liveFakes();
        if (log)
            log->add("delete " + label);
    }

    VGuiGraphAxisType type() const override { return logScale ? kLogAxis : kLinearAxis; }
    const char* name() const override { return "Fake Axis"; }
    VGuiGraphAxis* copy() const override { return new FakeAxis(*this); }
    bool isLogScale() const override { return logScale; }
    void copyAttributes(const VGuiGraphAxis& from, bool withLabels) override
    {
        if (log)
            log->add("copyAttributes " + label);
        VGuiGraphAxis::copyAttributes(from, withLabels);
    }

    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override
    {
        if (log)
            log->add("draw " + label);
    }
    void realize(VSTGUI::CDrawContext*) override
    {
        if (log)
            log->add("realize " + label);
        displayMinimum = minimum;
        displayMaximum = maximum;
        extent = nextExtent;
    }

    // Sets the shown range and the line at once.
    void show(double lo, double hi, const VGuiPoint& minimumEnd, const VGuiPoint& maximumEnd)
    {
        minimum = displayMinimum = lo;
        maximum = displayMaximum = hi;
        minimumPoint = minimumEnd;
        maximumPoint = maximumEnd;
    }

    bool map(VGuiPoint& point, double value) const override
    {
        if (logScale && !(value > 0.0))
            return false;
        const double d = (t(value) - t(displayMinimum)) * length() / (t(displayMaximum) - t(displayMinimum));
        if (horizontal)
            point.x += d;
        else
            point.y -= d;
        return displayMinimum <= value && value <= displayMaximum;
    }
    double inverseMap(const VGuiPoint& offset) const override
    {
        const double d = horizontal ? offset.x : -offset.y;
        return fromT(t(displayMinimum) + d * (t(displayMaximum) - t(displayMinimum)) / length());
    }
    double constrain(VGuiPoint& offset) const override
    {
        double v = inverseMap(offset);
        v = v > displayMaximum ? displayMaximum : (v < displayMinimum ? displayMinimum : v);
        VGuiPoint p;
        map(p, v);
        offset = p;
        return v;
    }
    double pan(const VGuiPoint& from, const VGuiPoint& to, double value) const override
    {
        if (logScale)
            return value * inverseMap(from) / inverseMap(to);
        return value + inverseMap(from) - inverseMap(to);
    }
    OsiValueFormat* createValueFormat() const override { return new OsiLinearFormat(units); }

    std::string label;
    Log* log;
    bool logScale;
    VGuiRect nextExtent;

private:
    double t(double v) const { return logScale ? std::log10(v) : v; }
    double fromT(double v) const { return logScale ? std::pow(10.0, v) : v; }
    double length() const { return std::hypot(maximumPoint.x - minimumPoint.x, maximumPoint.y - minimumPoint.y); }
};

// A concrete graph: the frame is `layout` (or the extent inset by 40 on the
// left, 10 on top and right and 30 below), the origin its bottom-left
// corner, the x axis along its bottom edge and the y axis up its left edge,
// both from the origin, and the grids' far edges the frame's opposite
// sides.
class TestGraph : public VGuiGraph
{
public:
    explicit TestGraph(Log* log_ = nullptr, GuiIntegralCursorMultiplier* m = nullptr) : VGuiGraph(m), log(log_)
    {
        ++liveFakes();
    }
    TestGraph(const TestGraph& other) : VGuiGraph(other), log(other.log), layout(other.layout) { ++liveFakes(); }
    ~TestGraph() override { --liveFakes(); }

    void realizeFrame(VSTGUI::CDrawContext*) override
    {
        if (log)
            log->add("realizeFrame");
        layOut();
    }
    void drawBackground(VSTGUI::CDrawContext*, const VGuiRect& update) const override
    {
        if (log)
            log->add("background");
        lastUpdate = update;
    }
    void drawFrame(VSTGUI::CDrawContext*, const VGuiRect&) const override
    {
        if (log)
            log->add("frame");
    }
    VGuiGraph* copy() const override { return new TestGraph(*this); }

    void layOut() { vguiLayOutTestFrame(*this, layout.isEmpty() ? vguiTestFrameOf(extent_) : layout); }

    using VGuiGraph::flagChangedAxes;

    Log* log;
    VGuiRect layout;
    mutable VGuiRect lastUpdate;
};

// An offscreen over a cairo image that also records, in a recording context,
// the calls the engine makes on it.
class RecordingOffscreen : public VSTGUI::COffscreenContext
{
public:
    // One reference.
    static RecordingOffscreen* create(int width, int height)
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        auto* context = new RecordingOffscreen(surface);
        cairo_surface_destroy(surface);
        return context;
    }

    RecordingDrawContext& recorder() const { return *recording; }

    void beginDraw() override
    {
        recording->beginDraw();
        COffscreenContext::beginDraw();
    }
    void endDraw() override
    {
        recording->endDraw();
        COffscreenContext::endDraw();
    }
    void setClipRect(const VSTGUI::CRect& clip) override
    {
        recording->setClipRect(clip);
        COffscreenContext::setClipRect(clip);
    }
    void resetClipRect() override
    {
        recording->resetClipRect();
        COffscreenContext::resetClipRect();
    }
    void setOffset(const VSTGUI::CPoint& offset) override
    {
        recording->setOffset(offset);
        COffscreenContext::setOffset(offset);
    }
    void drawRect(const VSTGUI::CRect& rect, const VSTGUI::CDrawStyle style = VSTGUI::kDrawStroked) override
    {
        recording->drawRect(rect, style);
        COffscreenContext::drawRect(rect, style);
    }
    void fillLinearGradient(VSTGUI::CGraphicsPath* path, const VSTGUI::CGradient& gradient,
                            const VSTGUI::CPoint& start, const VSTGUI::CPoint& end, bool evenOdd = false,
                            VSTGUI::CGraphicsTransform* transform = nullptr) override
    {
        recording->fillLinearGradient(path, gradient, start, end, evenOdd, transform);
        COffscreenContext::fillLinearGradient(path, gradient, start, end, evenOdd, transform);
    }

protected:
    explicit RecordingOffscreen(cairo_surface_t* surface)
        : COffscreenContext(surface), recording(RecordingDrawContext::create(4000, 4000))
    {
        recording->clear();
    }
    ~RecordingOffscreen() override { recording->forget(); }

private:
    RecordingDrawContext* recording;
};

// A graph of fakes with a log, an owner callback that collects the
// rectangles it is told, and a check that every fake and drawing-layer
// object a test made is gone at its end.
class GraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakesBefore = liveFakes();
        objectsBefore = vstgui_standin::liveObjects();
        graph = new TestGraph(&log);
        graph->ownerCallback = &GraphTest::updated;
        graph->ownerData = this;
    }
    void TearDown() override
    {
        if (graph)
            graph->release();
        graph = nullptr;
        EXPECT_EQ(liveFakes(), fakesBefore) << "fakes left alive";
        EXPECT_EQ(vstgui_standin::liveObjects(), objectsBefore) << "drawing-layer objects left alive";
    }

    // Open, visible, with a recording offscreen of the given size.
    RecordingOffscreen& live(int width = 500, int height = 400)
    {
        graph->open();
        graph->visible_ = true;
        RecordingOffscreen* screen = RecordingOffscreen::create(width, height);
        if (graph->offscreen)
            graph->offscreen->forget();
        graph->offscreen = screen;
        return *screen;
    }
    RecordingOffscreen& screen() const { return *static_cast<RecordingOffscreen*>(graph->offscreen); }
    // One outermost bracket: whatever is pending is drawn now.
    void update()
    {
        graph->beginUpdate();
        graph->endUpdate();
    }

    static void updated(void* data, const VGuiRect& invalid)
    {
        static_cast<GraphTest*>(data)->callbacks.push_back(invalid);
    }

    Log log;
    TestGraph* graph = nullptr;
    std::vector<VGuiRect> callbacks;

private:
    int fakesBefore = 0;
    int objectsBefore = 0;
};

// The reference count of a counted object.
inline int32_t refs(const OsiReferenceCount* object)
{
    return object->referenceCount();
}

} // namespace vgui_graph_test
