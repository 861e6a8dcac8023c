#include "cofraction.h"

#include <cstdint>
#include <limits>

namespace {

typedef __int128 Wide;

const Wide kMax = std::numeric_limits<int32_t>::max();
const Wide kMin = std::numeric_limits<int32_t>::min();

inline bool fits(Wide v) { return v >= kMin && v <= kMax; }
inline Wide magnitude(Wide v) { return v < 0 ? -v : v; }

Wide gcd(Wide a, Wide b)
{
    a = magnitude(a);
    b = magnitude(b);
    while (b != 0) {
        Wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The reduction of factorise, on wide terms.
void reduce(Wide& n, Wide& d)
{
    if (n == 0 || d == 0)
        return;
    Wide g = gcd(n, d);
    n /= g;
    d /= g;
    if (d < 0) {
        n = -n;
        d = -d;
    }
}

// The distance of p/q from n/d, times q·d: two candidates compare by
// multiplying each one's distance with the other one's denominator.
inline Wide distance(Wide n, Wide d, Wide p, Wide q) { return magnitude(p * d - n * q); }

// The fraction nearest to n/d (n > 0, d > 0, reduced) whose terms are at
// most kMax: the last continued-fraction convergent within the bound or the
// largest semiconvergent beyond it, whichever is closer.
void nearest(Wide n, Wide d, Wide& pOut, Wide& qOut)
{
    Wide p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    Wide x = n, y = d;
    while (y != 0) {
        Wide a = x / y;
        Wide p2 = p0 + a * p1;
        Wide q2 = q0 + a * q1;
        if (p2 > kMax || q2 > kMax)
            break;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        Wide r = x - a * y;
        x = y;
        y = r;
    }
    if (y == 0) { // n/d itself fits (not reached for reduced inputs that overflow)
        pOut = p1;
        qOut = q1;
        return;
    }
    // Largest k with p0 + k·p1 and q0 + k·q1 both within the bound.
    Wide k = kMax;
    if (p1 != 0 && (kMax - p0) / p1 < k)
        k = (kMax - p0) / p1;
    if (q1 != 0 && (kMax - q0) / q1 < k)
        k = (kMax - q0) / q1;
    Wide ps = p0 + k * p1;
    Wide qs = q0 + k * q1;
    // Compare |p1/q1 − n/d| with |ps/qs − n/d|; p1/q1 = 1/0 is infinitely far.
    if (q1 == 0 || distance(n, d, ps, qs) * q1 < distance(n, d, p1, q1) * qs) {
        pOut = ps;
        qOut = qs;
    } else {
        pOut = p1;
        qOut = q1;
    }
}

OsiFraction make(int32_t n, int32_t d)
{
    OsiFraction f(n);
    f.denominator = d;
    return f;
}

// A fraction from exact wide terms: kept as they are when they fit (reduced
// first when asked), reduced when they do not, and the nearest fraction that
// fits when even the reduced terms are too large.
OsiFraction fromWide(Wide n, Wide d, bool reduceFirst)
{
    if (reduceFirst)
        reduce(n, d);
    if (!fits(n) || !fits(d))
        reduce(n, d);
    if (fits(n) && fits(d))
        return make(static_cast<int32_t>(n), static_cast<int32_t>(d));

    // The value cannot be held exactly: take the nearest one that can.
    if (n == 0)
        return make(0, 1);
    if (d == 0)
        return make(n > 0 ? 1 : -1, 0);
    Wide p, q;
    nearest(magnitude(n), d, p, q);
    return make(static_cast<int32_t>(n < 0 ? -p : p), static_cast<int32_t>(q));
}

} // namespace

OsiFraction::OsiFraction(int n) : numerator(n), denominator(1) {}

OsiFraction::OsiFraction(int n, int d) : numerator(n), denominator(d) { factorise(); }

void OsiFraction::factorise() { *this = fromWide(numerator, denominator, true); }

OsiFraction& OsiFraction::operator+=(const OsiFraction& f) { return *this = *this + f; }

OsiFraction& OsiFraction::operator-=(const OsiFraction& f) { return *this = *this - f; }

OsiFraction& OsiFraction::operator+=(int i) { return *this = *this + i; }

OsiFraction& OsiFraction::operator-=(int i) { return *this = *this - i; }

OsiFraction& OsiFraction::operator*=(const OsiFraction& f) { return *this = *this * f; }

OsiFraction& OsiFraction::operator*=(int i) { return *this = *this * i; }

OsiFraction& OsiFraction::operator/=(const OsiFraction& f) { return *this = *this / f; }

OsiFraction& OsiFraction::operator/=(int i) { return *this = *this / i; }

OsiFraction OsiFraction::operator-() const { return fromWide(-Wide(numerator), denominator, true); }

OsiFraction operator+(const OsiFraction& f, const OsiFraction& g)
{
    return fromWide(Wide(f.numerator) * g.denominator + Wide(g.numerator) * f.denominator,
                                 Wide(f.denominator) * g.denominator, true);
}

OsiFraction operator-(const OsiFraction& f, const OsiFraction& g)
{
    return fromWide(Wide(f.numerator) * g.denominator - Wide(g.numerator) * f.denominator,
                                 Wide(f.denominator) * g.denominator, true);
}

OsiFraction operator+(const OsiFraction& f, int i)
{
    return fromWide(f.numerator + Wide(i) * f.denominator, f.denominator, false);
}

OsiFraction operator+(int i, const OsiFraction& f) { return f + i; }

OsiFraction operator-(const OsiFraction& f, int i)
{
    return fromWide(f.numerator - Wide(i) * f.denominator, f.denominator, false);
}

OsiFraction operator-(int i, const OsiFraction& f)
{
    return fromWide(Wide(i) * f.denominator - f.numerator, f.denominator, false);
}

OsiFraction operator*(const OsiFraction& f, const OsiFraction& g)
{
    return fromWide(Wide(f.numerator) * g.numerator, Wide(f.denominator) * g.denominator, false);
}

OsiFraction operator*(const OsiFraction& f, int i)
{
    return fromWide(Wide(f.numerator) * i, f.denominator, false);
}

OsiFraction operator*(int i, const OsiFraction& f) { return f * i; }

OsiFraction operator/(const OsiFraction& f, const OsiFraction& g)
{
    return fromWide(Wide(f.numerator) * g.denominator, Wide(f.denominator) * g.numerator, false);
}

OsiFraction operator/(const OsiFraction& f, int i)
{
    if (i == 0)
        return f;
    return fromWide(f.numerator, Wide(f.denominator) * i, false);
}

OsiFraction operator/(int i, const OsiFraction& f)
{
    return fromWide(Wide(i) * f.denominator, f.numerator, false);
}
