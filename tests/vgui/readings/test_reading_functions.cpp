// The readings shared by the data cursors and the markers, on small data
// sets: the index guard, the integral between two samples and the walk
// that finds the harmonics of a fundamental.
#include "vguigraphfocus.h"
#include "vguigraphreading.h"

#include "readings_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vgui_readings_test {
namespace {

// A counted data set, released at the end of the scope.
struct Data
{
    explicit Data(const std::vector<VGuiGraphPoint>& points) : set(new VGuiGraphData(int(points.size()), 7, nullptr))
    {
        for (size_t i = 0; i < points.size(); ++i)
            set->points()[i] = points[i];
    }
    // Samples at xs, each y = 2x + 1.
    static Data ofX(const std::vector<double>& xs)
    {
        std::vector<VGuiGraphPoint> points;
        for (double x : xs)
            points.emplace_back(x, 2 * x + 1, 0);
        return Data(points);
    }
    Data(Data&& other) noexcept : set(other.set) { other.set = nullptr; }
    Data(const Data&) = delete;
    ~Data()
    {
        if (set)
            set->release();
    }
    VGuiGraphData* set;
};

std::vector<double> evenly(double first, double step, int n)
{
    std::vector<double> xs;
    for (int i = 0; i < n; ++i)
        xs.push_back(first + step * i);
    return xs;
}

std::vector<int> walk(const Data& d, int index, double f, int maximum = 9)
{
    std::vector<int> out(size_t(maximum > 0 ? maximum : 1), -99);
    const int found = vguiHarmonicWalk(d.set, index, f, maximum, out.data());
    out.resize(size_t(found > 0 ? found : 0));
    return out;
}

TEST(ReadingIndexGuard, ValidOnlyForAPointInUse)
{
    Data three = Data::ofX({1, 2, 3});
    Data empty = Data::ofX({});
    const int64_t big = std::numeric_limits<int64_t>::max();
    struct Case
    {
        const VGuiGraphData* data;
        int64_t index;
        bool valid;
        int32_t clamped;
    } cases[] = {
        {nullptr, 0, false, -1},   {empty.set, 0, false, -1}, {empty.set, -3, false, -1},
        {three.set, 0, true, 0},   {three.set, 2, true, 2},   {three.set, 1, true, 1},
        {three.set, 3, false, 2},  {three.set, -1, false, 0}, {three.set, big, false, 2},
        {three.set, -big, false, 0}, {three.set, int64_t(1) << 32, false, 2},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(vguiValidIndex(c.data, c.index), c.valid) << "index " << c.index;
        EXPECT_EQ(vguiClampIndex(c.data, c.index), c.clamped) << "index " << c.index;
    }
}

TEST(ReadingIntegral, SumsBothEndsTimesTheSpacingPerSampleOrTheMultiplier)
{
    // y = 1, 2, 3, 4, 5 at unevenly spaced x.
    Data d(std::vector<VGuiGraphPoint>{{0, 1, 0}, {0.5, 2, 0}, {2, 3, 0}, {3.5, 4, 0}, {6, 5, 0}});
    const VGuiGraphPoint* p = d.set->points();
    GuiIntegralCursorMultiplier multiplier(0.25, false);

    struct Case
    {
        int a, b;
        const GuiIntegralCursorMultiplier* multiplier;
    } cases[] = {
        {1, 3, nullptr}, {3, 1, nullptr}, {0, 4, nullptr}, {2, 2, nullptr},
        {1, 3, &multiplier}, {3, 1, &multiplier}, {2, 2, &multiplier}, {0, 4, &multiplier},
    };
    for (const Case& c : cases)
    {
        const int lo = std::min(c.a, c.b);
        const int hi = std::max(c.a, c.b);
        double sum = 0;
        for (int j = lo; j <= hi; ++j)
            sum += p[j].y;
        const double factor = c.multiplier ? c.multiplier->factor : std::fabs(p[c.a].x - p[c.b].x) / (hi - lo + 1);
        double value = -1;
        EXPECT_TRUE(vguiIntegralReading(d.set, c.a, c.b, c.multiplier, value)) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(value, factor * sum) << c.a << " " << c.b << (c.multiplier ? " multiplier" : "");
    }

    // Anchor 1 to cursor 3: 2 + 3 + 4 over 3 samples 3 apart in x.
    double value = 0;
    ASSERT_TRUE(vguiIntegralReading(d.set, 1, 3, nullptr, value));
    EXPECT_DOUBLE_EQ(value, 9.0 * 3.0 / 3.0);
    // Equal indexes: no x distance, so 0 without a multiplier, the one y
    // times the factor with one.
    ASSERT_TRUE(vguiIntegralReading(d.set, 2, 2, nullptr, value));
    EXPECT_EQ(value, 0.0);
    ASSERT_TRUE(vguiIntegralReading(d.set, 2, 2, &multiplier, value));
    EXPECT_DOUBLE_EQ(value, 0.25 * 3);
}

TEST(ReadingIntegral, InvalidIndexesReadNothing)
{
    Data d = Data::ofX({1, 2, 3});
    Data empty = Data::ofX({});
    GuiIntegralCursorMultiplier multiplier(2.0, false);
    struct Case
    {
        const VGuiGraphData* data;
        int a, b;
    } cases[] = {
        {nullptr, 0, 0}, {empty.set, 0, 0}, {d.set, -1, 1}, {d.set, 1, -1},
        {d.set, 0, 3},   {d.set, 3, 0},     {d.set, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        for (const GuiIntegralCursorMultiplier* m : {static_cast<const GuiIntegralCursorMultiplier*>(nullptr),
                                                     static_cast<const GuiIntegralCursorMultiplier*>(&multiplier)})
        {
            double value = 42;
            EXPECT_FALSE(vguiIntegralReading(c.data, c.a, c.b, m, value)) << c.a << " " << c.b;
            EXPECT_EQ(value, 0.0);
        }
}

TEST(ReadingHarmonicWalk, FindsTheSamplesNearestTheMultiplesForwardAndBackward)
{
    struct Case
    {
        const char* name;
        std::vector<double> xs;
        int index;
        double f;
        int maximum;
    } cases[] = {
        // 100 .. 1000 from the first sample: harmonics 2 to 10 at 200 .. 1000.
        {"forward from the first", evenly(100, 100, 10), 0, 100, 9},
        // Walking down a set sorted the other way.
        {"backward from the last", evenly(1000, -100, 10), 9, 100, 9},
        // |x| grows towards the start of a negative set: backward.
        {"negative x", evenly(-1000, 100, 10), 9, -100, 9},
        // A fundamental between samples, from the middle of the set.
        {"between samples", evenly(0, 50, 21), 3, 130, 9},
        {"between samples backward", evenly(1000, -50, 21), 17, 130, 9},
        // The walk runs out of samples before nine harmonics.
        {"short set", evenly(100, 100, 5), 0, 100, 9},
        // Fewer entries asked for than there are harmonics.
        {"limited", evenly(100, 100, 10), 0, 100, 3},
        // No multiple within the data.
        {"fundamental at the end", evenly(100, 100, 10), 9, 1000, 9},
    };
    for (const Case& c : cases)
    {
        Data d = Data::ofX(c.xs);
        EXPECT_EQ(walk(d, c.index, c.f, c.maximum), nearestToMultiples(d.set, c.f, c.maximum)) << c.name;
    }

    // The first case written out: samples 1 to 9 hold 200 to 1000.
    Data d = Data::ofX(evenly(100, 100, 10));
    EXPECT_EQ(walk(d, 0, 100), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ReadingHarmonicWalk, EqualDistancesTakeTheSampleAndAStrictlyNearerOneTakesTheNeighbour)
{
    // Target 20 between 19 and 21: a tie takes 21, the sample that reached
    // it; target 30 lands on 30.
    Data tie = Data::ofX({0, 10, 19, 21, 30});
    EXPECT_EQ(walk(tie, 1, 10), (std::vector<int>{3, 4}));
    // 19.5 is strictly nearer to 20 than 21 is.
    Data nearer = Data::ofX({0, 10, 19.5, 21, 30});
    EXPECT_EQ(walk(nearer, 1, 10), (std::vector<int>{2, 4}));
    // Backward, the neighbour behind the walk is the sample after it.
    Data backTie = Data::ofX({30, 21, 19, 10, 0});
    EXPECT_EQ(walk(backTie, 3, 10), (std::vector<int>{1, 0}));
    Data backNearer = Data::ofX({30, 21, 19.5, 10, 0});
    EXPECT_EQ(walk(backNearer, 3, 10), (std::vector<int>{2, 0}));
}

TEST(ReadingHarmonicWalk, AtMostOneHarmonicPerSample)
{
    // A fundamental narrower than the spacing: every sample passed reaches
    // its target, and each target (2, 3, 4, ...) lies nearer to the sample
    // behind, so sample j gives the one harmonic j - 1 and never more.
    Data d = Data::ofX(evenly(0, 10, 6));
    const std::vector<int> found = walk(d, 0, 1);
    EXPECT_EQ(found, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ReadingHarmonicWalk, StepZeroFillsEveryEntryFromTheFirstSamplesPassed)
{
    // The cursor on x = 0 at the start: every sample reaches the target 0.
    // The first has no sample behind it and is taken; each later one has
    // its predecessor nearer to 0 than itself, so the walk takes 0, 0, 1, 2, ...
    Data d = Data::ofX(evenly(0, 1, 12));
    EXPECT_EQ(walk(d, 0, 0.0), (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6, 7}));
    // At the end of a set running down to 0, backward.
    Data down = Data::ofX(evenly(11, -1, 12));
    EXPECT_EQ(walk(down, 11, 0.0), (std::vector<int>{11, 11, 10, 9, 8, 7, 6, 5, 4}));
}

TEST(ReadingHarmonicWalk, NothingWithoutAValidStartOrRoom)
{
    Data d = Data::ofX(evenly(100, 100, 10));
    Data empty = Data::ofX({});
    int out[9] = {};
    EXPECT_EQ(vguiHarmonicWalk(nullptr, 0, 100, 9, out), 0);
    EXPECT_EQ(vguiHarmonicWalk(empty.set, 0, 100, 9, out), 0);
    EXPECT_EQ(vguiHarmonicWalk(d.set, -1, 100, 9, out), 0);
    EXPECT_EQ(vguiHarmonicWalk(d.set, 10, 100, 9, out), 0);
    EXPECT_EQ(vguiHarmonicWalk(d.set, 0, 100, 0, out), 0);
    EXPECT_EQ(vguiHarmonicWalk(d.set, 0, 100, -4, out), 0);
    EXPECT_EQ(vguiHarmonicWalk(d.set, 0, 100, 9, nullptr), 0);
    // A fundamental that is not a number reaches no multiple.
    EXPECT_EQ(vguiHarmonicWalk(d.set, 0, std::nan(""), 9, out), 0);

    // One sample walks forward over itself: at x = 0 it is its own
    // harmonic, elsewhere it does not reach 2|x|.
    Data zero = Data::ofX({0});
    EXPECT_EQ(walk(zero, 0, 0.0), (std::vector<int>{0}));
    Data one = Data::ofX({5});
    EXPECT_EQ(walk(one, 0, 5.0), (std::vector<int>{}));
}

} // namespace
} // namespace vgui_readings_test
