/*
 * Turns three separately seeded xorshift streams into one bell-shaped value per call: seeding
 * mixes one number with three constants, and each deviate advances all three generators by one
 * step.
 */
#include "corandom.h"

#include <cmath>

const uint32_t OsiApproximateNormalDeviate::Seeder[3] = {0x7A03B3E2u, 0x51675F3Du, 0x46E7B94Eu};

namespace {

void seedGenerator(OsiXorshiftRNG& g, uint32_t mixed)
{
    g.setState(mixed);
    g.next();
}

// Maps 0 to -1, 2147483648 to 0 and 4294967295 to just under 1, without rounding, because a double
// holds every 32-bit integer exactly.
inline double uniform(uint32_t s)
{
    return static_cast<double>(s) * (1.0 / 2147483648.0) - 1.0;
}

} // namespace

OsiApproximateNormalDeviate::OsiApproximateNormalDeviate(double variance, double meanValue, uint32_t seedValue)
    : scale(std::sqrt(variance) * 3.0 / 3.0), mean(meanValue)
{
    seed(seedValue);
}

OsiApproximateNormalDeviate::OsiApproximateNormalDeviate(const OsiApproximateNormalDeviate& other)
    : scale(other.scale), mean(other.mean)
{
}

// The generators are reset even on self-assignment, so call seed afterwards when a particular
// sequence is needed.
OsiApproximateNormalDeviate& OsiApproximateNormalDeviate::operator=(const OsiApproximateNormalDeviate& other)
{
    g1 = OsiXorshiftRNG();
    g2 = OsiXorshiftRNG();
    g3 = OsiXorshiftRNG();
    scale = other.scale;
    mean = other.mean;
    return *this;
}

void OsiApproximateNormalDeviate::seed(uint32_t value)
{
    seedGenerator(g1, value ^ Seeder[0]);
    seedGenerator(g2, value ^ Seeder[1]);
    seedGenerator(g3, value ^ Seeder[2]);
}

double OsiApproximateNormalDeviate::deviate()
{
    const double u1 = uniform(g1.next());
    const double u2 = uniform(g2.next());
    const double u3 = uniform(g3.next());
    return (u3 + (u2 + (0.0 + u1))) * scale + mean;
}
