#include "cofft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Points = std::vector<OsiComplex>;

// 6.28318530718 - 2 pi, rounded up.
constexpr double TwoPiError = 4.2e-13;

void load(OsiFourier& f, const Points& x)
{
    ASSERT_EQ(static_cast<size_t>(f.dataSize), x.size());
    std::memcpy(f.data, x.data(), x.size() * sizeof(OsiComplex));
}

Points randomPoints(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    Points x(n);
    for (auto& p : x)
        p = OsiComplex{dist(gen), dist(gen)};
    return x;
}

// The transform exactly as it is defined: decimation in frequency walking
// the indices with a running twiddle that restarts at every block, one sine
// and one cosine, the angle doubled by recurrence, then the bit-reversed
// exchange that scales the inverse once per point. The library must give
// these bits, whatever path it takes.
void definition(Points& x, bool forward)
{
    const int n = static_cast<int>(x.size());
    const double theta = (forward ? -6.28318530718 : 6.28318530718) / n;
    if (n >= 2) {
        double s = std::sin(theta);
        double c = std::cos(theta);
        for (int half = n / 2; half >= 1; half /= 2) {
            double wr = 1.0, wi = 0.0;
            for (int i = 0; i < n; ++i) {
                if (i & half) {
                    i += half - 1;
                    wr = 1.0;
                    wi = 0.0;
                    continue;
                }
                const int j = i + half;
                const OsiComplex a = x[i], b = x[j];
                x[i].re = a.re + b.re;
                x[i].im = a.im + b.im;
                const double dr = a.re - b.re, di = a.im - b.im;
                x[j].re = wr * dr - wi * di;
                x[j].im = dr * wi + di * wr;
                const double t = c * wr - s * wi;
                wi = wi * c + wr * s;
                wr = t;
            }
            const double s2 = 2.0 * c * s;
            c = c * c - s * s;
            s = s2;
        }
    }
    const double scale = 1.0 / n;
    int j = 0;
    for (int i = 0; i < n; ++i) {
        if (j >= i) {
            const OsiComplex t = x[i];
            if (forward) {
                x[i] = x[j];
                x[j] = t;
            } else {
                x[i] = OsiComplex{x[j].re * scale, x[j].im * scale};
                x[j] = OsiComplex{t.re * scale, t.im * scale};
            }
        }
        int m = n / 2;
        while (m >= 1 && j >= m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
}

// The discrete Fourier transform with the exact 2 pi, bin by bin: summed in
// long double over a table of the n roots of unity.
class DirectTransform
{
public:
    DirectTransform(const Points& x, bool forward) : x(x), forward(forward), roots(x.size())
    {
        const long double pi = 3.141592653589793238462643383279502884L;
        const size_t n = x.size();
        for (size_t m = 0; m < n; ++m)
            roots[m] = std::polar(1.0L, (forward ? -2.0L : 2.0L) * pi * static_cast<long double>(m) / n);
    }

    std::complex<long double> bin(size_t k) const
    {
        const size_t n = x.size();
        std::complex<long double> sum = 0.0L;
        for (size_t t = 0; t < n; ++t)
            sum += std::complex<long double>(x[t].re, x[t].im) * roots[(k * t) % n];
        return forward ? sum : sum / static_cast<long double>(n);
    }

private:
    const Points& x;
    bool forward;
    std::vector<std::complex<long double>> roots;
};

double maxAbs(const Points& x)
{
    double m = 0.0;
    for (const auto& p : x)
        m = std::max(m, std::hypot(p.re, p.im));
    return m;
}

void expectPoint(const OsiComplex& p, double re, double im, double tol)
{
    EXPECT_NEAR(p.re, re, tol);
    EXPECT_NEAR(p.im, im, tol);
}

TEST(OsiFourier, OrdersAndSizes)
{
    struct Case {
        const char* what;
        int start;  // constructor order, -1: default constructor
        int op;     // 0: order(arg), 1: size(arg)
        int arg;
        int size;   // resulting size
    };
    const Case cases[] = {
        {"order 0 constructor", 0, 0, -1, 0},
        {"order 20 constructor", 20, 0, -1, 0},
        {"order 5 constructor", 5, 0, -1, 32},
        {"order(0) on empty", -1, 0, 0, 1},
        {"order(19) on empty", -1, 0, 19, 524288},
        {"order(20) keeps", 3, 0, 20, 8},
        {"order(-1) keeps", 3, 0, -1, 8},
        {"size(5)", -1, 1, 5, 8},
        {"size(1)", -1, 1, 1, 1},
        {"size(8)", -1, 1, 8, 8},
        {"size(9)", -1, 1, 9, 16},
        {"size(524288)", -1, 1, 524288, 524288},
        {"size(524289) keeps", 2, 1, 524289, 4},
        {"size(0) keeps", 2, 1, 0, 4},
        {"size(-7) keeps", 2, 1, -7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OsiFourier f = c.start < 0 ? OsiFourier() : OsiFourier(c.start);
        if (c.op == 1)
            f.size(c.arg);
        else if (c.arg != -1)
            f.order(c.arg);
        EXPECT_EQ(f.size(), c.size);
        EXPECT_EQ(f.dataSize, c.size);
        EXPECT_EQ(f.data == nullptr, c.size == 0);
        if (c.size > 0) {
            EXPECT_EQ(1 << f.order(), c.size);
        }
        for (int i = 0; i < f.size(); ++i)
            ASSERT_TRUE(f.data[i].re == 0.0 && f.data[i].im == 0.0);
    }
}

TEST(OsiFourier, SameOrderKeepsThePointsAnotherZeroesThem)
{
    OsiFourier f(2);
    f.data[1] = OsiComplex{3.0, 4.0};
    OsiComplex* before = f.data;
    f.order(2);
    f.size(3);
    EXPECT_EQ(f.data, before);
    expectPoint(f.data[1], 3.0, 4.0, 0.0);

    f.order(3);
    ASSERT_EQ(f.size(), 8);
    for (int i = 0; i < 8; ++i)
        expectPoint(f.data[i], 0.0, 0.0, 0.0);
}

TEST(OsiFourier, CopiesOwnTheirPoints)
{
    OsiFourier one;
    one.order(0);
    one.data[0] = OsiComplex{2.0, -1.0};
    OsiFourier copyOfOne(one);
    ASSERT_EQ(copyOfOne.size(), 1);
    expectPoint(copyOfOne.data[0], 2.0, -1.0, 0.0);

    OsiFourier empty;
    OsiFourier copyOfEmpty(empty);
    EXPECT_EQ(copyOfEmpty.data, nullptr);
    EXPECT_EQ(copyOfEmpty.size(), 0);

    OsiFourier f(3);
    load(f, randomPoints(8, 1));
    OsiFourier g(f);
    ASSERT_NE(g.data, f.data);
    EXPECT_EQ(0, std::memcmp(g.data, f.data, 8 * sizeof(OsiComplex)));
    g.data[0].re = 100.0;
    EXPECT_NE(f.data[0].re, 100.0);

    OsiFourier h(5);
    h = f;
    EXPECT_EQ(h.size(), 8);
    EXPECT_EQ(0, std::memcmp(h.data, f.data, 8 * sizeof(OsiComplex)));
    h = h;
    EXPECT_EQ(0, std::memcmp(h.data, f.data, 8 * sizeof(OsiComplex)));
    h = empty;
    EXPECT_EQ(h.data, nullptr);
    EXPECT_EQ(h.size(), 0);
}

TEST(OsiFourier, NullConjugateAndTheElementaryFunctions)
{
    OsiFourier f(1);
    f.data[0] = OsiComplex{3.0, 4.0};
    f.data[1] = OsiComplex{-1.0, -2.0};
    EXPECT_EQ(&f.conjugate(), &f);
    expectPoint(f.data[0], 3.0, -4.0, 0.0);
    expectPoint(f.data[1], -1.0, 2.0, 0.0);
    EXPECT_EQ(&f.null(), &f);
    expectPoint(f.data[0], 0.0, 0.0, 0.0);
    expectPoint(f.data[1], 0.0, 0.0, 0.0);

    const OsiComplex z{0.5, 0.25};
    const OsiComplex results[] = {acos(z), acosh(z), asin(z), asinh(z), atan(z), atanh(z),
                                  cos(z), cosh(z), log(z), log10(z), sin(z), sinh(z),
                                  sqrt(z), tan(z), tanh(z), pow(z, z), pow(z, 2.0),
                                  pow(2.0, z), pow(z, 3)};
    for (const auto& r : results)
        expectPoint(r, 0.0, 0.0, 0.0);
}

TEST(OsiFourier, EmptyAndSinglePoint)
{
    OsiFourier empty;
    empty.fourierTransform(true);
    empty.fourierTransform(false);
    EXPECT_EQ(empty.data, nullptr);

    OsiFourier one;
    one.size(1);
    one.data[0] = OsiComplex{1.25, -0.5};
    one.fourierTransform(true);
    expectPoint(one.data[0], 1.25, -0.5, 0.0);
    one.fourierTransform(false);
    expectPoint(one.data[0], 1.25, -0.5, 0.0);
}

TEST(OsiFourier, SmallExactTransforms)
{
    OsiFourier f(2);
    load(f, {{1, 0}, {0, 0}, {0, 0}, {0, 0}});
    f.fourierTransform(true);
    for (int i = 0; i < 4; ++i)
        expectPoint(f.data[i], 1.0, 0.0, 0.0);

    load(f, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    f.fourierTransform(true);
    expectPoint(f.data[0], 4.0, 0.0, 0.0);
    for (int i = 1; i < 4; ++i)
        expectPoint(f.data[i], 0.0, 0.0, 1e-15);

    // The sign convention: the delta at 1 gives e^(-2 pi i k / 4).
    load(f, {{0, 0}, {1, 0}, {0, 0}, {0, 0}});
    f.fourierTransform(true);
    expectPoint(f.data[0], 1.0, 0.0, 1e-12);
    expectPoint(f.data[1], 0.0, -1.0, 1e-12);
    expectPoint(f.data[2], -1.0, 0.0, 1e-12);
    expectPoint(f.data[3], 0.0, 1.0, 1e-12);

    f.fourierTransform(false);
    expectPoint(f.data[0], 0.0, 0.0, 1e-12);
    expectPoint(f.data[1], 1.0, 0.0, 1e-12);
    expectPoint(f.data[2], 0.0, 0.0, 1e-12);
    expectPoint(f.data[3], 0.0, 0.0, 1e-12);
}

TEST(OsiFourier, ClosedForms)
{
    const double pi = 3.14159265358979323846;

    // The ramp x[n] = n, N = 16: X[0] = 120, X[k] = -8 + 8i cot(pi k / 16).
    OsiFourier ramp(4);
    for (int i = 0; i < 16; ++i)
        ramp.data[i] = OsiComplex{double(i), 0.0};
    ramp.fourierTransform(true);
    expectPoint(ramp.data[0], 120.0, 0.0, 1e-9);
    for (int k = 1; k < 16; ++k) {
        SCOPED_TRACE(k);
        expectPoint(ramp.data[k], -8.0, 8.0 / std::tan(pi * k / 16), 1e-9);
    }

    // A cosine and a sine at bin 3 of 1024: two lines of height N/2.
    const int n = 1024;
    OsiFourier wave(10);
    for (int i = 0; i < n; ++i)
        wave.data[i] = OsiComplex{std::cos(2 * pi * 3 * i / n), std::sin(2 * pi * 5 * i / n)};
    wave.fourierTransform(true);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        double re = 0.0, im = 0.0;
        if (k == 3 || k == n - 3)
            re += n / 2.0;
        // i sin(5 w t) = (e^{5iwt} - e^{-5iwt}) / 2: +N/2 at bin 5, -N/2 at N-5.
        if (k == 5)
            re += n / 2.0;
        if (k == n - 5)
            re -= n / 2.0;
        expectPoint(wave.data[k], re, im, 1e-8);
    }

    // Constants: everything in bin 0, N times the value.
    for (int k : {1, 7, 13, 16}) {
        SCOPED_TRACE(k);
        OsiFourier c(k);
        const int m = c.size();
        for (int i = 0; i < m; ++i)
            c.data[i] = OsiComplex{0.75, -0.25};
        c.fourierTransform(true);
        expectPoint(c.data[0], 0.75 * m, -0.25 * m, 1e-12 * m);
        for (int i = 1; i < m; ++i) {
            ASSERT_NEAR(c.data[i].re, 0.0, 1e-12 * m) << i;
            ASSERT_NEAR(c.data[i].im, 0.0, 1e-12 * m) << i;
        }
    }
}

// Impulses at every order up to 2^16: an impulse at t0 has the spectrum
// e^(-2 pi i k t0 / N), of modulus 1 everywhere.
TEST(OsiFourier, ImpulsesAgainstTheirSpectrum)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int k = 0; k <= 16; ++k) {
        SCOPED_TRACE(k);
        const int n = 1 << k;
        const int t0 = n > 2 ? n / 2 - 1 : 0;
        OsiFourier f;
        f.order(k);
        f.data[t0] = OsiComplex{1.0, 0.0};
        f.fourierTransform(true);
        // Each stage's twiddle carries the error of the ten-digit 2 pi, at
        // most 4.1e-13 in phase; rounding adds a little per stage.
        const double tol = TwoPiError * (k + 1) + 1e-15 * n;
        for (int b = 0; b < n; ++b) {
            const long double angle = -2.0L * pi * static_cast<long double>((int64_t(b) * t0) % n) / n;
            ASSERT_NEAR(f.data[b].re, static_cast<double>(std::cos(angle)), tol) << b;
            ASSERT_NEAR(f.data[b].im, static_cast<double>(std::sin(angle)), tol) << b;
        }
    }
}

// Random data against a direct DFT, for every order up to 2^16: all bins up
// to 2^11 points, a spread of bins beyond.
TEST(OsiFourier, RandomDataAgainstTheDirectTransform)
{
    for (int k = 0; k <= 16; ++k) {
        SCOPED_TRACE(k);
        const size_t n = size_t(1) << k;
        const Points x = randomPoints(n, 100 + k);
        for (bool forward : {true, false}) {
            SCOPED_TRACE(forward ? "forward" : "inverse");
            OsiFourier f(k);
            if (k == 0)
                f.order(0);
            load(f, x);
            f.fourierTransform(forward);
            // Every term's phase is off by at most the error of the
            // ten-digit 2 pi per stage, and the twiddles' recurrence adds
            // rounding that grows with their index: bounded by the sum of
            // the terms.
            double sum = 0.0;
            for (const auto& p : x)
                sum += std::hypot(p.re, p.im);
            double tol = (TwoPiError * (k + 1) + 1e-15 * n) * sum;
            if (!forward)
                tol /= n;
            std::vector<size_t> bins;
            if (k <= 11) {
                for (size_t b = 0; b < n; ++b)
                    bins.push_back(b);
            } else {
                for (size_t b : {size_t(0), size_t(1), n / 2 - 1, n / 2, n / 2 + 1, n - 1})
                    bins.push_back(b);
                std::mt19937 gen(k);
                for (int i = 0; i < 26; ++i)
                    bins.push_back(gen() % n);
            }
            const DirectTransform direct(x, forward);
            for (size_t b : bins) {
                const auto ref = direct.bin(b);
                ASSERT_NEAR(f.data[b].re, static_cast<double>(ref.real()), tol) << "bin " << b;
                ASSERT_NEAR(f.data[b].im, static_cast<double>(ref.imag()), tol) << "bin " << b;
            }
        }
    }
}

TEST(OsiFourier, InverseUndoesForwardAndParsevalHolds)
{
    for (int k : {1, 2, 5, 10, 11, 12, 16, 19}) {
        SCOPED_TRACE(k);
        const size_t n = size_t(1) << k;
        const Points x = randomPoints(n, 7 * k);
        OsiFourier f(k);
        load(f, x);
        f.fourierTransform(true);

        long double energyTime = 0.0L, energyFreq = 0.0L;
        for (size_t i = 0; i < n; ++i) {
            energyTime += x[i].re * x[i].re + x[i].im * x[i].im;
            energyFreq += f.data[i].re * f.data[i].re + f.data[i].im * f.data[i].im;
        }
        EXPECT_NEAR(static_cast<double>(energyFreq / (energyTime * n)), 1.0, 1e-10);

        f.fourierTransform(false);
        const double tol = 1e-9 * maxAbs(x);
        for (size_t i = 0; i < n; ++i) {
            ASSERT_NEAR(f.data[i].re, x[i].re, tol) << i;
            ASSERT_NEAR(f.data[i].im, x[i].im, tol) << i;
        }
    }
}

// Every path (the blocked stages, the vector kernels, the tiled reordering,
// the twiddle tables kept between calls) gives the bits of the definition.
TEST(OsiFourier, BitIdenticalToTheDefinition)
{
    for (int k = 0; k <= OsiFourier::MaxOrder; ++k) {
        SCOPED_TRACE(k);
        const size_t n = size_t(1) << k;
        Points x = randomPoints(n, 1000 + k);
        OsiFourier f;
        f.order(k);
        load(f, x);
        for (bool forward : {true, false, true, true, false, false}) {
            definition(x, forward);
            f.fourierTransform(forward);
            ASSERT_EQ(0, std::memcmp(f.data, x.data(), n * sizeof(OsiComplex)))
                << (forward ? "forward" : "inverse");
        }
        // A copy builds its own tables and still agrees.
        OsiFourier g(f);
        definition(x, false);
        g.fourierTransform(false);
        ASSERT_EQ(0, std::memcmp(g.data, x.data(), n * sizeof(OsiComplex)));
    }
}

} // namespace
