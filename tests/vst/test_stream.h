// Test streams: an in-memory IBStream that can be told to misbehave the
// way real host streams do (a capped buffer, refused transfers, failing
// seeks), and that records the size of every transfer.
#pragma once

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace kwtest {

using Bytes = std::vector<uint8_t>;

class TestStream : public Steinberg::IBStream
{
public:
    TestStream() = default;
    explicit TestStream(const Bytes& initial) : data(initial) {}
    virtual ~TestStream() = default;

    Bytes data;
    int64_t cursor = 0;

    // Writes stop once the data would grow beyond this many bytes: the
    // write moves what fits and reports success (a capped buffer), or
    // reports failure when refuseWrites is set.
    size_t writeCap = std::numeric_limits<size_t>::max();
    bool refuseWrites = false;
    // Reads report failure instead of delivering fewer bytes.
    bool refuseShortReads = false;
    bool failSeeks = false;
    bool failTell = false;
    bool failSeekToEnd = false;

    std::vector<int32_t> writeSizes;
    std::vector<int32_t> readSizes;
    int seeks = 0;

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        readSizes.push_back(numBytes);
        int32_t n = 0;
        if (numBytes > 0 && cursor >= 0 && cursor < static_cast<int64_t>(data.size()))
            n = static_cast<int32_t>(std::min<int64_t>(numBytes, static_cast<int64_t>(data.size()) - cursor));
        if (refuseShortReads && n < numBytes) {
            if (numBytesRead)
                *numBytesRead = 0;
            return Steinberg::kResultFalse;
        }
        if (n > 0)
            std::memcpy(buffer, data.data() + cursor, static_cast<size_t>(n));
        cursor += n;
        if (numBytesRead)
            *numBytesRead = n;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        writeSizes.push_back(numBytes);
        if (numBytesWritten)
            *numBytesWritten = 0;
        if (numBytes < 0 || cursor < 0)
            return Steinberg::kInvalidArgument;
        const int64_t cap = writeCap > static_cast<size_t>(std::numeric_limits<int64_t>::max())
                                ? std::numeric_limits<int64_t>::max()
                                : static_cast<int64_t>(writeCap);
        const int64_t room = cap - cursor;
        int32_t n = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(numBytes, room)));
        if (refuseWrites && n < numBytes)
            return Steinberg::kResultFalse;
        if (static_cast<size_t>(cursor) + static_cast<size_t>(n) > data.size())
            data.resize(static_cast<size_t>(cursor) + static_cast<size_t>(n));
        if (n > 0)
            std::memcpy(data.data() + cursor, buffer, static_cast<size_t>(n));
        cursor += n;
        if (numBytesWritten)
            *numBytesWritten = n;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        ++seeks;
        if (failSeeks || (failSeekToEnd && mode == kIBSeekEnd))
            return Steinberg::kResultFalse;
        int64_t to = pos;
        if (mode == kIBSeekCur)
            to = cursor + pos;
        else if (mode == kIBSeekEnd)
            to = static_cast<int64_t>(data.size()) + pos;
        if (to < 0)
            return Steinberg::kResultFalse;
        cursor = to;
        if (result)
            *result = cursor;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override
    {
        if (failTell || !pos)
            return Steinberg::kResultFalse;
        *pos = cursor;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::IBStream::iid)) {
            addRef();
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Lives on the stack or in a fixture; the count is only observed.
    Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32>(++refs); }
    Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32>(--refs); }
    int refs = 1;

    void rewind() { cursor = 0; }
};

} // namespace kwtest
