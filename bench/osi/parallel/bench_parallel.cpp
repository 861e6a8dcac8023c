// parallelFor, OpenMP's parallel for and a serial loop over the same bodies,
// side by side: a cheap body (one multiply-add on an array element) and a
// heavy one (a chain of square roots per element), at 1e3 to 1e7 indices.
// After the run the ratios of the three are printed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "coparallel.h"

namespace {

struct Data
{
    std::vector<float> in;
    std::vector<float> out;
};

inline void cheapBody(Data& d, int i)
{
    d.out[static_cast<size_t>(i)] = d.in[static_cast<size_t>(i)] * 1.5f + 0.25f;
}

inline void heavyBody(Data& d, int i)
{
    double x = d.in[static_cast<size_t>(i)];
    for (int k = 0; k < 48; ++k)
        x = std::sqrt(x + k);
    d.out[static_cast<size_t>(i)] = static_cast<float>(x);
}

template <void (*Body)(Data&, int)>
void job(void* data, int index, int, string_ext<char>&)
{
    Body(*static_cast<Data*>(data), index);
}

Data& dataFor(int n)
{
    static std::map<int, Data> all;
    Data& d = all[n];
    if (d.in.empty()) {
        d.in.resize(static_cast<size_t>(n));
        d.out.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            d.in[static_cast<size_t>(i)] = static_cast<float>(i % 1000);
    }
    return d;
}

template <void (*Body)(Data&, int)>
void serialLoop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data& d = dataFor(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            Body(d, i);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

template <void (*Body)(Data&, int)>
void openMpLoop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data& d = dataFor(n);
    for (auto _ : state) {
#pragma omp parallel for
        for (int i = 0; i < n; ++i)
            Body(d, i);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

template <void (*Body)(Data&, int)>
void poolLoop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Data& d = dataFor(n);
    for (auto _ : state) {
        parallelFor(&d, job<Body>, 0, n, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Keeps the real time per iteration of every run, by name.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

const int kSizes[] = {1000, 10000, 100000, 1000000, 10000000};

} // namespace

int main(int argc, char** argv)
{
    struct Body
    {
        const char* name;
        void (*serial)(benchmark::State&);
        void (*openMp)(benchmark::State&);
        void (*pool)(benchmark::State&);
    };
    const Body bodies[] = {
        {"cheap", serialLoop<cheapBody>, openMpLoop<cheapBody>, poolLoop<cheapBody>},
        {"heavy", serialLoop<heavyBody>, openMpLoop<heavyBody>, poolLoop<heavyBody>},
    };
    for (const Body& body : bodies)
        for (int n : kSizes) {
            // Named kind/body/indices, the three kinds of one size next to each other.
            benchmark::RegisterBenchmark((std::string("serial/") + body.name).c_str(), body.serial)->Arg(n)->UseRealTime();
            benchmark::RegisterBenchmark((std::string("openmp/") + body.name).c_str(), body.openMp)->Arg(n)->UseRealTime();
            benchmark::RegisterBenchmark((std::string("pool/") + body.name).c_str(), body.pool)->Arg(n)->UseRealTime();
        }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The workers start once, as in a program that uses the pool; the
    // first loop does not pay for it. OMP_NUM_THREADS, when set, sizes the
    // pool as it sizes OpenMP's team, so both use as many threads.
    const char* threads = std::getenv("OMP_NUM_THREADS");
    openThreadPool(threads ? std::atoi(threads) : -1);
    std::printf("pool workers: %d, processors: %d, OMP_NUM_THREADS: %s\n", numberOfThreads(), numberOfCores(),
                threads ? threads : "(unset)");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-6s %10s %12s %12s %12s %14s %14s\n", "body", "indices", "serial", "openmp", "pool",
                "pool/openmp", "pool/serial");
    for (const Body& body : bodies)
        for (int n : kSizes) {
            const std::string suffix = std::string(body.name) + "/" + std::to_string(n) + "/real_time";
            auto find = [&](const char* kind) {
                auto it = reporter.seconds.find(std::string(kind) + "/" + suffix);
                return it == reporter.seconds.end() ? 0.0 : it->second;
            };
            const double serial = find("serial"), openMp = find("openmp"), pool = find("pool");
            if (serial <= 0 || openMp <= 0 || pool <= 0)
                continue; // filtered out
            std::printf("%-6s %10d %12.0f %12.0f %12.0f %14.2f %14.2f\n", body.name, n, serial, openMp, pool,
                        pool / openMp, pool / serial);
        }
    std::printf("(times in ns per loop)\n");
    benchmark::Shutdown();
    closeThreadPool();
    return 0;
}
