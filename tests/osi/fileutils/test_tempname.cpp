// Temporary file names.
#include "cofileutil.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using kwtest::TempDir;

namespace {

// Checks that a temporary name is reserved by creating a new, empty file next to a template, and
// that existing entries are never taken over. The number goes between the template's name and its
// extension, and it stays below 10000. Tests construct OsiTemporaryFileName, ask found(), and then
// compare fileName() and the optional output string with the directory. Two tests occupy the
// number range beforehand to force collisions and exhaustion.
class TemporaryNameTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    // The name for a number, as the template data.txt gives it.
    std::string candidate(int number) const
    {
        char name[32];
        // Number 7 gives datatmp00000007.txt, 19 characters, which fits the buffer with its
        // terminator.
        std::snprintf(name, sizeof name, "datatmp%08d.txt", number);
        return dir.file(name);
    }
    size_t entries() const
    {
        size_t n = 0;
        if (DIR* d = opendir(dir.path().c_str())) {
            // Every directory lists "." and "..", so they are left out and an empty directory
            // counts as 0.
            while (dirent* e = readdir(d))
                n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
            closedir(d);
        }
        return n;
    }

    TempDir dir;
};

TEST_F(TemporaryNameTest, CreatesAnEmptyPrivateFileAfterTheTemplate)
{
    const std::string templatePath = dir.file("data.txt");
    // The old text shows that the output is really written: on success it becomes the new name, on
    // failure it is emptied.
    string_ext<char> output = "previous";
    const OsiTemporaryFileName name(templatePath.c_str(), output);
    ASSERT_TRUE(name.found());
    EXPECT_EQ(output, name.fileName());
    const std::regex pattern(dir.path() + "/datatmp0000[0-9]{4}\\.txt");
    EXPECT_TRUE(std::regex_match(std::string(output), pattern)) << output;

    struct stat status;
    ASSERT_EQ(stat(output.c_str(), &status), 0) << "the name is reserved by creating the file";
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_size, 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // Without an extension, and the C generator's seed changes nothing.
    std::srand(1);
    const OsiTemporaryFileName first(dir.file("plain").c_str());
    std::srand(1);
    const OsiTemporaryFileName second(dir.file("plain").c_str());
    ASSERT_TRUE(first.found());
    ASSERT_TRUE(second.found());
    // The first file still exists, so the second call has to settle on another number even after
    // the same seed.
    EXPECT_NE(first.fileName(), second.fileName());
    EXPECT_TRUE(std::regex_match(std::string(first.fileName()), std::regex(dir.path() + "/plaintmp0000[0-9]{4}")));
}

TEST_F(TemporaryNameTest, RefusesTemplatesWithoutAName)
{
    string_ext<char> output = "previous";
    // A template ending in a slash has a directory but no file name to build on, so it is refused
    // before any file is created.
    const OsiTemporaryFileName noName((dir.path() + "/").c_str(), output);
    EXPECT_FALSE(noName.found());
    EXPECT_TRUE(output.empty());
    EXPECT_TRUE(noName.fileName().empty()) << "no name was tried";

    OsiTemporaryFileName name(nullptr);
    EXPECT_FALSE(name.found());
    EXPECT_FALSE(name.createFileName(nullptr));
    EXPECT_EQ(entries(), 0u);
}

TEST_F(TemporaryNameTest, FailsInADirectoryThatDoesNotExist)
{
    string_ext<char> output;
    const OsiTemporaryFileName name(dir.file("missing/data.txt").c_str(), output);
    EXPECT_FALSE(name.found());
    EXPECT_TRUE(output.empty());
}

TEST_F(TemporaryNameTest, NeverTakesAnExistingName)
{
    // Every number but the odd ones below 100 is taken; half of the taken
    // names are links to a file that must not be touched.
    const std::string victim = dir.file("victim");
    TempDir::writeText(victim, "keep");
    std::set<std::string> free;
    for (int n = 0; n < 10000; ++n) {
        const std::string p = candidate(n);
        // The 50 odd numbers below 100 stay free, the 5000 even ones become links, and the 4950
        // other odd ones become files: 7 is free, 8 is a link, 101 is a file. An open that
        // followed a link would reach the victim file.
        if (n < 100 && n % 2 == 1)
            free.insert(p);
        else if (n % 2 == 0)
            ASSERT_EQ(symlink(victim.c_str(), p.c_str()), 0);
        else
            TempDir::writeText(p, "taken");
    }
    for (int call = 0; call < 50; ++call) {
        const OsiTemporaryFileName name(dir.file("data.txt").c_str());
        // Finding nothing is allowed here, since at most 50 of 10000 numbers are free and the
        // tries may run out first. What counts is that a name reported as found was free.
        if (!name.found())
            continue;
        const std::string made = name.fileName();
        EXPECT_EQ(free.count(made), 1u) << made;
        // A name leaves the set once handed out, so getting it a second time would fail the count
        // above.
        free.erase(made);
    }
    EXPECT_EQ(TempDir::readFile(victim), std::vector<uint8_t>({'k', 'e', 'e', 'p'}));
    for (int n = 101; n < 10000; n += 2)
        ASSERT_EQ(TempDir::readFile(candidate(n)).size(), 5u) << candidate(n);
}

TEST_F(TemporaryNameTest, GivesUpWhenEveryNameIsTaken)
{
    for (int n = 0; n < 10000; ++n)
        TempDir::writeText(candidate(n), "taken");
    OsiTemporaryFileName name(dir.file("data.txt").c_str());
    EXPECT_FALSE(name.found());
    // After giving up, fileName() still holds the last candidate, here somebody else's file.
    // Callers must therefore check found() and not whether the name is empty.
    EXPECT_TRUE(TempDir::exists(name.fileName())) << "the last name tried";
    // The count is unchanged, so giving up neither removed an entry nor added one outside the
    // number range.
    EXPECT_EQ(entries(), 10000u);
    for (int n = 0; n < 10000; ++n)
        ASSERT_EQ(TempDir::readFile(candidate(n)).size(), 5u);
}

} // namespace
