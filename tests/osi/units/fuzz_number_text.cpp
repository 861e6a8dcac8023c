// Reads arbitrary text as a number and as a text holding numbers, and
// prints what was read.
#include "conumber.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size); // NUL-terminated copy
    const char* begin = text.c_str();
    // The readers stop at the first NUL, so the limit is placed there and not at size: input bytes
    // after an embedded NUL do not count.
    const char* limit = begin + std::char_traits<char>::length(begin);

    const OsiStringToNumber reader(10.0, -10.0);
    // NaN needs its own test because both range comparisons are false for it.
    if (reader.convert(begin) && (std::isnan(reader.value) || reader.value > 10.0 || reader.value < -10.0))
        std::abort();
    const OsiStringToNumber open;
    if (open.convert(begin)) {
        if (std::isnan(open.value))
            std::abort();
        const OsiNumberToString n(false);
        // Two passes only, with precision 0 and 17.
        for (int precision = 0; precision <= 17; precision += 17)
            (void)n.format(open.value, precision);
    }

    OsiParseNumber parser;
    const char* start = nullptr;
    const char* end = begin;
    if (parser.parse(begin, start, end)) {
        if (start < begin || start >= limit || end < start || end > limit)
            std::abort();
        if (parser.mantissa.empty())
            std::abort();
    } else if (start != nullptr || end != begin) {
        // A failed parse must leave both pointers as they were passed in.
        std::abort();
    }
    return 0;
}
