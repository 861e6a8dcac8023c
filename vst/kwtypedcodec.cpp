/*
 * Turns typed values into bytes and back over a channel, converting byte order and integer width
 * between the machine and the stream. The stream's format is a pair of byte order flags and a
 * table of widths, which start as the machine's own and are replaced when readSizeofHeader accepts
 * a header. read and write look up the type code, then either pass plain bytes through or hand
 * over to readSized and writeSized. Everything ends in readAll and writeAll, which deal with
 * partial transfers, and writeAll remembers a failed write.
 */
#include "kwtypedcodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kMachineBigEndian = true;
#else
constexpr bool kMachineBigEndian = false;
#endif

// kBytes values pass unconverted. kUnsigned values are widened with zeros and kSigned ones with
// copies of the sign bit. kFloating selects the separate byte order flag for floating point.
enum Kind { kBytes, kUnsigned, kSigned, kFloating, kUnknown };

struct TypeInfo {
    Kind kind;
    // The same index serves kNativeWidths and the stream's sizeofTable_, so both must keep the
    // same order.
    int slot; // -1 for the types that are never converted
};

// Indexed by type code.
constexpr TypeInfo kTypes[] = {
    {kUnsigned, 0},  // kUnsignedChar
    {kBytes, -1},    // kChar
    {kBytes, -1},    // kByte
    {kSigned, 1},    // kShort
    {kUnsigned, 2},  // kUnsignedShort
    {kSigned, 3},    // kLong
    {kUnsigned, 4},  // kUnsignedLong
    {kSigned, 5},    // kInt
    {kUnsigned, 6},  // kUnsignedInt
    {kFloating, 7},  // kFloat
    {kFloating, 8},  // kDouble
    {kFloating, 9},  // kLongDouble
    {kSigned, 10},   // kLongLong
    {kSigned, 11},   // kSignedWord
    {kBytes, -1},    // kRaw
};
constexpr int kTypeCount = static_cast<int>(sizeof kTypes / sizeof kTypes[0]);

// A code outside the table gives kUnknown, which read and write refuse, and slot -1, for which
// both width queries answer 0.
TypeInfo info(int type)
{
    if (type < 0 || type >= kTypeCount)
        return {kUnknown, -1};
    return kTypes[type];
}

// Transfers go through a stack area of this size: a failed read leaves the
// destination untouched beyond the chunks that arrived whole.
constexpr size_t kChunk = 4096;
// Width conversion works value by value in this much scratch.
constexpr size_t kScratch = 128;

void reverse(unsigned char* bytes, size_t width)
{
    std::reverse(bytes, bytes + width);
}

void reverseEach(unsigned char* bytes, size_t width, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        reverse(bytes + i * width, width);
}

} // namespace

// In slot order: kInt has slot 5 and so a width of 4, kLongDouble has slot 9 and 16.
const unsigned char KwTypedCodec::kNativeWidths[KwTypedCodec::kTableSize] = {1, 2, 2, 8, 8, 4, 4, 4, 8, 16, 8, 8};

// Stops the build where the table above would be wrong, for example on a platform with a 4-byte
// long.
static_assert(sizeof(unsigned char) == 1 && sizeof(short) == 2 && sizeof(long) == 8 && sizeof(int) == 4 &&
                  sizeof(float) == 4 && sizeof(double) == 8 && sizeof(long double) == 16 &&
                  sizeof(long long) == 8,
              "the machine widths of the format");

KwTypedCodec::KwTypedCodec(KwStreamChannel* channel) : channel_(channel), writeFailed_(false)
{
    resetFormat();
}

void KwTypedCodec::resetFormat()
{
    intBigEndian_ = kMachineBigEndian;
    floatBigEndian_ = kMachineBigEndian;
    std::memcpy(sizeofTable_, kNativeWidths, kTableSize);
}

int KwTypedCodec::nativeWidth(int type)
{
    const TypeInfo t = info(type);
    return t.slot < 0 ? 0 : kNativeWidths[t.slot];
}

int KwTypedCodec::streamWidth(int type) const
{
    const TypeInfo t = info(type);
    return t.slot < 0 ? 0 : sizeofTable_[t.slot];
}

// Types that are never converted also get the integer flag, but read and write do not use it for
// them.
bool KwTypedCodec::bigEndian(int type) const
{
    return info(type).kind == kFloating ? floatBigEndian_ : intBigEndian_;
}

bool KwTypedCodec::readAll(void* data, size_t count)
{
    if (!channel_ || !channel_->isOpen())
        return false;
    auto* p = static_cast<unsigned char*>(data);
    while (count > 0) {
        // The channel may deliver less than asked, so the loop goes on with the rest. A count
        // larger than asked is refused, since subtracting it would wrap the unsigned remainder.
        const size_t got = channel_->readBytes(p, count);
        if (got == 0 || got > count)
            return false;
        p += got;
        count -= got;
    }
    return true;
}

// A missing or closed channel gives false without setting writeFailed_; only a transfer that
// stalls or reports an impossible count sets it.
bool KwTypedCodec::writeAll(const void* data, size_t count)
{
    if (!channel_ || !channel_->isOpen())
        return false;
    const auto* p = static_cast<const unsigned char*>(data);
    while (count > 0) {
        const size_t put = channel_->writeBytes(p, count);
        if (put == 0 || put > count) {
            writeFailed_ = true;
            return false;
        }
        p += put;
        count -= put;
    }
    return true;
}

bool KwTypedCodec::writeSizeofHeader()
{
    unsigned char header[kHeaderSize];
    header[0] = 0xFF;
    header[1] = 0x01;
    header[2] = intBigEndian_ ? 1 : 0;
    header[3] = floatBigEndian_ ? 1 : 0;
    std::memcpy(header + 4, sizeofTable_, kTableSize);
    return writeAll(header, sizeof header);
}

bool KwTypedCodec::readSizeofHeader()
{
    unsigned char first = 0;
    if (!readAll(&first, 1))
        return false;

    unsigned char intFlag;
    unsigned char floatFlag;
    unsigned char table[kTableSize];
    // In the old form the first byte is the integer byte order flag itself, so 0xFF tells the two
    // forms apart.
    if (first == 0xFF) {
        unsigned char rest[kHeaderSize - 1];
        if (!readAll(rest, sizeof rest))
            return false;
        // rest[0] is the header's version, which is not looked at.
        intFlag = rest[1];
        floatFlag = rest[2];
        std::memcpy(table, rest + 3, kTableSize);
    } else {
        unsigned char rest[kOldHeaderSize - 1];
        if (!readAll(rest, sizeof rest))
            return false;
        intFlag = first;
        floatFlag = rest[0];
        std::memcpy(table, rest + 1, kTableSize - 1);
        table[kTableSize - 1] = 4; // the old form had no kSignedWord slot
    }
    // These widths later size copies into fixed scratch buffers, so a bad one must be stopped
    // here. Nothing has been stored yet, and a refused header leaves the previous format in force.
    for (unsigned char width : table) {
        if (width < 1 || width > kMaxWidth)
            return false;
    }
    // A flag other than 1 means little-endian.
    intBigEndian_ = intFlag == 1;
    floatBigEndian_ = floatFlag == 1;
    std::memcpy(sizeofTable_, table, kTableSize);
    return true;
}

// A count below 1 succeeds without touching the stream. rawSize matters only for kRaw, where it is
// the size of one element.
bool KwTypedCodec::read(void* data, int type, int count, size_t rawSize)
{
    const TypeInfo t = info(type);
    if (data == nullptr || t.kind == kUnknown)
        return false;
    if (count < 1)
        return true;
    auto* out = static_cast<unsigned char*>(data);
    if (t.kind != kBytes)
        return readSized(out, t.slot, t.kind != kUnsigned, bigEndian(type), count);

    size_t total = static_cast<size_t>(count);
    size_t unit = 1;
    if (type == kRaw) {
        if (rawSize != 0 && total > std::numeric_limits<size_t>::max() / rawSize)
            return false;
        total *= rawSize;
        // Makes the step a multiple of the element size, so a failed read leaves whole elements
        // behind. For 24-byte elements the step is 170 * 24 = 4080 bytes. Elements larger than the
        // chunk are split, and a size of 0 must not reach the division below.
        unit = rawSize > 0 && rawSize <= kChunk ? rawSize : 1;
    }
    unsigned char chunk[kChunk];
    const size_t step = (kChunk / unit) * unit;
    while (total > 0) {
        const size_t n = std::min(total, step);
        if (!readAll(chunk, n))
            return false;
        std::memcpy(out, chunk, n);
        out += n;
        total -= n;
    }
    return true;
}

bool KwTypedCodec::readSized(unsigned char* out, int slot, bool signedKind, bool big, int count)
{
    const size_t n = static_cast<size_t>(kNativeWidths[slot]);
    const size_t w = static_cast<size_t>(sizeofTable_[slot]);
    const bool swap = big != kMachineBigEndian;
    size_t left = static_cast<size_t>(count);

    // With equal widths whole chunks are read and at most reversed in place, which avoids the
    // value by value loop below.
    if (w == n) {
        unsigned char chunk[kChunk];
        const size_t perChunk = kChunk / n;
        while (left > 0) {
            const size_t values = std::min(left, perChunk);
            if (!readAll(chunk, values * n))
                return false;
            if (swap)
                reverseEach(chunk, n, values);
            std::memcpy(out, chunk, values * n);
            out += values * n;
            left -= values;
        }
        return true;
    }

    unsigned char scratch[kScratch];
    for (; left > 0; --left, out += n) {
        if (!readAll(scratch, w))
            return false;
        // Low-order byte first from here on.
        if (big)
            reverse(scratch, w);
        if (w > n) {
            std::memcpy(out, scratch, n);
        } else {
            // A 4-byte -2 stored big-endian as FF FF FF FE is FE FF FF FF after the reversal. Its
            // top byte has the sign bit set, so a value of 8 bytes is filled with FF and stays -2.
            // Wider stored integers instead lose their high-order bytes without an error.
            const unsigned char fill = signedKind && (scratch[w - 1] & 0x80) ? 0xFF : 0x00;
            std::memcpy(out, scratch, w);
            std::memset(out + w, fill, n - w);
        }
        if (kMachineBigEndian)
            reverse(out, n);
    }
    return true;
}

bool KwTypedCodec::write(const void* data, int type, int count, size_t rawSize)
{
    const TypeInfo t = info(type);
    if (data == nullptr || t.kind == kUnknown)
        return false;
    if (count < 1)
        return true;
    const auto* in = static_cast<const unsigned char*>(data);
    if (t.kind != kBytes)
        return writeSized(in, t.slot, t.kind != kUnsigned, bigEndian(type), count);

    size_t total = static_cast<size_t>(count);
    if (type == kRaw) {
        // Refuses a product that would wrap around and write far fewer bytes than the caller
        // meant.
        if (rawSize != 0 && total > std::numeric_limits<size_t>::max() / rawSize)
            return false;
        total *= rawSize;
    }
    return writeAll(in, total);
}

bool KwTypedCodec::writeSized(const unsigned char* in, int slot, bool signedKind, bool big, int count)
{
    const size_t n = static_cast<size_t>(kNativeWidths[slot]);
    const size_t w = static_cast<size_t>(sizeofTable_[slot]);
    const bool swap = big != kMachineBigEndian;
    size_t left = static_cast<size_t>(count);

    if (w == n) {
        if (!swap)
            return writeAll(in, left * n);
        // The caller's data is const, so the bytes are reversed in a copy.
        unsigned char chunk[kChunk];
        const size_t perChunk = kChunk / n;
        while (left > 0) {
            const size_t values = std::min(left, perChunk);
            std::memcpy(chunk, in, values * n);
            reverseEach(chunk, n, values);
            if (!writeAll(chunk, values * n))
                return false;
            in += values * n;
            left -= values;
        }
        return true;
    }

    // Reached when the stream's table differs from the machine's, as after a header from another
    // platform was read. An integer too large for a narrower slot loses its high-order bytes, and
    // write still reports success.
    unsigned char value[kScratch];
    unsigned char scratch[kScratch];
    for (; left > 0; --left, in += n) {
        // Low-order byte first.
        std::memcpy(value, in, n);
        if (kMachineBigEndian)
            reverse(value, n);
        if (w < n) {
            std::memcpy(scratch, value, w);
        } else {
            const unsigned char fill = signedKind && (value[n - 1] & 0x80) ? 0xFF : 0x00;
            std::memcpy(scratch, value, n);
            std::memset(scratch + n, fill, w - n);
        }
        if (big)
            reverse(scratch, w);
        if (!writeAll(scratch, w))
            return false;
    }
    return true;
}

bool KwTypedCodec::readString(string_ext<char>& text)
{
    int32_t n = 0;
    if (!read(&n, kInt, 1, 0))
        return false;
    // The stored length counts the terminating NUL, so even an empty string has a length of 1.
    if (n < 1 || n > kMaxStringBytes)
        return false;
    // The storage grows with the data that really arrives, so a corrupt
    // length cannot allocate far beyond the stream.
    std::string bytes;
    size_t have = 0;
    const size_t want = static_cast<size_t>(n);
    while (have < want) {
        // Grows by at most 65536 bytes at a time, so a false length of many megabytes fails at the
        // first step the stream cannot fill.
        const size_t step = std::min(want - have, static_cast<size_t>(1) << 16);
        bytes.resize(have + step);
        if (!readAll(&bytes[have], step))
            return false;
        have += step;
    }
    // Cuts the text at its first NUL, which also drops the stored terminator. The caller's string
    // changes only after everything has been read.
    bytes.resize(::strnlen(bytes.data(), want));
    text.swap(bytes);
    return true;
}

// A mismatch does not rewind: a wrong length leaves the stream after the length field, and wrong
// text leaves it after the text. Callers that want to try something else must save the position
// first, as openRead does.
bool KwTypedCodec::matchRead(const char* expected, size_t length)
{
    int32_t n = 0;
    if (!read(&n, kInt, 1, 0))
        n = 0;
    // For "Gain" the accepted stored lengths are 5 and 10. Checking the length first also keeps a
    // corrupt one from sizing the buffer below.
    const uint64_t plain = static_cast<uint64_t>(length) + 1;
    const uint64_t wide = 2 * static_cast<uint64_t>(length) + 2;
    if (n < 1 || (static_cast<uint64_t>(n) != plain && static_cast<uint64_t>(n) != wide))
        return false;
    std::string bytes(static_cast<size_t>(n), '\0');
    if (!readAll(&bytes[0], bytes.size()))
        return false;
    const char* want = expected ? expected : "";
    return std::strcmp(bytes.c_str(), want) == 0;
}

bool KwTypedCodec::writeString(const char* text, size_t length, bool withLength)
{
    // The upper limit keeps length + 1 within an int32.
    if (text == nullptr || length >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    // "Gain" is written as the count 5 followed by 5 bytes, so the caller's text must be readable
    // one byte past length.
    const int32_t n = static_cast<int32_t>(length + 1);
    if (withLength && !write(&n, kInt, 1, 0))
        return false;
    // text[length] is the terminating NUL.
    return writeAll(text, static_cast<size_t>(n));
}

bool KwTypedCodec::writeInit(char c, int count)
{
    if (count < 1)
        return true;
    char block[1024];
    std::memset(block, c, sizeof block);
    size_t left = static_cast<size_t>(count);
    while (left > 0) {
        // A count of 2500 goes out as 1024, 1024 and 452 bytes.
        const size_t n = std::min(left, sizeof block);
        if (!writeAll(block, n))
            return false;
        left -= n;
    }
    return true;
}
