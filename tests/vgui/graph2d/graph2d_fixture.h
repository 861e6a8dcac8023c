// What the two-dimensional graph tests share: an axis whose margins the
// test fixes, a recording context to lay frames out with, and a check that
// every drawing-layer object a test made is gone at its end.
#pragma once

#include "vgui2dgraph.h"
#include "vguilinearaxis.h"
#include "vstgui/standin.h"
#include "vstgui/testing/recordingdrawcontext.h"

#include <gtest/gtest.h>

#include "vgui_printers.h"

namespace vgui_graph2d_test {

using vstgui_standin::RecordingDrawContext;

// A linear axis that asks for fixed margins, whatever its fonts.
class FixedMarginAxis : public VGuiLinearAxis
{
public:
    FixedMarginAxis(bool horizontal_, int across_, int along_)
        : VGuiLinearAxis(horizontal_), across(across_), along(along_)
    {
    }
    FixedMarginAxis(const FixedMarginAxis& other) = default;

    VGuiGraphAxis* copy() const override { return new FixedMarginAxis(*this); }
    void margins(VSTGUI::CDrawContext*, int& a, int& b) const override
    {
        a = marginAcross = across;
        b = marginAlong = along;
    }

    int across;
    int along;
};

// The reference count of a counted object.
inline int32_t refs(const OsiReferenceCount* object)
{
    return object->referenceCount();
}

// A default graph, never opened, laid out by calling realizeFrame with a
// recording context (text widths from its fixed metrics).
class Graph2dTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        objectsBefore = vstgui_standin::liveObjects();
        context = RecordingDrawContext::create(1000, 800);
        graph = new VGui2dGraph(nullptr);
    }
    void TearDown() override
    {
        if (graph)
            graph->release();
        graph = nullptr;
        context->forget();
        EXPECT_EQ(vstgui_standin::liveObjects(), objectsBefore) << "drawing-layer objects left alive";
    }

    // Sets the extent without an offscreen and lays the frame out.
    void layOut(VGui2dGraph& g, const VGuiRect& extent)
    {
        g.extent_ = extent;
        g.realizeFrame(context);
    }

    RecordingDrawContext* context = nullptr;
    VGui2dGraph* graph = nullptr;

private:
    int objectsBefore = 0;
};

} // namespace vgui_graph2d_test
