#include "cosync.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

#include "coatomic.h"
#include "coutil.h"

// ---------------------------------------------------------------------------
// Spin lock and counter

namespace {

// The guard is a plain spin flag: whoever brings it from 0 to 1 owns it.
void takeGuard(OsdAtomicLock* lock)
{
    while (osiAtomicAdd(&lock->guard, 1) != 1) {
        osiAtomicAdd(&lock->guard, -1);
        msSleep(0);
    }
}

void releaseGuard(OsdAtomicLock* lock)
{
    osiAtomicAdd(&lock->guard, -1);
}

// Under the guard: the calling thread holds the lock.
bool ownedByCaller(const OsdAtomicLock* lock, pthread_t self)
{
    return lock->depth > 0 && pthread_equal(lock->owner, self);
}

} // namespace

bool atomicLock(OsdAtomicLock* lock, bool wait)
{
    if (!lock)
        return false;
    const pthread_t self = pthread_self();
    for (;;) {
        if (osiAtomicAdd(&lock->users, 1) == 1) {
            // Nobody holds the lock and nobody else is trying.
            takeGuard(lock);
            lock->owner = self;
            lock->depth = 1;
            releaseGuard(lock);
            return true;
        }
        takeGuard(lock);
        if (ownedByCaller(lock, self)) {
            // A nested hold; the increment of users stays and counts it.
            ++lock->depth;
            releaseGuard(lock);
            return true;
        }
        releaseGuard(lock);
        osiAtomicAdd(&lock->users, -1);
        if (!wait)
            return false;
        msSleep(0);
    }
}

void atomicUnlock(OsdAtomicLock* lock)
{
    if (!lock)
        return;
    takeGuard(lock);
    if (ownedByCaller(lock, pthread_self())) {
        osiAtomicAdd(&lock->users, -1);
        if (--lock->depth < 1) {
            lock->owner = 0;
            lock->depth = 0;
        }
    }
    releaseGuard(lock);
}

long atomicAdd(long volatile* counter, long value)
{
    return osiAtomicAdd(counter, value);
}

// ---------------------------------------------------------------------------
// Semaphores

namespace {

void unlockMutex(void* mutex)
{
    pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex));
}

// Time-outs run on the monotonic clock, so that setting the wall clock
// neither stretches nor cuts a wait.
timespec deadlineAfter(unsigned int milliseconds)
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += static_cast<time_t>(milliseconds / 1000u);
    t.tv_nsec += static_cast<long>(milliseconds % 1000u) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += t.tv_nsec / 1000000000L;
        t.tv_nsec %= 1000000000L;
    }
    return t;
}

// How often a waiter looks at the count before it sleeps: some microseconds.
constexpr int kSpinChecks = 1000;

inline void cpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

OsdSemaphore::OsdSemaphore(const char* name_, int initial, int maximum_)
    : conditionValid(false), attributesValid(false), mutexValid(false), count(0), maximum(0),
      name(name_ ? name_ : "")
{
    if (initial > maximum_)
        return;
    maximum = maximum_;

    pthread_condattr_t conditionAttributes;
    if (pthread_condattr_init(&conditionAttributes) == 0) {
        if (pthread_condattr_setclock(&conditionAttributes, CLOCK_MONOTONIC) == 0)
            conditionValid = pthread_cond_init(&condition, &conditionAttributes) == 0;
        pthread_condattr_destroy(&conditionAttributes);
    }
    if (pthread_mutexattr_init(&mutexAttributes) == 0) {
        attributesValid = true;
        if (pthread_mutexattr_settype(&mutexAttributes, PTHREAD_MUTEX_ERRORCHECK) == 0)
            mutexValid = pthread_mutex_init(&mutex, &mutexAttributes) == 0;
    }
    signal(initial);
}

OsdSemaphore::OsdSemaphore(const OsdSemaphore& other)
    : OsiReferenceCount(), conditionValid(false), attributesValid(false), mutexValid(false), count(0),
      maximum(0), name(other.name)
{
}

OsdSemaphore::~OsdSemaphore()
{
    if (conditionValid)
        pthread_cond_destroy(&condition);
    if (mutexValid)
        pthread_mutex_destroy(&mutex);
    if (attributesValid)
        pthread_mutexattr_destroy(&mutexAttributes);
}

bool OsdSemaphore::signal(long n) const
{
    if (!isValid() || n < 1)
        return false;
    // An error-checking mutex refuses a thread that holds it already.
    if (pthread_mutex_lock(&mutex) != 0)
        return false;
    // Should the thread be cancelled while it holds the lock, the handler
    // unlocks it; pop(1) unlocks it on the ordinary way out.
    pthread_cleanup_push(unlockMutex, &mutex);
    // Waiters may take units meanwhile, never add them: the count read
    // here is an upper bound, so the maximum is never passed.
    const long room = static_cast<long>(maximum) - count.load();
    const long add = n < room ? n : room;
    if (add > 0) {
        count += static_cast<int32_t>(add);
        // Every unit may go to a different waiter.
        if (add == 1)
            pthread_cond_signal(&condition);
        else
            pthread_cond_broadcast(&condition);
    }
    pthread_cleanup_pop(1);
    return true;
}

bool OsdSemaphore::takeUnit() const
{
    int32_t units = count.load();
    while (units > 0)
        if (count.compare_exchange_weak(units, units - 1))
            return true;
    return false;
}

int32_t OsdSemaphore::waitOnSemaphore(unsigned int milliseconds) const
{
    if (!isValid())
        return kOsdWaitError;
    // Units are taken with an atomic decrement that never goes below 0, so
    // a waiter can take one without the lock. Before it sleeps, a waiter
    // watches the count for a few microseconds: between busy threads a unit
    // usually comes back sooner than a sleeping thread wakes up.
    if (takeUnit())
        return kOsdWaitAcquired;
    if (milliseconds == 0)
        return kOsdWaitTimedOut;
    for (int spin = 0; spin < kSpinChecks; ++spin) {
        cpuPause();
        if (count.load(std::memory_order_relaxed) > 0 && takeUnit())
            return kOsdWaitAcquired;
    }

    if (pthread_mutex_lock(&mutex) != 0)
        return kOsdWaitError;
    int32_t result = kOsdWaitError;
    pthread_cleanup_push(unlockMutex, &mutex);
    const bool forever = milliseconds == kOsdWaitForever;
    // One deadline for the whole wait, however often the thread wakes up
    // without getting a unit.
    const timespec deadline = forever ? timespec{} : deadlineAfter(milliseconds);
    for (;;) {
        // Units are only added under the lock, and every addition signals
        // the condition, so a waiter that finds none here cannot miss one.
        if (takeUnit()) {
            result = kOsdWaitAcquired;
            break;
        }
        const int rc = forever ? pthread_cond_wait(&condition, &mutex)
                               : pthread_cond_timedwait(&condition, &mutex, &deadline);
        if (rc == 0)
            continue;
        if (rc == ETIMEDOUT)
            // A unit that came in at the deadline is still taken.
            result = takeUnit() ? kOsdWaitAcquired : kOsdWaitTimedOut;
        else
            result = kOsdWaitError;
        break;
    }
    pthread_cleanup_pop(1);
    return result;
}

// ---------------------------------------------------------------------------
// Mutexes

OsdMutex::OsdMutex(const char* name_)
    : semaphore(new OsdSemaphore(name_, 1, 1)), owner(InvalidThread), depth(0), name(name_ ? name_ : "")
{
}

OsdMutex::OsdMutex(const OsdMutex&) : OsiReferenceCount(), semaphore(nullptr), owner(InvalidThread), depth(0) {}

OsdMutex::~OsdMutex()
{
    if (semaphore)
        semaphore->release();
}

bool OsdMutex::isHeldByCaller() const
{
    const pthread_t current = owner.load(std::memory_order_relaxed);
    return current != InvalidThread && pthread_equal(current, pthread_self());
}

int32_t OsdMutex::wait(unsigned int milliseconds) const
{
    if (!semaphore)
        return kOsdWaitError;
    // Only this thread ever stores its own handle in owner, so a relaxed
    // read tells it reliably whether it is the owner.
    if (isHeldByCaller()) {
        ++depth;
        return kOsdWaitAcquired;
    }
    if (!semaphore->isValid())
        return kOsdWaitError;
    const int32_t result = semaphore->waitOnSemaphore(milliseconds);
    if (result != kOsdWaitAcquired)
        return result;
    owner.store(pthread_self(), std::memory_order_relaxed);
    depth = 1;
    return kOsdWaitAcquired;
}

void OsdMutex::release() const
{
    if (!semaphore || !isHeldByCaller())
        return;
    if (--depth > 0)
        return;
    depth = 0;
    owner.store(InvalidThread, std::memory_order_relaxed);
    semaphore->signal(1);
}

// ---------------------------------------------------------------------------
// Guards

OsdWaitOnSemaphore::OsdWaitOnSemaphore(OsdSemaphore* semaphore, unsigned int milliseconds)
    : waitResult(semaphore && semaphore->isValid() ? semaphore->waitOnSemaphore(milliseconds) : kOsdWaitError)
{
}

OsdWaitOnMutex::OsdWaitOnMutex(const OsdMutex* mutex, unsigned int milliseconds)
    : waitResult(kOsdWaitError), held(nullptr)
{
    if (!mutex || !mutex->isValid())
        return;
    waitResult = mutex->wait(milliseconds);
    if (waitResult == kOsdWaitAcquired)
        held = mutex;
}

OsdWaitOnMutex::OsdWaitOnMutex(const OsdWaitOnMutex& other) : waitResult(other.waitResult), held(nullptr) {}

OsdWaitOnMutex::~OsdWaitOnMutex()
{
    if (held)
        held->release();
}

bool OsdFlushMessageQueue(int)
{
    return true;
}

// ---------------------------------------------------------------------------
// Threads

unsigned int OsdThread::NextId = 0;
pthread_key_t OsdThread::KeyId;
pthread_once_t OsdThread::KeyIdOnce = PTHREAD_ONCE_INIT;
pthread_t OsdThread::MainThread = 0;
int32_t OsdThread::ThreadCount = 0;

namespace {

std::atomic<bool> keyCreated{false};
std::atomic<bool> unitUnloaded{false};

// At unload the identity key goes, so that loading and unloading the module
// again and again uses up no keys; but not while an OsdThread object is
// left, whose thread may still be starting up: then the last object to go
// deletes it.
void deleteKeyWhenUnused()
{
    if (unitUnloaded && OsdThread::threadCount() <= 0 && keyCreated.exchange(false))
        pthread_key_delete(OsdThread::KeyId);
}

// The thread unit's load and unload: the loading thread gets identity 0 and
// is recorded as the main thread.
struct ThreadUnitStatics
{
    ThreadUnitStatics()
    {
        OsdThread::initNextId();
        OsdThread::MainThread = pthread_self();
    }
    ~ThreadUnitStatics()
    {
        unitUnloaded = true;
        deleteKeyWhenUnused();
    }
} threadUnitStatics;

void setIdentity(unsigned int id)
{
    pthread_once(&OsdThread::KeyIdOnce, OsdThread::makeKeyId);
    if (keyCreated)
        pthread_setspecific(OsdThread::KeyId, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
}

void trace(const char* format, unsigned int id)
{
    std::printf(format, static_cast<int>(id));
    std::fflush(stdout);
}

} // namespace

void OsdThread::makeKeyId()
{
    keyCreated = pthread_key_create(&KeyId, nullptr) == 0;
}

unsigned int OsdThread::initNextId()
{
    setIdentity(0);
    return 0;
}

long OsdThread::threadId()
{
    pthread_once(&KeyIdOnce, makeKeyId);
    if (!keyCreated)
        return 0;
    return static_cast<long>(reinterpret_cast<uintptr_t>(pthread_getspecific(KeyId)));
}

bool OsdThread::isMainThread()
{
    return pthread_equal(pthread_self(), MainThread) != 0;
}

int32_t OsdThread::threadCount()
{
    return osiAtomicLoad(&ThreadCount);
}

void OsdThread::init()
{
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE);
    handle = 0;
    threadIdentity = 0;
    code = 0;
    running = false;
    argument = nullptr;
    argumentCounted = false;
    function = nullptr;
    osiAtomicAdd(&ThreadCount, 1);
}

OsdThread::OsdThread()
{
    init();
}

OsdThread::OsdThread(const OsdThread&) : OsiReferenceCount()
{
    init();
}

OsdThread::OsdThread(OsdThreadFunction fn, OsiReferenceCount* arg, unsigned int stackSize)
{
    init();
    open(fn, arg, stackSize);
}

OsdThread::OsdThread(OsdThreadFunction fn, void* arg, unsigned int stackSize)
{
    init();
    open(fn, arg, stackSize);
}

OsdThread::OsdThread(OsdThreadType, OsdThreadFunction fn, OsiReferenceCount* arg, unsigned int stackSize)
{
    init();
    open(fn, arg, stackSize);
}

OsdThread::OsdThread(OsdThreadType, OsdThreadFunction fn, void* arg, unsigned int stackSize)
{
    init();
    open(fn, arg, stackSize);
}

OsdThread::~OsdThread()
{
    // A thread nobody joined cleans up after itself (this may be the thread
    // itself, dropping the last reference as it ends).
    if (running)
        pthread_detach(handle);
    handle = 0;
    running = false;
    pthread_attr_destroy(&attributes);
    if (argumentCounted && argument)
        static_cast<OsiReferenceCount*>(argument)->release();
    if (osiAtomicAdd(&ThreadCount, -1) == 0 && unitUnloaded)
        deleteKeyWhenUnused();
}

bool OsdThread::open(OsdThreadFunction fn, OsiReferenceCount* arg, unsigned int stackSize)
{
    return start(fn, static_cast<void*>(arg), true, stackSize);
}

bool OsdThread::open(OsdThreadFunction fn, void* arg, unsigned int stackSize)
{
    return start(fn, arg, false, stackSize);
}

bool OsdThread::open(OsdThreadType, OsdThreadFunction fn, OsiReferenceCount* arg, unsigned int stackSize)
{
    return start(fn, static_cast<void*>(arg), true, stackSize);
}

bool OsdThread::open(OsdThreadType, OsdThreadFunction fn, void* arg, unsigned int stackSize)
{
    return start(fn, arg, false, stackSize);
}

bool OsdThread::start(OsdThreadFunction fn, void* arg, bool counted, unsigned int stackSize)
{
    if (running || !fn || !arg)
        return running;
    // A counted argument reaches here as the OsiReferenceCount pointer, so it
    // converts back exactly.
    if (argumentCounted && argument)
        static_cast<OsiReferenceCount*>(argument)->release();
    handle = 0;
    __atomic_store_n(&threadIdentity, 0u, __ATOMIC_RELEASE);
    __atomic_store_n(&code, 0ul, __ATOMIC_RELEASE);
    function = fn;
    argument = arg;
    argumentCounted = counted;
    if (counted)
        static_cast<OsiReferenceCount*>(arg)->addRef();
    // The running thread owns this reference until its body has ended.
    addRef();
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize); // a refused size keeps the default

    pthread_t created;
    if (pthread_create(&created, &attributes, localThreadCallback, this) == 0) {
        handle = created;
        running = true;
        return true;
    }
    if (counted)
        static_cast<OsiReferenceCount*>(arg)->release();
    argument = nullptr;
    argumentCounted = false;
    function = nullptr;
    OsiReferenceCount::release(); // the caller still holds its own
    return false;
}

void* OsdThread::localThreadCallback(void* thread)
{
    threadMain(static_cast<OsdThread*>(thread));
    return nullptr;
}

void OsdThread::threadMain(OsdThread* thread)
{
    const unsigned int id = __atomic_add_fetch(&NextId, 1u, __ATOMIC_SEQ_CST);
    setIdentity(id);
    trace("*** Start thread %d\n", id);
    __atomic_store_n(&thread->threadIdentity, id, __ATOMIC_RELEASE);

    // Runs when the body returns and also when it ends the thread through
    // exit (the thread's stack is unwound then).
    struct Finish
    {
        OsdThread* thread;
        unsigned int id;
        ~Finish()
        {
            thread->OsiReferenceCount::release(); // may delete the object
            trace("*** End thread %d\n", id);
        }
    } finish{thread, id};

    const unsigned int result = thread->function(thread->argument, id);
    __atomic_store_n(&thread->code, static_cast<unsigned long>(result), __ATOMIC_RELEASE);
}

void OsdThread::exit(unsigned long exitCode)
{
    // The thread itself sets its identity before its body runs, so this
    // holds from the body's first instruction on, whatever the creator is
    // doing meanwhile.
    const unsigned int own = id();
    if (own == 0 || static_cast<unsigned long>(threadId()) != own)
        return;
    __atomic_store_n(&code, exitCode, __ATOMIC_RELEASE);
    pthread_exit(nullptr);
}

void OsdThread::join()
{
    if (!running)
        return;
    pthread_join(handle, nullptr);
    handle = 0;
    running = false;
}

void OsdThread::waitForThreadClosure()
{
    if (!running)
        return;
    trace("*** Wait thread closure start %d\n", id());
    join();
    trace("*** Wait thread closure end %d\n", id());
}

void OsdThread::closeThreadHandle()
{
    if (running)
        pthread_detach(handle);
    handle = 0;
    running = false;
}

bool OsdWaitForThreadClosure()
{
    for (int read = 0; read < 201; ++read) {
        if (OsdThread::threadCount() <= 0)
            return true;
        msSleep(50);
    }
    return false;
}
