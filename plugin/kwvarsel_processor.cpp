#include "kwvarsel_processor.h"

#include "kwvarsel.h"
#include "kwvarsel_ids.h"
#include "kwvarsel_state.h"

#include "pluginterfaces/base/conststringtable.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Steinberg {
namespace Vst {

namespace {

const double kNoValue = std::numeric_limits<double>::quiet_NaN ();
// Twice the low-pass filter's cutoff of 1000 Hz.
const double kMinSampleRate = 2000.0;

// Whether the pan law can run at this sample rate: at or below twice the
// filter's cutoff the filter is unstable.
bool canRunAt (SampleRate rate)
{
	return std::isfinite (rate) && rate > kMinSampleRate;
}

int32 channelCount (SpeakerArrangement arr)
{
	return SpeakerArr::getChannelCount (arr);
}

// One sample of both channels at angle a, from the input x, the filter's
// output lp and the law at +a (gL) and -a (gR): beyond -30 degrees the right
// channel, beyond +30 the left one, is fed from the filter and boosted.
inline void panSample (double a, double x, double lp, double gL, double gR, Sample32& outL,
                       Sample32& outR)
{
	const double G = VarselLaw::gain;
	double L, R;
	if (a < -30.0)
	{
		L = x * gL;
		R = lp * (gR * G);
	}
	else if (a > 30.0)
	{
		L = lp * (gL * G);
		R = x * gR;
	}
	else
	{
		L = gL * x;
		R = x * gR;
	}
	outL = static_cast<Sample32> (L);
	outR = static_cast<Sample32> (R);
}

} // namespace

KwVarselProcessor::KwVarselProcessor ()
: panLaw (nullptr)
, panParameter (newPanParameter ())
, currentAngle (0.0)
, previousAngle (0.0)
, pendingValue (kNoValue)
, lastValue (0.5)
{
	setControllerClass (KwVarselControllerUID);
	lastValue.store (panParameter->getNormalized (), std::memory_order_relaxed);
}

KwVarselProcessor::~KwVarselProcessor ()
{
	panParameter->release ();
	delete panLaw;
}

FUnknown* KwVarselProcessor::createInstance (void* /*context*/)
{
	return static_cast<IAudioProcessor*> (new KwVarselProcessor);
}

tresult PLUGIN_API KwVarselProcessor::initialize (FUnknown* context)
{
	tresult result = Component::initialize (context);
	if (result != kResultOk)
		return result;
	// The base cannot tell a second initialisation without a host context
	// from a first one: the buses are added once.
	if (audioInputs.empty () && audioOutputs.empty ())
	{
		const ConstStringTable* strings = ConstStringTable::instance ();
		addAudioInput (strings->getString ("Mono In"), SpeakerArr::kMono, kMain,
		               BusInfo::kDefaultActive);
		addAudioOutput (strings->getString ("Stereo Out"), SpeakerArr::kStereo, kMain,
		                BusInfo::kDefaultActive);
	}
	return kResultOk;
}

tresult PLUGIN_API KwVarselProcessor::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                          SpeakerArrangement* outputs,
                                                          int32 numOuts)
{
	if (numIns != 1 || numOuts != 1 || !inputs || !outputs)
		return kResultFalse;
	if (inputs[0] != SpeakerArr::kMono && inputs[0] != SpeakerArr::kStereo)
		return kResultFalse;
	if (outputs[0] != SpeakerArr::kStereo)
		return kResultFalse;
	// Only the first channel of a stereo input is read: the input bus stays
	// mono, so that its bus information agrees with getBusArrangement.
	SpeakerArrangement input = SpeakerArr::kMono;
	return AudioEffect::setBusArrangements (&input, 1, outputs, numOuts);
}

tresult PLUGIN_API KwVarselProcessor::getBusArrangement (BusDirection dir, int32 /*index*/,
                                                         SpeakerArrangement& arr)
{
	if (dir == kInput)
	{
		arr = SpeakerArr::kMono;
		return kResultOk;
	}
	if (dir == kOutput)
	{
		arr = SpeakerArr::kStereo;
		return kResultOk;
	}
	return kResultFalse;
}

tresult PLUGIN_API KwVarselProcessor::canProcessSampleSize (int32 symbolicSampleSize)
{
	return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API KwVarselProcessor::setupProcessing (ProcessSetup& newSetup)
{
	// A rate is refused here, where the host asks for it, rather than by the
	// following activation.
	if (!canRunAt (newSetup.sampleRate))
		return kResultFalse;
	return AudioEffect::setupProcessing (newSetup);
}

tresult PLUGIN_API KwVarselProcessor::setActive (TBool state)
{
	SpeakerArrangement arr = 0;
	if (getBusArrangement (kOutput, 0, arr) != kResultOk || channelCount (arr) < 1)
		return kResultFalse;
	if (state)
	{
		// setupProcessing takes no other rate; the filter is guarded all the
		// same.
		double rate = processSetup.sampleRate;
		if (!canRunAt (rate))
			return kResultFalse;
		delete panLaw;
		panLaw = new VarselLaw (rate);
	}
	return Component::setActive (state);
}

void KwVarselProcessor::restorePanValue (ParamValue normalized)
{
	if (!std::isfinite (normalized))
		return;
	if (normalized < 0.0)
		normalized = 0.0;
	else if (normalized > 1.0)
		normalized = 1.0;
	lastValue.store (normalized, std::memory_order_relaxed);
	pendingValue.store (normalized, std::memory_order_release);
}

void KwVarselProcessor::takePanValue (ParamValue normalized)
{
	// The angle follows the value as the parameter holds it, clamped to
	// [0, 1], so that it stays within the law's table.
	panParameter->setNormalized (normalized);
	const ParamValue clamped = panParameter->getNormalized ();
	previousAngle = currentAngle;
	currentAngle = panParameter->toPlain (clamped);
	lastValue.store (clamped, std::memory_order_relaxed);
}

bool KwVarselProcessor::rampInOrder (double from, double to, int32 n)
{
	// Angle i is ((n - i) * from + i * to) / n. From one sample to the next
	// the exact sum of the two products moves by to - from, and each rounded
	// product is off by no more than 2^-53 n max (|from|, |to|) + 2^-1075.
	// When the step outweighs the four errors of two neighbours' products,
	// the sums of the rounded products move its way, and rounding the sums
	// and the quotients cannot turn them back. The bound below is 2^11 times
	// that, which also covers its own rounding.
	const double largest = std::max (std::abs (from), std::abs (to));
	return std::abs (to - from) >= (static_cast<double> (n) * largest + 1.0) * 0x1p-40;
}

tresult PLUGIN_API KwVarselProcessor::getState (IBStream* state)
{
	const KwStateEntry pan {kPanParamId, panValue ()};
	return writeKwVarselState (state, &pan, 1) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API KwVarselProcessor::setState (IBStream* state)
{
	KwVarselStateReader reader (state);
	KwStateEntry entry {};
	// The first entry is "Pan", whatever its id. Nothing changes unless it
	// was read whole; restorePanValue ignores values that are not finite.
	if (reader.count () >= 1 && reader.next (entry))
		restorePanValue (entry.value);
	return kResultOk;
}

tresult PLUGIN_API KwVarselProcessor::process (ProcessData& data)
{
	// A restored value comes first: the host's queues of this block are newer.
	double pending = pendingValue.exchange (kNoValue, std::memory_order_acquire);
	if (!std::isnan (pending))
		takePanValue (pending);

	if (IParameterChanges* changes = data.inputParameterChanges)
	{
		int32 queueCount = changes->getParameterCount ();
		for (int32 q = 0; q < queueCount; ++q)
		{
			IParamValueQueue* queue = changes->getParameterData (q);
			if (!queue)
				continue;
			int32 offset = 0;
			ParamValue value = 0.0;
			if (queue->getPoint (queue->getPointCount () - 1, offset, value) != kResultOk)
				continue;
			if (queue->getParameterId () != kPanParamId || !std::isfinite (value))
				continue;
			takePanValue (value);
		}
	}

	const int32 numSamples = data.numSamples;
	if (!panLaw || numSamples < 1)
		return kResultOk;

	SpeakerArrangement inArr = 0;
	SpeakerArrangement outArr = 0;
	getBusArrangement (kInput, 0, inArr);
	getBusArrangement (kOutput, 0, outArr);
	if (channelCount (outArr) < 2)
		return kResultOk;

	// The host's buffers are checked before use: without both output channels
	// nothing is written; without an input the outputs are silent.
	if (data.numOutputs < 1 || !data.outputs || data.outputs[0].numChannels < 2 ||
	    !data.outputs[0].channelBuffers32 || !data.outputs[0].channelBuffers32[0] ||
	    !data.outputs[0].channelBuffers32[1])
		return kResultOk;
	Sample32* outL = data.outputs[0].channelBuffers32[0];
	Sample32* outR = data.outputs[0].channelBuffers32[1];

	// The input is reported as mono: only its first channel is read.
	const bool haveInput = channelCount (inArr) >= 1 && data.numInputs >= 1 && data.inputs &&
	                       data.inputs[0].numChannels >= 1 && data.inputs[0].channelBuffers32 &&
	                       data.inputs[0].channelBuffers32[0];
	if (!haveInput)
	{
		for (int32 i = 0; i < numSamples; ++i)
		{
			outL[i] = 0.0f;
			outR[i] = 0.0f;
		}
		previousAngle = currentAngle;
		return kResultOk;
	}
	const Sample32* in = data.inputs[0].channelBuffers32[0];

	LowPassFilter& lowPass = panLaw->lowPass;
	if (previousAngle == currentAngle)
	{
		// A constant angle: the gains and the formula are the same for every
		// sample of the block.
		const double a = currentAngle;
		const double gL = VarselLaw::eval (a);
		const double gR = VarselLaw::eval (-a);
		for (int32 i = 0; i < numSamples; ++i)
		{
			const double x = static_cast<double> (in[i]);
			panSample (a, x, lowPass.y (x), gL, gR, outL[i], outR[i]);
		}
		return kResultOk;
	}

	// A ramp from the previous angle (on sample 0) towards the current one,
	// a chunk at a time: the angles and the law's gains are worked out first,
	// in loops without dependences between their steps (the gains in runs of
	// angles that stay within one interval of the law at +a and at -a), then
	// the filter runs through the chunk.
	const double N = static_cast<double> (numSamples);
	const double from = previousAngle;
	const double to = currentAngle;
	// Dividing by a power of two and multiplying by its reciprocal, which is
	// exact, round the same quotient; the multiplication costs far less.
	const bool powerOfTwo = (numSamples & (numSamples - 1)) == 0;
	const double reciprocal = 1.0 / N;
	const bool ordered = rampInOrder (from, to, numSamples);
	VarselLaw::MirrorCursor law;
	constexpr int32 kChunk = 128;
	double angles[kChunk];
	double gL[kChunk];
	double gR[kChunk];
	for (int32 start = 0; start < numSamples; start += kChunk)
	{
		const int32 count = numSamples - start < kChunk ? numSamples - start : kChunk;
		for (int32 j = 0; j < count; ++j)
		{
			const double s = static_cast<double> (start + j);
			const double sum = (N - s) * from + s * to;
			angles[j] = powerOfTwo ? sum * reciprocal : sum / N;
		}
		law.eval (count, angles, gL, gR, ordered);
		const Sample32* chunkIn = in + start;
		Sample32* chunkL = outL + start;
		Sample32* chunkR = outR + start;
		for (int32 j = 0; j < count; ++j)
		{
			const double x = static_cast<double> (chunkIn[j]);
			panSample (angles[j], x, lowPass.y (x), gL[j], gR[j], chunkL[j], chunkR[j]);
		}
	}
	previousAngle = currentAngle;
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
