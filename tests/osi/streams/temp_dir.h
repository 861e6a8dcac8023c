// A private directory for the files of one test, removed with its contents.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kwtest {

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/kwstreamXXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made)
            path_ = made;
    }
    ~TempDir()
    {
        // The path is empty when mkdtemp failed, and then there is nothing to remove.
        if (path_.empty())
            return;
        // rmdir takes only an empty directory, so the entries go first. Subdirectories are not
        // descended into.
        if (DIR* d = ::opendir(path_.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..")
                    ::unlink((path_ + "/" + n).c_str());
            }
            ::closedir(d);
        }
        ::rmdir(path_.c_str());
    }
    // A copy would remove the same directory a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    static bool exists(const std::string& p)
    {
        struct stat st;
        return ::stat(p.c_str(), &st) == 0;
    }

    // A file that cannot be opened gives an empty result, just like an empty file.
    static std::vector<uint8_t> readFile(const std::string& p)
    {
        std::vector<uint8_t> bytes;
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            // An int keeps EOF apart from the byte 0xFF.
            int c;
            while ((c = std::fgetc(f)) != EOF)
                bytes.push_back(static_cast<uint8_t>(c));
            std::fclose(f);
        }
        return bytes;
    }

    // The ASSERT macros need a void function and leave only this helper, so the calling test
    // carries on after a failure.
    static void writeFile(const std::string& p, const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr) << p;
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }

    static void writeText(const std::string& p, const std::string& text)
    {
        writeFile(p, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::string path_;
};

} // namespace kwtest
