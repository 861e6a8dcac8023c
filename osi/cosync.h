// Threads and synchronisation of the runtime library.
//
// - OsdAtomicLock: a recursive spin lock that needs no construction, for
//   tables that are touched during static initialisation;
// - atomicAdd: the atomic add on a 32-bit count kept in a long;
// - OsdSemaphore: a reference-counted counting semaphore with timed waits;
// - OsdMutex: a reference-counted recursive mutex on a semaphore of one;
// - OsdWaitOnSemaphore, OsdWaitOnMutex: scoped waits;
// - OsdThread: a reference-counted POSIX thread that numbers the threads it
//   starts 1, 2, ... and traces their start and end on standard output.
//
// Every wait returns one of the OsdWait results below; a time-out is given
// in milliseconds, and kOsdWaitForever waits without limit.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "coref.h"
#include "string_ext.h"

// Wait results, shared by every wait of the runtime library.
enum : int32_t {
    kOsdWaitAcquired = 0, // the unit, the mutex or the completion was obtained
    kOsdWaitTimedOut = 1, // the time-out passed first
    kOsdWaitError = 3,    // missing or invalid object, or the wait itself failed
};

// A time-out that never passes.
constexpr unsigned int kOsdWaitForever = 0xFFFFFFFFu;

// ---------------------------------------------------------------------------
// Spin lock and counter

// A recursive spin lock. All zeros is a valid, unlocked lock, so a lock can
// be plain static data used before any initialiser has run. The fields are
// only touched through atomicLock and atomicUnlock.
struct OsdAtomicLock
{
    int32_t users;   // holds (each nested hold counts once) plus threads trying to enter
    int32_t guard;   // non-recursive spin flag protecting owner and depth
    int32_t depth;   // nesting depth of the owner's holds; 0 when free
    pthread_t owner; // the holding thread; 0 when free
};

// Takes the lock for the calling thread; true when it holds it afterwards,
// a nested hold included. With wait false it returns false at once when
// another thread holds the lock; with wait true it spins (sleeping between
// attempts) until it gets it.
bool atomicLock(OsdAtomicLock* lock, bool wait);

// Gives up one level of the calling thread's hold. A call from a thread that
// does not hold the lock changes nothing.
void atomicUnlock(OsdAtomicLock* lock);

// Adds value to the counter atomically and returns the new value. The
// counter is a 32-bit signed count kept in a long: the sum wraps at 32 bits
// and is stored sign-extended.
long atomicAdd(long volatile* counter, long value);

// Scoped hold of a spin lock (waits until it gets it).
class OsdAtomicLockHold
{
public:
    explicit OsdAtomicLockHold(OsdAtomicLock* lock) : held(lock && atomicLock(lock, true) ? lock : nullptr) {}
    ~OsdAtomicLockHold()
    {
        if (held)
            atomicUnlock(held);
    }
    OsdAtomicLockHold(const OsdAtomicLockHold&) = delete;
    OsdAtomicLockHold& operator=(const OsdAtomicLockHold&) = delete;

private:
    OsdAtomicLock* held;
};

// ---------------------------------------------------------------------------
// Semaphores and mutexes

// A counting semaphore: a count of units between 0 and a maximum, taken one
// at a time by waits and given back by signal. Shared by reference count.
class OsdSemaphore : public OsiReferenceCount
{
public:
    // Starts with initial units out of maximum. When initial > maximum the
    // semaphore is invalid: every operation on it fails.
    OsdSemaphore(const char* name, int initial, int maximum);
    // A copy is an invalid semaphore that carries the source's name.
    OsdSemaphore(const OsdSemaphore& other);
    OsdSemaphore& operator=(const OsdSemaphore&) = delete;
    ~OsdSemaphore() override;

    // Adds min(n, maximum - count) units and wakes one waiter per unit
    // added. False when the semaphore is invalid, n < 1 or the internal lock
    // fails; true otherwise, also when the count was already at its maximum.
    bool signal(long n) const;

    // Takes one unit, waiting up to milliseconds for one to become
    // available. Returns kOsdWaitAcquired, kOsdWaitTimedOut or kOsdWaitError.
    // A waiter that finds no unit watches the count for some microseconds
    // before it goes to sleep, since units handed back and forth between
    // busy threads usually come back sooner than a sleeping thread wakes.
    int32_t waitOnSemaphore(unsigned int milliseconds) const;

    bool isValid() const { return conditionValid && attributesValid && mutexValid; }
    // The units available at the moment of the call (0 when invalid).
    int32_t available() const { return isValid() ? count.load(std::memory_order_relaxed) : 0; }
    int32_t maximumCount() const { return maximum; }
    const string_ext<char>& semaphoreName() const { return name; }

private:
    // Takes a unit when there is one, without the lock.
    bool takeUnit() const;

    mutable pthread_mutex_t mutex;
    pthread_mutexattr_t mutexAttributes;
    mutable pthread_cond_t condition;
    bool conditionValid;
    bool attributesValid;
    bool mutexValid;
    // Units are added under the mutex and taken with an atomic decrement
    // that stops at 0, with or without it.
    mutable std::atomic<int32_t> count;
    int32_t maximum;
    string_ext<char> name;
};

// A recursive mutex built on a semaphore of one. Shared by reference count.
//
// release() gives up one level of the calling thread's hold; it hides
// OsiReferenceCount::release, so a reference to a mutex is dropped with
// mutex->OsiReferenceCount::release() (or through an OsiReferenceCount
// pointer).
class OsdMutex : public OsiReferenceCount
{
public:
    static constexpr pthread_t InvalidThread = 0;

    explicit OsdMutex(const char* name);
    // A copy has no semaphore, no owner and an empty name; every wait on it
    // returns kOsdWaitError.
    OsdMutex(const OsdMutex& other);
    OsdMutex& operator=(const OsdMutex&) = delete;
    ~OsdMutex() override;

    // Takes the mutex, waiting up to milliseconds. A thread that holds it
    // already nests one level deeper and gets kOsdWaitAcquired at once.
    int32_t wait(unsigned int milliseconds) const;

    // Gives up one level of the calling thread's hold; the last level frees
    // the mutex. A call from a thread that does not hold it changes nothing.
    void release() const;

    // The mutex has a valid semaphore (a copy, or a mutex whose semaphore
    // could not be made, has not).
    bool isValid() const { return semaphore && semaphore->isValid(); }
    // The calling thread holds the mutex.
    bool isHeldByCaller() const;
    const string_ext<char>& mutexName() const { return name; }

private:
    OsdSemaphore* semaphore;
    // Read by every waiter to see whether it is the owner; written only by
    // the thread that holds, or is about to hold, the mutex.
    mutable std::atomic<pthread_t> owner;
    // Touched only by the owner.
    mutable int32_t depth;
    string_ext<char> name;
};

// Waits on a semaphore when constructed; nothing is given back at scope end.
class OsdWaitOnSemaphore
{
public:
    // kOsdWaitError when the semaphore is null or invalid, else the result
    // of its waitOnSemaphore.
    OsdWaitOnSemaphore(OsdSemaphore* semaphore, unsigned int milliseconds);
    OsdWaitOnSemaphore(const OsdWaitOnSemaphore& other) = default;
    OsdWaitOnSemaphore& operator=(const OsdWaitOnSemaphore&) = delete;

    int32_t result() const { return waitResult; }

private:
    int32_t waitResult;
};

// Takes a mutex when constructed and, when it got it, releases it once at
// scope end.
class OsdWaitOnMutex
{
public:
    // kOsdWaitError, holding nothing, when the mutex is null or invalid;
    // otherwise the result of its wait.
    OsdWaitOnMutex(const OsdMutex* mutex, unsigned int milliseconds);
    // A copy carries the result but holds and releases nothing.
    OsdWaitOnMutex(const OsdWaitOnMutex& other);
    OsdWaitOnMutex& operator=(const OsdWaitOnMutex&) = delete;
    ~OsdWaitOnMutex();

    int32_t result() const { return waitResult; }
    bool holds() const { return held != nullptr; }

private:
    int32_t waitResult;
    const OsdMutex* held;
};

// Kept for callers that pump a message queue while they wait; there is none
// to flush here. Returns true.
bool OsdFlushMessageQueue(int);

// ---------------------------------------------------------------------------
// Threads

// Kinds of thread. Accepted by every thread operation and ignored.
enum OsdThreadType : int {
    kOsdThreadDefault = 0,
};

// A thread's body: called with the argument given to open and the thread's
// identity; its result becomes the thread's exit code.
typedef unsigned int (*OsdThreadFunction)(void* argument, unsigned int id);

// A POSIX thread, shared by reference count.
//
// While its thread runs, the thread holds one reference to the object, so a
// creator may release its own right after open: the object then lives
// exactly as long as the thread. A thread that is never joined with
// waitForThreadClosure is detached when its handle is forgotten or its
// object goes, so no thread is leaked.
//
// Every thread started here receives an identity 1, 2, ... in start order,
// prints "*** Start thread <id>" before its body runs and "*** End thread
// <id>" after it ended. threadId() is 0 on the loading thread and on every
// thread not started here.
class OsdThread : public OsiReferenceCount
{
public:
    OsdThread();
    OsdThread(OsdThreadFunction function, OsiReferenceCount* argument, unsigned int stackSize);
    OsdThread(OsdThreadFunction function, void* argument, unsigned int stackSize);
    OsdThread(OsdThreadType type, OsdThreadFunction function, OsiReferenceCount* argument, unsigned int stackSize);
    OsdThread(OsdThreadType type, OsdThreadFunction function, void* argument, unsigned int stackSize);
    // A copy is an idle object.
    OsdThread(const OsdThread& other);
    OsdThread& operator=(const OsdThread&) = delete;
    ~OsdThread() override;

    // Starts function(argument, id) on a new thread; returns whether a
    // thread is running. Nothing changes when a thread is running already,
    // or the function or the argument is null. The first form holds a
    // reference to the argument until the object goes. A stack size of 0
    // (or one the system refuses) gives the default stack.
    bool open(OsdThreadFunction function, OsiReferenceCount* argument, unsigned int stackSize);
    bool open(OsdThreadFunction function, void* argument, unsigned int stackSize);
    bool open(OsdThreadType type, OsdThreadFunction function, OsiReferenceCount* argument, unsigned int stackSize);
    bool open(OsdThreadType type, OsdThreadFunction function, void* argument, unsigned int stackSize);

    // Joins the running thread, between the trace lines "*** Wait thread
    // closure start <id>" and "*** Wait thread closure end <id>". Nothing
    // happens when no thread is running. The caller holds its own reference
    // across the wait.
    void waitForThreadClosure();

    // Called from the object's own thread: stores code as the exit code and
    // ends the thread at once (objects on its stack are destroyed as by an
    // exception, so a body that catches everything must rethrow). From any
    // other thread it does nothing.
    void exit(unsigned long code);

    // Forgets the thread without joining it; the thread is detached and
    // cleans up after itself when it ends.
    void closeThreadHandle();

    bool isRunning() const { return running; }
    // The identity of the object's thread; 0 until it has started.
    unsigned int id() const { return __atomic_load_n(&threadIdentity, __ATOMIC_ACQUIRE); }
    // The function's result, or the code given to exit; read it after the
    // thread was joined.
    unsigned long exitCode() const { return __atomic_load_n(&code, __ATOMIC_ACQUIRE); }

    // The calling thread's identity: 0 on the loading thread and on threads
    // not started by OsdThread.
    static long threadId();
    // The identity of the main thread and of foreign threads: 0.
    static long mainThreadId() { return 0; }
    // The calling thread is the one that loaded the module.
    static bool isMainThread();
    // OsdThread objects alive.
    static int32_t threadCount();

    // The initialiser of NextId: creates the identity key once, gives the
    // calling thread identity 0 and returns 0.
    static unsigned int initNextId();
    // Creates KeyId (without a destructor).
    static void makeKeyId();

    static unsigned int NextId;
    static pthread_key_t KeyId;
    static pthread_once_t KeyIdOnce;
    static pthread_t MainThread;
    static int32_t ThreadCount;

private:
    friend class OsiThreadPool;

    void init();
    bool start(OsdThreadFunction function, void* argument, bool counted, unsigned int stackSize);
    // Joins without the trace lines.
    void join();
    static void* localThreadCallback(void* thread);
    static void threadMain(OsdThread* thread);

    pthread_attr_t attributes;
    pthread_t handle;
    unsigned int threadIdentity;
    unsigned long code;
    bool running;
    void* argument;
    bool argumentCounted;
    OsdThreadFunction function;
};

// Waits until no OsdThread object is alive: reads the count up to 201 times,
// 50 ms apart (about 10 seconds in all). True when the count reached 0.
bool OsdWaitForThreadClosure();
