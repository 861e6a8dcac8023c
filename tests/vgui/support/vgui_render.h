// A fixture for pictures of a whole graph: a two-dimensional graph on its
// default axes, open and visible in a headless frame, drawn through the
// cairo offscreen, with probes of the pixels that one-pixel strokes through
// a point light.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "vgui2dgraph.h"
#include "vstgui/standin.h"
#include "vstgui/testing/fixtures.h"

#include "vgui_pixels.h"
#include "vgui_printers.h"

// The graph is width by height pixels and shows [0, xMaximum] by
// [0, yMaximum] with automatic scaling off. Every test ends with the
// drawing-layer objects it made gone.
class VGuiRenderTest : public ::testing::Test
{
protected:
    VGuiRenderTest(int width_, int height_, double xMaximum_, double yMaximum_)
        : window(nullptr, width_, height_), width(width_), height(height_), xMaximum(xMaximum_), yMaximum(yMaximum_)
    {
    }

    void SetUp() override
    {
        objectsBefore = vstgui_standin::liveObjects();
        graph = new VGui2dGraph(nullptr);
        graph->open();
        graph->visible_ = true;
        graph->autoScaling = false;
        graph->range(VGuiGraphPoint(xMaximum, yMaximum, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
        graph->extent(VGuiRect(0, 0, width, height), window.get());
        ASSERT_NE(graph->offscreen, nullptr);
    }
    void TearDown() override
    {
        graph->release();
        EXPECT_EQ(vstgui_standin::liveObjects(), objectsBefore) << "drawing-layer objects left alive";
    }

    VGuiPoint pixelOf(const VGuiGraphPoint& p) const
    {
        VGuiPoint pixel;
        graph->map(pixel, p, true);
        return pixel;
    }
    // The pixel that holds a one-pixel stroke through (x, y): strokes of
    // odd width are drawn half a pixel down and to the right.
    VSTGUI::CColor at(double x, double y) const
    {
        return vstgui_standin::pixelAt(graph->offscreen, static_cast<int>(std::floor(x + 0.5)),
                                       static_cast<int>(std::floor(y + 0.5)));
    }
    // Some pixel inside r within tolerance of colour.
    bool anyIn(const VGuiRect& r, const VGuiColour& colour, int tolerance) const
    {
        for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
            for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
                if (vguiPixelClose(vstgui_standin::pixelAt(graph->offscreen, x, y), colour, tolerance))
                    return true;
        return false;
    }

    vstgui_standin::HeadlessFrame window;
    VGui2dGraph* graph = nullptr;

private:
    int width;
    int height;
    double xMaximum;
    double yMaximum;
    int objectsBefore = 0;
};
