// A graph with one marker of each kind over a line plot, drawn through the
// cairo offscreen of a headless frame into vgui_markers.png in the build
// tree, with probes at the pixels `map` gives for the marked samples and
// at the edges of the boxes the markers laid out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vguidatamarker.h"
#include "vguilineplot.h"

#include "vgui_render.h"

namespace vgui_marker_test {
namespace {

// A graph of 640 by 400 pixels over [0, 1050] by [0, 50], with marker
// colours of its own.
class MarkerRenderTest : public VGuiRenderTest
{
protected:
    MarkerRenderTest() : VGuiRenderTest(640, 400, 1050, 50) {}

    void SetUp() override
    {
        VGuiRenderTest::SetUp();
        VGuiGraphMarkerProperties& p = *graph->markerProperties();
        p.textColour = VGuiColour(255, 255, 255, 255);
        p.faceColour = VGuiColour(20, 30, 110, 255);
        p.outlineColour = VGuiColour(250, 160, 40, 255);
        p.crossColour = VGuiColour(230, 60, 200, 255);
    }
    void add(VGuiGraphMarker* marker)
    {
        graph->addMarker(marker);
        marker->release();
    }
};

TEST_F(MarkerRenderTest, OneMarkerOfEachKindDrawsItsCrossesTieAndBoxOverThePlot)
{
    // Forty samples from 25 to 1000 Hz of a level between 5 and 15.
    auto* data = new VGuiGraphData(40, 5, nullptr);
    for (int i = 0; i < 40; ++i)
        data->points()[i] = VGuiGraphPoint(25.0 * (i + 1), 10.0 + 5.0 * std::cos(i / 4.0), 0);
    auto* plot = new VGuiLinePlot(1, data);
    data->release();
    graph->addPlot(plot, false);
    plot->release();
    const VGuiGraphPoint* s = plot->data->points();

    auto* dataMarker = new VGuiDataMarker(graph, plot, 2);
    auto* harmonic = new VGuiHarmonicDataMarker(graph, plot, 7, VGuiGraphPoint());
    auto* integral = new VGuiIntegralDataMarker(graph, plot, 12, 18);
    auto* differential = new VGuiDifferentialDataMarker(graph, plot, 27, 33);
    graph->beginUpdate();
    add(dataMarker);
    add(harmonic);
    add(integral);
    add(differential);
    graph->endUpdate();
    vstgui_standin::writePng(graph->offscreen, "vgui_markers.png");

    const VGuiGraphMarkerProperties& p = *graph->markerProperties();
    const std::vector<VGuiGraphMarker*> all = {dataMarker, harmonic, integral, differential};
    for (VGuiGraphMarker* marker : all)
        ASSERT_GT(marker->group.count(), 0);

    // Crosses: the lower arm of each in the cross colour. The harmonic
    // marker on 200 Hz crosses 400, 600, 800 and 1000 Hz as well.
    std::vector<VGuiPoint> crosses = {pixelOf(s[2]), pixelOf(s[7]), pixelOf(s[12]), pixelOf(s[18]),
                                      pixelOf(s[27]), pixelOf(s[33])};
    for (int i : {15, 23, 31, 39})
        crosses.push_back(pixelOf(s[i]));
    for (const VGuiPoint& c : crosses)
    {
        EXPECT_TRUE(vguiPixelClose(at(c.x, c.y + 4), p.crossColour, 40)) << c;
        EXPECT_TRUE(vguiPixelClose(at(c.x - 4, c.y), p.crossColour, 60)) << c;
    }

    // Boxes: filled with the face colour, the text in the text colour, the
    // right edge and the callout's stem in the outline colour; the box over
    // the start sample for the span markers.
    const VGuiPoint over[4] = {pixelOf(s[2]), pixelOf(s[7]), pixelOf(s[12]), pixelOf(s[27])};
    for (int m = 0; m < 4; ++m)
    {
        const VGuiRect& b = all[m]->textBox;
        SCOPED_TRACE(::testing::Message() << "marker " << m << " box " << b);
        EXPECT_TRUE(b.left < over[m].x && over[m].x < b.right);
        EXPECT_LT(b.bottom, over[m].y);
        EXPECT_TRUE(vguiPixelClose(at(b.left + 2, b.top + 2), p.faceColour, 10));
        EXPECT_TRUE(vguiPixelClose(at(b.right, (b.top + b.bottom) / 2), p.outlineColour, 40));
        const double stemY = (over[m].y - 8 + b.bottom) / 2;
        EXPECT_TRUE(vguiPixelClose(at(over[m].x, stemY), p.outlineColour, 40));
        EXPECT_TRUE(anyIn(b, p.textColour, 30)) << "no text drawn";
    }

    // Ties: both legs in the outline colour, between D below each point and
    // H below the lower one; the plot area's background beside a leg.
    const VGuiColour& background = graph->frameProperties()->frameBackground;
    const std::pair<int, int> spans[2] = {{12, 18}, {27, 33}};
    for (const auto& span : spans)
    {
        const VGuiPoint a = pixelOf(s[span.first]);
        const VGuiPoint e = pixelOf(s[span.second]);
        const double low = std::max(a.y, e.y) + 11;
        EXPECT_TRUE(vguiPixelClose(at(a.x, (a.y + 7 + low) / 2 + 1), p.outlineColour, 40)) << a;
        EXPECT_TRUE(vguiPixelClose(at(e.x, (e.y + 7 + low) / 2 + 1), p.outlineColour, 40)) << e;
        EXPECT_TRUE(vguiPixelClose(at(a.x + 4, low + 4), background, 10)) << a;
    }
}

} // namespace
} // namespace vgui_marker_test
