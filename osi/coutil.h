// C utilities of the runtime library: character stepping, the bounded string
// copy, the one sleep of the library, an environment printer, and the
// descriptor clean-up of a forked child.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Steps a scanning pointer to the next character. Characters are single
// bytes throughout the runtime library.
const char* charIncr(const char* p);
inline char* charIncr(char* p)
{
    return const_cast<char*>(charIncr(static_cast<const char*>(p)));
}

// Closes every file descriptor from `first` on. Only async-signal-safe calls,
// so that a forked child can call it before it runs another program.
void closeDescriptorsFrom(int first);

extern "C" {

// Bounded copy into a buffer of size bytes. Copies at most size - 1 bytes of
// source, stopping at its NUL, and fills the rest of the buffer, up to and
// including index size - 1, with zeros: exactly size bytes are written and
// the result is always terminated. A source that is too long is cut. Size 0
// writes nothing; a null source copies as an empty string. Returns
// destination.
char* Osi_strncpy2(char* destination, const char* source, size_t size);

// Suspends the calling thread for the given number of milliseconds; 0
// returns at once (after giving up the processor). Returns 0 on success,
// -1 when the sleep failed.
int msSleep(uint32_t milliseconds);

// Diagnostic printer: "\n\n", then each string of the null-terminated array
// on its own line. Prints every entry as it stands, secrets included; it is
// not meant for default logging.
void dumpEnvironment(char* const* environment, FILE* out);

} // extern "C"
