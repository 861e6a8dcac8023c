// Fuzzes the structured file reader: each input becomes a file that is
// opened, walked block by block, and copied from.
#include "cofilestruct.h"
#include "structured_walk.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The directory is made by the first call and reused for the life of the process. If mkdtemp
// fails, /tmp itself is used.
const std::string& scratchDir()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/kwfuzzXXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = scratchDir() + "/input.osf";
    const std::string copyPath = scratchDir() + "/copy.osf";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // An empty input still truncates the file, so nothing of the previous input is left in it.
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    OsiStructuredFile reader("KwVarsel", 1);
    if (reader.open(path.c_str(), false)) {
        kwtest::walkStructured<OsiStructuredFile, OsiFileStream>(reader);
        reader.close(true);
    }
    // The walk has moved through the file, so it is opened again to let copyBlock start at the
    // first block after the header.
    if (reader.open(path.c_str(), false)) {
        OsiStructuredFile writer("Copy", 1);
        if (writer.open(copyPath.c_str(), true)) {
            writer.copyBlock(reader);
            writer.close(true);
        }
        reader.close(true);
    }
    return 0;
}
