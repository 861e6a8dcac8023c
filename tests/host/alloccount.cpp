/*
 * Replaces the process's allocation functions and pthread_mutex_lock with versions that add to
 * per-thread counters and then pass the call on. A CountingScope zeroes the calling thread's
 * counters and switches counting on, counts() reads them, and its destructor switches counting
 * off. Under a sanitizer the malloc family is left alone, while operator new and the mutex hook
 * stay replaced.
 */
#include "alloccount.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KW_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(KW_SANITIZED)
#define KW_COUNT_MALLOC 0
#else
#define KW_COUNT_MALLOC 1
#endif

// The replacements must be visible to the whole process.
#define KW_VISIBLE __attribute__ ((visibility ("default")))

namespace {

// Constant initialisers mean that the first use on a new thread runs no code inside malloc.
thread_local bool counting = false;
thread_local long allocationCount = 0;
thread_local long lockCount = 0;

inline void noteAllocation ()
{
	if (counting)
		++allocationCount;
}

// Size 0 becomes 1 because operator new must return a non-null pointer. Where malloc is counted,
// std::malloc reaches the replacement below and is noted again, so a plain new adds 2 there and 1
// under a sanitizer.
void* allocateOrThrow (std::size_t size)
{
	noteAllocation ();
	void* p = std::malloc (size ? size : 1);
	if (!p)
		throw std::bad_alloc ();
	return p;
}

void* allocateAligned (std::size_t size, std::size_t alignment)
{
	noteAllocation ();
	void* p = nullptr;
	// posix_memalign refuses alignments below the pointer size, so 4 is raised to 8 on a 64-bit
	// build.
	if (posix_memalign (&p, alignment < sizeof (void*) ? sizeof (void*) : alignment, size ? size : 1) != 0)
		throw std::bad_alloc ();
	return p;
}

using MutexLockProc = int (*) (pthread_mutex_t*);
MutexLockProc nextMutexLock = nullptr;

struct Init
{
	Init () { nextMutexLock = reinterpret_cast<MutexLockProc> (dlsym (RTLD_NEXT, "pthread_mutex_lock")); }
} init;

} // namespace

namespace kwhost {

// The counters belong to the thread, not the object: a nested scope would zero them and its end
// would stop the outer count.
CountingScope::CountingScope ()
{
	allocationCount = 0;
	lockCount = 0;
	counting = true;
}

CountingScope::~CountingScope ()
{
	counting = false;
}

ResourceCounts CountingScope::counts () const
{
	ResourceCounts result;
	result.allocations = allocationCount;
	result.locks = lockCount;
	return result;
}

bool CountingScope::countsMalloc ()
{
	return KW_COUNT_MALLOC != 0;
}

} // namespace kwhost

extern "C" KW_VISIBLE int pthread_mutex_lock (pthread_mutex_t* mutex)
{
	if (counting)
		++lockCount;
	// Another static initialiser may lock a mutex before init has run, so the pointer is also
	// looked up on demand.
	if (!nextMutexLock)
		nextMutexLock = reinterpret_cast<MutexLockProc> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
	return nextMutexLock (mutex);
}

#if KW_COUNT_MALLOC
extern "C" {
// Calling glibc's own entry points keeps the replacements from recursing into themselves, and its
// free, which is not replaced, can take the blocks.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

KW_VISIBLE void* malloc (std::size_t size)
{
	noteAllocation ();
	return __libc_malloc (size);
}

KW_VISIBLE void* calloc (std::size_t n, std::size_t size)
{
	noteAllocation ();
	return __libc_calloc (n, size);
}

KW_VISIBLE void* realloc (void* p, std::size_t size)
{
	noteAllocation ();
	return __libc_realloc (p, size);
}

KW_VISIBLE void* aligned_alloc (std::size_t alignment, std::size_t size)
{
	noteAllocation ();
	return __libc_memalign (alignment, size);
}

KW_VISIBLE void* memalign (std::size_t alignment, std::size_t size)
{
	noteAllocation ();
	return __libc_memalign (alignment, size);
}

KW_VISIBLE int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
	noteAllocation ();
	// The alignment must be a power of two: 24 & 23 is 16, so 24 is refused. Errors are returned,
	// with *out untouched.
	if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
		return 22; // EINVAL
	void* p = __libc_memalign (alignment, size);
	if (!p)
		return 12; // ENOMEM
	*out = p;
	return 0;
}
}
#endif

// operator new and delete, every form.
KW_VISIBLE void* operator new (std::size_t size) { return allocateOrThrow (size); }
KW_VISIBLE void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
KW_VISIBLE void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
	noteAllocation ();
	return std::malloc (size ? size : 1);
}
KW_VISIBLE void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
	noteAllocation ();
	return std::malloc (size ? size : 1);
}
KW_VISIBLE void* operator new (std::size_t size, std::align_val_t al)
{
	return allocateAligned (size, static_cast<std::size_t> (al));
}
KW_VISIBLE void* operator new[] (std::size_t size, std::align_val_t al)
{
	return allocateAligned (size, static_cast<std::size_t> (al));
}
// Each operator new here gets its memory from malloc or posix_memalign, so free fits every delete
// and the size and alignment can be ignored.
KW_VISIBLE void operator delete (void* p) noexcept { std::free (p); }
KW_VISIBLE void operator delete[] (void* p) noexcept { std::free (p); }
KW_VISIBLE void operator delete (void* p, std::size_t) noexcept { std::free (p); }
KW_VISIBLE void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
KW_VISIBLE void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
KW_VISIBLE void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
KW_VISIBLE void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
KW_VISIBLE void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
