/*
 * Gives a test its own directory under /tmp and undoes its process-wide side effects. SetUp
 * records the current directory and four environment variables before the test body runs; TearDown
 * puts them back and then deletes the tree. The make helpers take paths relative to root and
 * return absolute ones, so a nested directory needs its parent made first.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A temporary folder (its real path), with the current directory and the
// environment variables that path resolution reads restored afterwards.
class PathFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char* cwd = getcwd(nullptr, 0);
        ASSERT_NE(cwd, nullptr);
        startDirectory = cwd;
        std::free(cwd);
        char pattern[] = "/tmp/osi_path_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Resolves symbolic links, so that root compares equal to what getcwd reports after a
        // chdir into it.
        char* real = realpath(pattern, nullptr);
        root = real;
        std::free(real);
        for (const char* name : {"HOME", "PATH", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            const char* value = std::getenv(name);
            // The flag keeps an unset variable apart from an empty one, so TearDown knows whether
            // to unset it.
            saved.push_back({name, value ? value : "", value != nullptr});
        }
    }
    void TearDown() override
    {
        for (const Saved& s : saved) {
            if (s.set)
                setenv(s.name.c_str(), s.value.c_str(), 1);
            else
                unsetenv(s.name.c_str());
        }
        // Leaves the temporary tree before it is removed.
        ASSERT_EQ(chdir(startDirectory.c_str()), 0);
        ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
    }

    std::string makeDirectory(const std::string& relative, mode_t mode = 0755)
    {
        const std::string path = root + "/" + relative;
        EXPECT_EQ(mkdir(path.c_str(), mode), 0) << path;
        return path;
    }
    std::string makeFile(const std::string& relative, mode_t mode = 0644)
    {
        const std::string path = root + "/" + relative;
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, mode);
        EXPECT_GE(fd, 0) << path;
        if (fd >= 0) {
            // The umask can clear bits of the mode given to open; fchmod sets exactly those asked
            // for.
            fchmod(fd, mode);
            close(fd);
        }
        return path;
    }
    static std::string currentDirectory()
    {
        char* cwd = getcwd(nullptr, 0);
        std::string result = cwd ? cwd : "";
        std::free(cwd);
        return result;
    }

    struct Saved
    {
        std::string name;
        std::string value;
        bool set;
    };
    std::string startDirectory;
    std::string root;
    std::vector<Saved> saved;
};
