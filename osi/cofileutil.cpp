#include "cofileutil.h"

#include "cofilepath.h"
#include "cofilestream.h"
#include "coutil.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

// Emptied when the library is loaded; local time is then converted as for an
// empty TZ by the whole process.
int ResetTimeZoneResult = reset_time_zone();

int reset_time_zone()
{
    return ::setenv("TZ", "", 1);
}

namespace {

typedef string_ext<char> Text;

constexpr int kTemporaryNameTries = 20;
constexpr size_t kCopyChunk = 4096;
constexpr size_t kDocumentPathSize = 1024;

// An unpredictable number for temporary names. The C generator is not used:
// it is shared with the rest of the process, which may seed it with anything.
uint32_t randomNumber()
{
    uint32_t value;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value))
        return value;
    static std::atomic<uint32_t> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_nsec) ^ (static_cast<uint32_t>(::getpid()) << 16) ^
           (counter.fetch_add(1, std::memory_order_relaxed) * 2654435761u);
}

bool writeAll(int descriptor, const char* data, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(descriptor, data, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// The document opener: empty for the default.
char OpenerPath[4096];
const char* const kDefaultOpener = "/usr/bin/xdg-open";

} // namespace

// ---------------------------------------------------------------------------
// File status.

OsiFileStatus::OsiFileStatus() : stat() {}

OsiFileStatus::OsiFileStatus(const char* path) : stat()
{
    read(path);
}

OsiFileStatus::OsiFileStatus(const OsiFileStream& stream) : stat()
{
    statusOf(stream);
}

OsiFileStatus::OsiFileStatus(const OsiFileStream* stream) : stat()
{
    statusOf(stream);
}

bool OsiFileStatus::read(const char* path)
{
    return path != nullptr && ::stat(path, this) == 0;
}

bool OsiFileStatus::statusOf(const OsiFileStream& stream)
{
    const Text& name = stream.fileName();
    return !name.empty() && read(name.c_str());
}

bool OsiFileStatus::statusOf(const OsiFileStream* stream)
{
    return stream != nullptr && statusOf(*stream);
}

OsiDirFileStatus::OsiDirFileStatus(const char* path)
{
    fileAndPath(path);
}

OsiDirFileStatus::OsiDirFileStatus(const OsiFileStream* stream)
{
    if (stream != nullptr)
        fileAndPath(stream->fileName().c_str());
}

void OsiDirFileStatus::fileAndPath(const char* filePath)
{
    if (filePath == nullptr)
        return;
    path = filePath;
    read(filePath);
}

// ---------------------------------------------------------------------------
// Directory.

OsiDir::OsiDir() : dirPath(OsiWorkingDir().workingDirectory()) {}

OsiDir::OsiDir(const char* path)
{
    directory(path);
}

bool OsiDir::directory(const char* path)
{
    if (path == nullptr)
        return false;
    dirPath = path;
    return ::stat(path, &dirStatus) == 0;
}

OsiFileStatus OsiDir::status(const char* fileName) const
{
    return OsiFileStatus(fileName);
}

bool OsiDir::touchTime(const char* fileName, const long& accessTime, const long& modificationTime) const
{
    if (fileName == nullptr)
        return false;
    timespec times[2] = {};
    times[0].tv_sec = static_cast<time_t>(accessTime);
    times[1].tv_sec = static_cast<time_t>(modificationTime);
    return ::utimensat(AT_FDCWD, fileName, times, 0) == 0;
}

// ---------------------------------------------------------------------------
// Lock files.

namespace {

Text lockFileName(const char* path)
{
    Text name = path ? path : "";
    name += ".lck";
    return name;
}

} // namespace

OsiFileLock::~OsiFileLock()
{
    // The lock itself is the file, which stays until unlocked or cleared.
    if (fd >= 0)
        ::close(fd);
}

bool OsiFileLock::tryLock(const char* path)
{
    const Text candidate = lockFileName(path);
    const int created = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created < 0) {
        if (fd < 0)
            name = candidate;
        return false;
    }
    unlock();
    name = candidate;
    fd = created;
    return true;
}

bool OsiFileLock::lock(const char* path, int milliseconds, int tries)
{
    const uint32_t pause = milliseconds > 0 ? static_cast<uint32_t>(milliseconds) : 0;
    for (int i = 0; i < tries; ++i) {
        if (tryLock(path))
            return true;
        msSleep(pause);
    }
    return false;
}

void OsiFileLock::unlock()
{
    if (fd < 0)
        return;
    ::close(fd);
    ::unlink(name.c_str());
    fd = -1;
}

bool OsiFileLock::isLock(const char* path)
{
    struct stat status;
    return ::stat(lockFileName(path).c_str(), &status) == 0;
}

void OsiFileLock::clearLock(const char* path)
{
    ::unlink(lockFileName(path).c_str());
}

// ---------------------------------------------------------------------------
// Temporary names.

OsiTemporaryFileName::OsiTemporaryFileName(const char* templatePath)
{
    createFileName(templatePath);
}

OsiTemporaryFileName::OsiTemporaryFileName(const char* templatePath, string_ext<char>& output)
{
    if (createFileName(templatePath))
        output = name;
    else
        output.clear();
}

bool OsiTemporaryFileName::createFileName(const char* templatePath)
{
    created = false;
    if (templatePath == nullptr)
        return false;
    OsiFilePath parts(templatePath);
    if (parts.name.empty())
        return false;
    const Text base = parts.name;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        parts.name.sprintf("%stmp%08d", base.c_str(), static_cast<int>(randomNumber() % 10000));
        parts.join(name, true);
        const int descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
            created = true;
            return true;
        }
        // Only a name that is taken is worth another number.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// File copy.

OsiFileCopy::OsiFileCopy(const char* sourcePath, const char* destinationPath)
{
    if (sourcePath == nullptr || destinationPath == nullptr)
        return;
    OsiFileStream source;
    if (!source.open(sourcePath, "rbe"))
        return;
    struct stat from;
    if (::fstat(source.descriptor(), &from) != 0)
        return;
    // Opened without truncation, so that a destination that is the source
    // itself is recognised before anything is lost.
    const int out = ::open(destinationPath, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    struct stat to;
    if (::fstat(out, &to) != 0 || (to.st_dev == from.st_dev && to.st_ino == from.st_ino)) {
        ::close(out);
        return;
    }
    // An existing destination is closed to others before it takes the data.
    bool good = ::fchmod(out, 0600) == 0;
    good = ::ftruncate(out, 0) == 0 && good;
    int64_t remaining = source.length();
    good = remaining >= 0 && good;
    char chunk[kCopyChunk];
    while (good && remaining > 0) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(remaining, static_cast<int64_t>(kCopyChunk)));
        good = source.readSome(chunk, n) == n && writeAll(out, chunk, n);
        remaining -= static_cast<int64_t>(n);
    }
    good = ::fchmod(out, from.st_mode & 0700) == 0 && good;
    good = ::close(out) == 0 && good;
    ok = good;
}

// ---------------------------------------------------------------------------
// Environment.

bool OsiEnviroment::getVar(string_ext<char>& output, const char* name) const
{
    if (name == nullptr)
        return false;
    const char* value = std::getenv(name);
    if (value == nullptr)
        return false;
    output = value;
    return true;
}

bool OsiEnviroment::setVar(const string_ext<char>& value, const char* name) const
{
    // setenv refuses an empty name and one with '=', and keeps its own copy.
    return name != nullptr && ::setenv(name, value.c_str(), 1) == 0;
}

// ---------------------------------------------------------------------------
// Document opener.

bool setDocumentOpener(const char* absolutePath)
{
    if (absolutePath == nullptr || *absolutePath == '\0') {
        OpenerPath[0] = '\0';
        return true;
    }
    if (absolutePath[0] != '/' || std::strlen(absolutePath) >= sizeof OpenerPath)
        return false;
    Osi_strncpy2(OpenerPath, absolutePath, sizeof OpenerPath);
    return true;
}

const char* documentOpener()
{
    return OpenerPath[0] ? OpenerPath : kDefaultOpener;
}

bool openHtmlFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    if (std::strlen(path) >= kDocumentPathSize)
        return false;
    // A document name that begins with '-' would be read as an option.
    char document[kDocumentPathSize + 2];
    if (path[0] == '-') {
        document[0] = '.';
        document[1] = '/';
        Osi_strncpy2(document + 2, path, kDocumentPathSize);
    } else {
        Osi_strncpy2(document, path, kDocumentPathSize);
    }
    char opener[sizeof OpenerPath];
    Osi_strncpy2(opener, documentOpener(), sizeof opener);
    char* const arguments[] = {opener, document, nullptr};

    // The child starts the opener in a grandchild and ends at once, so that
    // the opener is never our child and leaves no zombie behind; only
    // async-signal-safe calls are made after fork.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 255 : 0);
        closeDescriptorsFrom(3);
        ::execv(opener, arguments);
        ::_exit(255);
    }
    int status = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    // A host that ignores SIGCHLD has its children reaped for it.
    if (reaped < 0)
        return errno == ECHILD;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
