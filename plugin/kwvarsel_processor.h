// The audio processor: pans one mono input into a stereo output with the pan
// law, ramping across a block when the "Pan" parameter changes.
#pragma once

#include "public.sdk/source/vst/vstaudioeffect.h"

#include <atomic>

class VarselLaw;

namespace Steinberg {
namespace Vst {

class RangeParameter;

class KwVarselProcessor : public AudioEffect
{
public:
	KwVarselProcessor ();
	~KwVarselProcessor () override;

	static FUnknown* createInstance (void* context);

	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE;
	tresult PLUGIN_API setActive (TBool state) SMTG_OVERRIDE;
	// Refuses a sample rate that the pan law's filter cannot run at (not
	// finite, or at most twice its cutoff), keeping the set-up as it was;
	// otherwise the base's.
	tresult PLUGIN_API setupProcessing (ProcessSetup& newSetup) SMTG_OVERRIDE;
	// One input (mono or stereo) and one stereo output; anything else is
	// refused and the buses stay as they are. The input bus stays mono either
	// way.
	tresult PLUGIN_API setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
	                                       SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
	// Mono for the input and stereo for the output, whatever was set.
	tresult PLUGIN_API getBusArrangement (BusDirection dir, int32 index,
	                                      SpeakerArrangement& arr) SMTG_OVERRIDE;
	tresult PLUGIN_API canProcessSampleSize (int32 symbolicSampleSize) SMTG_OVERRIDE;
	tresult PLUGIN_API process (ProcessData& data) SMTG_OVERRIDE;

	// The stored state: "Pan" as one entry. getState reports a save that
	// could not be written whole (kResultFalse). setState takes the first
	// entry's value from a complete state of this plug-in and hands it to the
	// audio thread (restorePanValue); any other stream changes nothing.
	tresult PLUGIN_API getState (IBStream* state) SMTG_OVERRIDE;
	tresult PLUGIN_API setState (IBStream* state) SMTG_OVERRIDE;

	// Hand-over of a restored "Pan" value from the control thread: the value
	// (normalised, clamped to [0, 1]; non-finite values are ignored) is taken
	// at once for panValue and, by the next process call, as if it had come in
	// a parameter queue: the next block ramps from the old angle to it.
	void restorePanValue (ParamValue normalized);
	// The last normalised "Pan" value received, from a parameter queue or
	// restorePanValue; safe to call from any thread.
	ParamValue panValue () const { return lastValue.load (std::memory_order_relaxed); }

	// Whether the angles of a ramp of n samples from one angle to another, as
	// process works them out, are sure never to go down, or never to go up.
	static bool rampInOrder (double from, double to, int32 n);

protected:
	// Applies one normalised value as a change of the pan angle.
	void takePanValue (ParamValue normalized);

	VarselLaw* panLaw;
	RangeParameter* panParameter;
	double currentAngle;
	double previousAngle;

	// A value from restorePanValue that process has not taken yet, NaN when
	// there is none.
	std::atomic<double> pendingValue;
	std::atomic<double> lastValue;
	static_assert (std::atomic<double>::is_always_lock_free, "the audio thread must not lock");
};

} // namespace Vst
} // namespace Steinberg
