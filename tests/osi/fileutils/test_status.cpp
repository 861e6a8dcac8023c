// File status records and the directory object.
#include "cofileutil.h"

#include "cofilepath.h"
#include "cofilestream.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using kwtest::TempDir;

namespace {

// Checks file status records and the directory object against a five-byte file with mode 0640. A
// status record can be used as a struct stat, so tests read its fields directly or compare it with
// zeros, which is what a constructor leaves when it cannot read a status. OsiDirFileStatus adds
// the path to the record, and OsiDir holds a directory path with its status and looks up or
// touches files by name. Constructing from a bad input gives zeros, whereas a failed statusOf on a
// filled record keeps the old values.
bool allZeros(const struct stat& record)
{
    struct stat zeros;
    std::memset(&zeros, 0, sizeof zeros);
    // memcmp also compares padding bytes, so this holds only if the whole record was cleared, not
    // just its named fields.
    return std::memcmp(&record, &zeros, sizeof zeros) == 0;
}

std::string currentDirectory()
{
    // With a null buffer and size 0, glibc allocates the result and the caller frees it. On
    // failure the pointer is null, the result is empty, and free accepts the null.
    char* cwd = getcwd(nullptr, 0);
    std::string result = cwd ? cwd : "";
    std::free(cwd);
    return result;
}

class FileStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        file = dir.file("data.bin");
        TempDir::writeText(file, "12345");
        // The mode is set explicitly because the umask would otherwise decide part of it.
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    }
    TempDir dir;
    std::string file;
};

TEST_F(FileStatusTest, ReadsTheStatusOfAPathOrLeavesZeros)
{
    EXPECT_TRUE(allZeros(OsiFileStatus()));
    // The cast picks the path constructor; a bare nullptr would fit the stream pointer one too.
    EXPECT_TRUE(allZeros(OsiFileStatus(static_cast<const char*>(nullptr))));
    EXPECT_TRUE(allZeros(OsiFileStatus(dir.file("missing").c_str())));

    const OsiFileStatus status(file.c_str());
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(status.st_size, 5);
    const OsiFileStatus copy(status);
    EXPECT_EQ(std::memcmp(&copy, &status, sizeof(struct stat)), 0);
}

TEST_F(FileStatusTest, TakesTheStatusOfAStreamByItsFileName)
{
    OsiFileStream stream(file.c_str(), "rb");
    ASSERT_TRUE(stream.isOpen());
    EXPECT_EQ(OsiFileStatus(stream).st_size, 5);
    EXPECT_EQ(OsiFileStatus(&stream).st_size, 5);

    OsiFileStatus status;
    EXPECT_TRUE(status.statusOf(stream));
    // Equal inode numbers show that the stream's name led to the same file as the path did.
    EXPECT_EQ(status.st_ino, OsiFileStatus(file.c_str()).st_ino);

    // A stream without a name, and no stream at all.
    const OsiFileStream unnamed;
    EXPECT_TRUE(allZeros(OsiFileStatus(unnamed)));
    EXPECT_TRUE(allZeros(OsiFileStatus(static_cast<const OsiFileStream*>(nullptr))));
    OsiFileStatus kept(file.c_str());
    EXPECT_FALSE(kept.statusOf(unnamed));
    EXPECT_FALSE(kept.statusOf(static_cast<const OsiFileStream*>(nullptr)));
    EXPECT_EQ(kept.st_size, 5) << "a failed read leaves the record as it was";
}

TEST_F(FileStatusTest, DirFileStatusKeepsThePath)
{
    const OsiDirFileStatus status(file.c_str());
    EXPECT_EQ(status.path, file);
    EXPECT_EQ(status.st_size, 5);

    const OsiDirFileStatus none(static_cast<const char*>(nullptr));
    EXPECT_TRUE(none.path.empty());
    EXPECT_TRUE(allZeros(none));

    const OsiDirFileStatus missing(dir.file("missing").c_str());
    // The path is stored even when its status cannot be read, so a filled path does not prove that
    // the file exists.
    EXPECT_EQ(missing.path, dir.file("missing"));
    EXPECT_TRUE(allZeros(missing));

    OsiFileStream stream(file.c_str(), "rb");
    const OsiDirFileStatus fromStream(&stream);
    EXPECT_EQ(fromStream.path, file);
    EXPECT_EQ(fromStream.st_size, 5);
    const OsiDirFileStatus fromNull(static_cast<const OsiFileStream*>(nullptr));
    EXPECT_TRUE(fromNull.path.empty());

    OsiDirFileStatus changed(file.c_str());
    changed.fileAndPath(nullptr);
    EXPECT_EQ(changed.path, file) << "null changes nothing";
    // A new path replaces both parts together: the record now describes a directory, not the file
    // from before.
    changed.fileAndPath(dir.path().c_str());
    EXPECT_EQ(changed.path, dir.path());
    EXPECT_TRUE(S_ISDIR(changed.st_mode));
}

TEST_F(FileStatusTest, DefaultDirectoryIsTheCurrentOneWithZeroStatus)
{
    const OsiDir here;
    EXPECT_EQ(std::string(here.path()), currentDirectory());
    // The default constructor fills in the path but reads no status, unlike construction from a
    // path.
    EXPECT_TRUE(allZeros(here.directoryStatus()));

    const OsiDir copy(here);
    EXPECT_EQ(copy.path(), here.path());
}

TEST_F(FileStatusTest, DirectoryFromAPath)
{
    const OsiDir tmp(dir.path().c_str());
    EXPECT_EQ(std::string(tmp.path()), dir.path());
    EXPECT_TRUE(S_ISDIR(tmp.directoryStatus().st_mode));

    const OsiDir none(static_cast<const char*>(nullptr));
    EXPECT_TRUE(none.path().empty());
    EXPECT_TRUE(allZeros(none.directoryStatus()));

    OsiDir d;
    EXPECT_FALSE(d.directory(nullptr));
    EXPECT_FALSE(d.directory(dir.file("missing").c_str()));
    // A failed call with a path still stores that path, so callers must go by the return value.
    // The object stays usable, as the next call shows.
    EXPECT_EQ(std::string(d.path()), dir.file("missing"));
    EXPECT_TRUE(d.directory(dir.path().c_str()));
    EXPECT_TRUE(S_ISDIR(d.directoryStatus().st_mode));
}

TEST_F(FileStatusTest, StatusOfANameIsNotResolvedAgainstTheDirectory)
{
    const OsiDir tmp(dir.path().c_str());
    EXPECT_EQ(tmp.status(file.c_str()).st_size, 5);
    // data.bin does exist in the directory that tmp names, but a relative name is resolved by the
    // process's current directory.
    EXPECT_TRUE(allZeros(tmp.status("data.bin"))) << "looked up in the current directory, not in the object's";
    EXPECT_TRUE(allZeros(tmp.status(nullptr)));
}

TEST_F(FileStatusTest, TouchTimeSetsBothTimes)
{
    const OsiDir tmp(dir.path().c_str());
    // The two times differ so that swapping them would be noticed. They are passed as variables,
    // and the checks after the call confirm that touchTime leaves them unchanged.
    long accessTime = 1000000000;
    long modificationTime = 1234567890;
    ASSERT_TRUE(tmp.touchTime(file.c_str(), accessTime, modificationTime));
    EXPECT_EQ(accessTime, 1000000000);
    EXPECT_EQ(modificationTime, 1234567890);
    const OsiFileStatus status = tmp.status(file.c_str());
    EXPECT_EQ(status.st_atime, 1000000000);
    EXPECT_EQ(status.st_mtime, 1234567890);

    EXPECT_FALSE(tmp.touchTime(dir.file("missing").c_str(), accessTime, modificationTime));
    EXPECT_FALSE(TempDir::exists(dir.file("missing"))) << "touching never creates";
    EXPECT_FALSE(tmp.touchTime(nullptr, accessTime, modificationTime));
}

} // namespace
