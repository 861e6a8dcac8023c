// A restored "Pan" value handed to a processor that is running on another
// thread.
#include "kwvarsel_ids.h"
#include "kwvarsel_processor.h"

#include "kwhost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

TEST (PanHandOver, RestoreWhileProcessing)
{
	auto* proc = new KwVarselProcessor;
	ASSERT_EQ (proc->initialize (nullptr), kResultOk);
	ProcessSetup setup {kRealtime, kSample32, 64, 48000};
	ASSERT_EQ (proc->setupProcessing (setup), kResultOk);
	ASSERT_EQ (proc->setActive (true), kResultOk);

	std::atomic<bool> stop {false};
	std::atomic<bool> finite {true};
	std::thread audio ([&] {
		kwhost::ProcessBlock block (64);
		for (int32 i = 0; i < 64; ++i)
			block.input (0)[i] = 0.5f;
		while (!stop.load ())
		{
			block.prepare (64);
			proc->process (block.data ());
			for (int32 i = 0; i < 64; ++i)
				if (!std::isfinite (block.output (0)[i]) || !std::isfinite (block.output (1)[i]))
					finite = false;
		}
	});
	for (int i = 0; i < 20000; ++i)
	{
		proc->restorePanValue ((i % 101) / 100.0);
		double v = proc->panValue ();
		EXPECT_GE (v, 0.0);
		EXPECT_LE (v, 1.0);
	}
	proc->restorePanValue (0.25);
	stop = true;
	audio.join ();
	EXPECT_TRUE (finite.load ());

	// The last restored value is the processor's, at -45 degrees from the
	// next block on.
	kwhost::ProcessBlock block (8);
	block.prepare (8);
	proc->process (block.data ());
	EXPECT_DOUBLE_EQ (proc->panValue (), 0.25);
	proc->setActive (false);
	proc->terminate ();
	proc->release ();
}

} // namespace
