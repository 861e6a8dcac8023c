// The picture program, run as the build runs it: its PNG (written to
// vgui_graph_picture_<test>.png in the test's working directory, the build
// tree) is read back and probed where the picture's own graphs map values: the
// curves through their data points, the symbols on theirs, the grid lines
// at the axes' ticks and the plot area between them.
#include "graph_picture.h"

#include "vguidecibelaxis.h"
#include "vstgui/standin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "picture_support.h"
#include "vgui_printers.h"

namespace {

using VSTGUI::CColor;
using picture_test::Png;

const char* const kScenePicture = "vgui_graph_picture_scene.png";

// The program's picture, and the same scene built and drawn here. Each test
// has a picture file of its own, so that tests run side by side do not
// share one.
class GraphPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = std::string("vgui_graph_picture_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        ASSERT_EQ(picture_test::runProgram(KW_GRAPH_PICTURE_PROGRAM, file), 0) << KW_GRAPH_PICTURE_PROGRAM;
        picture.reset(new Png(file.c_str()));
        ASSERT_TRUE(picture->ok());
        ASSERT_TRUE(scene.render());
    }

    static VGuiPoint pixelOf(const graphpicture::Panel& panel, double x, double y)
    {
        VGuiPoint pixel;
        panel.graph->map(pixel, VGuiGraphPoint(x, y, 0), true);
        return pixel;
    }

    // Some pixel within radius of p has the colour.
    ::testing::AssertionResult near(const VGuiPoint& p, const VGuiColour& colour, int radius = 1) const
    {
        return picture_test::near(*picture, p, colour, radius);
    }

    std::string file;
    std::unique_ptr<Png> picture;
    graphpicture::GraphPicture scene;
};

TEST_F(GraphPictureTest, TheProgramDrawsTheSceneThatTheTestMaps)
{
    ASSERT_TRUE(scene.write(kScenePicture));
    Png drawn(kScenePicture);
    ASSERT_TRUE(drawn.ok());
    ASSERT_EQ(picture->width(), graphpicture::kWidth);
    ASSERT_EQ(picture->height(), graphpicture::kHeight);
    ASSERT_EQ(drawn.width(), picture->width());
    ASSERT_EQ(drawn.height(), picture->height());
    EXPECT_EQ(picture->differingRows(drawn), 0) << "rows";

    // Both graphs laid out inside their panels, with their axes' ranges.
    for (const graphpicture::Panel* panel : {&scene.response, &scene.step})
    {
        const VGuiRect& frame = panel->graph->frame;
        EXPECT_EQ(panel->area.join(frame), panel->area) << frame;
        EXPECT_GT(panel->graph->frame.width(), 300);
        EXPECT_GT(panel->graph->frame.height(), 300);
    }
    EXPECT_NEAR(scene.response.graph->xAxis->displayMinimum, 10, 1e-9);
    EXPECT_NEAR(scene.response.graph->xAxis->displayMaximum, 10000, 1e-9);
    auto* gain = dynamic_cast<VGuiDecibelAxis*>(scene.response.graph->yAxis);
    ASSERT_NE(gain, nullptr);
    EXPECT_NEAR(gain->dbMaximum, 6, 1e-9);
    EXPECT_NEAR(gain->dbMinimum, -30, 1e-9);
}

TEST_F(GraphPictureTest, TheCurvesPassThroughTheirMappedPoints)
{
    struct Probe
    {
        const graphpicture::Panel* panel;
        const VGuiLinePlot* plot;
        int index; // a data point away from the symbols and the legend
    };
    const graphpicture::Panel& r = scene.response;
    const graphpicture::Panel& s = scene.step;
    // The response's curve has a point every hundredth of a decade from
    // 10 Hz, the readings every tenth from 10^1.1 Hz: points 5 + 10 j lie
    // half way between two readings. The step's curve has 80 points a
    // millisecond, the samples stand at 0.1 + 0.2 k ms: points 16 k lie half
    // way between two samples.
    const Probe probes[] = {
        {&r, r.model, 25},  {&r, r.model, 105}, {&r, r.model, 155}, {&r, r.model, 165},
        {&r, r.model, 195}, {&r, r.model, 225}, {&s, s.model, 64},  {&s, s.model, 112},
        {&s, s.model, 192}, {&s, s.model, 288},
    };
    for (const Probe& p : probes)
    {
        const VGuiGraphPoint* point = p.plot->graphData()->point(p.index);
        ASSERT_NE(point, nullptr) << p.index;
        ASSERT_TRUE(p.panel->graph->visible(*point)) << p.index;
        SCOPED_TRACE(::testing::Message() << "point " << p.index << " at " << point->x << ", " << point->y);
        EXPECT_TRUE(near(pixelOf(*p.panel, point->x, point->y), p.plot->properties()->lineColour));
    }
    // The input is dashed (5 pixels on, 3 off): a dash within 4 pixels of
    // any point of its rise and of its top.
    const VGuiColour input = s.input->properties()->lineColour;
    EXPECT_TRUE(near(pixelOf(s, graphpicture::kStepAtMs, 5), input, 4));
    EXPECT_TRUE(near(pixelOf(s, 0.75, graphpicture::kStepMillivolts), input, 4));

    // The response leaves the plot area through its bottom edge: nothing of
    // it is drawn below the frame at 5 kHz, where the curve would be.
    const VGuiPoint outside = pixelOf(r, 5000, graphpicture::lowPassGain(5000));
    EXPECT_GT(outside.y, r.graph->frame.bottom + 4);
    EXPECT_FALSE(near(outside, r.model->properties()->lineColour, 2));
}

TEST_F(GraphPictureTest, TheSymbolsSitOnTheirMappedPoints)
{
    // Circles are filled: their centres have the fill colour. Triangles
    // are outlines: their apex has the line colour.
    int circles = 0;
    const graphpicture::Panel& r = scene.response;
    const VGuiGraphData* readings = r.measured->graphData();
    for (int i = 0; i < readings->count(); ++i)
    {
        const VGuiGraphPoint& p = readings->points()[i];
        if (!r.graph->visible(p))
            continue;
        ++circles;
        EXPECT_TRUE(near(pixelOf(r, p.x, p.y), r.measured->properties()->fillColour, 0)) << i;
    }
    EXPECT_GT(circles, 20);

    const graphpicture::Panel& s = scene.step;
    const VGuiGraphData* samples = s.measured->graphData();
    auto* triangle = dynamic_cast<const VGuiSimpleScatterPlotMarker*>(s.measured->plotMarker());
    ASSERT_NE(triangle, nullptr);
    for (int i = 0; i < samples->count(); i += 3)
    {
        const VGuiGraphPoint& p = samples->points()[i];
        const VGuiPoint apex = pixelOf(s, p.x, p.y) - VGuiPoint(0, triangle->size);
        EXPECT_TRUE(near(apex, s.measured->properties()->lineColour)) << i;
    }
}

TEST_F(GraphPictureTest, GridLinesStandAtTheTicksOfEveryAxisKind)
{
    const graphpicture::Panel& r = scene.response;
    const graphpicture::Panel& s = scene.step;
    const VGuiColour grid = r.graph->gridProperties()->colour;
    const VGuiColour area = r.graph->frameProperties()->frameBackground;
    const VGuiColour tick = r.graph->axisProperties()->tickColour;

    // Logarithmic x: 100 Hz and 1 kHz, low in the plot area (-25 dB, where
    // the curve is still high); their ticks below the frame, where they
    // come out from under the bevel.
    const double low = std::pow(10.0, -25.0 / 20.0);
    for (double hz : {100.0, 1000.0})
    {
        EXPECT_TRUE(near(pixelOf(r, hz, low), grid)) << hz << " Hz";
        EXPECT_TRUE(near(VGuiPoint(pixelOf(r, hz, low).x, r.graph->frame.bottom + 4), tick)) << hz << " Hz";
    }
    // Decibel y: -10 dB and -20 dB, at 15 Hz (the curve is at 0 dB there).
    for (double db : {-10.0, -20.0})
        EXPECT_TRUE(near(pixelOf(r, 15, std::pow(10.0, db / 20.0)), grid)) << db << " dB";
    // Between grid lines the plot area shows: half way between 300 and 400
    // Hz, at -27.5 dB.
    const double bottom = std::pow(10.0, -27.5 / 20.0);
    const VGuiPoint at300 = pixelOf(r, 300, bottom), at400 = pixelOf(r, 400, bottom);
    EXPECT_TRUE(near(VGuiPoint((at300.x + at400.x) / 2, at300.y), area, 0));

    // Linear x: 2 ms and 4 ms, at -1 mV; linear y: 4 mV and 6 mV at
    // 0.25 ms, before the step.
    for (double ms : {2.0, 4.0})
        EXPECT_TRUE(near(pixelOf(s, ms, -1), grid)) << ms << " ms";
    for (double mv : {4.0, 6.0})
        EXPECT_TRUE(near(pixelOf(s, 0.25, mv), grid)) << mv << " mV";
    EXPECT_TRUE(near(pixelOf(s, 2.5, 3), area, 0));
}

} // namespace
