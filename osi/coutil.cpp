/*
 * A few independent C helpers over system calls and raw buffers, none of which keeps state between
 * calls.
 */
#include "coutil.h"

#include <cerrno>
#include <ctime>

#include <sys/resource.h>
#include <unistd.h>

const char* charIncr(const char* p)
{
    return p + 1;
}

void closeDescriptorsFrom(int first)
{
    if (first < 0)
        first = 0;
    if (::close_range(static_cast<unsigned>(first), ~0U, 0) == 0)
        return;
    // Kernels without close_range: every descriptor up to the process's limit.
    rlimit limit;
    // The fallback stops below the soft limit; an unreadable, unlimited or larger one leaves the
    // bound at 65536.
    rlim_t last = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < last)
        last = limit.rlim_cur;
    for (rlim_t fd = static_cast<rlim_t>(first); fd < last; ++fd)
        ::close(static_cast<int>(fd));
}

extern "C" char* Osi_strncpy2(char* destination, const char* source, size_t size)
{
    if (destination == nullptr || size == 0)
        return destination;
    size_t i = 0;
    if (source != nullptr) {
        // Testing i + 1 keeps the last byte for the terminator: size 4 and "abcdef" give "abc" and
        // a NUL.
        for (; i + 1 < size && source[i] != '\0'; ++i)
            destination[i] = source[i];
    }
    for (; i < size; ++i)
        destination[i] = '\0';
    return destination;
}

extern "C" int msSleep(uint32_t milliseconds)
{
    // 64-bit arithmetic, so that every 32-bit count sleeps as long as it
    // says; a signal does not shorten the sleep.
    timespec remaining;
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep requires tv_nsec to stay below one second.
    remaining.tv_sec = static_cast<time_t>(milliseconds / 1000u);
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    for (;;) {
        // An interrupted nanosleep writes the unslept time to remaining, and the next round asks
        // for just that.
        timespec request = remaining;
        if (nanosleep(&request, &remaining) == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

extern "C" void dumpEnvironment(char* const* environment, FILE* out)
{
    if (out == nullptr)
        return;
    std::fputs("\n\n", out);
    if (environment == nullptr)
        return;
    for (char* const* entry = environment; *entry != nullptr; ++entry)
        std::fprintf(out, "%s\n", *entry);
}
