/*
 * Exercises the objects that change, remember and search from a working directory. An
 * OsiWorkingDir that is given a usable path moves the whole process there until it is destroyed;
 * one without a path records where the process is, and its lookups start from that record. Scopes
 * and declaration order therefore matter: nested objects must end in reverse order for the process
 * to get back to its start. The later tests build small trees in the fixture's root and point
 * PATH, HOME or the XDG variables at them to check which candidate a search takes.
 */
#include <gtest/gtest.h>

#include <string>

#include "cofile.h"
#include "path_fixture.h"

namespace {

class WorkingDir : public PathFixture
{
};

TEST_F(WorkingDir, DefaultStandsForTheCurrentDirectory)
{
    OsiWorkingDir here;
    EXPECT_FALSE(here.changed());
    EXPECT_EQ(here.workingDirectory(), currentDirectory());
    EXPECT_EQ(here.previousDirectory(), currentDirectory());
}

TEST_F(WorkingDir, ChangesForItsLifetimeAndNestsInReverseOrder)
{
    const std::string a = makeDirectory("a");
    const std::string b = makeDirectory("b");
    const std::string start = currentDirectory();
    {
        OsiWorkingDir first(a.c_str());
        EXPECT_TRUE(first.changed());
        EXPECT_EQ(first.workingDirectory(), a);
        EXPECT_EQ(first.previousDirectory(), start);
        EXPECT_EQ(currentDirectory(), a);
        {
            // The relative path is resolved from a, where the first object has put the process.
            // workingDirectory keeps the text as it was given, while currentDirectory reports the
            // resolved path.
            OsiWorkingDir second("../b");
            EXPECT_TRUE(second.changed());
            EXPECT_EQ(second.workingDirectory(), "../b");
            EXPECT_EQ(currentDirectory(), b);
        }
        EXPECT_EQ(currentDirectory(), a);
    }
    EXPECT_EQ(currentDirectory(), start);
}

TEST_F(WorkingDir, FailedChangeStandsForTheCurrentDirectory)
{
    const std::string start = currentDirectory();
    // A missing directory, a null path and an empty one fail alike: the process stays where it is,
    // and the object reports that directory as its own.
    for (const char* path : {"/nonexistent/osi", static_cast<const char*>(nullptr), ""}) {
        OsiWorkingDir failed(path);
        EXPECT_FALSE(failed.changed());
        EXPECT_EQ(failed.workingDirectory(), start);
        EXPECT_EQ(currentDirectory(), start);
    }
    EXPECT_EQ(currentDirectory(), start);
}

TEST_F(WorkingDir, RestoresADirectoryDeeperThanPathMax)
{
    // Build a directory whose path is longer than 4096 bytes, one level at
    // a time (chdir takes each relative step).
    OsiWorkingDir top(root.c_str());
    const std::string level(200, 'L');
    // Each level adds 201 bytes with its slash, so 25 levels add 5025 to the length of root. The
    // name itself stays at 200 because Linux file systems commonly limit one component to 255
    // bytes.
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(mkdir(level.c_str(), 0755), 0);
        ASSERT_EQ(chdir(level.c_str()), 0);
    }
    const std::string deep = currentDirectory();
    ASSERT_GT(deep.size(), 4096u);
    {
        OsiWorkingDir here;
        EXPECT_EQ(here.previousDirectory(), deep);
        OsiWorkingDir away(root.c_str());
        EXPECT_TRUE(away.changed());
        EXPECT_EQ(away.previousDirectory(), deep);

        OsiFilePath relative("../x.txt");
        string_ext<char> absolute;
        EXPECT_TRUE(relative.joinAbsolute(absolute));
        // Resolved from root, "../" drops root's last component: with a root of "/tmp/osi_path_ab"
        // the result is "/tmp/x.txt".
        EXPECT_EQ(absolute, root.substr(0, root.rfind('/')) + "/x.txt");
    }
    // On Linux a single chdir with an absolute path this long fails with ENAMETOOLONG, so getting
    // back here takes more than one plain call with the recorded path.
    EXPECT_EQ(currentDirectory(), deep);
    OsiFilePath name("n.txt");
    string_ext<char> absolute;
    name.joinAbsolute(absolute);
    EXPECT_EQ(absolute, deep + "/n.txt");
}

TEST_F(WorkingDir, JoinAbsoluteAgainstTheCurrentDirectory)
{
    const std::string a = makeDirectory("a");
    OsiWorkingDir inA(a.c_str());
    string_ext<char> output;

    OsiFilePath up("../b/f.txt");
    // The path is worked out as text: directory b was never made. As with the directory lists, the
    // result is true when "./" or "../" was resolved, so a plain name gives false although its
    // output is complete.
    EXPECT_TRUE(up.joinAbsolute(output));
    EXPECT_EQ(output, root + "/b/f.txt");

    OsiFilePath plain("f.txt");
    EXPECT_FALSE(plain.joinAbsolute(output));
    EXPECT_EQ(output, a + "/f.txt");

    OsiFilePath absolute("/etc/./hosts");
    EXPECT_TRUE(absolute.joinAbsolute(output));
    EXPECT_EQ(output, "/etc/hosts");

    OsiFilePath drive("D:sub/g");
    EXPECT_FALSE(drive.joinAbsolute(output)); // the drive is not used
    EXPECT_EQ(output, a + "/sub/g");
}

TEST_F(WorkingDir, TestPathNeedsAnExistingPath)
{
    makeFile("here.txt");
    OsiWorkingDir dir;
    // The preset text shows that a failed testPath leaves its output alone, unlike
    // findAbsoluteFilePath, which empties it when a relative name isn't found.
    string_ext<char> output = "unchanged";
    EXPECT_FALSE(dir.testPath("missing.txt", root.c_str(), output));
    EXPECT_EQ(output, "unchanged");
    EXPECT_FALSE(dir.testPath(nullptr, root.c_str(), output));
    EXPECT_TRUE(dir.testPath("here.txt", root.c_str(), output));
    EXPECT_EQ(output, root + "/here.txt");
    // A null directory makes the name relative to "/", so this relies on /tmp, which the fixture
    // needs anyway.
    EXPECT_TRUE(dir.testPath("tmp", nullptr, output));
    EXPECT_EQ(output, "/tmp");
}

TEST_F(WorkingDir, FindAbsoluteFilePathRelativeToTheWorkingDirectory)
{
    makeDirectory("a");
    makeDirectory("a/b");
    makeFile("a/b/c.txt");
    const std::string a = root + "/a";
    // The order counts: the process enters a, the second object records it, and the third moves
    // the process away again. The lookup of "b/c.txt" can then succeed only through the recorded
    // directory.
    OsiWorkingDir inA(a.c_str());
    OsiWorkingDir recorded;
    OsiWorkingDir back(startDirectory.c_str()); // the object's directory counts, not the process's
    string_ext<char> output;
    EXPECT_TRUE(recorded.findAbsoluteFilePath(output, "b/c.txt", false));
    EXPECT_EQ(output, a + "/b/c.txt");
    EXPECT_FALSE(recorded.findAbsoluteFilePath(output, "b/missing.txt", false));
    EXPECT_EQ(output, "");
    EXPECT_FALSE(recorded.findAbsoluteFilePath(output, nullptr, true));
}

TEST_F(WorkingDir, AbsoluteNamesNeverSearchPath)
{
    const std::string bin = makeDirectory("bin");
    makeFile("bin/hosts");
    setenv("PATH", bin.c_str(), 1);
    OsiWorkingDir dir;
    string_ext<char> output;
    // A file called hosts does exist in the only PATH directory, so true here would mean that the
    // absolute name had been cut down to its last part and searched for. The output keeps the name
    // that was tried.
    EXPECT_FALSE(dir.findAbsoluteFilePath(output, "/nonexistent/hosts", true));
    EXPECT_EQ(output, "/nonexistent/hosts");
    EXPECT_TRUE(dir.findAbsoluteFilePath(output, (bin + "/hosts").c_str(), true));
    EXPECT_EQ(output, bin + "/hosts");
}

TEST_F(WorkingDir, PathSearchInOrder)
{
    const std::string one = makeDirectory("one");
    const std::string two = makeDirectory("two");
    const std::string three = makeDirectory("three");
    makeFile("two/tool");
    makeFile("three/tool");
    OsiWorkingDir dir(root.c_str());
    string_ext<char> output;

    // Directory one has no tool, the empty entry tries "/tool", and two comes before three, so
    // two/tool wins. The test needs a machine without a "/tool".
    setenv("PATH", (one + "::" + two + ":" + three).c_str(), 1);
    // With the search flag off, only root is looked at, and the tool isn't directly in it.
    EXPECT_FALSE(dir.findAbsoluteFilePath(output, "tool", false));
    EXPECT_TRUE(dir.findAbsoluteFilePath(output, "tool", true));
    EXPECT_EQ(output, two + "/tool");

    // An empty entry tests "/" followed by the name.
    setenv("PATH", (one + ":").c_str(), 1);
    EXPECT_TRUE(dir.findAbsoluteFilePath(output, "tmp", true));
    EXPECT_EQ(output, "/tmp");

    EXPECT_FALSE(dir.findAbsoluteFilePath(output, "nowhere", true));
    EXPECT_EQ(output, "");
    unsetenv("PATH");
    EXPECT_FALSE(dir.findAbsoluteFilePath(output, "tool", true));
}

TEST_F(WorkingDir, NameWithoutDriveTakesTheWorkingDirectorysDrive)
{
    // A ':' in the working directory makes a "drive" of everything up to it;
    // the pieces still join back into the right path.
    const std::string odd = makeDirectory("d:e");
    makeFile("d:e/f.txt");
    // For a root of "/tmp/osi_path_ab" the drive is "/tmp/osi_path_ab/d:" and the rest is "e". The
    // name "f.txt" has no drive of its own, so it needs that one to end up in the right place.
    OsiWorkingDir dir(odd.c_str());
    string_ext<char> output;
    EXPECT_TRUE(dir.findAbsoluteFilePath(output, "f.txt", false));
    EXPECT_EQ(output, odd + "/f.txt");
}

TEST_F(WorkingDir, ExecFilePathNeedsAnExecutableRegularFile)
{
    const std::string dirs = makeDirectory("dirs");
    const std::string plain = makeDirectory("plain");
    const std::string exec = makeDirectory("exec");
    makeDirectory("dirs/tool", 0755); // a directory with the execute bit
    makeFile("plain/tool", 0644);
    makeFile("exec/tool", 0755);
    // The two unfit candidates come first on purpose: a directory and a file without execute
    // permission. Reaching exec/tool proves that the search passes over both instead of stopping
    // at the first matching name.
    setenv("PATH", (dirs + ":" + plain + ":" + exec).c_str(), 1);

    OsiExecFilePath found("tool");
    EXPECT_EQ(found.value(), exec + "/tool");
    OsiExecFilePath copy(found);
    EXPECT_EQ(copy.value(), exec + "/tool");

    OsiExecFilePath search;
    EXPECT_TRUE(search.empty());
    EXPECT_FALSE(search.findPath("absent"));
    EXPECT_TRUE(search.empty());
    EXPECT_FALSE(search.findPath(nullptr));
    string_ext<char> output = "unchanged";
    EXPECT_FALSE(search.testPath("tool", plain.c_str(), output));
    EXPECT_FALSE(search.testPath("tool", dirs.c_str(), output));
    EXPECT_EQ(output, "unchanged");
    EXPECT_TRUE(search.testPath("tool", exec.c_str(), output));
    unsetenv("PATH");
    EXPECT_FALSE(search.findPath("tool"));
    EXPECT_TRUE(search.empty());
}

TEST_F(WorkingDir, ConfigPathIsMadeOnDemandInTheUsersHome)
{
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", root.c_str(), 1);
    OsiConfigPath first("Tarvex Varsel", false);
    // With XDG_CONFIG_HOME unset the path falls back to .config under HOME. The new root has no
    // .config, so both levels have to be created. A second object must accept the directory that
    // now exists.
    EXPECT_EQ(first.value(), root + "/.config/Tarvex Varsel/");
    struct stat status;
    ASSERT_EQ(stat((root + "/.config/Tarvex Varsel").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    OsiConfigPath second("Tarvex Varsel", false);
    EXPECT_EQ(second.value(), first.value());

    EXPECT_TRUE(OsiConfigPath(nullptr, false).empty());
    // Standard output is captured and dropped here, so that anything printed for the rejected name
    // stays out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(OsiConfigPath("../outside", false).empty());
    testing::internal::GetCapturedStdout();

    setenv("XDG_CONFIG_DIRS", (root + "/etc").c_str(), 1);
    // The true flag selects the machine-wide location, taken from XDG_CONFIG_DIRS instead of the
    // user's home.
    OsiConfigPath machine("Tarvex", true);
    EXPECT_EQ(machine.value(), root + "/etc/Tarvex/");
}

} // namespace
