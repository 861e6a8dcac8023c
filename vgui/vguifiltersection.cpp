#include "vguifiltersection.h"

#include <cmath>
#include <limits>

#include "conumber.h"

// The peaking magnitude is evaluated in long double: x86-64's extended
// format reaches far enough that no product or quotient of finite doubles
// met on the way (w = f / F0 up to 2^2098, its square squared up to 2^8392)
// overflows or underflows to 0, so finite parameters never meet inf / inf.
static_assert(std::numeric_limits<long double>::max_exponent >= 8500 &&
                  std::numeric_limits<long double>::min_exponent <= -8500,
              "the peaking magnitude needs an extended long double");

namespace {

// A magnitude where the response is not defined: the section leaves the
// signal as it is.
constexpr double kUndefinedMagnitude = 1.0;

bool finite(double a, double b, double c)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// Three significant digits, a space, then the unit. A value without a
// number shows as "nan", whatever the sign bit of the NaN it came from.
void appendNumber(string_ext<char>& text, const char* name, double value, const char* unit)
{
    const OsiNumberToString number(true);
    text += name;
    text += number.format(std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value, 3);
    text += unit;
}

} // namespace

//------------------------------------------------------------------------------

double VGuiParametricFilterSection::magnitude(double frequency, bool inverse) const
{
    return magnitude(frequency, F0, Q, inverse ? 1.0 / G : G);
}

// The response is defined for finite parameters, a frequency from 0 up, a
// centre frequency above 0 and a gain from 0 up; elsewhere (and for the
// inverse of a gain of 0, whose gain is infinite) the result is 1.
// sqrt((a^2 + u^2) / (a^2 + v^2)) is the design's quotient
// ((u a - a v)^2 + (u v + a^2)^2) / (v^2 + a^2)^2 with the common factor
// (a^2 + v^2) taken out: equal wherever both are defined, and without the
// 0 * inf of a gain of 0 (v infinite), where it gives 0.
double VGuiParametricFilterSection::magnitude(double f, double f0, double q, double g) const
{
    if (!finite(f, f0, q) || !std::isfinite(g) || f < 0.0 || f0 <= 0.0 || g < 0.0)
        return kUndefinedMagnitude;
    if (q == 0.0)
        return g > 0.0 ? g : 0.0; // a flat gain; -0 as 0
    // Every section passes 0 Hz unchanged (a gain of 0 included, as the
    // limit of small gains).
    if (f == 0.0)
        return 1.0;
    if (g == 0.0)
        return 0.0; // v infinite at every frequency above 0

    long double qn = q;
    long double qd = q;
    if (g > 1.0)
        qn = static_cast<long double>(q) / g;
    else
        qd = static_cast<long double>(g) * q;
    const long double w = static_cast<long double>(f) / f0;
    const long double a = w * w - 1.0L;
    const long double u = w / qn;
    const long double v = w / qd;
    // Between 1 and g, so within the range of a double.
    return static_cast<double>(std::sqrt((a * a + u * u) / (a * a + v * v)));
}

void VGuiParametricFilterSection::description(string_ext<char>& text) const
{
    appendNumber(text, ",Q=", Q, "");
    appendNumber(text, ",Fo=", F0, "Hz");
    // A gain of 0 is -inf dB; a gain below 0 has no level ("nan").
    appendNumber(text, ",G=", 20.0 * std::log10(G), "dB");
}

//------------------------------------------------------------------------------

double VGuiShelvingFilterSection::magnitude(double frequency, bool inverse) const
{
    return magnitude(frequency, F0, inverse ? -slope : slope);
}

// Defined for finite parameters, a frequency from 0 up and a corner above
// 0; elsewhere the result is 1. Where the power leaves the range of a
// double (a falling low shelf at 0 Hz, or an overflowing ratio) the result
// is the largest finite double.
double VGuiShelvingFilterSection::magnitude(double f, double f0, double s) const
{
    if (!finite(f, f0, s) || f < 0.0 || f0 <= 0.0)
        return kUndefinedMagnitude;
    if (high ? f <= f0 : f >= f0)
        return 1.0;
    // 0 Hz as +0: pow(-0, s) would give -inf for a falling slope.
    const double m = std::pow(f > 0.0 ? f / f0 : 0.0, s);
    return m <= std::numeric_limits<double>::max() ? m : std::numeric_limits<double>::max();
}

void VGuiShelvingFilterSection::description(string_ext<char>& text) const
{
    appendNumber(text, ",Fo=", F0, "Hz");
    appendNumber(text, ",Slope=", slope, "");
}
