// Fast, reproducible pseudo-random numbers.
//
// OsiXorshiftRNG is a 32-bit xorshift generator (shifts 13, 17 and 5).
// OsiApproximateNormalDeviate sums the uniform values of three of them to
// give approximately normal deviates of a chosen variance and mean: the sum
// of three uniform values on [-1, 1) has mean 0, variance 1 and a bell-shaped
// density limited to (-3, 3).
#pragma once

#include <cstdint>

class OsiXorshiftRNG
{
public:
    // The state every generator starts from.
    static constexpr uint32_t DefaultState = 2463534242u;

    OsiXorshiftRNG() : state(DefaultState) {}
    virtual ~OsiXorshiftRNG() = default;

    // Replaces the state by one step of the generator and returns it.
    uint32_t next()
    {
        uint32_t s = state;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        state = s;
        return s;
    }

    // The state itself. Zero is the generator's fixed point (it would return
    // zero for ever), so setting it gives the default state instead.
    uint32_t getState() const { return state; }
    void setState(uint32_t s) { state = s != 0 ? s : DefaultState; }

private:
    uint32_t state;
};

class OsiApproximateNormalDeviate
{
public:
    // The constants mixed into the seed, one per generator in order.
    static const uint32_t Seeder[3];

    OsiApproximateNormalDeviate(double variance, double mean, uint32_t seedValue);
    // Copies scale and mean only: the copy's generators start from the
    // default state, whatever the source's states are.
    OsiApproximateNormalDeviate(const OsiApproximateNormalDeviate& other);
    OsiApproximateNormalDeviate& operator=(const OsiApproximateNormalDeviate& other);
    virtual ~OsiApproximateNormalDeviate() = default;

    // For each generator k, its state becomes one step applied to
    // value XOR Seeder[k]. A seed that equals one of the constants would
    // put that generator into the all-zero state; it starts from the
    // default state instead, and takes its step from there.
    void seed(uint32_t value);
    // The current state of the first generator.
    uint32_t seed() const { return g1.getState(); }

    // The next deviate: (u3 + (u2 + (0 + u1))) * scale + mean, with
    // u = state * 2^-31 - 1 for each generator's new state.
    double deviate();

private:
    OsiXorshiftRNG g1;
    OsiXorshiftRNG g2;
    OsiXorshiftRNG g3;
    double scale;
    double mean;
};
