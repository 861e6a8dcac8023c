// The typed stream format, shared by every stream of the system.
//
// Fifteen data types move between memory and a byte channel. The sized
// types are stored with the widths and byte orders that a sizeof header
// describes (16 bytes, or the older 13-byte form), converting width and
// order value by value when they differ from the machine's. Strings are an
// int32 (length + 1) followed by the text and a NUL.
//
// KwTypedCodec holds the format of one stream (its two byte-order flags and
// its width table) and works over a KwStreamChannel, which is how the host
// stream adapter (VstFileStream) and the runtime's file stream
// (OsiFileStream) plug in their transport. The codec knows nothing of
// either: it needs only this header and the library string.
//
// Stored data is outside input: every transfer counts the bytes that really
// moved, header widths must lie in 1..16, and string lengths are bounded.
// A write that fails, or moves fewer bytes than asked, is remembered
// (writeFailed) until clearFailure(), so that a writer can refuse to mark
// a damaged stream complete.
#pragma once

#include "string_ext.h"

#include <cstddef>
#include <cstdint>

// A byte transport with positions. Reads and writes report the number of
// bytes that really moved; positions are absolute, from the channel's start.
class KwStreamChannel
{
public:
    virtual ~KwStreamChannel() = default;

    // True while there is something to read from or write to.
    virtual bool isOpen() const = 0;
    // The number of bytes moved (0 on failure or at the end of the data).
    virtual size_t readBytes(void* data, size_t count) = 0;
    virtual size_t writeBytes(const void* data, size_t count) = 0;
    virtual bool tell(int64_t& position) = 0;
    // Absolute positioning; negative positions are refused.
    virtual bool seek(int64_t position) = 0;
    // A zero move from the current position (what switching between reading
    // and writing needs).
    virtual bool seekCurrent() = 0;
    // The total length of the data, when the channel can tell; false when it
    // cannot. The position is unchanged afterwards.
    virtual bool size(int64_t& bytes) = 0;
};

class KwTypedCodec
{
public:
    // The data type codes. The host stream's and the file stream's own
    // enumerations have these values.
    enum DataType {
        kUnsignedChar = 0,
        kChar = 1,
        kByte = 2,
        kShort = 3,
        kUnsignedShort = 4,
        kLong = 5,
        kUnsignedLong = 6,
        kInt = 7,
        kUnsignedInt = 8,
        kFloat = 9,
        kDouble = 10,
        kLongDouble = 11,
        kLongLong = 12,
        kSignedWord = 13,
        kRaw = 14,
    };

    static constexpr int kTableSize = 12;
    // The machine's widths, slot 0 to 11.
    static const unsigned char kNativeWidths[kTableSize];
    // Widths a header may give: 1 to 16 bytes.
    static constexpr int kMaxWidth = 16;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kOldHeaderSize = 13;
    // The longest string (with its NUL) that a read accepts.
    static constexpr int32_t kMaxStringBytes = 1 << 24;

    explicit KwTypedCodec(KwStreamChannel* channel = nullptr);

    KwStreamChannel* channel() const { return channel_; }
    void setChannel(KwStreamChannel* channel) { channel_ = channel; }

    // The format: machine order and widths until a header is read.
    bool intBigEndian() const { return intBigEndian_; }
    bool floatBigEndian() const { return floatBigEndian_; }
    const unsigned char* sizeofTable() const { return sizeofTable_; }
    void resetFormat();

    // The width in the stream and in memory of a sized type; 0 for the types
    // that move as plain bytes and for unknown codes.
    int streamWidth(int type) const;
    static int nativeWidth(int type);

    bool writeSizeofHeader();
    // Reads a 16-byte or 13-byte header. A short header, or one with a width
    // of 0 or above 16, is refused and leaves the format as it was.
    bool readSizeofHeader();

    // count values of a type; rawSize is the size of one kRaw value. A null
    // data pointer or an unknown type gives false and moves nothing; a count
    // below 1 moves nothing and gives true. A failed read leaves the values
    // of the failed part as the destination held them.
    bool read(void* data, int type, int count, size_t rawSize);
    bool write(const void* data, int type, int count, size_t rawSize);

    // A length-prefixed string. The length must be 1..kMaxStringBytes and
    // the bytes must all be there; on failure text is unchanged.
    bool readString(string_ext<char>& text);
    // Reads a string and tells whether it is the expected text (length
    // + 1, or the doubled length of the old wide form, are accepted).
    bool matchRead(const char* expected, size_t length);
    // The length + 1 as int32 (when withLength), then the text and a NUL.
    bool writeString(const char* text, size_t length, bool withLength);
    // count copies of one byte, in writes of at most 1024 bytes.
    bool writeInit(char c, int count);

    // Plain bytes, all or nothing.
    bool readAll(void* data, size_t count);
    bool writeAll(const void* data, size_t count);

    // Whether a write (or a positioning done on behalf of a writer) failed
    // since the last clearFailure().
    bool writeFailed() const { return writeFailed_; }
    void setWriteFailed() { writeFailed_ = true; }
    void clearFailure() { writeFailed_ = false; }

private:
    // Floating-point types count as signed when widened.
    bool readSized(unsigned char* out, int slot, bool signedKind, bool big, int count);
    bool writeSized(const unsigned char* in, int slot, bool signedKind, bool big, int count);
    bool bigEndian(int type) const;

    KwStreamChannel* channel_;
    bool intBigEndian_;
    bool floatBigEndian_;
    unsigned char sizeofTable_[kTableSize];
    bool writeFailed_;
};
