// The integral and differential data cursors on known data: the readings
// of a span dragged from the anchor, with and without the graph's
// multiplier, in either direction, and their message texts.
#include "readings_fixture.h"
#include "vguigfxshapes.h"

#include <cmath>

namespace vgui_readings_test {
namespace {

using namespace vgui_events;

// Ten samples at x = 0, 10, ..., 90 Hz with y = 1, 2, ..., 10 V, over
// [0, 100] by [0, 12].
class SpanCursorTest : public ReadingsTest
{
protected:
    void SetUp() override
    {
        ReadingsTest::SetUp();
        showRange(100, 12);
        std::vector<std::pair<double, double>> xy;
        for (int i = 0; i < 10; ++i)
            xy.emplace_back(10.0 * i, 1.0 + i);
        data = addPlot(xy, 12)->data;
    }

    const VGuiGraphPoint& sample(int i) const { return data->points()[i]; }

    // Press on sample a, then drag to sample b; the messages of the press
    // cleared.
    template <class Cursor>
    void dragSpan(Cursor& cursor, MessageRecorder& recorder, int a, int b)
    {
        const VGuiPoint from = sampleAt(data, a);
        const VGuiPoint to = sampleAt(data, b);
        down(cursor, press(from.x, from.y));
        recorder.clear();
        moved(cursor, drag(to.x, to.y));
    }

    // Anchor a to cursor b: the y values summed, times the x distance per
    // sample summed, or times the given factor.
    double integralOf(int a, int b, const double* factor = nullptr) const
    {
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        double sum = 0;
        for (int j = lo; j <= hi; ++j)
            sum += sample(j).y;
        return sum * (factor ? *factor : std::fabs(sample(a).x - sample(b).x) / (hi - lo + 1));
    }

    VGuiGraphData* data = nullptr;
};

TEST_F(SpanCursorTest, BothSpanCursorsSnapAndShowTheirAnchor)
{
    auto* integral = install(new VGuiIntegralDataCursor(graph));
    EXPECT_FALSE(integral->interpolate);
    EXPECT_TRUE(integral->showAnchor);
    auto* differential = install(new VGuiDifferentialDataCursor(graph));
    EXPECT_FALSE(differential->interpolate);
    EXPECT_TRUE(differential->showAnchor);

    // After a drag from sample 2 to sample 6: a crosshair at the anchor,
    // then one at the cursor.
    MessageRecorder recorder;
    recorder.listen(*differential);
    dragSpan(*differential, recorder, 2, 6);
    ASSERT_EQ(differential->group.count(), 2);
    VGuiGfxObjectListIter iter(differential->group.children());
    auto* anchorCross = dynamic_cast<VGuiGfxPolyline*>(iter.first());
    auto* cursorCross = dynamic_cast<VGuiGfxPolyline*>(iter.next());
    ASSERT_NE(anchorCross, nullptr);
    ASSERT_NE(cursorCross, nullptr);
    EXPECT_EQ(anchorCross->point(2), sampleAt(data, 2));
    EXPECT_EQ(cursorCross->point(2), sampleAt(data, 6));
}

TEST_F(SpanCursorTest, TheIntegralSumsTheSpanTimesTheSpacingPerSample)
{
    auto* cursor = install(new VGuiIntegralDataCursor(graph));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    const int p = cursor->precision();

    // The press reads the one sample under it: no x distance, so 0. Then
    // the press's position goes out as a data message.
    const VGuiPoint from = sampleAt(data, 1);
    down(*cursor, press(from.x, from.y));
    ASSERT_EQ(recorder.count(), 2);
    const RecordedMessage& atPress = recorder.messages[0];
    EXPECT_EQ(atPress.type, kVGuiIntegralCursorMsg);
    EXPECT_EQ(atPress.dataId, 12);
    EXPECT_EQ(atPress.x1, sample(1).x);
    EXPECT_EQ(atPress.x2, sample(1).x);
    EXPECT_EQ(atPress.sum, 0.0);
    EXPECT_EQ(recorder.messages[1].type, kVGuiDataCursorMsg);

    // Forward over three samples and back past the anchor: each end
    // included, the anchor first.
    struct Step
    {
        int to;
    } steps[] = {{3}, {0}, {9}, {1}};
    for (const Step& s : steps)
    {
        recorder.clear();
        const VGuiPoint to = sampleAt(data, s.to);
        moved(*cursor, drag(to.x, to.y));
        ASSERT_EQ(recorder.count(), 1) << s.to;
        const RecordedMessage& m = recorder.last();
        const double expected = integralOf(1, s.to);
        EXPECT_EQ(m.type, kVGuiIntegralCursorMsg);
        EXPECT_EQ(m.dataId, 12);
        EXPECT_EQ(m.x1, sample(1).x);
        EXPECT_EQ(m.x2, sample(s.to).x);
        EXPECT_DOUBLE_EQ(m.sum, expected) << s.to;
        EXPECT_EQ(m.text, xText(sample(1).x, p) + ", " + xText(sample(s.to).x, p) + ", " + yText(m.sum, p));
        EXPECT_EQ(m.partValue, yText(m.sum, p));
    }
    // Anchor 1 to cursor 3 written out: (2 + 3 + 4) V times 20 Hz / 3.
    EXPECT_DOUBLE_EQ(integralOf(1, 3), 60.0);

    // A move that stays on the sample reads nothing new; the release at
    // the same place neither.
    recorder.clear();
    const VGuiPoint still = sampleAt(data, 1);
    moved(*cursor, drag(still.x + 1, still.y));
    up(*cursor, release(still.x + 1, still.y));
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(SpanCursorTest, WithAMultiplierTheSumIsScaledByItsFactorAndShownInItsUnit)
{
    const double factor = 0.5;
    graph->integralCursorMultiplier(
        new GuiIntegralCursorMultiplier(factor, OsiCompositeUnitLabel(OsiUnitLabel("s", OsiFraction(1)))));
    auto* cursor = install(new VGuiIntegralDataCursor(graph));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    const int p = cursor->precision();

    // The sum in the y format multiplied by the multiplier's unit.
    OsiValueFormat* sumFormat = graph->yAxis->createValueFormat();
    sumFormat->multiplyBy(factor, graph->multiplier->unit);

    // Equal indexes at the press: the one y times the factor.
    const VGuiPoint from = sampleAt(data, 4);
    down(*cursor, press(from.x, from.y));
    ASSERT_GE(recorder.count(), 1);
    EXPECT_DOUBLE_EQ(recorder.messages[0].sum, factor * sample(4).y);

    for (int to : {7, 2})
    {
        recorder.clear();
        const VGuiPoint at = sampleAt(data, to);
        moved(*cursor, drag(at.x, at.y));
        ASSERT_EQ(recorder.count(), 1);
        const RecordedMessage& m = recorder.last();
        EXPECT_DOUBLE_EQ(m.sum, integralOf(4, to, &factor)) << to;
        const std::string sumText = sumFormat->format(m.sum, p).c_str();
        EXPECT_EQ(m.partValue, sumText);
        EXPECT_EQ(m.text, xText(sample(4).x, p) + ", " + xText(sample(to).x, p) + ", " + sumText);
        EXPECT_NE(sumText, yText(m.sum, p)) << "the unit of the multiplier is shown";
    }
    delete sumFormat;
}

TEST_F(SpanCursorTest, TheDifferentialReportsTheAnchorAndTheCursor)
{
    auto* cursor = install(new VGuiDifferentialDataCursor(graph));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    const int p = cursor->precision();

    const VGuiPoint from = sampleAt(data, 1);
    down(*cursor, press(from.x, from.y));
    ASSERT_EQ(recorder.count(), 2);
    EXPECT_EQ(recorder.messages[0].type, kVGuiDifferentialCursorMsg);
    EXPECT_EQ(recorder.messages[0].y1, sample(1).y);
    EXPECT_EQ(recorder.messages[0].y2, sample(1).y);

    for (int to : {3, 0, 8})
    {
        recorder.clear();
        const VGuiPoint at = sampleAt(data, to);
        moved(*cursor, drag(at.x, at.y));
        ASSERT_EQ(recorder.count(), 1) << to;
        const RecordedMessage& m = recorder.last();
        EXPECT_EQ(m.type, kVGuiDifferentialCursorMsg);
        EXPECT_EQ(m.dataId, 12);
        EXPECT_EQ(m.x1, sample(1).x);
        EXPECT_EQ(m.x2, sample(to).x);
        EXPECT_EQ(m.y1, sample(1).y);
        EXPECT_EQ(m.y2, sample(to).y);
        // Cursor minus anchor on a linear y axis.
        const double difference = sample(to).y - sample(1).y;
        EXPECT_EQ(m.partValue, yText(difference, p));
        EXPECT_EQ(m.text, xText(sample(1).x, p) + ", " + xText(sample(to).x, p) + ", " + yText(difference, p));
    }
    // Anchor 10 Hz, 2 V to cursor 80 Hz, 9 V.
    EXPECT_EQ(recorder.last().text, "10 Hz, 80 Hz, 7 V");

    recorder.clear();
    const VGuiPoint still = sampleAt(data, 8);
    moved(*cursor, drag(still.x - 1, still.y));
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(SpanCursorTest, AfterTabTheReadingIsOfTheShorterSetItMovedTo)
{
    // A second, shorter set, added after the first: the cursor follows the
    // first, and Tab (the previous data set) moves it to the shorter one.
    DataPlot* shorter = addPlot({{5, 3}, {15, 6}, {25, 9}}, 13, 1);
    auto* cursor = install(new VGuiIntegralDataCursor(graph));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    ASSERT_EQ(cursor->focusId(), 12);

    dragSpan(*cursor, recorder, 7, 9);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_DOUBLE_EQ(recorder.last().sum, integralOf(7, 9));

    // Anchor 7 and index 9 do not exist there: both come to the last
    // sample, and the search at the pointer (beyond the set) stays on it.
    recorder.clear();
    keyUp(*cursor, tabKey());
    ASSERT_EQ(cursor->focusId(), 13);
    EXPECT_EQ(cursor->anchorIndex, 2);
    EXPECT_EQ(cursor->index, 2);
    ASSERT_EQ(recorder.count(), 1);
    const RecordedMessage& m = recorder.last();
    EXPECT_EQ(m.dataId, 13);
    const VGuiGraphPoint& last = shorter->data->points()[2];
    EXPECT_EQ(m.x1, last.x);
    EXPECT_EQ(m.x2, last.x);
    EXPECT_EQ(m.sum, 0.0);

    // Dragging on within the new set reads its samples.
    recorder.clear();
    const VGuiPoint first = sampleAt(shorter->data, 0);
    moved(*cursor, drag(first.x, first.y));
    ASSERT_EQ(recorder.count(), 1);
    const VGuiGraphPoint* s = shorter->data->points();
    EXPECT_DOUBLE_EQ(recorder.last().sum, (s[0].y + s[1].y + s[2].y) * std::fabs(s[2].x - s[0].x) / 3);
}

} // namespace
} // namespace vgui_readings_test
