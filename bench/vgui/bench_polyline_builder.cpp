// The polyline builder over a curve of 10^6 points that leaves its clip
// rectangle at every peak and trough, side by side with a plain copy of the
// same points into a buffer of the same size, which bounds how fast any pass
// over the points can be. After the usual report a line gives the builder's
// time divided by the copy's.
//
// The builder pass is what a line plot does at each realize: make the
// builder, feed it the points, hand the polylines to a group. Deleting the
// group afterwards is left out of the timing.
#include "vguigfxshapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 1000000;

// x runs from 0 to 1000; y swings between -1 and 11 about a clip of
// (0, 0, 1000, 10), so roughly a third of the points lie outside.
const std::vector<VGuiPoint>& curve()
{
    static const std::vector<VGuiPoint> points = [] {
        std::vector<VGuiPoint> p(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const double x = 1000.0 * i / kPoints;
            p[static_cast<size_t>(i)] = VGuiPoint(x, 5.0 + 6.0 * std::sin(x * 0.3) + 0.01 * std::sin(i * 1.7));
        }
        return p;
    }();
    return points;
}

const VGuiRect kClip(0, 0, 1000, 10);

void BM_Builder(benchmark::State& state)
{
    const std::vector<VGuiPoint>& points = curve();
    int64_t polylines = 0;
    for (auto _ : state) {
        VGuiGfxGroup group;
        {
            VGuiGfxPolylineBuilder builder(kPoints, VGuiColour(0, 0, 0), VGuiColour(0, 0, 0), VSTGUI::CLineStyle(),
                                           1.0);
            builder.moveTo(points[0]);
            for (size_t i = 1; i < points.size(); ++i)
                builder.lineTo(points[i], &kClip);
            builder.putPolylines(group, false);
        }
        benchmark::DoNotOptimize(group.extent());
        polylines = group.count();
        state.PauseTiming();
        group.deleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["polylines"] = static_cast<double>(polylines);
}

void BM_Copy(benchmark::State& state)
{
    const std::vector<VGuiPoint>& points = curve();
    std::vector<VGuiPoint> target(points.size());
    for (auto _ : state) {
        std::copy(points.begin(), points.end(), target.begin());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_Builder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

// Keeps the console report and remembers the time of each run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void printRatio() const
    {
        const auto builder = times.find("BM_Builder");
        const auto copy = times.find("BM_Copy");
        if (builder == times.end() || copy == times.end() || copy->second <= 0.0)
            return;
        std::printf("\nbuilder %.3f ms, copy %.3f ms, ratio builder / copy %.2f (goal: 3 or less)\n",
                    builder->second, copy->second, builder->second / copy->second);
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
