// The thread pool and its parallel loops.
//
// parallelFor runs a job function once for every index of a range on a
// process-wide pool of worker threads (one per processor by default), and
// priorityParallelFor runs the indices in groups of equal priority, one
// group after another. Both return when every job has finished.
//
// Jobs do not print: they write their standard-output text into the string
// they are handed, which is empty when the job starts and belongs to that
// job alone, and append their standard-error text through
// writeToStdErrString. The calling thread collects the texts while it waits
// and hands them, joined, to the standard-output and standard-error
// callbacks; the callbacks therefore always run on the thread that called
// the loop. The same loops run serially on the caller when asked to, with
// the same routing of the texts.
//
// One thread at a time drives the pool: calls the loops, openThreadPool and
// closeThreadPool, and sets the callbacks. Text written with
// writeToStdOutString from a thread that is not a pool worker goes to one
// shared, unguarded string, so only the driving thread should do that. A job
// that itself calls a loop gets the inner loop run inline, on its own
// worker; the inner jobs' texts join the text of the job that called it.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "cosync.h"
#include "string_ext.h"

// A job: data is the caller's pointer, index the loop index, threadNo the
// worker's number 0 .. numberOfThreads() - 1 (0 for jobs run on the
// caller), output the job's standard-output text.
typedef void (*OsiJobFunction)(void* data, int index, int threadNo, string_ext<char>& output);

// Receives collected job text.
typedef void (*OsiOutputCallback)(string_ext<char>& text);

// Runs fn for every index in [start, end) and returns when all have
// finished; nothing happens when end <= start. With serial true, or when no
// worker can be started, the jobs run one after another on the caller.
void parallelFor(void* data, OsiJobFunction fn, int start, int end, bool serial = false);

// Runs fn for every index in [start, end), grouped by priorities[index]:
// the groups in ascending priority, each finished before the next begins,
// the indices of a group in parallel (a group of one index, and every group
// when serial is true, on the caller). priorities is indexed by the loop
// index itself: nothing happens when end <= start, start < 0, or the
// vector holds fewer than end entries.
void priorityParallelFor(void* data, OsiJobFunction fn, const std::vector<int>& priorities, int start, int end,
                         bool serial = false);

// Starts the pool unless it runs: n workers when 1 <= n < numberOfCores(),
// one per processor otherwise (at most OsiThreadPool::MaxThreads). The type
// is passed on to the threads and ignored. True when the pool runs
// afterwards.
bool openThreadPool(int n, OsdThreadType type = kOsdThreadDefault);
// Stops and joins the workers and frees the pool; the next loop or
// openThreadPool starts it again.
void closeThreadPool();
// Workers in the pool; 0 when it is closed.
int numberOfThreads();
// Processors the process may use.
int numberOfCores();

// Append text to the calling job's standard-output or standard-error text.
// False for null text and for a thread started by OsdThread that is not a
// worker of the running pool (the text is then dropped).
bool writeToStdOutString(const char* text);
bool writeToStdErrString(const char* text);

// Install a callback and return the previous one (null at first).
OsiOutputCallback setStdOutCallback(OsiOutputCallback callback);
OsiOutputCallback setStdErrCallback(OsiOutputCallback callback);
OsiOutputCallback getStdOutCallback();
OsiOutputCallback getStdErrCallback();

// The pool. All its state is class data; objects are handles that keep it
// alive: the destruction of the last handle closes it. The library holds one
// handle from load to unload, so a started pool lives until
// closeThreadPool() or unload.
class OsiThreadPool
{
public:
    static constexpr int MaxThreads = 127;

    // One record per worker.
    struct OsiThreadPoolInfo
    {
        OsiThreadPool* pool;           // the handle that started the pool (may be gone since)
        OsdThread* thread;             // the worker's thread (the pool holds a reference)
        OsdSemaphore* startSemaphore;  // 0 of 1; signalled to start a job
        string_ext<char>* standardOutput;  // the running job's texts,
        string_ext<char>* standardError;   // empty between jobs
        void* jobData;                 // null when idle
        OsiJobFunction jobFunction;    // null when idle: the worker is free
        int32_t workerNumber;          // 0 .. n - 1, passed to jobs as threadNo
        int32_t jobIndex;              // first index of the current job
        int32_t threadId;              // the worker's OsdThread identity
        int32_t jobCount;              // indices in the current job
        const int* jobIndices;         // the job's indices, or null for jobIndex, jobIndex + 1, ...
    };

    OsiThreadPool();
    virtual ~OsiThreadPool();
    OsiThreadPool(const OsiThreadPool&) = delete;
    OsiThreadPool& operator=(const OsiThreadPool&) = delete;

    // Starts the pool with n workers (1 <= n < numberOfCores()), or one per
    // processor; false when it was started already or no worker started.
    bool initialise(int n, OsdThreadType type);
    // Starts exactly n workers (1 .. MaxThreads); false for another n, for a
    // pool that has workers, or when no worker could be started. Workers
    // that fail to start are left out: the pool runs with those that did.
    bool initialiseThreads(int n, OsdThreadType type);
    // Stops the workers, joins them and frees the pool's objects.
    static void close();

    // Announces count jobs of a loop.
    void beginRun(int count);
    // Hands the job for index to the first free worker, waiting for one.
    void addRun(void* data, OsiJobFunction fn, int index);
    // Hands one job of count indices (index, index + 1, ..., or the entries
    // of indices when it is not null) to the first free worker; the worker
    // runs them one after another.
    void addRun(void* data, OsiJobFunction fn, int index, int count, const int* indices = nullptr);
    // Waits until every announced job has finished, passing collected text
    // to the callbacks meanwhile.
    void waitForCompletion();

    void flushStringList(volatile bool& flag, std::list<string_ext<char>>& texts, OsiOutputCallback callback);
    void flushStdOutAndStdErr();

    // The worker body.
    static void run(OsiThreadPoolInfo* record, unsigned int threadId);
    static unsigned int threadCallback(void* record, unsigned int threadId);

    static bool writeToStdString(const char* text, bool toStdOut);
    static bool writeToStdOutString(const char* text);
    static bool writeToStdErrString(const char* text);

    static int numberOfThreads();
    static int numberOfCores();

    static OsiThreadPoolInfo ThreadsInfo[256];
    static int32_t NumberOfThreads;
    static int32_t Instance;
    static int32_t RunCount;
    static int32_t ActiveThreads;
    static OsdMutex* Mutex;
    static OsdSemaphore* FreeSemaphore;
    static OsdSemaphore* CompleteSemaphore;
    static bool Close;
    static long ThreadCount;
    static bool Initialised;
    static volatile bool HasStdOut;
    static volatile bool HasStdErr;
    static std::list<string_ext<char>> StdOutStringList;
    static std::list<string_ext<char>> StdErrStringList;
};
