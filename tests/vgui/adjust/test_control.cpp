// Gain and shelving drags on a spectrum through a graph control in a
// headless frame: the preview plot while the drag lasts and gone after it,
// the preview's values, the section the plot-edit listeners are handed, the
// readings' suffixes, a drag cancelled with Escape, a second press during a
// drag, a cursor without a control, and a control that goes before its
// cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "adjust_control.h"

namespace vgui_adjust_test {
namespace {

using vgui_datacursor_test::refs;

class GainControlTest : public AdjustControlTest
{
protected:
    // The section of a drag as the design derives it from the graph points
    // under its ends (no key held).
    Gain expectedAt(const VGuiPoint& start, const VGuiPoint& end) const
    {
        return expectedGain(graphOf(start), graphOf(end), start.x == end.x, yInDb(), false, false, false, 15.0);
    }
    void expectGainPreview(const Gain& g) const
    {
        expectPreview([&](double f) { return peakingMagnitude(f, g.F0, g.Q, g.G); });
    }
};

struct YAxisCase
{
    const char* name;
    VGuiGraphAxisType type;
    double minimum, maximum, level, swing;
};

const YAxisCase kYAxes[] = {
    {"dB values", kDecibelValueAxis, -60, 0, -30, 10},
    {"magnitudes", kLinearAxis, 0, 50, 20, 8},
    {"decibels of magnitudes", kDecibelAxis, 0.001, 1, 0.05, 0.02},
};

TEST_F(GainControlTest, AGainDragPreviewsTheSpectrumAndHandsTheSectionToTheListeners)
{
    for (const YAxisCase& axis : kYAxes)
    {
        SCOPED_TRACE(axis.name);
        makeControl(axis.type, axis.minimum, axis.maximum, axis.level, axis.swing);
        auto* cursor = install(new VGuiDataGainCursor(graph, control));
        edits.listenTo(*control);
        const int32_t spectrumRefs = refs(spectrum);

        // The press shows a copy of the spectrum as plot 7.
        const VGuiPoint start = sample(30);
        press(start);
        ASSERT_NE(graph->plotWithId(7), nullptr);
        EXPECT_EQ(graph->plots.count(), 2);
        EXPECT_EQ(previewY().size(), 64u);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(previewY()[i], spectrum->points()[i].y) << i;

        // Each move previews the section from the start to the pointer.
        const VGuiPoint first(start.x + 20, start.y - 40);
        dragTo(first);
        expectGainPreview(expectedAt(start, first));
        const VGuiPoint second(start.x + 45, start.y - 70);
        dragTo(second);
        const Gain g = expectedAt(start, second);
        expectGainPreview(g);
        EXPECT_EQ(graph->plotWithId(7), control->adjustPlot);
        EXPECT_TRUE(edits.edits.empty());
        EXPECT_NE(cursor->displayedPoint, start) << "the crosshair follows the drag";

        // The release removes the preview, then hands the section on.
        releaseAt(second);
        EXPECT_EQ(graph->plotWithId(7), nullptr);
        EXPECT_EQ(control->adjustPlot, nullptr);
        EXPECT_EQ(control->adjustData, nullptr);
        EXPECT_EQ(graph->plots.count(), 1);
        ASSERT_EQ(edits.edits.size(), 1u);
        const Edit& e = edits.edits[0];
        EXPECT_EQ(e.control, control);
        EXPECT_TRUE(e.gain);
        EXPECT_FALSE(e.previewPresent);
        EXPECT_EQ(e.F0, g.F0);
        EXPECT_DOUBLE_EQ(e.G, g.G);
        EXPECT_NEAR(e.Q, g.Q, 1e-12 * g.Q);
        EXPECT_FALSE(cursor->shown);
        EXPECT_EQ(refs(spectrum), spectrumRefs);
    }
}

TEST_F(GainControlTest, TheReadingsShowTheSectionOfThePreviousRefreshAndNothingAfterTheDrag)
{
    makeControl(kDecibelValueAxis, -60, 0, -30, 10);
    auto* cursor = install(new VGuiDataGainCursor(graph, control));
    const VGuiPoint start = sample(20);
    press(start);
    const VGuiPoint points[] = {VGuiPoint(start.x + 10, start.y - 20), VGuiPoint(start.x + 30, start.y - 35),
                                VGuiPoint(start.x - 25, start.y + 15)};
    VGuiPoint previous = start;
    for (const VGuiPoint& p : points)
    {
        recorder.clear();
        dragTo(p);
        // One reading of the constrained point for the move, described by
        // the section as the last refresh left it.
        ASSERT_EQ(recorder.count(), 1);
        const Gain before = expectedAt(start, previous);
        EXPECT_EQ(recorder.last().suffix, describedGain(before.Q, before.F0, before.G));
        EXPECT_EQ(recorder.last().dataId, 5);
        const VGuiGraphPoint reading = graphOf(VGuiPoint(start.x, start.y + p.y - start.y));
        EXPECT_DOUBLE_EQ(recorder.last().x, reading.x);
        EXPECT_DOUBLE_EQ(recorder.last().y, reading.y);
        const Gain now = expectedAt(start, p);
        EXPECT_EQ(std::string(cursor->callback.suffix), describedGain(now.Q, now.F0, now.G));
        previous = p;
    }
    releaseAt(previous);
    EXPECT_EQ(std::string(cursor->callback.suffix), "");
    recorder.clear();
    hover(VGuiPoint(200, 100));
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().suffix, "");
}

struct ShelfCase
{
    bool high;
    double dx, dy;
};

TEST_F(AdjustControlTest, AShelvingDragPreviewsTheShelfAndTheReadingsKeepItsDescription)
{
    const ShelfCase cases[] = {{true, 15, -30}, {true, -10, 25}, {false, 15, -30}, {false, 5, 40}};
    for (const YAxisCase& axis : {kYAxes[0], kYAxes[1]})
        for (const ShelfCase& c : cases)
        {
            SCOPED_TRACE(std::string(axis.name) + (c.high ? ", high" : ", low") + " by " + std::to_string(c.dy));
                makeControl(axis.type, axis.minimum, axis.maximum, axis.level, axis.swing);
            auto* cursor = install(new VGuiDataShelvingCursor(graph, control, c.high));
            edits.listenTo(*control);
            const VGuiPoint start = sample(25);
            const VGuiPoint end(start.x + c.dx, start.y + c.dy);
            press(start);
            dragTo(VGuiPoint(start.x, start.y - 5));
            dragTo(end);
            const double F0 = graphOf(start).x;
            const double slope = expectedSlope(graphOf(start), graphOf(end), yInDb(), c.high);
            expectPreview([&](double f) { return shelvingMagnitude(f, F0, slope, c.high); });
            EXPECT_EQ(std::string(cursor->callback.suffix), describedShelf(F0, slope, c.high));

            releaseAt(end);
            EXPECT_EQ(graph->plotWithId(7), nullptr);
            ASSERT_EQ(edits.edits.size(), 1u);
            const Edit& e = edits.edits[0];
            EXPECT_FALSE(e.gain);
            EXPECT_EQ(e.F0, F0);
            EXPECT_NEAR(e.slope, slope, 1e-12);
            EXPECT_EQ(e.high, c.high);
            // The readings keep the last description.
            recorder.clear();
            hover(VGuiPoint(200, 100));
            ASSERT_EQ(recorder.count(), 1);
            EXPECT_EQ(recorder.last().suffix, describedShelf(F0, slope, c.high));
            }
}

// An Escape during the drag: the release still ends it, the preview goes,
// and the listeners are not told of a section.
TEST_F(AdjustControlTest, ADragCancelledWithEscapeRemovesThePreviewAndTellsNoListener)
{
    for (bool gain : {true, false})
    {
        SCOPED_TRACE(gain ? "gain" : "shelving");
        makeControl(kDecibelValueAxis, -60, 0, -30, 10);
        VGuiConstrainedDataCursor* cursor;
        if (gain)
            cursor = install(new VGuiDataGainCursor(graph, control));
        else
            cursor = install(new VGuiDataShelvingCursor(graph, control, true));
        edits.listenTo(*control);
        const VGuiPoint start = sample(30);
        const VGuiPoint end(start.x, start.y - 50);
        press(start);
        dragTo(end);
        ASSERT_NE(graph->plotWithId(7), nullptr);
        const std::string suffix = cursor->callback.suffix;
        ASSERT_NE(suffix, "");
        keyDown(vgui_events::escapeKey());
        keyUp(vgui_events::escapeKey());
        EXPECT_TRUE(cursor->cancelled);
        EXPECT_NE(graph->plotWithId(7), nullptr) << "the preview runs to the release";
        releaseAt(end);
        EXPECT_EQ(graph->plotWithId(7), nullptr);
        EXPECT_EQ(control->adjustPlot, nullptr);
        EXPECT_EQ(graph->plots.count(), 1);
        EXPECT_TRUE(edits.edits.empty());
        EXPECT_EQ(std::string(cursor->callback.suffix), gain ? "" : suffix);

        // The next drag previews and reports again.
        press(start);
        dragTo(end);
        releaseAt(end);
        EXPECT_EQ(edits.edits.size(), 1u);
    }
}

// A press while the drag is in progress begins the preview again: the old
// one goes first, unreported, and one preview plot remains.
TEST_F(GainControlTest, ASecondPressDuringADragBeginsThePreviewAgain)
{
    makeControl(kDecibelValueAxis, -60, 0, -30, 10);
    auto* cursor = install(new VGuiDataGainCursor(graph, control));
    edits.listenTo(*control);
    const VGuiPoint start = sample(30);
    press(start);
    dragTo(VGuiPoint(start.x + 10, start.y - 40));
    VGuiGraphData* firstCopy = control->adjustData;
    VGuiLinePlot* firstPlot = control->adjustPlot;
    firstCopy->addRef();
    firstPlot->addRef();

    const VGuiPoint again(start.x + 30, start.y - 20);
    press(again);
    EXPECT_EQ(plotsWithId(*graph, 7), 1);
    EXPECT_EQ(graph->plots.count(), 2);
    EXPECT_NE(control->adjustPlot, firstPlot);
    EXPECT_EQ(refs(firstPlot), 1) << "given up by the graph and the control";
    EXPECT_EQ(refs(firstCopy), 2) << "ours and the old plot's";
    firstPlot->release();
    EXPECT_EQ(refs(firstCopy), 1);
    firstCopy->release();
    EXPECT_TRUE(edits.edits.empty());
    // The new preview is a fresh copy of the spectrum.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(previewY()[i], spectrum->points()[i].y) << i;
    EXPECT_TRUE(cursor->dragging);

    // The drag goes on from the second press; the anchor stays.
    const VGuiPoint end(again.x + 15, again.y - 30);
    dragTo(end);
    expectGainPreview(expectedAt(again, end));
    releaseAt(end);
    EXPECT_EQ(plotsWithId(*graph, 7), 0);
    ASSERT_EQ(edits.edits.size(), 1u);
    const Gain g = expectedAt(again, end);
    EXPECT_EQ(edits.edits[0].F0, g.F0);
    EXPECT_DOUBLE_EQ(edits.edits[0].G, g.G);
    EXPECT_EQ(cursor->anchorPoint, start);
}

// Without a control the cursors draw and report: no preview, no listener.
TEST_F(AdjustControlTest, WithoutAControlThereIsNoPreviewButTheReadingsAreDescribed)
{
    makeControl(kDecibelValueAxis, -60, 0, -30, 10);
    edits.listenTo(*control);
    for (bool gain : {true, false})
    {
        SCOPED_TRACE(gain ? "gain" : "shelving");
        VGuiConstrainedDataCursor* cursor;
        if (gain)
            cursor = install(new VGuiDataGainCursor(graph, nullptr));
        else
            cursor = install(new VGuiDataShelvingCursor(graph, nullptr, false));
        const VGuiPoint start = sample(30);
        press(start);
        dragTo(VGuiPoint(start.x + 5, start.y - 30));
        EXPECT_EQ(graph->plotWithId(7), nullptr);
        EXPECT_EQ(graph->plots.count(), 1);
        EXPECT_GT(cursor->group.count(), 1);
        recorder.clear();
        dragTo(VGuiPoint(start.x + 5, start.y - 35));
        ASSERT_EQ(recorder.count(), 1);
        EXPECT_NE(recorder.last().suffix, "");
        releaseAt(VGuiPoint(start.x + 5, start.y - 35));
        EXPECT_TRUE(edits.edits.empty());
    }
}

// A ratio of the two y values that is not positive (from above 0 to below
// it on magnitudes) gives a negative gain and a slope that is not a
// number; they go to the preview and the listeners as they are, and the
// preview keeps the spectrum's y where the magnitude is not finite.
TEST_F(AdjustControlTest, ARatioBelowZeroReachesThePreviewAsTheSpectrumUnchanged)
{
    for (bool gain : {true, false})
    {
        SCOPED_TRACE(gain ? "gain" : "shelving");
        makeControl(kLinearAxis, -50, 50, 10, 5);
        if (gain)
            install(new VGuiDataGainCursor(graph, control));
        else
            install(new VGuiDataShelvingCursor(graph, control, true));
        edits.listenTo(*control);
        const VGuiPoint start = sample(30);
        const VGuiPoint end(start.x, pixelOf(1000, -20).y);
        ASSERT_GT(graphOf(start).y, 0);
        ASSERT_LT(graphOf(end).y, 0);
        press(start);
        dragTo(end);
        for (int i = 0; i < 64; ++i)
        {
            EXPECT_TRUE(std::isfinite(previewY()[i])) << i;
            EXPECT_EQ(previewY()[i], spectrum->points()[i].y) << i;
        }
        releaseAt(end);
        ASSERT_EQ(edits.edits.size(), 1u);
        if (gain)
            EXPECT_LT(edits.edits[0].G, 0);
        else
            EXPECT_TRUE(std::isnan(edits.edits[0].slope));
    }
}

// The control's pointer in the cursor is not counted: a control that goes
// while its graph's cursor lives on leaves the cursor without a control,
// and the cursor's next drag previews nothing and reaches no freed memory.
TEST_F(AdjustControlTest, AControlThatGoesBeforeItsCursorIsForgottenByIt)
{
    for (bool graphOutlives : {false, true})
    {
        SCOPED_TRACE(graphOutlives ? "the graph held elsewhere" : "the graph goes with the control");
        makeControl(kDecibelValueAxis, -60, 0, -30, 10);
        auto* gain = install(new VGuiDataGainCursor(graph, control));
        gain->addRef();
        if (graphOutlives)
            graph->addRef();
        const VGuiPoint start = sample(30);
        press(start);
        dragTo(VGuiPoint(start.x, start.y - 30));

        window->get()->removeView(control); // its last reference
        control = nullptr;
        EXPECT_EQ(gain->control, nullptr);
        EXPECT_EQ(gain->graph != nullptr, graphOutlives);

        // The drag ends on the cursor itself.
        vgui_events::moved(*gain, vgui_events::drag(start.x, start.y - 40));
        vgui_events::up(*gain, vgui_events::release(start.x, start.y - 40));
        EXPECT_FALSE(gain->dragging);
        if (graphOutlives)
        {
            EXPECT_EQ(graph->plotWithId(7), nullptr);
            vgui_events::down(*gain, vgui_events::press(start.x, start.y));
            vgui_events::moved(*gain, vgui_events::drag(start.x, start.y - 20));
            vgui_events::up(*gain, vgui_events::release(start.x, start.y - 20));
            EXPECT_EQ(graph->plotWithId(7), nullptr);
            graph->release();
        }
        gain->release();
    }
}

} // namespace
} // namespace vgui_adjust_test
