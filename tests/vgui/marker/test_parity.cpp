// A marker and a cursor over the same span report the same values: the
// marker's lines are the text parts of the message the cursor sends, for
// every kind, with and without the graph's integral multiplier; a harmonic
// marker crosses the harmonics the harmonic cursor finds.
#include "marker_fixture.h"

#include "counitlabel.h"
#include "vguidatacursor.h"
#include "vguigraphfocus.h"

namespace vgui_marker_test {
namespace {

using namespace vgui_events;

class ParityTest : public MarkerTest
{
protected:
    // Presses on sample a and drags to sample b; the last message sent.
    template <class Cursor>
    RecordedMessage dragSpan(Cursor& cursor, int a, int b)
    {
        MessageRecorder recorder;
        recorder.listen(cursor);
        const VGuiPoint from = pixelOfSample(a);
        const VGuiPoint to = pixelOfSample(b);
        down(cursor, press(from.x, from.y));
        moved(cursor, drag(to.x, to.y));
        EXPECT_GE(recorder.count(), 1);
        return recorder.count() ? recorder.last() : RecordedMessage();
    }

    // The marker's lines once it has been realized.
    std::vector<std::string> realizedLines(VGuiGraphMarker* marker)
    {
        own(marker)->realize(context);
        return linesOf(*marker);
    }
};

TEST_F(ParityTest, ADataMarkerShowsWhatTheDataCursorReportsOnItsSample)
{
    auto* cursor = install(new VGuiDataCursor(graph, false, false));
    for (int i : {0, 7, 19})
    {
        const RecordedMessage m = dragSpan(*cursor, 10, i);
        ASSERT_EQ(cursor->index, i);
        ASSERT_EQ(m.type, kVGuiDataCursorMsg);
        up(*cursor, release(pixelOfSample(i).x, pixelOfSample(i).y));
        EXPECT_EQ(realizedLines(new VGuiDataMarker(graph, plot, cursor->index)),
                  (std::vector<std::string>{m.partX, m.partY}))
            << i;
    }
}

TEST_F(ParityTest, AnIntegralMarkerShowsWhatTheIntegralCursorReportsOverItsSpan)
{
    for (bool withMultiplier : {false, true})
    {
        SCOPED_TRACE(withMultiplier ? "with a multiplier" : "without a multiplier");
        if (withMultiplier)
            graph->integralCursorMultiplier(
                new GuiIntegralCursorMultiplier(0.125, OsiCompositeUnitLabel(OsiUnitLabel("s", OsiFraction(1)))));
        auto* cursor = install(new VGuiIntegralDataCursor(graph));
        struct Span
        {
            int a;
            int b;
        } spans[] = {{3, 11}, {16, 2}, {0, 19}};
        for (const Span& s : spans)
        {
            const RecordedMessage m = dragSpan(*cursor, s.a, s.b);
            ASSERT_EQ(cursor->anchorIndex, s.a);
            ASSERT_EQ(cursor->index, s.b);
            ASSERT_EQ(m.type, kVGuiIntegralCursorMsg);
            EXPECT_EQ(realizedLines(new VGuiIntegralDataMarker(graph, plot, cursor->anchorIndex, cursor->index)),
                      (std::vector<std::string>{m.partX1, m.partX2, m.partValue}))
                << s.a << " to " << s.b;
            up(*cursor, release(pixelOfSample(s.b).x, pixelOfSample(s.b).y));
        }
    }
}

TEST_F(ParityTest, ADifferentialMarkerShowsWhatTheDifferentialCursorReportsOverItsSpan)
{
    auto* cursor = install(new VGuiDifferentialDataCursor(graph));
    struct Span
    {
        int a;
        int b;
    } spans[] = {{4, 14}, {18, 1}};
    for (const Span& s : spans)
    {
        const RecordedMessage m = dragSpan(*cursor, s.a, s.b);
        ASSERT_EQ(m.type, kVGuiDifferentialCursorMsg);
        EXPECT_EQ(realizedLines(new VGuiDifferentialDataMarker(graph, plot, cursor->anchorIndex, cursor->index)),
                  (std::vector<std::string>{m.partX1, m.partX2, m.partValue}))
            << s.a << " to " << s.b;
        up(*cursor, release(pixelOfSample(s.b).x, pixelOfSample(s.b).y));
    }
}

TEST_F(ParityTest, AHarmonicMarkerCrossesTheHarmonicsTheHarmonicCursorFinds)
{
    // The pointer a little beyond the sample at 15 Hz: the cursor snaps to
    // it and takes the pointer's x as the fundamental; the marker is given
    // the same fundamental as an offset from the sample.
    auto* cursor = install(new VGuiHarmonicDataCursor(graph));
    MessageRecorder recorder;
    recorder.listen(*cursor);
    const VGuiPoint at = pixelOf(VGuiGraphPoint(16.0, sample(2).y, 0));
    down(*cursor, press(at.x, at.y));
    ASSERT_EQ(cursor->index, 2);
    ASSERT_GE(cursor->count, 2);
    ASSERT_GE(recorder.count(), 1);
    const RecordedMessage reading = recorder.last();

    VGuiGraphPoint m;
    graph->inverseMap(m, at);
    auto* marker = own(new VGuiHarmonicDataMarker(graph, plot, cursor->index,
                                                  VGuiGraphPoint(m.x - sample(2).x, 0, m.z)));
    marker->realize(context);
    EXPECT_EQ(linesOf(*marker), (std::vector<std::string>{reading.partX, reading.partY}));

    // The fundamental's cross, then one for each harmonic the cursor marks.
    const std::vector<VGuiGfxObject*> c = childrenOf(*marker);
    ASSERT_EQ(shapeOf(*marker), std::string(cursor->count, 'p') + "rptt");
    for (int h = 1; h < cursor->count; ++h)
        EXPECT_EQ(pointsOf(c[h]), crossAt(cursor->harmonicPoints[h])) << h;
    up(*cursor, release(at.x, at.y));
}

} // namespace
} // namespace vgui_marker_test
