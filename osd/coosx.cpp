/*
 * Keeps per-thread pools of text, finds and creates configuration folders, and maps thread
 * priorities onto Linux nice values. A folder request has its name checked, is joined to a base
 * folder taken from the environment, the password entry or a default, and is created level by
 * level. The resulting path is copied into the calling thread's innermost pool and stays valid
 * until that pool is freed. The pool stack is thread-local and needs no lock, while text kept
 * without a pool goes to one shared list behind a mutex.
 */
#include "coosx.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// Pools

struct TextPool
{
    // The pool that was current when this one was made, or null at the bottom of the thread's
    // stack.
    TextPool* below;
    std::vector<std::unique_ptr<char[]>> texts;
};

// The calling thread's current pool. A plain pointer: nothing to construct
// or destroy per thread.
thread_local TextPool* currentPool = nullptr;

// Text handed out while no pool is in place, kept until unload.
struct OrphanTexts
{
    // Any thread without a pool adds to the same list, so each insertion holds this lock.
    std::mutex lock;
    std::vector<std::unique_ptr<char[]>> texts;
};

OrphanTexts& orphanTexts()
{
    static OrphanTexts orphans;
    return orphans;
}

// A copy of text owned by the current pool.
const char* keepText(const std::string& text)
{
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    // Taken before the move, which leaves copy null. The characters stay at this address when the
    // vector grows, since only the owning pointers are moved.
    const char* result = copy.get();
    if (currentPool != nullptr) {
        currentPool->texts.push_back(std::move(copy));
    } else {
        OrphanTexts& orphans = orphanTexts();
        std::lock_guard<std::mutex> guard(orphans.lock);
        orphans.texts.push_back(std::move(copy));
    }
    return result;
}

// ---------------------------------------------------------------------------
// Application-support folders

bool isAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// A path of slashes alone becomes empty, so appending "/" and a name to the root gives "/name" and
// not "//name".
void dropTrailingSlashes(std::string& path)
{
    while (!path.empty() && path.back() == '/')
        path.pop_back();
}

bool homeFolder(std::string& home)
{
    const char* env = std::getenv("HOME");
    if (isAbsolute(env)) {
        home = env;
        return true;
    }
    // sysconf returns -1 when the system names no limit, hence the fallback size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384u);
    passwd entry;
    passwd* found = nullptr;
    // A missing entry is reported as success with found left null, so both are checked. pw_dir
    // points into buffer and must be copied before this function returns.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || !isAbsolute(found->pw_dir))
        return false;
    home = found->pw_dir;
    return true;
}

bool domainFolder(bool local, std::string& folder)
{
    if (local) {
        const char* dirs = std::getenv("XDG_CONFIG_DIRS");
        if (dirs != nullptr) {
            // Walks the colon-separated list and takes the first absolute entry:
            // "conf::/opt/cfg/:/etc/xdg" skips "conf" and the empty entry and gives "/opt/cfg".
            for (const char* p = dirs; *p != '\0';) {
                const char* end = std::strchr(p, ':');
                const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
                if (length > 0 && p[0] == '/') {
                    folder.assign(p, length);
                    dropTrailingSlashes(folder);
                    return true;
                }
                p += length;
                if (*p == ':')
                    ++p;
            }
        }
        folder = "/etc/xdg";
        return true;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (isAbsolute(config)) {
        folder = config;
    } else {
        if (!homeFolder(folder))
            return false;
        dropTrailingSlashes(folder);
        folder += "/.config";
    }
    dropTrailingSlashes(folder);
    return true;
}

// A folder name must stay inside the domain's folder.
bool isRelativeFolderName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '/')
        return false;
    for (const char* p = name; *p != '\0';) {
        const char* end = std::strchr(p, '/');
        const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // Only a component that is exactly ".." is refused: "a/../b" fails, while "a..b" and "..."
        // pass.
        if (length == 2 && p[0] == '.' && p[1] == '.')
            return false;
        p += length;
        while (*p == '/')
            ++p;
    }
    return true;
}

bool isDirectory(const std::string& path)
{
    // stat follows symbolic links, so a link to a directory counts as one.
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// mkdir -p. On failure errno tells why.
bool makeFolders(const std::string& path, mode_t mode)
{
    // The search starts at 1 to skip the root slash. For "/a/b" the prefixes are "/a" and then,
    // with slash at npos, the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), mode) != 0) {
            // Saved because the stat inside isDirectory may overwrite errno. A prefix that is
            // already a directory is accepted even if mkdir gave another error, as it can on a
            // read-only file system.
            const int error = errno;
            if (error != EEXIST && !isDirectory(prefix)) {
                errno = error;
                return false;
            }
        }
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports for a plain file, so the last component is checked here.
    if (!isDirectory(path)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

long currentThreadId()
{
    // On Linux, getpriority and setpriority given a thread id act on that thread alone.
    return static_cast<long>(syscall(SYS_gettid));
}

} // namespace

extern "C" double osx_main_screen_dpi()
{
    const double scale = 1.0;
    return scale * 72.0;
}

extern "C" void* osx_alloc_pool()
{
    TextPool* pool = new TextPool{currentPool, {}};
    currentPool = pool;
    return pool;
}

extern "C" void osx_free_pool(void* handle)
{
    if (handle == nullptr)
        return;
    // The handle is only compared with the pools on this thread's stack and never dereferenced, so
    // an unknown one does no harm.
    bool onStack = false;
    for (TextPool* pool = currentPool; pool != nullptr; pool = pool->below) {
        if (pool == handle) {
            onStack = true;
            break;
        }
    }
    if (!onStack)
        return;
    // Pops from the top down to the handle: with A, B and C made in that order, freeing B deletes
    // C, then B, and leaves A current.
    for (;;) {
        TextPool* pool = currentPool;
        currentPool = pool->below;
        delete pool;
        if (pool == handle)
            break;
    }
}

extern "C" int osx_get_application_support_path(const char** path, const char* folder, int localDomain)
{
    if (!isRelativeFolderName(folder)) {
        std::printf("%s\n", "The folder name must be a relative path without \"..\".");
        return 0;
    }
    std::string base;
    if (!domainFolder(localDomain != 0, base)) {
        std::printf("%s\n", "No home folder is known for the user.");
        return 0;
    }
    std::string full = base + "/" + folder;
    dropTrailingSlashes(full);

    int result = 1;
    if (!makeFolders(full, localDomain != 0 ? 0755 : 0700)) {
        // Read at once, because building the message may change errno.
        const int error = errno;
        std::string reason = "The folder \"" + full + "\" could not be created: " + std::strerror(error);
        std::printf("%s\n", reason.c_str());
        result = 0;
    }
    // Runs after a failed creation too, so the caller gets the path together with a result of 0.
    if (path != nullptr)
        *path = keepText(full + "/");
    return result;
}

extern "C" double osx_thread_priority()
{
    // -1 is a valid nice value, so only errno, cleared beforehand, tells it from a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(currentThreadId()));
    if (nice == -1 && errno != 0)
        return 0.5;
    double priority = (20 - nice) / 40.0;
    return priority < 0.0 ? 0.0 : (priority > 1.0 ? 1.0 : priority);
}

extern "C" bool osx_set_thread_priority(double priority)
{
    // A NaN fails both comparisons below and would reach lround, whose result is then unspecified.
    if (std::isnan(priority))
        return false;
    if (priority < 0.0)
        priority = 0.0;
    if (priority > 1.0)
        priority = 1.0;
    // Priority 0 gives 20, one past the lowest nice level, and is cut to 19; reading it back
    // returns 0.025.
    long nice = std::lround((0.5 - priority) * 40.0);
    if (nice < -20)
        nice = -20;
    if (nice > 19)
        nice = 19;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(currentThreadId()), static_cast<int>(nice)) == 0;
}
