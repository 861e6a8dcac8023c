// Lock files.
#include "cofileutil.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kwtest::TempDir;

namespace {

// Exercises locks that exist as files: locking a path creates the same path with .lck added, and
// that file's presence is the lock for every other object. Each test locks a resource name in its
// own temporary directory, though no test writes the resource itself. One object takes the lock,
// and the effect is observed through isLock, a second object or the disk. A foreign lock is just a
// text file put under the lock name. Destroying an object does not free the name, so unlock or
// clearLock has to be called.
class FileLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        path = dir.file("resource");
        lockFile = path + ".lck";
    }
    // A lock file that another process left.
    void makeForeignLock(const std::string& p) { TempDir::writeText(p, "foreign"); }

    TempDir dir;
    std::string path;
    std::string lockFile;
};

TEST_F(FileLockTest, TryLockAndUnlockLeaveNoLockFile)
{
    OsiFileLock lock;
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(OsiFileLock::isLock(path.c_str()));

    ASSERT_TRUE(lock.tryLock(path.c_str()));
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(std::string(lock.lockName()), lockFile);
    EXPECT_TRUE(OsiFileLock::isLock(path.c_str()));
    struct stat status;
    ASSERT_EQ(stat(lockFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_NE(fcntl(lock.descriptor(), F_GETFD) & FD_CLOEXEC, 0) << "not handed to programs we start";

    // Held: neither another object nor this one gets it again.
    OsiFileLock other;
    EXPECT_FALSE(other.tryLock(path.c_str()));
    EXPECT_FALSE(other.isLocked());
    // The lock is not recursive: a second try by the holder returns false, yet the lock it has
    // stays held.
    EXPECT_FALSE(lock.tryLock(path.c_str()));
    EXPECT_TRUE(lock.isLocked());

    lock.unlock();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(OsiFileLock::isLock(path.c_str()));
    EXPECT_FALSE(TempDir::exists(lockFile));
    lock.unlock(); // nothing held: nothing happens

    // An object whose earlier try failed can be used again once the name is free.
    EXPECT_TRUE(other.tryLock(path.c_str()));
    other.unlock();
    EXPECT_FALSE(TempDir::exists(lockFile));
}

TEST_F(FileLockTest, LockGivesUpAfterItsTriesAndLeavesAForeignLock)
{
    makeForeignLock(lockFile);
    OsiFileLock lock;
    EXPECT_FALSE(lock.lock(path.c_str(), 1, 3));
    // A try count of zero or less, or a negative wait, must also end with false instead of looping
    // without end.
    EXPECT_FALSE(lock.lock(path.c_str(), 1, 0));
    EXPECT_FALSE(lock.lock(path.c_str(), 1, -5));
    EXPECT_FALSE(lock.lock(path.c_str(), -1, 2));
    EXPECT_FALSE(lock.isLocked());
    // This object never got the lock, so unlock must not delete the file. The seven bytes checked
    // next are the text "foreign".
    lock.unlock();
    EXPECT_EQ(TempDir::readFile(lockFile).size(), 7u) << "the foreign lock is untouched";
}

TEST_F(FileLockTest, LockWaitsUntilTheLockIsFree)
{
    makeForeignLock(lockFile);
    std::atomic<bool> started{false};
    std::thread owner([&] {
        // The owner holds back until the main thread is about to call lock. Without this it could
        // clear the file too early, and the first try would succeed without any waiting.
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        OsiFileLock::clearLock(path.c_str());
    });
    OsiFileLock lock;
    started = true;
    // Generous tries: the only thing that matters is that a later try wins.
    const bool locked = lock.lock(path.c_str(), 5, 4000);
    // The join comes before the assertion, because a failed ASSERT leaves the function and
    // destroying a joinable thread terminates the process.
    owner.join();
    ASSERT_TRUE(locked);
    EXPECT_TRUE(OsiFileLock::isLock(path.c_str()));
    lock.unlock();
    EXPECT_FALSE(TempDir::exists(lockFile));
}

TEST_F(FileLockTest, ClearLockRemovesAForeignLock)
{
    makeForeignLock(lockFile);
    EXPECT_TRUE(OsiFileLock::isLock(path.c_str()));
    OsiFileLock::clearLock(path.c_str());
    EXPECT_FALSE(OsiFileLock::isLock(path.c_str()));
    OsiFileLock lock;
    EXPECT_TRUE(lock.tryLock(path.c_str()));
    lock.unlock();
    OsiFileLock::clearLock(path.c_str()); // nothing there: harmless
}

TEST_F(FileLockTest, ALockOnDescriptorZeroIsStillReleased)
{
    const int savedInput = dup(0);
    ASSERT_GE(savedInput, 0);
    // POSIX hands out the lowest free descriptor, so with 0 closed the lock file is opened as 0.
    // Code that took only positive descriptors as held would leave the file behind.
    ASSERT_EQ(close(0), 0);
    OsiFileLock lock;
    const bool locked = lock.tryLock(path.c_str());
    const int descriptor = lock.descriptor();
    lock.unlock();
    const bool left = TempDir::exists(lockFile);
    // Standard input is restored before any assertion, since a failed ASSERT returns at once and
    // would leave the test process without it. The results are kept in locals for that reason.
    dup2(savedInput, 0);
    close(savedInput);

    ASSERT_TRUE(locked);
    EXPECT_EQ(descriptor, 0);
    EXPECT_FALSE(left) << "unlock must remove a lock held on descriptor 0";
}

TEST_F(FileLockTest, ASecondLockReleasesTheFirst)
{
    const std::string second = dir.file("second");
    OsiFileLock lock;
    ASSERT_TRUE(lock.tryLock(path.c_str()));
    // Taking a new path succeeds while the first is held, and the first lock file is removed as
    // part of it.
    ASSERT_TRUE(lock.tryLock(second.c_str()));
    EXPECT_FALSE(OsiFileLock::isLock(path.c_str())) << "no orphaned lock file";
    EXPECT_TRUE(OsiFileLock::isLock(second.c_str()));
    lock.unlock();
    EXPECT_FALSE(OsiFileLock::isLock(second.c_str()));
}

TEST_F(FileLockTest, AFailedLockKeepsTheLockHeld)
{
    const std::string taken = dir.file("taken");
    makeForeignLock(taken + ".lck");
    OsiFileLock lock;
    ASSERT_TRUE(lock.tryLock(path.c_str()));
    // The held lock may be given up only after the new one is obtained: this try fails, and the
    // object still names and owns the first lock.
    EXPECT_FALSE(lock.tryLock(taken.c_str()));
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(std::string(lock.lockName()), lockFile);
    lock.unlock();
    EXPECT_FALSE(OsiFileLock::isLock(path.c_str()));
    EXPECT_TRUE(OsiFileLock::isLock(taken.c_str())) << "someone else's lock is never removed by unlock";
}

TEST_F(FileLockTest, ALockNotUnlockedStaysOnDisk)
{
    int descriptor = -1;
    {
        OsiFileLock lock;
        ASSERT_TRUE(lock.tryLock(path.c_str()));
        descriptor = lock.descriptor();
    }
    EXPECT_TRUE(OsiFileLock::isLock(path.c_str()));
    // fcntl returns -1 for a closed descriptor. The check stands before the next tryLock, which
    // could open a file under the same number.
    EXPECT_EQ(fcntl(descriptor, F_GETFD), -1) << "the descriptor is not leaked";
    OsiFileLock other;
    EXPECT_FALSE(other.tryLock(path.c_str()));
    OsiFileLock::clearLock(path.c_str());
    EXPECT_TRUE(other.tryLock(path.c_str()));
    other.unlock();
}

TEST_F(FileLockTest, ALockInAMissingDirectoryFails)
{
    OsiFileLock lock;
    // The parent directory does not exist, so the lock file cannot be created, and locking must
    // not create the directories.
    EXPECT_FALSE(lock.tryLock(dir.file("no/such/dir").c_str()));
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(OsiFileLock::isLock(dir.file("no/such/dir").c_str()));
}

} // namespace
