// The pan law and its low-pass filter.
#include "kwvarsel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The bits of a value, so that the sign of zero and NaN count as well.
uint64_t bitsOf (double v)
{
	uint64_t bits = 0;
	std::memcpy (&bits, &v, sizeof bits);
	return bits;
}

double law (double angle)
{
	VarselLaw l (48000);
	double out = 0;
	l.spline_eval (1, &angle, &out);
	return out;
}

// One row of the knot table, as the law's cubic from that knot.
struct Row
{
	double x, y, b, c, d;
	double at (double u) const
	{
		double dx = u - x;
		return ((d * dx + c) * dx + b) * dx + y;
	}
};
const Row kRow0 {-90, 1.25527334, 0.0006174875, -4.875459e-06, -3.097831e-06};
const Row kRow1 {-85, 1.25785167, 0.0003363955, -5.134292e-05, 9.828137e-07};
const Row kRow35 {85, -0.59554456, -0.0013816548, 0.0001249038, -5.776549e-06};
const Row kRow36 {90, -0.6000523, -0.0005658575, 3.825562e-05, -5.776549e-06};

TEST (PanLaw, KnotValuesAreExact)
{
	EXPECT_EQ (law (-90), 1.25527334);
	EXPECT_EQ (law (-30), 1.0);
	EXPECT_EQ (law (0), 0.56811975);
	EXPECT_EQ (law (30), 0.0);
	EXPECT_EQ (law (90), -0.6000523);
	EXPECT_EQ (law (-80), 1.25837292);
	EXPECT_EQ (law (45), -0.24977303);
}

TEST (PanLaw, RightEndOfTheFirstIntervalStaysOnItsCubic)
{
	EXPECT_NEAR (law (-85), 1.25785166215, 5e-12);
	EXPECT_EQ (law (-85), kRow0.at (-85));
	EXPECT_NE (law (-85), 1.25785167);
}

TEST (PanLaw, BetweenKnotsAndBeyondTheEnds)
{
	EXPECT_EQ (law (-87.5), kRow0.at (-87.5));
	EXPECT_EQ (law (87.5), kRow35.at (87.5));
	EXPECT_EQ (law (-95), kRow0.at (-95));
	EXPECT_EQ (law (95), kRow36.at (95));
	EXPECT_EQ (law (-82), kRow1.at (-82));
}

TEST (PanLaw, OneCallWithManyAnglesEqualsSingleCalls)
{
	VarselLaw l (44100);
	std::vector<double> in {-60, -62, 40, -89};
	std::vector<double> out (4, 0.0);
	l.spline_eval (4, in.data (), out.data ());
	for (size_t i = 0; i < in.size (); ++i)
		EXPECT_EQ (out[i], law (in[i])) << "angle " << in[i];
	EXPECT_EQ (out[0], 1.20989219);
	EXPECT_NEAR (out[1], 1.22029824759, 5e-12);
	EXPECT_EQ (out[2], -0.1716465);
	EXPECT_NEAR (out[3], 1.25588285421, 5e-12);
}

TEST (PanLaw, IntervalCarriesOverWithinOneCall)
{
	// -82 finds the interval from -85; -80, its right end, is then evaluated
	// on that cubic rather than at the knot.
	VarselLaw l (44100);
	double in[2] = {-82, -80};
	l.spline_eval (2, in, in);
	EXPECT_EQ (in[0], kRow1.at (-82));
	EXPECT_EQ (in[1], kRow1.at (-80));
	EXPECT_NE (in[1], law (-80));
}

TEST (PanLaw, NoAnglesLeaveTheOutputAlone)
{
	VarselLaw l (44100);
	double in = 10;
	double out = 123.0;
	l.spline_eval (0, &in, &out);
	l.spline_eval (-3, &in, &out);
	EXPECT_EQ (out, 123.0);
}

TEST (PanLaw, SingleAngleEvaluationMatchesSplineEval)
{
	for (int i = -10000; i <= 10000; ++i)
	{
		double a = i * 0.01;
		ASSERT_EQ (VarselLaw::eval (a), law (a)) << "angle " << a;
	}
	const double inf = std::numeric_limits<double>::infinity ();
	for (double a : {-inf, -1e300, -1000.0, 1000.0, 1e300})
		ASSERT_EQ (VarselLaw::eval (a), law (a)) << "angle " << a;
	EXPECT_EQ (std::isnan (VarselLaw::eval (inf)), std::isnan (law (inf)));
	EXPECT_TRUE (std::isnan (VarselLaw::eval (std::nan (""))));
	for (int k = 0; k < VarselLaw::n; ++k)
	{
		double knot = VarselLaw::x[k];
		for (double a : {knot, std::nextafter (knot, -1e9), std::nextafter (knot, 1e9)})
			ASSERT_EQ (VarselLaw::eval (a), law (a)) << "angle " << a;
	}
}

TEST (PanLaw, CursorGivesTheValuesOfSingleEvaluations)
{
	// Slow ramps both ways, jumps, knots and the edges of the table.
	std::vector<double> angles;
	for (int i = 0; i <= 2000; ++i)
		angles.push_back (-100 + i * 0.1);
	for (int i = 0; i <= 2000; ++i)
		angles.push_back (100 - i * 0.1);
	for (double a : {-85.0, -85.0, -80.0, -85.0, 90.0, 89.999, 91.0, -90.0, -91.0, 0.0, -85.0, 5.0, 5.0})
		angles.push_back (a);
	for (int k = 0; k < VarselLaw::n; ++k)
		for (double a : {VarselLaw::x[k], std::nextafter (VarselLaw::x[k], -1e9), std::nextafter (VarselLaw::x[k], 1e9)})
			angles.push_back (a);
	VarselLaw::Cursor cursor;
	for (double a : angles)
		ASSERT_EQ (cursor.eval (a), law (a)) << "angle " << a;
}

TEST (PanLaw, MirrorCursorGivesTheValuesAtBothSignsOfEachAngle)
{
	const double inf = std::numeric_limits<double>::infinity ();
	// In order: a dense grid across the table and beyond it with every knot
	// and both of its neighbours, the same downwards, steps that skip knots,
	// and one angle over and over.
	std::vector<double> up;
	for (int i = 0; i <= 4000; ++i)
		up.push_back (-100 + i * 0.05);
	for (int k = 0; k < VarselLaw::n; ++k)
		for (double a : {VarselLaw::x[k], std::nextafter (VarselLaw::x[k], -1e9), std::nextafter (VarselLaw::x[k], 1e9)})
			up.push_back (a);
	std::sort (up.begin (), up.end ());
	std::vector<double> down (up.rbegin (), up.rend ());
	std::vector<double> skipping;
	for (int i = 0; i <= 30; ++i)
		skipping.push_back (-95 + i * 6.5);
	const std::vector<double> same (300, 5.0);
	// Out of order: jumps, returns to a knot, the edges of the table and
	// beyond, infinities and NaN.
	const std::vector<double> jumps {-85.0, -85.0, -80.0, -85.0, 90.0, 89.999, 91.0, -90.0,
	                                 -91.0, 0.0,   -85.0, 5.0,   5.0,  30.0,   -30.0, 30.0,
	                                 -inf,  inf,   45.0,  std::nan (""), -45.0, 60.0, -1e300, 1e300};
	// A ramp whose rounding takes it across -80 degrees, back and across
	// again (between samples 26 and 28).
	std::vector<double> wobbling;
	const double from = -80.000000000000043, to = -79.999999999999986;
	for (int i = 0; i < 52; ++i)
		wobbling.push_back (((52 - i) * from + i * to) / 52);
	struct Case
	{
		const char* what;
		const std::vector<double>& angles;
		bool ordered;
	};
	const Case cases[] = {
	    {"upwards", up, true},
	    {"downwards", down, true},
	    {"skipping knots", skipping, true},
	    {"one angle", same, true},
	    {"upwards, looked at one by one", up, false},
	    {"downwards, looked at one by one", down, false},
	    {"jumps", jumps, false},
	    {"wobbling across a knot", wobbling, false},
	};
	// The angles go in by calls of several lengths; the cursor keeps its
	// intervals from one call to the next.
	for (const Case& c : cases)
		for (int length : {1, 2, 3, 64, 128, 4096})
		{
			VarselLaw::MirrorCursor cursor;
			const int count = static_cast<int> (c.angles.size ());
			std::vector<double> plus (count), minus (count);
			for (int start = 0; start < count; start += length)
				cursor.eval (std::min (length, count - start), c.angles.data () + start, plus.data () + start,
				             minus.data () + start, c.ordered);
			for (int i = 0; i < count; ++i)
			{
				const double a = c.angles[i];
				ASSERT_EQ (bitsOf (plus[i]), bitsOf (law (a))) << c.what << ", calls of " << length << ", angle " << a;
				ASSERT_EQ (bitsOf (minus[i]), bitsOf (law (-a))) << c.what << ", calls of " << length << ", angle " << -a;
			}
		}
}

TEST (LowPassFilter, CoefficientsAreTheBilinearOnePole)
{
	for (double rate : {44100.0, 48000.0, 96000.0})
	{
		LowPassFilter f (rate, 1000);
		double t = std::tan (1000 * M_PI / rate);
		EXPECT_NEAR (f.getB0 (), t / (1 + t), 1e-15);
		EXPECT_NEAR (f.getA1 (), (t - 1) / (t + 1), 1e-15);
		// The pan law's filter is the same one.
		VarselLaw l (rate);
		EXPECT_EQ (l.lowPass.getB0 (), f.getB0 ());
		EXPECT_EQ (l.lowPass.getA1 (), f.getA1 ());
	}
}

TEST (LowPassFilter, FirstOutputIsB0AndDcSettlesToTheInput)
{
	LowPassFilter f (48000, 1000);
	EXPECT_EQ (f.y (1.0), f.getB0 ());
	double out = 0;
	for (int i = 0; i < 20000; ++i)
		out = f.y (1.0);
	EXPECT_NEAR (out, 1.0, 1e-12);
	f.reset ();
	EXPECT_EQ (f.y (1.0), f.getB0 ());
}

} // namespace
