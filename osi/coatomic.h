// The runtime library's atomic add.
//
// Every counter of the library that is changed from more than one thread
// (reference counts, lock counts, thread and instance counts, the spin
// lock's fields) goes through osiAtomicAdd. Each call is one atomic
// read-modify-write with a full memory barrier and returns the new value.
// Sums wrap at 32 bits.
#pragma once

#include <cstdint>

// Adds value to *counter and returns the new value.
inline int32_t osiAtomicAdd(volatile int32_t* counter, int32_t value)
{
    return __atomic_add_fetch(counter, value, __ATOMIC_SEQ_CST);
}

// The same on a 32-bit signed count kept in a long: the sum wraps at 32 bits
// and is stored sign-extended, so the long always holds an int32 value.
inline long osiAtomicAdd(volatile long* counter, long value)
{
    long expected = __atomic_load_n(counter, __ATOMIC_SEQ_CST);
    long desired;
    do {
        const uint32_t sum = static_cast<uint32_t>(expected) + static_cast<uint32_t>(value);
        desired = static_cast<long>(static_cast<int32_t>(sum));
    } while (!__atomic_compare_exchange_n(counter, &expected, desired, false,
                                          __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST));
    return desired;
}

// Reads a counter with the same barrier as osiAtomicAdd.
inline int32_t osiAtomicLoad(const volatile int32_t* counter)
{
    return __atomic_load_n(counter, __ATOMIC_SEQ_CST);
}
