/*
 * Ties a structured layout to a borrowed host stream: open supplies the stream before the layout
 * uses it, and close lets the layout finish before dropping it.
 */
#include "vststructuredfile.h"

const char* const VstStructuredFile::kRelativeMagic = "VstStructuredFileRelative";
const char* const VstStructuredFile::kAbsoluteMagic = "VstStructuredFile";

VstStructuredFile::VstStructuredFile() : layout(kRelativeMagic, kAbsoluteMagic)
{
    // The pointer stays valid because copying is deleted and fileStream, declared before layout,
    // outlives it.
    layout.setCodec(&fileStream.typedCodec());
}

VstStructuredFile::~VstStructuredFile() = default;

bool VstStructuredFile::open(Steinberg::IBStream* stream, bool write)
{
    if (stream == nullptr)
        return false;
    // A stream held before is dropped, never released.
    fileStream.setStream(stream);
    const bool ok = write ? layout.openWrite() : layout.openRead();
    if (!ok) {
        fileStream.setStream(nullptr);
        layout.markClosed();
    }
    return ok;
}

bool VstStructuredFile::close(bool complete)
{
    const bool ok = layout.close(complete);
    fileStream.setStream(nullptr);
    return ok;
}
