// Fuzzes the formatted text reader: an input is a format (up to its first
// newline, at most 40 bytes) and the file the reader runs over.
#include "cotextinput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratchFile()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/kwtextfuzzXXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/input.txt";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(data, '\n', size < 41 ? size : 41));
    if (!newline)
        return 0;
    const std::string format(reinterpret_cast<const char*>(data), static_cast<size_t>(newline - data));
    const uint8_t* content = newline + 1;
    const size_t contentSize = size - static_cast<size_t>(content - data);

    const std::string& path = scratchFile();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (contentSize > 0)
            std::fwrite(content, 1, contentSize, f);
        std::fclose(f);
    }

    OsiTextInput in;
    if (!in.open(path.c_str(), format.c_str()))
        return 0;
    // Every read moves through the file, so a file of n bytes ends within
    // n + 1 reads; more would mean the reader stands still.
    OsiTextInputState middle;
    size_t reads = 0;
    while (!in.endOfFile() && !in.error()) {
        in.read();
        if (++reads == 3)
            middle = in.getState();
        if (reads > contentSize + 1)
            std::abort();
    }
    const OsiTextInputRange r = in.range();
    if (r.count < 0)
        std::abort();
    in.setState(middle);
    in.read();
    in.skipLines(2);
    in.read();
    in.reset();
    in.range();
    return 0;
}
