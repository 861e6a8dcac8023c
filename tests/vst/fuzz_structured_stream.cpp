// Fuzzes the structured stream reader over the SDK's memory stream: open,
// the block walk, and copying the first block into a writer.
#include "structured_walk.h"
#include "vststructuredfile.h"

#include <public.sdk/source/common/memorystream.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    Steinberg::MemoryStream input(bytes.data(), static_cast<Steinberg::TSize>(bytes.size()));

    VstStructuredFile reader;
    reader.classNameAndVersion("KwVarsel", 1);
    if (reader.open(&input, false)) {
        kwtest::walkStructured<VstStructuredFile, VstFileStream>(reader);
        reader.close(true);
    }

    input.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    if (reader.open(&input, false)) {
        Steinberg::MemoryStream output;
        VstStructuredFile writer;
        writer.classNameAndVersion("Copy", 1);
        if (writer.open(&output, true)) {
            writer.copyBlock(reader);
            writer.close(true);
        }
        reader.close(true);
    }
    return 0;
}
