/*
 * Carries byte transfers and positioning from the codec to a borrowed host stream, turning host
 * result codes into byte counts and booleans. A missing stream, a host error or an impossible
 * count becomes 0 or false. VstFileStream holds a channel and a codec that points at that channel,
 * so copying has to restore the link.
 */
#include "vstfilestream.h"

#include <algorithm>
#include <cstring>
#include <limits>

using Steinberg::int32;
using Steinberg::int64;
using Steinberg::kResultOk;

namespace {

// Host counts are int32, so a request of 3000000000 bytes is cut to 2147483647 before the cast,
// which would otherwise go negative. The caller sees a short count.
constexpr size_t kMaxTransfer = static_cast<size_t>(std::numeric_limits<int32>::max());

} // namespace

size_t VstHostStreamChannel::readBytes(void* data, size_t count)
{
    if (!stream_)
        return 0;
    const int32 n = static_cast<int32>(std::min(count, kMaxTransfer));
    int32 got = 0;
    if (stream_->read(data, n, &got) != kResultOk || got < 0 || got > n)
        return 0;
    return static_cast<size_t>(got);
}

size_t VstHostStreamChannel::writeBytes(const void* data, size_t count)
{
    if (!stream_)
        return 0;
    const int32 n = static_cast<int32>(std::min(count, kMaxTransfer));
    int32 put = 0;
    // IBStream::write takes a non-const pointer but only reads from it.
    if (stream_->write(const_cast<void*>(data), n, &put) != kResultOk || put < 0 || put > n)
        return 0;
    return static_cast<size_t>(put);
}

bool VstHostStreamChannel::tell(int64_t& position)
{
    int64 pos = -1;
    if (!stream_ || stream_->tell(&pos) != kResultOk || pos < 0)
        return false;
    position = pos;
    return true;
}

bool VstHostStreamChannel::seek(int64_t position)
{
    if (!stream_ || position < 0)
        return false;
    int64 result = position;
    // Landing anywhere but the requested offset is a failure. Because result starts as position, a
    // host that leaves it unwritten still passes.
    return stream_->seek(position, Steinberg::IBStream::kIBSeekSet, &result) == kResultOk && result == position;
}

bool VstHostStreamChannel::seekCurrent()
{
    if (!stream_)
        return false;
    int64 result = 0;
    return stream_->seek(0, Steinberg::IBStream::kIBSeekCur, &result) == kResultOk;
}

bool VstHostStreamChannel::size(int64_t& bytes)
{
    int64_t here = 0;
    if (!tell(here))
        return false;
    int64 end = -1;
    // The -1 seed makes a host that reports success without filling in end count as a failure.
    const bool ok = stream_->seek(0, Steinberg::IBStream::kIBSeekEnd, &end) == kResultOk && end >= 0;
    // Back where we were, whatever the seek to the end did.
    if (!seek(here))
        return false;
    if (!ok)
        return false;
    bytes = end;
    return true;
}

VstFileStream::VstFileStream() : channel(nullptr), codec(&channel) {}

VstFileStream::VstFileStream(Steinberg::IBStream* stream) : channel(stream), codec(&channel) {}

VstFileStream::VstFileStream(const VstFileStream& other) : channel(other.channel), codec(other.codec)
{
    // The copied codec still points at the other object's channel and would dangle once that
    // object is gone. Both copies share one host stream and its position.
    codec.setChannel(&channel);
}

VstFileStream& VstFileStream::operator=(const VstFileStream& other)
{
    channel = other.channel;
    codec = other.codec;
    codec.setChannel(&channel);
    return *this;
}

VstFileStream::~VstFileStream() = default;

bool VstFileStream::write(const char* text, bool withLength)
{
    if (text == nullptr)
        return false;
    return codec.writeString(text, std::strlen(text), withLength);
}
