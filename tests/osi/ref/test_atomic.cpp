/*
 * Checks the atomic addition and the reference count used with it. The first tests fix the
 * returned value, which is the new one, and the wrap at 32 bits. The last has several threads take
 * and drop references to one object, then expects a single deletion.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

#include "coatomic.h"
#include "coref.h"

namespace {

TEST(AtomicAdd, ReturnsTheNewValueAndWrapsAt32Bits)
{
    volatile int32_t counter = 5;
    EXPECT_EQ(osiAtomicAdd(&counter, 3), 8);
    EXPECT_EQ(osiAtomicAdd(&counter, -10), -2);
    counter = INT32_MAX;
    EXPECT_EQ(osiAtomicAdd(&counter, 1), INT32_MIN);
}

TEST(AtomicAdd, LongCounterHoldsASignExtended32BitValue)
{
    volatile long counter = 0;
    EXPECT_EQ(osiAtomicAdd(&counter, -1), -1L);
    EXPECT_EQ(counter, -1L);
    counter = INT32_MAX;
    // Where long has 64 bits the sum would fit, but the counter must still wrap to the negative
    // 32-bit value.
    EXPECT_EQ(osiAtomicAdd(&counter, 1), static_cast<long>(INT32_MIN));
    counter = INT32_MIN;
    EXPECT_EQ(osiAtomicAdd(&counter, -1), static_cast<long>(INT32_MAX));
    counter = 7;
    EXPECT_EQ(osiAtomicAdd(&counter, 0), 7L);
}

struct Shared : OsiReferenceCount
{
    explicit Shared(volatile int32_t* deletions) : deletions(deletions) {}
    ~Shared() override { osiAtomicAdd(deletions, 1); }
    volatile int32_t* deletions;
};

TEST(AtomicAdd, ReferencesFromManyThreads)
{
    volatile int32_t deletions = 0;
    Shared* object = new Shared(&deletions);
    const int kThreads = 4;
    const int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Taken before the thread starts, so the object can't be deleted before the thread runs.
        // Each thread drops this reference at its end, which leaves the creator's 1.
        object->addRef();
        threads.emplace_back([object] {
            for (int i = 0; i < kRounds; ++i) {
                object->addRef();
                object->release();
            }
            object->release();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(object->referenceCount(), 1);
    EXPECT_EQ(deletions, 0);
    object->release();
    EXPECT_EQ(deletions, 1);
}

} // namespace
