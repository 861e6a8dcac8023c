// The graph control's picture program, run as the build runs it: its PNG
// (vgui_graph_control_picture_<test>.png in the test's working directory,
// the build tree) is read back and probed where the picture's own graph
// maps values: the equaliser's response and its sections' responses
// through their samples, the marker's cross and box at its sample, the
// cursor's crosshair at the sample the drag ended on, the readings the
// message classes give for those samples, and the legend's colours.
#include "graph_control_picture.h"

#include "vguidecibelaxis.h"
#include "vguigfxtext.h"
#include "vguilogaxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "picture_support.h"
#include "vgui_printers.h"

namespace {

using picture_test::Png;

bool inside(const VGuiRect& r, const VGuiPoint& p, double margin)
{
    return p.x >= r.left - margin && p.x <= r.right + margin && p.y >= r.top - margin && p.y <= r.bottom + margin;
}

// The texts of an element's group, in order.
std::vector<std::string> textsOf(const VGuiGraphElement& element)
{
    std::vector<std::string> texts;
    VGuiGfxObjectListIter it(element.group.children());
    for (VGuiGfxObject* o = it.first(); o; o = it.next())
        if (auto* text = dynamic_cast<VGuiGfxText*>(o))
            texts.push_back(text->text().c_str());
    return texts;
}

// The pixels of an area of the picture with the colour, each channel
// within the tolerance (text is drawn smooth: few of its pixels have the
// text's own colour).
int countIn(const Png& picture, const VGuiRect& r, const VGuiColour& colour, int tolerance = 3)
{
    int n = 0;
    for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
        for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
            n += vstgui_standin::near(picture.at(x, y), colour, tolerance);
    return n;
}

// The program's picture, and the same scene built and drawn here. Each test
// has a picture file of its own.
class ControlPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = std::string("vgui_graph_control_picture_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        ASSERT_EQ(picture_test::runProgram(KW_GRAPH_CONTROL_PICTURE_PROGRAM, file), 0)
            << KW_GRAPH_CONTROL_PICTURE_PROGRAM;
        picture.reset(new Png(file.c_str()));
        ASSERT_TRUE(picture->ok());
        ASSERT_NE(scene.graph, nullptr);
        ASSERT_TRUE(scene.render());
    }

    VGuiPoint pixelOf(const VGuiGraphPoint& p) const
    {
        VGuiPoint pixel;
        scene.graph->map(pixel, p, true);
        return pixel;
    }
    VGuiPoint sampleAt(const VGuiLinePlot* plot, int i) const { return pixelOf(plot->graphData()->points()[i]); }

    ::testing::AssertionResult near(const VGuiPoint& p, const VGuiColour& colour, int radius = 1) const
    {
        return picture_test::near(*picture, p, colour, radius);
    }

    // The reading the data message classes give for a sample.
    std::string readingOf(const VGuiGraphPoint& p, int precision, std::string* x = nullptr,
                          std::string* y = nullptr) const
    {
        VGuiDataCursorMsg message(scene.graph, precision);
        message.x = p.x;
        message.y = p.y;
        if (x)
            *x = message.textX().c_str();
        if (y)
            *y = message.textY().c_str();
        return message.text().c_str();
    }

    // Where nothing but the plots is drawn: away from the legend, the
    // marker and the cursor, inside the plot area.
    bool clear(const VGuiPoint& p) const
    {
        return inside(scene.graph->frame, p, -3) && !inside(scene.legend->extent, p, 3) &&
               !inside(scene.marker->extent, p, 3) && !inside(scene.cursor->extent, p, 3);
    }

    std::string file;
    std::unique_ptr<Png> picture;
    controlpicture::ControlPicture scene;
};

TEST_F(ControlPictureTest, TheProgramDrawsTheSceneThatTheTestMapsTheSameOnEveryRun)
{
    const std::string scenePicture = "vgui_graph_control_picture_scene.png";
    ASSERT_TRUE(scene.write(scenePicture));
    Png drawn(scenePicture.c_str());
    ASSERT_TRUE(drawn.ok());
    ASSERT_EQ(picture->width(), controlpicture::kWidth);
    ASSERT_EQ(picture->height(), controlpicture::kHeight);
    EXPECT_EQ(picture->differingRows(drawn), 0) << "rows";

    const std::string again = "vgui_graph_control_picture_again.png";
    ASSERT_EQ(picture_test::runProgram(KW_GRAPH_CONTROL_PICTURE_PROGRAM, again), 0);
    const std::vector<char> first = picture_test::bytesOf(file), second = picture_test::bytesOf(again);
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "two runs wrote different files";

    // The control fills the frame, its graph the control; the plot area
    // lies inside.
    EXPECT_EQ(VGuiRect(scene.control->getViewSize()), VGuiRect(0, 0, controlpicture::kWidth, controlpicture::kHeight));
    EXPECT_EQ(scene.graph->extent(), VGuiRect(0, 0, controlpicture::kWidth, controlpicture::kHeight));
    EXPECT_EQ(scene.graph->extent().join(scene.graph->frame), scene.graph->extent());
    EXPECT_GT(scene.graph->frame.width(), 500);
    EXPECT_GT(scene.graph->frame.height(), 300);

    // The axes the type description asked for, over the ranges given (the
    // level axis padded beyond them).
    auto* frequency = dynamic_cast<VGuiLogAxis*>(scene.graph->xAxis);
    auto* level = dynamic_cast<VGuiDecibelAxis*>(scene.graph->yAxis);
    ASSERT_NE(frequency, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->type(), kDecibelAxis);
    EXPECT_NEAR(frequency->displayMinimum, controlpicture::kLowestHz, 1e-9);
    EXPECT_NEAR(frequency->displayMaximum, controlpicture::kHighestHz, 1e-6);
    EXPECT_GE(level->dbMaximum, controlpicture::kTopDb - 1e-9);
    EXPECT_LE(level->dbMinimum, controlpicture::kBottomDb + 1e-9);
    EXPECT_EQ(level->reference, 1.0);
}

TEST_F(ControlPictureTest, TheResponsesPassThroughTheirMappedSamples)
{
    const VGuiLinePlot* response = scene.response;
    const VGuiColour green = response->properties()->lineColour;
    int probes = 0;
    for (int i = 5; i < controlpicture::kSamples; i += 10)
    {
        const VGuiPoint p = sampleAt(response, i);
        if (!clear(p))
            continue;
        ++probes;
        EXPECT_TRUE(near(p, green)) << "sample " << i;
    }
    EXPECT_GT(probes, 15);

    // A section shows where it stands apart from every other curve (the
    // response lies over them).
    const VGuiLinePlot* curves[controlpicture::kSections + 1];
    for (int s = 0; s < controlpicture::kSections; ++s)
        curves[s] = scene.sectionPlots[s];
    curves[controlpicture::kSections] = response;
    for (int s = 0; s < controlpicture::kSections; ++s)
    {
        int shown = 0;
        for (int i = 0; i < controlpicture::kSamples; i += 3)
        {
            const VGuiPoint p = sampleAt(curves[s], i);
            bool apart = clear(p);
            for (const VGuiLinePlot* other : curves)
                if (other != curves[s] && std::fabs(sampleAt(other, i).y - p.y) < 5.0)
                    apart = false;
            if (!apart)
                continue;
            ++shown;
            EXPECT_TRUE(near(p, curves[s]->properties()->lineColour)) << scene.sectionNames[s] << " sample " << i;
        }
        // The shelves are flat where the others act and lie under the
        // response where they act themselves.
        if (s == 1 || s == 2)
        {
            EXPECT_GT(shown, 3) << scene.sectionNames[s];
        }
    }
}

TEST_F(ControlPictureTest, TheMarkerPinsItsSampleWithTheSamplesReading)
{
    const VGuiDataMarker& marker = *scene.marker;
    ASSERT_EQ(marker.data, scene.response->graphData());
    ASSERT_EQ(marker.index, controlpicture::kMarkerSample);
    const VGuiGraphPoint& sample = marker.data->points()[marker.index];
    const VGuiPoint p = pixelOf(sample);
    const VGuiGraphMarkerProperties& look = *marker.properties();

    // The cross's upright arm below the sample, off the (flat) peak.
    EXPECT_TRUE(near(p + VGuiPoint(0, 4), look.crossColour));
    // The box above the sample, outlined, with its text lines: the
    // sample's x and y as a data message gives them.
    const VGuiRect& box = marker.textBox;
    EXPECT_LT(box.bottom, p.y);
    EXPECT_TRUE(inside(scene.graph->frame, VGuiPoint(box.left, box.top), 0)) << box;
    EXPECT_TRUE(near(VGuiPoint(box.left, (box.top + box.bottom) / 2), look.outlineColour));
    EXPECT_GT(countIn(*picture, box, look.textColour, 96), 20);
    std::string x, y;
    readingOf(sample, marker.precision(), &x, &y);
    EXPECT_EQ(textsOf(marker), (std::vector<std::string>{x, y}));
}

TEST_F(ControlPictureTest, TheCursorHoldsTheDraggedSampleAndTheReadoutShowsItsReading)
{
    const VGuiDataCursor& cursor = *scene.cursor;
    EXPECT_EQ(scene.graph->cursor, scene.cursor);
    EXPECT_TRUE(cursor.dragging);
    EXPECT_TRUE(cursor.shown);
    ASSERT_EQ(cursor.data, scene.response->graphData());
    ASSERT_EQ(cursor.index, controlpicture::kCursorSample);
    const VGuiGraphPoint& sample = cursor.data->points()[cursor.index];
    const VGuiPoint p = pixelOf(sample);
    EXPECT_EQ(cursor.displayedPoint, p);

    // The crosshair's upright arm above the sample the drag ended on, and
    // none left where it began (the curve falls steeply there).
    const VGuiColour colour = VGuiGraphCursorColour::Colour;
    EXPECT_TRUE(near(p - VGuiPoint(0, 4), colour));
    EXPECT_FALSE(near(sampleAt(scene.response, controlpicture::kCursorPressSample) - VGuiPoint(0, 4), colour, 2));

    // The reading of that sample, above the plot area.
    const std::string reading = readingOf(sample, cursor.precision());
    EXPECT_EQ(scene.reading, reading);
    EXPECT_EQ(textsOf(*scene.readout), std::vector<std::string>{"Cursor: " + reading});
    const VGuiRect& strip = scene.readout->extent;
    EXPECT_LE(strip.bottom, scene.graph->frame.top);
    EXPECT_GT(countIn(*picture, strip, scene.graph->axisProperties()->textColour, 96), 20);
}

TEST_F(ControlPictureTest, TheLegendShowsEveryCurveInItsColour)
{
    const VGuiRect& box = scene.legend->extent;
    EXPECT_TRUE(inside(scene.graph->frame, VGuiPoint(box.right, box.bottom), 0)) << box;
    EXPECT_GT(box.left, (scene.graph->frame.left + scene.graph->frame.right) / 2) << box;
    const std::vector<std::string> texts = textsOf(*scene.legend);
    ASSERT_EQ(texts.size(), static_cast<size_t>(controlpicture::kSections + 1));
    for (int s = 0; s < controlpicture::kSections; ++s)
    {
        EXPECT_EQ(texts[s].rfind(scene.sectionNames[s], 0), 0u) << texts[s];
        EXPECT_GT(countIn(*picture, box, scene.sectionPlots[s]->properties()->lineColour), 10)
            << scene.sectionNames[s];
    }
    EXPECT_GT(countIn(*picture, box, scene.response->properties()->lineColour), 10);
}

} // namespace
