// What the cursor tests share: a concrete graph with a plain layout, a
// fixture that puts it in a headless frame on real axes, and a cursor that
// records its drag hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vguidecibelaxis.h"
#include "vguigraph.h"
#include "vguilinearaxis.h"
#include "vguilogaxis.h"
#include "vguinavigationcursor.h"
#include "vstgui/standin.h"
#include "vstgui/testing/fixtures.h"

#include "vgui_events.h"
#include "vgui_printers.h"
#include "vgui_testframe.h"

namespace vgui_cursor_test {

// The frame is the extent inset by 40 on the left, 10 on top and right and
// 30 below; the axes run from its bottom-left corner along its bottom and
// left edges.
class CursorGraph : public VGuiGraph
{
public:
    explicit CursorGraph(GuiIntegralCursorMultiplier* m = nullptr) : VGuiGraph(m) {}
    CursorGraph(const CursorGraph& other) : VGuiGraph(other) {}

    void realizeFrame(VSTGUI::CDrawContext*) override { vguiLayOutTestFrame(*this, vguiTestFrameOf(extent_)); }
    void drawBackground(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void drawFrame(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    VGuiGraph* copy() const override { return new CursorGraph(*this); }
};

// A graph of 400 by 300 pixels in a headless frame, open and visible, on
// linear x and y axes that show [0, 100] by [0, 50] unpadded, automatic
// scaling off. Every test ends with the drawing-layer objects it made gone.
class CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        objectsBefore = vstgui_standin::liveObjects();
        graph = new CursorGraph(makeMultiplier());
        graph->open();
        graph->visible_ = true;
        setAxis(&graph->xAxis, new VGuiLinearAxis(true), graph->xGrid, kGraphChangeXAxis);
        setAxis(&graph->yAxis, new VGuiLinearAxis(false), graph->yGrid, kGraphChangeYAxis);
        graph->autoScaling = false;
        graph->range(VGuiGraphPoint(100, 50, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
        graph->extent(VGuiRect(0, 0, 400, 300), frame.get());
        ASSERT_NE(graph->offscreen, nullptr);
    }
    void TearDown() override
    {
        if (graph)
            graph->release();
        graph = nullptr;
        EXPECT_EQ(vstgui_standin::liveObjects(), objectsBefore) << "drawing-layer objects left alive";
    }

    virtual GuiIntegralCursorMultiplier* makeMultiplier() { return nullptr; }

    // Puts axis into slot (the graph takes its own reference), unpadded.
    void setAxis(VGuiGraphAxis** slot, VGuiGraphAxis* axis, VGuiGraphGrid* grid, VGuiGraphChanges changes)
    {
        axis->padRange = false;
        graph->replaceAxis(slot, axis, grid, changes, false);
        axis->release();
    }

    // Hands a new cursor to the graph, which then holds its only
    // reference: the cursor lives as long as the graph keeps it.
    template <class Cursor>
    Cursor* install(Cursor* cursor)
    {
        graph->graphCursor(cursor);
        cursor->release();
        return cursor;
    }

    VGuiPoint pixelOf(const VGuiGraphPoint& p) const
    {
        VGuiPoint pixel;
        graph->map(pixel, p, true);
        return pixel;
    }
    VGuiGraphPoint pointAt(const VGuiPoint& pixel) const
    {
        VGuiGraphPoint p;
        graph->inverseMap(p, pixel);
        return p;
    }

    vstgui_standin::HeadlessFrame frame;
    CursorGraph* graph = nullptr;

private:
    int objectsBefore = 0;
};

// A cursor that records its hooks: one line for each call, with the points
// and the cancelled flag it was given.
class HookCursor : public VGuiGraphCursor
{
public:
    explicit HookCursor(VGuiGraph* graph_) : VGuiGraphCursor(graph_) {}

    void beginAction(const VGuiPoint& start) override { calls.push_back("begin " + text(start)); }
    void moveAction(const VGuiPoint& pointer) override { calls.push_back("move " + text(pointer)); }
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled_) override
    {
        calls.push_back("end " + text(start) + " " + text(end) + (cancelled_ ? " cancelled" : ""));
    }
    void realize(VSTGUI::CDrawContext*) override { ++realizes; }

    static std::string text(const VGuiPoint& p)
    {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& call : calls)
            n += call.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    // The calls other than moves.
    std::vector<std::string> actions() const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.compare(0, 5, "move ") != 0)
                out.push_back(call);
        return out;
    }

    std::vector<std::string> calls;
    int realizes = 0;
};

} // namespace vgui_cursor_test
