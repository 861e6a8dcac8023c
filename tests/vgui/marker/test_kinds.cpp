// Each marker kind on known data: its text lines (the cursor messages'
// text parts, and the axes' formats of the values), its crosses, tie and
// callout at the pixels `map` gives, and its box laid out over the right
// point at the right height, at more than one scale.
#include "marker_fixture.h"

#include <cmath>

#include "counitlabel.h"
#include "vguigraphfocus.h"

namespace vgui_marker_test {
namespace {

using vgui_readings_test::nearestToMultiples;

// Sets the global scale for the length of a scope.
class ScaleGuard
{
public:
    explicit ScaleGuard(double scale) : saved(VGuiDpiScale::GlobalScale) { VGuiDpiScale::GlobalScale = scale; }
    ~ScaleGuard() { VGuiDpiScale::GlobalScale = saved; }
    ScaleGuard(const ScaleGuard&) = delete;
    ScaleGuard& operator=(const ScaleGuard&) = delete;

private:
    double saved;
};

// A size in points at the global scale, truncated toward zero.
double px(double points)
{
    return std::trunc(points * VGuiDpiScale::GlobalScale);
}

// The box with callout for p: the rectangle in the outline and face
// colours, then the stem from L above p to the box's bottom and along the
// bottom and right edges.
void expectBoxWithCallout(const VGuiGraphMarkerProperties& properties, const VGuiGfxObject* rectangle,
                          const VGuiGfxObject* callout, const VGuiPoint& p, const VGuiRect& box)
{
    ASSERT_NE(dynamic_cast<const VGuiGfxRectangle*>(rectangle), nullptr);
    EXPECT_EQ(rectangle->extent(), box);
    EXPECT_EQ(rectangle->frameColour(), properties.outlineColour);
    EXPECT_EQ(rectangle->fillColour(), properties.faceColour);
    EXPECT_EQ(rectangle->lineWidth(), 1.0);
    const std::vector<VGuiPoint> stem = {VGuiPoint(p.x, p.y - px(8.25)), VGuiPoint(p.x, box.bottom),
                                         VGuiPoint(box.left + px(0.75), box.bottom),
                                         VGuiPoint(box.right, box.bottom), VGuiPoint(box.right, box.top)};
    EXPECT_EQ(pointsOf(callout), stem);
    EXPECT_EQ(callout->frameColour(), properties.outlineColour);
    EXPECT_EQ(callout->fillColour(), VGuiColour(0, 0, 0, 0));
    EXPECT_EQ(callout->lineWidth(), 1.0);
}

void expectCross(const VGuiGraphMarkerProperties& properties, const VGuiGfxObject* cross, const VGuiPoint& p)
{
    EXPECT_EQ(pointsOf(cross), crossAt(p, px(6))) << p;
    EXPECT_EQ(cross->frameColour(), properties.crossColour);
    EXPECT_EQ(cross->fillColour(), VGuiColour(0, 0, 0, 0));
    EXPECT_EQ(cross->lineWidth(), 1.0);
    EXPECT_TRUE(cross->lineStyle() == VSTGUI::CLineStyle());
    EXPECT_EQ(cross->extent(), VGuiRect(p.x - px(6), p.y - px(6), p.x + px(6), p.y + px(6)));
}

// The bracket under a and b: legs from D below each point to H below the
// lower one, the bar G above their ends.
std::vector<VGuiPoint> tieUnder(const VGuiPoint& a, const VGuiPoint& b)
{
    const double low = std::max(a.y, b.y) + px(11.25);
    const double bar = low - px(1.5);
    return {VGuiPoint(a.x, a.y + px(7.5)), VGuiPoint(a.x, low), VGuiPoint(a.x, bar),
            VGuiPoint(b.x, bar),           VGuiPoint(b.x, low), VGuiPoint(b.x, b.y + px(7.5))};
}

TEST_F(MarkerTest, ADataMarkerPinsItsSampleWithACrossABoxAndTheDataMessageTexts)
{
    auto* marker = own(new VGuiDataMarker(graph, plot, 6));
    marker->realize(context);
    const VGuiGraphMarkerProperties& properties = *graph->markerProperties();

    // A cross at the sample, the box with its callout, the x and y lines.
    ASSERT_EQ(shapeOf(*marker), "prptt");
    const std::vector<VGuiGfxObject*> c = childrenOf(*marker);
    const VGuiPoint p = pixelOfSample(6);
    expectCross(properties, c[0], p);
    expectBoxWithCallout(properties, c[1], c[2], p, marker->textBox);

    // The lines are the data message's parts for the sample, which are the
    // axes' formats of its x and y.
    VGuiDataCursorMsg message(graph, marker->precision());
    message.x = sample(6).x;
    message.y = sample(6).y;
    const std::vector<std::string> expected = {message.textX().c_str(), message.textY().c_str()};
    EXPECT_EQ(linesOf(*marker), expected);
    EXPECT_EQ(expected[0], xText(sample(6).x, marker->precision()));
    EXPECT_EQ(expected[1], yText(sample(6).y, marker->precision()));
    EXPECT_NE(expected[0], "");

    // Two lines 32 pixels above the sample; the extent covers every piece.
    expectBox(*marker, p, 32);
    EXPECT_EQ(marker->extent, marker->group.extent());
    EXPECT_EQ(marker->extent.join(marker->textBox), marker->extent);
}

TEST_F(MarkerTest, TheDataMarkersBoxStands32PixelsUpAtEveryScaleTheOtherKindsBox24Points)
{
    for (double scale : {1.0, 1.5, 2.0, 0.5})
    {
        SCOPED_TRACE(scale);
        ScaleGuard guard(scale);
        auto* dataMarker = own(new VGuiDataMarker(graph, plot, 8));
        auto* harmonic = own(new VGuiHarmonicDataMarker(graph, plot, 8, VGuiGraphPoint()));
        auto* integral = own(new VGuiIntegralDataMarker(graph, plot, 8, 12));
        auto* differential = own(new VGuiDifferentialDataMarker(graph, plot, 8, 12));
        for (VGuiGraphMarker* marker : std::vector<VGuiGraphMarker*>{dataMarker, harmonic, integral, differential})
            marker->realize(context);

        const VGuiPoint p = pixelOfSample(8);
        expectBox(*dataMarker, p, 32);
        expectBox(*harmonic, p, px(24));
        expectBox(*integral, p, px(24));
        expectBox(*differential, p, px(24));

        // The pieces scale with the points, truncated.
        const std::vector<VGuiGfxObject*> c = childrenOf(*integral);
        ASSERT_EQ(shapeOf(*integral), "ppprpttt");
        expectCross(*graph->markerProperties(), c[0], p);
        EXPECT_EQ(pointsOf(c[2]), tieUnder(p, pixelOfSample(12)));
        expectBoxWithCallout(*graph->markerProperties(), c[3], c[4], p, integral->textBox);
    }
}

TEST_F(MarkerTest, AHarmonicMarkerCrossesItsFundamentalAndTheSamplesNearestToItsMultiples)
{
    // The fundamental half a hertz beyond the sample at 20 Hz: harmonics
    // near 41, 61.5 and 82 Hz, then none below 100 Hz.
    const VGuiGraphPoint offset(0.5, 0, 0);
    auto* marker = own(new VGuiHarmonicDataMarker(graph, plot, 3, offset));
    EXPECT_EQ(marker->type, kGraphMarkerHarmonic);
    EXPECT_EQ(marker->point, offset);
    marker->realize(context);

    const VGuiGraphPoint f(sample(3).x + 0.5, sample(3).y, sample(3).z);
    const VGuiPoint p = pixelOf(f);
    const std::vector<int> harmonics = nearestToMultiples(data, f.x, 9);
    ASSERT_EQ(harmonics, (std::vector<int>{7, 11, 15}));

    ASSERT_EQ(shapeOf(*marker), "pppprptt");
    const std::vector<VGuiGfxObject*> c = childrenOf(*marker);
    expectCross(*graph->markerProperties(), c[0], p);
    for (size_t h = 0; h < harmonics.size(); ++h)
        expectCross(*graph->markerProperties(), c[1 + h],
                    pixelOf(VGuiGraphPoint(sample(harmonics[h]).x, sample(harmonics[h]).y, 0)));
    expectBoxWithCallout(*graph->markerProperties(), c[4], c[5], p, marker->textBox);

    // The fundamental's x and y, as the data message gives them.
    EXPECT_EQ(linesOf(*marker),
              (std::vector<std::string>{xText(f.x, marker->precision()), yText(f.y, marker->precision())}));
    expectBox(*marker, p, 24);
}

TEST_F(MarkerTest, AHarmonicMarkerDrawsAtMostNineHarmonics)
{
    // A fundamental of 5 Hz has nineteen multiples among the samples.
    auto* marker = own(new VGuiHarmonicDataMarker(graph, plot, 0, VGuiGraphPoint()));
    marker->realize(context);
    const std::vector<int> harmonics = nearestToMultiples(data, sample(0).x, 9);
    ASSERT_EQ(harmonics.size(), 9u);
    ASSERT_EQ(shapeOf(*marker), std::string(10, 'p') + "rptt");
    const std::vector<VGuiGfxObject*> c = childrenOf(*marker);
    for (int h = 0; h < 9; ++h)
        EXPECT_EQ(pointsOf(c[1 + h]), crossAt(pixelOfSample(harmonics[h]))) << h;
}

TEST_F(MarkerTest, AHarmonicMarkerWithItsFundamentalAtZeroCrossesTheFirstSamplesItsWalkPasses)
{
    // Step 0: every sample from the marked one on reaches the target, and
    // the sample behind each, nearer to 0, is taken: samples 4 to 12 for a
    // marker on sample 5.
    auto* marker = own(new VGuiHarmonicDataMarker(graph, plot, 5, VGuiGraphPoint(-sample(5).x, 0, 0)));
    marker->realize(context);
    ASSERT_EQ(shapeOf(*marker), std::string(10, 'p') + "rptt");
    const std::vector<VGuiGfxObject*> c = childrenOf(*marker);
    EXPECT_EQ(pointsOf(c[0]), crossAt(pixelOf(VGuiGraphPoint(0, sample(5).y, 0))));
    for (int h = 0; h < 9; ++h)
        EXPECT_EQ(pointsOf(c[1 + h]), crossAt(pixelOfSample(4 + h))) << h;
    EXPECT_EQ(linesOf(*marker)[0], xText(0, marker->precision()));
}

TEST_F(MarkerTest, AnIntegralMarkerShowsTheIntegralMessageOverItsStartSample)
{
    struct Span
    {
        int start;
        int end;
    } spans[] = {{4, 9}, {9, 4}, {5, 5}, {0, 19}};
    for (const Span& s : spans)
    {
        SCOPED_TRACE(::testing::Message() << s.start << " to " << s.end);
        auto* marker = own(new VGuiIntegralDataMarker(graph, plot, s.start, s.end));
        EXPECT_EQ(marker->type, kGraphMarkerIntegral);
        EXPECT_EQ(marker->startIndex, s.start);
        EXPECT_EQ(marker->index, s.end);
        marker->realize(context);

        // The y values of both ends and all between, times the x distance
        // per sample summed.
        const int lo = std::min(s.start, s.end);
        const int hi = std::max(s.start, s.end);
        double sum = 0;
        for (int j = lo; j <= hi; ++j)
            sum += sample(j).y;
        const double value = sum * std::fabs(sample(s.start).x - sample(s.end).x) / (hi - lo + 1);

        VGuiIntegralCursorMsg message(graph, marker->precision());
        message.x1 = sample(s.start).x;
        message.x2 = sample(s.end).x;
        message.sum = value;
        const std::vector<std::string> expected = {message.textX1().c_str(), message.textX2().c_str(),
                                                   message.textSum().c_str()};
        EXPECT_EQ(linesOf(*marker), expected);
        EXPECT_EQ(expected[2], yText(value, marker->precision()));

        // Crosses at the start and the end, the tie between them, and the
        // box over the start sample.
        const VGuiPoint a = pixelOfSample(s.start);
        const VGuiPoint e = pixelOfSample(s.end);
        ASSERT_EQ(shapeOf(*marker), "ppprpttt");
        const std::vector<VGuiGfxObject*> c = childrenOf(*marker);
        expectCross(*graph->markerProperties(), c[0], a);
        expectCross(*graph->markerProperties(), c[1], e);
        EXPECT_EQ(pointsOf(c[2]), tieUnder(a, e));
        EXPECT_EQ(c[2]->frameColour(), graph->markerProperties()->outlineColour);
        expectBoxWithCallout(*graph->markerProperties(), c[3], c[4], a, marker->textBox);
        expectBox(*marker, a, 24);
        EXPECT_EQ(marker->extent, marker->group.extent());
    }
}

TEST_F(MarkerTest, AnIntegralMarkerBetweenEqualIndexesShowsZeroWithoutAMultiplier)
{
    auto* marker = own(new VGuiIntegralDataMarker(graph, plot, 11, 11));
    marker->realize(context);
    ASSERT_EQ(linesOf(*marker).size(), 3u);
    EXPECT_EQ(linesOf(*marker)[2], yText(0, marker->precision()));
}

TEST_F(MarkerTest, WithTheGraphsMultiplierTheIntegralIsScaledByItsFactorAndShownInItsUnit)
{
    const double factor = 0.25;
    graph->integralCursorMultiplier(
        new GuiIntegralCursorMultiplier(factor, OsiCompositeUnitLabel(OsiUnitLabel("s", OsiFraction(1)))));
    for (int end : {2, 10})
    {
        auto* marker = own(new VGuiIntegralDataMarker(graph, plot, 2, end));
        marker->realize(context);
        double sum = 0;
        for (int j = 2; j <= end; ++j)
            sum += sample(j).y;
        VGuiIntegralCursorMsg message(graph, marker->precision());
        message.sum = sum * factor;
        ASSERT_EQ(linesOf(*marker).size(), 3u);
        EXPECT_EQ(linesOf(*marker)[2], std::string(message.textSum().c_str())) << end;
        EXPECT_NE(linesOf(*marker)[2], yText(sum * factor, marker->precision())) << "the unit of the multiplier";
    }
}

TEST_F(MarkerTest, ADifferentialMarkerShowsTheDifferenceMessageOverItsStartSample)
{
    struct Span
    {
        int start;
        int end;
    } spans[] = {{2, 12}, {12, 2}, {7, 7}};
    for (const Span& s : spans)
    {
        SCOPED_TRACE(::testing::Message() << s.start << " to " << s.end);
        auto* marker = own(new VGuiDifferentialDataMarker(graph, plot, s.start, s.end));
        EXPECT_EQ(marker->type, kGraphMarkerDifferential);
        marker->realize(context);

        const VGuiGraphPoint& a = sample(s.start);
        const VGuiGraphPoint& e = sample(s.end);
        VGuiDifferentialCursorMsg message(graph, marker->precision());
        message.x1 = a.x;
        message.x2 = e.x;
        message.y1 = a.y;
        message.y2 = e.y;
        const std::vector<std::string> expected = {message.textX1().c_str(), message.textX2().c_str(),
                                                   message.textDifference().c_str()};
        EXPECT_EQ(linesOf(*marker), expected);
        EXPECT_EQ(expected[0], xText(a.x, marker->precision()));
        EXPECT_EQ(expected[2], yText(e.y - a.y, marker->precision()));

        const VGuiPoint pa = pixelOf(a);
        const VGuiPoint pe = pixelOf(e);
        ASSERT_EQ(shapeOf(*marker), "ppprpttt");
        const std::vector<VGuiGfxObject*> c = childrenOf(*marker);
        EXPECT_EQ(pointsOf(c[0]), crossAt(pa));
        EXPECT_EQ(pointsOf(c[1]), crossAt(pe));
        EXPECT_EQ(pointsOf(c[2]), tieUnder(pa, pe));
        expectBoxWithCallout(*graph->markerProperties(), c[3], c[4], pa, marker->textBox);
        expectBox(*marker, pa, 24);
    }
}

TEST_F(MarkerTest, TheTieHangsBelowTheLowerPoint)
{
    // Points at different heights, either one the lower: both legs reach
    // 11 pixels below the lower point, the bar one pixel above that.
    auto* marker = own(new VGuiDataMarker(graph));
    struct Case
    {
        VGuiPoint a;
        VGuiPoint b;
        std::vector<VGuiPoint> points;
    } cases[] = {
        {VGuiPoint(100, 50), VGuiPoint(140, 60),
         {VGuiPoint(100, 57), VGuiPoint(100, 71), VGuiPoint(100, 70), VGuiPoint(140, 70), VGuiPoint(140, 71),
          VGuiPoint(140, 67)}},
        {VGuiPoint(140, 60), VGuiPoint(100, 50),
         {VGuiPoint(140, 67), VGuiPoint(140, 71), VGuiPoint(140, 70), VGuiPoint(100, 70), VGuiPoint(100, 71),
          VGuiPoint(100, 57)}},
    };
    for (const Case& k : cases)
    {
        marker->group.deleteAll();
        marker->realizeMarkerTie(context, k.a, k.b);
        ASSERT_EQ(marker->group.count(), 1);
        EXPECT_EQ(pointsOf(childrenOf(*marker)[0]), k.points);
    }
}

TEST_F(MarkerTest, TheBoxFollowsTheFontSizeOfTheSharedProperties)
{
    // A smaller font (7.5 pixels) gives a lower box: h/5 and k h of its own.
    VGuiGraphMarkerProperties& properties = *graph->markerProperties();
    properties.font = VGuiFont(properties.font.name(), 7.5, properties.font.style());
    auto* marker = own(new VGuiDataMarker(graph, plot, 10));
    marker->realize(context);
    const VGuiPoint p = pixelOfSample(10);
    expectBox(*marker, p, 32);
    EXPECT_DOUBLE_EQ(marker->textBox.top, p.y - 2 * 7.5 - 32 - 1.5);
    EXPECT_DOUBLE_EQ(marker->textBox.bottom, p.y - 32 + 1.5);
}

TEST_F(MarkerTest, WithoutAnAxisTheLinesOfThatAxisAreEmpty)
{
    auto* bare = new vgui_cursor_test::CursorGraph();
    auto* xAxis = new VGuiLinearAxis(true);
    xAxis->units = graph->xAxis->units;
    bare->replaceAxis(&bare->xAxis, xAxis, bare->xGrid, kGraphChangeXAxis, false);
    xAxis->release();

    // A marker on the bare graph (x axis only) with the fixture's plot.
    auto* marker = new VGuiDataMarker(bare, plot, 4);
    marker->realize(context);
    const std::vector<std::string> lines = linesOf(*marker);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0], "");
    EXPECT_EQ(lines[1], "");
    marker->release();
    bare->release();
}

} // namespace
} // namespace vgui_marker_test
