// Whole-file copies.
#include "cofileutil.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using kwtest::TempDir;

namespace {

// Copies whole files inside a temporary directory and compares bytes and permission bits
// afterwards. The fixture hands each test a source and a destination path, and the test writes
// whatever must exist there. Constructing OsiFileCopy with both paths is the whole request, so
// files and modes have to be ready before that line. The test then asks succeeded() and looks at
// the disk itself, often at the source as well, because a refused copy must leave it unchanged.
std::vector<uint8_t> pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // The i / 4096 term keeps blocks apart: 131 * 4096 is a multiple of 256, so the first term
    // alone would repeat in every block. Byte 0 is 1 and byte 4096 is 8, so a swapped or repeated
    // block shows up.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 131 + i / 4096 * 7 + 1) & 0xff);
    return bytes;
}

mode_t modeOf(const std::string& path)
{
    struct stat status;
    // The mask drops the file type bits. A failed stat gives 0, which equals none of the modes
    // expected here, so a missing file fails the comparison.
    return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

class FileCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        source = dir.file("source.bin");
        destination = dir.file("copy.bin");
    }
    TempDir dir;
    std::string source;
    std::string destination;
};

class FileCopySizes : public FileCopyTest, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(FileCopySizes, CopiesEveryByte)
{
    const std::vector<uint8_t> bytes = pattern(GetParam());
    TempDir::writeFile(source, bytes);
    const OsiFileCopy copy(source.c_str(), destination.c_str());
    EXPECT_TRUE(copy.succeeded());
    // This matters most for size 0: copying an empty file must still create the destination.
    ASSERT_TRUE(TempDir::exists(destination));
    EXPECT_EQ(TempDir::readFile(destination), bytes);
    EXPECT_EQ(TempDir::readFile(source), bytes);
}

// The sizes cover the empty file, both sides of one 4096-byte block, and 12293 bytes, which is
// three blocks and a partial one.
INSTANTIATE_TEST_SUITE_P(Sizes, FileCopySizes, ::testing::Values(0, 1, 4095, 4096, 4097, 3 * 4096 + 5));

TEST_F(FileCopyTest, KeepsOnlyTheOwnerPermissions)
{
    struct Case
    {
        mode_t from;
        mode_t to;
    };
    for (const Case& c : {Case{0755, 0700}, Case{0644, 0600}, Case{0400, 0400}, Case{0777, 0700}}) {
        TempDir::writeText(source, "data");
        ASSERT_EQ(chmod(source.c_str(), c.from), 0);
        // Each round needs a destination that does not exist, or the mode left by the previous
        // round could influence the result.
        unlink(destination.c_str());
        const OsiFileCopy copy(source.c_str(), destination.c_str());
        EXPECT_TRUE(copy.succeeded());
        EXPECT_EQ(modeOf(destination), c.to) << std::oct << c.from;
        // After the 0400 round the owner could not write the source again, so write permission
        // comes back before the next writeText.
        ASSERT_EQ(chmod(source.c_str(), 0600), 0);
        chmod(destination.c_str(), 0600);
    }
}

TEST_F(FileCopyTest, ReplacesALongerDestination)
{
    // The old content is longer than the new: any of the 10000 bytes left behind the five copied
    // ones would fail the comparison.
    TempDir::writeFile(destination, pattern(10000));
    ASSERT_EQ(chmod(destination.c_str(), 0666), 0);
    TempDir::writeText(source, "short");
    ASSERT_EQ(chmod(source.c_str(), 0600), 0);
    const OsiFileCopy copy(source.c_str(), destination.c_str());
    EXPECT_TRUE(copy.succeeded());
    EXPECT_EQ(TempDir::readFile(destination), std::vector<uint8_t>({'s', 'h', 'o', 'r', 't'}));
    // The existing destination was 0666, so its wider permissions must be narrowed to those of the
    // source.
    EXPECT_EQ(modeOf(destination), 0600u);
}

TEST_F(FileCopyTest, ACopyOntoTheSourceLeavesItIntact)
{
    const std::vector<uint8_t> bytes = pattern(5000);
    TempDir::writeFile(source, bytes);
    ASSERT_EQ(chmod(source.c_str(), 0644), 0);
    const std::string hardLink = dir.file("hard");
    const std::string softLink = dir.file("soft");
    ASSERT_EQ(link(source.c_str(), hardLink.c_str()), 0);
    ASSERT_EQ(symlink(source.c_str(), softLink.c_str()), 0);
    // These are four names for one file. The hard link and the "/./" spelling differ from the
    // source as text, so comparing path strings would not recognise them, and opening one for
    // truncation would empty the source.
    for (const std::string& target : {source, hardLink, softLink, dir.path() + "/./source.bin"}) {
        const OsiFileCopy copy(source.c_str(), target.c_str());
        EXPECT_FALSE(copy.succeeded()) << target;
        EXPECT_EQ(TempDir::readFile(source), bytes) << target;
        EXPECT_EQ(modeOf(source), 0644u) << target;
    }
}

TEST_F(FileCopyTest, DoesNothingWithoutASource)
{
    TempDir::writeText(source, "data");
    const OsiFileCopy noSource(nullptr, destination.c_str());
    EXPECT_FALSE(noSource.succeeded());
    const OsiFileCopy noDestination(source.c_str(), nullptr);
    EXPECT_FALSE(noDestination.succeeded());
    const OsiFileCopy missing(dir.file("missing").c_str(), destination.c_str());
    EXPECT_FALSE(missing.succeeded());
    // Covers both the null and the missing source: the source has to be found before the
    // destination is created.
    EXPECT_FALSE(TempDir::exists(destination)) << "no destination without a source";

    const OsiFileCopy nowhere(source.c_str(), dir.file("missing/copy").c_str());
    EXPECT_FALSE(nowhere.succeeded());
    EXPECT_EQ(TempDir::readFile(source).size(), 4u);
}

} // namespace
