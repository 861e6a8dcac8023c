// The graph range: setting it, finding it from the plots under the
// auto-scaling mode, and the dB spans the range leaves on the axes.
#include "graph_fixture.h"

namespace vgui_graph_test {
namespace {

// A graph with fake x, y and z axes (the x axis linear or log-scale) and an
// x range of [0, 10] (y and z [1, 2]).
class RangeTest : public GraphTest
{
protected:
    // setAxes uses the graph at once, so the base fixture's set-up has to come first.
    void SetUp() override
    {
        GraphTest::SetUp();
        setAxes(false);
    }
    // Puts three new axes on the graph. The log-scale tests call it a second time, which also puts
    // the range back to x [0, 10] and clears the change bits.
    void setAxes(bool xLog)
    {
        x = new FakeAxis("x", &log, true, xLog);
        y = new FakeAxis("y", &log, false);
        z = new FakeAxis("z", &log, false);
        graph->replaceAxis(&graph->xAxis, x, nullptr, 0, false);
        graph->replaceAxis(&graph->yAxis, y, nullptr, 0, false);
        graph->replaceAxis(&graph->zAxis, z, nullptr, 0, false);
        // The graph keeps its own references, so x, y and z are borrowed from here on and hold
        // good while the axes stay on the graph.
        x->release();
        y->release();
        z->release();
        // The order is maximum, minimum, smallest positive value. The change bits are cleared
        // after it, so a test sees the flags its own calls raise.
        graph->range(VGuiGraphPoint(10, 2, 2), VGuiGraphPoint(0, 1, 1), VGuiGraphPoint(1, 1, 1));
        graph->changes = 0;
    }
    // A plot at the front of the list, the range left alone; the graph
    // takes over the creator's reference.
    FakePlot* addPlot(double x0, double x1)
    {
        auto* plot = new FakePlot("p", &log);
        plot->spanX(x0, x1);
        // Inserting into the list directly goes round graph->addPlot, so no range search runs and
        // no change bit is set before the test makes its own call.
        graph->plots.insert(plot);
        return plot;
    }
    // A plot whose range points are all zero counts as having no data. addPlot(0, 0) alone would
    // still leave the y and z span of [1, 2], so the three points are cleared as a whole.
    FakePlot* addEmptyPlot()
    {
        FakePlot* plot = addPlot(0, 0);
        plot->rangeMaximum = plot->rangeMinimum = plot->rangeMinimumPositive = VGuiGraphPoint();
        return plot;
    }

    FakeAxis* x = nullptr;
    FakeAxis* y = nullptr;
    FakeAxis* z = nullptr;
};

// One auto-scaling mode tried on an old x range of [0, 10]. In the cases mode 1 lets x grow and
// mode 8 lets it shrink; 7 and 56 do the same with the y and z bits added, 63 allows both and 0
// neither.
struct ModeCase
{
    int mode;
    double plotMinimum, plotMaximum;
    double minimum, maximum;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ModeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << "mode " << c.mode << ", plots [" << c.plotMinimum << ", " << c.plotMaximum << "]";
}

class ModeBySpanTest : public RangeTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ModeBySpanTest, BoundsMoveOutOnlyWithGrowAndInOnlyWithShrink)
{
    const ModeCase c = GetParam();
    addPlot(c.plotMinimum, c.plotMaximum);
    // Each bound is decided by itself. With mode 63 and plots over [-5, 8] the minimum moves out
    // from 0 to -5 while the maximum moves in from 10 to 8; with mode 1 the maximum stays at 10.
    graph->autoScaleMode = c.mode;
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->minimum().x, c.minimum);
    EXPECT_EQ(graph->maximum().x, c.maximum);
    EXPECT_LE(graph->minimum().x, graph->maximum().x);
    // The x flag is expected exactly when a bound has left [0, 10], so a search that ends on the
    // old range must not make the axis be realized again.
    const bool moved = c.minimum != 0 || c.maximum != 10;
    EXPECT_EQ((graph->changes & kGraphChangeXAxis) != 0, moved);
}

// In the crossing cases, plots over [12, 20] in mode 56 would pull the minimum in to 12 while the
// maximum may not grow past 10. Plots over [-20, -12] would pull the maximum to -12 below the
// minimum of 0. Both give way to [0, 10].
INSTANTIATE_TEST_SUITE_P(Modes, ModeBySpanTest,
                         ::testing::Values(ModeCase{7, 2, 8, 0, 10}, ModeCase{7, -5, 20, -5, 20},
                                           ModeCase{56, 2, 8, 2, 8}, ModeCase{56, -5, 20, 0, 10},
                                           ModeCase{63, -5, 8, -5, 8}, ModeCase{0, 2, 8, 0, 10},
                                           ModeCase{0, -5, 20, 0, 10}, ModeCase{8, 2, 8, 2, 8},
                                           ModeCase{1, -5, 8, -5, 10}, ModeCase{63, 2, 8, 2, 8},
                                           // Shrink-only with the plots beyond one end: the
                                           // bounds would cross, so the old range stays.
                                           ModeCase{56, 12, 20, 0, 10}, ModeCase{56, -20, -12, 0, 10},
                                           ModeCase{8, 12, 20, 0, 10}));

// Mode 0 would keep both old bounds. A log scale cannot show 0, so the minimum is taken from the
// plots as 2, while the old maximum of 10 is positive and stays.
TEST_F(RangeTest, OnALogScaleAxisAnOldBoundThatIsNotPositiveIsNeverPutBack)
{
    graph->replaceAxis(&graph->xAxis, nullptr, nullptr, 0, false);
    setAxes(true);
    addPlot(2, 8);
    graph->autoScaleMode = 0;
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->minimum().x, 2);
    EXPECT_EQ(graph->maximum().x, 10);
}

// The old minimum of 0 gives way to the plots' 12, which lies above the kept maximum of 10.
// Crossed bounds are refused, and the old range comes back whole, its 0 included.
TEST_F(RangeTest, OnALogScaleAxisCrossingBoundsKeepTheOldRange)
{
    graph->replaceAxis(&graph->xAxis, nullptr, nullptr, 0, false);
    setAxes(true);
    addPlot(12, 20);
    graph->autoScaleMode = 0;
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->minimum().x, 0);
    EXPECT_EQ(graph->maximum().x, 10);
}

// Mode 0 forbids growing and shrinking, but there is nothing to keep when maximum and minimum are
// both zero, or when they are equal as with [5, 5]. The plots' span is then taken as it is.
TEST_F(RangeTest, AnUnsetOrDegenerateOldRangeTakesThePlotsWhateverTheMode)
{
    graph->range(VGuiGraphPoint(), VGuiGraphPoint(), VGuiGraphPoint());
    addPlot(2, 8);
    graph->autoScaleMode = 0;
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->minimum(), VGuiGraphPoint(2, 1, 1));
    EXPECT_EQ(graph->maximum(), VGuiGraphPoint(8, 2, 2));

    graph->range(VGuiGraphPoint(5, 2, 2), VGuiGraphPoint(5, 1, 1), VGuiGraphPoint());
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->minimum().x, 2);
    EXPECT_EQ(graph->maximum().x, 8);
}

// The three arguments fix x, y and z. The mode is still the default 63, which would give [-5, 20]
// if x were not fixed.
TEST_F(RangeTest, FixedComponentsKeepBothBounds)
{
    addPlot(-5, 20);
    graph->findGraphRange(true, false, false);
    EXPECT_EQ(graph->minimum().x, 0);
    EXPECT_EQ(graph->maximum().x, 10);
    EXPECT_EQ(graph->changes & kGraphChangeXAxis, 0);
}

TEST_F(RangeTest, APlotWithoutDataAddsNothingWhereverItStands)
{
    for (bool emptyFirst : {true, false})
    {
        SCOPED_TRACE(emptyFirst ? "empty plot first" : "empty plot last");
        graph->removeAllPlots();
        graph->range(VGuiGraphPoint(), VGuiGraphPoint(), VGuiGraphPoint());
        // New plots go to the front of the list, so the plot added last stands first. If the empty
        // plot were merged, its zeros would pull the minimum from 1 down to 0 in either position.
        if (emptyFirst)
        {
            addPlot(1, 5);
            addEmptyPlot();
        }
        else
        {
            addEmptyPlot();
            addPlot(1, 5);
        }
        graph->findGraphRange(false, false, false);
        EXPECT_EQ(graph->minimum(), VGuiGraphPoint(1, 1, 1));
        EXPECT_EQ(graph->maximum(), VGuiGraphPoint(5, 2, 2));
        EXPECT_EQ(graph->minimumPositive(), VGuiGraphPoint(1, 1, 1));
    }
}

TEST_F(RangeTest, PlotsMergeAndTheSmallestPositiveValuesAreKept)
{
    graph->range(VGuiGraphPoint(), VGuiGraphPoint(), VGuiGraphPoint());
    addPlot(2, 8);
    FakePlot* second = addPlot(-4, 3);
    // The smallest positive values are merged by component: 0.5 replaces the first plot's x, 3
    // loses to its y of 1, and a z of 0 is not positive, so it is passed over and 1 stays.
    second->rangeMinimumPositive = VGuiGraphPoint(0.5, 3, 0);
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->minimum(), VGuiGraphPoint(-4, 1, 1));
    EXPECT_EQ(graph->maximum(), VGuiGraphPoint(8, 2, 2));
    EXPECT_EQ(graph->minimumPositive(), VGuiGraphPoint(0.5, 1, 1));
}

// Plots that are present but hidden leave the range and the flags alone. An empty list instead
// clears the range to zero and flags all three axes.
TEST_F(RangeTest, InvisiblePlotsLeaveTheRangeAndNoPlotsUnsetIt)
{
    FakePlot* plot = addPlot(-5, 20);
    plot->visible_ = false;
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->minimum().x, 0);
    EXPECT_EQ(graph->maximum().x, 10);
    EXPECT_EQ(graph->changes, 0);

    graph->removeAllPlots();
    graph->findGraphRange(false, false, false);
    EXPECT_TRUE(graph->maximum().isZero());
    EXPECT_TRUE(graph->minimum().isZero());
    EXPECT_TRUE(graph->minimumPositive().isZero());
    EXPECT_EQ(graph->changes, kGraphChangeXAxis | kGraphChangeYAxis | kGraphChangeZAxis);
}

TEST_F(RangeTest, MaskedComponentsAreTakenAsZero)
{
    graph->range(VGuiGraphPoint(), VGuiGraphPoint(), VGuiGraphPoint());
    // Mask 1 covers x: the plot's [2, 8] is read as [0, 0], and y and z still come through as [1,
    // 2].
    graph->rangeMask = 1;
    addPlot(2, 8);
    graph->findGraphRange(false, false, false);
    EXPECT_EQ(graph->minimum(), VGuiGraphPoint(0, 1, 1));
    EXPECT_EQ(graph->maximum(), VGuiGraphPoint(0, 2, 2));
}

TEST_F(RangeTest, UpdateGraphRangeMergesOneVisiblePlot)
{
    auto* plot = new FakePlot("p", &log);
    plot->spanX(-5, 4);
    plot->visible_ = false;
    // The plot is handed over directly and is not in the graph's list. A hidden plot and a null
    // one are both passed over without a flag.
    graph->updateGraphRange(plot, false, false, false);
    graph->updateGraphRange(nullptr, false, false, false);
    EXPECT_EQ(graph->minimum().x, 0);
    EXPECT_EQ(graph->changes, 0);
    plot->visible_ = true;
    graph->updateGraphRange(plot, false, false, false);
    EXPECT_EQ(graph->minimum().x, -5);
    // The merge only widens: -5 lies outside [0, 10] and is taken, but the plot's maximum of 4
    // does not pull 10 in, although mode 63 would let findGraphRange do so.
    EXPECT_EQ(graph->maximum().x, 10);
    EXPECT_EQ(graph->changes, kGraphChangeXAxis);
    plot->release();
}

TEST_F(RangeTest, SettingTheRangeFlagsTheAxesThatChanged)
{
    graph->maximum(VGuiGraphPoint(10, 3, 2));
    EXPECT_EQ(graph->changes, kGraphChangeYAxis);
    graph->changes = 0;
    graph->minimum(VGuiGraphPoint(0, 1, 0));
    EXPECT_EQ(graph->changes, kGraphChangeZAxis);
    graph->changes = 0;
    // Only x differs from the range held (11 against 10). The smallest positive values change as
    // well, but they raise no flag.
    graph->range(VGuiGraphPoint(11, 3, 2), VGuiGraphPoint(0, 1, 0), VGuiGraphPoint(5, 5, 5));
    EXPECT_EQ(graph->changes, kGraphChangeXAxis);
    EXPECT_EQ(graph->minimumPositive(), VGuiGraphPoint(5, 5, 5));

    // Without a z axis its component changes nothing.
    graph->replaceAxis(&graph->zAxis, nullptr, nullptr, 0, false);
    graph->changes = 0;
    graph->maximum(VGuiGraphPoint(11, 3, 7));
    EXPECT_EQ(graph->changes, 0);

    graph->minimumPositive(VGuiGraphPoint(1, 2, 3));
    EXPECT_EQ(graph->changes, 0);
    graph->rotation(VGuiGraphPoint(1, 1, 1));
    // Turning the graph raises the five lowest bits (16 + 8 + 4 + 2 + 1), so more than the axes is
    // realized again.
    EXPECT_EQ(graph->changes, 31);
    EXPECT_EQ(graph->rotation(), VGuiGraphPoint(1, 1, 1));
}

TEST_F(RangeTest, UpdateScaleChangesFlagsWhatDiffers)
{
    // The arguments are a maximum and a minimum to compare with the range held. The z maximum is 3
    // against 2 and the y minimum 0 against 1, so one differing bound is enough to flag an axis; x
    // is equal in both.
    graph->updateScaleChanges(VGuiGraphPoint(10, 2, 3), VGuiGraphPoint(0, 0, 1));
    EXPECT_EQ(graph->changes, kGraphChangeYAxis | kGraphChangeZAxis);
}

TEST_F(RangeTest, ZoomAllXRecomputesOnlyXAndKeepsTheSpans)
{
    FakePlot* plot = addPlot(-5, 20);
    plot->rangeMaximum.y = 9;
    plot->rangeMinimum.z = -9;
    y->maximumDbSpan = 33;
    // The keep-mode value leaves the graph's own mode 63 in force. y and z are fixed during the
    // search, so the plot's y of 9 and z of -9 are not picked up, and the y axis keeps its span of
    // 33.
    graph->zoomAllX(kAutoScaleKeepMode, 0);
    EXPECT_EQ(graph->minimum(), VGuiGraphPoint(-5, 1, 1));
    EXPECT_EQ(graph->maximum(), VGuiGraphPoint(20, 2, 2));
    EXPECT_EQ(x->maximumDbSpan, 0);
    EXPECT_EQ(y->maximumDbSpan, 33);
    EXPECT_EQ(graph->autoScaleMode, 63);
}

TEST_F(RangeTest, ZoomAllUsesItsModeForOneCallAndSetsSpansBelow200)
{
    addPlot(-5, 20);
    graph->autoScaleMode = 0;
    // Mode 63 holds for this call and 0 is put back after it. A span is stored below 200: x takes
    // 40, while 250 leaves the y axis as it was.
    graph->zoomAll(63, 40, 250, 0);
    EXPECT_EQ(graph->minimum().x, -5);
    EXPECT_EQ(graph->autoScaleMode, 0);
    EXPECT_EQ(x->maximumDbSpan, 40);
    EXPECT_EQ(y->maximumDbSpan, 0);
    EXPECT_EQ(z->maximumDbSpan, 0);

    graph->zoomAllY(63, 250);
    EXPECT_EQ(y->maximumDbSpan, 0);
    graph->zoomAllY(63, 12);
    EXPECT_EQ(y->maximumDbSpan, 12);
    graph->zoomAllZ(63, 199);
    EXPECT_EQ(z->maximumDbSpan, 199);
    EXPECT_EQ(graph->autoScaleMode, 0);

    // Under the graph's own mode 0 nothing moves.
    graph->range(VGuiGraphPoint(10, 2, 2), VGuiGraphPoint(0, 1, 1), VGuiGraphPoint());
    // The keep-mode bit wins over the 63 beside it. The range is reset first because the plot over
    // [-5, 20] is still there and would move the minimum to -5 under mode 63.
    graph->zoomAll(kAutoScaleKeepMode | 63, 0, 0, 0);
    EXPECT_EQ(graph->minimum().x, 0);
}

// The first argument switches scaling on or off and the second asks for a search. Scaling is on at
// first, so the first call changes nothing; a search needs both the step from off to on and the
// second argument.
TEST_F(RangeTest, AutoScaleSearchesOnlyWhenItIsSwitchedOn)
{
    FakePlot* plot = addPlot(-5, 20);
    graph->autoScale(true, true);
    EXPECT_EQ(plot->rangeCalls, 0);
    graph->autoScale(false, true);
    EXPECT_FALSE(graph->autoScaling);
    EXPECT_EQ(plot->rangeCalls, 0);
    graph->autoScale(true, false);
    EXPECT_TRUE(graph->autoScaling);
    EXPECT_EQ(plot->rangeCalls, 0);
    graph->autoScaling = false;
    graph->autoScale(true, true);
    EXPECT_EQ(plot->rangeCalls, 1);
    EXPECT_EQ(graph->minimum().x, -5);
}

// maximum comes before minimum, as in the range setter. before and after are the x axis's dB limit
// on either side of the update.
struct SpanCase
{
    bool logScale;
    double maximum, minimum;
    double before, after;
};

void PrintTo(const SpanCase& c, std::ostream* os)
{
    *os << (c.logScale ? "log" : "linear") << " [" << c.minimum << ", " << c.maximum << "]";
}

class DecibelSpanTest : public RangeTest, public ::testing::WithParamInterface<SpanCase>
{
};

TEST_P(DecibelSpanTest, TheRangesSpanBecomesTheAxisLimitBelow200)
{
    const SpanCase c = GetParam();
    graph->replaceAxis(&graph->xAxis, nullptr, nullptr, 0, false);
    setAxes(c.logScale);
    // Set after setAxes, which makes a new x axis and would lose a value given earlier.
    x->maximumDbSpan = c.before;
    graph->range(VGuiGraphPoint(c.maximum, 2, 2), VGuiGraphPoint(c.minimum, 1, 1), VGuiGraphPoint());
    graph->updateDecibelSpan();
    EXPECT_NEAR(x->maximumDbSpan, c.after, 1e-9);
}

// The span is 20 log10 of the ratio: 1000 to 1 gives 60 in either order, and 100 to 1 gives 40.
// 1e12 to 1 would be 240, so the old limit of 50 stays. A bound of 0 or -1 has no usable ratio and
// sets the limit to 0.
INSTANTIATE_TEST_SUITE_P(Spans, DecibelSpanTest,
                         ::testing::Values(SpanCase{true, 1000, 1, 0, 60}, SpanCase{true, 1, 1000, 5, 60},
                                           SpanCase{true, 1e12, 1, 50, 50}, SpanCase{true, 10, 0, 50, 0},
                                           SpanCase{false, 100, 1, 0, 40}, SpanCase{false, 100, -1, 7, 0}));

} // namespace
} // namespace vgui_graph_test
