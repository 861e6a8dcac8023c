/*
 * Ties a file stream to a layout object that reads or writes the file's structure through the
 * stream's codec. open() starts both, and close() ends the layout before the stream, so that what
 * the layout writes can still reach the file.
 */
#include "cofilestruct.h"

const char* const OsiStructuredFile::kRelativeMagic = "OsiStructuredFileRelative";
const char* const OsiStructuredFile::kAbsoluteMagic = "OsiStructuredFile";

OsiStructuredFile::OsiStructuredFile() : layout(kRelativeMagic, kAbsoluteMagic)
{
    layout.setCodec(&fileStream.typedCodec());
}

OsiStructuredFile::OsiStructuredFile(const char* className, int version) : OsiStructuredFile()
{
    layout.classNameAndVersion(className ? className : "", version);
}

OsiStructuredFile::OsiStructuredFile(const OsiStructuredFile& other) : OsiStructuredFile()
{
    // Only the description is copied; the new object starts with no file open.
    layout.copyDescription(other.layout);
}

OsiStructuredFile::~OsiStructuredFile() = default;

bool OsiStructuredFile::open(const char* path, bool write)
{
    if (path == nullptr)
        return false;
    fileName_ = path;
    // An earlier file is closed as it stands, without its completion flag.
    if (fileStream.isOpen())
        fileStream.close();
    layout.markClosed();

    // "w+b" empties an existing file, while "r+b" needs one that exists and may be written, even
    // for reading.
    if (!fileStream.open(path, write ? "w+b" : "r+b"))
        return false;
    const bool ok = (write ? layout.openWrite() : layout.openRead()) && !fileStream.error();
    if (!ok) {
        fileStream.close();
        layout.markClosed();
    }
    return ok;
}

bool OsiStructuredFile::close(bool complete)
{
    if (!fileStream.isOpen()) {
        layout.markClosed();
        return false;
    }
    // Asked before layout.close(), while the layout is still open.
    const bool writing = layout.isWriting();
    bool ok = layout.close(complete);
    // A flush that fails at the close loses data as much as a failed write.
    const bool closed = fileStream.close();
    return writing ? ok && closed : ok;
}
