// A gain drag on a spectrum drawn through the graph control: the spectrum,
// its preview lifted around the centre and the cursor's band bar and
// crosshair, written to vgui_adjust.png in the build tree; probes at the
// pixels `map` gives for the samples and the cursor's own points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adjust_control.h"

#include "vgui_pixels.h"

namespace vgui_adjust_test {
namespace {

using vstgui_standin::pixelAt;

// The pixel that holds a one-pixel stroke through (x, y): strokes of odd
// width are drawn half a pixel down and to the right.
VSTGUI::CColor at(const VSTGUI::COffscreenContext* picture, double x, double y)
{
    return pixelAt(picture, static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)));
}

// Some pixel next to (x, y) (or it) within tolerance of colour: a curve
// through a vertex lights the pixels around it unevenly.
::testing::AssertionResult nearColour(const VSTGUI::COffscreenContext* picture, const VGuiPoint& p,
                                      const VGuiColour& colour, int tolerance)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (vguiPixelClose(at(picture, p.x + dx, p.y + dy), colour, tolerance))
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no pixel around " << p << " is within " << tolerance << " of "
                                         << colour;
}

TEST_F(AdjustControlTest, AGainDragDrawsThePreviewAndTheBandOverTheSpectrum)
{
    makeControl(kDecibelValueAxis, -60, 0, -38, 6);
    auto* cursor = install(new VGuiDataGainCursor(graph, control));
    const VGuiColour spectrumColour = plot->properties()->lineColour;
    const VGuiColour previewColour = GlobalGraphProperties->palette[kVGuiPaletteFilterAdjust];
    const VGuiColour& cursorColour = VGuiGraphCursorColour::Colour;

    const VGuiPoint start = sample(30);
    const VGuiPoint end(start.x + 25, start.y - 90);
    press(start);
    window->move(start.x + 10, start.y - 45);
    window->move(end.x, end.y);
    ASSERT_NE(control->adjustData, nullptr);
    VSTGUI::COffscreenContext* picture = vstgui_standin::renderView(window->get(), 480, 320);
    ASSERT_NE(picture, nullptr);
    vstgui_standin::writePng(picture, "vgui_adjust.png");

    // The band bar: the ticks at the band edges, the bar beyond them; the
    // crosshair at the displayed point.
    const auto lines = polylinesOf(*cursor);
    ASSERT_EQ(lines.size(), 2u);
    const VGuiPoint a = cursor->anchorPoint;
    const double d = lines[0]->point(0).x - a.x;
    const double s = VGuiDpiScale().pointsToPixels(6.0);
    ASSERT_GT(d, 3);

    // Where the preview stands well clear of the spectrum, each curve is
    // drawn in its colour at its samples (those the cursor's marks cover
    // left out).
    const VGuiRect marks = cursor->extent;
    const auto covered = [&](const VGuiPoint& p) {
        return p.x > marks.left - 3 && p.x < marks.right + 3 && p.y > marks.top - 3 && p.y < marks.bottom + 3;
    };
    int probed = 0;
    for (int i = 0; i < 64; ++i)
    {
        const VGuiGraphPoint& p = spectrum->points()[i];
        const VGuiPoint original = pixelOf(p.x, p.y);
        const VGuiPoint lifted = pixelOf(p.x, control->adjustData->points()[i].y);
        if (original.y - lifted.y < 8 || covered(original) || covered(lifted))
            continue;
        SCOPED_TRACE(i);
        EXPECT_TRUE(nearColour(picture, lifted, previewColour, 40));
        EXPECT_TRUE(nearColour(picture, original, spectrumColour, 40));
        ++probed;
    }
    EXPECT_GE(probed, 6) << "the band lifts a stretch of the spectrum";

    for (double side : {-1.0, 1.0})
    {
        EXPECT_TRUE(vguiPixelClose(at(picture, a.x + side * d, a.y - s + 2), cursorColour, 40)) << side;
        EXPECT_TRUE(vguiPixelClose(at(picture, a.x + side * d, a.y + s - 2), cursorColour, 40)) << side;
        EXPECT_TRUE(vguiPixelClose(at(picture, a.x + side * (d + s - 1), a.y), cursorColour, 40)) << side;
    }
    const VGuiPoint c = cursor->displayedPoint;
    EXPECT_EQ(c, VGuiPoint(a.x, end.y));
    EXPECT_TRUE(vguiPixelClose(at(picture, c.x, c.y - 4), cursorColour, 40));
    EXPECT_TRUE(vguiPixelClose(at(picture, c.x - 4, c.y), cursorColour, 40));
    picture->forget();

    // Released, the preview and the marks are gone.
    const VGuiPoint lifted = pixelOf(spectrum->points()[36].x, control->adjustData->points()[36].y);
    window->up(end.x, end.y);
    picture = vstgui_standin::renderView(window->get(), 480, 320);
    EXPECT_FALSE(nearColour(picture, lifted, previewColour, 40));
    EXPECT_FALSE(vguiPixelClose(at(picture, c.x, c.y - 4), cursorColour, 40));
    picture->forget();
}

} // namespace
} // namespace vgui_adjust_test
