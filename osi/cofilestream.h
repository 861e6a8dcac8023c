// OsiFileStream: the runtime library's file stream.
//
// A C stdio FILE with the typed binary format that the host stream adapter
// uses as well (data types, sizeof header, byte order and width conversion,
// length-prefixed strings; see kwtypedcodec.h), text operations (delimited
// line reads, lines, printf, hex dumps), an owned stdio buffer, and
// temporary files that are removed on close.
//
// Typed transfers succeed only when every byte moved. Standard devices and
// copies work through a duplicate of the descriptor, so the stream always
// closes its own FILE and never the descriptor it was given. Temporary files
// are created exclusively (never opening a file that is already there) with
// mode 0600.
#pragma once

#include "kwtypedcodec.h"
#include "string_ext.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The descriptor numbers of the standard devices.
enum OsiFileStreamStdDevice {
    kOsiStdIn = 0,
    kOsiStdOut = 1,
    kOsiStdErr = 2,
};

class OsiFileStream
{
public:
    enum OsiDataType {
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

    // The machine's byte orders (false: little-endian) and widths. The
    // conversion itself follows the machine the code was built for.
    static bool BigEndianNative;
    static bool BigEndianFloatingPointNative;
    static const unsigned char SizeofNativeType[KwTypedCodec::kTableSize];
    static bool bigEndianNative() { return BigEndianNative; }
    static bool bigEndianFloatingPointNative() { return BigEndianFloatingPointNative; }

    OsiFileStream();
    OsiFileStream(const char* path, const char* mode);
    OsiFileStream(OsiFileStreamStdDevice device, const char* mode);
    // Copies the format and the buffer size (with a buffer of its own).
    // When other is open, the copy reads and writes the same open file
    // through its own FILE and buffer; it has no name and never removes
    // the file.
    OsiFileStream(const OsiFileStream& other);
    OsiFileStream& operator=(const OsiFileStream& other);
    virtual ~OsiFileStream();

    // Opening closes an open file first. A null or empty path, a null mode
    // or a failed fopen give false.
    bool open(const char* path, const char* mode);
    bool open(OsiFileStreamStdDevice device, const char* mode);
    // Flushes and closes; removes a temporary file. False when nothing was
    // open, or when flushing or closing failed (data may be lost).
    bool close();
    // A stdio buffer of this many bytes (at least 1024), owned by the
    // stream and installed with its real size.
    bool bufferOfSize(int size);
    // A new, empty temporary file in the temporary directory ($TMPDIR or
    // /tmp), removed on close.
    bool openTemporary(const char* mode);
    // A new temporary file named after the template: its directory, its name
    // followed by a number, and the extension ".tmp". Names that already
    // exist are skipped, never opened.
    bool openTemporary(const char* mode, const char* templatePath);

    // The typed format.
    bool writeSizeofHeader() { return codec.writeSizeofHeader(); }
    bool readSizeofHeader() { return codec.readSizeofHeader(); }
    bool read(void* data, OsiDataType type, int count, size_t rawSize = 0)
    {
        return codec.read(data, type, count, rawSize);
    }
    bool write(const void* data, OsiDataType type, int count, size_t rawSize = 0)
    {
        return codec.write(data, type, count, rawSize);
    }
    bool read(string_ext<char>& text) { return codec.readString(text); }
    bool matchRead(const string_ext<char>& expected) { return codec.matchRead(expected.c_str(), expected.size()); }
    // The length, the text and its NUL.
    bool write(const string_ext<char>& text, bool withLength)
    {
        return codec.writeString(text.c_str(), text.size(), withLength);
    }
    // With the length: the length, the text and a NUL. Without it: the text
    // alone, with no NUL. False for null text or an error.
    bool write(const char* text, bool withLength);
    bool writeInit(const char& c, int count) { return codec.writeInit(c, count); }

    bool intBigEndian() const { return codec.intBigEndian(); }
    bool floatBigEndian() const { return codec.floatBigEndian(); }
    const unsigned char* sizeofTable() const { return codec.sizeofTable(); }
    bool writeFailed() const { return codec.writeFailed(); }
    KwTypedCodec& typedCodec() { return codec; }

    // Text. readLine reads up to max characters other than the delimiter,
    // then consumes the run of delimiters (at most max) that follows. The
    // line holds what was read, and is empty when the stream stood on a
    // delimiter. False only when the end of the file (or an error) came
    // before anything was read, and for max below 1.
    bool readLine(string_ext<char>& line, int max, char delimiter);
    // The same with a set of delimiter characters; consumed, when given,
    // receives the run of delimiters that was consumed.
    bool readLine(string_ext<char>& line, int max, const char* delimiters, string_ext<char>* consumed);
    bool writeLine(const string_ext<char>& line, bool crlf);
    int printf(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    int vprintf(const char* format, va_list args)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 0)))
#endif
        ;
    // The title (a printf format whose one argument is the count; a title
    // with any other conversion is written as it stands), a newline, the
    // bytes as "%02x " in rows of 8, each row ended by a newline, and one
    // more newline. Returns 0.
    int hexDump(const char* data, int count, const char* title);

    // The channel, for readers that position themselves.
    bool isOpen() const { return file != nullptr; }
    FILE* handle() const { return file; }
    int descriptor() const { return fd; }
    const string_ext<char>& fileName() const { return name; }
    const string_ext<char>& openMode() const { return mode; }
    bool isTemporary() const { return deleteOnClose; }
    bool isShared() const { return notOwned; }
    int bufferSize() const { return userBufferSize; }
    // fseeko / ftello; tell gives -1 when closed or on failure.
    bool seek(int64_t offset, int whence = SEEK_SET);
    int64_t tell() const;
    bool rewind();
    bool flush();
    // The stdio end-of-file and error indicators, and clearing both.
    bool endOfFile() const;
    bool error() const;
    void clearError();
    // The file's length (the position is kept); -1 when it cannot be told.
    int64_t length();
    // Up to count bytes as they are; the number of bytes read.
    size_t readSome(void* data, size_t count);
    // The next byte without consuming it; EOF at the end of the file, on an
    // error, or when closed (reaching the end sets the end-of-file
    // indicator, as a read does).
    int peek();

private:
    class FileChannel : public KwStreamChannel
    {
    public:
        explicit FileChannel(OsiFileStream& owner) : owner(owner) {}
        bool isOpen() const override { return owner.file != nullptr; }
        size_t readBytes(void* data, size_t count) override;
        size_t writeBytes(const void* data, size_t count) override;
        bool tell(int64_t& position) override;
        bool seek(int64_t position) override;
        bool seekCurrent() override;
        bool size(int64_t& bytes) override;

    private:
        OsiFileStream& owner;
    };

    bool adopt(FILE* f, const char* path, const char* openedMode, int descriptor, bool shared);
    bool openShared(int descriptor, const char* openedMode);
    // Takes a newly created temporary file; removes it when fdopen fails.
    bool adoptTemporary(int descriptor, const char* path, const char* openedMode);
    void installBuffer();
    void copyFrom(const OsiFileStream& other);

    FILE* file;
    int fd;
    char* userBuffer;
    int userBufferSize;
    string_ext<char> name;
    string_ext<char> mode;
    bool deleteOnClose;
    bool notOwned;
    FileChannel channel;
    KwTypedCodec codec;
};
