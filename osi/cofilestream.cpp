/*
 * Wraps a C stdio FILE and hands it to a typed codec through a small channel object, so typed
 * transfers, text calls and positioning share one file position and one stdio buffer. The open
 * calls close the present file, then get a FILE from a path, a duplicated descriptor or a newly
 * created temporary file. They all end in adopt(), which records the state and installs the
 * stream's own buffer before the first transfer. close() flushes, drops that state and unlinks a
 * temporary file, while the buffer stays allocated for the next file.
 */
#include "cofilestream.h"

#include "cofilepath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool OsiFileStream::BigEndianNative = false;
bool OsiFileStream::BigEndianFloatingPointNative = false;
const unsigned char OsiFileStream::SizeofNativeType[KwTypedCodec::kTableSize] = {1, 2, 2, 8, 8, 4, 4, 4, 8, 16, 8, 8};

namespace {

constexpr int kMinBufferSize = 1024;
constexpr int kTemporaryAttempts = 100;

// Whether a title is a printf format that takes at most one int argument.
bool takesOneIntAtMost(const char* title)
{
    int conversions = 0;
    for (const char* p = title; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // strchr also finds the terminating NUL of its set, so *p is tested first; otherwise a
        // title ending in '%' would be scanned past its end.
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        // Length modifiers and '*' are refused here, because only one int is passed: "%ld" would
        // read a long and "%*d" two arguments. "%5d bytes" and "100%%" pass, and "%d of %d" fails
        // at the count below.
        if (!*p || !std::strchr("diouxXc", *p))
            return false;
        if (++conversions > 1)
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// The byte channel of the typed format.

size_t OsiFileStream::FileChannel::readBytes(void* data, size_t count)
{
    return owner.file ? std::fread(data, 1, count, owner.file) : 0;
}

size_t OsiFileStream::FileChannel::writeBytes(const void* data, size_t count)
{
    return owner.file ? std::fwrite(data, 1, count, owner.file) : 0;
}

// position is written only on success, so a caller's value survives a failure.
bool OsiFileStream::FileChannel::tell(int64_t& position)
{
    if (!owner.file)
        return false;
    const off_t pos = ::ftello(owner.file);
    if (pos < 0 || std::ferror(owner.file))
        return false;
    position = pos;
    return true;
}

bool OsiFileStream::FileChannel::seek(int64_t position)
{
    if (!owner.file || position < 0)
        return false;
    return ::fseeko(owner.file, static_cast<off_t>(position), SEEK_SET) == 0 && !std::ferror(owner.file);
}

// A move by zero bytes: C requires a positioning call or a flush between writing and reading on an
// update stream, and this one leaves the position where it is.
bool OsiFileStream::FileChannel::seekCurrent()
{
    return owner.file && ::fseeko(owner.file, 0, SEEK_CUR) == 0 && !std::ferror(owner.file);
}

bool OsiFileStream::FileChannel::size(int64_t& bytes)
{
    const int64_t n = owner.length();
    if (n < 0)
        return false;
    bytes = n;
    return true;
}

// ---------------------------------------------------------------------------
// Construction and the channel.

OsiFileStream::OsiFileStream()
    : file(nullptr),
      fd(-1),
      userBuffer(nullptr),
      userBufferSize(0),
      deleteOnClose(false),
      notOwned(false),
      channel(*this),
      codec(&channel)
{
}

// The result of open() is dropped here, so isOpen() is the way to learn whether the file was
// opened.
OsiFileStream::OsiFileStream(const char* path, const char* openMode) : OsiFileStream()
{
    open(path, openMode);
}

OsiFileStream::OsiFileStream(OsiFileStreamStdDevice device, const char* openMode) : OsiFileStream()
{
    open(device, openMode);
}

OsiFileStream::OsiFileStream(const OsiFileStream& other) : OsiFileStream()
{
    copyFrom(other);
}

// The file is closed before its buffer is freed, because stdio may still hold unwritten data in
// that buffer.
OsiFileStream& OsiFileStream::operator=(const OsiFileStream& other)
{
    if (this != &other) {
        if (file)
            close();
        std::free(userBuffer);
        userBuffer = nullptr;
        userBufferSize = 0;
        copyFrom(other);
    }
    return *this;
}

void OsiFileStream::copyFrom(const OsiFileStream& other)
{
    codec = other.codec;
    // The channel refers to its owning stream, so after the assignment the codec is set to this
    // object's channel; its transfers then use this stream's FILE and not the other's.
    codec.setChannel(&channel);
    codec.clearFailure();
    // The buffer is allocated before the file is opened, so that adopt() can install it ahead of
    // any transfer.
    if (other.userBufferSize > 0)
        bufferOfSize(other.userBufferSize);
    // fdopen does not truncate, so copying a stream opened with "w" keeps the file's contents. The
    // duplicated descriptor shares its file offset with the original, while each FILE buffers
    // separately.
    if (other.file)
        openShared(other.fd, other.mode.c_str());
}

OsiFileStream::~OsiFileStream()
{
    if (file)
        close();
    std::free(userBuffer);
}

// setvbuf belongs before the first operation on a FILE, which is why adopt() calls this as soon as
// the FILE is recorded.
void OsiFileStream::installBuffer()
{
    if (file && userBuffer)
        std::setvbuf(file, userBuffer, _IOFBF, static_cast<size_t>(userBufferSize));
}

// The common end of the open paths. For a shared stream, descriptor is the one the caller gave,
// not the duplicate beneath f, so fd and fileno(file) differ. A null path leaves the name empty,
// and close() then has nothing to unlink.
bool OsiFileStream::adopt(FILE* f, const char* path, const char* openedMode, int descriptor, bool shared)
{
    file = f;
    fd = descriptor;
    name = path ? path : "";
    mode = openedMode;
    notOwned = shared;
    codec.clearFailure();
    installBuffer();
    return true;
}

bool OsiFileStream::open(const char* path, const char* openMode)
{
    if (file)
        close();
    deleteOnClose = false;
    if (path == nullptr || *path == '\0' || openMode == nullptr)
        return false;
    FILE* f = std::fopen(path, openMode);
    if (!f)
        return false;
    return adopt(f, path, openMode, ::fileno(f), false);
}

bool OsiFileStream::openShared(int descriptor, const char* openMode)
{
    if (openMode == nullptr)
        return false;
    // A FILE of our own over a duplicate: closing it leaves the descriptor
    // we were given open.
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    FILE* f = ::fdopen(copy, openMode);
    if (!f) {
        ::close(copy);
        return false;
    }
    return adopt(f, nullptr, openMode, descriptor, true);
}

bool OsiFileStream::open(OsiFileStreamStdDevice device, const char* openMode)
{
    if (file)
        close();
    deleteOnClose = false;
    return openShared(static_cast<int>(device), openMode);
}

bool OsiFileStream::close()
{
    if (!file)
        return false;
    // The error indicator is sticky, so a write that failed earlier still makes the close report
    // failure. fclose stands first in the next condition so that it runs even after a failed
    // flush.
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    // Closes our own FILE (over a duplicate for a shared descriptor).
    ok = std::fclose(file) == 0 && ok;
    if (deleteOnClose && !name.empty())
        ::unlink(name.c_str());
    name.clear();
    mode.clear();
    file = nullptr;
    fd = -1;
    return ok;
}

bool OsiFileStream::bufferOfSize(int size)
{
    // A refused size or a failed allocation leaves the present buffer in use.
    if (size < kMinBufferSize)
        return false;
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    if (!buffer)
        return false;
    if (file) {
        std::fflush(file);
        std::setvbuf(file, buffer, _IOFBF, static_cast<size_t>(size));
    }
    std::free(userBuffer);
    userBuffer = buffer;
    userBufferSize = size;
    return true;
}

bool OsiFileStream::openTemporary(const char* openMode)
{
    if (file)
        close();
    deleteOnClose = false;
    if (openMode == nullptr)
        return false;
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0')
        dir = "/tmp";
    // With TMPDIR set to "/var/tmp" the template becomes "/var/tmp/osiXXXXXX". mkostemp overwrites
    // the six X in place, so path afterwards holds the real name that close() has to unlink.
    std::string path = dir;
    if (path.back() != '/')
        path += '/';
    path += "osiXXXXXX";
    const int descriptor = ::mkostemp(&path[0], O_CLOEXEC);
    if (descriptor < 0)
        return false;
    return adoptTemporary(descriptor, path.c_str(), openMode);
}

// Takes over the descriptor in either case: fclose closes it later, or it is closed here when
// fdopen refuses the mode. deleteOnClose is set only once the stream owns the file.
bool OsiFileStream::adoptTemporary(int descriptor, const char* path, const char* openMode)
{
    FILE* f = ::fdopen(descriptor, openMode);
    if (!f) {
        ::close(descriptor);
        ::unlink(path);
        return false;
    }
    adopt(f, path, openMode, descriptor, false);
    deleteOnClose = true;
    return true;
}

bool OsiFileStream::openTemporary(const char* openMode, const char* templatePath)
{
    if (file)
        close();
    deleteOnClose = false;
    if (openMode == nullptr || templatePath == nullptr)
        return false;
    const OsiFilePath parts(templatePath);
    // Names that exist already belong to someone else: the next number is
    // tried, and an existing file is never opened.
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        // Each attempt starts again from the template's parts, so numbers do not pile up in the
        // name: "/data/run.log" may give "/data/run4711.tmp", then "/data/run82.tmp".
        OsiFilePath candidate(parts);
        candidate.name.sprintf("%s%d", parts.name.c_str(), std::rand());
        candidate.extension = ".tmp";
        string_ext<char> path;
        candidate.join(path, true);
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            // Only a name collision is worth another number; other errors, such as a missing
            // directory, end the search at once.
            if (errno == EEXIST)
                continue;
            return false;
        }
        return adoptTemporary(descriptor, path.c_str(), openMode);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Typed data.

bool OsiFileStream::write(const char* text, bool withLength)
{
    if (text == nullptr || !file)
        return false;
    const size_t length = std::strlen(text);
    bool ok;
    if (withLength)
        ok = codec.writeString(text, length, true);
    else
        ok = codec.writeAll(text, length);
    // Success means that stdio accepted the bytes. They may still sit in the buffer, so a full
    // disk can show up only at flush() or close().
    return ok && !std::ferror(file);
}

// ---------------------------------------------------------------------------
// Text.

bool OsiFileStream::readLine(string_ext<char>& line, int max, char delimiter)
{
    const char set[2] = {delimiter, '\0'};
    // A NUL delimiter means no delimiter at all: the set is empty and only max or the end of the
    // file stops the read.
    if (delimiter == '\0')
        return readLine(line, max, "", nullptr);
    return readLine(line, max, set, nullptr);
}

// With the set "\r\n" and max 80, "ab\r\n\r\ncd" gives "ab" and consumes all four delimiters, so
// blank lines vanish. With max 3, "abcdef\n" gives "abc", and the next call gives "def" and takes
// the newline. On a false result line and consumed are untouched.
bool OsiFileStream::readLine(string_ext<char>& line, int max, const char* delimiters, string_ext<char>* consumed)
{
    if (!file || max < 1 || delimiters == nullptr)
        return false;
    auto isDelimiter = [delimiters](int c) { return c != '\0' && std::strchr(delimiters, c) != nullptr; };

    std::string text;
    bool endBeforeAnything = false;
    int c = EOF;
    for (int n = 0; n < max; ++n) {
        c = std::getc(file);
        if (c == EOF) {
            endBeforeAnything = n == 0;
            break;
        }
        if (isDelimiter(c)) {
            // Pushed back so that the second loop collects it as part of the run. At most one
            // character is pushed back at a time, which is all that C guarantees.
            std::ungetc(c, file);
            break;
        }
        text += static_cast<char>(c);
    }
    if (endBeforeAnything)
        return false;

    std::string run;
    for (int n = 0; n < max; ++n) {
        c = std::getc(file);
        if (c == EOF)
            break;
        if (!isDelimiter(c)) {
            std::ungetc(c, file);
            break;
        }
        run += static_cast<char>(c);
    }
    // What was read, up to a NUL in it, as a C string read would give.
    line.assign(text.c_str());
    if (consumed)
        consumed->assign(run);
    return true;
}

bool OsiFileStream::writeLine(const string_ext<char>& line, bool crlf)
{
    if (!file)
        return false;
    const int n = std::fprintf(file, crlf ? "%s\r\n" : "%s\n", line.c_str());
    return n >= 0 && !std::ferror(file);
}

int OsiFileStream::printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vprintf(format, args);
    va_end(args);
    return n;
}

int OsiFileStream::vprintf(const char* format, va_list args)
{
    if (!file || format == nullptr)
        return -1;
    return std::vfprintf(file, format, args);
}

int OsiFileStream::hexDump(const char* data, int count, const char* title)
{
    if (!file || data == nullptr || count < 1)
        return 0;
    if (title) {
        if (takesOneIntAtMost(title)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            std::fprintf(file, title, count);
#pragma GCC diagnostic pop
        } else {
            std::fputs(title, file);
        }
    }
    std::fputc('\n', file);
    // Ten bytes give a row of eight and a row of two, ended at i = 7 and i = 9; with exactly eight
    // bytes both conditions hold at i = 7, yet one newline is written.
    for (int i = 0; i < count; ++i) {
        // The cast keeps a byte such as 0xff at two digits; a negative char would be widened to
        // "ffffffff".
        std::fprintf(file, "%02x ", static_cast<unsigned char>(data[i]));
        if (i % 8 == 7 || i == count - 1)
            std::fputc('\n', file);
    }
    std::fputc('\n', file);
    return 0;
}

// ---------------------------------------------------------------------------
// Positions and indicators.

bool OsiFileStream::seek(int64_t offset, int whence)
{
    return file && ::fseeko(file, static_cast<off_t>(offset), whence) == 0;
}

int64_t OsiFileStream::tell() const
{
    if (!file)
        return -1;
    return ::ftello(file);
}

bool OsiFileStream::rewind()
{
    if (!file)
        return false;
    // clearerr with fseeko does the work of std::rewind, but lets a failed seek be reported.
    std::clearerr(file);
    return ::fseeko(file, 0, SEEK_SET) == 0;
}

bool OsiFileStream::flush()
{
    return file && std::fflush(file) == 0;
}

bool OsiFileStream::endOfFile() const
{
    // A closed stream counts as being at its end, so a loop that reads until endOfFile() stops.
    return file == nullptr || std::feof(file) != 0;
}

bool OsiFileStream::error() const
{
    return file != nullptr && std::ferror(file) != 0;
}

void OsiFileStream::clearError()
{
    if (file)
        std::clearerr(file);
}

// Seeking writes out pending output first, so buffered bytes are counted. It also clears the
// end-of-file indicator, so endOfFile() is false after a successful call.
int64_t OsiFileStream::length()
{
    if (!file)
        return -1;
    const off_t here = ::ftello(file);
    if (here < 0)
        return -1;
    if (::fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ::ftello(file);
    if (::fseeko(file, here, SEEK_SET) != 0)
        return -1;
    return end;
}

size_t OsiFileStream::readSome(void* data, size_t count)
{
    if (!file || data == nullptr)
        return 0;
    return std::fread(data, 1, count, file);
}

int OsiFileStream::peek()
{
    if (!file)
        return EOF;
    const int c = std::getc(file);
    if (c != EOF)
        std::ungetc(c, file);
    return c;
}
