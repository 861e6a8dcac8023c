// Opening a document: a stub opener records what it was given. The real
// desktop opener is never run here.
#include "cofileutil.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kwtest::TempDir;

namespace {

// A descriptor the test opens without close-on-exec; the opener must not
// see it.
constexpr int kHostDescriptor = 57;

// Installs a shell script as the document opener for each test and puts the default back
// afterwards. The script runs apart from the test, so a test calls openHtmlFile first and then
// waits in awaitRecord for the file the script writes.
class OpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        record = dir.file("record");
        // The space in the name is deliberate: the opener's own path must also be used whole and
        // not split into words.
        stub = dir.file("opener stub");
        // The count of arguments, each argument in brackets, and whether the
        // host's descriptor was inherited; renamed into place when complete.
        TempDir::writeText(stub, "#!/bin/sh\n"
                                 "out='" + record + "'\n"
                                 "{\n"
                                 "  echo \"$#\"\n"
                                 "  for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
                                 "  if [ -e /proc/$$/fd/" + std::to_string(kHostDescriptor) + " ]; then echo inherited; else echo closed; fi\n"
                                 "} > \"$out.part\"\n"
                                 "mv \"$out.part\" \"$out\"\n");
        ASSERT_EQ(chmod(stub.c_str(), 0700), 0);
        ASSERT_TRUE(setDocumentOpener(stub.c_str()));
        const int f = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(f, 0);
        // dup2 leaves close-on-exec off on the new descriptor, so number 57 would survive into the
        // stub unless the launching code closes it.
        ASSERT_EQ(dup2(f, kHostDescriptor), kHostDescriptor);
        close(f);
    }
    void TearDown() override
    {
        close(kHostDescriptor);
        // The opener is a process-wide setting, and null restores the default, so the next user
        // does not get a deleted stub.
        setDocumentOpener(nullptr);
    }

    // What the stub recorded, once it has run (empty after 20 s).
    std::vector<std::string> awaitRecord()
    {
        // The limit is 2000 waits of 10 ms. The stub renames its finished output into place, so
        // once the file exists it is complete.
        for (int i = 0; i < 2000 && !TempDir::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Removing the record makes the next case wait for its own run instead of reading this one
        // again.
        unlink(record.c_str());
        return lines;
    }
    static bool noChildLeft()
    {
        int status;
        // Only -1 with ECHILD means there is no child at all. A running child would give 0, and a
        // zombie would give its process id.
        return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
    }

    TempDir dir;
    std::string record;
    std::string stub;
};

TEST_F(OpenerTest, PassesTheDocumentAsExactlyOneArgument)
{
    struct Case
    {
        std::string path;
        std::string argument;
    };
    // Shell characters, spaces and addresses must arrive unchanged. A leading dash gets "./" in
    // front so that the opener cannot take the name for an option: "--help" becomes "./--help".
    // The longest path here, 1023 characters, still passes.
    const std::vector<Case> cases = {
        {"/tmp/My Documents/it's here; $(echo no).html", "/tmp/My Documents/it's here; $(echo no).html"},
        {"relative page.html", "relative page.html"},
        {"-n.html", "./-n.html"},
        {"--help", "./--help"},
        {"https://example.invalid/a?b=1&c=2", "https://example.invalid/a?b=1&c=2"},
        {std::string(1023, 'a'), std::string(1023, 'a')},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(openHtmlFile(c.path.c_str())) << c.path;
        EXPECT_TRUE(noChildLeft()) << "the opener is not our child and leaves no zombie";
        const std::vector<std::string> lines = awaitRecord();
        // Three lines are the argument count, the one argument and the descriptor state, for
        // example 1, [./-n.html] and closed. A path split at its spaces would add lines.
        ASSERT_EQ(lines.size(), 3u) << c.path;
        EXPECT_EQ(lines[0], "1");
        EXPECT_EQ(lines[1], "[" + c.argument + "]");
        EXPECT_EQ(lines[2], "closed") << "the opener inherits no descriptor of ours";
        EXPECT_TRUE(noChildLeft());
    }
}

TEST_F(OpenerTest, RefusesWhatItCannotPassWhole)
{
    EXPECT_FALSE(openHtmlFile(nullptr));
    EXPECT_FALSE(openHtmlFile(""));
    EXPECT_FALSE(openHtmlFile(std::string(1024, 'a').c_str())) << "never cut to a shorter path";
    // This path is already 1024 characters long, and the "./" prefix would make it 1026.
    EXPECT_FALSE(openHtmlFile(("-" + std::string(1023, 'a')).c_str()));
    EXPECT_TRUE(noChildLeft());
    EXPECT_FALSE(TempDir::exists(record));
}

TEST_F(OpenerTest, AMissingOpenerIsHarmless)
{
    ASSERT_TRUE(setDocumentOpener(dir.file("no such opener").c_str()));
    // True means that the launch was handed over, not that a program ran: a failed exec is not
    // reported to the caller.
    EXPECT_TRUE(openHtmlFile("/tmp/page.html"));
    EXPECT_TRUE(noChildLeft());
}

TEST_F(OpenerTest, TheOpenerIsAnAbsolutePath)
{
    EXPECT_EQ(std::string(documentOpener()), stub);
    // A bare name or a relative path is refused, and the opener set before stays in force.
    EXPECT_FALSE(setDocumentOpener("xdg-open"));
    EXPECT_FALSE(setDocumentOpener("bin/xdg-open"));
    EXPECT_EQ(std::string(documentOpener()), stub);
    EXPECT_TRUE(setDocumentOpener(nullptr));
    EXPECT_EQ(std::string(documentOpener()), "/usr/bin/xdg-open");
    // The stub is installed again so that the next call has something to change: the empty string,
    // like null, brings back the default.
    EXPECT_TRUE(setDocumentOpener(stub.c_str()));
    EXPECT_TRUE(setDocumentOpener(""));
    EXPECT_EQ(std::string(documentOpener()), "/usr/bin/xdg-open");
}

} // namespace
