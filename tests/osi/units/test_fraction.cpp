/*
 * Checks fraction arithmetic at two levels: the exact numerator and denominator stored, and the
 * value they stand for. The tables compare stored terms, because construction and sums reduce
 * while products and quotients that fit keep their raw terms. Other tests cover comparison by
 * value, including infinities and 0/0, and results too large for 32-bit terms. A last test runs
 * pseudo-random small fractions against double arithmetic and the plain term formulas.
 */
#include "cofraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>

namespace {

// Compares term by term, unlike the fraction's own ==, for which 2/6 equals 1/3. Without it a
// missing or an extra reduction would go unnoticed.
struct Terms
{
    int32_t numerator;
    int32_t denominator;
    bool operator==(const Terms& o) const { return numerator == o.numerator && denominator == o.denominator; }
};

// GoogleTest prints values through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Terms& t)
{
    return out << t.numerator << "/" << t.denominator;
}

Terms terms(const OsiFraction& f) { return Terms{f.numerator, f.denominator}; }

const OsiFraction half(1, 2);
const OsiFraction third(1, 3);
const OsiFraction quarter(1, 4);

TEST(Fraction, ConstructionReduces)
{
    // Reduction moves the sign to the numerator, so 6/-9 becomes -2/3. A fraction with a zero term
    // is kept as given: 0/-5 keeps its negative denominator and 5/0 does not become 1/0.
    struct Case { int n, d; Terms expected; } cases[] = {
        {4, 2, {2, 1}}, {2, 4, {1, 2}}, {4, 4, {1, 1}}, {6, -9, {-2, 3}}, {-6, -9, {2, 3}},
        {0, -5, {0, -5}}, {5, 0, {5, 0}}, {0, 0, {0, 0}}, {7, 1, {7, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terms(OsiFraction(c.n, c.d)), c.expected) << c.n << "/" << c.d;
    EXPECT_EQ(terms(OsiFraction(-3)), (Terms{-3, 1}));
}

TEST(Fraction, FreeArithmetic)
{
    // Sums are reduced but products are not: 1/2 + 1/2 goes through 4/4 to 1/1, while 1/2 * 2/3
    // stays 2/6. A zero sum keeps its raw denominator, hence 0/4. Dividing by the integer 0 leaves
    // the fraction alone, whereas dividing by the fraction 0/1 gives 1/0. Negation reduces, taking
    // 2/-4 to 1/2.
    struct Case { const char* what; OsiFraction result; Terms expected; } cases[] = {
        {"1/2 + 1/2", half + half, {1, 1}},
        {"1/2 - 1/2", half - half, {0, 4}},
        {"1/3 + 1/4", third + quarter, {7, 12}},
        {"1/2 * 2/3", half * OsiFraction(2, 3), {2, 6}},
        {"1/2 / 1/3", half / third, {3, 2}},
        {"2/3 / -1/3", OsiFraction(2, 3) / OsiFraction(-1, 3), {6, -3}},
        {"3 - 1/4", 3 - quarter, {11, 4}},
        {"1/4 - 3", quarter - 3, {-11, 4}},
        {"1/4 + 3", quarter + 3, {13, 4}},
        {"3 + 1/4", 3 + quarter, {13, 4}},
        {"2 * 1/4", 2 * quarter, {2, 4}},
        {"1/4 * 2", quarter * 2, {2, 4}},
        {"2 / 1/3", 2 / third, {6, 1}},
        {"1/3 / 2", third / 2, {1, 6}},
        {"1/3 / 0", third / 0, {1, 3}},
        {"1 / 0/1", 1 / OsiFraction(0, 1), {1, 0}},
        {"-2 / -4", OsiFraction(-2) / OsiFraction(-4), {-2, -4}},
        {"-(2/-4)", -(OsiFraction(2) / OsiFraction(-4)), {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terms(c.result), c.expected) << c.what;
}

TEST(Fraction, FreeOperatorsLeaveTheirArguments)
{
    OsiFraction f(3, 4), g(1, 6);
    (void)(f + g);
    (void)(f - 2);
    (void)(f * g);
    (void)(2 / f);
    (void)-f;
    EXPECT_EQ(terms(f), (Terms{3, 4}));
    EXPECT_EQ(terms(g), (Terms{1, 6}));
}

TEST(Fraction, CompoundArithmetic)
{
    OsiFraction f = half;
    f += half;
    EXPECT_EQ(terms(f), (Terms{1, 1}));
    f -= OsiFraction(1, 3);
    EXPECT_EQ(terms(f), (Terms{2, 3}));
    f += 1;
    EXPECT_EQ(terms(f), (Terms{5, 3}));
    f -= 2;
    EXPECT_EQ(terms(f), (Terms{-1, 3}));
    f *= OsiFraction(3, 5);
    EXPECT_EQ(terms(f), (Terms{-3, 15}));
    f *= -2;
    EXPECT_EQ(terms(f), (Terms{6, 15}));
    f /= OsiFraction(-2, 3);
    // 6/15 divided by -2/3 is 6*3 over 15*-2; the sign stays in the denominator until factorise()
    // is called.
    EXPECT_EQ(terms(f), (Terms{18, -30}));
    f /= 0;
    EXPECT_EQ(terms(f), (Terms{18, -30}));
    f /= 2;
    EXPECT_EQ(terms(f), (Terms{18, -60}));
    f.factorise();
    // 18/-60 is divided by 6, and the sign moves up to the numerator.
    EXPECT_EQ(terms(f), (Terms{-3, 10}));

    OsiFraction g(1, 2);
    g /= OsiFraction(0);
    // Dividing by a zero fraction multiplies crosswise, 1*1 over 2*0, unlike the integer 0 above,
    // which changes nothing.
    EXPECT_EQ(terms(g), (Terms{1, 0}));

    OsiFraction self(3, 4);
    self = self;
    EXPECT_EQ(terms(self), (Terms{3, 4}));
    // Both operands are the same object, so the old terms must be read before either is
    // overwritten: 3/4 + 3/4 is 24/16, reduced to 3/2.
    self += self;
    EXPECT_EQ(terms(self), (Terms{3, 2}));
}

TEST(Fraction, ComparisonsUseTheValue)
{
    const OsiFraction unreduced = half * OsiFraction(2, 3); // 2/6
    EXPECT_TRUE(unreduced == third);
    EXPECT_TRUE(OsiFraction(2) / OsiFraction(4) == half);
    EXPECT_TRUE(half == 0.5);
    EXPECT_TRUE(0.5 == half);
    EXPECT_TRUE(half - half == 0);
    EXPECT_TRUE(0 == half - half);
    EXPECT_TRUE(OsiFraction(4, 2) == 2);
    EXPECT_TRUE(third < half && half > third && third <= third && half >= half && third != half);
    EXPECT_TRUE(1 > half && half < 1 && 0.25 <= quarter && quarter >= 0.25 && 2 != half);
    // Cross-multiplying without regard to the denominator's sign would turn this order around, as
    // 18 is greater than 0.
    EXPECT_TRUE(OsiFraction(18) / OsiFraction(-30) < 0); // negative denominator
    EXPECT_FALSE(OsiFraction(18) / OsiFraction(-30) > 0.0);

    const OsiFraction infinity(1, 0), minusInfinity(-1, 0);
    EXPECT_TRUE(infinity > 1.0e300);
    EXPECT_TRUE(minusInfinity < -1.0e300);
    EXPECT_TRUE(infinity > std::numeric_limits<int>::max());
}

TEST(Fraction, ZeroOverZeroComparesUnordered)
{
    const OsiFraction nan(0, 0);
    // The list includes nan itself, so 0/0 must be unequal even to itself.
    const OsiFraction others[] = {OsiFraction(0), half, nan};
    for (const OsiFraction& g : others) {
        EXPECT_FALSE(nan > g || nan >= g || nan < g || nan <= g || nan == g);
        EXPECT_FALSE(g > nan || g >= nan || g < nan || g <= nan || g == nan);
        EXPECT_TRUE(nan != g && g != nan);
    }
    EXPECT_FALSE(nan == 0 || 0 == nan || nan == 0.0 || 0.0 == nan || nan < 1 || 1.0 > nan);
    EXPECT_TRUE(nan != 0 && 0 != nan && nan != 0.0 && 0.0 != nan);
}

// Terms that would overflow 32 bits are reduced, and what still does not fit
// becomes the nearest fraction that does; no operation overflows.
TEST(Fraction, LargeTermsStayDefined)
{
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t smallest = std::numeric_limits<int32_t>::min();

    // Products that reduce back into range keep their exact value.
    OsiFraction f = OsiFraction(65536, 3) * OsiFraction(65536, 3 * 65536);
    // The second factor is already 1/3 from construction, so the product is 65536 over 9.
    EXPECT_EQ(terms(f), (Terms{65536, 9}));
    // 4/8 stays unreduced, so the raw numerator is 2^32, beyond 32 bits; reducing 2^32/8 gives
    // 2^29.
    EXPECT_EQ(terms(OsiFraction(1 << 30) * (OsiFraction(4) / OsiFraction(8))), (Terms{1 << 29, 1}));

    // Too large: the nearest representable values.
    EXPECT_EQ(terms(OsiFraction(1 << 20) * OsiFraction(1 << 20)), (Terms{big, 1}));
    // The negative limit is -big and not smallest, so the range is symmetric and a clamped result
    // can be negated.
    EXPECT_EQ(terms(OsiFraction(-(1 << 20)) * OsiFraction(1 << 20)), (Terms{-big, 1}));
    EXPECT_EQ(terms(OsiFraction(1, 1 << 20) * OsiFraction(1, 1 << 20)), (Terms{0, 1}));
    // The exact product is 3/2^32, which is 1 over 1431655765.33; the nearest denominator is
    // taken.
    EXPECT_EQ(terms(OsiFraction(1, 65536) * OsiFraction(3, 65536)), (Terms{1, 1431655765}));
    EXPECT_EQ(terms(OsiFraction(big) + OsiFraction(big)), (Terms{big, 1}));
    EXPECT_EQ(terms(OsiFraction(smallest) - 1), (Terms{-big, 1}));
    EXPECT_EQ(terms(-OsiFraction(smallest)), (Terms{big, 1}));
    EXPECT_EQ(terms(OsiFraction(smallest, -1)), (Terms{big, 1}));
    EXPECT_EQ(terms(OsiFraction(smallest, smallest)), (Terms{1, 1}));
    // Each product is limited to big first, and then the sum of the two is limited again.
    EXPECT_EQ(terms(OsiFraction(smallest) * OsiFraction(smallest) + OsiFraction(smallest) * OsiFraction(smallest)),
              (Terms{big, 1}));
    // An infinite product has no finite value to approximate, so 2^40 over 0 becomes plain 1/0.
    EXPECT_EQ(terms(OsiFraction(1 << 20, 0) * OsiFraction(1 << 20)), (Terms{1, 0}));
    EXPECT_EQ(terms(OsiFraction(0, 1 << 20) * OsiFraction(1, 1 << 20)), (Terms{0, 1}));

    // A sum of two fractions with large coprime denominators lands within
    // the precision that 32-bit terms allow.
    const OsiFraction a(1, 2147483629), b(1, 2147483587); // two primes
    const OsiFraction s = a + b;
    const double exact = 1.0 / 2147483629.0 + 1.0 / 2147483587.0;
    EXPECT_GT(s.denominator, 0);
    // The sum is close to 1/1073741804. Rounding that denominator to a whole number costs at most
    // about 4.7e-10 of the value, which fits the 1e-9 allowed.
    EXPECT_NEAR(s.value(), exact, exact * 1e-9);
}

// Wherever the exact result fits, the terms are the exact ones (the same
// rules as plain arithmetic would give), and the values are exact.
TEST(Fraction, SmallTermsAreExact)
{
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> term(-60, 60);
    for (int k = 0; k < 2000; ++k) {
        const int a = term(random), b = term(random), c = term(random), d = term(random);
        if (b == 0 || d == 0)
            continue;
        const OsiFraction f(a, b), g(c, d);
        const double fv = static_cast<double>(a) / b, gv = static_cast<double>(c) / d;
        EXPECT_NEAR((f + g).value(), fv + gv, 1e-12);
        EXPECT_NEAR((f - g).value(), fv - gv, 1e-12);
        EXPECT_NEAR((f * g).value(), fv * gv, 1e-12);
        // The stored terms are used rather than a to d, because construction has already reduced
        // them. Products reach at most 3600, far from the 32-bit limit.
        EXPECT_EQ((f * g).numerator, f.numerator * g.numerator);
        EXPECT_EQ((f * g).denominator, f.denominator * g.denominator);
        // A zero numerator in g would make gv zero and the expected quotient undefined.
        if (c != 0) {
            EXPECT_NEAR((f / g).value(), fv / gv, 1e-9);
            EXPECT_EQ((f / g).denominator, f.denominator * g.numerator);
        }
        OsiFraction s = f + g;
        // Zero sums are left out because they are not reduced: 1/2 - 1/2 gives 0/4.
        if (s.numerator != 0) {
            OsiFraction r = s;
            r.factorise();
            EXPECT_EQ(terms(r), terms(s)); // sums come out reduced
            EXPECT_GT(s.denominator, 0);
        }
    }
}

} // namespace
