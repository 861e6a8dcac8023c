// Points in graph space, the line function and data sets: filling, growing,
// ranges, copies and the checked accessors.
#include "graphdata_fixture.h"

#include <cstdint>
#include <limits>

namespace vgui_graphdata_test {
namespace {

using P = VGuiGraphPoint;

std::vector<P> pointsOf(const VGuiGraphData& data, int from, int to)
{
    std::vector<P> out;
    for (int i = from; i < to; ++i)
        out.push_back(data.points()[i]);
    return out;
}

// A function that records the parameters it is asked for.
class RecordingFunction : public VGuiGraphParameterisedFunction
{
public:
    void valueAt(VGuiGraphPoint& point, double t) const override
    {
        parameters.push_back(t);
        point = P(t, 2 * t, 1);
    }
    mutable std::vector<double> parameters;
};

TEST(GraphPoint, MinimumPositiveOfTakesEachComponentOnItsOwn)
{
    P p(7, 7, 7);
    p.minimumPositiveOf(P(-1, 5, 0), P(2, 3, 0));
    EXPECT_EQ(p, P(2, 3, 7));

    // a positive, b positive larger / smaller / not positive; a not
    // positive, b positive / neither.
    struct Case
    {
        double a, b, before, expected;
    } cases[] = {
        {2, 5, 9, 2}, {5, 2, 9, 2}, {4, -1, 9, 4}, {4, 0, 9, 4}, {0, 3, 9, 3}, {-2, 3, 9, 3}, {0, 0, 9, 9},
        {-1, -1, 9, 9},
    };
    for (const Case& c : cases) {
        P q(c.before, c.before, c.before);
        q.minimumPositiveOf(P(c.a, 1, -1), P(c.b, 1, -1));
        EXPECT_EQ(q.x, c.expected) << "a " << c.a << " b " << c.b;
        EXPECT_EQ(q.y, 1);
        EXPECT_EQ(q.z, c.before);
    }
}

TEST(GraphLineFunction, RunsFromStartAtZeroToEndAtOne)
{
    const VGuiGraphLineFunction byCoordinates(0, 0, 4, 8, 1);
    EXPECT_EQ(byCoordinates.origin, P(0, 0, 1));
    EXPECT_EQ(byCoordinates.direction, P(4, 8, 0));

    const VGuiGraphLineFunction byPoints(P(1, 2, 3), P(3, 6, -1));
    EXPECT_EQ(byPoints.origin, P(1, 2, 3));
    EXPECT_EQ(byPoints.direction, P(2, 4, -4));
    P p;
    byPoints.valueAt(p, 0.5);
    EXPECT_EQ(p, P(2, 4, 1));

    const VGuiGraphLineFunction copied(byPoints);
    copied.valueAt(p, 1.0);
    EXPECT_EQ(p, P(3, 6, -1));
}

TEST(GraphData, SizeFillsFromTheFunctionInEqualSteps)
{
    const VGuiGraphLineFunction line(P(0, 0, 1), P(4, 8, 1));
    VGuiGraphData data(5, 42, &line);
    EXPECT_EQ(data.id(), 42);
    EXPECT_TRUE(data.name().empty());
    EXPECT_TRUE(data.valid());
    EXPECT_EQ(data.count(), 5);
    EXPECT_EQ(data.capacity(), 5);
    EXPECT_EQ(pointsOf(data, 0, 5), (std::vector<P>{P(0, 0, 1), P(1, 2, 1), P(2, 4, 1), P(3, 6, 1), P(4, 8, 1)}));

    // A fresh array without a function is zero.
    data.size(3, nullptr);
    EXPECT_EQ(pointsOf(data, 0, 3), (std::vector<P>(3, P())));
    EXPECT_EQ(data.referenceCount(), 1);
}

// Counts of 0 and below give a valid set with no point in use; one point
// takes the start of the curve.
TEST(GraphData, SizeOfNoneOrOnePoint)
{
    const VGuiGraphLineFunction line(P(3, 4, 5), P(9, 9, 9));
    for (int count : {0, -1, -1000, std::numeric_limits<int>::min()}) {
        VGuiGraphData data(count, 1, &line);
        EXPECT_TRUE(data.valid()) << count;
        EXPECT_EQ(data.count(), 0) << count;
        EXPECT_EQ(data.capacity(), 0) << count;
        EXPECT_EQ(data.maximum(), P()) << count;
        EXPECT_EQ(data.minimum(), P()) << count;
        EXPECT_EQ(data.minimumPositive(1e-3), P(1e-3, 1e-3, 1e-3)) << count;
        EXPECT_EQ(data.point(0), nullptr) << count;
    }

    RecordingFunction recorder;
    VGuiGraphData one(1, 1, &recorder);
    EXPECT_EQ(recorder.parameters, std::vector<double>{0.0});
    EXPECT_EQ(*one.point(0), P(0, 0, 1));
}

TEST(GraphData, ReSizeGrowsKeepsAndFillsThenOnlyCounts)
{
    const VGuiGraphLineFunction start(P(100, 200, 0), P(103, 203, 0));
    VGuiGraphData data(4, 1, &start);
    const std::vector<P> first4 = pointsOf(data, 0, 4);

    RecordingFunction recorder;
    data.reSize(10, 5, &recorder);
    EXPECT_EQ(data.count(), 10);
    EXPECT_EQ(data.capacity(), 15);
    EXPECT_TRUE(data.valid());
    EXPECT_EQ(pointsOf(data, 0, 4), first4);
    ASSERT_EQ(recorder.parameters.size(), 6u);
    for (int i = 4; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(recorder.parameters[i - 4], i / 9.0) << i;
        EXPECT_EQ(data.points()[i], P(recorder.parameters[i - 4], 2 * recorder.parameters[i - 4], 1)) << i;
    }
    EXPECT_EQ(recorder.parameters.back(), 1.0);

    // Within the capacity only the count changes: the spare points keep
    // what they held (zero in a fresh array), nothing is refilled.
    recorder.parameters.clear();
    data.reSize(12, 0, &recorder);
    EXPECT_EQ(data.count(), 12);
    EXPECT_EQ(data.capacity(), 15);
    EXPECT_TRUE(recorder.parameters.empty());
    EXPECT_EQ(pointsOf(data, 10, 12), (std::vector<P>(2, P())));

    // Shrinking keeps the array; growing back shows the same points.
    data.reSize(2, 0, &recorder);
    EXPECT_EQ(data.count(), 2);
    EXPECT_EQ(data.capacity(), 15);
    data.reSize(4, 0, &recorder);
    EXPECT_EQ(pointsOf(data, 0, 4), first4);
    EXPECT_TRUE(recorder.parameters.empty());
}

// Negative counts and spares are taken as 0: the array is never smaller
// than the points copied into it and filled (ASan watches the writes).
TEST(GraphData, ReSizeTakesNegativeCountsAsZero)
{
    const VGuiGraphLineFunction line(P(0, 0, 0), P(5, 5, 5));
    VGuiGraphData data(4, 1, &line);
    data.reSize(6, -10, &line);
    EXPECT_EQ(data.count(), 6);
    EXPECT_EQ(data.capacity(), 6);
    EXPECT_EQ(*data.point(5), P(5, 5, 5));
    for (int i = 0; i < data.count(); ++i)
        data.points()[i] = P(i, i, i);

    data.reSize(-3, -3, &line);
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(data.capacity(), 6);
    EXPECT_TRUE(data.valid());

    // Growing an empty set to one point fills it at t = 0.
    VGuiGraphData empty(0, 2, nullptr);
    RecordingFunction recorder;
    empty.reSize(1, 0, &recorder);
    EXPECT_EQ(recorder.parameters, std::vector<double>{0.0});
    EXPECT_EQ(empty.capacity(), 1);
    EXPECT_EQ(*empty.point(0), P(0, 0, 1));
}

TEST(GraphData, RangesOverThePointsInUse)
{
    VGuiGraphData data(4, 1, nullptr);
    data.points()[0] = P(-1, 2, 0);
    data.points()[1] = P(3, -2, 0);
    data.points()[2] = P(0.5, 7, -4);
    data.points()[3] = P(100, 100, 100); // not in use after the reSize
    data.reSize(3, 0, nullptr);

    EXPECT_EQ(data.maximum(), P(3, 7, 0));
    EXPECT_EQ(data.minimum(), P(-1, -2, -4));
    EXPECT_EQ(data.minimumPositive(0.0), P(0.5, 2, 0));

    data.reSize(2, 0, nullptr);
    EXPECT_EQ(data.minimumPositive(0.0), P(3, 2, 0));
    // The initial value counts as a running value of its own.
    EXPECT_EQ(data.minimumPositive(2.5), P(2.5, 2, 2.5));

    // A set of points all below zero keeps the maximum negative.
    VGuiGraphData negative(2, 1, nullptr);
    negative.points()[0] = P(-5, -6, -7);
    negative.points()[1] = P(-3, -9, -1);
    EXPECT_EQ(negative.maximum(), P(-3, -6, -1));
    EXPECT_EQ(negative.minimumPositive(0.0), P());
}

// A point that is not finite breaks a curve; it is no bound of its range,
// wherever it stands (the first point included).
TEST(GraphData, RangesLeaveOutValuesThatAreNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    VGuiGraphData data(4, 1, nullptr);
    data.points()[0] = P(nan, -inf, 1);
    data.points()[1] = P(2, 5, nan);
    data.points()[2] = P(inf, -1, 3);
    data.points()[3] = P(-4, nan, -inf);

    EXPECT_EQ(data.maximum(), P(2, 5, 3));
    EXPECT_EQ(data.minimum(), P(-4, -1, 1));
    EXPECT_EQ(data.minimumPositive(1000.0), P(2, 5, 1));

    // A component without a finite value has the range of no points.
    VGuiGraphData broken(2, 1, nullptr);
    broken.points()[0] = P(nan, 1, 2);
    broken.points()[1] = P(inf, 3, 4);
    EXPECT_EQ(broken.maximum(), P(0, 3, 4));
    EXPECT_EQ(broken.minimum(), P(0, 1, 2));
}

TEST(GraphData, CopyIsDeepAndCarriesTheSpareCapacity)
{
    const VGuiGraphLineFunction line(P(0, 0, 0), P(4, 4, 4));
    auto* source = new VGuiGraphData(5, 9, &line);
    source->name("curve");
    source->reSize(3, 0, nullptr); // points 3 and 4 are spare

    auto* copy = new VGuiGraphData(*source);
    EXPECT_EQ(copy->referenceCount(), 1);
    EXPECT_EQ(source->referenceCount(), 1);
    EXPECT_EQ(copy->name(), "curve");
    EXPECT_EQ(copy->id(), 9);
    EXPECT_EQ(copy->count(), 3);
    EXPECT_EQ(copy->capacity(), 5);
    EXPECT_TRUE(copy->valid());
    EXPECT_NE(copy->points(), source->points());

    source->points()[0] = P(-1, -1, -1);
    source->release();
    EXPECT_EQ(*copy->point(0), P(0, 0, 0));
    copy->reSize(5, 0, nullptr);
    EXPECT_EQ(*copy->point(4), P(4, 4, 4));
    copy->release();
}

TEST(GraphData, PointAccessIsChecked)
{
    VGuiGraphData data(4, 1, nullptr);
    data.reSize(2, 0, nullptr);
    const VGuiGraphData& constData = data;
    struct Case
    {
        int64_t index;
        bool inUse;
    } cases[] = {
        {0, true},
        {1, true},
        {2, false}, // within the capacity, not in use
        {4, false},
        {-1, false},
        {std::numeric_limits<int64_t>::min(), false},
        {std::numeric_limits<int64_t>::max(), false},
        {int64_t(1) << 32, false}, // would wrap to 0 as an int32
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.contains(c.index), c.inUse) << c.index;
        EXPECT_EQ(data.point(c.index), c.inUse ? data.points() + c.index : nullptr) << c.index;
        EXPECT_EQ(constData.point(c.index), c.inUse ? data.points() + c.index : nullptr) << c.index;
    }
}

TEST(GraphData, NameAndSort)
{
    const VGuiGraphLineFunction line(P(2, 0, 0), P(0, 2, 0));
    VGuiGraphData data(3, 1, &line);
    data.name("left");
    EXPECT_EQ(data.name(), "left");
    data.name(nullptr);
    EXPECT_TRUE(data.name().empty());

    EXPECT_FALSE(data.sort());
    EXPECT_EQ(pointsOf(data, 0, 3), (std::vector<P>{P(2, 0, 0), P(1, 1, 0), P(0, 2, 0)}));
}

} // namespace
} // namespace vgui_graphdata_test
