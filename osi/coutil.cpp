#include "coutil.h"

#include <cerrno>
#include <ctime>

const char* charIncr(const char* p)
{
    return p + 1;
}

extern "C" char* Osi_strncpy2(char* destination, const char* source, size_t size)
{
    if (destination == nullptr || size == 0)
        return destination;
    size_t i = 0;
    if (source != nullptr) {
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
    remaining.tv_sec = static_cast<time_t>(milliseconds / 1000u);
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    for (;;) {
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
