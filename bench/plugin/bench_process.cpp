// The processor's cost per sample on 512-sample blocks, with a static pan and
// with a pan ramp in every block, next to a bare one-pole recursion over the
// same block (the latency bound of the filter that runs on every sample) and
// a plain constant-gain copy. Prints the ratios at the end.
#include "kwvarsel.h"
#include "kwvarsel_ids.h"
#include "kwvarsel_processor.h"

#include "kwhost.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Serves as the largest block announced to the processor, the length of each timed loop and the
// divisor for the time per sample, so the three stay in step.
const int32 kBlock = 512;
const double kRate = 48000;

// A sine of amplitude 0.5 at 0.031 radians per sample, about 237 Hz at 48 kHz. The benchmarks fill
// the input once and reuse it for every block.
void fillInput (float* in)
{
	for (int32 i = 0; i < kBlock; ++i)
		in[i] = static_cast<float> (0.5 * std::sin (0.031 * i));
}

// Takes a processor through initialize, setupProcessing and setActive, and undoes these steps in
// reverse order on destruction, so a benchmark can call process at any point in between.
struct ActiveProcessor
{
	ActiveProcessor ()
	{
		proc->initialize (nullptr);
		ProcessSetup setup {kRealtime, kSample32, kBlock, kRate};
		proc->setupProcessing (setup);
		proc->setActive (true);
	}
	~ActiveProcessor ()
	{
		proc->setActive (false);
		proc->terminate ();
		// The object is reference counted, so the reference obtained from new is given back with
		// release and not with delete.
		proc->release ();
	}
	// Member initializers run before the constructor's body, so proc is already set there although
	// it is declared last.
	KwVarselProcessor* proc = new KwVarselProcessor;
};

void processStatic (benchmark::State& state)
{
	ActiveProcessor p;
	kwhost::ProcessBlock block (kBlock);
	fillInput (block.input (0));
	// Settle at 54 degrees: beyond +30, so the boosted low-pass path runs.
	block.changes ().addPoint (kPanParamId, 0, 0.8);
	// Both this block, which carries the pan change, and the next one run before the timing
	// starts, so the move to the new pan is not measured.
	p.proc->process (block.data ());
	block.prepare (kBlock);
	p.proc->process (block.data ());
	for (auto _ : state)
	{
		p.proc->process (block.data ());
		benchmark::ClobberMemory ();
	}
	state.SetItemsProcessed (state.iterations () * kBlock);
}
BENCHMARK (processStatic)->Name ("process/static");

// Measures blocks that each carry a new pan target. Preparing the block and adding the point
// happen inside the loop, so their cost is part of the result.
void processRamp (benchmark::State& state)
{
	ActiveProcessor p;
	kwhost::ProcessBlock block (kBlock);
	fillInput (block.input (0));
	// Every block ramps across +-30 degrees, between -54 and +54.
	bool right = false;
	for (auto _ : state)
	{
		block.prepare (kBlock);
		block.changes ().addPoint (kPanParamId, 0, right ? 0.8 : 0.2);
		// Switching sides gives every block a target different from the last one; a repeated
		// target would leave nothing to ramp after the first block.
		right = !right;
		p.proc->process (block.data ());
		benchmark::ClobberMemory ();
	}
	state.SetItemsProcessed (state.iterations () * kBlock);
}
BENCHMARK (processRamp)->Name ("process/ramp");

// The yardstick for the ratios printed by main: one filter call per sample, with the filter's
// state carried from block to block.
void onePole (benchmark::State& state)
{
	kwhost::ProcessBlock block (kBlock);
	fillInput (block.input (0));
	LowPassFilter filter (kRate, 1000);
	const float* in = block.input (0);
	float* out = block.output (0);
	for (auto _ : state)
	{
		for (int32 i = 0; i < kBlock; ++i)
			out[i] = static_cast<float> (filter.y (in[i]));
		benchmark::ClobberMemory ();
	}
	state.SetItemsProcessed (state.iterations () * kBlock);
}
BENCHMARK (onePole)->Name ("bare/one-pole");

void gainCopy (benchmark::State& state)
{
	kwhost::ProcessBlock block (kBlock);
	fillInput (block.input (0));
	const float* in = block.input (0);
	float* out = block.output (0);
	double gain = 0.56811975;
	// Hides the value from the optimizer, so the loop multiplies by a gain unknown at compile
	// time.
	benchmark::DoNotOptimize (gain);
	for (auto _ : state)
	{
		for (int32 i = 0; i < kBlock; ++i)
			out[i] = static_cast<float> (in[i] * gain);
		benchmark::ClobberMemory ();
	}
	state.SetItemsProcessed (state.iterations () * kBlock);
}
BENCHMARK (gainCopy)->Name ("bare/gain-copy");

// Keeps each benchmark's time per sample for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns (const std::vector<Run>& runs) override
	{
		ConsoleReporter::ReportRuns (runs);
		// GetTimeUnitMultiplier gives the units per second, so dividing by it yields seconds
		// whatever unit the run reports; 1e9 turns these into nanoseconds. A block of 1024 ns thus
		// becomes 1024 / 512 = 2 ns per sample.
		for (const Run& run : runs)
			if (run.run_type == Run::RT_Iteration && run.iterations > 0)
				nsPerSample[run.benchmark_name ()] =
				    run.GetAdjustedRealTime () * 1e9 /
				    benchmark::GetTimeUnitMultiplier (run.time_unit) / kBlock;
	}
	std::map<std::string, double> nsPerSample;
};

} // namespace

int main (int argc, char** argv)
{
	benchmark::Initialize (&argc, argv);
	if (benchmark::ReportUnrecognizedArguments (argc, argv))
		return 1;
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks (&reporter);
	benchmark::Shutdown ();

	auto& t = reporter.nsPerSample;
	// Tests count first, because operator[] would insert a missing name. Requiring a positive time
	// also keeps zero out of the divisions.
	auto has = [&] (const char* name) { return t.count (name) > 0 && t[name] > 0; };
	std::printf ("\nper sample (ns):");
	for (const auto& entry : t)
		std::printf ("  %s %.3f", entry.first.c_str (), entry.second);
	std::printf ("\n");
	// The one-pole time is the divisor of every ratio, so without it none is printed. The goals
	// are only shown; missing one does not change the exit code.
	if (has ("bare/one-pole"))
	{
		if (has ("process/static"))
			std::printf ("static pan / one-pole recursion: %.2fx (goal 1.5x)\n",
			             t["process/static"] / t["bare/one-pole"]);
		if (has ("process/ramp"))
			std::printf ("ramping pan / one-pole recursion: %.2fx (goal 3x)\n",
			             t["process/ramp"] / t["bare/one-pole"]);
		if (has ("bare/gain-copy"))
			std::printf ("gain copy / one-pole recursion:   %.2fx\n",
			             t["bare/gain-copy"] / t["bare/one-pole"]);
	}
	return 0;
}
