// The structured stream layout, shared by the host-stream form and the
// runtime's structured files.
//
// A structured stream starts with a magic string, a sizeof header, a class
// name, an int32 version and an int32 completion flag (0 while written, 1
// after a successful close). Its content is a sequence of blocks: an int64
// field followed by the content, where the field holds the block's length
// counted from the field itself (relative form, always written) or, in the
// older absolute form, the block's end position. A class block begins with
// a class name and an int32 version.
//
// KwStructuredLayout carries out the layout over a KwTypedCodec and its
// channel; the owner supplies the channel (a host stream, a file) and the
// two magic strings, and opens or drops the channel itself.
//
// Block fields read from a stream are checked: a block may neither end
// before its own field nor beyond the data. A failed write or positioning
// while writing is remembered, and close(true) then leaves the completion
// flag at 0 and reports false.
#pragma once

#include "kwtypedcodec.h"
#include "string_ext.h"

#include <cstdint>

class KwStructuredLayout
{
public:
    KwStructuredLayout(const char* relativeMagic, const char* absoluteMagic);

    // The typed stream that carries the layout; set by the owner.
    void setCodec(KwTypedCodec* codec) { codec_ = codec; }
    KwTypedCodec* codec() const { return codec_; }

    // Sets the class name and version; a null name changes neither.
    void classNameAndVersion(const char* name, int version);

    const string_ext<char>& className() const { return className_; }
    int32_t version() const { return version_; }
    int64_t completePos() const { return completePos_; }
    bool isWriting() const { return writing_; }
    bool isClosed() const { return closed_; }
    bool isRelative() const { return relative_; }

    // Start of the layout on a channel the owner has just opened. Both
    // reset the codec's format to the machine's first. openWrite gives
    // false when any of its writes failed; openRead gives true only for a
    // stream of this class and version whose completion flag is 1.
    bool openWrite();
    bool openRead();
    // Ends the layout; when writing, patches the completion flag. False
    // without a stream, or when writing failed at any point (the flag then
    // stays 0). The owner drops its channel afterwards.
    bool close(bool complete);

    bool beginClass(const char* name, int version, int64_t& pos);
    bool beginBlock(int64_t& pos);
    bool endBlock(int64_t pos);
    // Copies the source's next block into this stream (which must be writing,
    // in the relative form, while the source reads). The source is left at
    // the start of that block.
    bool copyBlock(const KwStructuredLayout& source);

    bool beginFixup(int64_t& pos);
    bool jumpFixup(int64_t& pos);
    bool endFixup(int64_t pos);

    void forWriting();
    void forReading();
    bool markPosition(int64_t& pos) const;
    bool jumpPosition(int64_t pos) const;

    // Marks the layout closed (the owner had no stream to close).
    void markClosed() { closed_ = true; }
    // Takes the class name, version and block form of another layout.
    void copyDescription(const KwStructuredLayout& other)
    {
        className_ = other.className_;
        version_ = other.version_;
        relative_ = other.relative_;
    }

private:
    bool hasStream() const;
    bool tell(int64_t& pos) const;
    bool seek(int64_t pos) const;
    // Reads a block field and gives the block's absolute end, checked
    // against the field's own end and the length of the data.
    bool readBlockEnd(int64_t& end);

    const char* relativeMagic_;
    const char* absoluteMagic_;
    KwTypedCodec* codec_;
    string_ext<char> className_;
    int32_t version_;
    int64_t completePos_;
    bool writing_;
    bool closed_;
    bool relative_;
};
