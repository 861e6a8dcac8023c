// OsiStructuredFile: the structured stream layout in a file on disk.
//
// The layout of the host-stream form (kwstructuredlayout.h) under the magic
// strings "OsiStructuredFileRelative" (written) and "OsiStructuredFile"
// (absolute block ends, accepted when read), through an embedded
// OsiFileStream that owns the open file. Callers write and read block
// contents through fileStream. A file being written is marked complete only
// by close(true) after every write succeeded; a file destroyed or closed
// before that keeps the flag 0 and readers refuse it.
#pragma once

#include "cofilestream.h"
#include "kwstructuredlayout.h"
#include "string_ext.h"

#include <cstdint>

class OsiStructuredFile
{
public:
    static const char* const kRelativeMagic;
    static const char* const kAbsoluteMagic;

    OsiStructuredFile();
    OsiStructuredFile(const char* className, int version);
    // Copies the class name, the version and the block form; the copy is
    // closed.
    OsiStructuredFile(const OsiStructuredFile& other);
    OsiStructuredFile& operator=(const OsiStructuredFile&) = delete;
    // Closes an open file without marking it complete.
    virtual ~OsiStructuredFile();

    void classNameAndVersion(const char* name, int version) { layout.classNameAndVersion(name, version); }

    // Writing creates or empties the file ("w+b") and writes the start of
    // the layout; reading ("r+b", so the file must be writable) accepts only
    // a complete file of this class and version. On failure the file is
    // closed again.
    bool open(const char* path, bool write);
    // Patches the completion flag when writing, then closes the file. False
    // without an open file, and when any write, the patch or the final
    // flush failed.
    bool close(bool complete);

    bool beginClass(const char* name, int version, int64_t& pos) { return layout.beginClass(name, version, pos); }
    bool beginBlock(int64_t& pos) { return layout.beginBlock(pos); }
    bool endBlock(int64_t pos) { return layout.endBlock(pos); }
    bool copyBlock(const OsiStructuredFile& source) { return layout.copyBlock(source.layout); }

    bool beginFixup(int64_t& pos) { return layout.beginFixup(pos); }
    bool jumpFixup(int64_t& pos) { return layout.jumpFixup(pos); }
    bool endFixup(int64_t pos) { return layout.endFixup(pos); }

    void forWriting() { layout.forWriting(); }
    void forReading() { layout.forReading(); }
    bool markPosition(int64_t& pos) const { return layout.markPosition(pos); }
    bool jumpPosition(int64_t pos) const { return layout.jumpPosition(pos); }

    const string_ext<char>& fileName() const { return fileName_; }
    const string_ext<char>& className() const { return layout.className(); }
    int32_t version() const { return layout.version(); }
    int64_t completePos() const { return layout.completePos(); }
    bool isWriting() const { return layout.isWriting(); }
    bool isClosed() const { return layout.isClosed(); }
    bool isRelative() const { return layout.isRelative(); }

    OsiFileStream fileStream;

private:
    string_ext<char> fileName_;
    KwStructuredLayout layout;
};
