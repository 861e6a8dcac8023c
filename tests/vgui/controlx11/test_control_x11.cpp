// The graph control as a host shows it: in a frame embedded into an X11
// window of a virtual X server. The control is made and given its graph
// before it is attached, then added to the frame and refreshed, as an
// editor that builds its views first does. The window is read back where
// the graph maps its values, and X events sent to the window are followed
// to the graph's cursor.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cmath>
#include <functional>
#include <vector>

#include "vguidatacursor.h"
#include "vguigraphcontrol.h"
#include "vguilineplot.h"
#include "vstgui/standin.h"
#include "vstgui/testing/xserver.h"

#include "vgui_events.h"
#include "vgui_printers.h"

namespace {

using VSTGUI::CButtonState;
using VSTGUI::CPoint;

// A cursor that records what its drag hooks and its wheel handler see.
class RecordingCursor : public VGuiGraphCursor
{
public:
    explicit RecordingCursor(VGuiGraph* graph_) : VGuiGraphCursor(graph_) {}

    void beginAction(const VGuiPoint& start) override { begins.push_back(start); }
    void moveAction(const VGuiPoint& pointer) override { moves.push_back(pointer); }
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled_) override
    {
        ends.push_back(End{start, end, cancelled_});
    }
    bool onMouseWheelEvent(CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                           const CButtonState& buttons, bool& notify, VSTGUI::CView* view) override
    {
        wheels.push_back(Wheel{VGuiPoint(where.x, where.y), axis, distance});
        return VGuiGraphCursor::onMouseWheelEvent(where, axis, distance, buttons, notify, view);
    }

    struct End
    {
        VGuiPoint start;
        VGuiPoint end;
        bool cancelled;
    };
    struct Wheel
    {
        VGuiPoint where;
        VSTGUI::CMouseWheelAxis axis;
        float distance;
    };
    std::vector<VGuiPoint> begins;
    std::vector<VGuiPoint> moves;
    std::vector<End> ends;
    std::vector<Wheel> wheels;
};

unsigned long rgbOf(const VGuiColour& c)
{
    return (static_cast<unsigned long>(c.r) << 16) | (static_cast<unsigned long>(c.g) << 8) | c.b;
}

// The frame (400 by 300) embedded into a window of the virtual server, and
// in it a graph control at (20, 10, 380, 290) over [0, 10] by [0, 10] on
// linear axes, without grids, showing one flat line at y = 5 of eleven
// samples (x = 0 to 10), drawn 3 pixels wide in orange.
class ControlInX11 : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = new vstgui_standin::VirtualXServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        if (!server->available())
            GTEST_SKIP() << "no virtual X server (install xvfb)";
        objectsBefore = vstgui_standin::liveObjects();
        parent = server->createParentWindow(420, 320);
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 400, 300), reinterpret_cast<void*>(parent), nullptr);
        ASSERT_FALSE(frame->isHeadless());
        window = server->onlyChild(parent);
        ASSERT_NE(window, 0u);

        control = new VGuiGraphControl(VSTGUI::CRect(20, 10, 380, 290), nullptr, 0, nullptr);
        const VGuiGraphControlTypeInfo info(kLinearAxis, kLinearAxis, "x", "y", OsiCompositeUnitLabel(),
                                            OsiCompositeUnitLabel(), false, false, 0, false, false, false);
        ASSERT_TRUE(control->create(info, 10, 0, 10, 0, 1, -1));
        graph = control->graph;
        ASSERT_NE(graph, nullptr);
        EXPECT_FALSE(graph->visible_) << "made before it was attached";
        frame->addView(control);
        control->refresh();
        ASSERT_TRUE(graph->visible_);
        ASSERT_NE(graph->offscreen, nullptr);

        data = new VGuiGraphData(11, 1, nullptr);
        for (int i = 0; i < 11; ++i)
            data->points()[i] = VGuiGraphPoint(i, 5, 0);
        plot = new VGuiLinePlot(1, data);
        auto* look = new VGuiGraphPlotProperties(kLine, kLine, VSTGUI::CLineStyle(), 3.0);
        plot->properties(look);
        look->release();
        graph->addPlot(plot, false);
    }

    void TearDown() override
    {
        if (!server->available())
            return;
        if (frame)
            frame->forget();
        if (plot)
            plot->release();
        if (data)
            data->release();
        XDestroyWindow(server->display(), parent);
        XSync(server->display(), False);
        EXPECT_EQ(vstgui_standin::liveObjects(), objectsBefore) << "drawing-layer objects left alive";
    }

    // Pumps the frame's events until the condition holds (at most 2 s).
    bool pumpUntil(const std::function<bool()>& done) { return vstgui_standin::pumpUntil(frame, done); }

    // Where the graph draws a value, in the window's whole pixels.
    void pixelOf(double x, double y, int& px, int& py) const
    {
        VGuiPoint p;
        graph->map(p, VGuiGraphPoint(x, y, 0), true);
        px = static_cast<int>(std::floor(p.x));
        py = static_cast<int>(std::floor(p.y));
    }

    unsigned long at(int x, int y) const { return server->pixel(window, x, y); }

    // Some pixel within radius of (x, y) in the window has the colour.
    bool near(int x, int y, unsigned long rgb, int radius = 1) const
    {
        for (int j = y - radius; j <= y + radius; ++j)
            for (int i = x - radius; i <= x + radius; ++i)
                if (at(i, j) == rgb)
                    return true;
        return false;
    }

    static constexpr VGuiColour kLine = VGuiColour(255, 128, 0);

    static vstgui_standin::VirtualXServer* server;
    unsigned long parent = 0;
    unsigned long window = 0;
    VSTGUI::CFrame* frame = nullptr;
    VGuiGraphControl* control = nullptr; // the frame's child
    VGui2dGraph* graph = nullptr;        // the control's
    VGuiGraphData* data = nullptr;       // one reference of the test's
    VGuiLinePlot* plot = nullptr;        // one reference of the test's
    int objectsBefore = 0;
};

vstgui_standin::VirtualXServer* ControlInX11::server = nullptr;

TEST_F(ControlInX11, PaintsItsGraphIntoTheWindowAndRepaintsWhatChanges)
{
    const VGuiGraphFrameProperties& look = *graph->frameProperties();
    int x = 0, y = 0;
    pixelOf(3, 5, x, y);
    ASSERT_TRUE(pumpUntil([&] { return near(x, y, rgbOf(kLine)); })) << "the line never showed at " << x << "," << y;
    // The plot area around the line shows the frame background.
    int below = 0, belowY = 0;
    pixelOf(5, 2.5, below, belowY);
    EXPECT_EQ(at(below, belowY), rgbOf(look.frameBackground));
    EXPECT_TRUE(graph->frame.left > 20 && graph->frame.right < 380) << graph->frame;

    // A new level of the data set, refreshed as its owner does it, reaches
    // the window: the line leaves 5 and shows at 8.
    for (int i = 0; i < data->count(); ++i)
        data->points()[i].y = 8;
    graph->beginUpdate();
    plot->refresh(false);
    graph->endUpdate();
    int high = 0, highY = 0;
    pixelOf(3, 8, high, highY);
    EXPECT_TRUE(pumpUntil([&] { return near(high, highY, rgbOf(kLine)) && !near(x, y, rgbOf(kLine)); }))
        << "the window still shows the old line";
    EXPECT_EQ(at(x, y), rgbOf(look.frameBackground));
}

TEST_F(ControlInX11, MouseEventsOfTheWindowReachItsCursor)
{
    auto* cursor = new RecordingCursor(graph);
    graph->graphCursor(cursor);

    // A drag inside the control, then a wheel step: window coordinates are
    // the frame's, and the graph's extent is the control's view rectangle
    // in them, so the cursor sees the window's pixels.
    server->sendButton(window, true, 100, 120, Button1, 0);
    server->sendMotion(window, 140, 150, Button1Mask);
    server->sendButton(window, false, 160, 170, Button1, Button1Mask);
    EXPECT_TRUE(pumpUntil([&] { return !cursor->ends.empty(); })) << "the release never reached the cursor";
    EXPECT_EQ(cursor->begins, std::vector<VGuiPoint>{VGuiPoint(100, 120)});
    ASSERT_FALSE(cursor->moves.empty());
    EXPECT_EQ(cursor->moves.front(), VGuiPoint(140, 150));
    ASSERT_EQ(cursor->ends.size(), 1u);
    EXPECT_EQ(cursor->ends[0].start, VGuiPoint(100, 120));
    EXPECT_EQ(cursor->ends[0].end, VGuiPoint(160, 170));
    EXPECT_FALSE(cursor->ends[0].cancelled);
    EXPECT_FALSE(cursor->dragging);

    server->sendButton(window, true, 200, 100, Button4, 0);
    EXPECT_TRUE(pumpUntil([&] { return !cursor->wheels.empty(); })) << "the wheel never reached the cursor";
    ASSERT_EQ(cursor->wheels.size(), 1u);
    EXPECT_EQ(cursor->wheels[0].where, VGuiPoint(200, 100));
    EXPECT_EQ(cursor->wheels[0].axis, VSTGUI::kMouseWheelAxisY);
    EXPECT_GT(cursor->wheels[0].distance, 0.0f);

    // A press beside the control, in the frame, is not the control's.
    server->sendButton(window, true, 8, 8, Button1, 0);
    server->sendButton(window, false, 8, 8, Button1, Button1Mask);
    server->sendButton(window, true, 100, 120, Button1, 0);
    EXPECT_TRUE(pumpUntil([&] { return cursor->begins.size() == 2; }));
    EXPECT_EQ(cursor->begins.back(), VGuiPoint(100, 120)) << "the press at (8, 8) reached the cursor";
    server->sendButton(window, false, 100, 120, Button1, Button1Mask);
    EXPECT_TRUE(pumpUntil([&] { return cursor->ends.size() == 2; }));
    cursor->release();
}

TEST_F(ControlInX11, ADataCursorDraggedInTheWindowReadsTheSampleAndShowsItsCrosshair)
{
    auto* cursor = new VGuiDataCursor(graph, false, false);
    graph->graphCursor(cursor);
    vgui_events::MessageRecorder readings;
    readings.listen(*cursor);

    int x3 = 0, y3 = 0, x7 = 0, y7 = 0;
    pixelOf(3, 5, x3, y3);
    pixelOf(7, 5, x7, y7);
    server->sendButton(window, true, x3, y3, Button1, 0);
    server->sendMotion(window, x7, y7, Button1Mask);
    auto readsSample = [&](double x) {
        for (const vgui_events::RecordedMessage& m : readings.messages)
            if (m.dataId == data->id() && m.x == x && m.y == 5)
                return true;
        return false;
    };
    EXPECT_TRUE(pumpUntil([&] { return readsSample(3) && readsSample(7); })) << readings.count() << " readings";

    // The crosshair's upright arm above the sample, in the cursor colour,
    // on the frame background; gone after the release.
    const int arm = 4;
    const unsigned long cursorColour = rgbOf(VGuiGraphCursorColour::Colour);
    EXPECT_TRUE(pumpUntil([&] { return near(x7, y7 - arm, cursorColour); })) << "no crosshair at " << x7 << "," << y7;
    EXPECT_FALSE(near(x3, y3 - arm, cursorColour)) << "a crosshair left at the press";
    server->sendButton(window, false, x7, y7, Button1, Button1Mask);
    EXPECT_TRUE(pumpUntil([&] { return !near(x7, y7 - arm, cursorColour); })) << "the crosshair stayed";
    EXPECT_FALSE(cursor->dragging);
    readings.leave();
    cursor->release();
}

} // namespace
