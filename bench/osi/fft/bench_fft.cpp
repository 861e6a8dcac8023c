// The library's FFT side by side with FFTW (an estimate plan, forward, in
// place, interleaved complex doubles) at 2^10 to 2^16 points. After the
// usual report, a table gives the time of the library's transform divided by
// FFTW's for every size.
#include "cofft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

void fill(OsiComplex* x, int n)
{
    std::mt19937 gen(1234);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int i = 0; i < n; ++i)
        x[i] = OsiComplex{dist(gen), dist(gen)};
}

// Both transforms run forward over and over on their own buffer; the values
// grow by about sqrt(n) per pass, so the buffer is refilled every 64 passes
// (outside the timing) to keep it finite.
void BM_Osi(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    OsiFourier fft(k);
    fill(fft.data, fft.dataSize);
    int passes = 0;
    for (auto _ : state) {
        fft.fourierTransform(true);
        benchmark::DoNotOptimize(fft.data);
        benchmark::ClobberMemory();
        if (++passes == 64) {
            state.PauseTiming();
            fill(fft.data, fft.dataSize);
            passes = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * fft.dataSize);
}

void BM_Fftw(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const int n = 1 << k;
    fftw_complex* x = fftw_alloc_complex(static_cast<size_t>(n));
    fftw_plan plan = fftw_plan_dft_1d(n, x, x, FFTW_FORWARD, FFTW_ESTIMATE);
    OsiComplex* points = reinterpret_cast<OsiComplex*>(x);
    fill(points, n);
    int passes = 0;
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(x);
        benchmark::ClobberMemory();
        if (++passes == 64) {
            state.PauseTiming();
            fill(points, n);
            passes = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    fftw_destroy_plan(plan);
    fftw_free(x);
}

BENCHMARK(BM_Osi)->DenseRange(10, 16);
BENCHMARK(BM_Fftw)->DenseRange(10, 16);

// Keeps the console report and remembers the time per iteration of every run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            if (slash == std::string::npos)
                continue;
            const int k = std::stoi(name.substr(slash + 1));
            const double t = run.GetAdjustedRealTime();
            if (name.compare(0, slash, "BM_Osi") == 0)
                osi[k] = t;
            else if (name.compare(0, slash, "BM_Fftw") == 0)
                fftw[k] = t;
        }
    }

    void printRatios() const
    {
        std::printf("\n%8s %14s %14s %8s\n", "points", "OsiFourier", "FFTW", "ratio");
        for (const auto& entry : osi) {
            auto other = fftw.find(entry.first);
            if (other == fftw.end() || other->second <= 0.0)
                continue;
            std::printf("%8d %14.1f %14.1f %8.2f\n", 1 << entry.first, entry.second,
                        other->second, entry.second / other->second);
        }
        std::printf("(times in the report's unit per transform; ratio = OsiFourier / FFTW)\n");
    }

private:
    std::map<int, double> osi;
    std::map<int, double> fftw;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
