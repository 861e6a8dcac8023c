// A whole graph with cursors in place, drawn through the cairo offscreen
// of a headless frame: a line plot of a spectrum, a data cursor (a free
// element) dragged from an anchor, and the graph's harmonic cursor held on
// a fundamental. The picture is written to vgui_readings.png in the build
// tree; probes at the pixels `map` gives for the marked samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vgui2dgraph.h"
#include "vguidatacursor.h"
#include "vguilineplot.h"
#include "vstgui/standin.h"
#include "vstgui/testing/fixtures.h"

#include "vgui_events.h"
#include "vgui_pixels.h"
#include "vgui_printers.h"
#include "vgui_render.h"

namespace vgui_readings_test {
namespace {

using namespace vgui_events;

// A two-dimensional graph of 480 by 320 pixels over [0, 1050] by [0, 50]
// on its default axes, open and visible in a headless frame.
class ReadingsRenderTest : public VGuiRenderTest
{
protected:
    ReadingsRenderTest() : VGuiRenderTest(480, 320, 1050, 50) {}
};

TEST_F(ReadingsRenderTest, TheDataCursorAndTheHarmonicCursorDrawTheirCrosshairsOverThePlot)
{
    // Twenty samples from 50 to 1000 Hz of a gently falling level.
    auto* data = new VGuiGraphData(20, 5, nullptr);
    for (int i = 0; i < 20; ++i)
        data->points()[i] = VGuiGraphPoint(50.0 * (i + 1), 30.0 + 6.0 * std::cos(i / 3.0) - 0.5 * i, 0);
    auto* plot = new VGuiLinePlot(1, data);
    data->release();
    graph->addPlot(plot, false);
    plot->release();
    const VGuiGraphPoint* s = plot->data->points();

    auto* dataCursor = new VGuiDataCursor(graph, false, true);
    graph->addElement(dataCursor);
    dataCursor->release();
    auto* harmonic = new VGuiHarmonicDataCursor(graph);
    graph->graphCursor(harmonic);
    harmonic->release();

    // The data cursor from its anchor on the sample at 200 Hz to the one at
    // 500 Hz; the harmonic cursor on 150 Hz, whose harmonics 2 to 6 are the
    // samples at 300, 450, ..., 900 Hz.
    const VGuiPoint anchor = pixelOf(s[3]);
    const VGuiPoint end = pixelOf(s[9]);
    down(*dataCursor, press(anchor.x, anchor.y));
    moved(*dataCursor, drag(end.x, end.y));
    const VGuiPoint fundamental = pixelOf(s[2]);
    down(*harmonic, press(fundamental.x, fundamental.y));

    ASSERT_EQ(dataCursor->anchorIndex, 3);
    ASSERT_EQ(dataCursor->index, 9);
    ASSERT_EQ(harmonic->count, 6);
    const int marked[6] = {2, 5, 8, 11, 14, 17};
    for (int e = 0; e < 6; ++e)
        ASSERT_EQ(harmonic->harmonicPoints[e], pixelOf(s[marked[e]])) << e;
    vstgui_standin::writePng(graph->offscreen, "vgui_readings.png");

    // Every crosshair: its upper and lower arms in the cursor colour, the
    // plot area's background beside them.
    const VGuiColour& cursorColour = VGuiGraphCursorColour::Colour;
    const VGuiColour& background = graph->frameProperties()->frameBackground;
    std::vector<VGuiPoint> centres = {dataCursor->anchorPoint, dataCursor->displayedPoint};
    for (int e = 0; e < harmonic->count; ++e)
        centres.push_back(harmonic->harmonicPoints[e]);
    for (const VGuiPoint& c : centres)
    {
        EXPECT_TRUE(vguiPixelClose(at(c.x, c.y - 4), cursorColour, 40)) << c;
        EXPECT_TRUE(vguiPixelClose(at(c.x, c.y + 4), cursorColour, 40)) << c;
        EXPECT_TRUE(vguiPixelClose(at(c.x - 3, c.y - 4), background, 10)) << c;
        EXPECT_TRUE(vguiPixelClose(at(c.x + 3, c.y - 4), background, 10)) << c;
    }
    // Beyond the last harmonic found (900 Hz) no crosshair is drawn.
    EXPECT_EQ(harmonic->group.count(), 6);
    const VGuiPoint after = pixelOf(s[19]);
    EXPECT_TRUE(vguiPixelClose(at(after.x, after.y - 4), background, 10)) << after;

    // Released, the harmonic crosshairs are gone; the data cursor, still
    // held, keeps its own.
    up(*harmonic, release(fundamental.x, fundamental.y));
    for (int e = 0; e < 6; ++e)
    {
        const VGuiPoint c = pixelOf(s[marked[e]]);
        EXPECT_TRUE(vguiPixelClose(at(c.x, c.y - 4), background, 10)) << e;
    }
    EXPECT_TRUE(vguiPixelClose(at(anchor.x, anchor.y - 4), cursorColour, 40));
    EXPECT_TRUE(vguiPixelClose(at(end.x, end.y - 4), cursorColour, 40));
}

} // namespace
} // namespace vgui_readings_test
