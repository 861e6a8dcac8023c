#include "corandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

uint32_t step(uint32_t s)
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

double uniform(uint32_t s)
{
    return s * std::ldexp(1.0, -31) - 1.0;
}

TEST(OsiXorshiftRNG, DefaultSequence)
{
    OsiXorshiftRNG g;
    EXPECT_EQ(g.getState(), 2463534242u);
    EXPECT_EQ(g.next(), 723471715u);
    EXPECT_EQ(g.next(), 2497366906u);
    EXPECT_EQ(g.next(), 2064144800u);
    EXPECT_EQ(g.getState(), 2064144800u);

    uint32_t s = g.getState();
    for (int i = 0; i < 1000; ++i) {
        s = step(s);
        ASSERT_EQ(g.next(), s);
    }
}

TEST(OsiXorshiftRNG, StateZeroIsRefused)
{
    OsiXorshiftRNG g;
    g.setState(12345u);
    EXPECT_EQ(g.getState(), 12345u);
    g.setState(0u);
    EXPECT_EQ(g.getState(), OsiXorshiftRNG::DefaultState);
    EXPECT_NE(g.next(), 0u);
}

TEST(OsiApproximateNormalDeviate, SeedZero)
{
    OsiApproximateNormalDeviate d(1.0, 0.0, 0u);
    EXPECT_EQ(d.seed(), step(0x7A03B3E2u));
    EXPECT_EQ(d.seed(), 2206289533u);

    EXPECT_DOUBLE_EQ(d.deviate(), 1.1273489482700825);
    EXPECT_DOUBLE_EQ(d.deviate(), -0.7819105121307075);
    EXPECT_DOUBLE_EQ(d.deviate(), 0.9229785352945328);
}

// The deviates follow the definition bit for bit: each generator seeded with
// one step from seed XOR its constant, u = s * 2^-31 - 1, summed in order.
TEST(OsiApproximateNormalDeviate, FollowsTheDefinition)
{
    for (uint32_t seed : {0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        const double variance = 2.5, mean = -4.0;
        OsiApproximateNormalDeviate d(variance, mean, seed);
        uint32_t s1 = step(seed ^ 0x7A03B3E2u);
        uint32_t s2 = step(seed ^ 0x51675F3Du);
        uint32_t s3 = step(seed ^ 0x46E7B94Eu);
        const double scale = std::sqrt(variance) * 3.0 / 3.0;
        for (int i = 0; i < 100; ++i) {
            s1 = step(s1);
            s2 = step(s2);
            s3 = step(s3);
            const double expected = (uniform(s3) + (uniform(s2) + (0.0 + uniform(s1)))) * scale + mean;
            ASSERT_EQ(d.deviate(), expected) << i;
        }
        EXPECT_EQ(d.seed(), s1);
    }
}

TEST(OsiApproximateNormalDeviate, ReseedingRestartsTheSequence)
{
    OsiApproximateNormalDeviate a(1.0, 0.0, 77u);
    OsiApproximateNormalDeviate b(1.0, 0.0, 5u);
    double first[10];
    for (double& v : first)
        v = a.deviate();
    b.seed(77u);
    a.seed(77u);
    for (double v : first) {
        EXPECT_EQ(a.deviate(), v);
        EXPECT_EQ(b.deviate(), v);
    }
}

TEST(OsiApproximateNormalDeviate, CopiesStartFromTheDefaultState)
{
    OsiApproximateNormalDeviate source(4.0, 1.0, 123u);
    source.deviate();
    source.deviate();
    OsiApproximateNormalDeviate copy(source);
    OsiApproximateNormalDeviate assigned(1.0, 0.0, 9u);
    assigned = source;
    EXPECT_EQ(copy.seed(), OsiXorshiftRNG::DefaultState);
    EXPECT_EQ(assigned.seed(), OsiXorshiftRNG::DefaultState);

    // All three generators run the default sequence side by side.
    uint32_t s = OsiXorshiftRNG::DefaultState;
    for (int i = 0; i < 20; ++i) {
        s = step(s);
        const double u = uniform(s);
        const double expected = (u + (u + (0.0 + u))) * 2.0 + 1.0;
        ASSERT_EQ(copy.deviate(), expected);
        ASSERT_EQ(assigned.deviate(), expected);
    }
}

TEST(OsiApproximateNormalDeviate, ZeroVarianceGivesTheMean)
{
    OsiApproximateNormalDeviate d(0.0, 3.5, 42u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(d.deviate(), 3.5);
}

// Mean and variance of 10^6 draws within statistical bounds (the standard
// error of the mean is 0.001, that of the variance about 0.0012), and every
// value inside [-3, 3): for ordinary seeds and for the three seeds that
// would have put one generator into the all-zero state.
TEST(OsiApproximateNormalDeviate, Statistics)
{
    for (uint32_t seed : {0u, 2024u, 0x7A03B3E2u, 0x51675F3Du, 0x46E7B94Eu}) {
        SCOPED_TRACE(seed);
        OsiApproximateNormalDeviate d(1.0, 0.0, seed);
        const int n = 1000000;
        double sum = 0.0, sum2 = 0.0, lo = 0.0, hi = 0.0;
        for (int i = 0; i < n; ++i) {
            const double v = d.deviate();
            sum += v;
            sum2 += v * v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const double mean = sum / n;
        const double variance = sum2 / n - mean * mean;
        EXPECT_NEAR(mean, 0.0, 0.005);
        EXPECT_NEAR(variance, 1.0, 0.01);
        EXPECT_GE(lo, -3.0);
        EXPECT_LT(hi, 3.0);
    }
}

TEST(OsiApproximateNormalDeviate, DegenerateSeedsStartFromTheDefaultState)
{
    for (int k = 0; k < 3; ++k) {
        const uint32_t seed = OsiApproximateNormalDeviate::Seeder[k];
        OsiApproximateNormalDeviate d(1.0, 0.0, seed);
        // The first generator is the affected one for k = 0, and seeded as
        // usual otherwise.
        const uint32_t expected = k == 0 ? step(OsiXorshiftRNG::DefaultState) : step(seed ^ 0x7A03B3E2u);
        EXPECT_EQ(d.seed(), expected) << k;
    }
}

} // namespace
