/*
 * Checks how OsiFilePath cuts a path into drive, directory, name and extension and joins the parts
 * again, and how path text is folded into a list of directories. One table drives the splitting
 * cases through construction, copying and reuse of an object. The directory list tests feed
 * several paths into the same list, so their steps build on one another and can't be reordered.
 * Tests that change HOME run on PathFixture, which restores it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cofile.h"
#include "path_fixture.h"

namespace {

struct SplitCase
{
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
    const char* joined; // with the drive
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in messages. The
// null check is needed because one case has a null path, which must not be streamed as a C string.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << (c.path ? c.path : "(null)");
}

class Split : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(Split, IntoDriveDirectoryNameAndExtension)
{
    const SplitCase c = GetParam();
    OsiFilePath path(c.path);
    EXPECT_EQ(path.drive, c.drive);
    EXPECT_EQ(path.directory, c.directory);
    EXPECT_EQ(path.name, c.name);
    EXPECT_EQ(path.extension, c.extension);
    string_ext<char> joined;
    path.join(joined, true);
    EXPECT_EQ(joined, c.joined);
    path.join(joined, false);
    // Without the drive, the expected text is the joined one minus the drive's length: "C:/My
    // Files/readme.txt" loses two characters and becomes "/My Files/readme.txt".
    EXPECT_EQ(joined, std::string(c.joined).substr(path.drive.size()));

    OsiFilePath copy(path);
    EXPECT_EQ(copy.name, c.name);
    // All four parts start out filled, so a part that split failed to reset would show: for
    // ".profile" the drive must go from "x:" to empty and the extension from ".w" to empty.
    OsiFilePath reused("x:/y/z.w");
    reused.split(c.path);
    EXPECT_EQ(reused.drive, c.drive);
    EXPECT_EQ(reused.extension, c.extension);
}

// Text in leading quotes ends at the closing quote, but a quote further on stays in the name. The
// last dot starts the extension unless it is also the first character of the name. A "~" ends the
// directory as a slash does, so "a~b" gives "a~" and "b". A null path splits like an empty one.
INSTANTIATE_TEST_SUITE_P(
    Paths, Split,
    ::testing::Values(
        SplitCase{"/usr/lib/libx.dylib", "", "/usr/lib/", "libx", ".dylib", "/usr/lib/libx.dylib"},
        SplitCase{"\"C:/My Files/readme.txt\"", "C:", "/My Files/", "readme", ".txt", "C:/My Files/readme.txt"},
        SplitCase{" \"/x/a.txt\" tail", "", "/x/", "a", ".txt", "/x/a.txt"},
        SplitCase{".profile", "", "", ".profile", "", ".profile"},
        SplitCase{"archive.tar.gz", "", "", "archive.tar", ".gz", "archive.tar.gz"},
        SplitCase{"~/notes", "", "~/", "notes", "", "~/notes"},
        SplitCase{"a~b", "", "a~", "b", "", "a~b"},
        SplitCase{"a/b:c/d.txt", "a/b:", "c/", "d", ".txt", "a/b:c/d.txt"},
        SplitCase{"dir/", "", "dir/", "", "", "dir/"},
        SplitCase{"noext\"", "", "", "noext\"", "", "noext\""},
        SplitCase{"/", "", "/", "", "", "/"},
        SplitCase{"", "", "", "", "", ""},
        SplitCase{nullptr, "", "", "", "", ""}));

TEST(Split, LongPathsAreKeptWhole)
{
    // 40 levels of 201 characters make 8040, more than the 4096 bytes of PATH_MAX on Linux, so a
    // fixed buffer of that size would cut the path short.
    std::string directory;
    for (int i = 0; i < 40; ++i)
        directory += "/" + std::string(200, 'd');
    const std::string path = directory + "/file.ext";
    OsiFilePath split(path.c_str());
    EXPECT_EQ(split.directory, directory + "/");
    EXPECT_EQ(split.name, "file");
    string_ext<char> joined;
    split.join(joined, true);
    EXPECT_EQ(joined, path);
}

TEST(FileNameFromPath, TakesTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(OsiFileNameFromPath("dir/file.txt").value(), "file.txt");
    EXPECT_EQ(OsiFileNameFromPath("a\\b/c.txt").value(), "b/c.txt"); // the backslash is looked for first
    EXPECT_EQ(OsiFileNameFromPath("plain").value(), "plain");
    EXPECT_EQ(OsiFileNameFromPath("dir/").value(), "");
    EXPECT_TRUE(OsiFileNameFromPath(nullptr).empty());
    OsiFileNameFromPath copy = OsiFileNameFromPath("/x/y");
    EXPECT_STREQ(copy.c_str(), "y");
}

TEST(PathFromFile, IsTheDriveAndDirectory)
{
    EXPECT_EQ(OsiPathFromFile("/usr/lib/libx.so"), "/usr/lib/");
    EXPECT_EQ(OsiPathFromFile("C:/a/b.txt"), "C:/a/");
    EXPECT_EQ(OsiPathFromFile("file"), "");
    EXPECT_EQ(OsiPathFromFile(nullptr), "");
}

std::vector<std::string> entries(const OsiDirectoryList& list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

using Entries = std::vector<std::string>;

TEST(DirectoryList, IsExtendedInPlace)
{
    // A leading slash empties the list first, "../" drops the last entry, and other text is added
    // at the end. Empty text leaves the list as it was. The result is true in the steps where "./"
    // or "../" was resolved.
    OsiFilePath path;
    OsiDirectoryList list;
    EXPECT_FALSE(path.buildDirectoryList(list, "/Users/a"));
    EXPECT_EQ(entries(list), (Entries{"Users", "a"}));
    EXPECT_TRUE(path.buildDirectoryList(list, "../b/"));
    EXPECT_EQ(entries(list), (Entries{"Users", "b"}));
    EXPECT_TRUE(path.buildDirectoryList(list, "./c//d/"));
    EXPECT_EQ(entries(list), (Entries{"Users", "b", "c", "d"}));
    EXPECT_FALSE(path.buildDirectoryList(list, "/x"));
    EXPECT_EQ(entries(list), (Entries{"x"}));
    EXPECT_FALSE(path.buildDirectoryList(list, ""));
    EXPECT_EQ(entries(list), (Entries{"x"}));
    EXPECT_FALSE(path.buildDirectoryList(list, "///"));
    EXPECT_TRUE(list.empty());
}

TEST(DirectoryList, NavigationOnlyCountsAtTheStartOfAnEntry)
{
    OsiFilePath path;
    OsiDirectoryList list;
    EXPECT_FALSE(path.buildDirectoryList(list, ".cache/x/"));
    EXPECT_EQ(entries(list), (Entries{".cache", "x"}));
    list.clear();
    // There is no entry left to drop, yet the navigation still counts, so the result is true.
    EXPECT_TRUE(path.buildDirectoryList(list, "../../"));
    EXPECT_TRUE(list.empty());
    // The final ".." has no slash after it and is therefore kept as an entry, and the result stays
    // false.
    EXPECT_FALSE(path.buildDirectoryList(list, "a/b../c./.."));
    EXPECT_EQ(entries(list), (Entries{"a", "b..", "c.", ".."}));
    list.clear();
    // "a" is added, "./" is skipped, "b" is added and dropped again by "../", then "c" follows.
    EXPECT_TRUE(path.buildDirectoryList(list, "a/./b/../c"));
    EXPECT_EQ(entries(list), (Entries{"a", "c"}));
}

class DirectoryListHome : public PathFixture
{
};

TEST_F(DirectoryListHome, LeadingTildeReplacesTheListWithHome)
{
    OsiFilePath path;
    OsiDirectoryList list{"old"};
    // The slash at the end of HOME and the doubled one after the tilde must not produce empty
    // entries.
    setenv("HOME", "/home/someone/", 1);
    EXPECT_TRUE(path.buildDirectoryList(list, "~//docs/x"));
    EXPECT_EQ(entries(list), (Entries{"home", "someone", "docs", "x"}));

    // Without HOME the tilde adds nothing, but the four entries of the step before are still
    // cleared.
    unsetenv("HOME");
    EXPECT_TRUE(path.buildDirectoryList(list, "~/docs"));
    EXPECT_EQ(entries(list), (Entries{"docs"}));

    // "~" alone or inside an entry is an ordinary character.
    list.clear();
    EXPECT_FALSE(path.buildDirectoryList(list, "~"));
    EXPECT_EQ(entries(list), (Entries{"~"}));
}

TEST_F(DirectoryListHome, HomeBeginningWithTildeIsNotExpandedAgain)
{
    OsiFilePath path;
    OsiDirectoryList list;
    // Expanding the result again would bring in the same "~/" each time and never finish.
    setenv("HOME", "~/loop", 1);
    EXPECT_TRUE(path.buildDirectoryList(list, "~/x"));
    EXPECT_EQ(entries(list), (Entries{"~", "loop", "x"}));
}

} // namespace
