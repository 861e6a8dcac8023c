// One table of hostile ranges, references and line geometries for every
// axis kind (linear, logarithmic, decibel over magnitudes, decibel over
// values): realize, the graph's range hand-over and the mapping operations
// must neither crash nor reach undefined behaviour (the sanitizer builds run
// this table), and an axis makes no more ticks and labels than its bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "axislog_support.h"
#include "vguidecibelaxis.h"
#include "vguigraphgrid.h"
#include "vguilinearaxis.h"
#include "vguilogaxis.h"

using axislog::Context;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kTiny = std::numeric_limits<double>::denorm_min();
const double kHuge = std::numeric_limits<double>::max();

enum Kind
{
    kLinear,
    kLog,
    kDecibelMagnitudes,
    kDecibelValues,
};
const char* const kKindNames[] = {"linear", "log", "dB over magnitudes", "dB over values"};

VGuiGraphAxis* makeAxis(Kind kind, bool horizontal)
{
    switch (kind) {
    case kLinear:
        return new VGuiLinearAxis(horizontal);
    case kLog:
        return new VGuiLogAxis(horizontal);
    case kDecibelMagnitudes:
        return new VGuiDecibelAxis(horizontal, false);
    case kDecibelValues:
        return new VGuiDecibelAxis(horizontal, true);
    }
    return nullptr;
}

// The most ticks an axis of the kind makes; each has at most one label.
int tickBound(Kind kind)
{
    return kind == kLog ? VGuiDecadePlan::kMaximumTicks : kVGuiGraphAxisMaximumSteps;
}

struct Range
{
    const char* name;
    double maximum;
    double minimum;
    double reference;
    double maximumDbSpan;
};

const Range kRanges[] = {
    {"ordinary", 100, 1, 1, 0},
    {"zero span", 5, 5, 1, 0},
    {"zero span at 0", 0, 0, 1, 0},
    {"reversed", 1, 10, 1, 0},
    {"NaN maximum", kNaN, 1, 1, 0},
    {"NaN minimum", 1, kNaN, 1, 0},
    {"NaN both", kNaN, kNaN, 1, 0},
    {"maximum +inf", kInf, 1, 1, 0},
    {"minimum -inf", 1, -kInf, 1, 0},
    {"minimum +inf", 1, kInf, 1, 0},
    {"both infinite", kInf, -kInf, 1, 0},
    {"plus and minus 1e308", 1e308, -1e308, 1, 0},
    {"largest doubles", kHuge, -kHuge, 1, 0},
    {"1e308 and its neighbour", 1e308, 1e308 * (1 - 1e-15), 1, 0},
    {"1e-308 to 1e308", 1e308, 1e-308, 1, 0},
    {"narrow far from 0", 1e10 + 1, 1e10, 1, 0},
    {"narrow at 1e15", 1e15 + 0.125, 1e15, 1, 0},
    {"denormals", 2 * kTiny, kTiny, 1, 0},
    {"denormal to 1", 1, kTiny, 1, 0},
    {"non-positive bounds", -1, -10, 1, 0},
    {"minimum 0", 10, 0, 1, 0},
    {"minimum below 0", 10, -5, 1, 0},
    {"reference 0", 1, 0.001, 0, 0},
    {"reference below 0", 1, 0.001, -1, 0},
    {"reference denormal", 1, 0.001, kTiny, 0},
    {"reference NaN", 1, 0.001, kNaN, 0},
    {"reference infinite", 1, 0.001, kInf, 0},
    {"reference 1e308", 1e308, 1e-308, 1e308, 0},
    {"span limit 40", 0, -100, 1, 40},
    {"span limit negative", 10, 1, 1, -30},
    {"span limit NaN", 10, 1, 1, kNaN},
    {"span limit huge", 10, 1, 1, 1e308},
};

struct Line
{
    const char* name;
    VGuiPoint minimumPoint;
    VGuiPoint maximumPoint;
};

const Line kLines[] = {
    {"400 px", VGuiPoint(10, 300), VGuiPoint(410, 300)},
    {"400 px upwards", VGuiPoint(40, 420), VGuiPoint(40, 20)},
    {"0 px", VGuiPoint(10, 10), VGuiPoint(10, 10)},
    {"half a pixel", VGuiPoint(10, 10), VGuiPoint(10.5, 10)},
    {"negative: maximum end first", VGuiPoint(410, 300), VGuiPoint(10, 300)},
    {"slanted", VGuiPoint(0, 0), VGuiPoint(300, 200)},
    {"NaN end", VGuiPoint(kNaN, 0), VGuiPoint(400, 0)},
    {"infinite end", VGuiPoint(0, 0), VGuiPoint(kInf, 0)},
    {"1e308 long", VGuiPoint(-1e308, 0), VGuiPoint(1e308, 0)},
    {"beyond an int", VGuiPoint(0, 0), VGuiPoint(3e9, 0)},
    {"longest int", VGuiPoint(0, 0), VGuiPoint(2147483647.5, 0)},
};

bool finiteRect(const VGuiRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

struct Counts
{
    int ticks = 0;
    int texts = 0;
};

Counts countOf(const VGuiGfxGroup& group)
{
    Counts c;
    for (const VGuiGfxObject* o : axislog::madeOrder(group)) {
        if (dynamic_cast<const VGuiGfxLine*>(o))
            ++c.ticks;
        else if (dynamic_cast<const VGuiGfxText*>(o))
            ++c.texts;
        EXPECT_TRUE(finiteRect(o->extent()));
    }
    return c;
}

// Realizes once as set, once more after the range is handed over as the
// graph does it (decibelRange for a log-scale axis), and runs every mapping
// operation on the result.
// Returns the ticks of the last realize.
int exercise(Kind kind, const Range& range, const Line& line, bool pad)
{
    const bool horizontal = line.minimumPoint.y == line.maximumPoint.y;
    VGuiGraphAxis* axis = makeAxis(kind, horizontal);
    auto* grid = new VGuiGraphGrid();
    grid->farEdgeMinimum = line.minimumPoint + VGuiPoint(0, -100);
    grid->farEdgeMaximum = line.maximumPoint + VGuiPoint(0, -100);
    axis->grid(grid);
    axis->minimumPoint = line.minimumPoint;
    axis->maximumPoint = line.maximumPoint;
    axis->padRange = pad;
    axis->reference = range.reference;
    axis->maximumDbSpan = range.maximumDbSpan;
    axis->maximum = range.maximum;
    axis->minimum = range.minimum;

    Context context;
    int across = 0, along = 0;
    axis->margins(context, across, along);
    int ticks = 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 1 && axis->isLogScale())
            axis->decibelRange(range.maximum, range.minimum);
        axis->realize(context);
        const Counts c = countOf(axis->group);
        EXPECT_LE(c.ticks, tickBound(kind));
        // Labels, the units text and the title.
        EXPECT_LE(c.texts, tickBound(kind) + 2);
        EXPECT_LE(grid->group.count(), tickBound(kind));
        EXPECT_TRUE(finiteRect(axis->extent) || axis->group.count() == 0);
        ticks = c.ticks;
    }

    const double offsets[] = {0, 1, -1, 1e6, -1e300, kNaN, kInf};
    for (double o : offsets) {
        VGuiPoint p(o, -o);
        axis->map(p, range.maximum);
        axis->map(p, range.minimum);
        VGuiPoint q(o, o);
        const double v = axis->constrain(q);
        axis->pan(VGuiPoint(o, 0), VGuiPoint(0, o), v);
        axis->inverseMap(VGuiPoint(o, 1));
    }
    axis->grid(nullptr);
    grid->release();
    axis->release();
    return ticks;
}

TEST(HostileRanges, EveryKindStaysBounded)
{
    for (int k = kLinear; k <= kDecibelValues; ++k) {
        const Kind kind = static_cast<Kind>(k);
        for (const Range& range : kRanges)
            for (const Line& line : kLines)
                for (bool pad : {true, false}) {
                    SCOPED_TRACE(std::string(kKindNames[k]) + ", " + range.name + ", " + line.name +
                                 (pad ? ", padded" : ""));
                    const int ticks = exercise(kind, range, line, pad);
                    // The table's first range and line draw as usual.
                    if (&range == kRanges && &line == kLines) {
                        EXPECT_GT(ticks, 2);
                    }
                }
    }
}

// The widest ranges a log-scale axis can show reach its tick bound only on
// a line far longer than any screen; the bound holds there too.
TEST(HostileRanges, LongestLogLineReachesTheBound)
{
    auto* axis = new VGuiLogAxis(true);
    axis->minimumPoint = VGuiPoint(0, 0);
    axis->maximumPoint = VGuiPoint(2147483647.0, 0);
    axis->maximum = 1e300;
    axis->minimum = 1e-300;
    axis->padRange = false;
    Context context;
    axis->realize(context);
    const Counts c = countOf(axis->group);
    EXPECT_EQ(c.ticks, VGuiDecadePlan::kMaximumTicks);
    EXPECT_LE(c.texts, VGuiDecadePlan::kMaximumTicks + 2);
    axis->release();
}

} // namespace
