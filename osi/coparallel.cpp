#include "coparallel.h"

#include <sched.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "coatomic.h"
#include "cocpu.h"
#include "coutil.h"

OsiThreadPool::OsiThreadPoolInfo OsiThreadPool::ThreadsInfo[256];
int32_t OsiThreadPool::NumberOfThreads = 0;
int32_t OsiThreadPool::Instance = 0;
int32_t OsiThreadPool::RunCount = 0;
int32_t OsiThreadPool::ActiveThreads = 0;
OsdMutex* OsiThreadPool::Mutex = nullptr;
OsdSemaphore* OsiThreadPool::FreeSemaphore = nullptr;
OsdSemaphore* OsiThreadPool::CompleteSemaphore = nullptr;
bool OsiThreadPool::Close = false;
long OsiThreadPool::ThreadCount = 0;
bool OsiThreadPool::Initialised = false;
volatile bool OsiThreadPool::HasStdOut = false;
volatile bool OsiThreadPool::HasStdErr = false;
std::list<string_ext<char>> OsiThreadPool::StdOutStringList;
std::list<string_ext<char>> OsiThreadPool::StdErrStringList;

namespace {

OsiOutputCallback StdOutCallback = nullptr;
OsiOutputCallback StdErrCallback = nullptr;
// Text of jobs run on the caller, and of text written from the main thread
// or from threads not made by OsdThread.
string_ext<char> SerialisedStdOutString;
string_ext<char> SerialisedStdErrString;

// Defined after the strings and lists above, so that it is destroyed (and
// closes the pool) before they are.
OsiThreadPool ThreadPoolSingleton;

// How a loop is split into jobs: each job takes 1/n of the indices not yet
// handed out, but never less than 1/(4n) of the loop. The pieces shrink
// towards the end so that the workers finish together even when indices
// differ in cost, and a loop costs a few hand-outs per worker whatever its
// length.
constexpr int64_t kShareOfRemaining = 1;
constexpr int64_t kSmallestShare = 4;

// How often a thread that expects a semaphore to be signalled soon looks at
// it before it goes to sleep: a fraction of a millisecond. A worker that has
// just finished a job expects the next one, of this loop or of the next; the
// caller expects the workers to finish and to come back free.
constexpr int kStayAwakeChecks = 8000;

inline void cpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

int32_t waitAwake(const OsdSemaphore* semaphore, unsigned int milliseconds)
{
    for (int spin = 0; spin < kStayAwakeChecks && semaphore->available() == 0; ++spin) {
        cpuPause();
        // A pool as large as the machine has one thread more than it has
        // processors (the caller): let a thread that has work go first.
        if (spin % 64 == 63)
            sched_yield();
    }
    return semaphore->waitOnSemaphore(milliseconds);
}

int32_t workers()
{
    return __atomic_load_n(&OsiThreadPool::NumberOfThreads, __ATOMIC_ACQUIRE);
}

void releaseReference(const OsiReferenceCount* object)
{
    if (object)
        object->release();
}

// The record of the pool worker that is the calling thread, or null.
OsiThreadPool::OsiThreadPoolInfo* callingWorker()
{
    const long id = OsdThread::threadId();
    if (id == OsdThread::mainThreadId())
        return nullptr;
    const int32_t n = workers();
    for (int32_t k = 0; k < n; ++k) {
        OsiThreadPool::OsiThreadPoolInfo& record = OsiThreadPool::ThreadsInfo[k];
        if (__atomic_load_n(&record.threadId, __ATOMIC_RELAXED) == id)
            return &record;
    }
    return nullptr;
}

int indexOf(int first, const int* indices, int j)
{
    return indices ? indices[j] : first + j;
}

// One job on the calling thread: threadNo 0, its texts through the
// serialised strings straight to the callbacks.
void runOnCaller(void* data, OsiJobFunction fn, int index)
{
    SerialisedStdOutString.clear();
    SerialisedStdErrString.clear();
    fn(data, index, 0, SerialisedStdOutString);
    if (StdOutCallback && !SerialisedStdOutString.empty())
        StdOutCallback(SerialisedStdOutString);
    if (StdErrCallback && !SerialisedStdErrString.empty())
        StdErrCallback(SerialisedStdErrString);
}

void runOnCaller(void* data, OsiJobFunction fn, int first, int count, const int* indices)
{
    for (int j = 0; j < count; ++j)
        runOnCaller(data, fn, indexOf(first, indices, j));
}

// Moves a worker's texts to the front of the lists and empties them; the
// caller holds the pool mutex.
void moveTextsToLists(OsiThreadPool::OsiThreadPoolInfo& worker)
{
    if (!worker.standardOutput->empty()) {
        OsiThreadPool::StdOutStringList.push_front(*worker.standardOutput);
        OsiThreadPool::HasStdOut = true;
        worker.standardOutput->clear();
    }
    if (!worker.standardError->empty()) {
        OsiThreadPool::StdErrStringList.push_front(*worker.standardError);
        OsiThreadPool::HasStdErr = true;
        worker.standardError->clear();
    }
}

// Runs the jobs of a piece handed to a worker, with its number and its
// texts. Every job finds the texts empty: what a job wrote goes to the lists
// before the next job starts (that of the last job goes when the piece is
// reported done), so a job that replaces its text loses nobody else's.
// Only jobs that wrote something cost a lock.
void runPieceOnWorker(OsiThreadPool::OsiThreadPoolInfo* worker, void* data, OsiJobFunction fn, int first, int count,
                      const int* indices)
{
    const int threadNo = worker->workerNumber;
    string_ext<char>& output = *worker->standardOutput;
    const string_ext<char>& error = *worker->standardError;
    for (int j = 0; j < count; ++j) {
        if (j > 0 && (!output.empty() || !error.empty())) {
            OsdWaitOnMutex hold(OsiThreadPool::Mutex, kOsdWaitForever);
            moveTextsToLists(*worker);
        }
        fn(data, indexOf(first, indices, j), threadNo, output);
    }
}

// Runs a loop called from inside a job on a worker, inline on that worker
// (handing it to the pool could wait forever for workers that are all busy
// with the outer loop). Each of its jobs gets empty texts of its own, which
// afterwards join the texts of the job that called the loop.
void runNestedOnWorker(OsiThreadPool::OsiThreadPoolInfo* worker, void* data, OsiJobFunction fn, int first,
                       int count, const int* indices)
{
    string_ext<char>* const callerOutput = worker->standardOutput;
    string_ext<char>* const callerError = worker->standardError;
    string_ext<char> output;
    string_ext<char> error;
    worker->standardOutput = &output;
    worker->standardError = &error;
    for (int j = 0; j < count; ++j) {
        output.clear();
        error.clear();
        fn(data, indexOf(first, indices, j), worker->workerNumber, output);
        *callerOutput += output;
        *callerError += error;
    }
    worker->standardOutput = callerOutput;
    worker->standardError = callerError;
}

// Hands count jobs (first, first + 1, ... or the entries of indices) to the
// running pool in pieces that shrink as the loop nears its end, and waits for
// them. count is at least 1.
void runPooled(OsiThreadPool& pool, void* data, OsiJobFunction fn, int first, int count, const int* indices)
{
    const int64_t n = std::max<int32_t>(workers(), 1);
    const int64_t smallest = std::max<int64_t>(1, (count + kSmallestShare * n - 1) / (kSmallestShare * n));
    pool.beginRun(count);
    int done = 0;
    while (done < count) {
        const int64_t remaining = count - done;
        const int piece = static_cast<int>(std::min(remaining, std::max(remaining / (kShareOfRemaining * n), smallest)));
        if (indices)
            pool.addRun(data, fn, 0, piece, indices + done);
        else
            pool.addRun(data, fn, first + done, piece);
        done += piece;
    }
    pool.waitForCompletion();
}

// Starts the pool when it is not running; true when it runs.
bool poolRuns(OsiThreadPool& pool)
{
    pool.initialise(-1, kOsdThreadDefault);
    return workers() > 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Handles, start and close

OsiThreadPool::OsiThreadPool()
{
    osiAtomicAdd(&Instance, 1);
}

OsiThreadPool::~OsiThreadPool()
{
    if (osiAtomicAdd(&Instance, -1) == 0)
        close();
}

int OsiThreadPool::numberOfCores()
{
    return osd_processor_count();
}

int OsiThreadPool::numberOfThreads()
{
    return workers();
}

bool OsiThreadPool::initialise(int n, OsdThreadType type)
{
    if (Initialised)
        return false;
    const int cores = numberOfCores();
    int m = n >= 1 && n < cores ? n : cores;
    if (m > MaxThreads)
        m = MaxThreads;
    return initialiseThreads(m, type);
}

bool OsiThreadPool::initialiseThreads(int n, OsdThreadType type)
{
    if (n < 1 || n > MaxThreads || workers() > 0)
        return false;

    Mutex = new OsdMutex("OsiThreadPool");
    CompleteSemaphore = new OsdSemaphore("OsiThreadPool complete", 0, 1);
    RunCount = 0;
    ActiveThreads = 0;
    Close = false;

    int started = 0;
    if (Mutex->isValid() && CompleteSemaphore->isValid()) {
        OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
        for (int k = 0; k < n; ++k) {
            OsiThreadPoolInfo& record = ThreadsInfo[k];
            record.pool = this;
            record.startSemaphore = new OsdSemaphore("OsiThreadPool start", 0, 1);
            record.standardOutput = new string_ext<char>();
            record.standardError = new string_ext<char>();
            record.jobData = nullptr;
            record.jobFunction = nullptr;
            record.workerNumber = k;
            record.jobIndex = 0;
            record.jobCount = 0;
            record.jobIndices = nullptr;
            __atomic_store_n(&record.threadId, 0, __ATOMIC_RELAXED);
            record.thread = nullptr;
            if (record.startSemaphore->isValid()) {
                atomicAdd(&ThreadCount, 1);
                record.thread = new OsdThread(type, threadCallback, static_cast<void*>(&record), 0);
                if (!record.thread->isRunning()) {
                    atomicAdd(&ThreadCount, -1);
                    releaseReference(record.thread);
                    record.thread = nullptr;
                }
            }
            if (!record.thread) {
                // The pool runs with the workers that did start.
                releaseReference(record.startSemaphore);
                record.startSemaphore = nullptr;
                delete record.standardOutput;
                delete record.standardError;
                record.standardOutput = record.standardError = nullptr;
                break;
            }
            ++started;
        }
        if (started > 0) {
            FreeSemaphore = new OsdSemaphore("OsiThreadPool free", started, started);
            __atomic_store_n(&NumberOfThreads, started, __ATOMIC_RELEASE);
            Initialised = true;
        }
    }

    if (started > 0 && FreeSemaphore->isValid())
        return true;
    if (started > 0) {
        close();
        return false;
    }
    releaseReference(Mutex);
    releaseReference(CompleteSemaphore);
    Mutex = nullptr;
    CompleteSemaphore = nullptr;
    return false;
}

void OsiThreadPool::close()
{
    const int32_t n = workers();
    if (n == 0)
        return;
    {
        OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
        Close = true;
    }
    // Joined, not only counted down: once close returns no worker runs
    // any code of the library, so the module may be unloaded.
    for (int32_t k = 0; k < n; ++k) {
        OsiThreadPoolInfo& record = ThreadsInfo[k];
        record.thread->join();
        releaseReference(record.thread);
        record.thread = nullptr;
    }
    while (atomicAdd(&ThreadCount, 0) > 0)
        msSleep(50);
    for (int32_t k = 0; k < n; ++k) {
        OsiThreadPoolInfo& record = ThreadsInfo[k];
        delete record.standardOutput;
        delete record.standardError;
        record.standardOutput = record.standardError = nullptr;
    }
    __atomic_store_n(&NumberOfThreads, 0, __ATOMIC_RELEASE);
    Initialised = false;
    releaseReference(Mutex);
    releaseReference(FreeSemaphore);
    releaseReference(CompleteSemaphore);
    Mutex = nullptr;
    FreeSemaphore = nullptr;
    CompleteSemaphore = nullptr;
    Close = false;
}

// ---------------------------------------------------------------------------
// Workers

unsigned int OsiThreadPool::threadCallback(void* record, unsigned int threadId)
{
    run(static_cast<OsiThreadPoolInfo*>(record), threadId);
    atomicAdd(&ThreadCount, -1);
    return 0;
}

void OsiThreadPool::run(OsiThreadPoolInfo* record, unsigned int threadId)
{
    __atomic_store_n(&record->threadId, static_cast<int32_t>(threadId), __ATOMIC_RELAXED);
    bool justWorked = false;
    for (;;) {
        const int32_t started = justWorked ? waitAwake(record->startSemaphore, 50)
                                           : record->startSemaphore->waitOnSemaphore(50);
        bool stop;
        justWorked = false;
        if (started != kOsdWaitAcquired) {
            OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
            stop = Close;
        } else {
            // The job was filled in before the start semaphore was
            // signalled, and nobody else changes it until it is cleared.
            const OsiJobFunction fn = record->jobFunction;
            const int count = record->jobCount;
            if (fn)
                runPieceOnWorker(record, record->jobData, fn, record->jobIndex, count, record->jobIndices);

            bool loopDone;
            {
                OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
                record->jobData = nullptr;
                record->jobFunction = nullptr;
                record->jobIndices = nullptr;
                stop = Close;
                // The texts go to the lists before the job counts as done,
                // so the caller never finishes a loop without its last text.
                moveTextsToLists(*record);
                --ActiveThreads;
                RunCount -= count;
                loopDone = RunCount <= 0;
            }
            // The record is idle and the count is down: the signals need
            // not hold up the others waiting for the lock.
            if (loopDone)
                CompleteSemaphore->signal(1);
            FreeSemaphore->signal(1);
            justWorked = true;
        }
        if (stop) {
            releaseReference(record->startSemaphore);
            record->startSemaphore = nullptr;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Running loops

void OsiThreadPool::beginRun(int count)
{
    if (!Mutex)
        return;
    OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
    RunCount += count;
}

void OsiThreadPool::addRun(void* data, OsiJobFunction fn, int index)
{
    addRun(data, fn, index, 1, nullptr);
}

void OsiThreadPool::addRun(void* data, OsiJobFunction fn, int index, int count, const int* indices)
{
    if (!fn || count < 1)
        return;
    if (!Mutex || !FreeSemaphore) {
        // No pool: nothing was counted, the jobs simply run here.
        runOnCaller(data, fn, index, count, indices);
        return;
    }
    if (waitAwake(FreeSemaphore, kOsdWaitForever) == kOsdWaitAcquired) {
        OsiThreadPoolInfo* chosen = nullptr;
        {
            OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
            const int32_t n = workers();
            for (int32_t k = 0; k < n && !chosen; ++k) {
                OsiThreadPoolInfo& record = ThreadsInfo[k];
                if (record.jobFunction)
                    continue;
                ++ActiveThreads;
                record.jobData = data;
                record.jobFunction = fn;
                record.jobIndex = index;
                record.jobCount = count;
                record.jobIndices = indices;
                chosen = &record;
            }
        }
        // The record is taken; only its worker waits for the signal.
        if (chosen) {
            chosen->startSemaphore->signal(1);
            return;
        }
        FreeSemaphore->signal(1); // no idle record after all: give the unit back
    }
    // The job could not be handed out: it runs here, and counts as done, so
    // that the loop still completes.
    runOnCaller(data, fn, index, count, indices);
    OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
    RunCount -= count;
}

void OsiThreadPool::waitForCompletion()
{
    if (!Mutex)
        return;
    for (;;) {
        // The completion semaphore only wakes the caller early; whether the
        // loop is done is read from the count, so a stale signal cannot end
        // a later loop too soon.
        waitAwake(CompleteSemaphore, 50);
        bool done;
        {
            OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
            done = RunCount <= 0;
        }
        // Read before the flush: every job counted done has its text in the
        // lists by now.
        flushStdOutAndStdErr();
        if (done)
            return;
    }
}

void OsiThreadPool::flushStringList(volatile bool& flag, std::list<string_ext<char>>& texts,
                                    OsiOutputCallback callback)
{
    if (!Mutex)
        return;
    OsdWaitOnMutex hold(Mutex, kOsdWaitForever);
    if (!flag)
        return;
    string_ext<char> joined;
    while (!texts.empty()) {
        joined += texts.back();
        texts.pop_back();
    }
    flag = false;
    if (callback && !joined.empty())
        callback(joined);
}

void OsiThreadPool::flushStdOutAndStdErr()
{
    flushStringList(HasStdOut, StdOutStringList, StdOutCallback);
    flushStringList(HasStdErr, StdErrStringList, StdErrCallback);
}

// ---------------------------------------------------------------------------
// Output routing

bool OsiThreadPool::writeToStdString(const char* text, bool toStdOut)
{
    if (!text)
        return false;
    if (OsdThread::threadId() == OsdThread::mainThreadId()) {
        (toStdOut ? SerialisedStdOutString : SerialisedStdErrString) += text;
        return true;
    }
    OsiThreadPoolInfo* worker = callingWorker();
    if (!worker)
        return false;
    *(toStdOut ? worker->standardOutput : worker->standardError) += text;
    return true;
}

bool OsiThreadPool::writeToStdOutString(const char* text)
{
    return writeToStdString(text, true);
}

bool OsiThreadPool::writeToStdErrString(const char* text)
{
    return writeToStdString(text, false);
}

// ---------------------------------------------------------------------------
// The public functions

void parallelFor(void* data, OsiJobFunction fn, int start, int end, bool serial)
{
    if (end <= start || !fn)
        return;
    // The range may hold more indices than an int counts.
    const int64_t total = static_cast<int64_t>(end) - start;
    if (OsiThreadPool::OsiThreadPoolInfo* worker = callingWorker()) {
        for (int64_t i = 0; i < total; ++i)
            runNestedOnWorker(worker, data, fn, static_cast<int>(start + i), 1, nullptr);
        return;
    }
    if (!serial) {
        OsiThreadPool pool;
        if (poolRuns(pool)) {
            for (int64_t first = start; first < end;) {
                const int64_t count = std::min<int64_t>(end - first, INT_MAX);
                runPooled(pool, data, fn, static_cast<int>(first), static_cast<int>(count), nullptr);
                first += count;
            }
            return;
        }
    }
    for (int64_t i = 0; i < total; ++i)
        runOnCaller(data, fn, static_cast<int>(start + i));
}

void priorityParallelFor(void* data, OsiJobFunction fn, const std::vector<int>& priorities, int start, int end,
                         bool serial)
{
    if (end <= start || !fn || priorities.empty() || start < 0 || static_cast<size_t>(end) > priorities.size())
        return;

    // (priority, index), ascending priority, equal priorities in index order.
    std::vector<std::pair<int, int>> order;
    order.reserve(static_cast<size_t>(end - start));
    for (int i = start; i < end; ++i)
        order.emplace_back(priorities[static_cast<size_t>(i)], i);
    std::stable_sort(order.begin(), order.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    std::vector<int> indices(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        indices[k] = order[k].second;

    OsiThreadPool::OsiThreadPoolInfo* worker = callingWorker();
    for (size_t first = 0; first < order.size();) {
        size_t last = first + 1;
        while (last < order.size() && order[last].first == order[first].first)
            ++last;
        const int count = static_cast<int>(last - first);
        const int* group = indices.data() + first;
        if (worker) {
            runNestedOnWorker(worker, data, fn, 0, count, group);
        } else {
            OsiThreadPool pool;
            if (count >= 2 && !serial && poolRuns(pool))
                runPooled(pool, data, fn, 0, count, group);
            else
                runOnCaller(data, fn, 0, count, group);
        }
        first = last;
    }
}

bool openThreadPool(int n, OsdThreadType type)
{
    OsiThreadPool pool;
    pool.initialise(n, type);
    return workers() > 0;
}

void closeThreadPool()
{
    OsiThreadPool::close();
}

int numberOfThreads()
{
    return OsiThreadPool::numberOfThreads();
}

int numberOfCores()
{
    return OsiThreadPool::numberOfCores();
}

bool writeToStdOutString(const char* text)
{
    return OsiThreadPool::writeToStdOutString(text);
}

bool writeToStdErrString(const char* text)
{
    return OsiThreadPool::writeToStdErrString(text);
}

OsiOutputCallback setStdOutCallback(OsiOutputCallback callback)
{
    return std::exchange(StdOutCallback, callback);
}

OsiOutputCallback setStdErrCallback(OsiOutputCallback callback)
{
    return std::exchange(StdErrCallback, callback);
}

OsiOutputCallback getStdOutCallback()
{
    return StdOutCallback;
}

OsiOutputCallback getStdErrCallback()
{
    return StdErrCallback;
}
