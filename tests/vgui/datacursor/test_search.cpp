// The search of the data cursors: the walk from the last index with its
// wrap and fallback, snapping to the nearest sample with ties kept, and the
// pixel-space interpolation between two samples.
#include "datacursor_fixture.h"

#include <cmath>

namespace vgui_datacursor_test {
namespace {

// y values that differ from sample to sample.
double wave(double x)
{
    // The slope, 0.7 + 0.3 cos(x), is at least 0.4, so y rises strictly and a reading taken from
    // the wrong sample cannot match by chance.
    return 1.0 + 0.7 * x + 0.3 * std::sin(x);
}

// These tests call the search directly instead of sending mouse events. A ProbeCursor keeps a
// report of each successful search, and the tests compare it with the cursor's own fields and with
// positions worked out from the samples.
class SearchTest : public DataCursorTest
{
protected:
    // A probe on the focused plot, not installed in the graph.
    ProbeCursor* probe(bool interpolate) { return keep(new ProbeCursor(graph, interpolate), false); }
    // The pointer over graph x (at a y inside the frame).
    VGuiPoint pointerAt(double x) const { return pixelOf(x, 5.0); }
};

// One search: the index it starts from, the graph x of the pointer and the index it must end on.
struct SnapCase
{
    const char* what;
    std::vector<std::pair<double, double>> samples;
    int start;
    double x;
    int expected;
};

TEST_F(SearchTest, SnappingFindsTheNearestSampleFromTheLastIndex)
{
    const auto ten = along(10, wave);
    // The walk looks for a sample at or beyond the pointer, then the nearer neighbour wins. For
    // 3.6 the candidates are 3 (0.6 away) and 4 (0.4 away), so 4 is expected; for 3.4 the
    // distances swap and 3 stays. In the wrap case 9 is 0.4 from 8.6 and 8 is 0.6 away, which
    // gives index 1.
    const SnapCase cases[] = {
        {"below halfway stays", ten, 3, 3.4, 3},
        {"above halfway steps on", ten, 3, 3.6, 4},
        {"on a sample", ten, 6, 2.0, 2},
        {"beyond the last sample", ten, 2, 25.0, 9},
        {"before the first sample", ten, 7, -4.0, 0},
        {"a long jump forward", ten, 0, 9.0, 9},
        {"a long jump back", ten, 9, 0.2, 0},
        {"one sample", {{5.0, 3.0}}, 0, 1.0, 0},
        {"one sample, beyond it", {{5.0, 3.0}}, 0, 9.0, 0},
        // Unsorted: the walk runs forward from 1 and wraps from the end to
        // the start, where 9 is the first sample at or beyond 8.6.
        {"a wrap to the start", {{8, 1}, {9, 2}, {1, 3}, {2, 4}, {3, 5}}, 2, 8.6, 1},
        // Nothing lies at or beyond 10: the last sample passed beyond the
        // start's x is sample 0 (after the wrap), not the array's last.
        {"no stop: the last sample passed beyond the start", {{5, 1}, {1, 2}, {2, 3}, {3, 4}}, 1, 10.0, 0},
    };
    for (const SnapCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* plot = addPlot(c.samples, 7);
        // The plot has to be added first, because a cursor takes the focused data set when it is
        // constructed.
        ProbeCursor* cursor = probe(false);
        ASSERT_EQ(cursor->data, plot->data);
        cursor->index = c.start;
        const VGuiPoint pointer = pointerAt(c.x);
        cursor->findDataPoint(pointer, false);

        EXPECT_EQ(cursor->index, c.expected);
        // This is fatal because the next line reads element 0, which would be out of range in an
        // empty vector.
        ASSERT_EQ(cursor->reports.size(), 1u);
        const Report& r = cursor->reports[0];
        const VGuiGraphPoint& sample = plot->data->points()[c.expected];
        EXPECT_EQ(r.index, c.expected);
        EXPECT_EQ(r.dataId, 7);
        // Snapping reports the sample's own values, whereas the mouse position has been through
        // the pixel mapping and is compared with the same conversion.
        EXPECT_EQ(r.cursor, VGuiGraphPoint(sample.x, sample.y, 0.0));
        EXPECT_EQ(r.mouse, graphOf(pointer));
        EXPECT_EQ(cursor->foundPoint, pixelOf(sample.x, sample.y));
        // Clears the focus for the next case, whose probe must find its own plot. The plot pointer
        // and the sample reference must not be used after this.
        graph->removeAllPlots();
    }
}

TEST_F(SearchTest, TheNextSearchStartsWhereTheLastOneEnded)
{
    addPlot(along(10, wave), 1);
    ProbeCursor* cursor = probe(false);
    std::vector<int> indexes;
    // The sequence covers steps forward, a repeat and a step back. 7.7 snaps to 8, 7.6 stays there
    // since 8 is 0.4 away and 7 is 0.6 away, and 3.3 has to get back to 3 from index 8.
    for (double x : {0.0, 1.2, 2.9, 4.4, 4.4, 7.7, 7.6, 3.3})
    {
        cursor->findDataPoint(pointerAt(x), false);
        indexes.push_back(cursor->index);
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 3, 4, 4, 8, 8, 3}));
    ASSERT_EQ(cursor->reports.size(), 8u);
    EXPECT_FALSE(cursor->reports[4].changed) << "the same sample again";
}

TEST_F(SearchTest, HeldHalfwayBetweenTwoSamplesTheCursorKeepsItsSample)
{
    // The samples lie exactly 0.5 either side of the pointer's graph x.
    const VGuiPoint pointer = pointerAt(3.5);
    // The x is read back from the pixel instead of being taken as 3.5, so rounding in the mapping
    // cannot upset the tie.
    const double x = graphOf(pointer).x;
    auto* plot = addPlot({{x - 2.5, 1}, {x - 1.5, 2}, {x - 0.5, 3}, {x + 0.5, 4}, {x + 1.5, 5}}, 1);
    // Index 2 lies at x - 0.5 and index 3 at x + 0.5. Trying both as the start shows that the
    // current sample wins a tie; a rule that favoured one side would fail for one of them.
    for (int start : {2, 3})
    {
        SCOPED_TRACE(start);
        ProbeCursor* cursor = probe(false);
        cursor->index = start;
        // Repeating the search would reveal a cursor that flips between the two samples. Only the
        // first pass may count as a change.
        for (int i = 0; i < 3; ++i)
            cursor->findDataPoint(pointer, false);
        EXPECT_EQ(cursor->index, start);
        ASSERT_EQ(cursor->reports.size(), 3u);
        EXPECT_TRUE(cursor->reports[0].changed);
        EXPECT_FALSE(cursor->reports[1].changed);
        EXPECT_FALSE(cursor->reports[2].changed);
        EXPECT_EQ(cursor->foundPoint, sampleAt(plot->data, start));
    }
}

TEST_F(SearchTest, TheAnchorIsSetOnlyWhenAskedAndFollowsItsSample)
{
    auto* plot = addPlot(along(10, wave), 1);
    ProbeCursor* cursor = probe(false);
    // The flag places the anchor on sample 2. The second search passes false and moves only the
    // index, to 6.
    cursor->findDataPoint(pointerAt(2.1), true);
    cursor->findDataPoint(pointerAt(6.2), false);
    EXPECT_EQ(cursor->anchorIndex, 2);
    EXPECT_EQ(cursor->anchorFraction, 0.0);
    EXPECT_EQ(cursor->index, 6);
    EXPECT_EQ(cursor->anchorPoint, sampleAt(plot->data, 2));
    EXPECT_EQ(cursor->reports.back().anchor, VGuiGraphPoint(2.0, wave(2.0), 0.0));
}

TEST_F(SearchTest, ChangedComparesTheFoundPointWithTheDisplayedOneAndCountsNaNAsChanged)
{
    addPlot(along(10, wave), 1);
    ProbeCursor* cursor = probe(false);
    cursor->findDataPoint(pointerAt(3.0), false);
    cursor->findDataPoint(pointerAt(3.2), false);
    EXPECT_TRUE(cursor->reports[0].changed);
    EXPECT_FALSE(cursor->reports[1].changed);
    // NaN is unequal to everything, so a plain inequality reports a change, while a test such as
    // "difference above a tolerance" would be false and miss it. The y is left equal so that x
    // alone decides.
    cursor->displayedPoint = VGuiPoint(std::nan(""), cursor->foundPoint.y);
    cursor->findDataPoint(pointerAt(3.2), false);
    EXPECT_TRUE(cursor->reports[2].changed);
}

// --- Interpolation.

TEST_F(SearchTest, InterpolationFollowsThePointerInPixelsAndTruncatesY)
{
    auto* plot = addPlot(along(10, wave), 3);
    ProbeCursor* cursor = probe(true);
    const VGuiPoint pointer = pointerAt(4.37);
    cursor->findDataPoint(pointer, true);

    const VGuiPoint pa = sampleAt(plot->data, 4);
    const VGuiPoint pb = sampleAt(plot->data, 5);
    // The fraction is taken between pixel positions, not graph values. The cursor keeps the
    // pointer's x as it is, and only y is truncated.
    const double fraction = (pointer.x - pa.x) / (pb.x - pa.x);
    const double exactY = fraction * (pb.y - pa.y) + pa.y;
    // If y fell on a whole pixel, the test would pass even without truncation.
    ASSERT_NE(exactY, std::trunc(exactY)) << "the case needs a y between pixels";
    EXPECT_EQ(cursor->index, 4);
    EXPECT_EQ(cursor->foundPoint, VGuiPoint(pointer.x, std::trunc(exactY)));
    EXPECT_EQ(cursor->anchorIndex, 4);
    EXPECT_DOUBLE_EQ(cursor->anchorFraction, fraction);
    const Report& r = cursor->reports.back();
    EXPECT_EQ(r.index, 4);
    // The reported value is converted back from the truncated pixel, so it can differ slightly
    // from the value interpolated between the samples.
    EXPECT_EQ(r.cursor, graphOf(cursor->foundPoint));
    // The anchor placed from the stored fraction: x falls on a whole pixel.
    EXPECT_EQ(cursor->anchorPoint, VGuiPoint(std::trunc((pb.x - pa.x) * fraction + pa.x), std::trunc(exactY)));
}

TEST_F(SearchTest, InterpolatedPixelsAreTruncatedTowardZero)
{
    // Samples far above the y range map above the frame, to negative pixel
    // y, where truncation and the floor differ.
    auto* plot = addPlot({{2.0, 20.0}, {3.0, 21.0}}, 1);
    ProbeCursor* cursor = probe(true);
    const VGuiPoint pa = sampleAt(plot->data, 0);
    const VGuiPoint pb = sampleAt(plot->data, 1);
    ASSERT_LT(pb.y, 0.0);
    const VGuiPoint pointer(pa.x + 0.4 * (pb.x - pa.x), 100.0);
    cursor->findDataPoint(pointer, false);
    const double fraction = (pointer.x - pa.x) / (pb.x - pa.x);
    const double exactY = fraction * (pb.y - pa.y) + pa.y;
    // The two differ only for negative values that are not whole: -12.3 truncates to -12 but its
    // floor is -13. This makes sure the case can tell them apart.
    ASSERT_NE(std::trunc(exactY), std::floor(exactY));
    EXPECT_EQ(cursor->foundPoint.y, std::trunc(exactY));
}

TEST_F(SearchTest, InterpolateDataPointPlacesByAStoredFractionAndKeepsToTheEnds)
{
    auto* plot = addPlot(along(10, wave), 1);
    ProbeCursor* cursor = probe(true);
    const VGuiPoint pa = sampleAt(plot->data, 3);
    const VGuiPoint pb = sampleAt(plot->data, 4);

    struct Case
    {
        double fraction;
        VGuiPoint expected;
    };
    // Positions stop at the ends of the segment: 1.7 lands on sample 4 and -0.4 on sample 3, while
    // fractions between 0 and 1 give truncated pixels.
    const Case cases[] = {
        {0.5, VGuiPoint(std::trunc((pb.x - pa.x) * 0.5 + pa.x), std::trunc(0.5 * (pb.y - pa.y) + pa.y))},
        {0.3, VGuiPoint(std::trunc((pb.x - pa.x) * 0.3 + pa.x), std::trunc(0.3 * (pb.y - pa.y) + pa.y))},
        {1.0, pb},
        {1.7, pb},
        {0.0, pa},
        {-0.4, pa},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fraction);
        VGuiPoint out;
        VGuiGraphPoint outGraph;
        double fraction = c.fraction;
        // With the last argument false the pixel x is not used. The value -1000 is far from the
        // segment, so any use of it would show in the result.
        cursor->interpolateDataPoint(-1000.0, 3, out, outGraph, fraction, false);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(outGraph, graphOf(out));
        EXPECT_EQ(fraction, c.fraction) << "a stored fraction is not changed";
    }

    // Computed from the pointer, the fraction is not clamped.
    VGuiPoint out;
    VGuiGraphPoint outGraph;
    double fraction = 0.0;
    // The pointer is one segment width past the right end, so the fraction is 2w / w = 2, yet the
    // point stays on the right sample. Callers can therefore get back a fraction outside 0 to 1.
    cursor->interpolateDataPoint(pb.x + (pb.x - pa.x), 3, out, outGraph, fraction, true);
    EXPECT_DOUBLE_EQ(fraction, 2.0);
    EXPECT_EQ(out, pb);
}

TEST_F(SearchTest, SamplesAtOnePixelXGiveTheFirstSampleAndFractionZero)
{
    useExactAxes();
    // Samples 1 and 2 share x 1.0, so the segment between them has no width and the fraction would
    // need a division by zero.
    auto* plot = addPlot({{0.0, 1.0}, {1.0, 2.0}, {1.0, 6.0}, {2.0, 3.0}}, 1);
    ProbeCursor* cursor = probe(true);
    const VGuiPoint first = sampleAt(plot->data, 1);
    for (bool compute : {true, false})
    {
        SCOPED_TRACE(compute);
        VGuiPoint out;
        VGuiGraphPoint outGraph;
        // Starting from 0.6 shows that zero is really written, even in the mode that otherwise
        // leaves a stored fraction alone.
        double fraction = 0.6;
        cursor->interpolateDataPoint(first.x + 3.0, 1, out, outGraph, fraction, compute);
        EXPECT_EQ(fraction, 0.0);
        EXPECT_EQ(out.y, first.y);
        // A computed position keeps the pointer's x, and a stored one uses the first sample's
        // truncated x. In both modes y is the first sample's.
        EXPECT_EQ(out.x, compute ? first.x + 3.0 : std::trunc(first.x));
    }
}

TEST_F(SearchTest, AtTheLastSampleInterpolationUsesTheLastSegment)
{
    auto* plot = addPlot(along(10, wave), 1);
    ProbeCursor* cursor = probe(true);
    const VGuiPoint last = sampleAt(plot->data, 9);

    // Beyond the last sample the walk ends on it; the cursor shows it.
    cursor->findDataPoint(pointerAt(14.0), true);
    // Index 9 has no sample after it, so the search must not read a tenth one to build a segment.
    EXPECT_EQ(cursor->index, 9);
    EXPECT_EQ(cursor->foundPoint, last);
    EXPECT_EQ(cursor->anchorIndex, 9);
    EXPECT_EQ(cursor->anchorPoint, last);

    // Asked for the segment from the last sample, from a pointer before it.
    const VGuiPoint before = sampleAt(plot->data, 8);
    VGuiPoint out;
    VGuiGraphPoint outGraph;
    double fraction = 0.0;
    // Halfway between samples 8 and 9, so a fraction near 0.5 shows that a request for index 9 was
    // answered with the segment from 8 to 9.
    const double pixelX = (before.x + last.x) / 2.0;
    cursor->interpolateDataPoint(pixelX, 9, out, outGraph, fraction, true);
    const double expected = (pixelX - before.x) / (last.x - before.x);
    EXPECT_EQ(fraction, expected);
    EXPECT_NEAR(fraction, 0.5, 1e-12);
    EXPECT_EQ(out, VGuiPoint(pixelX, std::trunc(expected * (last.y - before.y) + before.y)));
}

TEST_F(SearchTest, AFreshCursorSearchesWithAnAnchorFractionOfZero)
{
    auto* plot = addPlot(along(10, wave), 1);
    ProbeCursor* cursor = probe(true);
    EXPECT_EQ(cursor->anchorIndex, 0);
    EXPECT_EQ(cursor->anchorFraction, 0.0);
    cursor->findDataPoint(pointerAt(5.5), false);
    // The search was told not to set the anchor, but its point is still worked out from the
    // initial index 0 and fraction 0.
    EXPECT_EQ(cursor->anchorPoint, sampleAt(plot->data, 0));
    EXPECT_EQ(cursor->anchorFraction, 0.0);
    EXPECT_EQ(cursor->reports.back().anchor, graphOf(sampleAt(plot->data, 0)));
}

TEST_F(SearchTest, WithoutDataOrPointsTheSearchShowsTheDisplayedPointAndReportsNothing)
{
    ProbeCursor* none = probe(true); // no plot yet: no focus
    // A recognisable point, so that the check below can tell a copy of the displayed point from a
    // default value.
    none->displayedPoint = VGuiPoint(12, 34);
    none->findDataPoint(pointerAt(3.0), true);
    EXPECT_EQ(none->foundPoint, VGuiPoint(12, 34));
    EXPECT_TRUE(none->reports.empty());

    addPlot({}, 5);
    for (bool interpolate : {false, true})
    {
        ProbeCursor* empty = probe(interpolate);
        // Unlike the cursor above, this one does hold a data set and knows its id; only the points
        // are missing. A null check alone would not cover it.
        ASSERT_NE(empty->data, nullptr);
        EXPECT_EQ(empty->focusId(), 5);
        empty->displayedPoint = VGuiPoint(7, 8);
        empty->findDataPoint(pointerAt(3.0), true);
        EXPECT_EQ(empty->foundPoint, VGuiPoint(7, 8));
        EXPECT_TRUE(empty->reports.empty());

        // The outputs start with distinct values because, with no points to work from, the call
        // must leave all three untouched.
        VGuiPoint out(1, 2);
        VGuiGraphPoint outGraph(3, 4, 5);
        double fraction = 0.25;
        empty->interpolateDataPoint(100.0, 0, out, outGraph, fraction, true);
        EXPECT_EQ(out, VGuiPoint(1, 2));
        EXPECT_EQ(outGraph, VGuiGraphPoint(3, 4, 5));
        EXPECT_EQ(fraction, 0.25);
    }
}

} // namespace
} // namespace vgui_datacursor_test
