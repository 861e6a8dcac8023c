/*
 * Holds an effect's audio buses and processing set-up and answers the host's calls about both.
 * Buses are appended to the input and output lists, and their position there is the index the host
 * uses. The calls that change state check their arguments first, so a refused call leaves
 * everything as it was.
 */
#include "public.sdk/source/vst/vstaudioeffect.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

AudioEffect::AudioEffect ()
{
	processSetup.processMode = kRealtime;
	processSetup.symbolicSampleSize = kSample32;
	processSetup.maxSamplesPerBlock = 1024;
	processSetup.sampleRate = 44100.0;
}

AudioBus* AudioEffect::addAudioInput (const TChar* name, SpeakerArrangement arr, BusType busType,
                                      int32 flags)
{
	auto* bus = new AudioBus (name, busType, flags, arr);
	// With false, the IPtr takes over the reference that the new bus was born with; adding another
	// would keep the bus from being freed.
	audioInputs.push_back (IPtr<Vst::Bus> (bus, false));
	return bus;
}

AudioBus* AudioEffect::addAudioOutput (const TChar* name, SpeakerArrangement arr, BusType busType,
                                       int32 flags)
{
	auto* bus = new AudioBus (name, busType, flags, arr);
	audioOutputs.push_back (IPtr<Vst::Bus> (bus, false));
	return bus;
}

static AudioBus* audioBusAt (BusList& list, int32 index)
{
	if (index < 0 || index >= static_cast<int32> (list.size ()))
		return nullptr;
	// The cast is unchecked, so these two lists must hold nothing but AudioBus objects.
	return static_cast<AudioBus*> (list.at (static_cast<size_t> (index)).get ());
}

AudioBus* AudioEffect::getAudioInput (int32 index)
{
	return audioBusAt (audioInputs, index);
}

AudioBus* AudioEffect::getAudioOutput (int32 index)
{
	return audioBusAt (audioOutputs, index);
}

tresult PLUGIN_API AudioEffect::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                    SpeakerArrangement* outputs, int32 numOuts)
{
	if (numIns < 0 || numOuts < 0)
		return kInvalidArgument;
	if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
		return kInvalidArgument;
	if (numIns > static_cast<int32> (audioInputs.size ()) ||
	    numOuts > static_cast<int32> (audioOutputs.size ()))
		return kResultFalse;

	// The counts were checked above, so no lookup gives null here. Buses past the count keep their
	// arrangement: with two outputs and numOuts 1, only output 0 changes.
	for (int32 i = 0; i < numIns; ++i)
		getAudioInput (i)->setArrangement (inputs[i]);
	for (int32 i = 0; i < numOuts; ++i)
		getAudioOutput (i)->setArrangement (outputs[i]);
	return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement (BusDirection dir, int32 index,
                                                   SpeakerArrangement& arr)
{
	if (dir != kInput && dir != kOutput)
		return kInvalidArgument;
	AudioBus* bus = dir == kInput ? getAudioInput (index) : getAudioOutput (index);
	if (!bus)
		return kResultFalse;
	arr = bus->getArrangement ();
	return kResultTrue;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize (int32 symbolicSampleSize)
{
	return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API AudioEffect::setupProcessing (ProcessSetup& newSetup)
{
	// This call is virtual, so a subclass that accepts more sample sizes widens what is accepted
	// here as well.
	if (canProcessSampleSize (newSetup.symbolicSampleSize) != kResultTrue)
		return kResultFalse;
	// NaN compares false with everything and would pass the second test alone.
	if (!std::isfinite (newSetup.sampleRate) || newSetup.sampleRate <= 0.0)
		return kResultFalse;
	processSetup = newSetup;
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
