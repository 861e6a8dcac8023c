// The thread pool: coverage of the loops, priority groups, output routing,
// pool sizing, close and reopen, and loops that cannot use workers.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "coparallel.h"
#include "test_support.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Gives the worker count a pool should have after a request. A request from 1 up to one below the
// core count is granted as it is, and other values mean one worker per core. With 8 cores, 2 gives
// 2, while 0, -1, 8 and 13 give 8. The core count is first capped at MaxThreads.
int expectedWorkers(int requested)
{
    const int cores = std::min(numberOfCores(), OsiThreadPool::MaxThreads);
    return requested >= 1 && requested < cores ? requested : cores;
}

// Every text a callback received, with the thread it ran on.
struct Received
{
    // Guards both vectors in the methods below. The tests read or clear texts directly as well,
    // but only between loops, when no callback is running.
    std::mutex mutex;
    std::vector<std::string> texts;
    // Grows in step with texts but is not cleared with it: tests that clear texts between rounds
    // leave this list alone, so allOn judges the calls since the fixture was made.
    std::vector<std::thread::id> threads;

    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(mutex);
        texts.push_back(text);
        threads.push_back(std::this_thread::get_id());
    }
    std::string joined()
    {
        std::lock_guard<std::mutex> hold(mutex);
        std::string all;
        for (const std::string& t : texts)
            all += t;
        return all;
    }
    // Also true when nothing was received, so a test that relies on it has to check separately
    // that text arrived.
    bool allOn(std::thread::id id)
    {
        std::lock_guard<std::mutex> hold(mutex);
        return std::all_of(threads.begin(), threads.end(), [&](std::thread::id t) { return t == id; });
    }
};

// The callbacks receive only the text and no data pointer, so they find the current fixture's
// recorders through these globals. Both are null between tests.
Received* stdOutSink = nullptr;
Received* stdErrSink = nullptr;

void toStdOutSink(string_ext<char>& text)
{
    stdOutSink->add(text);
}

void toStdErrSink(string_ext<char>& text)
{
    stdErrSink->add(text);
}

// Installs the two recording callbacks for one test and removes them after.
class PoolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The sinks are set before the callbacks are installed, because a callback dereferences
        // its sink without checking it.
        stdOutSink = &out;
        stdErrSink = &err;
        setStdOutCallback(toStdOutSink);
        setStdErrCallback(toStdErrSink);
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the callbacks go first, so that none can run once its sink
        // is null or the recorders are destroyed.
        setStdOutCallback(nullptr);
        setStdErrCallback(nullptr);
        stdOutSink = stdErrSink = nullptr;
    }

    Received out;
    Received err;
};

// One counter per index, and the worker numbers and thread identities seen.
struct Coverage
{
    // Covers [start, end), which must not be reversed, since a negative length would turn into a
    // huge size_t. The vector is made at full length at once because atomics can be neither copied
    // nor moved.
    explicit Coverage(int start, int end) : start(start), hits(static_cast<size_t>(end - start)) {}
    int start;
    std::vector<std::atomic<int>> hits;
    // This and the lowest number start outside the range of real worker numbers, so the first job
    // replaces both. If no job runs they keep these values, and a check for a lowest number of at
    // least 0 still passes.
    std::atomic<int> worstThreadNo{-1};
    std::atomic<int> lowestThreadNo{1 << 30};

    static void job(void* data, int index, int threadNo, string_ext<char>&)
    {
        Coverage* c = static_cast<Coverage*>(data);
        // Shifts the index to a slot from 0: with start -17, index -17 uses slot 0 and index -10
        // uses slot 7.
        c->hits[static_cast<size_t>(index - c->start)]++;
        int seen = c->worstThreadNo;
        // Raises the maximum without a lock. A failed exchange reloads seen with the stored value,
        // so the loop ends once this job has stored its number or another job has stored one at
        // least as large.
        while (threadNo > seen && !c->worstThreadNo.compare_exchange_weak(seen, threadNo)) {
        }
        seen = c->lowestThreadNo;
        while (threadNo < seen && !c->lowestThreadNo.compare_exchange_weak(seen, threadNo)) {
        }
    }
    // Counts skipped and repeated indices alike. The result is final only after the loop that runs
    // the jobs has returned.
    int indicesNotRunOnce() const
    {
        return static_cast<int>(std::count_if(hits.begin(), hits.end(), [](const std::atomic<int>& h) { return h != 1; }));
    }
};

// Counts its calls in the atomic that data points to. Tests pass it where no job may run, and once
// as an ordinary job that has to run three times.
void neverCalled(void* data, int, int, string_ext<char>&)
{
    ++*static_cast<std::atomic<int>*>(data);
}

TEST_F(PoolTest, EmptyRangesCallNothing)
{
    std::atomic<int> calls{0};
    for (bool serial : {false, true}) {
        // The four calls cover an end equal to the start, an end before the start, a range without
        // any priorities, and an empty range inside a valid list.
        parallelFor(&calls, neverCalled, 5, 5, serial);
        parallelFor(&calls, neverCalled, 5, 4, serial);
        priorityParallelFor(&calls, neverCalled, {}, 0, 3, serial);
        priorityParallelFor(&calls, neverCalled, {1, 2, 3}, 2, 2, serial);
    }
    EXPECT_EQ(calls, 0);
    parallelFor(nullptr, nullptr, 0, 10, false); // no job function: nothing to run
}

TEST_F(PoolTest, CoversEveryIndexExactlyOnceForManySizesAndPoolSizes)
{
    const int cores = numberOfCores();
    std::vector<int> poolSizes = {1, 2, 3, cores};
    for (int size : poolSizes) {
        // A running pool keeps its size when it is opened again, so it has to be closed before
        // another size can be tried.
        closeThreadPool();
        ASSERT_TRUE(openThreadPool(size));
        const int workers = numberOfThreads();
        ASSERT_EQ(workers, expectedWorkers(size));
        // The counts run from fewer jobs than workers to many per worker. The negative start shows
        // that indices are passed through as given and need not begin at 0.
        for (int count : {1, 2, 3, 7, 31, 64, 1000, 100000}) {
            for (int start : {0, -17}) {
                Coverage c(start, start + count);
                parallelFor(&c, Coverage::job, start, start + count, false);
                EXPECT_EQ(c.indicesNotRunOnce(), 0) << "pool " << size << " count " << count << " start " << start;
                EXPECT_GE(c.lowestThreadNo, 0);
                // Worker numbers lie in [0, workers), so a job may use its number to index an
                // array with one entry per worker.
                EXPECT_LT(c.worstThreadNo, workers);
            }
        }
    }
    closeThreadPool();
}

TEST_F(PoolTest, SerialLoopRunsInOrderOnTheCaller)
{
    struct Order
    {
        // Plain vectors without a lock are enough because a serial loop runs its jobs one after
        // another on the calling thread.
        std::vector<int> indices;
        std::vector<long> ids;
        std::vector<int> threadNos;
        static void job(void* data, int index, int threadNo, string_ext<char>&)
        {
            Order* o = static_cast<Order*>(data);
            o->indices.push_back(index);
            o->ids.push_back(OsdThread::threadId());
            o->threadNos.push_back(threadNo);
        }
    } order;
    parallelFor(&order, Order::job, 3, 8, true);
    EXPECT_EQ(order.indices, (std::vector<int>{3, 4, 5, 6, 7}));
    // The test's own thread has identity 0, the value other tests here use to tell the caller from
    // a pool worker.
    EXPECT_EQ(order.ids, std::vector<long>(5, 0));
    EXPECT_EQ(order.threadNos, std::vector<int>(5, 0));
}

// Uses the two ways a job can write: standard output through its parameter, standard error through
// the global function.
void writeAB(void*, int, int, string_ext<char>& output)
{
    output += "a";
    writeToStdErrString("b");
}

TEST_F(PoolTest, SerialLoopHandsEachJobsTextToTheCallbacks)
{
    parallelFor(nullptr, writeAB, 0, 3, true);
    // Three separate entries rather than one "aaa": a serial loop hands over the text after each
    // job instead of gathering it until the end.
    EXPECT_EQ(out.texts, (std::vector<std::string>{"a", "a", "a"}));
    EXPECT_EQ(err.texts, (std::vector<std::string>{"b", "b", "b"}));
    EXPECT_TRUE(out.allOn(std::this_thread::get_id()));

    // Without callbacks nothing is called.
    setStdOutCallback(nullptr);
    setStdErrCallback(nullptr);
    parallelFor(nullptr, writeAB, 0, 3, true);
    // Still the three entries of the first loop, as the second loop had no callback to hand its
    // text to.
    EXPECT_EQ(out.texts.size(), 3u);
    EXPECT_EQ(err.texts.size(), 3u);
}

void writeLines(void* data, int index, int threadNo, string_ext<char>& output)
{
    std::atomic<int>* onCaller = static_cast<std::atomic<int>*>(data);
    // Identity 0 means the job ran on the calling thread instead of on a worker. The caller
    // expects this count to stay zero.
    if (OsdThread::threadId() == 0)
        ++*onCaller;
    string_ext<char> line;
    line.sprintf("out %d\n", index);
    output += line;
    line.sprintf("err %d\n", index);
    EXPECT_TRUE(writeToStdErrString(line.c_str()));
}

// Splits joined text into lines and counts them.
std::map<std::string, int> lineCounts(const std::string& text)
{
    std::map<std::string, int> counts;
    size_t from = 0;
    while (from < text.size()) {
        const size_t nl = text.find('\n', from);
        // Without a closing newline nl is npos, and the huge length makes substr take the rest.
        // For "a\nb" the first pass counts "a" and moves to 2, the second counts "b" and ends the
        // loop.
        counts[text.substr(from, nl - from)]++;
        from = nl == std::string::npos ? text.size() : nl + 1;
    }
    return counts;
}

TEST_F(PoolTest, PooledJobTextReachesTheCallbacksOnTheCallingThread)
{
    ASSERT_TRUE(openThreadPool(4));
    for (int round = 0; round < 50; ++round) {
        out.texts.clear();
        err.texts.clear();
        std::atomic<int> onCaller{0};
        parallelFor(&onCaller, writeLines, 0, 100, false);
        EXPECT_EQ(onCaller, 0) << "pooled jobs run on the workers";
        // Everything has arrived when the loop returns, nothing twice.
        const std::map<std::string, int> outLines = lineCounts(out.joined());
        const std::map<std::string, int> errLines = lineCounts(err.joined());
        // Checked with ASSERT before the lookups below, because at() throws on a missing key and
        // would hide which round lost lines.
        ASSERT_EQ(outLines.size(), 100u) << "round " << round;
        ASSERT_EQ(errLines.size(), 100u) << "round " << round;
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(outLines.at("out " + std::to_string(i)), 1);
            EXPECT_EQ(errLines.at("err " + std::to_string(i)), 1);
        }
        EXPECT_TRUE(out.allOn(std::this_thread::get_id()));
        EXPECT_TRUE(err.allOn(std::this_thread::get_id()));
    }
}

// Indices in [0, count) whose line "<prefix> <index>" does not occur exactly
// once in text, plus one for every line of another form.
int linesNotExactlyOnce(const std::string& text, const std::string& prefix, int count)
{
    // Each expected line is looked up and then removed, so whatever is left has another form. With
    // prefix "out", count 2 and the lines "out 0", "out 0", "x", the result is 3: one repeated,
    // one missing, one foreign.
    std::map<std::string, int> lines = lineCounts(text);
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        auto it = lines.find(prefix + " " + std::to_string(i));
        if (it == lines.end()) {
            ++wrong;
            continue;
        }
        if (it->second != 1)
            ++wrong;
        lines.erase(it);
    }
    // The leftovers are counted by distinct text, so a foreign line that occurs five times adds
    // one.
    return wrong + static_cast<int>(lines.size());
}

// Jobs that replace their standard-output text instead of appending to it,
// by formatting into it or by assigning to it, and append a line of
// standard-error text.
struct Replacing
{
    // Chooses how the job replaces its text: by assignment when true, by sprintf when false. It is
    // set before the loop starts and only read by the jobs.
    bool assign = false;
    std::atomic<int> handedText{0}; // jobs whose text was not empty on entry

    static void job(void* data, int index, int, string_ext<char>& output)
    {
        Replacing* r = static_cast<Replacing*>(data);
        // A job that finds text here was given what another job had written, which its own
        // replacement would then wipe out.
        if (!output.empty())
            ++r->handedText;
        if (r->assign) {
            // The first value has to vanish with the second assignment. If any of it survived, the
            // line would no longer read "out N" and would be counted as foreign.
            output = "placeholder";
            output = ("out " + std::to_string(index) + "\n").c_str();
        } else {
            output.sprintf("out %d\n", index);
        }
        string_ext<char> line;
        line.sprintf("err %d\n", index);
        writeToStdErrString(line.c_str());
    }
};

TEST_F(PoolTest, EveryPooledJobGetsEmptyTextsOfItsOwn)
{
    // Loops smaller than the pool, as large, and far larger (handed out in
    // pieces of many indices), and pooled priority groups.
    for (int size : {1, 4}) {
        closeThreadPool();
        ASSERT_TRUE(openThreadPool(size));
        for (bool assign : {false, true}) {
            // With a pool of 4 these counts lie below, at, just above and far above the number of
            // workers.
            for (int count : {1, 3, 4, 5, 9, 100, 1000}) {
                for (bool priority : {false, true}) {
                    out.texts.clear();
                    err.texts.clear();
                    Replacing r;
                    r.assign = assign;
                    // All indices share priority 7, so the priority loop has a single group as
                    // large as the plain loop and both can be judged by the same checks.
                    if (priority)
                        priorityParallelFor(&r, Replacing::job, std::vector<int>(static_cast<size_t>(count), 7), 0,
                                            count, false);
                    else
                        parallelFor(&r, Replacing::job, 0, count, false);
                    const std::string what = std::string(priority ? "priority" : "parallel") + " pool " +
                                             std::to_string(size) + (assign ? " assign" : " sprintf") + " count " +
                                             std::to_string(count);
                    EXPECT_EQ(r.handedText, 0) << what;
                    EXPECT_EQ(linesNotExactlyOnce(out.joined(), "out", count), 0) << what;
                    EXPECT_EQ(linesNotExactlyOnce(err.joined(), "err", count), 0) << what;
                }
            }
        }
    }
    closeThreadPool();
}

TEST_F(PoolTest, JobsOfALoopInsideAJobGetTextsOfTheirOwn)
{
    // The inner jobs replace their texts; what they write joins the text of
    // the job that ran the inner loop, in order, and leaves that job's own
    // text alone.
    ASSERT_TRUE(openThreadPool(2));
    struct Nested
    {
        Replacing inner;
        static void job(void* data, int index, int, string_ext<char>& output)
        {
            Nested* n = static_cast<Nested*>(data);
            output += ("before " + std::to_string(index) + "\n").c_str();
            writeToStdErrString(("before " + std::to_string(index) + "\n").c_str());
            // Outer job 3 runs inner indices 30 to 39, so the 20 outer jobs cover 0 to 199 without
            // overlap and each inner line can be traced to its outer job.
            parallelFor(&n->inner, Replacing::job, index * 10, index * 10 + 10, false);
            output += ("after " + std::to_string(index) + "\n").c_str();
        }
    } nested;
    for (bool assign : {false, true}) {
        out.texts.clear();
        err.texts.clear();
        nested.inner.assign = assign;
        parallelFor(&nested, Nested::job, 0, 20, false);
        // The outer job has already written its "before" line when the inner loop starts. An inner
        // job that shared this text would find it not empty and be counted here.
        EXPECT_EQ(nested.inner.handedText, 0);
        const std::string all = out.joined();
        const std::string allErr = err.joined();
        // Every line once, each outer job's lines in one block.
        const std::map<std::string, int> lines = lineCounts(all);
        // 20 "before" lines, 200 "out" lines and 20 "after" lines.
        EXPECT_EQ(lines.size(), 240u);
        EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const auto& line) { return line.second == 1; }));
        EXPECT_EQ(linesNotExactlyOnce(allErr, "err", 200), 20); // the 20 "before" lines
        for (int i = 0; i < 20; ++i) {
            std::string block = "before " + std::to_string(i) + "\n";
            std::string errBlock = block;
            for (int k = i * 10; k < i * 10 + 10; ++k) {
                block += "out " + std::to_string(k) + "\n";
                errBlock += "err " + std::to_string(k) + "\n";
            }
            block += "after " + std::to_string(i) + "\n";
            // Finding the whole block as one piece shows that the inner lines lie between the
            // outer job's own lines, in index order, with nothing from another outer job mixed in.
            EXPECT_NE(all.find(block), std::string::npos) << i;
            EXPECT_NE(allErr.find(errBlock), std::string::npos) << i;
        }
    }
    closeThreadPool();
}

TEST_F(PoolTest, LongTextOfTheLastJobArrivesBeforeTheLoopReturns)
{
    // Only the last job writes, a long text that takes its worker a while
    // to hand over; the caller must not finish the loop in the meantime.
    struct Long
    {
        static void job(void* data, int index, int, string_ext<char>& output)
        {
            // The data is the loop's count, so only index count - 1 writes. With a count of 1 the
            // first job is also the last.
            if (index == *static_cast<int*>(data) - 1)
                output.append(size_t(1) << 20, 'x');
        }
    };
    ASSERT_TRUE(openThreadPool(4));
    for (int count = 1; count <= 20; ++count) {
        out.texts.clear();
        parallelFor(&count, Long::job, 0, count, false);
        EXPECT_EQ(out.joined().size(), size_t(1) << 20) << count << " jobs";
    }
}

TEST_F(PoolTest, TextOfOneJobStaysInOrder)
{
    // A job's lines arrive together and in the order it wrote them.
    struct Writer
    {
        static void job(void*, int index, int, string_ext<char>& output)
        {
            for (int k = 0; k < 3; ++k) {
                string_ext<char> line;
                line.sprintf("%d.%d\n", index, k);
                output += line;
            }
        }
    };
    // Opens no pool itself: it uses one left open by an earlier test, or the loop starts one.
    parallelFor(nullptr, Writer::job, 0, 40, false);
    const std::string all = out.joined();
    for (int i = 0; i < 40; ++i) {
        const std::string block = std::to_string(i) + ".0\n" + std::to_string(i) + ".1\n" + std::to_string(i) + ".2\n";
        // Searching for the three lines together avoids a false match inside a longer number: the
        // end of "11.0" looks like "1.0", but the line after it starts with "11" and not "1.".
        EXPECT_NE(all.find(block), std::string::npos) << i;
    }
}

// Records when each job started and ended, on which thread and worker.
struct Timeline
{
    std::mutex mutex;
    // A counter of events, not a time. It advances under the mutex, so each start and end gets a
    // number of its own and the order can be compared strictly.
    int clock = 0;
    std::map<int, int> started, ended;
    std::map<int, long> ids;
    std::map<int, int> threadNos;

    static void job(void* data, int index, int threadNo, string_ext<char>&)
    {
        Timeline* t = static_cast<Timeline*>(data);
        {
            std::lock_guard<std::mutex> hold(t->mutex);
            t->started[index] = t->clock++;
            t->ids[index] = OsdThread::threadId();
            t->threadNos[index] = threadNo;
        }
        // The lock is released during the sleep so that jobs can overlap. The pause keeps a job
        // running long enough for a group that starts too early to show up in the numbers.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard<std::mutex> hold(t->mutex);
        t->ended[index] = t->clock++;
    }
};

TEST_F(PoolTest, PriorityGroupsRunInAscendingOrder)
{
    ASSERT_TRUE(openThreadPool(4));
    Timeline t;
    // The list is indexed by job: index 0 has priority 3, indices 1 and 2 have 1, index 3 has 2.
    // The groups therefore run as 1 and 2 together, then 3, then 0.
    priorityParallelFor(&t, Timeline::job, {3, 1, 1, 2}, 0, 4, false);
    ASSERT_EQ(t.started.size(), 4u);
    // Indices 1 and 2 on the workers, both finished before 3 begins.
    EXPECT_NE(t.ids[1], 0);
    EXPECT_NE(t.ids[2], 0);
    EXPECT_LT(std::max(t.ended[1], t.ended[2]), t.started[3]);
    // Then 3 and 0, each alone, on the caller.
    EXPECT_EQ(t.ids[3], 0);
    EXPECT_EQ(t.ids[0], 0);
    EXPECT_EQ(t.threadNos[3], 0);
    EXPECT_EQ(t.threadNos[0], 0);
    EXPECT_LT(t.ended[3], t.started[0]);

    // Serial: the same order, everything on the caller.
    Timeline s;
    priorityParallelFor(&s, Timeline::job, {3, 1, 1, 2}, 0, 4, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.ids[i], 0);
    // Within a group the serial loop keeps index order. In the pooled run above, 1 and 2 may
    // overlap, so their order is not checked there.
    EXPECT_LT(s.ended[1], s.started[2]);
    EXPECT_LT(s.ended[2], s.started[3]);
    EXPECT_LT(s.ended[3], s.started[0]);
}

TEST_F(PoolTest, PriorityGroupsOfAnySizeFinishBeforeTheNextBegins)
{
    // The fixed seed gives the same 600 priorities on each run, so a failure can be repeated. They
    // range from -2 to 2, which also covers negative values.
    std::mt19937 random(7);
    std::vector<int> priorities(600);
    for (int& p : priorities)
        p = static_cast<int>(random() % 5) - 2;

    struct Groups
    {
        const std::vector<int>* priorities;
        std::atomic<int> running[5] = {}; // jobs of each priority -2 .. 2 under way
        // Starts below all priorities in use, so the first job to enter is not taken for a step
        // backwards.
        std::atomic<int> current{-1000};
        std::atomic<bool> mixed{false};
        std::atomic<bool> backwards{false};
        std::vector<std::atomic<int>> hits = std::vector<std::atomic<int>>(600);
        static void job(void* data, int index, int, string_ext<char>&)
        {
            Groups* g = static_cast<Groups*>(data);
            const int p = (*g->priorities)[static_cast<size_t>(index)];
            // Stores this job's priority and fetches that of the job that entered just before.
            // Fetching 1 while entering with -1 means a group began again after a later one.
            const int before = g->current.exchange(p);
            if (before > p)
                g->backwards = true;
            // Entered before looking: of two jobs of different groups that
            // overlap, at least one sees the other.
            ++g->running[p + 2];
            for (int q = -2; q <= 2; ++q)
                if (q != p && g->running[q + 2] > 0)
                    g->mixed = true; // a job of another group still runs
            g->hits[static_cast<size_t>(index)]++;
            // Left only after the hit is counted, so the job is visible to other groups for the
            // whole of its work.
            --g->running[p + 2];
        }
    } g;
    g.priorities = &priorities;
    // Starts at 100 although the list begins at 0: priorities are looked up by the absolute index,
    // and the first 100 entries must be ignored.
    priorityParallelFor(&g, Groups::job, priorities, 100, 600, false);
    EXPECT_FALSE(g.backwards);
    EXPECT_FALSE(g.mixed);
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(g.hits[static_cast<size_t>(i)], i >= 100 ? 1 : 0) << i;
}

TEST_F(PoolTest, PrioritiesShorterThanTheRangeRunNothing)
{
    std::atomic<int> calls{0};
    // Three priorities do not cover [0, 4), and the loop then runs nothing at all, not even the
    // three indices that have one. The same goes for a start below 0. Only [0, 3) fits and makes
    // three calls.
    priorityParallelFor(&calls, neverCalled, {1, 1, 1}, 0, 4, false);
    priorityParallelFor(&calls, neverCalled, {1, 1, 1}, 0, 4, true);
    priorityParallelFor(&calls, neverCalled, {1, 1, 1}, -1, 2, false);
    EXPECT_EQ(calls, 0);
    priorityParallelFor(&calls, neverCalled, {1, 1, 1}, 0, 3, false);
    EXPECT_EQ(calls, 3);
}

TEST_F(PoolTest, PoolSizeFollowsTheRequestAndTheProcessorCount)
{
    const int cores = numberOfCores();
    ASSERT_GE(cores, 1);
    for (int requested : {2, 0, -1, cores, cores + 5, 1}) {
        closeThreadPool();
        EXPECT_EQ(numberOfThreads(), 0);
        ASSERT_TRUE(openThreadPool(requested));
        EXPECT_EQ(numberOfThreads(), expectedWorkers(requested)) << requested;
        // A running pool is left as it is.
        EXPECT_TRUE(openThreadPool(requested == 1 ? 2 : 1));
        EXPECT_EQ(numberOfThreads(), expectedWorkers(requested)) << requested;
    }
    closeThreadPool();
    // A handle made here works on the same pool as the free functions: the worker it starts is
    // counted by numberOfThreads and ended by closeThreadPool.
    OsiThreadPool handle;
    // Sizes outside 1 to MaxThreads are refused and leave the pool untouched, which is why the
    // valid request after them still succeeds.
    EXPECT_FALSE(handle.initialiseThreads(0, kOsdThreadDefault));
    EXPECT_FALSE(handle.initialiseThreads(OsiThreadPool::MaxThreads + 1, kOsdThreadDefault));
    EXPECT_TRUE(handle.initialiseThreads(1, kOsdThreadDefault));
    EXPECT_FALSE(handle.initialiseThreads(1, kOsdThreadDefault)); // workers exist
    EXPECT_FALSE(handle.initialise(2, kOsdThreadDefault));        // already started
    EXPECT_EQ(numberOfThreads(), 1);
    closeThreadPool();
}

TEST_F(PoolTest, CloseJoinsTheWorkersAndALaterLoopStartsThePoolAgain)
{
    closeThreadPool();
    // Taken with the pool closed, so it counts no workers. A higher number after a later close
    // would mean that a worker's object had outlived the pool.
    const int32_t baseline = OsdThread::threadCount();
    for (int round = 0; round < 10; ++round) {
        Coverage c(0, 200);
        parallelFor(&c, Coverage::job, 0, 200, false);
        EXPECT_EQ(c.indicesNotRunOnce(), 0);
        // The loop opened the pool itself, with the default size of one worker per core.
        EXPECT_EQ(numberOfThreads(), expectedWorkers(-1));
        closeThreadPool();
        EXPECT_EQ(numberOfThreads(), 0);
        // Every worker's thread has ended and its object is gone.
        EXPECT_EQ(OsdThread::threadCount(), baseline) << "round " << round;
    }
    closeThreadPool(); // closing a closed pool does nothing
}

TEST_F(PoolTest, WorkersTraceTheirStartAndEndAndThePoolPrintsNothingElse)
{
    closeThreadPool();
    // Capturing starts before the pool opens and stops after it closes, because the start lines
    // come from opening and the end lines appear while the workers finish.
    CaptureStdout();
    ASSERT_TRUE(openThreadPool(2));
    // Read before closing, since the count is 0 afterwards.
    const int workers = numberOfThreads();
    closeThreadPool();
    const std::string printed = GetCapturedStdout();
    int starts = 0, ends = 0, others = 0;
    for (const auto& line : lineCounts(printed)) {
        // rfind with position 0 looks only at the beginning of the line, so this is a test for a
        // prefix.
        if (line.first.rfind("*** Start thread ", 0) == 0)
            starts += line.second;
        else if (line.first.rfind("*** End thread ", 0) == 0)
            ends += line.second;
        else
            others += line.second;
    }
    EXPECT_EQ(starts, workers);
    EXPECT_EQ(ends, workers);
    EXPECT_EQ(others, 0) << printed;
}

TEST_F(PoolTest, CallbacksAreReplacedAndReported)
{
    // SetUp has installed both callbacks. Removing them gives a known start, as each setter
    // returns the callback it replaces.
    setStdOutCallback(nullptr);
    setStdErrCallback(nullptr);
    EXPECT_EQ(setStdOutCallback(toStdOutSink), nullptr);
    EXPECT_EQ(getStdOutCallback(), toStdOutSink);
    EXPECT_EQ(setStdOutCallback(toStdErrSink), toStdOutSink);
    EXPECT_EQ(setStdErrCallback(toStdErrSink), nullptr);
    EXPECT_EQ(getStdErrCallback(), toStdErrSink);
}

TEST_F(PoolTest, WritingTextDependsOnTheCallingThread)
{
    EXPECT_FALSE(writeToStdOutString(nullptr));
    EXPECT_FALSE(writeToStdErrString(nullptr));
    EXPECT_TRUE(writeToStdOutString("main"));

    bool foreign = false;
    std::thread t([&] { foreign = writeToStdOutString("foreign"); });
    // The join has to come before the result is read: foreign is a plain bool written by the other
    // thread.
    t.join();
    EXPECT_TRUE(foreign); // identity 0: the shared string

    // A thread of OsdThread's that is no pool worker has nowhere to write.
    struct Writer
    {
        // Starts as true so that the final check can pass only if the thread ran and its write was
        // refused.
        bool wrote = true;
        static unsigned int run(void* data, unsigned int)
        {
            static_cast<Writer*>(data)->wrote = writeToStdOutString("lost");
            return 0;
        }
    } writer;
    OsdThread* thread = new OsdThread(Writer::run, static_cast<void*>(&writer), 0);
    // The thread writes into writer on this stack frame, so it must have ended before the test
    // lets go of it and returns.
    thread->waitForThreadClosure();
    thread->OsiReferenceCount::release();
    EXPECT_FALSE(writer.wrote);
}

TEST_F(PoolTest, LoopInsideAJobRunsOnThatJobsWorker)
{
    ASSERT_TRUE(openThreadPool(2));
    struct Nested
    {
        std::vector<std::atomic<int>> hits = std::vector<std::atomic<int>>(8 * 16);
        static void inner(void* data, int index, int threadNo, string_ext<char>& output)
        {
            static_cast<Nested*>(data)->hits[static_cast<size_t>(index)]++;
            output += "i";
        }
        static void job(void* data, int index, int threadNo, string_ext<char>&)
        {
            // Each outer job owns 16 slots and fills the first 8 with a plain loop and the other 8
            // with a priority loop. Job 1 covers 16 to 23 and then 24 to 31.
            parallelFor(data, inner, index * 16, index * 16 + 8, false);
            // Sized by the end of the range and not by its length, because the priorities are
            // looked up by absolute index: job 1 needs 32 entries to run 24 to 31.
            std::vector<int> priorities(static_cast<size_t>(index * 16 + 16), 0);
            priorityParallelFor(data, inner, priorities, index * 16 + 8, index * 16 + 16, false);
        }
    } nested;
    parallelFor(&nested, Nested::job, 0, 8, false);
    for (size_t i = 0; i < nested.hits.size(); ++i)
        EXPECT_EQ(nested.hits[i], 1) << i;
    // One letter from each of the 128 inner jobs. The letters are all alike, so this checks that
    // no text is lost or doubled, not its order.
    EXPECT_EQ(out.joined(), std::string(8 * 16, 'i'));
}

TEST_F(PoolTest, SerialLoopsNeedNoPool)
{
    closeThreadPool();
    Coverage c(0, 50);
    parallelFor(&c, Coverage::job, 0, 50, true);
    EXPECT_EQ(c.indicesNotRunOnce(), 0);
    EXPECT_EQ(c.worstThreadNo, 0);
    // The serial loop must not have opened a pool as a side effect.
    EXPECT_EQ(numberOfThreads(), 0);
}

TEST_F(PoolTest, HandOutWithoutAPoolRunsTheJobsOnTheCaller)
{
    closeThreadPool();
    OsiThreadPool handle;
    Coverage c(0, 5);
    // Announces five jobs, and the two addRun calls then supply exactly indices 0 to 4. With no
    // workers to take them, the caller has to run them for the wait to end.
    handle.beginRun(5);
    handle.addRun(&c, Coverage::job, 0);
    handle.addRun(&c, Coverage::job, 1, 4);
    handle.waitForCompletion();
    EXPECT_EQ(c.indicesNotRunOnce(), 0);
}

TEST_F(PoolTest, WaitForCompletionWithNothingAnnouncedReturns)
{
    ASSERT_TRUE(openThreadPool(2));
    OsiThreadPool handle;
    // No beginRun came before, so there is nothing to wait for. A wait that expected work would
    // hang the test here.
    handle.waitForCompletion();
    SUCCEED();
}

// Death tests: each runs in a fresh process of its own.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

long virtualMemoryBytes()
{
    // The first field of statm is the total size of the process in pages. With 4096-byte pages,
    // 1000 pages give 4096000 bytes. If the file cannot be read the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

TEST(PoolDeathTest, LoopsCompleteWhenWorkerThreadsCannotStart)
{
    if (kSanitized)
        GTEST_SKIP() << "address-space limits do not mix with sanitizer shadow memory";
    // The threadsafe style starts the test program again for the child. A plain fork would copy
    // the state of a pool left open by an earlier test but none of its worker threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Room for no thread stack at all, and for about two.
    for (const long room : {2L << 20, 20L << 20}) {
        // The limit is the child's present size plus room, and it dies with the child. With 2 MiB
        // no worker may start and opening must fail; with 20 MiB fewer than 4 may start, and
        // opening succeeds exactly if there is at least one. Both loops must still run each index
        // once. The verdict goes to stderr because that is where EXPECT_EXIT looks for its
        // pattern.
        EXPECT_EXIT(
            {
                rlimit limit;
                limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(virtualMemoryBytes() + room);
                setrlimit(RLIMIT_AS, &limit);
                const bool opened = openThreadPool(4);
                const int workers = numberOfThreads();
                Coverage c(0, 300);
                parallelFor(&c, Coverage::job, 0, 300, false);
                std::vector<int> priorities(300, 1);
                Coverage p(0, 300);
                priorityParallelFor(&p, Coverage::job, priorities, 0, 300, false);
                closeThreadPool();
                const bool sized = room == (2L << 20) ? !opened && workers == 0 : workers < 4 && opened == (workers > 0);
                const bool ok = sized && c.indicesNotRunOnce() == 0 && p.indicesNotRunOnce() == 0;
                std::fprintf(stderr, ok ? "completed with %d\n" : "failed with %d\n", workers);
                std::exit(ok ? 0 : 1);
            },
            testing::ExitedWithCode(0), "completed")
            << "room " << room;
    }
}

TEST(PoolDeathTest, PoolRespectsTheProcessorsTheProcessMayUse)
{
    // A fresh process also has no pool open yet. One that was already running would keep its size
    // and ignore the narrowed processor set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child pins itself to the first processor it is allowed to use, as processor 0 may not be
    // among them. Only then does it ask for the core count, which must be 1, and a request of 0
    // must give one worker. The pinning ends with the child, so later tests keep all their
    // processors.
    EXPECT_EXIT(
        {
            cpu_set_t allowed;
            CPU_ZERO(&allowed);
            sched_getaffinity(0, sizeof allowed, &allowed);
            int first = 0;
            while (!CPU_ISSET(first, &allowed))
                ++first;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(first, &one);
            const bool pinned = sched_setaffinity(0, sizeof one, &one) == 0;
            const bool ok = pinned && numberOfCores() == 1 && openThreadPool(0) && numberOfThreads() == 1;
            closeThreadPool();
            std::fprintf(stderr, ok ? "one\n" : "wrong\n");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "one");
}

} // namespace
