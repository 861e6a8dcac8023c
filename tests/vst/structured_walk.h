// Reads a structured stream the way the state readers do, and a little
// further: every class block "Parameters" with its entries, other blocks
// with a string and a few typed values, each ended with endBlock. Used by
// the fuzz targets of both structured forms; whatever the bytes, the walk
// must end without a fault and in bounded time.
#pragma once

#include "string_ext.h"

#include <cstdint>

namespace kwtest {

template <class File, class Types>
void walkStructured(File& f)
{
    for (int block = 0; block < 16; ++block) {
        int64_t end = 0;
        if (f.beginClass("Parameters", 1, end)) {
            int32_t count = 0;
            if (f.fileStream.read(&count, Types::kInt, 1)) {
                for (int32_t i = 0; i < count; ++i) {
                    int64_t here = 0;
                    if (!f.markPosition(here) || here >= end)
                        break;
                    uint32_t id = 0;
                    double value = 0;
                    if (!f.fileStream.read(&id, Types::kUnsignedInt, 1) || !f.fileStream.read(&value, Types::kDouble, 1))
                        break;
                }
            }
            f.endBlock(end);
            continue;
        }
        if (!f.beginBlock(end))
            break;
        string_ext<char> text;
        f.fileStream.read(text);
        long double ld;
        int64_t word;
        short s[3];
        unsigned char raw[40];
        f.fileStream.read(&ld, Types::kLongDouble, 1);
        f.fileStream.read(&word, Types::kSignedWord, 1);
        f.fileStream.read(s, Types::kShort, 3);
        f.fileStream.read(raw, Types::kRaw, 4, 10);
        if (!f.endBlock(end))
            break;
    }
}

} // namespace kwtest
