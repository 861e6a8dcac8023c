// Fuzzes the state readers of the processor and the controller: whatever
// the bytes, a load ends, and "Pan" stays a finite value in [0, 1].
#include "kwvarsel_controller.h"
#include "kwvarsel_ids.h"
#include "kwvarsel_processor.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

struct Instances
{
	Instances ()
	{
		proc = new KwVarselProcessor;
		proc->initialize (nullptr);
		ctrl = new KwVarselController;
		ctrl->initialize (nullptr);
	}
	KwVarselProcessor* proc;
	KwVarselController* ctrl;
};

void check (double v)
{
	if (!std::isfinite (v) || v < 0.0 || v > 1.0)
		std::abort ();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	static Instances instances;
	std::vector<uint8_t> bytes (data, data + size);
	MemoryStream stream (bytes.data (), static_cast<TSize> (bytes.size ()));

	instances.proc->setState (&stream);
	check (instances.proc->panValue ());

	stream.seek (0, IBStream::kIBSeekSet, nullptr);
	instances.ctrl->setState (&stream);
	check (instances.ctrl->getParamNormalized (kPanParamId));

	stream.seek (0, IBStream::kIBSeekSet, nullptr);
	instances.ctrl->setComponentState (&stream);
	check (instances.ctrl->getParamNormalized (kPanParamId));

	// What was taken saves again as a complete state.
	MemoryStream saved;
	if (instances.proc->getState (&saved) != kResultOk || instances.ctrl->getState (&saved) != kResultOk)
		std::abort ();
	return 0;
}
