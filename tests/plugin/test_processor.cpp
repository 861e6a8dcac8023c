// The audio processor, driven directly.
#include "kwvarsel.h"
#include "kwvarsel_ids.h"
#include "kwvarsel_processor.h"

#include "kwhost.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The fixture sets the processor up at this rate and the reference filters are built with it. Both
// must agree, because the filter's coefficients depend on the rate and the outputs are compared
// bit by bit.
const double kRate = 48000;
// Extra gain of the filtered channel only; expectBlock leaves it out wherever a channel is
// unfiltered.
const double G = VarselLaw::gain;

// The bits of a sample, so that the sign of zero counts as well.
uint32_t bitsOf (float v)
{
	uint32_t bits = 0;
	// Copying the bytes reads the representation without the undefined behaviour of a pointer
	// cast. As floats, 0.0f and -0.0f compare equal; their bits differ.
	std::memcpy (&bits, &v, sizeof bits);
	return bits;
}

// The angles of a ramp of n samples from a to b.
std::vector<double> rampAngles (double a, double b, int n)
{
	std::vector<double> angles;
	// Sample 0 sits on the old angle and the last sample stops one step short of the new one,
	// which the next block reaches. From 0 to 90 in 4 samples this gives 0, 22.5, 45, 67.5. The
	// order of the operations matters: another formula for the same line could round differently
	// and break the bitwise comparisons.
	for (int i = 0; i < n; ++i)
		angles.push_back (((n - i) * a + i * b) / n);
	return angles;
}

// Gives each test an active processor at the centre, 0 degrees, with a filter that has seen
// nothing. Angle and filter state carry over from one run to the next, so a test that uses a
// reference filter calls expectBlock after each run and before the following one: the block is
// reused, and the reference has to see the same input in the same order.
class Processor : public ::testing::Test
{
protected:
	// The order is initialise, set up, activate. A fatal failure here skips the test body, but
	// TearDown still runs, so the pointer is assigned before the first assertion.
	void SetUp () override
	{
		proc = new KwVarselProcessor;
		ASSERT_EQ (proc->initialize (nullptr), kResultOk);
		ProcessSetup setup {kRealtime, kSample32, 512, kRate};
		ASSERT_EQ (proc->setupProcessing (setup), kResultOk);
		ASSERT_EQ (proc->setActive (true), kResultOk);
	}
	// Undoes SetUp in reverse order. The release gives up the reference that came with new.
	void TearDown () override
	{
		proc->setActive (false);
		proc->terminate ();
		proc->release ();
	}

	// Runs one block of n samples of `input`, with a "Pan" change to `value`
	// unless it is NaN.
	void run (int32 n, double value = std::numeric_limits<double>::quiet_NaN (), float input = 0.5f)
	{
		// The inputs are written after the block is prepared for n samples, and n may not exceed
		// the 512 the fixture's block and setup allow. A failed assertion in here ends only this
		// method, not the calling test.
		block.prepare (n);
		// A sawtooth of seven steps, from a seventh of the input up to the whole of it, so
		// neighbouring samples differ and a shifted or repeated sample shows up.
		for (int32 i = 0; i < n; ++i)
			block.input (0)[i] = input * static_cast<float> (1 + i % 7) / 7.0f;
		// As NaN means "no change" here, a test that wants to send NaN itself has to fill the
		// block by hand, as IgnoredChanges does.
		if (!std::isnan (value))
			block.changes ().addPoint (kPanParamId, 0, value);
		ASSERT_EQ (proc->process (block.data ()), kResultOk);
	}

	// What the block should hold for the angles given per sample, with a
	// reference filter that has seen the same input.
	void expectBlock (const std::vector<double>& angles, LowPassFilter& ref)
	{
		for (size_t i = 0; i < angles.size (); ++i)
		{
			double a = angles[i];
			double x = block.input (0)[i];
			// The reference advances on each sample, also where its output goes unused between -30
			// and 30 degrees. A ramp that crosses 30 degrees therefore meets a filter that already
			// has the history of the input.
			double lp = ref.y (x);
			double gL = VarselLaw::eval (a);
			// The right gain is the left one's law at the mirrored angle.
			double gR = VarselLaw::eval (-a);
			// Beyond 30 degrees to a side, the far channel takes the filtered input and the extra
			// gain. At 45 degrees the left is lp * (eval (45) * G) and the right is x * eval
			// (-45). The comparisons are strict, so exactly -30 and 30 are unfiltered. The
			// brackets around the gain product fix the rounding and belong to the expected result.
			double L = a < -30 ? x * gL : a > 30 ? lp * (gL * G) : gL * x;
			double R = a < -30 ? lp * (gR * G) : a > 30 ? x * gR : x * gR;
			// The reference works in double and rounds to float once, at the end; rounding earlier
			// could change the last bit.
			EXPECT_EQ (bitsOf (block.output (0)[i]), bitsOf (static_cast<float> (L)))
			    << "sample " << i << " angle " << a << ": " << block.output (0)[i] << " for " << L;
			EXPECT_EQ (bitsOf (block.output (1)[i]), bitsOf (static_cast<float> (R)))
			    << "sample " << i << " angle " << a << ": " << block.output (1)[i] << " for " << R;
		}
	}

	KwVarselProcessor* proc = nullptr;
	kwhost::ProcessBlock block {512};
};

// A "Pan" value and the angle it must give, written out as value * 180 - 90: 0.8 gives 54.
struct ConstantCase
{
	double value;
	double angle;
};

class ProcessorConstant : public Processor, public ::testing::WithParamInterface<ConstantCase>
{
};

// Checks the block that ramps from the centre to the angle, then a constant block at the angle.
// The same reference runs through both, so the filter's state has to survive the block boundary.
TEST_P (ProcessorConstant, MatchesTheLawAtTheAngle)
{
	LowPassFilter ref (kRate, 1000);
	run (16, GetParam ().value); // the ramp towards the angle
	std::vector<double> ramp;
	for (int i = 0; i < 16; ++i)
		ramp.push_back (((16.0 - i) * 0.0 + i * GetParam ().angle) / 16.0);
	expectBlock (ramp, ref);
	run (64);
	expectBlock (std::vector<double> (64, GetParam ().angle), ref);
}

// Covers the centre, both ends, the two switching angles of -30 and 30, and filtered angles on
// both sides.
INSTANTIATE_TEST_SUITE_P (Angles, ProcessorConstant,
                          ::testing::Values (ConstantCase {0.5, 0}, ConstantCase {0.0, -90},
                                             ConstantCase {1.0, 90}, ConstantCase {1.0 / 3.0, -30},
                                             ConstantCase {2.0 / 3.0, 30}, ConstantCase {0.25, -45},
                                             ConstantCase {0.8, 54}, ConstantCase {0.1, -72}));

// Uses literal gains instead of the law's own evaluation, so an error shared by the processor and
// expectBlock would still show. The first run of each pair only brings the angle to its target;
// the second is the one looked at.
TEST_F (Processor, KnownOutputsAtCentreAndEdges)
{
	run (8, 0.5);
	run (8);
	for (int i = 0; i < 8; ++i)
	{
		double x = block.input (0)[i];
		EXPECT_EQ (block.output (0)[i], static_cast<float> (0.56811975 * x));
		EXPECT_EQ (block.output (1)[i], static_cast<float> (x * 0.56811975));
	}
	// In doubles, 1.0 / 3.0 * 180 rounds to exactly 60, so the angle is exactly -30. The left gain
	// is then the knot value 1.0 and the right one the knot value at 30, which is 0.0.
	run (8, 1.0 / 3.0); // -30 degrees: unfiltered on both sides
	run (8);
	for (int i = 0; i < 8; ++i)
	{
		EXPECT_EQ (block.output (0)[i], block.input (0)[i]);
		EXPECT_EQ (block.output (1)[i], 0.0f);
	}
}

// The block that brings the change does not reach 90 itself: it ends at 67.5, and the next block
// starts at 90 and stays there.
TEST_F (Processor, RampAcrossOneBlockThenConstant)
{
	LowPassFilter ref (kRate, 1000);
	run (4, 1.0);
	expectBlock ({0, 22.5, 45, 67.5}, ref);
	run (4);
	expectBlock ({90, 90, 90, 90}, ref);
}

struct RampCase
{
	const char* what;
	double from;
	double to;
	int32 length;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the description for a
// failing case instead of the bytes of the struct.
void PrintTo (const RampCase& c, std::ostream* os)
{
	*os << c.what;
}

class ProcessorRamp : public Processor, public ::testing::WithParamInterface<RampCase>
{
};

// Three blocks share one reference filter: from the centre to the start value, the ramp under
// test, then five samples that must rest on the end angle.
TEST_P (ProcessorRamp, EverySampleFollowsTheLaw)
{
	const RampCase& c = GetParam ();
	// The angles of the values as the parameter computes them.
	const double from = c.from * 180.0 - 90.0;
	// Must repeat the processor's arithmetic operation for operation, since some cases differ only
	// in the last digits of the angle.
	const double to = c.to * 180.0 - 90.0;
	LowPassFilter ref (kRate, 1000);
	run (8, c.from);
	expectBlock (rampAngles (0.0, from, 8), ref);
	run (c.length, c.to);
	expectBlock (rampAngles (from, to, c.length), ref);
	run (5);
	expectBlock (std::vector<double> (5, to), ref);
}

// Ramps just across 5 degrees, a knot: between values a few doubles apart,
// too close for the ramp to be known to keep its order, and between values
// 10^-11 apart, close but known to keep it.
const double kAtFive = 95.0 / 180.0;
// The value `steps` doubles above the one at 5 degrees (below when negative).
double aroundFive (int steps)
{
	// Doubles near this value are about 1.1e-16 apart, which makes one step about 2e-14 degrees.
	// From three steps below to three above is then some 1.2e-13 degrees; over 255 samples each
	// one moves by less than the spacing of doubles at 5 degrees, so rounding decides the order of
	// neighbours.
	double v = kAtFive;
	for (int i = 0; i < steps; ++i)
		v = std::nextafter (v, 2.0);
	for (int i = 0; i > steps; --i)
		v = std::nextafter (v, -1.0);
	return v;
}

// The lengths sit around the chunk of 128 samples: one below, one equal, one a single sample over,
// and 509 as three chunks and a tail of 125. All stay within the fixture's 512. With 6 samples
// from -30 to +30 the angles are -30, -20 and so on up to 20, each one a knot. The last case is
// given in hexadecimal because its two ends are only a few doubles apart.
INSTANTIATE_TEST_SUITE_P (
    Ramps, ProcessorRamp,
    ::testing::Values (RampCase {"the whole table in an odd block, a knot or more a sample", 0.0, 1.0, 37},
                       RampCase {"the whole table back, chunks and a tail", 1.0, 0.0, 509},
                       RampCase {"the whole table in a power-of-two block", 0.0, 1.0, 64},
                       RampCase {"one sample past a chunk", 0.25, 0.75, 129},
                       RampCase {"exactly one chunk", 0.75, 0.25, 128},
                       RampCase {"slowly on one side", 0.6, 0.9, 500},
                       RampCase {"-30 to +30, a knot on every sample", 1.0 / 3.0, 2.0 / 3.0, 6},
                       RampCase {"one sample", 0.1, 0.9, 1},
                       RampCase {"two samples", 0.9, 0.1, 2},
                       RampCase {"a few doubles across 5 degrees", aroundFive (-3), aroundFive (3), 255},
                       RampCase {"a few doubles back across 5 degrees", aroundFive (4), aroundFive (-4), 300},
                       RampCase {"a hair across 5 degrees", kAtFive - 1e-11, kAtFive + 1e-11, 256},
                       RampCase {"a hair back across 5 degrees", kAtFive + 1e-11, kAtFive - 1e-11, 333},
                       RampCase {"back and forth across -80 degrees", 0x1.c71c71c71c6fep-5, 0x1.c71c71c71c723p-5, 52}));

// Guards the table above: if rampInOrder changed its answer for these ramps, the cases would still
// pass but would no longer cover both answers.
TEST (ProcessorRampCases, TheSmallRampsCrossTheKnotOnBothPaths)
{
	auto angle = [] (double value) { return value * 180.0 - 90.0; };
	const double below = angle (aroundFive (-3)), above = angle (aroundFive (3));
	const double hairBelow = angle (kAtFive - 1e-11), hairAbove = angle (kAtFive + 1e-11);
	EXPECT_TRUE (below < 5.0 && above > 5.0);
	EXPECT_TRUE (hairBelow < 5.0 && hairAbove > 5.0);
	EXPECT_FALSE (KwVarselProcessor::rampInOrder (below, above, 255));
	EXPECT_TRUE (KwVarselProcessor::rampInOrder (hairBelow, hairAbove, 256));
}

// The answer is one-sided. True promises that no sample steps backwards, and this is checked
// sample by sample; false only means the order is not certain, so those ramps are counted and
// skipped.
TEST (ProcessorRampOrder, RampsSaidToBeInOrderAreInOrder)
{
	// Steps of every size down to the last digits, from angles across the
	// table, at several lengths; both answers must come up.
	int inOrder = 0;
	int notSure = 0;
	for (double from : {-90.0, -80.000000000000043, -30.0, -5.3, 0.0, 1e-300, 5.0, 47.1, 89.9, 90.0})
		for (int e = 0; e <= 60; ++e)
			for (double sign : {-1.0, 1.0})
			{
				// The distance halves from 180 degrees down to 180 / 2^60, about 1.6e-16. At the
				// larger start angles the smallest steps vanish in rounding and leave both ends
				// equal; the next line drops those.
				const double to = from + sign * std::ldexp (180.0, -e);
				if (to < -90.0 || to > 90.0 || to == from)
					continue;
				for (int32 n : {1, 2, 3, 52, 255, 256, 512, 4096})
				{
					if (!KwVarselProcessor::rampInOrder (from, to, n))
					{
						++notSure;
						continue;
					}
					++inOrder;
					// Equal neighbours are allowed, only a step against the ramp's direction
					// fails. A ramp of one sample has no neighbours and passes as it is.
					const std::vector<double> angles = rampAngles (from, to, n);
					for (int32 i = 1; i < n; ++i)
						ASSERT_FALSE (sign > 0 ? angles[i] < angles[i - 1] : angles[i] > angles[i - 1])
						    << from << " to " << to << " in " << n << ", sample " << i;
				}
			}
	// Without these two counts the test would also pass for a function that gave the same answer
	// to everything.
	EXPECT_GT (inOrder, 0);
	EXPECT_GT (notSure, 0);
	// This ramp crosses -80 degrees, comes back and crosses again.
	const double from = -80.000000000000043, to = -79.999999999999986;
	// The ends are four doubles apart and are spread over 52 samples, so the rounded sums wobble:
	// sample 26 is at or above -80 and sample 27 is below it again. The pan law's tests feed the
	// same ramp to the mirror cursor as unordered.
	const std::vector<double> angles = rampAngles (from, to, 52);
	EXPECT_TRUE (angles[26] >= -80.0 && angles[27] < -80.0);
	EXPECT_FALSE (KwVarselProcessor::rampInOrder (from, to, 52));
	// An ordinary ramp, about 0.2 degrees a sample, has to be recognised as ordered.
	EXPECT_TRUE (KwVarselProcessor::rampInOrder (-54.0, 54.0, 512));
}

// The value is taken at once, but a block without samples must not use up the ramp: the following
// block still starts at 0 although panValue already reports 1.0. The 7.0 is a marker that shows
// nothing was written.
TEST_F (Processor, EmptyBlockTakesTheChangeAndTheNextBlockRamps)
{
	LowPassFilter ref (kRate, 1000);
	block.prepare (0);
	block.output (0)[0] = 7.0f;
	block.changes ().addPoint (kPanParamId, 0, 1.0);
	EXPECT_EQ (proc->process (block.data ()), kResultOk);
	EXPECT_EQ (block.output (0)[0], 7.0f);
	EXPECT_DOUBLE_EQ (proc->panValue (), 1.0);
	run (4);
	expectBlock ({0, 22.5, 45, 67.5}, ref);
}

// Each queue moves the current angle to the previous one and sets a new current one. Here 0
// becomes 45, then 90, so the ramp runs from 45 to 90 and the jump from 0 to 45 is not smoothed.
TEST_F (Processor, TwoQueuesInOneBlockRampFromTheFirstNewAngle)
{
	LowPassFilter ref (kRate, 1000);
	run (4, 0.5);
	expectBlock ({0, 0, 0, 0}, ref);
	block.prepare (4);
	for (int32 i = 0; i < 4; ++i)
		block.input (0)[i] = 0.25f;
	int32 index = 0;
	block.changes ().addQueue (kPanParamId)->addPoint (0, 0.75, index);
	block.changes ().addQueue (kPanParamId)->addPoint (0, 1.0, index);
	ASSERT_EQ (proc->process (block.data ()), kResultOk);
	expectBlock ({45, 56.25, 67.5, 78.75}, ref);
}

// Unlike two queues, two points in one queue shift the angle once. If the first point counted too,
// the ramp would run from -90 to 90 and give -90, -45, 0, 45.
TEST_F (Processor, OnlyTheLastPointOfAQueueCounts)
{
	LowPassFilter ref (kRate, 1000);
	block.prepare (4);
	for (int32 i = 0; i < 4; ++i)
		block.input (0)[i] = 0.25f;
	block.changes ().addPoint (kPanParamId, 0, 0.0);
	block.changes ().addPoint (kPanParamId, 2, 1.0);
	ASSERT_EQ (proc->process (block.data ()), kResultOk);
	expectBlock ({0, 22.5, 45, 67.5}, ref);
}

// Infinity is dropped like NaN and not clamped to an end of the range. The angle therefore stays
// at the centre for the whole block.
TEST_F (Processor, IgnoredChanges)
{
	LowPassFilter ref (kRate, 1000);
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	const double inf = std::numeric_limits<double>::infinity ();
	block.prepare (4);
	for (int32 i = 0; i < 4; ++i)
		block.input (0)[i] = 0.25f;
	block.changes ().addPoint (7, 0, 1.0);         // another parameter
	block.changes ().addPoint (kPanParamId, 0, nan); // not a number
	int32 index = 0;
	block.changes ().addQueue (kPanParamId)->addPoint (0, inf, index);
	ASSERT_EQ (proc->process (block.data ()), kResultOk);
	expectBlock ({0, 0, 0, 0}, ref);
	EXPECT_DOUBLE_EQ (proc->panValue (), 0.5);
}

TEST_F (Processor, ValuesOutsideTheRangeAreClamped)
{
	LowPassFilter ref (kRate, 1000);
	run (4, 1.5);
	expectBlock ({0, 22.5, 45, 67.5}, ref);
	EXPECT_DOUBLE_EQ (proc->panValue (), 1.0);
	// -3 is clamped to 0, which is -90 degrees. From 90 to -90 in two samples gives 90 and 0.
	run (2, -3.0);
	expectBlock ({90, 0}, ref);
}

TEST_F (Processor, RestoredValueRampsInTheNextBlock)
{
	LowPassFilter ref (kRate, 1000);
	// panValue reports the restored value before a block has run, while the sound gets there by a
	// ramp through the next block.
	proc->restorePanValue (0.0);
	EXPECT_DOUBLE_EQ (proc->panValue (), 0.0);
	run (4);
	expectBlock ({0, -22.5, -45, -67.5}, ref);
	run (2);
	expectBlock ({-90, -90}, ref);
	// Not a number changes nothing; out-of-range values are clamped.
	proc->restorePanValue (std::numeric_limits<double>::quiet_NaN ());
	EXPECT_DOUBLE_EQ (proc->panValue (), 0.0);
	proc->restorePanValue (7.0);
	EXPECT_DOUBLE_EQ (proc->panValue (), 1.0);
}

// The restored value counts as an earlier change in the same block. It shifts the angle first, so
// the starting angle of 0 is gone before the first sample.
TEST_F (Processor, RestoredValueComesBeforeTheBlocksOwnChanges)
{
	LowPassFilter ref (kRate, 1000);
	proc->restorePanValue (0.0);
	run (4, 1.0);
	// -90 became the previous angle, +90 the current one.
	expectBlock ({-90, -45, 0, 45}, ref);
}

TEST_F (Processor, MissingBuffers)
{
	// Without both output channels nothing is written (the outputs keep
	// 3.0); without an input the outputs are silent.
	struct Case
	{
		const char* what;
		// Takes one piece away from a block that has just been prepared. Preparing comes first in
		// each round, so a case does not inherit what the previous one removed.
		void (*spoil) (ProcessData&);
		float expected;
	};
	const Case cases[] = {
	    {"no output bus", [] (ProcessData& d) { d.numOutputs = 0; }, 3.0f},
	    {"null outputs", [] (ProcessData& d) { d.outputs = nullptr; }, 3.0f},
	    {"one output channel", [] (ProcessData& d) { d.outputs[0].numChannels = 1; }, 3.0f},
	    {"null output list", [] (ProcessData& d) { d.outputs[0].channelBuffers32 = nullptr; }, 3.0f},
	    {"null right channel", [] (ProcessData& d) { d.outputs[0].channelBuffers32[1] = nullptr; }, 3.0f},
	    {"no input bus", [] (ProcessData& d) { d.numInputs = 0; }, 0.0f},
	    {"null inputs", [] (ProcessData& d) { d.inputs = nullptr; }, 0.0f},
	    {"no input channel", [] (ProcessData& d) { d.inputs[0].numChannels = 0; }, 0.0f},
	    {"null input list", [] (ProcessData& d) { d.inputs[0].channelBuffers32 = nullptr; }, 0.0f},
	    {"null input channel", [] (ProcessData& d) { d.inputs[0].channelBuffers32[0] = nullptr; }, 0.0f},
	};
	for (const Case& c : cases)
	{
		block.prepare (8);
		for (int32 i = 0; i < 8; ++i)
			block.output (0)[i] = block.output (1)[i] = 3.0f;
		c.spoil (block.data ());
		EXPECT_EQ (proc->process (block.data ()), kResultOk) << c.what;
		for (int32 i = 0; i < 8; ++i)
		{
			EXPECT_EQ (block.output (0)[i], c.expected) << c.what;
			// Some cases have removed the outputs, the channel list or the right channel itself,
			// so the right side is read only where its pointer is still there. With one output
			// channel the pointer remains, and the marker of 3.0 is checked on both sides.
			if (block.data ().outputs && block.data ().outputs[0].channelBuffers32 &&
			    block.data ().outputs[0].channelBuffers32[1])
			{
				EXPECT_EQ (block.output (1)[i], c.expected) << c.what;
			}
		}
	}
}

// Activation clears the filter but keeps the angle: the first sample is already at -90, without a
// ramp from the centre. The new reference, which has seen no input, matches only if the
// processor's filter was reset.
TEST_F (Processor, ReactivationStartsAFreshFilter)
{
	run (32, 0.0); // far channel filtered, the filter has a state
	run (32);
	ASSERT_EQ (proc->setActive (false), kResultOk);
	ASSERT_EQ (proc->setActive (true), kResultOk);
	LowPassFilter ref (kRate, 1000);
	run (16);
	expectBlock (std::vector<double> (16, -90), ref);
}

// One processor goes through the cases in order, so each refusal is also checked against what
// earlier requests left behind. The stereo input is accepted, yet the bus goes on reporting one
// channel.
TEST (ProcessorSetup, BusArrangements)
{
	auto* proc = new KwVarselProcessor;
	ASSERT_EQ (proc->initialize (nullptr), kResultOk);
	struct Case
	{
		std::vector<SpeakerArrangement> ins, outs;
		tresult expected;
	};
	const SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
	const Case cases[] = {
	    {{mono}, {stereo}, kResultTrue},
	    {{stereo}, {stereo}, kResultTrue},
	    {{mono}, {mono}, kResultFalse},
	    {{stereo}, {mono}, kResultFalse},
	    {{mono, mono}, {stereo}, kResultFalse},
	    {{mono}, {stereo, stereo}, kResultFalse},
	    {{}, {stereo}, kResultFalse},
	    {{mono}, {}, kResultFalse},
	    {{SpeakerArr::k51}, {stereo}, kResultFalse},
	};
	for (const Case& c : cases)
	{
		const size_t index = static_cast<size_t> (&c - cases);
		std::vector<SpeakerArrangement> ins = c.ins, outs = c.outs;
		EXPECT_EQ (proc->setBusArrangements (ins.empty () ? nullptr : ins.data (), static_cast<int32> (ins.size ()),
		                                     outs.empty () ? nullptr : outs.data (), static_cast<int32> (outs.size ())),
		           c.expected);
		// Whatever was asked, the processor reports a mono input and a stereo
		// output, and the buses' information says the same (after a refused
		// request too, a stereo input accepted before it included).
		SpeakerArrangement arr = 0;
		BusInfo info {};
		EXPECT_EQ (proc->getBusArrangement (kInput, 0, arr), kResultOk);
		EXPECT_EQ (arr, mono);
		ASSERT_EQ (proc->getBusInfo (kAudio, kInput, 0, info), kResultTrue);
		EXPECT_EQ (info.channelCount, 1) << "after case " << index;
		EXPECT_EQ (proc->getBusArrangement (kOutput, 0, arr), kResultOk);
		EXPECT_EQ (arr, stereo);
		ASSERT_EQ (proc->getBusInfo (kAudio, kOutput, 0, info), kResultTrue);
		EXPECT_EQ (info.channelCount, 2);
	}
	SpeakerArrangement arr = 0;
	EXPECT_EQ (proc->getBusArrangement (static_cast<BusDirection> (5), 0, arr), kResultFalse);
	EXPECT_EQ (proc->canProcessSampleSize (kSample32), kResultTrue);
	EXPECT_EQ (proc->canProcessSampleSize (kSample64), kResultFalse);
	proc->terminate ();
	proc->release ();
}

// The arrangement is changed while the processor is inactive. The second channel holds 100, far
// above the first, so the smallest leak into the outputs would show.
TEST_F (Processor, AnAcceptedStereoInputIsReadAsMono)
{
	ASSERT_EQ (proc->setActive (false), kResultOk);
	SpeakerArrangement in = SpeakerArr::kStereo, out = SpeakerArr::kStereo;
	ASSERT_EQ (proc->setBusArrangements (&in, 1, &out, 1), kResultTrue);
	ASSERT_EQ (proc->setActive (true), kResultOk);
	// A host that took the stereo input sends two channels: only the first is
	// read, at the centre here.
	kwhost::ProcessBlock stereoBlock (16, 2, 2);
	stereoBlock.prepare (16);
	for (int32 i = 0; i < 16; ++i)
	{
		stereoBlock.input (0)[i] = 0.25f * static_cast<float> (i % 5);
		stereoBlock.input (1)[i] = 100.0f;
	}
	ASSERT_EQ (proc->process (stereoBlock.data ()), kResultOk);
	const double g = VarselLaw::eval (0.0);
	for (int32 i = 0; i < 16; ++i)
	{
		const double x = stereoBlock.input (0)[i];
		EXPECT_EQ (bitsOf (stereoBlock.output (0)[i]), bitsOf (static_cast<float> (g * x))) << i;
		EXPECT_EQ (bitsOf (stereoBlock.output (1)[i]), bitsOf (static_cast<float> (x * g))) << i;
	}
}

// The second call to initialize has its result left unchecked on purpose of the bus counts below,
// which must still be one input and one output.
TEST (ProcessorSetup, BusesNamesAndControllerClass)
{
	auto* proc = new KwVarselProcessor;
	ASSERT_EQ (proc->initialize (nullptr), kResultOk);
	// A second initialisation without a host context adds no buses.
	proc->initialize (nullptr);
	ASSERT_EQ (proc->getBusCount (kAudio, kInput), 1);
	ASSERT_EQ (proc->getBusCount (kAudio, kOutput), 1);
	EXPECT_EQ (proc->getBusCount (kEvent, kInput), 0);
	BusInfo in {}, out {};
	ASSERT_EQ (proc->getBusInfo (kAudio, kInput, 0, in), kResultTrue);
	ASSERT_EQ (proc->getBusInfo (kAudio, kOutput, 0, out), kResultTrue);
	EXPECT_EQ (kwhost::toUtf8 (in.name), "Mono In");
	EXPECT_EQ (kwhost::toUtf8 (out.name), "Stereo Out");
	EXPECT_EQ (in.channelCount, 1);
	EXPECT_EQ (out.channelCount, 2);
	EXPECT_EQ (in.busType, kMain);
	EXPECT_EQ (in.flags, static_cast<uint32> (BusInfo::kDefaultActive));
	TUID cid;
	ASSERT_EQ (proc->getControllerClassId (cid), kResultTrue);
	EXPECT_EQ (FUID::fromTUID (cid), KwVarselControllerUID);
	proc->terminate ();
	proc->release ();
}

// The filter's feedback coefficient is (t - 1) / (t + 1) with t = tan (pi * 1000 / rate), and its
// size must stay below 1. At 2000.5 Hz it is about 0.999. At 1500 Hz t is about -1.73 and the
// coefficient about 3.7, so the output would leave the range of a float in under a hundred
// samples.
TEST (ProcessorSetup, RatesAreRefusedBySetupAndAcceptedRatesActivate)
{
	auto* proc = new KwVarselProcessor;
	ASSERT_EQ (proc->initialize (nullptr), kResultOk);
	struct Case
	{
		double rate;
		bool accepted;
	};
	const double inf = std::numeric_limits<double>::infinity ();
	// At or below twice the filter's cutoff (2000 Hz) the filter would be
	// unstable; a host hears of it from setupProcessing, not from setActive.
	const Case cases[] = {
	    {22050, true},      {32000, true},     {44100, true},      {48000, true},
	    {88200, true},      {96000, true},     {192000, true},     {384000, true},
	    {1234.5678, false}, {12345.678, true}, {123456.78, true},  {1234567.8, true},
	    {2000.5, true},     {2000, false},     {1999.5, false},    {1500, false},
	    {0, false},         {-44100, false},   {inf, false},       {-inf, false},
	    {std::numeric_limits<double>::quiet_NaN (), false},
	};
	kwhost::ProcessBlock block (256);
	for (const Case& c : cases)
	{
		ProcessSetup setup {kRealtime, kSample32, 256, c.rate};
		EXPECT_EQ (proc->setupProcessing (setup), c.accepted ? kResultOk : kResultFalse) << c.rate;
		// Whether or not the rate was taken, the processor activates (at the
		// last rate it took) and its output stays finite, the filtered far
		// channel included.
		ASSERT_EQ (proc->setActive (true), kResultOk) << c.rate;
		// Value 0.0 is -90 degrees, which sends the right channel through the filter. Four blocks,
		// 1024 samples, give an unstable filter ample time to grow beyond float.
		for (int blockIndex = 0; blockIndex < 4; ++blockIndex)
		{
			block.prepare (256);
			for (int32 i = 0; i < 256; ++i)
				block.input (0)[i] = (i % 2 ? 0.5f : -0.5f);
			block.changes ().addPoint (kPanParamId, 0, 0.0);
			ASSERT_EQ (proc->process (block.data ()), kResultOk);
			for (int32 i = 0; i < 256; ++i)
			{
				ASSERT_TRUE (std::isfinite (block.output (0)[i])) << c.rate << " sample " << i;
				ASSERT_TRUE (std::isfinite (block.output (1)[i])) << c.rate << " sample " << i;
			}
		}
		// Deactivates before the next round calls setupProcessing again.
		EXPECT_EQ (proc->setActive (false), kResultOk) << c.rate;
	}
	ProcessSetup wide {kRealtime, kSample64, 512, 48000};
	EXPECT_EQ (proc->setupProcessing (wide), kResultFalse);
	proc->terminate ();
	proc->release ();
}

// A refused setup must not store its rate. If it did, the filter made on activation would have
// other coefficients and the right channel at -90 degrees would differ from the reference at 48000
// Hz.
TEST_F (Processor, ARefusedRateLeavesTheSetupAsItWas)
{
	run (32, 0.0);
	run (32);
	ASSERT_EQ (proc->setActive (false), kResultOk);
	ProcessSetup low {kRealtime, kSample32, 512, 1234.5678};
	ASSERT_EQ (proc->setupProcessing (low), kResultFalse);
	ASSERT_EQ (proc->setActive (true), kResultOk);
	// A fresh filter at the rate taken before.
	LowPassFilter ref (kRate, 1000);
	run (16);
	expectBlock (std::vector<double> (16, -90), ref);
}

// Without setup and activation, process still succeeds and takes the parameter change, but leaves
// the output alone, as the marker of 5.0 shows.
TEST (ProcessorSetup, BeforeActivationOnlyChangesAreTaken)
{
	auto* proc = new KwVarselProcessor;
	ASSERT_EQ (proc->initialize (nullptr), kResultOk);
	kwhost::ProcessBlock block (8);
	block.prepare (8);
	block.output (0)[0] = 5.0f;
	block.changes ().addPoint (kPanParamId, 0, 0.25);
	EXPECT_EQ (proc->process (block.data ()), kResultOk);
	EXPECT_EQ (block.output (0)[0], 5.0f);
	EXPECT_DOUBLE_EQ (proc->panValue (), 0.25);
	proc->terminate ();
	proc->release ();
}

} // namespace
