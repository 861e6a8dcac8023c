// Each axis kind realized as the x axis of a small plot area, with its grid,
// drawn through the cairo offscreen into a picture in the test's working
// directory (the build tree): vgui_axis_linear.png, vgui_axis_log.png,
// vgui_axis_db_magnitudes.png and vgui_axis_db_values.png. A few pixels are
// probed where the axis's own map puts its ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "vguidecibelaxis.h"
#include "vguigfxshapes.h"
#include "vguigraphgrid.h"
#include "vguilinearaxis.h"
#include "vguilogaxis.h"
#include "vstgui/standin.h"

using VSTGUI::CColor;
using VSTGUI::COffscreenContext;

namespace {

constexpr double kWidth = 440;
constexpr double kHeight = 160;
// The plot area, and the inset of the axis ends from its corners, as a
// two-dimensional graph lays them out.
const VGuiRect kFrame(48, 16, 420, 110);
constexpr double kInset = 1.5;

const VGuiColour kWindow(250, 250, 250, 255);
const VGuiColour kPlotArea(222, 230, 240, 255);

// An x axis at the bottom of the plot area and its grid up to the top,
// realized and drawn into a picture of their own.
struct AxisPicture
{
    COffscreenContext* image = nullptr;
    VGuiGraphAxis* axis = nullptr;
    VGuiGraphGrid* grid = nullptr;
    bool written = false;

    AxisPicture(VGuiGraphAxis* made, const char* file)
    {
        axis = made;
        grid = new VGuiGraphGrid();
        axis->minimumPoint = VGuiPoint(kFrame.left + kInset, kFrame.bottom);
        axis->maximumPoint = VGuiPoint(kFrame.right - kInset, kFrame.bottom);
        grid->farEdgeMinimum = VGuiPoint(kFrame.left + kInset, kFrame.top);
        grid->farEdgeMaximum = VGuiPoint(kFrame.right - kInset, kFrame.top);
        axis->grid(grid);

        image = vstgui_standin::createImageContext(kWidth, kHeight);
        if (!image)
            return;
        const VGuiRect all(0, 0, kWidth, kHeight);
        image->beginDraw();
        image->setFillColor(kWindow);
        image->drawRect(VSTGUI::CRect(0, 0, kWidth, kHeight), VSTGUI::kDrawFilled);
        image->setFillColor(kPlotArea);
        image->drawRect(VSTGUI::CRect(kFrame.left, kFrame.top, kFrame.right, kFrame.bottom), VSTGUI::kDrawFilled);
        axis->realize(image);
        grid->draw(image, all);
        axis->draw(image, all);
        image->endDraw();
        written = vstgui_standin::writePng(image, file);
    }

    ~AxisPicture()
    {
        axis->grid(nullptr);
        grid->release();
        axis->release();
        if (image)
            image->forget();
    }

    AxisPicture(const AxisPicture&) = delete;
    AxisPicture& operator=(const AxisPicture&) = delete;

    // The x of value on the picture, through the axis's map.
    double xOf(double value) const
    {
        VGuiPoint p = axis->minimumPoint;
        EXPECT_TRUE(axis->map(p, value)) << value;
        return p.x;
    }

    CColor pixel(int x, int y) const { return vstgui_standin::pixelAt(image, x, y); }

    // Some pixel of the column next to x (one to either side, for the
    // rounding of a one-pixel line) in row y has the colour.
    ::testing::AssertionResult columnNear(double x, int y, const VGuiColour& colour) const
    {
        const int c = static_cast<int>(std::floor(x));
        std::string seen;
        for (int i = c - 1; i <= c + 1; ++i) {
            const CColor got = pixel(i, y);
            if (vstgui_standin::near(got, colour, 3))
                return ::testing::AssertionSuccess();
            seen += " " + std::to_string(got.red) + "," + std::to_string(got.green) + "," + std::to_string(got.blue);
        }
        return ::testing::AssertionFailure() << "no pixel near " << int(colour.r) << "," << int(colour.g) << ","
                                             << int(colour.b) << " at x " << x << ", y " << y << ":" << seen;
    }

    // Grid lines at the values, plot area half way between the first two,
    // tick ink just below the axis line at each value.
    void probe(const std::vector<double>& values) const
    {
        ASSERT_TRUE(written);
        ASSERT_GE(values.size(), 2u);
        const VGuiColour gridColour = grid->properties()->colour;
        const VGuiColour tickColour = axis->properties()->tickColour;
        const int middle = static_cast<int>((kFrame.top + kFrame.bottom) / 2);
        for (double v : values) {
            const double x = xOf(v);
            EXPECT_TRUE(columnNear(x, middle, gridColour)) << "grid line at " << v;
            EXPECT_TRUE(columnNear(x, static_cast<int>(kFrame.bottom) + 2, tickColour)) << "tick at " << v;
        }
        const double between = (xOf(values[0]) + xOf(values[1])) / 2;
        EXPECT_TRUE(vstgui_standin::near(pixel(static_cast<int>(between), middle), kPlotArea, 3));
    }
};

struct Picture
{
    const char* file;
    VGuiGraphAxis* (*make)();
    bool pad;
    double maximum, minimum;
    const char* units; // none when null
    const char* title;
    // Tick values; the first two are neighbours.
    std::vector<double> probes;
};

TEST(AxisRender, EveryKindWithItsGrid)
{
    const Picture pictures[] = {
        {"vgui_axis_linear.png", [] { return static_cast<VGuiGraphAxis*>(new VGuiLinearAxis(true)); }, false, 100,
         0, "s", "Time", {20, 30, 50, 100}},
        {"vgui_axis_log.png", [] { return static_cast<VGuiGraphAxis*>(new VGuiLogAxis(true)); }, false, 20000, 10,
         "Hz", "Frequency", {100, 200, 1000, 10000}},
        // -20 dB and -30 dB, and both ends.
        {"vgui_axis_db_magnitudes.png",
         [] { return static_cast<VGuiGraphAxis*>(new VGuiDecibelAxis(true, false)); }, false, 1, 0.001, "V",
         "Level", {0.1, std::pow(10.0, -1.5), 0.001, 1}},
        {"vgui_axis_db_values.png", [] { return static_cast<VGuiGraphAxis*>(new VGuiDecibelAxis(true, true)); },
         true, 0, -60, nullptr, "Level", {-30, -20, -60, 0}},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.file);
        VGuiGraphAxis* axis = p.make();
        axis->padRange = p.pad;
        axis->maximum = p.maximum;
        axis->minimum = p.minimum;
        if (p.units)
            axis->units = OsiCompositeUnitLabel(OsiUnitLabel(p.units, OsiFraction(1)));
        axis->title = p.title;
        AxisPicture picture(axis, p.file);
        picture.probe(p.probes);
    }
}

} // namespace
