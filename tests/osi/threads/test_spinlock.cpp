// The recursive spin lock and the 32-bit atomic add.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "cosync.h"
#include "test_support.h"

namespace {

// Static storage: all zeros before any initialiser runs.
OsdAtomicLock staticLock;

// The try runs on a fresh thread because the lock nests per thread: a second take by the holder
// succeeds and would show nothing. The plain bool is enough, since join() orders the write before
// the read. A take that succeeds is undone at once, so the probe leaves no hold behind.
bool tryFromOtherThread(OsdAtomicLock* lock)
{
    bool got = false;
    std::thread other([&] {
        got = atomicLock(lock, false);
        if (got)
            atomicUnlock(lock);
    });
    other.join();
    return got;
}

TEST(SpinLock, ZeroFilledLockIsTakenAtOnceAndNestsPerThread)
{
    OsdAtomicLock zero;
    // Brings the local to the same all-zero bytes that staticLock has, so both loop passes start
    // from one state.
    std::memset(&zero, 0, sizeof zero);
    for (OsdAtomicLock* lock : {&staticLock, &zero}) {
        ASSERT_TRUE(atomicLock(lock, false));
        ASSERT_TRUE(atomicLock(lock, false));
        // This take is allowed to wait, yet must return at once because the caller is already the
        // holder. If it spun on its own hold, the test would hang here.
        ASSERT_TRUE(atomicLock(lock, true));

        // Another thread gets it only after the third unlock.
        EXPECT_FALSE(tryFromOtherThread(lock));
        atomicUnlock(lock);
        EXPECT_FALSE(tryFromOtherThread(lock));
        atomicUnlock(lock);
        EXPECT_FALSE(tryFromOtherThread(lock));
        atomicUnlock(lock);
        EXPECT_TRUE(tryFromOtherThread(lock));

        // Back to the free state.
        EXPECT_EQ(lock->users, 0);
        EXPECT_EQ(lock->depth, 0);
        EXPECT_EQ(lock->guard, 0);
    }
}

TEST(SpinLock, WaitingLockReturnsOnlyAfterTheHoldersLastUnlock)
{
    // Two levels are taken so that the first unlock below can be shown not to let the waiter in.
    OsdAtomicLock lock{};
    ASSERT_TRUE(atomicLock(&lock, true));
    ASSERT_TRUE(atomicLock(&lock, true));

    std::atomic<bool> acquired{false};
    Gate started;
    std::thread waiter([&] {
        started.open();
        EXPECT_TRUE(atomicLock(&lock, true));
        acquired = true;
        atomicUnlock(&lock);
    });
    started.wait();
    // The gate proves only that the waiter runs, not that it has reached the lock. The pause gives
    // a wrong early take time to show; a slow waiter cannot make a correct lock fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(acquired);
    atomicUnlock(&lock);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(acquired);
    atomicUnlock(&lock);
    waiter.join();
    EXPECT_TRUE(acquired);
}

TEST(SpinLock, UnlockFromANonOwnerLeavesTheLockHeld)
{
    OsdAtomicLock lock{};
    ASSERT_TRUE(atomicLock(&lock, false));
    std::thread stranger([&] { atomicUnlock(&lock); });
    stranger.join();
    // Had the stranger's unlock counted, the single level would be gone and this try would
    // succeed.
    EXPECT_FALSE(tryFromOtherThread(&lock));
    atomicUnlock(&lock);
    EXPECT_TRUE(tryFromOtherThread(&lock));
}

TEST(SpinLock, NullLockIsRefused)
{
    EXPECT_FALSE(atomicLock(nullptr, true));
    atomicUnlock(nullptr);
}

TEST(SpinLock, KeepsOutOtherThreadsUnderContention)
{
    OsdAtomicLock lock{};
    long counter = 0; // plain data: only ever touched under the lock
    int inside = 0;
    bool overlap = false;
    const int threads = 8;
    const int rounds = 2000;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int i = 0; i < rounds; ++i) {
                // Two holds in each round take the lock to depth two, so the contention also
                // covers nested taking and both releases.
                OsdAtomicLockHold outer(&lock);
                OsdAtomicLockHold nested(&lock);
                // If two threads were inside together, one could see inside at 2 and set overlap.
                // The flag is read only after the joins.
                if (++inside != 1)
                    overlap = true;
                ++counter;
                --inside;
            }
        });
    }
    for (auto& t : pool)
        t.join();
    EXPECT_FALSE(overlap);
    // 8 threads times 2000 rounds give 16000; an increment lost to a race would leave less.
    EXPECT_EQ(counter, long(threads) * rounds);
    EXPECT_EQ(lock.users, 0);
}

struct AddCase
{
    long start;
    long value;
    long expected;
};

TEST(AtomicAdd, WrapsAtThirtyTwoBitsAndStaysSignExtended)
{
    const AddCase cases[] = {
        {0, 1, 1},
        {5, -7, -2},
        {INT_MAX, 1, INT_MIN},
        {INT_MIN, -1, INT_MAX},
        {-1, 1, 0},
        {0, 0x100000001L, 1}, // only the low 32 bits of the operand count
    };
    for (const AddCase& c : cases) {
        long volatile counter = c.start;
        EXPECT_EQ(atomicAdd(&counter, c.value), c.expected) << c.start << " + " << c.value;
        // The whole long is compared, not just its low half: INT_MAX + 1 must leave INT_MIN as a
        // negative long, with the sign carried into the upper bits.
        EXPECT_EQ(counter, c.expected);
    }
}

TEST(AtomicAdd, CountsEveryAddFromManyThreads)
{
    long volatile counter = 0;
    std::vector<std::thread> pool;
    for (int t = 0; t < 8; ++t)
        pool.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                atomicAdd(&counter, 1);
        });
    for (auto& t : pool)
        t.join();
    // Adding 0 returns the total without changing it: 8 times 10000.
    EXPECT_EQ(atomicAdd(&counter, 0), 80000);
}

} // namespace
