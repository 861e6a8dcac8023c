// The pan law with its low-pass filter, the self-test classes and the module
// hooks.
#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/test/itest.h"
#include "pluginterfaces/vst/ivsttestplugprovider.h"

namespace Steinberg {
namespace Vst {
class RangeParameter;
}
}

// First-order low-pass filter, the bilinear transform of a one-pole analog
// low-pass: H(z) = b0 (1 + z^-1) / (1 + a1 z^-1).
class LowPassFilter
{
public:
	LowPassFilter (double sampleRate, double cutoff);
	virtual ~LowPassFilter () {}

	// Filters one sample.
	double y (double x)
	{
		double out = (b0 * x1 + b0 * x) - a1 * y1;
		x1 = x;
		y1 = out;
		return out;
	}

	// Forgets the previous input and output.
	void reset ()
	{
		y1 = 0.0;
		x1 = 0.0;
	}

	double getB0 () const { return b0; }
	double getA1 () const { return a1; }

private:
	double y1;
	double x1;
	double b0;
	double a1;
};

// The pan law: the gain of one output channel as a function of the pan angle
// in degrees (-90 hard left, +90 hard right), a cubic spline through 37 knots
// 5 degrees apart. The gain is 1 at -30 degrees, 0 at +30 degrees and
// negative beyond. It also carries the 1000 Hz low-pass filter that feeds the
// far channel beyond +-30 degrees.
class VarselLaw
{
public:
	explicit VarselLaw (double sampleRate);
	virtual ~VarselLaw () {}

	// Evaluates the law at the n angles of `in` into `out` (which may be
	// `in`). Nothing happens for n < 1.
	void spline_eval (int n, double* in, double* out);

	// The law at one angle: the same value as spline_eval with n = 1, found
	// without a search.
	static double eval (double angle) { return cubic (firstKnotFor (angle), angle); }

	// Evaluates the law at one angle after another, each with the value of
	// eval: the interval of the previous angle is tried first, which saves the
	// look-up while the angle moves slowly.
	class Cursor
	{
	public:
		double eval (double angle)
		{
			if (!serves (k, angle))
				k = firstKnotFor (angle);
			return cubic (k, angle);
		}

	private:
		int k = 0;
	};

	// Evaluates the law at +a and at -a for one angle a after another, each
	// with the value of eval, for a block of angles at a time. The intervals of
	// the previous angle are tried first. The angles are taken in runs over
	// which neither interval changes; each run is one loop with both cubics'
	// coefficients held constant, which the compiler vectorises.
	class MirrorCursor
	{
	public:
		// plus[i] = eval (angles[i]) and minus[i] = eval (-angles[i]) for
		// 0 <= i < count; neither output may overlap the angles. With
		// `ordered` the caller promises that the angles never go down, or
		// never go up, which saves looking at each of them to find where the
		// intervals change.
		void eval (int count, const double* angles, double* plus, double* minus, bool ordered);

	private:
		int kPlus = 0;
		int kMinus = 0;
	};

	static const int n = 37;
	// Factor applied to the low-passed far channel.
	static const double gain;
	// The knots: angle, gain, and the first- to third-order coefficients of
	// the cubic that holds from each knot onwards.
	static const double x[n];
	static const double y[n];
	static const double b[n];
	static const double c[n];
	static const double d[n];

	LowPassFilter lowPass;

private:
	// The knot whose cubic serves `u` when the search starts at knot k.
	static int knotFor (double u, int k)
	{
		if (x[k] > u || (k < n - 1 && u > x[k + 1]))
			return search (u);
		return k;
	}
	static int search (double u);
	// Whether knot k's cubic is the one that eval uses for u.
	static bool serves (int k, double u)
	{
		if (k == 0)
			return !(u > x[1]);
		bool above = k == 1 ? u > x[1] : x[k] <= u;
		return above && (k == n - 1 || u < x[k + 1]);
	}
	// knotFor (u, 0), computed from the knot spacing: the interval of the
	// first knot serves everything up to and including its right end; above
	// it, the last knot at or below u.
	static int firstKnotFor (double u)
	{
		if (!(u > x[1]))
			return 0;
		if (u >= x[n - 1])
			return n - 1;
		// A first guess, corrected below: the knots are 5 degrees apart.
		int k = static_cast<int> ((u - x[0]) * 0.2);
		if (k > n - 2)
			k = n - 2;
		if (x[k] > u)
			--k;
		else if (x[k + 1] <= u)
			++k;
		return k;
	}
	// The cubic that holds from one knot onwards.
	struct Cubic
	{
		double x, y, b, c, d;
		double at (double u) const
		{
			double dx = u - x;
			return ((d * dx + c) * dx + b) * dx + y;
		}
	};
	static Cubic cubicOf (int k) { return Cubic {x[k], y[k], b[k], c[k], d[k]}; }
	static double cubic (int k, double u) { return cubicOf (k).at (u); }
	// The angles that knot k's cubic serves, both ends included: for every
	// angle u but NaN, serves (k, u) is lowest[k] <= u && u <= highest[k].
	struct Spans
	{
		Spans ();
		double lowest[n];
		double highest[n];
	};
	static const Spans spans;
	static bool inSpan (int k, double u) { return spans.lowest[k] <= u && u <= spans.highest[k]; }
};

namespace Steinberg {
namespace Vst {

// A new "Pan" parameter: id 100, -90 to +90 degrees, default 0, continuous,
// automatable and shown as a list.
RangeParameter* newPanParameter ();

// The test that a host's test runner gets from the test factory: checks that
// the plug-in's controller is an EditController and its component an
// AudioEffect.
class KwVarselTest : public ITest, public FObject
{
public:
	// Keeps a reference to the provider while the test lives.
	explicit KwVarselTest (ITestPlugProvider* provider);
	~KwVarselTest () override;

	bool PLUGIN_API setup () SMTG_OVERRIDE { return true; }
	bool PLUGIN_API run (ITestResult* testResult) SMTG_OVERRIDE;
	bool PLUGIN_API teardown () SMTG_OVERRIDE { return true; }
	const tchar* PLUGIN_API getDescription () SMTG_OVERRIDE;

	OBJ_METHODS (KwVarselTest, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (ITest)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)

private:
	ITestPlugProvider* provider;
};

class KwVarselTestFactory : public ITestFactory, public FObject
{
public:
	static FUnknown* createInstance (void* context);

	// Adds one KwVarselTest to the suite when the context is a plug provider.
	// Always kResultOk.
	tresult PLUGIN_API createTests (FUnknown* context, ITestSuite* parentSuite) SMTG_OVERRIDE;

	OBJ_METHODS (KwVarselTestFactory, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (ITestFactory)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)

	static const FUID cid;
};

} // namespace Vst
} // namespace Steinberg

// Hooks of the runtime library's module entry points: the module's identifier
// ("" for this module) and the notice that the loading module's instance has
// been recorded (nothing to do here). The runtime library declares them.
#include "../osi/modhooks.h"
