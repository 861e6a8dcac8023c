// What the adjusting cursors draw while they are dragged: the gain
// cursor's band bar through the anchor and its crosshair, the shelving
// cursor's previewed point with its arrows, the two crosshairs and the line
// between them; every pixel from the graph's `map`. Marks whose size or
// position is not a number of pixels are left out. The readings carry the
// section's description. No control here: the cursors only draw and
// report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adjust_fixture.h"

#include "vgui_events.h"

namespace vgui_adjust_test {
namespace {

using namespace vgui_events;

// The cast drops the fraction: at one pixel per point 7.5 points give 7, not 8. Lengths built from
// this are whole pixels.
int pixels(double points)
{
    return static_cast<int>(VGuiDpiScale().pointsToPixels(points));
}

// An ASSERT in a void helper leaves the helper only, so the null and count checks protect the loop
// below, while the calling test goes on. Points are compared exactly and in drawing order,
// retraced ones included.
void expectPolyline(const VGuiGfxPolyline* line, const std::vector<VGuiPoint>& points)
{
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->pointCount(), static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(line->point(static_cast<int>(i)), points[i]) << i;
    EXPECT_EQ(line->frameColour(), VGuiGraphCursorColour::Colour);
    EXPECT_EQ(line->fillColour(), VGuiColour(0, 0, 0, 0));
    EXPECT_EQ(line->lineWidth(), 1.0);
}

// One unbroken stroke: top, bottom, back to the centre, left end, right end. For c = (100, 50) and
// s = 6 it runs (100,44), (100,56), (100,50), (94,50), (106,50).
std::vector<VGuiPoint> crosshair(const VGuiPoint& c)
{
    const double s = pixels(6.0);
    return {c + VGuiPoint(0, -s), c + VGuiPoint(0, s), c, c + VGuiPoint(-s, 0), c + VGuiPoint(s, 0)};
}

class RealizeTest : public AdjustTest
{
protected:
    // Forty samples from 20 Hz to 20 kHz, evenly spread in log frequency,
    // of a level between 15 and 35.
    DataPlot* addSpectrum()
    {
        std::vector<std::pair<double, double>> xy;
        for (int i = 0; i < 40; ++i)
            xy.emplace_back(20.0 * std::pow(1000.0, i / 39.0), 25.0 + 10.0 * std::sin(i / 5.0));
        return addPlot(xy, 3);
    }
};

struct GainDrag
{
    const char* name;
    int sample;
    // Pixels from the pressed sample to the pointer; y grows downwards, so a dy of -40 is a drag
    // up.
    double dx, dy;
    int32_t key; // held through the drag, 0 for none
};

TEST_F(RealizeTest, TheGainCursorDrawsTheBandThroughTheAnchorAndItsCrosshair)
{
    showSpectrumAxes();
    auto* plot = addSpectrum();
    auto* cursor = keep(new VGuiDataGainCursor(graph, nullptr));
    const GainDrag drags[] = {
        {"straight up", 15, 0, -40, 0},
        {"up and to the right", 15, 40, -40, 0},
        {"down and to the left", 22, -60, 30, 0},
        {"0 held", 15, 0, -40, '0'},
        {"6 held", 10, 30, -20, '6'},
        {"M held", 10, 35, -25, 'M'},
    };
    const int s = pixels(6.0);
    for (const GainDrag& drag_ : drags)
    {
        SCOPED_TRACE(drag_.name);
        // One cursor runs all the drags, so each case sets the starting Q again; expectedGain
        // below is given the same 2.5.
        cursor->lastQ = 2.5;
        // The key goes down before the press and up after the release, so the whole drag sees it
        // held.
        if (drag_.key)
            keyDown(*cursor, characterKey(drag_.key));
        const VGuiPoint start = sampleAt(plot->data, drag_.sample);
        const VGuiPoint pointer = offset(start, drag_.dx, drag_.dy);
        down(*cursor, press(start.x, start.y));
        moved(*cursor, drag(pointer.x, pointer.y));
        ASSERT_TRUE(cursor->shown);

        const Gain g = expectedGain(graphOf(start), graphOf(pointer), drag_.dx == 0, false, drag_.key == 'M',
                                    drag_.key == '0', drag_.key == '6', 2.5);
        // Q = 0 would divide by zero below. With 0.01 the terms are sqrt(1 + 2500) + 50, an edge
        // at 100.01 times F0.
        const double q = g.Q > 0 ? g.Q : 0.01;
        // The upper band edge. For Q = 2.5 the factor is sqrt(1.04) + 0.2, about 1.22, and a
        // smaller Q moves the edge further out.
        const double f2 = g.F0 * (std::sqrt(1 + 1 / (4 * q * q)) + 1 / (2 * q));
        // The distance loses its fraction before its sign, so -12.7 becomes 12. The y value 1 is
        // arbitrary, as just the x of the two pixels counts.
        const double d = std::fabs(std::trunc(pixelOf(g.F0, 1).x - pixelOf(f2, 1).x));
        const VGuiPoint a = start;
        EXPECT_EQ(cursor->anchorPoint, a);
        // The crosshair follows the pointer vertically but stays on the anchor's x, even when the
        // drag also goes sideways.
        EXPECT_EQ(cursor->displayedPoint, VGuiPoint(a.x, a.y + drag_.dy));
        // With d = 0 both ticks would fall on the anchor and the bar's points below would prove
        // little.
        EXPECT_GT(d, 0);

        const auto lines = polylinesOf(*cursor);
        ASSERT_EQ(lines.size(), 2u);
        // One stroke: the right tick, back to its middle, out s beyond it, across to s beyond the
        // left tick, back, then the left tick. With a = (100, 80), d = 12 and s = 6 the ticks
        // stand at x = 112 and 88 and the bar runs from 118 to 82.
        expectPolyline(lines[0], {VGuiPoint(a.x + d, a.y - s), VGuiPoint(a.x + d, a.y + s), VGuiPoint(a.x + d, a.y),
                                  VGuiPoint(a.x + d + s, a.y), VGuiPoint(a.x - d - s, a.y), VGuiPoint(a.x - d, a.y),
                                  VGuiPoint(a.x - d, a.y - s), VGuiPoint(a.x - d, a.y + s)});
        expectPolyline(lines[1], crosshair(cursor->displayedPoint));
        EXPECT_EQ(cursor->extent, cursor->group.extent());
        EXPECT_EQ(std::string(cursor->callback.suffix), describedGain(g.Q, g.F0, g.G));

        up(*cursor, release(pointer.x, pointer.y));
        if (drag_.key)
            keyUp(*cursor, characterKey(drag_.key));
    }
}

TEST_F(RealizeTest, AGainBandWiderThanThePixelsCanCountDrawsOnlyTheCrosshair)
{
    // F0 near the top of the doubles: with Q = 0 the band edge lies beyond
    // them.
    showAxes(new VGuiLinearAxis(true), new VGuiLinearAxis(false), {1e308, 50, 0}, {0, 0, 0}, {1, 1, 0});
    // The overflow needs the range exactly as given, so a padded or rounded maximum stops the test
    // here.
    ASSERT_EQ(graph->xAxis->displayMaximum, 1e308);
    auto* plot = addPlot({{1e307, 10}, {5e307, 20}, {9e307, 30}}, 1);
    auto* cursor = keep(new VGuiDataGainCursor(graph, nullptr));
    keyDown(*cursor, characterKey('0'));
    const VGuiPoint start = sampleAt(plot->data, 1);
    down(*cursor, press(start.x, start.y));
    moved(*cursor, drag(start.x, start.y - 30));
    VGuiPoint edge;
    // 100.01 is the edge factor for the smallest Q of 0.01. Applied to the sample at 5e307 it
    // passes the largest double, so the edge is infinite before it is mapped.
    graph->map(edge, VGuiGraphPoint(graphOf(start).x * 100.01, 1, 0), true);
    ASSERT_FALSE(std::isfinite(edge.x));

    const auto lines = polylinesOf(*cursor);
    ASSERT_EQ(lines.size(), 1u);
    expectPolyline(lines[0], crosshair(cursor->displayedPoint));
    EXPECT_EQ(cursor->displayedPoint, VGuiPoint(start.x, start.y - 30));
    up(*cursor, release(start.x, start.y - 30));
}

struct ShelfDrag
{
    bool high;
    bool yInDb;
    double dy;
};

TEST_F(RealizeTest, TheShelvingCursorMarksThePreviewedCurveATenthOfTheRangeFromTheCorner)
{
    const ShelfDrag drags[] = {{true, false, -30}, {true, false, 20}, {false, false, -30},
                               {false, false, 20}, {true, true, -30},  {false, true, 25}};
    const int b = pixels(2.25);
    const int h1 = pixels(7.5);
    const int h2 = pixels(11.25);
    const int h3 = pixels(16.5);
    // These pin the scale to one pixel per point; 7 and 16 also tell truncation from rounding,
    // which would give 8 and 17.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(h1, 7);
    EXPECT_EQ(h2, 11);
    EXPECT_EQ(h3, 16);
    for (const ShelfDrag& drag_ : drags)
    {
        SCOPED_TRACE(std::string(drag_.high ? "high" : "low") + (drag_.yInDb ? " on dB values" : " on magnitudes") +
                     " by " + std::to_string(drag_.dy));
        if (drag_.yInDb)
            showAxes(new VGuiLogAxis(true), new VGuiDecibelAxis(false, true), {20000, 0, 0}, {20, -60, 0},
                     {20, 1, 0});
        else
            showSpectrumAxes();
        // The factor k below is written with 20000 and 20, so both kinds of axes must span exactly
        // that range.
        ASSERT_EQ(graph->maximum().x, 20000);
        ASSERT_EQ(graph->minimumPositive().x, 20);
        auto* plot = addPlot({{100, -30}, {1000, -20}, {5000, -25}}, 1);
        // The samples are written as dB values; adding 50 turns them into the positive magnitudes
        // 20, 30 and 25. This comes before the press, which is aimed at the sample's final place.
        if (!drag_.yInDb)
            for (int i = 0; i < 3; ++i)
                plot->data->points()[i].y += 50;
        auto* cursor = keep(new VGuiDataShelvingCursor(graph, nullptr, drag_.high));
        const VGuiPoint start = sampleAt(plot->data, 1);
        const VGuiPoint pointer = offset(start, 15, drag_.dy);
        down(*cursor, press(start.x, start.y));
        moved(*cursor, drag(pointer.x, pointer.y));

        const VGuiGraphPoint sg = graphOf(start);
        const double slope = expectedSlope(sg, graphOf(pointer), drag_.yInDb, drag_.high);
        // A tenth of the range in log frequency: 1000^0.1 is about 1.995, so from 1000 Hz the high
        // shelf is previewed near 1995 Hz and the low one near 501 Hz.
        const double k = drag_.high ? std::pow(20000.0 / 20.0, 0.1) : 1.0 / std::pow(20000.0 / 20.0, 0.1);
        const double F0 = sg.x;
        const double f1 = k * F0;
        const double g = std::pow(f1 / F0, slope);
        // Unity gain at the corner: magnitude 1, or 0 on dB values. B is the gain g at f1; a slope
        // of 1 on the high shelf gives 1.995, or 6 dB.
        const VGuiGraphPoint A(F0, drag_.yInDb ? 0.0 : 1.0, 0);
        const VGuiGraphPoint B(f1, drag_.yInDb ? 20 * std::log10(g) : g, 0);
        const VGuiPoint a = start;
        // The gain is shown relative to the sample: the pixel step from A to B is added to the
        // anchor, wherever the anchor lies on the y axis.
        const VGuiPoint q = a + (pixelOf(B) - pixelOf(A));
        EXPECT_EQ(cursor->anchorPoint, a);
        EXPECT_NE(q, a);

        const auto lines = polylinesOf(*cursor);
        ASSERT_EQ(lines.size(), 5u);
        expectPolyline(lines[0], crosshair(q));
        // The arrowhead goes barb, tip, barb, then back through the tip to draw the shaft. The
        // shaft ends 7 pixels from q, one beyond the crosshair's arm of 6.
        expectPolyline(lines[1], {VGuiPoint(q.x + b, q.y - h2), VGuiPoint(q.x, q.y - h3), VGuiPoint(q.x - b, q.y - h2),
                                  VGuiPoint(q.x, q.y - h3), VGuiPoint(q.x, q.y - h1)});
        expectPolyline(lines[2], {VGuiPoint(q.x + b, q.y + h2), VGuiPoint(q.x, q.y + h3), VGuiPoint(q.x - b, q.y + h2),
                                  VGuiPoint(q.x, q.y + h3), VGuiPoint(q.x, q.y + h1)});
        expectPolyline(lines[3], crosshair(a));
        expectPolyline(lines[4], {q, a});
        EXPECT_EQ(cursor->extent, cursor->group.extent());
        EXPECT_EQ(std::string(cursor->callback.suffix), describedShelf(F0, slope, drag_.high));

        up(*cursor, release(pointer.x, pointer.y));
        // The graph is used again by the next case, so this cursor and plot come off it first.
        graph->graphCursor(nullptr);
        graph->removePlot(plot, false);
    }
}

// A drag up from y = 0 on magnitudes has the largest slope, which a range
// of twenty decades (k = 100) lifts 10^18 times: far beyond the pixels.
// The cursor then marks the anchor only.
TEST_F(RealizeTest, APreviewedPointBeyondThePixelsLeavesTheAnchorCrosshairAlone)
{
    showExact(true, 1, 1e20);
    auto* plot = addPlot({{100, 10}, {1000, 20}, {5000, 30}}, 1);
    auto* cursor = keep(new VGuiDataShelvingCursor(graph, nullptr, true));
    const VGuiPoint sample = sampleAt(plot->data, 1);
    // The press is on the sample's x but at y = 0, not on the sample itself; the anchor still has
    // to be the sample, as checked at the end.
    const VGuiPoint start(sample.x, pixelOf(1000, 0).y);
    ASSERT_EQ(graphOf(start).y, 0.0);
    const VGuiPoint pointer = offset(start, 0, -40);
    down(*cursor, press(start.x, start.y));
    moved(*cursor, drag(pointer.x, pointer.y));

    double F0 = 0;
    double slope = 0;
    cursor->filterParameters(start, pointer, F0, slope);
    // k = (1e20)^0.1 = 100, so a slope of 9 lifts the point 100^9 = 1e18 times.
    ASSERT_NEAR(slope, 9.0, 1e-12);
    const VGuiPoint q = sample + (pixelOf(100 * F0, std::pow(100.0, slope)) - pixelOf(F0, 1));
    // Up is negative y, so the point lies below the smallest 32-bit integer and cannot be a pixel
    // count.
    EXPECT_LT(q.y, -2147483648.0);

    const auto lines = polylinesOf(*cursor);
    ASSERT_EQ(lines.size(), 1u);
    expectPolyline(lines[0], crosshair(cursor->anchorPoint));
    EXPECT_EQ(cursor->anchorPoint, sample);
    EXPECT_EQ(cursor->extent, cursor->group.extent());
    up(*cursor, release(pointer.x, pointer.y));
}

} // namespace
} // namespace vgui_adjust_test
