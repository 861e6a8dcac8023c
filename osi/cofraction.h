// Exact rational numbers of two 32-bit integers.
//
// OsiFraction is a plain value type. Only the two-argument constructor,
// unary minus and the sum or difference of two fractions reduce their
// result (through factorise); the other operations keep common factors and
// may leave a negative denominator, so that callers see exactly the terms
// they built. Comparisons work on the value numerator/denominator as a
// double, so reduced and unreduced forms of a value compare equal.
//
// A zero denominator is allowed: such a fraction compares as plus or minus
// infinity, or as NaN for 0/0. Factorise leaves fractions with a zero term
// alone.
//
// Arithmetic is exact in a wider integer type. A result whose terms do not
// fit in 32 bits is reduced; when even the reduced result does not fit, it
// becomes the nearest fraction whose terms do fit (so 2^40/1 becomes
// 2147483647/1). Nothing overflows and no operation reports an error.
#pragma once

#include <cstdint>

class OsiFraction
{
public:
    OsiFraction(int n);
    OsiFraction(int n, int d);
    OsiFraction(const OsiFraction& other) = default;
    OsiFraction& operator=(const OsiFraction& other) = default;

    // Divides both terms by their greatest common divisor and moves the
    // sign to the numerator; nothing happens when either term is zero.
    void factorise();

    // numerator·f.denominator ± denominator·f.numerator over
    // denominator·f.denominator, then factorise.
    OsiFraction& operator+=(const OsiFraction& f);
    OsiFraction& operator-=(const OsiFraction& f);
    // numerator ± i·denominator; not reduced.
    OsiFraction& operator+=(int i);
    OsiFraction& operator-=(int i);
    // Products of the terms; not reduced.
    OsiFraction& operator*=(const OsiFraction& f);
    OsiFraction& operator*=(int i);
    // numerator·f.denominator over denominator·f.numerator; not reduced
    // and the sign stays where the products put it.
    OsiFraction& operator/=(const OsiFraction& f);
    // denominator·i; dividing by 0 leaves the fraction unchanged.
    OsiFraction& operator/=(int i);

    // (−numerator)/denominator, factorised; this fraction is unchanged.
    OsiFraction operator-() const;

    // The value as a double (a floating-point division).
    double value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }

    int32_t numerator;
    int32_t denominator;
};

// Free arithmetic: new fractions, neither argument changes. Only the sum and
// the difference of two fractions are factorised. A division by the int 0
// counts as a division by 1.
OsiFraction operator+(const OsiFraction& f, const OsiFraction& g);
OsiFraction operator+(const OsiFraction& f, int i);
OsiFraction operator+(int i, const OsiFraction& f);
OsiFraction operator-(const OsiFraction& f, const OsiFraction& g);
OsiFraction operator-(const OsiFraction& f, int i);
OsiFraction operator-(int i, const OsiFraction& f);
OsiFraction operator*(const OsiFraction& f, const OsiFraction& g);
OsiFraction operator*(const OsiFraction& f, int i);
OsiFraction operator*(int i, const OsiFraction& f);
OsiFraction operator/(const OsiFraction& f, const OsiFraction& g);
OsiFraction operator/(const OsiFraction& f, int i);
OsiFraction operator/(int i, const OsiFraction& f);

// Comparisons of values as doubles, in the forms (fraction, fraction),
// (fraction, int), (fraction, double), (int, fraction), (double, fraction).
#define OSI_FRACTION_COMPARISON(op)                                                                            \
    inline bool operator op(const OsiFraction& f, const OsiFraction& g) { return f.value() op g.value(); }    \
    inline bool operator op(const OsiFraction& f, int i) { return f.value() op static_cast<double>(i); }      \
    inline bool operator op(const OsiFraction& f, double x) { return f.value() op x; }                        \
    inline bool operator op(int i, const OsiFraction& f) { return static_cast<double>(i) op f.value(); }      \
    inline bool operator op(double x, const OsiFraction& f) { return x op f.value(); }

OSI_FRACTION_COMPARISON(>)
OSI_FRACTION_COMPARISON(>=)
OSI_FRACTION_COMPARISON(<)
OSI_FRACTION_COMPARISON(<=)
OSI_FRACTION_COMPARISON(==)
OSI_FRACTION_COMPARISON(!=)

#undef OSI_FRACTION_COMPARISON
