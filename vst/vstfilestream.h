// VstFileStream: the typed stream format over the host's byte stream.
//
// Reads and writes typed values, the sizeof header and length-prefixed
// strings through a Steinberg::IBStream, which it borrows: it takes no
// reference, never releases it, and never positions it on its own. A
// transfer succeeds only when the host reports success and moves every
// byte asked for.
#pragma once

#include "kwtypedcodec.h"
#include "string_ext.h"

#include <pluginterfaces/base/ibstream.h>

#include <cstddef>
#include <cstdint>

// A KwStreamChannel over a borrowed IBStream.
class VstHostStreamChannel : public KwStreamChannel
{
public:
    explicit VstHostStreamChannel(Steinberg::IBStream* stream = nullptr) : stream_(stream) {}

    Steinberg::IBStream* stream() const { return stream_; }
    void setStream(Steinberg::IBStream* stream) { stream_ = stream; }

    bool isOpen() const override { return stream_ != nullptr; }
    size_t readBytes(void* data, size_t count) override;
    size_t writeBytes(const void* data, size_t count) override;
    bool tell(int64_t& position) override;
    bool seek(int64_t position) override;
    bool seekCurrent() override;
    bool size(int64_t& bytes) override;

private:
    Steinberg::IBStream* stream_;
};

class VstFileStream
{
public:
    enum VstDataType {
        kUnsignedChar = KwTypedCodec::kUnsignedChar,
        kChar = KwTypedCodec::kChar,
        kByte = KwTypedCodec::kByte,
        kShort = KwTypedCodec::kShort,
        kUnsignedShort = KwTypedCodec::kUnsignedShort,
        kLong = KwTypedCodec::kLong,
        kUnsignedLong = KwTypedCodec::kUnsignedLong,
        kInt = KwTypedCodec::kInt,
        kUnsignedInt = KwTypedCodec::kUnsignedInt,
        kFloat = KwTypedCodec::kFloat,
        kDouble = KwTypedCodec::kDouble,
        kLongDouble = KwTypedCodec::kLongDouble,
        kLongLong = KwTypedCodec::kLongLong,
        kSignedWord = KwTypedCodec::kSignedWord,
        kRaw = KwTypedCodec::kRaw,
    };

    VstFileStream();
    explicit VstFileStream(Steinberg::IBStream* stream);
    VstFileStream(const VstFileStream& other);
    VstFileStream& operator=(const VstFileStream& other);
    virtual ~VstFileStream();

    static bool bigEndianNative() { return false; }
    static bool bigEndianFloatingPointNative() { return false; }

    Steinberg::IBStream* getStream() const { return channel.stream(); }
    // Takes another stream (or none); the format is kept.
    void setStream(Steinberg::IBStream* stream) { channel.setStream(stream); }

    bool writeSizeofHeader() { return codec.writeSizeofHeader(); }
    bool readSizeofHeader() { return codec.readSizeofHeader(); }

    bool read(void* data, VstDataType type, int count, size_t rawSize = 0)
    {
        return codec.read(data, type, count, rawSize);
    }
    bool write(const void* data, VstDataType type, int count, size_t rawSize = 0)
    {
        return codec.write(data, type, count, rawSize);
    }

    bool read(string_ext<char>& text) { return codec.readString(text); }
    bool matchRead(const string_ext<char>& expected) { return codec.matchRead(expected.c_str(), expected.size()); }
    // A null text writes nothing and gives false.
    bool write(const char* text, bool withLength);
    bool write(const string_ext<char>& text, bool withLength)
    {
        return codec.writeString(text.c_str(), text.size(), withLength);
    }
    bool writeInit(const char& c, int count) { return codec.writeInit(c, count); }

    bool intBigEndian() const { return codec.intBigEndian(); }
    bool floatBigEndian() const { return codec.floatBigEndian(); }
    const unsigned char* sizeofTable() const { return codec.sizeofTable(); }
    // The bytes one value of a sized type takes in this stream.
    int streamWidth(VstDataType type) const { return codec.streamWidth(type); }

    // Whether a write failed since the stream was taken or cleared.
    bool writeFailed() const { return codec.writeFailed(); }
    void clearFailure() { codec.clearFailure(); }

    // The codec behind the stream (for the structured layout).
    KwTypedCodec& typedCodec() { return codec; }

private:
    VstHostStreamChannel channel;
    KwTypedCodec codec;
};
