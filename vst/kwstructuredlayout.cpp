/*
 * Writes and reads a stream of nested, length-prefixed blocks behind a header that says whether
 * the stream was finished. openWrite or openRead handles the header, beginBlock or beginClass and
 * endBlock bracket the content, and close patches the completion flag. Typed values and strings
 * pass through the codec, while positions go straight to its channel. All steps share the
 * channel's current position, so a method that jumps away to patch a field must come back to the
 * end before further content is written.
 */
#include "kwstructuredlayout.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Only the pointers to the magic strings are kept, so the strings must outlive the layout. No
// codec is set yet, and until one with an open channel is there, opening fails.
KwStructuredLayout::KwStructuredLayout(const char* relativeMagic, const char* absoluteMagic)
    : relativeMagic_(relativeMagic),
      absoluteMagic_(absoluteMagic),
      codec_(nullptr),
      version_(0),
      completePos_(0),
      writing_(false),
      closed_(true),
      relative_(true)
{
}

void KwStructuredLayout::classNameAndVersion(const char* name, int version)
{
    if (name == nullptr)
        return;
    className_ = name;
    version_ = version;
}

bool KwStructuredLayout::hasStream() const
{
    return codec_ && codec_->channel() && codec_->channel()->isOpen();
}

// Positioning that fails while writing leaves the data in an unknown state:
// it counts as a failed write.
bool KwStructuredLayout::tell(int64_t& pos) const
{
    if (hasStream() && codec_->channel()->tell(pos))
        return true;
    if (writing_ && codec_)
        codec_->setWriteFailed();
    return false;
}

bool KwStructuredLayout::seek(int64_t pos) const
{
    if (hasStream() && codec_->channel()->seek(pos))
        return true;
    if (writing_ && codec_)
        codec_->setWriteFailed();
    return false;
}

bool KwStructuredLayout::openWrite()
{
    if (!hasStream())
        return false;
    codec_->resetFormat();
    // A failure remembered from an earlier stream would otherwise make the check at the end of
    // this method fail.
    codec_->clearFailure();
    writing_ = true;
    relative_ = true;

    const int32_t zero = 0;
    codec_->writeString(relativeMagic_, std::strlen(relativeMagic_), true);
    codec_->writeSizeofHeader();
    codec_->writeString(className_.c_str(), className_.size(), true);
    codec_->write(&version_, KwTypedCodec::kInt, 1, 0);
    // completePos_ remembers where the flag lies, so that close can come back and overwrite this
    // 0.
    if (tell(completePos_))
        codec_->write(&zero, KwTypedCodec::kInt, 1, 0);
    if (codec_->writeFailed())
        return false;
    closed_ = false;
    return true;
}

bool KwStructuredLayout::openRead()
{
    if (!hasStream())
        return false;
    codec_->resetFormat();
    codec_->clearFailure();
    writing_ = false;

    // A failed match has already consumed bytes, so the second magic is tried only after going
    // back to the start.
    int64_t start = 0;
    if (!tell(start))
        return false;
    // The magic comes before the sizeof header, so it is read in the
    // machine's order.
    if (codec_->matchRead(relativeMagic_, std::strlen(relativeMagic_))) {
        relative_ = true;
    } else if (seek(start) && codec_->matchRead(absoluteMagic_, std::strlen(absoluteMagic_))) {
        relative_ = false;
    } else {
        return false;
    }
    if (!codec_->readSizeofHeader())
        return false;
    const bool nameMatches = codec_->matchRead(className_.c_str(), className_.size());
    int32_t storedVersion = 0;
    if (!codec_->read(&storedVersion, KwTypedCodec::kInt, 1, 0))
        storedVersion = 0;
    if (!tell(completePos_))
        return false;
    int32_t complete = 0;
    if (!codec_->read(&complete, KwTypedCodec::kInt, 1, 0))
        complete = 0;
    // The verdict comes last, so completePos_ is set even for a stream that is then refused.
    // closed_ is cleared only for an accepted one.
    if (!nameMatches || storedVersion != version_ || complete != 1)
        return false;
    closed_ = false;
    return true;
}

bool KwStructuredLayout::close(bool complete)
{
    if (!hasStream()) {
        closed_ = true;
        return false;
    }
    bool ok = true;
    if (writing_) {
        int64_t end = 0;
        if (codec_->writeFailed() || !tell(end)) {
            // The completion flag keeps the 0 written at the start.
            ok = false;
        } else {
            const int32_t flag = complete ? 1 : 0;
            ok = seek(completePos_) && codec_->write(&flag, KwTypedCodec::kInt, 1, 0);
            // The seek stands first so that it runs even if patching the flag failed. From here on
            // completePos_ holds the end of the data instead of the flag's position.
            ok = seek(end) && ok;
            completePos_ = end;
            ok = ok && !codec_->writeFailed();
        }
    }
    closed_ = true;
    return ok;
}

// In the relative form a field at 100 holding 28 gives an end of 128. The field's own end is asked
// from the channel, as its width follows the stream's sizeof table.
bool KwStructuredLayout::readBlockEnd(int64_t& end)
{
    int64_t field = 0;
    if (!tell(field))
        return false;
    int64_t stored = 0;
    if (!codec_->read(&stored, KwTypedCodec::kLongLong, 1, 0))
        return false;
    int64_t fieldEnd = 0;
    if (!tell(fieldEnd))
        return false;
    int64_t blockEnd = stored;
    if (relative_) {
        // Tested before adding, because the sum could overflow for a corrupt length. A negative
        // length passes here and is refused below, where the end falls before the field's end.
        if (stored > std::numeric_limits<int64_t>::max() - field)
            return false;
        blockEnd = field + stored;
    }
    if (blockEnd < fieldEnd)
        return false;
    // When the channel cannot tell its size, the upper bound is not checked.
    int64_t dataSize = 0;
    if (codec_->channel()->size(dataSize) && blockEnd > dataSize)
        return false;
    end = blockEnd;
    return true;
}

// pos means different things by direction: when writing it is the position of the length field,
// when reading it is the block's absolute end. Either way it has to go back to endBlock unchanged.
bool KwStructuredLayout::beginBlock(int64_t& pos)
{
    if (!hasStream())
        return false;
    if (writing_) {
        if (!tell(pos))
            return false;
        // A placeholder, patched by endBlock.
        return codec_->write(&pos, KwTypedCodec::kLongLong, 1, 0);
    }
    return readBlockEnd(pos);
}

bool KwStructuredLayout::endBlock(int64_t pos)
{
    if (!hasStream())
        return false;
    // Jumps to the block's end however much of it was read, so a reader may leave trailing content
    // unread.
    if (!writing_)
        return seek(pos);
    int64_t end = 0;
    if (!tell(end) || !seek(pos))
        return false;
    // For a field at 100 and 20 bytes of content, end is 128 and the value is 28, as the length
    // includes the 8 bytes of the field.
    const int64_t value = relative_ ? end - pos : end;
    const bool written = codec_->write(&value, KwTypedCodec::kLongLong, 1, 0);
    return seek(end) && written;
}

bool KwStructuredLayout::beginClass(const char* name, int version, int64_t& pos)
{
    int64_t start = 0;
    if (!tell(start))
        return false;
    if (!beginBlock(pos))
        return false;
    const char* text = name ? name : "";
    if (writing_) {
        bool ok = true;
        if (name)
            ok = codec_->writeString(name, std::strlen(name), true);
        const int32_t v = version;
        return codec_->write(&v, KwTypedCodec::kInt, 1, 0) && ok;
    }
    const bool nameMatches = codec_->matchRead(text, std::strlen(text));
    int32_t stored = 0;
    if (!codec_->read(&stored, KwTypedCodec::kInt, 1, 0))
        stored = 0;
    if (nameMatches && stored == version)
        return true;
    // Back to where the block began, so that the caller can try another
    // class or skip the block.
    seek(start);
    // After a mismatch pos is the start of the block, not its end. To skip the block, call
    // beginBlock and then endBlock.
    pos = start;
    return false;
}

bool KwStructuredLayout::copyBlock(const KwStructuredLayout& source)
{
    if (!hasStream() || !writing_ || !relative_ || !source.hasStream() || source.writing_)
        return false;
    // Only the source's stream position moves, and it is put back before returning. The two
    // layouts cannot be the same object, since one must be writing and the other reading.
    auto& from = const_cast<KwStructuredLayout&>(source);
    int64_t start = 0;
    if (!from.tell(start))
        return false;

    bool ok = false;
    int64_t end = 0;
    int64_t contentStart = 0;
    if (from.readBlockEnd(end) && from.tell(contentStart)) {
        // Written as a block of this stream: the length is measured here, so
        // a source with absolute ends or other widths still copies right.
        int64_t pos = 0;
        ok = beginBlock(pos);
        // Only the content is copied, without the source's length field. 10000 bytes go as chunks
        // of 4096, 4096 and 1808; empty content skips the loop and leaves a block with just its
        // field.
        int64_t left = end - contentStart;
        unsigned char chunk[4096];
        while (ok && left > 0) {
            const size_t n = static_cast<size_t>(std::min<int64_t>(left, sizeof chunk));
            ok = from.codec_->readAll(chunk, n) && codec_->writeAll(chunk, n);
            left -= static_cast<int64_t>(n);
        }
        ok = endBlock(pos) && ok;
        // A block that did not copy whole damages this stream.
        if (!ok)
            codec_->setWriteFailed();
    }
    return from.seek(start) && ok;
}

bool KwStructuredLayout::beginFixup(int64_t& pos)
{
    if (!writing_ || !hasStream())
        return false;
    return tell(pos);
}

// Swaps the current position with pos. With the stream at 500 and pos 100, writing goes on at 100
// and pos becomes 500, which endFixup then takes to return to where the data left off.
bool KwStructuredLayout::jumpFixup(int64_t& pos)
{
    if (!writing_ || !hasStream())
        return false;
    int64_t here = 0;
    if (!tell(here) || !seek(pos))
        return false;
    pos = here;
    return true;
}

bool KwStructuredLayout::endFixup(int64_t pos)
{
    if (!writing_ || !hasStream())
        return false;
    return seek(pos);
}

void KwStructuredLayout::forWriting()
{
    if (writing_)
        return;
    writing_ = true;
    // C library files need a positioning call between reading and writing, and seekCurrent is made
    // at each change of direction. A failure counts as a failed write here, but is ignored in
    // forReading.
    if (hasStream() && !codec_->channel()->seekCurrent())
        codec_->setWriteFailed();
}

void KwStructuredLayout::forReading()
{
    if (!writing_)
        return;
    writing_ = false;
    if (hasStream())
        codec_->channel()->seekCurrent();
}

bool KwStructuredLayout::markPosition(int64_t& pos) const
{
    if (!hasStream())
        return false;
    return tell(pos);
}

// Without an open channel this marks a failed write if the layout is writing, whereas markPosition
// returns before it can do so.
bool KwStructuredLayout::jumpPosition(int64_t pos) const
{
    return seek(pos);
}
