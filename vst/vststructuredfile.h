// VstStructuredFile: the structured stream layout over the host's stream.
//
// Magic "VstStructuredFileRelative" (written) or the older absolute form
// "VstStructuredFile" (accepted when read), then the sizeof header, class
// name, version, completion flag and blocks. The host's stream is borrowed:
// it is never released nor closed. Callers write and read block contents
// through fileStream.
#pragma once

#include "kwstructuredlayout.h"
#include "string_ext.h"
#include "vstfilestream.h"

#include <pluginterfaces/base/ibstream.h>

#include <cstdint>

class VstStructuredFile
{
public:
    static const char* const kRelativeMagic;
    static const char* const kAbsoluteMagic;

    VstStructuredFile();
    VstStructuredFile(const VstStructuredFile&) = delete;
    VstStructuredFile& operator=(const VstStructuredFile&) = delete;
    virtual ~VstStructuredFile();

    void classNameAndVersion(const char* name, int version) { layout.classNameAndVersion(name, version); }

    // Starts writing or reading. Writing fails when the start of the layout
    // cannot be written; reading accepts only a complete stream of this
    // class and version. On failure the stream is dropped.
    bool open(Steinberg::IBStream* stream, bool write);
    // Ends writing or reading and drops the stream. False without a stream,
    // and when writing failed anywhere (the stream is then not marked
    // complete).
    bool close(bool complete);

    bool beginClass(const char* name, int version, int64_t& pos) { return layout.beginClass(name, version, pos); }
    bool beginBlock(int64_t& pos) { return layout.beginBlock(pos); }
    bool endBlock(int64_t pos) { return layout.endBlock(pos); }
    bool copyBlock(const VstStructuredFile& source) { return layout.copyBlock(source.layout); }

    bool beginFixup(int64_t& pos) { return layout.beginFixup(pos); }
    bool jumpFixup(int64_t& pos) { return layout.jumpFixup(pos); }
    bool endFixup(int64_t pos) { return layout.endFixup(pos); }

    void forWriting() { layout.forWriting(); }
    void forReading() { layout.forReading(); }
    bool markPosition(int64_t& pos) const { return layout.markPosition(pos); }
    bool jumpPosition(int64_t pos) const { return layout.jumpPosition(pos); }

    const string_ext<char>& className() const { return layout.className(); }
    int32_t version() const { return layout.version(); }
    int64_t completePos() const { return layout.completePos(); }
    bool isWriting() const { return layout.isWriting(); }
    bool isClosed() const { return layout.isClosed(); }
    bool isRelative() const { return layout.isRelative(); }

    VstFileStream fileStream;

private:
    KwStructuredLayout layout;
};
