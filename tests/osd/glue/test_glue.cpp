/*
 * Checks the C functions of the glue layer on a real file system and real threads: making and
 * naming configuration folders, pools that own the returned strings, and thread priority. Folder
 * tests use a fixture that points the environment variables into a fresh temporary folder, so the
 * user's own configuration is left alone. A returned path is read before its pool is freed. The
 * pool and priority tests start threads of their own, because both kinds of state belong to the
 * calling thread.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "coosx.h"

namespace {

// A temporary folder, and the environment variables the glue reads, saved
// and restored around each test.
class GlueEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/osd_glue_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An unset variable still gets an empty entry, which keeps the vectors in step with
            // kNames; `wasSet` tells it from a variable that was set but empty.
            saved.push_back(value ? std::string(value) : std::string());
            wasSet.push_back(value != nullptr);
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (wasSet[i])
                setenv(kNames[i], saved[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        std::string command = "rm -rf '" + root + "'";
        // Must come before the rm, which could fail on folders whose permissions a test has taken
        // away.
        chmodAll();
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void chmodAll() { std::system(("chmod -R u+rwx '" + root + "' 2>/dev/null").c_str()); }

    // Follows symbolic links. `mode` receives the permission bits only, and is not written when
    // the result is false.
    static bool isDirectory(const std::string& path, mode_t* mode = nullptr)
    {
        struct stat status;
        if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
        if (mode)
            *mode = status.st_mode & 0777;
        return true;
    }

    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    std::string root;
    std::vector<std::string> saved;
    std::vector<bool> wasSet;
};

TEST(Glue, ScreenResolutionIs72Dpi)
{
    EXPECT_EQ(osx_main_screen_dpi(), 72.0);
}

TEST_F(GlueEnvironment, UserFolderIsMadeOnDemandInXdgConfigHome)
{
    // Neither cfg nor the folder below it exists yet, and the trailing slash must not show up
    // doubled in the result.
    setenv("XDG_CONFIG_HOME", (root + "/cfg/").c_str(), 1);
    void* pool = osx_alloc_pool();
    const char* first = nullptr;
    EXPECT_EQ(osx_get_application_support_path(&first, "Tarvex", 0), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first), root + "/cfg/Tarvex/");
    mode_t mode = 0;
    EXPECT_TRUE(isDirectory(root + "/cfg/Tarvex", &mode));
    EXPECT_EQ(mode, 0700u);
    EXPECT_TRUE(isDirectory(root + "/cfg", &mode));
    EXPECT_EQ(mode, 0700u);

    // The second call meets an existing folder, which must count as success and give the same
    // path. Both strings are still owned by the open pool.
    const char* second = nullptr;
    EXPECT_EQ(osx_get_application_support_path(&second, "Tarvex", 0), 1);
    EXPECT_STREQ(second, first);
    osx_free_pool(pool);
}

TEST_F(GlueEnvironment, UserFolderFallsBackToHomeConfig)
{
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", root.c_str(), 1);
    void* pool = osx_alloc_pool();
    const char* path = nullptr;
    EXPECT_EQ(osx_get_application_support_path(&path, "App/Sub", 0), 1);
    EXPECT_EQ(std::string(path), root + "/.config/App/Sub/");
    EXPECT_TRUE(isDirectory(root + "/.config/App/Sub"));

    // A relative XDG_CONFIG_HOME does not count.
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    EXPECT_EQ(osx_get_application_support_path(&path, "Other", 0), 1);
    EXPECT_EQ(std::string(path), root + "/.config/Other/");
    osx_free_pool(pool);
}

TEST_F(GlueEnvironment, NullOutPointerStillCreatesTheFolder)
{
    // With no out pointer there is no string to hand back, so this test opens no pool.
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    EXPECT_EQ(osx_get_application_support_path(nullptr, "Made", 0), 1);
    EXPECT_TRUE(isDirectory(root + "/Made"));
}

TEST_F(GlueEnvironment, LocalFolderIsTheFirstAbsoluteXdgConfigDir)
{
    // The relative entry is skipped, the second is used, and the third is not needed. The last
    // argument, 1, selects this machine-wide list.
    setenv("XDG_CONFIG_DIRS", ("relative:" + root + "/etc:/nonexistent").c_str(), 1);
    void* pool = osx_alloc_pool();
    const char* path = nullptr;
    EXPECT_EQ(osx_get_application_support_path(&path, "Machine", 1), 1);
    EXPECT_EQ(std::string(path), root + "/etc/Machine/");
    mode_t mode = 0;
    EXPECT_TRUE(isDirectory(root + "/etc/Machine", &mode));
    // Machine-wide folders are readable by others, unlike the 0700 of the user's folders.
    EXPECT_EQ(mode, 0755u);
    osx_free_pool(pool);
}

TEST_F(GlueEnvironment, NamesOutsideTheFolderAreRefused)
{
    setenv("XDG_CONFIG_HOME", (root + "/cfg").c_str(), 1);
    // Covers empty, absolute and climbing names. "a/.." stays inside but resolves to the
    // configuration folder itself, and is refused too.
    for (const char* name : {"", "/abs", "../escape", "a/../../escape", "..", "a/.."}) {
        const char* path = "untouched";
        testing::internal::CaptureStdout();
        EXPECT_EQ(osx_get_application_support_path(&path, name, 0), 0) << name;
        EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
        // The marker text proves that a refusal leaves the out pointer alone.
        EXPECT_STREQ(path, "untouched") << name;
    }
    const char* path = "untouched";
    testing::internal::CaptureStdout();
    EXPECT_EQ(osx_get_application_support_path(&path, nullptr, 0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(isDirectory(root + "/escape"));
    // Even the parent folder is absent, so names are rejected before anything is created.
    EXPECT_FALSE(isDirectory(root + "/cfg"));
}

TEST_F(GlueEnvironment, FailureReportsZeroAndPrintsOneLine)
{
    // The configuration folder is a plain file: nothing can be made in it.
    const std::string file = root + "/file";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    setenv("XDG_CONFIG_HOME", file.c_str(), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(osx_get_application_support_path(nullptr, "App", 0), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(out.empty());
    // The first newline is also the last character, so the output is exactly one complete line.
    EXPECT_EQ(out.find('\n'), out.size() - 1);
}

TEST_F(GlueEnvironment, UnwritableLocalDomainGivesZero)
{
    // Root ignores permission bits, so the locked folder would not stop it.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    const std::string locked = root + "/locked";
    // Mode 0500 lets the owner list and enter the folder but not create anything in it.
    ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
    setenv("XDG_CONFIG_DIRS", locked.c_str(), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(osx_get_application_support_path(nullptr, "App", 1), 0);
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
}

TEST_F(GlueEnvironment, NestedPoolsAreFreedTogether)
{
    // Under AddressSanitizer a double free or a leak fails this test.
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    void* outer = osx_alloc_pool();
    const char* a = nullptr;
    osx_get_application_support_path(&a, "a", 0);
    void* inner = osx_alloc_pool();
    const char* b = nullptr;
    osx_get_application_support_path(&b, "b", 0);
    // `a` is read while a newer pool is open, which shows that opening one does not disturb
    // strings of the outer pool.
    EXPECT_EQ(std::string(a), root + "/a/");
    EXPECT_EQ(std::string(b), root + "/b/");
    osx_free_pool(outer); // frees inner as well
    osx_free_pool(inner); // no longer on the stack: nothing happens
    osx_free_pool(nullptr);
}

// The two threads take turns through one mutex: the owner makes a pool and waits, this thread
// tries to free it, and then the owner frees it for real.
TEST(GluePools, AnotherThreadsPoolIsLeftAlone)
{
    std::mutex lock;
    std::condition_variable changed;
    void* foreign = nullptr;
    bool tried = false;
    std::thread owner([&] {
        std::unique_lock<std::mutex> guard(lock);
        foreign = osx_alloc_pool();
        changed.notify_all();
        // Waiting gives up the mutex, which lets the other thread in; the predicate guards against
        // spurious wake-ups.
        changed.wait(guard, [&] { return tried; });
        osx_free_pool(foreign); // still the owner's, and freed once
    });
    {
        std::unique_lock<std::mutex> guard(lock);
        // If the owner has already notified, the predicate is true at once and the missed signal
        // does no harm.
        changed.wait(guard, [&] { return foreign != nullptr; });
        void* mine = osx_alloc_pool();
        osx_free_pool(foreign); // not on this thread's stack
        osx_free_pool(mine);
        tried = true;
        changed.notify_all();
    }
    owner.join();
}

// The expected values fit (20 - nice) / 40: nice 10 gives 0.25 and nice 19, the lowest priority,
// gives 0.025. The changes are made in a worker that then ends, since an unprivileged thread may
// be unable to raise itself again.
TEST(GluePriority, NiceValueMappingActsOnTheCallingThread)
{
    const double mainBefore = osx_thread_priority();
    std::thread worker([] {
        const double start = osx_thread_priority();
        EXPECT_GE(start, 0.0);
        EXPECT_LE(start, 1.0);
        EXPECT_FALSE(osx_set_thread_priority(std::nan("")));
        // Lowering is always allowed.
        EXPECT_TRUE(osx_set_thread_priority(0.25));
        EXPECT_DOUBLE_EQ(osx_thread_priority(), 0.25);
        EXPECT_TRUE(osx_set_thread_priority(-3.0)); // clamped to 0: nice 19
        EXPECT_DOUBLE_EQ(osx_thread_priority(), 0.025);
        struct rlimit limit;
        getrlimit(RLIMIT_NICE, &limit);
        // With a limit of 0 an ordinary user cannot lower the nice value, so the refusal is
        // certain; with other settings the call might succeed and is not tested.
        if (geteuid() != 0 && limit.rlim_cur == 0) {
            // Raising needs privileges: refused, and reported as refused.
            EXPECT_FALSE(osx_set_thread_priority(1.0));
            EXPECT_DOUBLE_EQ(osx_thread_priority(), 0.025);
        }
    });
    worker.join();
    // The main thread's priority is unchanged, so the setter touched the worker alone and not the
    // whole process.
    EXPECT_DOUBLE_EQ(osx_thread_priority(), mainBefore);
}

} // namespace
