// OsdThread: identities, traces, ownership, exit and joining.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "coparallel.h"
#include "cosync.h"
#include "test_support.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// What a thread body saw.
struct Probe
{
    // The starting values are ones that a proper run replaces: 0 is no identity of an OsdThread,
    // -1 is no identity at all, and isMain must turn false. The fields are atomic because the test
    // may read them while the body runs.
    std::atomic<unsigned int> id{0};
    std::atomic<long> ownId{-1};
    std::atomic<bool> isMain{true};
    Gate release; // the body waits for it when hold is set
    bool hold = false;
    unsigned int result = 0;
};

unsigned int probeBody(void* argument, unsigned int id)
{
    Probe* probe = static_cast<Probe*>(argument);
    probe->id = id;
    probe->ownId = OsdThread::threadId();
    probe->isMain = OsdThread::isMainThread();
    // The wait comes after the records, so a held probe has already noted its identity by the time
    // it blocks.
    if (probe->hold)
        probe->release.wait();
    return probe->result;
}

// A counted argument that reports its destruction.
struct Counted : OsiReferenceCount
{
    explicit Counted(std::atomic<bool>* gone) : gone(gone) {}
    ~Counted() override { *gone = true; }
    // Points at a flag owned by the test, which has to outlive this object because the destructor
    // writes through it.
    std::atomic<bool>* gone;
    Gate release;
};

unsigned int countedBody(void* argument, unsigned int)
{
    // The void pointer is taken back to the base type first and only then down to Counted. A
    // direct cast to Counted would be wrong wherever the base does not sit at the object's start.
    static_cast<Counted*>(static_cast<OsiReferenceCount*>(argument))->release.wait();
    return 0;
}

// Runs body on a new OsdThread and joins it; returns the thread's identity.
unsigned int runProbe(Probe& probe)
{
    OsdThread* thread = new OsdThread(probeBody, static_cast<void*>(&probe), 0);
    EXPECT_TRUE(thread->isRunning());
    thread->waitForThreadClosure();
    // The identity is read after the join and before the release, since giving up the last
    // reference may destroy the object.
    const unsigned int id = thread->id();
    thread->OsiReferenceCount::release();
    return id;
}

// Polls every millisecond, for threads whose object the test no longer holds and so cannot join.
// After ten seconds it returns false, so a leaked object fails the test instead of hanging it.
bool waitForThreadCount(int32_t count)
{
    Stopwatch watch;
    while (OsdThread::threadCount() != count) {
        if (watch.elapsedMs() > 10000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(Thread, IdentityIsZeroOnTheLoadingThreadAndOnForeignThreads)
{
    EXPECT_EQ(OsdThread::threadId(), 0);
    EXPECT_EQ(OsdThread::mainThreadId(), 0);
    EXPECT_TRUE(OsdThread::isMainThread());
    long foreignId = -1;
    bool foreignIsMain = true;
    std::thread foreign([&] {
        foreignId = OsdThread::threadId();
        foreignIsMain = OsdThread::isMainThread();
    });
    foreign.join();
    // The foreign thread shares identity 0 with the loading thread, so identity alone cannot tell
    // them apart; isMainThread() must still answer differently.
    EXPECT_EQ(foreignId, 0);
    EXPECT_FALSE(foreignIsMain);
}

// The first threads of a fresh process are numbered 1, 2, 3. The check runs
// in a process of its own, so that no earlier test has used up identities.
TEST(ThreadDeathTest, FirstThreadsOfAProcessAreNumberedOneTwoThree)
{
    // The threadsafe style starts the test program anew for the child, whereas a plain fork would
    // inherit the identity counter as earlier tests left it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = true;
            CaptureStdout();
            for (unsigned int expected = 1; expected <= 3; ++expected) {
                Probe probe;
                // The operands run left to right, so runProbe() has joined the thread before the
                // probe's fields are read. After a first mismatch, ok stops further threads from
                // being started.
                ok = ok && runProbe(probe) == expected && probe.id == expected &&
                     probe.ownId == static_cast<long>(expected) && !probe.isMain;
            }
            const std::string out = GetCapturedStdout();
            ok = ok && out.find("*** Start thread 1\n") != std::string::npos &&
                 out.find("*** End thread 3\n") != std::string::npos;
            std::fprintf(stderr, ok ? "numbered\n" : "wrong\n");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "numbered");
}

TEST(Thread, SuccessiveThreadsCountUpAndSeeTheirOwnIdentity)
{
    Probe a, b;
    const unsigned int first = runProbe(a);
    const unsigned int second = runProbe(b);
    EXPECT_GE(first, 1u);
    // Only the difference is fixed, because earlier tests may have used up identities. It is
    // exactly one since the first thread is joined before the second is made and nothing else
    // starts one.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(a.ownId, static_cast<long>(first));
    EXPECT_EQ(b.ownId, static_cast<long>(second));
    EXPECT_FALSE(a.isMain);
}

TEST(Thread, ThreadsStartedTogetherGetDistinctIdentities)
{
    const int n = 8;
    // The vector gets its full size at once: a Probe holds atomics and a mutex and cannot be
    // moved, and the threads keep pointers to the elements.
    std::vector<Probe> probes(n);
    std::vector<OsdThread*> threads;
    for (Probe& p : probes)
        threads.push_back(new OsdThread(kOsdThreadDefault, probeBody, static_cast<void*>(&p), 0));
    std::set<unsigned int> ids;
    for (int i = 0; i < n; ++i) {
        threads[i]->waitForThreadClosure();
        ids.insert(probes[i].id);
        EXPECT_EQ(probes[i].ownId, static_cast<long>(probes[i].id.load()));
        EXPECT_EQ(threads[i]->id(), probes[i].id);
        threads[i]->OsiReferenceCount::release();
    }
    EXPECT_EQ(ids.size(), size_t(n));
    // 0 stands for the loading thread and foreign threads, and is also what a probe holds if its
    // body never ran.
    EXPECT_EQ(ids.count(0), 0u);
}

TEST(Thread, TracesStartAndEndAroundTheBodyAndTheJoin)
{
    struct Body
    {
        static unsigned int run(void*, unsigned int)
        {
            std::printf("body\n");
            std::fflush(stdout);
            return 0;
        }
    };
    int dummy = 0;
    // Capturing begins before the thread exists, because the start trace may be printed as soon as
    // it is constructed.
    CaptureStdout();
    OsdThread* thread = new OsdThread(Body::run, static_cast<void*>(&dummy), 0);
    thread->waitForThreadClosure();
    const unsigned int id = thread->id();
    thread->OsiReferenceCount::release();
    const std::string out = GetCapturedStdout();

    const std::string n = std::to_string(id);
    const size_t start = out.find("*** Start thread " + n + "\n");
    const size_t body = out.find("body\n");
    const size_t end = out.find("*** End thread " + n + "\n");
    // The waiting thread races the body, so this trace may fall anywhere among the others; it is
    // only looked for, never ordered. The end of the wait, in contrast, must follow the thread's
    // end trace.
    const size_t waitStart = out.find("*** Wait thread closure start ");
    const size_t waitEnd = out.find("*** Wait thread closure end " + n + "\n");
    ASSERT_NE(start, std::string::npos) << out;
    ASSERT_NE(body, std::string::npos) << out;
    ASSERT_NE(end, std::string::npos) << out;
    ASSERT_NE(waitStart, std::string::npos) << out;
    ASSERT_NE(waitEnd, std::string::npos) << out;
    EXPECT_LT(start, body);
    EXPECT_LT(body, end);
    EXPECT_LT(end, waitEnd);
}

TEST(Thread, OpenRefusesMissingPiecesAndASecondStart)
{
    const int32_t before = OsdThread::threadCount();
    Probe probe;
    // Holding the first body at its gate keeps the thread alive while the second open() is tried.
    probe.hold = true;
    OsdThread* thread = new OsdThread();
    EXPECT_EQ(OsdThread::threadCount(), before + 1);
    EXPECT_FALSE(thread->isRunning());
    EXPECT_FALSE(thread->open(nullptr, static_cast<void*>(&probe), 0));
    // The casts choose between the two overloads of open(); a bare nullptr would fit both.
    EXPECT_FALSE(thread->open(probeBody, static_cast<void*>(nullptr), 0));
    EXPECT_FALSE(thread->open(probeBody, static_cast<OsiReferenceCount*>(nullptr), 0));
    EXPECT_FALSE(thread->isRunning());
    // The refused calls must not keep a reference: the one left is the creator's.
    EXPECT_EQ(thread->referenceCount(), 1);

    ASSERT_TRUE(thread->open(probeBody, static_cast<void*>(&probe), 0));
    Probe other;
    EXPECT_TRUE(thread->open(probeBody, static_cast<void*>(&other), 0)); // still the first one
    probe.release.open();
    thread->waitForThreadClosure();
    // The second open() reported success, but its argument was never used: other still has its
    // starting identity.
    EXPECT_EQ(other.id, 0u);
    EXPECT_NE(probe.id, 0u);
    EXPECT_FALSE(thread->isRunning());

    // Once joined, the object can run another thread.
    ASSERT_TRUE(thread->open(probeBody, static_cast<void*>(&other), 0));
    thread->waitForThreadClosure();
    EXPECT_GT(other.id, probe.id);
    thread->OsiReferenceCount::release();
    EXPECT_EQ(OsdThread::threadCount(), before);
}

TEST(Thread, ObjectLivesAsLongAsItsThreadWhenTheCreatorLetsGo)
{
    const int32_t before = OsdThread::threadCount();
    std::atomic<bool> argumentGone{false};
    Counted* argument = new Counted(&argumentGone);
    OsdThread* thread = new OsdThread(countedBody, argument, 0);
    ASSERT_TRUE(thread->isRunning());
    thread->OsiReferenceCount::release(); // the thread's own reference keeps the object
    // The gate is reached through a reference taken while the creator still holds the argument.
    // Afterwards the argument lives only through the thread object.
    Gate& release = argument->release;
    argument->OsiReferenceCount::release(); // the thread object keeps the argument
    EXPECT_EQ(OsdThread::threadCount(), before + 1);
    EXPECT_FALSE(argumentGone);

    release.open();
    // With the creator's reference gone there is nothing to join, so the falling count shows that
    // the thread finished and its object was destroyed.
    EXPECT_TRUE(waitForThreadCount(before));
    EXPECT_TRUE(argumentGone);
}

TEST(Thread, ExitFromTheThreadEndsItWithTheCodeAndStillTraces)
{
    struct Exiting
    {
        OsdThread* thread = nullptr;
        Gate go;
        std::atomic<bool> after{false};
        static unsigned int run(void* argument, unsigned int)
        {
            Exiting* self = static_cast<Exiting*>(argument);
            self->go.wait();
            self->thread->exit(7);
            self->after = true; // never reached
            return 1;
        }
    } exiting;
    CaptureStdout();
    OsdThread* thread = new OsdThread();
    // The object is made idle and stored before open(), because the body calls exit() through this
    // pointer. With the constructor that starts at once, the body could run before the pointer was
    // set.
    exiting.thread = thread;
    ASSERT_TRUE(thread->open(Exiting::run, static_cast<void*>(&exiting), 0));
    thread->exit(5); // from another thread: nothing happens
    exiting.go.open();
    thread->waitForThreadClosure();
    const unsigned int id = thread->id();
    // Three different codes tell the endings apart: 7 from the thread's own exit(), 5 from the
    // call made outside it, 1 from the body returning.
    EXPECT_EQ(thread->exitCode(), 7ul);
    EXPECT_FALSE(exiting.after);
    EXPECT_EQ(thread->referenceCount(), 1); // the thread gave its own back
    thread->OsiReferenceCount::release();
    const std::string out = GetCapturedStdout();
    EXPECT_NE(out.find("*** End thread " + std::to_string(id) + "\n"), std::string::npos) << out;
}

TEST(Thread, ExitCodeIsTheBodysResult)
{
    Probe probe;
    probe.result = 42;
    OsdThread* thread = new OsdThread(probeBody, static_cast<void*>(&probe), 0);
    thread->waitForThreadClosure();
    EXPECT_EQ(thread->exitCode(), 42ul);
    thread->OsiReferenceCount::release();
}

TEST(Thread, ForgottenHandleLetsTheThreadFinishOnItsOwn)
{
    const int32_t before = OsdThread::threadCount();
    Probe probe;
    probe.hold = true;
    OsdThread* thread = new OsdThread(probeBody, static_cast<void*>(&probe), 0);
    ASSERT_TRUE(thread->isRunning());
    thread->closeThreadHandle();
    // The body is still held at its gate, so isRunning() reflects the handle here and not whether
    // the thread has finished.
    EXPECT_FALSE(thread->isRunning());
    // Has to return at once: the gate opens only further down, so a real wait would never end.
    thread->waitForThreadClosure(); // nothing to join any more
    thread->OsiReferenceCount::release();
    probe.release.open();
    // Besides checking the count, this keeps probe alive until the thread is done with it, as
    // nothing joins the thread.
    EXPECT_TRUE(waitForThreadCount(before));
}

TEST(Thread, StackSizeIsUsedOrFallsBackToTheDefault)
{
    for (unsigned int size : {1u << 20, 1u}) {
        Probe probe;
        OsdThread* thread = new OsdThread(probeBody, static_cast<void*>(&probe), size);
        EXPECT_TRUE(thread->isRunning()) << size;
        thread->waitForThreadClosure();
        EXPECT_NE(probe.id, 0u) << size;
        thread->OsiReferenceCount::release();
    }
}

TEST(Thread, CopyIsAnIdleObject)
{
    Probe probe;
    probe.hold = true;
    OsdThread* thread = new OsdThread(probeBody, static_cast<void*>(&probe), 0);
    {
        // The copy is made and destroyed while the source's thread is held at the gate. Neither
        // may disturb that thread, which is still joined normally below.
        OsdThread copy(*thread);
        EXPECT_FALSE(copy.isRunning());
        EXPECT_EQ(copy.id(), 0u);
    }
    probe.release.open();
    thread->waitForThreadClosure();
    thread->OsiReferenceCount::release();
}

TEST(Thread, WaitForThreadClosureReturnsOnceNoThreadObjectIsLeft)
{
    closeThreadPool(); // pool workers of earlier tests count too
    Probe probe;
    probe.hold = true;
    OsdThread* thread = new OsdThread(probeBody, static_cast<void*>(&probe), 0);
    // Dropped before the wait, since an object still held here would keep the count above zero for
    // good.
    thread->OsiReferenceCount::release();
    std::thread opener([&] {
        // The delay lets the wait begin while one thread object is still alive, so that it has
        // something to wait for.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        probe.release.open();
    });
    EXPECT_TRUE(OsdWaitForThreadClosure());
    EXPECT_EQ(OsdThread::threadCount(), 0);
    opener.join();
}

} // namespace
