// The focus walking a plot list, and the integral multiplier.
#include "graphdata_fixture.h"

#include "vguigraphfocus.h"

#include <memory>

namespace vgui_graphdata_test {
namespace {

// A plot list as a graph keeps it (one reference per plot in the list) and
// a focus on it, made once the plots are in.
class FocusTest : public GraphDataTest
{
protected:
    // Plots named A, B, C, ... with the given numbers of data sets, appended
    // in that order; the focus starts on the first.
    void make(const std::vector<int>& sets)
    {
        for (size_t i = 0; i < sets.size(); ++i) {
            auto* plot = new FakePlot(static_cast<int>(i) + 1, sets[i]);
            plots.append(plot);
            owned.push_back(plot);
        }
        focus.reset(new VGuiGraphFocus(plots));
    }
    void TearDown() override
    {
        focus.reset();
        for (FakePlot* plot : owned) {
            plots.remove(plot);
            EXPECT_EQ(plot->referenceCount(), 1) << "the focus holds no reference";
            plot->release();
        }
        GraphDataTest::TearDown();
    }

    FakePlot& plot(char name) { return *owned[name - 'A']; }
    VGuiGraphData* dataOf(char name, int set = 0) { return plot(name).data[set]; }
    int askedOf(char name) { return plot(name).calls.total(); }

    VGuiGraphPlotList plots;
    std::vector<FakePlot*> owned;
    std::unique_ptr<VGuiGraphFocus> focus;
};

TEST_F(FocusTest, NextAndPrevCycleThroughPlotsOfOneSet)
{
    make({1, 1, 1});
    EXPECT_EQ(focus->currentPlot, &plot('A'));
    EXPECT_EQ(focus->plot(), &plot('A'));
    EXPECT_EQ(focus->data(), dataOf('A'));

    for (char expected : {'B', 'C', 'A', 'B'}) {
        EXPECT_EQ(focus->nextData(), dataOf(expected)) << expected;
        EXPECT_EQ(focus->plot(), &plot(expected));
        EXPECT_EQ(focus->currentPlot, &plot(expected));
        EXPECT_EQ(focus->data(), dataOf(expected));
    }

    focus->firstData();
    for (char expected : {'C', 'B', 'A', 'C'}) {
        EXPECT_EQ(focus->prevData(), dataOf(expected)) << expected;
        EXPECT_EQ(focus->plot(), &plot(expected));
    }
}

TEST_F(FocusTest, StepsOverPlotsThatCannotTakeTheFocus)
{
    make({1, 1, 1});
    plot('B').visible_ = false;
    EXPECT_EQ(focus->nextData(), dataOf('C'));
    EXPECT_EQ(focus->prevData(), dataOf('A'));
    EXPECT_EQ(askedOf('B'), 0) << "a hidden plot is never asked";

    plot('B').visible_ = true;
    plot('B').focusable = false;
    EXPECT_EQ(focus->nextData(), dataOf('C'));
    EXPECT_EQ(focus->nextData(), dataOf('A'));
    EXPECT_EQ(askedOf('B'), 0);

    // A focus left on a plot that lost the focus moves on before it reads.
    EXPECT_EQ(focus->nextData(), dataOf('C'));
    plot('C').visible_ = false;
    EXPECT_EQ(focus->plot(), nullptr);
    EXPECT_EQ(focus->currentPlot, nullptr);
    EXPECT_EQ(focus->data(), dataOf('A'));
    EXPECT_EQ(focus->plot(), &plot('A'));
}

TEST_F(FocusTest, AFocusOnAHiddenPlotMovesToTheNeighbourNotPastIt)
{
    make({1, 1, 1});
    EXPECT_EQ(focus->nextData(), dataOf('B'));
    plot('B').visible_ = false;
    EXPECT_EQ(focus->data(), dataOf('C')) << "the plot after B, not the one after that";
    EXPECT_EQ(focus->plot(), &plot('C'));

    plot('B').visible_ = true;
    EXPECT_EQ(focus->prevData(), dataOf('B'));
    plot('B').visible_ = false;
    EXPECT_EQ(focus->prevData(), dataOf('A'));

    plot('B').visible_ = true;
    EXPECT_EQ(focus->nextData(), dataOf('B'));
    plot('B').visible_ = false;
    focus->update();
    EXPECT_EQ(focus->plot(), &plot('C'));
}

TEST_F(FocusTest, APlotOfSeveralSetsHandsTheFocusOnWithin)
{
    make({1, 3, 1});
    EXPECT_EQ(focus->nextData(), dataOf('B', 0));
    EXPECT_EQ(focus->nextData(), dataOf('B', 1));
    EXPECT_EQ(focus->data(), dataOf('B', 1));
    EXPECT_EQ(focus->nextData(), dataOf('B', 2));
    EXPECT_EQ(focus->nextData(), dataOf('C'));
    EXPECT_EQ(focus->prevData(), dataOf('B', 2)) << "entered backwards at its last set";
    EXPECT_EQ(focus->prevData(), dataOf('B', 1));
}

TEST_F(FocusTest, ASingleFocusablePlotComesBackToItself)
{
    make({1, 1});
    plot('B').focusable = false;
    EXPECT_EQ(focus->nextData(), dataOf('A'));
    EXPECT_EQ(focus->prevData(), dataOf('A'));
    EXPECT_EQ(focus->plot(), &plot('A'));
}

TEST_F(FocusTest, NothingCanTakeTheFocus)
{
    make({1, 1, 1});
    for (FakePlot* p : owned)
        p->visible_ = false;
    plot('B').visible_ = true;
    plot('B').focusable = false;

    EXPECT_EQ(focus->nextData(), nullptr);
    EXPECT_EQ(focus->currentPlot, nullptr);
    EXPECT_EQ(focus->prevData(), nullptr);
    EXPECT_EQ(focus->firstData(), nullptr);
    EXPECT_EQ(focus->lastData(), nullptr);
    EXPECT_EQ(focus->currentPlot, nullptr);
    EXPECT_EQ(focus->plot(), nullptr);
    // Not the data set of a plot that cannot take the focus.
    EXPECT_EQ(focus->data(), nullptr);
    focus->update();
    EXPECT_EQ(focus->currentPlot, nullptr);
    for (char name : {'A', 'B', 'C'})
        EXPECT_EQ(askedOf(name), 0) << name;
}

// Plots that can take the focus but hold no data set: one pass over the
// list, each asked once, then null; the walk always ends.
TEST_F(FocusTest, PlotsWithoutDataEndTheSearchAfterOnePass)
{
    make({0, 0, 0, 0});
    plot('C').focusable = false;

    EXPECT_EQ(focus->nextData(), nullptr);
    EXPECT_EQ(plot('A').calls.next, 1);
    for (char name : {'A', 'B', 'D'})
        EXPECT_EQ(plot(name).calls.first, 1) << name;
    EXPECT_EQ(askedOf('C'), 0);
    EXPECT_EQ(focus->currentPlot, &plot('A')) << "a full pass ends where it began";

    EXPECT_EQ(focus->prevData(), nullptr);
    EXPECT_EQ(plot('A').calls.prev, 1);
    for (char name : {'A', 'B', 'D'})
        EXPECT_EQ(plot(name).calls.last, 1) << name;

    EXPECT_EQ(focus->data(), nullptr);
    EXPECT_EQ(focus->firstData(), nullptr);
    EXPECT_EQ(focus->lastData(), nullptr);
}

TEST_F(FocusTest, FirstAndLastSearchFromTheListsEnds)
{
    make({2, 1, 2, 1});
    plot('A').visible_ = false;
    plot('D').focusable = false;

    EXPECT_EQ(focus->firstData(), dataOf('B'));
    EXPECT_EQ(focus->plot(), &plot('B'));
    EXPECT_EQ(focus->lastData(), dataOf('C', 1));
    EXPECT_EQ(focus->plot(), &plot('C'));
    EXPECT_EQ(focus->data(), dataOf('C', 1));
    EXPECT_EQ(askedOf('A') + askedOf('D'), 0);

    // The first focusable plot gives its answer, even when it has nothing.
    plot('B').data[0]->release();
    plot('B').data.clear();
    EXPECT_EQ(focus->firstData(), nullptr);
    EXPECT_EQ(focus->currentPlot, &plot('B'));
}

TEST_F(FocusTest, EmptyListAndAFocusMadeBeforeThePlots)
{
    make({});
    EXPECT_EQ(focus->currentPlot, nullptr);
    focus->update();
    EXPECT_EQ(focus->currentPlot, nullptr);
    EXPECT_EQ(focus->iterator.item(), nullptr);
    EXPECT_EQ(focus->data(), nullptr);
    EXPECT_EQ(focus->plot(), nullptr);
    EXPECT_EQ(focus->nextData(), nullptr);
    EXPECT_EQ(focus->prevData(), nullptr);
    EXPECT_EQ(focus->firstData(), nullptr);
    EXPECT_EQ(focus->lastData(), nullptr);

    // Plots added later: update finds the first one.
    auto* a = new FakePlot(1, 1);
    plots.append(a);
    owned.push_back(a);
    EXPECT_EQ(focus->data(), nullptr) << "still on the list's end";
    focus->update();
    EXPECT_EQ(focus->plot(), a);
    EXPECT_EQ(focus->data(), a->data[0]);
}

TEST_F(FocusTest, UpdateAfterThePlotListChanged)
{
    make({1, 1});
    // The focused plot leaves the list: the iterator steps off it.
    plots.remove(&plot('A'));
    focus->update();
    EXPECT_EQ(focus->plot(), &plot('B'));
    plots.append(&plot('A'));

    // The focused plot can no longer take the focus: update steps on.
    plot('B').visible_ = false;
    focus->update();
    EXPECT_EQ(focus->plot(), &plot('A'));
    EXPECT_EQ(focus->data(), dataOf('A'));

    // A plot that can take the focus stays.
    plot('B').visible_ = true;
    focus->update();
    EXPECT_EQ(focus->plot(), &plot('A'));
}

TEST_F(FocusTest, CopyStandsOnTheSameNodeAndWalksOnItsOwn)
{
    make({1, 1, 1});
    focus->nextData();
    VGuiGraphFocus copy(*focus);
    EXPECT_EQ(copy.plot(), &plot('B'));
    EXPECT_EQ(copy.nextData(), dataOf('C'));
    EXPECT_EQ(focus->plot(), &plot('B'));
    EXPECT_EQ(copy.iterator.list(), &plots);
    EXPECT_TRUE(copy.iterator.isModifiable());
}

TEST(IntegralCursorMultiplier, FactorAndUnit)
{
    const GuiIntegralCursorMultiplier plain;
    EXPECT_EQ(plain.factor, 1.0);
    EXPECT_TRUE(plain.unit.isEmpty());
    EXPECT_FALSE(plain.hasUnit);

    const GuiIntegralCursorMultiplier scaled(2.5, false);
    EXPECT_EQ(scaled.factor, 2.5);
    EXPECT_TRUE(scaled.unit.isEmpty());
    EXPECT_FALSE(scaled.hasUnit);

    const GuiIntegralCursorMultiplier flagged(0.5, true);
    EXPECT_TRUE(flagged.hasUnit);
    EXPECT_TRUE(flagged.unit.isEmpty());

    const OsiCompositeUnitLabel volts(OsiUnitLabel("V", OsiFraction(1)));
    const GuiIntegralCursorMultiplier withUnit(4.0, volts);
    EXPECT_EQ(withUnit.factor, 4.0);
    EXPECT_TRUE(withUnit.hasUnit);
    EXPECT_EQ(withUnit.unit, volts);

    GuiIntegralCursorMultiplier copy(withUnit);
    EXPECT_EQ(copy.unit, volts);
    copy = scaled;
    EXPECT_EQ(copy.factor, 2.5);
    EXPECT_TRUE(copy.unit.isEmpty());
    EXPECT_FALSE(copy.hasUnit);
}

} // namespace
} // namespace vgui_graphdata_test
