// What the marker tests share: the reading tests' graph (frame
// (40, 10, 390, 270), x in Hz, y in V) over [0, 100] by [0, 12] with one
// plot of twenty samples, a recording context with fixed text metrics to
// realize markers in, and the layout a marker's box must have, worked out
// from the measured lines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../readings/readings_fixture.h"
#include "vguidatamarker.h"
#include "vguigfxshapes.h"
#include "vguigfxtext.h"
#include "vstgui/testing/recordingdrawcontext.h"

namespace vgui_marker_test {

using vgui_datacursor_test::DataPlot;
using vgui_datacursor_test::Samples;
using vstgui_standin::RecordingDrawContext;

// The children of a marker's group, in order.
inline std::vector<VGuiGfxObject*> childrenOf(const VGuiGraphMarker& marker)
{
    std::vector<VGuiGfxObject*> out;
    VGuiGfxObjectListIter iter(marker.group.children());
    for (VGuiGfxObject* object = iter.first(); object; object = iter.next())
        out.push_back(object);
    return out;
}

// A one-letter name per child: 'p' polyline, 'r' rectangle, 't' text.
inline std::string shapeOf(const VGuiGraphMarker& marker)
{
    std::string out;
    for (VGuiGfxObject* object : childrenOf(marker))
    {
        if (dynamic_cast<VGuiGfxPolyline*>(object))
            out += 'p';
        else if (dynamic_cast<VGuiGfxRectangle*>(object))
            out += 'r';
        else if (dynamic_cast<VGuiGfxText*>(object))
            out += 't';
        else
            out += '?';
    }
    return out;
}

inline std::vector<VGuiPoint> pointsOf(const VGuiGfxObject* object)
{
    std::vector<VGuiPoint> out;
    auto* line = dynamic_cast<const VGuiGfxPolyline*>(object);
    if (line)
        for (int i = 0; i < line->pointCount(); ++i)
            out.push_back(line->point(i));
    return out;
}

// The texts of the marker's text objects, in order.
inline std::vector<std::string> linesOf(const VGuiGraphMarker& marker)
{
    std::vector<std::string> out;
    for (VGuiGfxObject* object : childrenOf(marker))
        if (auto* text = dynamic_cast<VGuiGfxText*>(object))
            out.push_back(text->text().c_str());
    return out;
}

// A cross of arm s at p, the horizontal stroke first.
inline std::vector<VGuiPoint> crossAt(const VGuiPoint& p, double s = 6)
{
    return {VGuiPoint(p.x - s, p.y), VGuiPoint(p.x + s, p.y), p, VGuiPoint(p.x, p.y - s), VGuiPoint(p.x, p.y + s)};
}

// Where the box and the lines of a marker go.
struct BoxLayout
{
    VGuiRect box;
    std::vector<VGuiPoint> anchors;
};

// For lines of widest width w in a font of size h over the point p, v
// pixels up: line j at (p.x - w/4, p.y - k h - v + j h), the box h/2 wider
// on each side and h/5 higher above and below.
inline BoxLayout layoutOver(const VGuiPoint& p, double w, double h, int k, double v)
{
    BoxLayout out;
    out.box = VGuiRect(p.x - w / 4 - h / 2, p.y - k * h - v - h / 5, p.x + 3 * w / 4 + h / 2, p.y - v + h / 5);
    for (int j = 0; j < k; ++j)
        out.anchors.emplace_back(p.x - w / 4, p.y - k * h - v + j * h);
    return out;
}

// The reading tests' graph over [0, 100] by [0, 12] with a plot of twenty
// samples at x = 5, 10, ..., 100 Hz (data id 7), and a recording context.
class MarkerTest : public vgui_readings_test::ReadingsTest
{
protected:
    void SetUp() override
    {
        ReadingsTest::SetUp();
        showRange(100, 12);
        std::vector<std::pair<double, double>> xy;
        for (int i = 0; i < 20; ++i)
            xy.emplace_back(5.0 * (i + 1), 6.0 + 4.0 * std::sin(i / 2.5));
        plot = addPlot(xy, 7, 3);
        data = plot->data;
        context = RecordingDrawContext::create(400, 300);
    }
    void TearDown() override
    {
        for (VGuiGraphMarker* marker : markers)
            marker->release();
        markers.clear();
        if (context)
            context->forget();
        context = nullptr;
        ReadingsTest::TearDown();
    }

    // Keeps the test's reference to marker until the end of the test.
    template <class Marker>
    Marker* own(Marker* marker)
    {
        markers.push_back(marker);
        return marker;
    }

    const VGuiGraphPoint& sample(int i) const { return data->points()[i]; }
    VGuiPoint pixelOfSample(int i) const { return pixelOf(sample(i)); }

    // The width of the widest line in the marker properties' font, by the
    // recording context's fixed metrics.
    double widest(const std::vector<std::string>& lines) const
    {
        const VSTGUI::CFontDesc& font = *graph->markerProperties()->font.description();
        double w = 0;
        for (const std::string& line : lines)
            w = std::max(w, context->measure(line, font));
        return w;
    }
    double fontSize() const { return graph->markerProperties()->font.size(); }

    // The layout the marker's lines ask for over p.
    BoxLayout expectedLayout(const VGuiGraphMarker& marker, const VGuiPoint& p, double v) const
    {
        const std::vector<std::string> lines = linesOf(marker);
        return layoutOver(p, widest(lines), fontSize(), static_cast<int>(lines.size()), v);
    }

    // The lines and the box of a realized marker against the layout over
    // p: anchors, alignment, font and colours of every line.
    void expectBox(const VGuiGraphMarker& marker, const VGuiPoint& p, double v) const
    {
        const BoxLayout layout = expectedLayout(marker, p, v);
        EXPECT_EQ(marker.textBox, layout.box);
        size_t j = 0;
        for (VGuiGfxObject* object : childrenOf(marker))
        {
            auto* text = dynamic_cast<VGuiGfxText*>(object);
            if (!text)
                continue;
            ASSERT_LT(j, layout.anchors.size());
            EXPECT_EQ(text->anchor(), layout.anchors[j]) << "line " << j;
            EXPECT_EQ(text->alignment(), VSTGUI::kLeftText);
            EXPECT_EQ(text->frameColour(), graph->markerProperties()->textColour);
            EXPECT_EQ(text->fillColour(), VGuiColour(255, 255, 255, 0));
            EXPECT_EQ(text->font().size(), fontSize());
            EXPECT_TRUE(text->measured());
            ++j;
        }
        EXPECT_EQ(j, layout.anchors.size());
    }

    // A marker that reads nothing: empty group, zero extent and text box.
    static ::testing::AssertionResult drawsNothing(const VGuiGraphMarker& marker)
    {
        if (marker.group.count() != 0)
            return ::testing::AssertionFailure() << marker.group.count() << " objects";
        if (!(marker.extent == VGuiRect()))
            return ::testing::AssertionFailure() << "extent " << marker.extent;
        if (!(marker.textBox == VGuiRect()))
            return ::testing::AssertionFailure() << "text box " << marker.textBox;
        return ::testing::AssertionSuccess();
    }

    DataPlot* plot = nullptr;
    VGuiGraphData* data = nullptr;
    RecordingDrawContext* context = nullptr;
    std::vector<VGuiGraphMarker*> markers;
};

} // namespace vgui_marker_test
