/*
 * Path text is cut into drive, directory, name and extension by split, and the join methods put
 * the parts back together. Absolute paths are worked out on a list of directory entries that
 * buildList fills and edits, purely as text, without asking whether the entries exist. The lookups
 * do ask the file system, testing candidate paths in the working directory or along $PATH.
 * OsiWorkingDir can also move the process's current directory until it is destroyed.
 */
#include "cofilepath.h"

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "coosx.h"
#include "coutil.h"

namespace {

typedef string_ext<char> Text;

// The process's current directory, of any length; false when it cannot be
// read.
bool currentDirectory(Text& directory)
{
    // With a null buffer and size 0, glibc allocates as much as the path needs, so there is no
    // length limit here, but the text must be released with free.
    char* text = getcwd(nullptr, 0);
    if (text == nullptr) {
        directory.clear();
        return false;
    }
    directory = text;
    std::free(text);
    return true;
}

// stat follows symbolic links, so a dangling link counts as missing, while a directory counts as
// existing.
bool exists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0;
}

// directory (empty for null) + "/" + name.
Text pathIn(const char* directory, const char* name)
{
    Text path = directory ? directory : "";
    path += '/';
    path += name;
    return path;
}

// Calls test(entry) for each ':'-separated entry of $PATH in order until one
// returns true.
template <class Test>
bool searchPathVariable(Test test)
{
    const char* variable = std::getenv("PATH");
    if (variable == nullptr)
        return false;
    const Text entries = variable;
    size_t start = 0;
    for (;;) {
        // Empty entries are tested too: "a::b" gives "a", "" and "b".
        const size_t end = entries.find(':', start);
        const Text entry = entries.substr(start, end == Text::npos ? Text::npos : end - start);
        if (test(entry.c_str()))
            return true;
        if (end == Text::npos)
            return false;
        start = end + 1;
    }
}

// Applies text to list as a change of directory: entries are appended, ".." removes the last one,
// and a leading '/' or "~/" starts over from an empty list. The result is true when the text held
// a "~/", "./" or "../" step, not when it succeeded.
bool buildList(OsiDirectoryList& list, const Text& text, bool expandHome)
{
    if (text.empty())
        return false;
    bool navigated = false;
    const char* p = text.c_str();

    if (*p == '/') {
        list.clear();
        while (*p == '/')
            p = charIncr(p);
    } else if (expandHome && p[0] == '~' && p[1] == '/') {
        list.clear();
        const char* home = std::getenv("HOME");
        // Passing false keeps a $HOME that itself begins with "~/" from being expanded again, so
        // the recursion is one level deep.
        buildList(list, Text(home ? home : ""), false);
        p = charIncr(p);
        while (*p == '/')
            p = charIncr(p);
        navigated = true;
    } else if (p[0] == '.' && (p[1] == '/' || p[1] == '\\')) {
        navigated = true;
    } else if (p[0] == '.' && p[1] == '.' && (p[2] == '/' || p[2] == '\\')) {
        navigated = true;
    }

    const char* entry = nullptr; // first character of the entry begun
    while (*p != '\0') {
        if (entry == nullptr) {
            if (p[0] == '.' && p[1] == '/') {
                navigated = true;
                p = charIncr(p);
                continue; // the '/' is skipped as a separator below
            }
            if (p[0] == '.' && p[1] == '.' && p[2] == '/') {
                navigated = true;
                // At the root there is nothing left to remove and the step is dropped: "/../a"
                // gives just "a".
                if (!list.empty())
                    list.pop_back();
                p = charIncr(charIncr(p));
                continue;
            }
            if (*p != '/')
                entry = p;
        }
        if (*p == '/') {
            if (entry != nullptr)
                list.emplace_back(Text(entry, static_cast<size_t>(p - entry)));
            entry = nullptr;
            // A run of slashes counts as one separator, so "a//b" gives two entries and no empty
            // one.
            while (*p == '/')
                p = charIncr(p);
            continue;
        }
        p = charIncr(p);
    }
    // The last entry may end without a slash, as in "/home/u".
    if (entry != nullptr)
        list.emplace_back(Text(entry, static_cast<size_t>(p - entry)));
    return navigated;
}

} // namespace

// ---------------------------------------------------------------------------
// OsiFilePath

void OsiFilePath::split(const char* path)
{
    // The parts are cleared before path is read, so path must not point into this object's own
    // strings.
    drive.clear();
    directory.clear();
    name.clear();
    extension.clear();
    if (path == nullptr)
        return;

    const char* p = path;
    while (*p == ' ' || *p == '"')
        p = charIncr(p);

    // Everything up to and including the first colon is the drive: "C:/a/b.txt" gives "C:", "/a/",
    // "b" and ".txt".
    if (const char* colon = std::strchr(p, ':')) {
        drive.assign(p, static_cast<size_t>(colon - p) + 1);
        p = colon + 1;
    }

    const char* fileStart = p;
    for (const char* q = p; *q != '\0'; q = charIncr(q)) {
        if (*q == '/' || *q == '~')
            fileStart = q + 1;
    }
    directory.assign(p, static_cast<size_t>(fileStart - p));

    const char* dot = nullptr;
    for (const char* q = fileStart; *q != '\0'; q = charIncr(q)) {
        // The last dot wins, so "a.tar.gz" splits into "a.tar" and ".gz". A dot in first place
        // starts no extension, which keeps ".profile" whole as a name.
        if (*q == '.' && q != fileStart)
            dot = q;
    }
    if (dot == nullptr) {
        name = fileStart;
        return;
    }
    name.assign(fileStart, static_cast<size_t>(dot - fileStart));
    // A path given in quotes has its closing quote cut off here, along with whatever follows it.
    const char* quote = std::strchr(dot, '"');
    extension.assign(dot, quote ? static_cast<size_t>(quote - dot) : std::strlen(dot));
}

void OsiFilePath::join(string_ext<char>& output, bool withDrive) const
{
    output.clear();
    if (withDrive)
        output += drive;
    output += directory;
    output += name;
    output += extension;
}

// False has two meanings: with an empty output the current directory could not be read, otherwise
// the path simply held no navigation step. The drive is left out of the output.
bool OsiFilePath::joinAbsolute(string_ext<char>& output) const
{
    output.clear();
    Text current;
    if (!currentDirectory(current))
        return false;
    Text base;
    OsiFilePath(current.c_str()).join(base, false);

    OsiDirectoryList list;
    buildDirectoryList(list, base);
    // The list already holds the current directory, so a relative directory continues from it and
    // an absolute one replaces it. From /home/u, "../a/f.txt" turns [home, u] into [home, a] and
    // gives "/home/a/f.txt".
    const bool navigated = buildDirectoryList(list, directory);

    output = "/";
    for (const Text& entry : list) {
        output += entry;
        output += '/';
    }
    output += name;
    output += extension;
    return navigated;
}

bool OsiFilePath::buildDirectoryList(OsiDirectoryList& list, const string_ext<char>& text) const
{
    return buildList(list, text, true);
}

// ---------------------------------------------------------------------------
// OsiWorkingDir

OsiWorkingDir::OsiWorkingDir()
{
    currentDirectory(previous);
    working = previous;
}

OsiWorkingDir::OsiWorkingDir(const char* path)
{
    working = path ? path : "";
    currentDirectory(previous);
    if (path != nullptr) {
        // A handle on the previous directory brings us back even when its
        // path is too long for chdir or has been renamed meanwhile.
        previousHandle = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        // The directory is changed only if there is some way back, by handle or by path.
        if (previousHandle >= 0 || !previous.empty())
            changedDirectory = chdir(path) == 0;
    }
    // Also reached for a null path. With the handle closed and changedDirectory false, the
    // destructor has nothing to undo.
    if (!changedDirectory) {
        if (previousHandle >= 0)
            close(previousHandle);
        previousHandle = -1;
        working = previous;
    }
}

// The current directory belongs to the whole process, so relative paths in other threads are
// affected too, and nested objects must be destroyed in reverse order to get back to the start.
OsiWorkingDir::~OsiWorkingDir()
{
    if (!changedDirectory)
        return;
    if (previousHandle >= 0) {
        if (fchdir(previousHandle) != 0 && !previous.empty())
            (void)chdir(previous.c_str());
        close(previousHandle);
    } else {
        (void)chdir(previous.c_str());
    }
}

// output is written only on success, so a failed test leaves the caller's text alone.
bool OsiWorkingDir::testPath(const char* name, const char* directory, string_ext<char>& output) const
{
    if (name == nullptr)
        return false;
    const Text path = pathIn(directory, name);
    if (!exists(path.c_str()))
        return false;
    output = path;
    return true;
}

bool OsiWorkingDir::findAbsoluteFilePath(string_ext<char>& output, const char* fileName, bool searchPath) const
{
    output.clear();
    if (fileName == nullptr)
        return false;
    OsiFilePath file(fileName);
    OsiFilePath work(working.c_str());
    if (file.drive.empty() && !work.drive.empty())
        file.drive = work.drive;
    work.drive.clear();

    if (!file.directory.empty() && (file.directory[0] == '/' || file.directory[0] == '\\')) {
        // An absolute name is never searched for elsewhere, and output keeps the joined path even
        // when the result is false.
        file.join(output, true);
        return exists(output.c_str());
    }

    Text workText;
    work.join(workText, false);
    Text fileText;
    file.join(fileText, false);
    output = file.drive + workText + "/" + fileText;
    if (exists(output.c_str()))
        return true;

    output.clear();
    if (!searchPath)
        return false;
    // $PATH is tried with fileName as it was given, not with the split parts.
    return searchPathVariable([&](const char* entry) { return testPath(fileName, entry, output); });
}

// ---------------------------------------------------------------------------
// Result holders

OsiFileNameFromPath::OsiFileNameFromPath(const char* path)
{
    if (path == nullptr)
        return;
    // A slash is looked for only when there is no backslash at all: "a\b/c" gives "b/c". A path
    // ending in its separator gives an empty name.
    const char* cut = std::strrchr(path, '\\');
    if (cut == nullptr)
        cut = std::strrchr(path, '/');
    result = cut ? cut + 1 : path;
}

bool OsiExecFilePath::findPath(const char* name)
{
    result.clear();
    if (name == nullptr)
        return false;
    return searchPathVariable([&](const char* entry) { return testPath(name, entry, result); });
}

bool OsiExecFilePath::testPath(const char* name, const char* directory, string_ext<char>& output) const
{
    if (name == nullptr)
        return false;
    const Text path = pathIn(directory, name);
    struct stat status;
    // Directories usually carry execute bits as well, hence the regular-file test. Both the
    // owner's execute bit and access for the calling user are required, so a file executable only
    // by its group is passed over.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & S_IXUSR) == 0
        || access(path.c_str(), X_OK) != 0)
        return false;
    output = path;
    return true;
}

OsiConfigPath::OsiConfigPath(const char* folder, bool localDomain)
{
    if (folder == nullptr)
        return;
    void* pool = osx_alloc_pool();
    const char* path = nullptr;
    // The path is taken over before the pool is freed; keep this order.
    if (osx_get_application_support_path(&path, folder, localDomain ? 1 : 0) == 1 && path != nullptr)
        result = path;
    osx_free_pool(pool);
}

OsiPathFromFile::OsiPathFromFile(const char* path)
{
    OsiFilePath parts(path);
    // Without name and extension, join leaves drive and directory with the closing slash:
    // "/a/b.txt" gives "/a/", and a bare "b.txt" gives an empty string.
    parts.name.clear();
    parts.extension.clear();
    parts.join(*this, true);
}
