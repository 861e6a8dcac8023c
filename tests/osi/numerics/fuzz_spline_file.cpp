// Fuzzes the cubic spline's structured-file reader. An input's first byte
// chooses whether the harness writes the spline's class block header (bit 0;
// otherwise the input must carry it), the rest is the block's content. A
// spline that reads must evaluate, and write back and read again to the
// same nodes.
#include "cofilestruct.h"
#include "cospline.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratchDir()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/kwsplinefuzzXXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string path = scratchDir() + "/input.osf";
    const std::string copyPath = scratchDir() + "/copy.osf";
    {
        OsiStructuredFile f("SplineFuzz", 1);
        if (!f.open(path.c_str(), true))
            return 0;
        int64_t pos = 0;
        const bool header = data[0] & 1;
        if (header ? f.beginClass("OsiCubicSplineInterpolator", 1, pos) : f.beginBlock(pos)) {
            if (size > 1)
                f.fileStream.write(data + 1, OsiFileStream::kRaw, static_cast<int>(size - 1), 1);
            f.endBlock(pos);
        }
        f.close(true);
    }

    OsiCubicSplineInterpolator spline;
    {
        OsiStructuredFile f("SplineFuzz", 1);
        if (!f.open(path.c_str(), false))
            return 0;
        if (!spline.read(f))
            return 0;
        f.close(true);
    }
    OsiCubicSplineContext context;
    for (double x : {-1e300, -1.0, 0.0, 0.5, 1.0, 1e300})
        spline.value(x, context);

    {
        OsiStructuredFile f("SplineFuzz", 1);
        if (!f.open(copyPath.c_str(), true) || !spline.write(f) || !f.close(true))
            std::abort();
    }
    OsiCubicSplineInterpolator again;
    OsiStructuredFile f("SplineFuzz", 1);
    if (!f.open(copyPath.c_str(), false) || !again.read(f) || again.size() != spline.size() ||
        again.type() != spline.type() ||
        std::memcmp(again.nodes(), spline.nodes(), sizeof(OsiCubicSplineNode) * static_cast<size_t>(spline.size())))
        std::abort();
    return 0;
}
