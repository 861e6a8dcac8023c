// Dense curves: the line plot hands a run of many points per pixel column
// on as at most four of them. Drawn through the cairo offscreen, the
// thinned plot is compared pixel for pixel with every segment of the same
// curve stroked on its own; and a curve of four points per column or fewer
// keeps every point.
#include "plot_fixture.h"

#include "vguigfxshapes.h"
#include "vguilineplot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace vgui_plot_test {
namespace {

using vstgui_standin::pixelAt;

constexpr int kWidth = 850;
constexpr int kHeight = 640;

// Uniform noise in [-0.5, 0.5) from a fixed seed.
class Noise
{
public:
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0 - 0.5;
    }

private:
    uint32_t state = 12345u;
};

// The points of every polyline of the plot.
int keptPoints(const VGuiGraphElement& plot)
{
    int kept = 0;
    VGuiGfxObjectListIter iter(plot.group.children());
    for (const VGuiGfxObject* object = iter.first(); object; object = iter.next())
        kept += static_cast<const VGuiGfxPolyline*>(object)->pointCount();
    return kept;
}

bool lit(const VSTGUI::COffscreenContext* image, int x, int y)
{
    return pixelAt(image, x, y).alpha != 0;
}

bool litNear(const VSTGUI::COffscreenContext* image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (lit(image, x + dx, y + dy))
                return true;
    return false;
}

// The distance from p to the nearest segment of a curve whose x never
// decreases, looking at the segments within reach in x.
double distanceToCurve(const std::vector<VGuiPoint>& curve, const VGuiPoint& p, double reach)
{
    double best = INFINITY;
    const auto from = std::lower_bound(curve.begin(), curve.end(), p.x - reach,
                                       [](const VGuiPoint& q, double x) { return q.x < x; });
    for (size_t i = from == curve.begin() ? 0 : static_cast<size_t>(from - curve.begin()) - 1;
         i + 1 < curve.size() && curve[i].x <= p.x + reach; ++i)
    {
        const VGuiPoint a = curve[i];
        const VGuiPoint d = curve[i + 1] - a;
        const double length2 = d.x * d.x + d.y * d.y;
        const double t = length2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(a.x + t * d.x - p.x, a.y + t * d.y - p.y));
    }
    return best;
}

struct DenseCase
{
    const char* what;
    std::function<double(double x, Noise& noise)> curve; // y over x in [0, 100]
    VSTGUI::CLineStyle style;
    double width;
    uint8_t alpha;
    bool thinned;      // the plot is expected to keep at most four points a column
    double addedAtMost; // pixels lit only by the plot, as a fraction of the reference's
};

void PrintTo(const DenseCase& c, std::ostream* os)
{
    *os << c.what;
}

// A graph of 800 by 600 pixels over [0, 100] by [0, 50] (8 and 12 pixels a
// unit) and a line plot of 100000 points of a curve: 125 points a pixel
// column.
class DenseGraphTest : public PlotTest
{
protected:
    static constexpr int kCount = 100000;

    void SetUp() override
    {
        PlotTest::SetUp();
        graph->extent(VGuiRect(0, 0, kWidth, kHeight), frame.get());
        ASSERT_EQ(graph->frame, VGuiRect(40, 10, 840, 610));
    }
};

class DenseLinePlotTest : public DenseGraphTest, public ::testing::WithParamInterface<DenseCase>
{
};

// The reference strokes every segment between the mapped points, as the
// plot did before it thinned columns out. A one-pixel aliased stroke
// lights the pixels whose centres its band covers, so the two pictures
// differ only where the strokes of the dropped points reached beyond the
// kept ones' at the edges of a column, and where the reference itself
// leaves pixels out: cairo keeps coordinates in 1/256 of a pixel, and the
// strokes of segments a hundredth of a pixel long, each with its direction
// rounded from the rounded ends, fan out and leave pixels near the edges
// of a smooth curve's band unlit.
//
// Measured on these curves: at most 0.7 % of the reference's pixels are
// missing from the plot (the steep curve), each next to a pixel the plot
// lights; the pixels the plot adds are at most 0.3 % of the reference's
// on the other curves and 11 % on the smooth one (its gaps), each with
// its centre less than 0.6 pixels beyond the edge of the curve's band.
// Checked with some room: 1 % missing, and 1 % added (15 % on the smooth
// curve), each within a pixel of the band.
TEST_P(DenseLinePlotTest, LightsThePixelsOfEverySegmentWithinAPixel)
{
    const DenseCase& c = GetParam();
    Noise noise;
    std::vector<VGuiGraphPoint> points(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        const double x = 100.0 * i / (kCount - 1);
        points[static_cast<size_t>(i)] = VGuiGraphPoint(x, c.curve(x, noise), 0);
    }
    VGuiGraphData* data = newData(points);
    auto* plot = new VGuiLinePlot(1, data);
    data->release();
    const VGuiColour colour(0, 0, 255, c.alpha);
    VGuiGraphPlotProperties* look = new VGuiGraphPlotProperties(colour, colour, c.style, c.width);
    plot->properties(look);
    look->release();
    graph->addPlot(plot, false);

    std::vector<VGuiPoint> pixels(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        ASSERT_TRUE(graph->visible(points[i])) << i;
        pixels[i] = pixelOf(points[i]);
    }
    const VGuiGfxPolyline whole(pixels.data(), kCount, colour, colour, c.style, c.width);

    ASSERT_EQ(plot->group.count(), 1);
    const int kept = keptPoints(*plot);
    if (c.thinned)
        EXPECT_LE(kept, 4 * 801); // the curve crosses 801 pixel columns
    else
        EXPECT_EQ(kept, kCount);

    const VGuiRect all(0, 0, kWidth, kHeight);
    VSTGUI::COffscreenContext* reference = vstgui_standin::createImageContext(kWidth, kHeight);
    VSTGUI::COffscreenContext* drawn = vstgui_standin::createImageContext(kWidth, kHeight);
    ASSERT_TRUE(reference && drawn);
    whole.draw(reference, all);
    plot->draw(drawn, all);

    // Odd widths are stroked half a pixel down and right of the points.
    const double shift = std::fmod(c.width, 2.0) == 1.0 ? 0.5 : 0.0;
    int litInReference = 0;
    int missing = 0;
    int added = 0;
    int otherColour = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const bool inReference = lit(reference, x, y);
            const bool inDrawn = lit(drawn, x, y);
            litInReference += inReference;
            if (inReference && inDrawn && !(pixelAt(reference, x, y) == pixelAt(drawn, x, y)))
                ++otherColour;
            if (inReference && !inDrawn)
            {
                ++missing;
                EXPECT_TRUE(litNear(drawn, x, y)) << "missing at " << x << ", " << y;
            }
            if (inDrawn && !inReference)
            {
                ++added;
                const VGuiPoint centre(x + 0.5 - shift, y + 0.5 - shift);
                EXPECT_LE(distanceToCurve(pixels, centre, c.width + 2), c.width / 2 + 1)
                    << "added at " << x << ", " << y;
            }
        }
    ASSERT_GT(litInReference, 2000);
    EXPECT_EQ(otherColour, 0);
    if (c.thinned)
    {
        EXPECT_LE(missing, litInReference / 100) << "of " << litInReference;
        EXPECT_LE(added, litInReference * c.addedAtMost) << "of " << litInReference;
    }
    else
    {
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(added, 0);
    }
    reference->forget();
    drawn->forget();

    graph->removeAllPlots();
    plot->release();
}

double noisy(double x, Noise& noise)
{
    return 25 + 15 * std::sin(x * 0.2) + 5 * noise.next();
}

double steep(double x, Noise& noise)
{
    return 25 + 24 * std::sin(x * 1.3) + 0.3 * noise.next();
}

double smooth(double x, Noise&)
{
    return 25 + 15 * std::sin(x * 0.2);
}

const double kDashes[] = {2, 1};
const VSTGUI::CLineStyle kSolid;
const VSTGUI::CLineStyle kRound(VSTGUI::CLineStyle::kLineCapRound, VSTGUI::CLineStyle::kLineJoinRound);
const VSTGUI::CLineStyle kDashed(VSTGUI::CLineStyle::kLineCapButt, VSTGUI::CLineStyle::kLineJoinMiter, 0, 2, kDashes);

INSTANTIATE_TEST_SUITE_P(
    Curves, DenseLinePlotTest,
    ::testing::Values(DenseCase{"noisy, swinging 60 pixels in a column", noisy, kSolid, 1.0, 255, true, 0.01},
                      DenseCase{"steep, up to 47 pixels a column", steep, kSolid, 1.0, 255, true, 0.01},
                      DenseCase{"smooth", smooth, kSolid, 1.0, 255, true, 0.15},
                      DenseCase{"noisy, 3 pixels wide", noisy, kSolid, 3.0, 255, true, 0.01},
                      DenseCase{"noisy, 3 pixels wide, round caps", noisy, kRound, 3.0, 255, true, 0.01},
                      DenseCase{"steep, 3 pixels wide", steep, kSolid, 3.0, 255, true, 0.01},
                      DenseCase{"noisy, 2 pixels wide", noisy, kSolid, 2.0, 255, true, 0.01},
                      // Each segment starts the dash pattern afresh, and
                      // translucent strokes darken where they overlap: these
                      // keep every point and draw as before.
                      DenseCase{"noisy, dashed", noisy, kDashed, 1.0, 255, false, 0},
                      DenseCase{"noisy, translucent", noisy, kSolid, 1.0, 128, false, 0}));

// A smooth curve drawn thinned has no gaps: every pixel whose centre lies
// within 0.4 pixels of the curve is lit (the reference, every segment
// stroked on its own, misses about a tenth of them).
TEST_F(DenseGraphTest, ASmoothDenseCurveHasNoGaps)
{
    std::vector<VGuiGraphPoint> points(kCount);
    Noise unused;
    for (int i = 0; i < kCount; ++i)
    {
        const double x = 100.0 * i / (kCount - 1);
        points[static_cast<size_t>(i)] = VGuiGraphPoint(x, smooth(x, unused), 0);
    }
    VGuiGraphData* data = newData(points);
    auto* plot = new VGuiLinePlot(1, data);
    data->release();
    graph->addPlot(plot, false);
    std::vector<VGuiPoint> pixels(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        pixels[i] = pixelOf(points[i]);

    VSTGUI::COffscreenContext* drawn = vstgui_standin::createImageContext(kWidth, kHeight);
    ASSERT_NE(drawn, nullptr);
    plot->draw(drawn, VGuiRect(0, 0, kWidth, kHeight));

    // The pixels near the curve: those around each point, then the ones
    // whose centres (half a pixel up and left of the stroke) are close.
    std::vector<bool> candidate(static_cast<size_t>(kWidth * kHeight), false);
    for (const VGuiPoint& p : pixels)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int x = static_cast<int>(std::floor(p.x + 0.5)) + dx;
                const int y = static_cast<int>(std::floor(p.y + 0.5)) + dy;
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
                    candidate[static_cast<size_t>(y * kWidth + x)] = true;
            }
    int near = 0;
    int unlit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            if (!candidate[static_cast<size_t>(y * kWidth + x)] ||
                distanceToCurve(pixels, VGuiPoint(x, y), 2.0) > 0.4)
                continue;
            ++near;
            if (!lit(drawn, x, y))
            {
                ++unlit;
                ADD_FAILURE() << "a gap at " << x << ", " << y;
            }
        }
    EXPECT_GT(near, 1500);
    EXPECT_EQ(unlit, 0);
    drawn->forget();
    graph->removeAllPlots();
    plot->release();
}

// A curve with at most four points in each pixel column reaches the
// polylines point for point, however it zigzags: the 400 by 300 graph has
// 3.5 pixels a unit, and the points lie a quarter of a pixel apart, clear
// of the columns' edges.
using SparseLinePlotTest = PlotTest;

TEST_F(SparseLinePlotTest, FourPointsAPixelColumnOrFewerAreAllKept)
{
    for (const double step : {0.25, 1.0 / 3.0, 0.5, 1.0})
    {
        SCOPED_TRACE(step);
        Noise noise;
        std::vector<VGuiGraphPoint> points;
        for (double offset = 0.125; offset < 350; offset += step)
            points.push_back(VGuiGraphPoint(offset / 3.5, 25 + 40 * noise.next(), 0));
        VGuiGraphData* data = newData(points);
        auto* plot = new VGuiLinePlot(1, data);
        data->release();
        graph->addPlot(plot, false);
        ASSERT_EQ(plot->group.count(), 1);
        VGuiGfxObjectListIter iter(plot->group.children());
        const auto* polyline = static_cast<const VGuiGfxPolyline*>(iter.first());
        ASSERT_EQ(polyline->pointCount(), static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            ASSERT_EQ(polyline->point(static_cast<int>(i)), pixelOf(points[i])) << i;
        graph->removeAllPlots();
        plot->release();
    }
}

} // namespace
} // namespace vgui_plot_test
