// Counting semaphores, recursive mutexes and their scoped waits.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cosync.h"
#include "test_support.h"

namespace {

// A wait long enough never to pass in a healthy test: a lost wake-up then
// shows as a time-out instead of a hang.
constexpr unsigned int kLongWait = 10000;

// Semaphores are reference counted; the tests drop their reference through
// this holder.
template <class T>
struct Ref
{
    // Takes over the reference that comes with new, so one Ref stands for one reference and the
    // caller must not drop it as well.
    explicit Ref(T* p) : object(p) {}
    // OsdMutex has a release() of its own that lets go of the lock. Going through the base pointer
    // names the one that drops the reference.
    ~Ref() { static_cast<const OsiReferenceCount*>(object)->release(); }
    T* operator->() const { return object; }
    T* get() const { return object; }
    T* object;
};

// ---------------------------------------------------------------------------
// Semaphores

TEST(Semaphore, InitialAboveMaximumGivesAnInvalidSemaphore)
{
    // A start count of 2 cannot fit a maximum of 1. The object still exists and keeps its name,
    // but its maximum reads 0 and signals and waits report failure at once.
    Ref<OsdSemaphore> s(new OsdSemaphore("s", 2, 1));
    EXPECT_FALSE(s->isValid());
    EXPECT_EQ(s->maximumCount(), 0);
    EXPECT_FALSE(s->signal(1));
    EXPECT_EQ(s->waitOnSemaphore(0), kOsdWaitError);
    EXPECT_EQ(OsdWaitOnSemaphore(s.get(), 0).result(), kOsdWaitError);
    EXPECT_EQ(s->semaphoreName(), "s");
}

TEST(Semaphore, NullSemaphoreGuardReportsAnError)
{
    EXPECT_EQ(OsdWaitOnSemaphore(nullptr, 0).result(), kOsdWaitError);
    // Even an endless wait has to return at once here, since no semaphore exists that could ever
    // end it.
    EXPECT_EQ(OsdWaitOnSemaphore(nullptr, kOsdWaitForever).result(), kOsdWaitError);
}

TEST(Semaphore, ZeroWaitTakesAUnitOrTimesOutAtOnce)
{
    Ref<OsdSemaphore> s(new OsdSemaphore("s", 1, 1));
    ASSERT_TRUE(s->isValid());
    // The guard is gone at the end of this statement, yet the next wait times out. A semaphore
    // guard does not give its unit back, and signal() has to do that.
    EXPECT_EQ(OsdWaitOnSemaphore(s.get(), 0).result(), kOsdWaitAcquired);
    EXPECT_EQ(OsdWaitOnSemaphore(s.get(), 0).result(), kOsdWaitTimedOut);
    EXPECT_TRUE(s->signal(1));
    EXPECT_EQ(s->waitOnSemaphore(0), kOsdWaitAcquired);
}

TEST(Semaphore, SignalAddsUpToTheMaximum)
{
    Ref<OsdSemaphore> s(new OsdSemaphore("s", 1, 3));
    // Adding 5 to 1 would make 6, so the count stops at the maximum of 3 and the surplus is
    // dropped. The call still returns true, and false is kept for amounts below 1.
    EXPECT_TRUE(s->signal(5));
    EXPECT_EQ(s->available(), 3);
    EXPECT_TRUE(s->signal(1)); // full: nothing added, still true
    EXPECT_EQ(s->available(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s->waitOnSemaphore(0), kOsdWaitAcquired);
    EXPECT_EQ(s->waitOnSemaphore(0), kOsdWaitTimedOut);
    EXPECT_FALSE(s->signal(0));
    EXPECT_FALSE(s->signal(-1));
    EXPECT_EQ(s->available(), 0);
}

TEST(Semaphore, CopyIsInvalidAndKeepsTheName)
{
    OsdSemaphore original("named", 1, 1);
    // The copy takes the name but no working semaphore, so waiting on it is an error while the
    // original stays usable.
    OsdSemaphore copy(original);
    EXPECT_TRUE(original.isValid());
    EXPECT_FALSE(copy.isValid());
    EXPECT_EQ(copy.semaphoreName(), "named");
    EXPECT_EQ(copy.waitOnSemaphore(0), kOsdWaitError);
    EXPECT_EQ(OsdSemaphore(nullptr, 0, 1).semaphoreName(), "");
}

TEST(Semaphore, TimedWaitNearTheEndOfASecondStillTimesOut)
{
    Ref<OsdSemaphore> s(new OsdSemaphore("s", 0, 1));
    timeval now;
    // Spins until less than 50 ms of the current second are left. From 950001 microseconds, a wait
    // of 50 ms ends at 1000001, so a deadline kept as seconds and a fraction must carry into the
    // next second.
    do {
        gettimeofday(&now, nullptr);
    } while (now.tv_usec <= 950000);
    Stopwatch watch;
    EXPECT_EQ(s->waitOnSemaphore(50), kOsdWaitTimedOut);
    // One millisecond of tolerance allows for clock rounding. The upper bound is wide so that a
    // busy machine does not fail the test.
    EXPECT_GE(watch.elapsedMs(), 49.0);
    EXPECT_LT(watch.elapsedMs(), 10000.0);
}

TEST(Semaphore, SignalOfManyUnitsWakesAsManyWaiters)
{
    // Timed waits, so that a lost wake-up shows as a time-out, not a hang.
    const int waiters = 6;
    // The maximum equals the number of waiters, so the single signal of 6 units is not cut short.
    Ref<OsdSemaphore> s(new OsdSemaphore("s", 0, waiters));
    std::atomic<int> acquired{0};
    std::atomic<int> entered{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < waiters; ++i)
        pool.emplace_back([&] {
            ++entered;
            if (s->waitOnSemaphore(kLongWait) == kOsdWaitAcquired)
                ++acquired;
        });
    // The counter shows that the threads have started, not that they are already blocked, which is
    // why a short sleep follows.
    while (entered < waiters)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let them sleep on it
    Stopwatch watch;
    ASSERT_TRUE(s->signal(waiters));
    for (auto& t : pool)
        t.join();
    EXPECT_EQ(acquired, waiters);
    // All of them came back long before their time-out.
    EXPECT_LT(watch.elapsedMs(), kLongWait / 2.0);
    EXPECT_EQ(s->available(), 0);
}

TEST(Semaphore, UnitsSignalledOneByOneReachEveryWaiter)
{
    // Second signals while earlier woken waiters have not yet taken their
    // unit must wake further waiters too.
    const int waiters = 8;
    // The maximum is far above the 8 units signalled, so none is dropped if the waiters are slow
    // to take them.
    Ref<OsdSemaphore> s(new OsdSemaphore("s", 0, 1000));
    std::atomic<int> acquired{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < waiters; ++i)
        pool.emplace_back([&] {
            if (s->waitOnSemaphore(kLongWait) == kOsdWaitAcquired)
                ++acquired;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Stopwatch watch;
    for (int i = 0; i < waiters; ++i)
        s->signal(1);
    for (auto& t : pool)
        t.join();
    EXPECT_EQ(acquired, waiters);
    EXPECT_LT(watch.elapsedMs(), kLongWait / 2.0);
}

TEST(Semaphore, CountsUnitsExactlyUnderManyThreads)
{
    // A semaphore of 3 as a limiter: never more than 3 threads inside, and
    // every unit comes back.
    Ref<OsdSemaphore> s(new OsdSemaphore("limit", 3, 3));
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::atomic<int> entries{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < 10; ++t)
        pool.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                if (s->waitOnSemaphore(kLongWait) != kOsdWaitAcquired) {
                    ++failures;
                    // A failed wait took no unit, so this path must skip the signal.
                    continue;
                }
                const int now = ++inside;
                int seen = most;
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                ++entries;
                // The thread leaves the count before it returns its unit. The other way round, a
                // new thread could enter on that unit while this one was still counted, and most
                // could reach 4 with a correct semaphore.
                --inside;
                s->signal(1);
            }
        });
    for (auto& t : pool)
        t.join();
    EXPECT_EQ(failures, 0);
    // Ten threads with 300 rounds each make 3000 entries, provided no wait failed.
    EXPECT_EQ(entries, 3000);
    EXPECT_LE(most, 3);
    EXPECT_EQ(s->available(), 3);
}

TEST(Semaphore, TimedWaitKeepsItsDeadlineWhenWokenWithoutAUnit)
{
    // A thief keeps putting a unit in and taking it straight back, waking
    // the waiter again and again. The waiter must still give up about when
    // its own time-out passes, not when the thief stops.
    Ref<OsdSemaphore> s(new OsdSemaphore("s", 0, 1));
    std::atomic<bool> stop{false};
    std::thread thief([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the waiter sleeps by now
        Stopwatch watch;
        // The thief stops by itself after 3000 ms, so the test ends even if the waiter never gives
        // up by its own deadline.
        while (!stop && watch.elapsedMs() < 3000) {
            s->signal(1);
            s->waitOnSemaphore(0);
        }
    });
    Stopwatch watch;
    const int32_t result = s->waitOnSemaphore(200);
    const double elapsed = watch.elapsedMs();
    // Set before the join, which would otherwise last until the thief's own limit.
    stop = true;
    thief.join();
    // The waiter may catch one of the thief's units, so both results are valid. What counts is the
    // time: 2500 ms lies well above the 200 ms asked for and below the 3000 ms after which the
    // thief stops.
    EXPECT_TRUE(result == kOsdWaitAcquired || result == kOsdWaitTimedOut) << result;
    EXPECT_LT(elapsed, 2500.0);
}

// ---------------------------------------------------------------------------
// Mutexes

int32_t waitFromOtherThread(const OsdMutex* mutex, unsigned int ms)
{
    int32_t result = -1;
    std::thread other([&] {
        result = mutex->wait(ms);
        if (result == kOsdWaitAcquired)
            mutex->release();
    });
    other.join();
    return result;
}

TEST(Mutex, IsRecursivePerThread)
{
    Ref<OsdMutex> m(new OsdMutex("m"));
    ASSERT_TRUE(m->isValid());
    EXPECT_EQ(m->mutexName(), "m");
    EXPECT_EQ(m->wait(0), kOsdWaitAcquired);
    EXPECT_EQ(m->wait(0), kOsdWaitAcquired);
    EXPECT_TRUE(m->isHeldByCaller());
    EXPECT_EQ(waitFromOtherThread(m.get(), 0), kOsdWaitTimedOut);
    // Two waits need two releases. After this first one the caller still owns the mutex, so the
    // other thread has to time out once more.
    m->release();
    EXPECT_EQ(waitFromOtherThread(m.get(), 10), kOsdWaitTimedOut);
    m->release();
    EXPECT_FALSE(m->isHeldByCaller());
    EXPECT_EQ(waitFromOtherThread(m.get(), 0), kOsdWaitAcquired);
}

TEST(Mutex, WaiterGetsTheMutexWhenTheHolderLetsGo)
{
    Ref<OsdMutex> m(new OsdMutex("m"));
    ASSERT_EQ(m->wait(kOsdWaitForever), kOsdWaitAcquired);
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        EXPECT_EQ(m->wait(kOsdWaitForever), kOsdWaitAcquired);
        // Set while the mutex is held, so it cannot become true before the main thread has let go.
        acquired = true;
        m->release();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(acquired);
    m->release();
    waiter.join();
    EXPECT_TRUE(acquired);
}

TEST(Mutex, ReleaseByANonOwnerChangesNothing)
{
    Ref<OsdMutex> m(new OsdMutex("m"));
    ASSERT_EQ(m->wait(0), kOsdWaitAcquired);
    // The mutex was taken once, so a single release that counted would free it. Both checks after
    // the join would then fail.
    std::thread stranger([&] { m->release(); });
    stranger.join();
    EXPECT_TRUE(m->isHeldByCaller());
    EXPECT_EQ(waitFromOtherThread(m.get(), 0), kOsdWaitTimedOut);
    m->release();
    EXPECT_EQ(waitFromOtherThread(m.get(), 0), kOsdWaitAcquired);
}

TEST(Mutex, CopyHasNoSemaphoreAndIsSafeToUse)
{
    OsdMutex original("original");
    {
        // The copy has no semaphore and, unlike a copied semaphore, no name. Waits on it fail at
        // once, even endless ones, and releasing it does not disturb the original, which is taken
        // after the copy is gone.
        OsdMutex copy(original);
        EXPECT_FALSE(copy.isValid());
        EXPECT_EQ(copy.mutexName(), "");
        EXPECT_EQ(copy.wait(0), kOsdWaitError);
        EXPECT_EQ(copy.wait(kOsdWaitForever), kOsdWaitError);
        copy.release();
        OsdWaitOnMutex guard(&copy, 0);
        EXPECT_EQ(guard.result(), kOsdWaitError);
        EXPECT_FALSE(guard.holds());
    }
    EXPECT_EQ(original.wait(0), kOsdWaitAcquired);
    original.release();
}

TEST(Mutex, GuardHoldsUntilScopeEndAndCopiesReleaseNothing)
{
    Ref<OsdMutex> m(new OsdMutex("m"));
    {
        OsdWaitOnMutex guard(m.get(), kOsdWaitForever);
        EXPECT_EQ(guard.result(), kOsdWaitAcquired);
        EXPECT_TRUE(guard.holds());
        {
            // The copy repeats the result but does not own the lock, so its end releases nothing.
            // Otherwise the mutex would be free when the inner scope closes, although the first
            // guard still stands for it.
            OsdWaitOnMutex copy(guard);
            EXPECT_EQ(copy.result(), kOsdWaitAcquired);
            EXPECT_FALSE(copy.holds());
        }
        EXPECT_TRUE(m->isHeldByCaller());
        EXPECT_EQ(waitFromOtherThread(m.get(), 0), kOsdWaitTimedOut);
    }
    EXPECT_FALSE(m->isHeldByCaller());
    EXPECT_EQ(waitFromOtherThread(m.get(), 0), kOsdWaitAcquired);

    OsdWaitOnMutex none(nullptr, kOsdWaitForever);
    EXPECT_EQ(none.result(), kOsdWaitError);
    EXPECT_FALSE(none.holds());
}

TEST(Mutex, GuardThatTimesOutHoldsNothing)
{
    Ref<OsdMutex> m(new OsdMutex("m"));
    ASSERT_EQ(m->wait(0), kOsdWaitAcquired);
    std::thread other([&] {
        // This guard never got the mutex, so its destructor must leave it alone. The main thread
        // still holds it after the join.
        OsdWaitOnMutex guard(m.get(), 10);
        EXPECT_EQ(guard.result(), kOsdWaitTimedOut);
        EXPECT_FALSE(guard.holds());
    });
    other.join();
    EXPECT_TRUE(m->isHeldByCaller());
    m->release();
}

TEST(Mutex, KeepsOutOtherThreadsUnderContention)
{
    Ref<OsdMutex> m(new OsdMutex("m"));
    long counter = 0; // plain data: only ever touched under the mutex
    std::vector<std::thread> pool;
    for (int t = 0; t < 8; ++t)
        pool.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                // Two guards on one mutex rely on recursive locking. They end in reverse order on
                // each pass, and the mutex becomes free when the outer one goes.
                OsdWaitOnMutex outer(m.get(), kOsdWaitForever);
                OsdWaitOnMutex nested(m.get(), kOsdWaitForever);
                ASSERT_TRUE(outer.holds() && nested.holds());
                ++counter;
            }
        });
    for (auto& t : pool)
        t.join();
    // Eight threads with 1000 passes each give 8000. Two threads inside together could lose an
    // increment and leave the sum lower.
    EXPECT_EQ(counter, 8000);
}

TEST(Mutex, FlushMessageQueueHasNothingToDo)
{
    EXPECT_TRUE(OsdFlushMessageQueue(0));
}

} // namespace
