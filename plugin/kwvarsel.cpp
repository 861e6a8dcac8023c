#include "kwvarsel.h"

#include "base/source/fstring.h"
#include "pluginterfaces/base/conststringtable.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

#include "kwvarsel_ids.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------
// Low-pass filter

LowPassFilter::LowPassFilter (double sampleRate, double cutoff) : y1 (0.0), x1 (0.0)
{
	// c is the cotangent of w, as in a bilinear transform with prewarping, and a1 comes to (1 - c)
	// / (1 + c). For a cutoff of 1000 at a sample rate of 48000, c is about 15.26, b0 about 0.0615
	// and a1 about -0.877. The cutoff must stay below half the sample rate, where w reaches pi /
	// 2.
	double w = (cutoff * M_PI) / sampleRate;
	double c = 1.0 / std::tan (w);
	b0 = 1.0 / (c + 1.0);
	a1 = b0 / (1.0 / (1.0 - c));
}

// ---------------------------------------------------------------------------
// Pan law

const double VarselLaw::gain = 1.125214;

// clang-format off
const double VarselLaw::x[VarselLaw::n] = {
	-90, -85, -80, -75, -70, -65, -60, -55, -50, -45, -40, -35, -30,
	-25, -20, -15, -10, -5, 0, 5, 10, 15, 20, 25, 30,
	35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90,
};

// Entry k of y, b, c and d serves the interval from x[k]: with t = u - x[k] the curve is y + b*t +
// c*t*t + d*t*t*t. For k = 0 and t = 5 that is 1.25527 + 0.00309 - 0.00012 - 0.00039 = 1.25785,
// which is y[1]. The pieces join only while the four tables match, so change them together.
const double VarselLaw::y[VarselLaw::n] = {
	1.25527334, 1.25785167, 1.25837292, 1.25451374, 1.24246863, 1.23427551,
	1.20989219, 1.19022874, 1.16331426, 1.13156277, 1.09493786, 1.04994239,
	1.0, 0.9452279, 0.88022947, 0.81117791, 0.73730384, 0.65459443,
	0.56811975, 0.47562012, 0.38096057, 0.28612426, 0.189724, 0.09214558,
	0.0, -0.08790263, -0.1716465, -0.24977303, -0.32150543, -0.38441918,
	-0.43982388, -0.49493144, -0.53047558, -0.56438969, -0.58510116, -0.59554456,
	-0.6000523,
};

const double VarselLaw::b[VarselLaw::n] = {
	0.0006174875, 0.0003363955, -0.0001033227, -0.0019258607, -0.0017358089, -0.0032738435,
	-0.0047146797, -0.0042954963, -0.0060500944, -0.0067037112, -0.008160902, -0.0096249081,
	-0.0103021818, -0.0119950566, -0.0135799073, -0.0141153087, -0.0157142412, -0.0169778145,
	-0.0178849542, -0.0188669551, -0.0189427308, -0.0190596405, -0.0195606487, -0.0190849673,
	-0.0179338826, -0.0172084337, -0.0162202831, -0.0150326713, -0.0135643874, -0.0114974718,
	-0.0114367979, -0.0090626896, -0.0067034604, -0.0057984191, -0.0028782117, -0.0013816548,
	-0.0005658575,
};

const double VarselLaw::c[VarselLaw::n] = {
	-4.875459e-06, -5.134292e-05, -3.660072e-05, -0.0003279069, 0.0003659172, -0.0006735242,
	0.0003853569, -0.0003015203, -4.939935e-05, -8.132402e-05, -0.0002101141, -8.268709e-05,
	-5.276765e-05, -0.0002858073, -3.116284e-05, -7.591743e-05, -0.0002438691, -8.845585e-06,
	-0.0001725823, -2.381784e-05, 8.662698e-06, -3.204464e-05, -6.8157e-05, 0.0001632933,
	6.692369e-05, 7.816608e-05, 0.000119464, 0.0001180583, 0.0001755985, 0.0002377846,
	-0.0002256499, 0.0007004715, -0.0002286257, 0.0004096339, 0.0001744075, 0.0001249038,
	3.825562e-05,
};

const double VarselLaw::d[VarselLaw::n] = {
	-3.097831e-06, 9.828137e-07, -1.942041e-05, 4.625494e-05, -6.929609e-05, 7.059207e-05,
	-4.579181e-05, 1.680806e-05, -2.128311e-06, -8.586007e-06, 8.495136e-06, 1.99463e-06,
	-1.553598e-05, 1.69763e-05, -2.98364e-06, -1.119678e-05, 1.566823e-05, -1.091578e-05,
	9.917633e-06, 2.165369e-06, -2.713823e-06, -2.40749e-06, 1.543002e-05, -6.424638e-06,
	7.494924e-07, 2.753198e-06, -9.371505e-08, 3.836011e-06, 4.145744e-06, -3.089563e-05,
	6.174142e-05, -6.193981e-05, 4.255064e-05, -1.568176e-05, -3.300246e-06, -5.776549e-06,
	-5.776549e-06,
};
// clang-format on

VarselLaw::VarselLaw (double sampleRate) : lowPass (sampleRate, 1000) {}

// Bisects for the last knot at or below u: 7 gives 19, since x[19] is 5 and x[20] is 10. Values
// below -90 give 0 and values from 90 up give n - 1.
int VarselLaw::search (double u)
{
	int lo = 0;
	int hi = n;
	while (hi > lo + 1)
	{
		int mid = (lo + hi) / 2;
		if (x[mid] > u)
			hi = mid;
		else
			lo = mid;
	}
	return lo;
}

void VarselLaw::spline_eval (int count, double* in, double* out)
{
	if (count < 1)
		return;
	for (int i = 0; i < count; ++i)
		out[i] = in[i];
	// The interval found for one value is where the next value's look-up
	// starts; every call starts at the first interval.
	int k = 0;
	for (int i = 0; i < count; ++i)
	{
		double u = out[i];
		k = knotFor (u, k);
		out[i] = cubic (k, u);
	}
}

VarselLaw::Spans::Spans ()
{
	const double inf = std::numeric_limits<double>::infinity ();
	// Each interval ends just below the next knot, except the first, which
	// keeps its right end; the second starts just above it.
	for (int k = 0; k < n; ++k)
	{
		// The exception shows at -85, which stays in interval 0 here although search gives 1. Any
		// later knot belongs to the interval it starts, so -80 is in interval 2.
		lowest[k] = k == 0 ? -inf : k == 1 ? std::nextafter (x[1], inf) : x[k];
		highest[k] = k == n - 1 ? inf : k == 0 ? x[1] : std::nextafter (x[k + 1], -inf);
	}
}

// Filled at start-up from x, whose constant values are in place before any constructor runs.
const VarselLaw::Spans VarselLaw::spans;

// kPlus and kMinus outlive the call, so a block that goes on near the last one can keep its
// intervals. The angles must not share memory with plus, because plus[j] is written before
// angles[j] is read for minus. Set ordered only when the angles rise or fall throughout, as the
// bisection relies on it.
void VarselLaw::MirrorCursor::eval (int count, const double* angles, double* plus, double* minus,
                                    bool ordered)
{
	int i = 0;
	while (i < count)
	{
		const double first = angles[i];
		if (!inSpan (kPlus, first))
			kPlus = firstKnotFor (first);
		if (!inSpan (kMinus, -first))
			kMinus = firstKnotFor (-first);
		// The run: the first angle and the ones right after it that both
		// intervals serve (-a lies in [lo, hi] when a lies in [-hi, -lo]).
		// When the angles are in order, those after the first are inside up
		// to a point and outside beyond it, so that point can be found by
		// bisection.
		const double low = std::max (spans.lowest[kPlus], -spans.highest[kMinus]);
		// At 7 the intervals start at 5 and -10, so the run takes angles strictly between 5 and
		// 10. At 5 the mirrored interval starts at -5, so low and high are both 5.
		const double high = std::min (spans.highest[kPlus], -spans.lowest[kMinus]);
		auto inside = [low, high] (double u) { return low <= u && u <= high; };
		const double* next = angles + i + 1;
		const double* last = angles + count;
		// The search begins after the first angle, so end is at least i + 1 and the outer loop
		// always advances.
		const int end = static_cast<int> (
		    (ordered ? std::partition_point (next, last, inside) : std::find_if_not (next, last, inside)) -
		    angles);
		const Cubic p = cubicOf (kPlus);
		const Cubic m = cubicOf (kMinus);
		for (int j = i; j < end; ++j)
		{
			plus[j] = p.at (angles[j]);
			minus[j] = m.at (-angles[j]);
		}
		i = end;
	}
}

// ---------------------------------------------------------------------------
// Self-test

namespace Steinberg {
namespace Vst {

// A step count of 0 makes the range continuous, and the plain default of 0 is 0.5 when normalised.
RangeParameter* newPanParameter ()
{
	const ConstStringTable* strings = ConstStringTable::instance ();
	return new RangeParameter (strings->getString ("Pan"), kPanParamId, strings->getString (""),
	                           -90, 90, 0, 0,
	                           ParameterInfo::kCanAutomate | ParameterInfo::kIsList, kRootUnitId);
}

const FUID KwVarselTestFactory::cid (0x74731DBC, 0x99E64A00, 0x91362418, 0xE7301087);

FUnknown* KwVarselTestFactory::createInstance (void* /*context*/)
{
	return static_cast<ITestFactory*> (new KwVarselTestFactory);
}

// Returns kResultOk even when no test is added, as with a context that offers no plug provider.
tresult PLUGIN_API KwVarselTestFactory::createTests (FUnknown* context, ITestSuite* parentSuite)
{
	if (!context || !parentSuite)
		return kResultOk;
	ITestPlugProvider* provider = nullptr;
	if (context->queryInterface (ITestPlugProvider::iid, reinterpret_cast<void**> (&provider)) !=
	        kResultOk ||
	    !provider)
		return kResultOk;
	auto* test = new KwVarselTest (provider);
	// The suite takes a reference of its own.
	parentSuite->addTest ("KwVarselTest", test);
	test->release ();
	provider->release ();
	return kResultOk;
}

KwVarselTest::KwVarselTest (ITestPlugProvider* provider) : provider (provider)
{
	if (provider)
		provider->addRef ();
}

KwVarselTest::~KwVarselTest ()
{
	if (provider)
		provider->release ();
}

namespace {

// True when `unknown` is an object of this module whose type is, or derives
// from, `className`.
bool isObjectOfType (FUnknown* unknown, FClassID className)
{
	if (!unknown)
		return false;
	FObject* object = nullptr;
	if (unknown->queryInterface (FObject::iid, reinterpret_cast<void**> (&object)) != kResultOk ||
	    !object)
		return false;
	bool result = object->isTypeOf (className, true);
	object->release ();
	return result;
}

void report (ITestResult* testResult, bool passed, const char8* passText, const char8* failText)
{
	if (!testResult)
		return;
	String text (passed ? passText : failText);
	text.toWideString ();
	if (passed)
		testResult->addMessage (text.text16 ());
	else
		testResult->addErrorMessage (text.text16 ());
}

} // namespace

bool PLUGIN_API KwVarselTest::run (ITestResult* testResult)
{
	if (!provider)
		return false;
	// Both getters add a reference, given back below. The component is asked
	// for first: a provider may build the controller only once the component
	// exists.
	IComponent* component = provider->getComponent ();
	bool componentOk = isObjectOfType (component, "AudioEffect");
	IEditController* controller = provider->getController ();
	bool controllerOk = isObjectOfType (controller, "EditController");
	if (controller || component)
		provider->releasePlugIn (component, controller);

	report (testResult, controllerOk, "Correct IEditController", "Unknown IEditController");
	report (testResult, componentOk, "Correct IComponent", "Unknown IComponent");
	return controllerOk && componentOk;
}

const tchar* PLUGIN_API KwVarselTest::getDescription ()
{
	static String description ("Tarvex Varsel Test");
	// The static initialiser converts the text once, on the first call, and the returned pointer
	// stays valid because the string is static too.
	static bool wide = description.toWideString ();
	(void)wide;
	return description.isWideString () ? description.text16 () : kEmptyString16;
}

} // namespace Vst
} // namespace Steinberg
