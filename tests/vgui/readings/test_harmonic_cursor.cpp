// The harmonic data cursor on known data: the entries its search fills,
// the crosshairs it draws, the reading it sends after every search and key
// event, and the keys that select a harmonic while they are held.
#include "readings_fixture.h"
#include "vguigfxshapes.h"

namespace vgui_readings_test {
namespace {

using namespace vgui_events;

// Ten samples at 100, 200, ..., 1000 Hz with levels falling from 45 V, over
// [0, 1100] by [0, 50].
class HarmonicCursorTest : public ReadingsTest
{
protected:
    void SetUp() override
    {
        ReadingsTest::SetUp();
        showRange(1100, 50);
        std::vector<std::pair<double, double>> xy;
        for (int k = 1; k <= 10; ++k)
            xy.emplace_back(100.0 * k, 45.0 / k);
        plot = addPlot(xy, 31);
        data = plot->data;
        cursor = install(new VGuiHarmonicDataCursor(graph));
        cursor->callback.suffix = " [h]";
        recorder.listen(*cursor);
    }

    // The text of a data message of (gx, gy) with the cursor's suffix.
    std::string dataText(double gx, double gy) const
    {
        const int p = cursor->precision();
        return xText(gx, p) + ", " + yText(gy, p) + " [h]";
    }
    const VGuiGraphPoint& sample(int i) const { return data->points()[i]; }
    void expectReading(const RecordedMessage& m, double gx, double gy, int dataId = 31) const
    {
        EXPECT_EQ(m.type, kVGuiDataCursorMsg);
        EXPECT_EQ(m.dataId, dataId);
        EXPECT_DOUBLE_EQ(m.x, gx);
        EXPECT_DOUBLE_EQ(m.y, gy);
        EXPECT_EQ(m.text, dataText(gx, gy));
    }

    DataPlot* plot = nullptr;
    VGuiGraphData* data = nullptr;
    VGuiHarmonicDataCursor* cursor = nullptr;
    MessageRecorder recorder;
};

TEST_F(HarmonicCursorTest, StartsEmptyWithTenZeroedEntries)
{
    EXPECT_FALSE(cursor->interpolate);
    EXPECT_FALSE(cursor->showAnchor);
    EXPECT_EQ(cursor->maximum, 10);
    EXPECT_EQ(cursor->count, 0);
    EXPECT_EQ(cursor->selected, 0);
    for (int e = 0; e < 10; ++e)
    {
        EXPECT_EQ(cursor->harmonicPoints[e], VGuiPoint());
        EXPECT_EQ(cursor->harmonicGraphPoints[e], VGuiGraphPoint());
    }
    EXPECT_EQ(cursor->focusId(), 31);
}

TEST_F(HarmonicCursorTest, OnTheFirstSampleTheNineHarmonicsAreTheFollowingSamples)
{
    const VGuiPoint at = sampleAt(data, 0);
    down(*cursor, press(at.x, at.y));

    // At an end of the data the fundamental is the sample's own x.
    ASSERT_EQ(cursor->count, 10);
    EXPECT_EQ(cursor->harmonicGraphPoints[0], VGuiGraphPoint(sample(0).x, sample(0).y, 0));
    EXPECT_EQ(cursor->harmonicPoints[0], cursor->foundPoint);
    EXPECT_EQ(cursor->displayedPoint, cursor->foundPoint);
    for (int e = 1; e < 10; ++e)
    {
        EXPECT_EQ(cursor->harmonicGraphPoints[e], VGuiGraphPoint(sample(e).x, sample(e).y, 0)) << e;
        EXPECT_EQ(cursor->harmonicPoints[e], sampleAt(data, e)) << e;
    }

    // The reading of the search (the fundamental), then the press's
    // position.
    ASSERT_EQ(recorder.count(), 2);
    expectReading(recorder.messages[0], sample(0).x, sample(0).y);
    EXPECT_EQ(recorder.messages[0].text, "100 Hz, 45 V [h]");
    const VGuiGraphPoint pressed = graphOf(at);
    EXPECT_DOUBLE_EQ(recorder.messages[1].x, pressed.x);
    EXPECT_DOUBLE_EQ(recorder.messages[1].y, pressed.y);
}

TEST_F(HarmonicCursorTest, BetweenTheEndsTheFundamentalIsThePointersXAndUnreachedEntriesReadZero)
{
    const VGuiPoint at = sampleAt(data, 0);
    down(*cursor, press(at.x, at.y));
    ASSERT_EQ(cursor->count, 10);
    recorder.clear();

    // The pointer at 480 Hz snaps to the sample at 500 (index 4); the
    // harmonics are those of 480, and only 960 lies within the data.
    const VGuiPoint pointer = pixelOf(480, 20);
    moved(*cursor, drag(pointer.x, pointer.y));
    ASSERT_EQ(cursor->index, 4);
    const double f = graphOf(pointer).x;
    const std::vector<int> expected = nearestToMultiples(data, f, 9);
    ASSERT_EQ(expected, std::vector<int>{9});
    ASSERT_EQ(cursor->count, 1 + int(expected.size()));
    EXPECT_EQ(cursor->harmonicGraphPoints[0], VGuiGraphPoint(f, sample(4).y, 0));
    EXPECT_EQ(cursor->harmonicPoints[0], sampleAt(data, 4));
    for (size_t h = 0; h < expected.size(); ++h)
        EXPECT_EQ(cursor->harmonicGraphPoints[h + 1], VGuiGraphPoint(sample(expected[h]).x, sample(expected[h]).y, 0));
    // What the first search found at entries 2 to 9 is gone.
    for (int e = cursor->count; e < 10; ++e)
    {
        EXPECT_EQ(cursor->harmonicGraphPoints[e], VGuiGraphPoint()) << e;
        EXPECT_EQ(cursor->harmonicPoints[e], VGuiPoint()) << e;
    }
    ASSERT_EQ(recorder.count(), 1);
    expectReading(recorder.last(), f, sample(4).y);

    // A harmonic the search did not reach reads zeros while its key is held.
    recorder.clear();
    keyDown(*cursor, characterKey('5'));
    ASSERT_EQ(recorder.count(), 1);
    expectReading(recorder.last(), 0, 0);
    keyUp(*cursor, characterKey('5'));
    ASSERT_EQ(recorder.count(), 2);
    expectReading(recorder.last(), f, sample(4).y);
}

TEST_F(HarmonicCursorTest, BeyondTheLastSampleTheFundamentalIsTheLastSample)
{
    const VGuiPoint start = sampleAt(data, 9);
    down(*cursor, press(start.x, start.y));
    const VGuiPoint pointer = pixelOf(1080, 20);
    moved(*cursor, drag(pointer.x, pointer.y));
    ASSERT_EQ(cursor->index, 9);
    EXPECT_EQ(cursor->count, 1);
    EXPECT_EQ(cursor->harmonicGraphPoints[0], VGuiGraphPoint(sample(9).x, sample(9).y, 0));
    // A reading goes out after every search, changed or not.
    EXPECT_EQ(recorder.count(), 3);
    expectReading(recorder.last(), sample(9).x, sample(9).y);
}

TEST_F(HarmonicCursorTest, AFundamentalAtZeroFillsEveryEntryFromTheFirstSamples)
{
    // Twelve samples from x = 0 in place of the others: the cursor on the
    // first one has step 0.
    graph->removePlot(plot, false);
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < 12; ++i)
        xy.emplace_back(i, 5.0 + i);
    DataPlot* zeroPlot = addPlot(xy, 32);
    VGuiGraphData* zero = zeroPlot->data;
    showRange(12, 20);
    recorder.leave();
    auto* z = install(new VGuiHarmonicDataCursor(graph));
    ASSERT_EQ(z->focusId(), 32);

    const VGuiPoint at = sampleAt(zero, 0);
    down(*z, press(at.x, at.y));
    // Every sample reaches the target 0; the first has no sample behind it,
    // each later one its predecessor nearer to 0: samples 0, 0, 1, ..., 7.
    ASSERT_EQ(z->count, 10);
    EXPECT_EQ(z->harmonicGraphPoints[0], VGuiGraphPoint(0, 5, 0));
    const int taken[9] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int e = 1; e < 10; ++e)
    {
        const VGuiGraphPoint& s = zero->points()[taken[e - 1]];
        EXPECT_EQ(z->harmonicGraphPoints[e], VGuiGraphPoint(s.x, s.y, 0)) << e;
    }
}

TEST_F(HarmonicCursorTest, EachEntryIsDrawnAsACrosshair)
{
    const VGuiPoint at = sampleAt(data, 0);
    down(*cursor, press(at.x, at.y));
    ASSERT_TRUE(cursor->shown);
    ASSERT_EQ(cursor->group.count(), cursor->count);
    VGuiGfxObjectListIter iter(cursor->group.children());
    int e = 0;
    for (VGuiGfxObject* object = iter.first(); object; object = iter.next(), ++e)
    {
        auto* cross = dynamic_cast<VGuiGfxPolyline*>(object);
        ASSERT_NE(cross, nullptr);
        ASSERT_EQ(cross->pointCount(), 5);
        const VGuiPoint c = cursor->harmonicPoints[e];
        EXPECT_EQ(cross->point(0), VGuiPoint(c.x, c.y - 6)) << e;
        EXPECT_EQ(cross->point(1), VGuiPoint(c.x, c.y + 6)) << e;
        EXPECT_EQ(cross->point(2), c) << e;
        EXPECT_EQ(cross->point(3), VGuiPoint(c.x - 6, c.y)) << e;
        EXPECT_EQ(cross->point(4), VGuiPoint(c.x + 6, c.y)) << e;
        EXPECT_EQ(cross->frameColour(), VGuiGraphCursorColour::Colour);
    }
    EXPECT_EQ(cursor->extent, cursor->group.extent());

    // After the drag to 480 Hz two entries are left, and two crosshairs.
    const VGuiPoint pointer = pixelOf(480, 20);
    moved(*cursor, drag(pointer.x, pointer.y));
    EXPECT_EQ(cursor->count, 2);
    EXPECT_EQ(cursor->group.count(), 2);
}

TEST_F(HarmonicCursorTest, AHarmonicKeySelectsItsEntryWhileHeldWithAMessageAtBothEvents)
{
    const VGuiPoint at = sampleAt(data, 0);
    down(*cursor, press(at.x, at.y));
    ASSERT_EQ(cursor->count, 10);
    recorder.clear();

    // '2' to '9' select harmonics 2 to 9 (entries 1 to 8), '0' harmonic 10.
    struct Case
    {
        int32_t key;
        int entry;
    } cases[] = {{'2', 1}, {'3', 2}, {'5', 4}, {'9', 8}, {'0', 9}};
    for (const Case& c : cases)
    {
        recorder.clear();
        EXPECT_TRUE(keyDown(*cursor, characterKey(c.key)));
        EXPECT_EQ(cursor->selected, c.entry);
        ASSERT_EQ(recorder.count(), 1) << char(c.key);
        expectReading(recorder.last(), sample(c.entry).x, sample(c.entry).y);

        EXPECT_TRUE(keyUp(*cursor, characterKey(c.key)));
        EXPECT_EQ(cursor->selected, 0);
        ASSERT_EQ(recorder.count(), 2) << char(c.key);
        expectReading(recorder.last(), sample(0).x, sample(0).y);
    }

    // '1' and other keys select nothing, and still send the reading.
    for (int32_t key : {int32_t('1'), int32_t('a'), int32_t(0)})
    {
        recorder.clear();
        keyDown(*cursor, characterKey('4'));
        keyDown(*cursor, characterKey(key));
        EXPECT_EQ(cursor->selected, 3);
        keyUp(*cursor, characterKey(key));
        EXPECT_EQ(cursor->selected, 3) << key;
        ASSERT_EQ(recorder.count(), 3);
        expectReading(recorder.last(), sample(3).x, sample(3).y);
        keyUp(*cursor, characterKey('4'));
        EXPECT_EQ(cursor->selected, 0);
    }

    // A search while a harmonic is held reports that harmonic.
    keyDown(*cursor, characterKey('3'));
    recorder.clear();
    const VGuiPoint same = sampleAt(data, 0);
    moved(*cursor, drag(same.x, same.y));
    ASSERT_EQ(recorder.count(), 1);
    expectReading(recorder.last(), sample(2).x, sample(2).y);
    keyUp(*cursor, characterKey('3'));
}

TEST_F(HarmonicCursorTest, KeyUpAlsoCancelsAndMovesTheFocusAsTheBaseDoes)
{
    const VGuiPoint at = sampleAt(data, 0);
    down(*cursor, press(at.x, at.y));
    recorder.clear();
    keyUp(*cursor, escapeKey());
    EXPECT_TRUE(cursor->cancelled);
    ASSERT_EQ(recorder.count(), 1);
    expectReading(recorder.last(), sample(0).x, sample(0).y);
    up(*cursor, release(at.x, at.y));
    EXPECT_FALSE(cursor->dragging);
}

TEST_F(HarmonicCursorTest, AfterItsPlotIsReplacedByAShorterOneTheWalkStaysWithinTheNewSet)
{
    const VGuiPoint at = sampleAt(data, 9);
    down(*cursor, press(at.x, at.y));
    ASSERT_EQ(cursor->index, 9);
    recorder.clear();

    // The old plot and its set go with the replacement; the cursor's index
    // comes to the new set's last sample, an end, so the fundamental is
    // that sample and no multiple of it lies within the set.
    auto* samples = new Samples({{100, 5}, {200, 4}, {300, 3}}, 33);
    auto* shorter = new DataPlot(2, samples);
    samples->release();
    graph->replacePlot(shorter, plot, false);
    shorter->release();
    plot = shorter;
    data = shorter->data;
    EXPECT_EQ(cursor->focusId(), 33);
    EXPECT_EQ(cursor->index, 2);
    EXPECT_EQ(cursor->count, 1);
    EXPECT_EQ(cursor->harmonicGraphPoints[0], VGuiGraphPoint(300, 3, 0));
    for (int e = 1; e < 10; ++e)
        EXPECT_EQ(cursor->harmonicGraphPoints[e], VGuiGraphPoint()) << e;
    ASSERT_EQ(recorder.count(), 1);
    expectReading(recorder.last(), 300, 3, 33);
}

TEST_F(HarmonicCursorTest, WithoutDataNoSearchReadsAndKeysReportZerosForNoSet)
{
    graph->removePlot(plot, false);
    plot = nullptr;
    data = nullptr;
    ASSERT_EQ(cursor->focusId(), -1);
    down(*cursor, press(200, 100));
    EXPECT_EQ(cursor->count, 0);
    // Only the press's position.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().dataId, -1);

    recorder.clear();
    keyDown(*cursor, characterKey('2'));
    ASSERT_EQ(recorder.count(), 1);
    expectReading(recorder.last(), 0, 0, -1);
    keyUp(*cursor, characterKey('2'));
    EXPECT_EQ(recorder.count(), 2);
    // Nothing to draw.
    EXPECT_EQ(cursor->group.count(), 0);
}

} // namespace
} // namespace vgui_readings_test
