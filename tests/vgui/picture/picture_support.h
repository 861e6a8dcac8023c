// What the picture programs' tests share: running a program as the build
// runs it, and reading its PNG back.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vguicolour.h"
#include "vguirect.h"
#include "vstgui/standin.h"
#include "vstgui/vstgui.h"

#include "vgui_printers.h"

extern char** environ;

namespace picture_test {

// Runs program with the picture's path; its exit status, or -1 when it
// could not be run. Leak checks are off in the child, as in the build's
// own run: fontconfig keeps its configuration to the end.
inline int runProgram(const std::string& program, const std::string& out)
{
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e; ++e)
    {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
            asan = std::string(*e) + ":detect_leaks=0";
        else
            env.emplace_back(*e);
    }
    env.push_back(asan);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string path = program;
    std::string file = out;
    char* argv[] = {&path[0], &file[0], nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A file's bytes; empty when it cannot be read.
inline std::vector<char> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG read back, released at the end of the scope.
struct Png
{
    cairo_surface_t* surface;

    explicit Png(const char* path) : surface(cairo_image_surface_create_from_png(path)) {}
    ~Png() { cairo_surface_destroy(surface); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    const uint32_t* row(int y) const
    {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                 static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
    }
    // The picture is opaque: its pixels are not premultiplied in effect.
    VSTGUI::CColor at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return VSTGUI::CColor(0, 0, 0, 0);
        const uint32_t p = row(y)[x];
        return VSTGUI::CColor((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24);
    }
    // The rows that differ from other's (all of them for another size).
    int differingRows(const Png& other) const
    {
        if (other.width() != width() || other.height() != height())
            return height();
        int differing = 0;
        for (int y = 0; y < height(); ++y)
            differing += std::memcmp(row(y), other.row(y), sizeof(uint32_t) * width()) != 0;
        return differing;
    }
};

// Some pixel of the picture within radius of p has the colour (each
// channel within 3).
inline ::testing::AssertionResult near(const Png& picture, const VGuiPoint& p, const VGuiColour& colour,
                                       int radius = 1)
{
    const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (vstgui_standin::near(picture.at(x, y), colour, 3))
                return ::testing::AssertionSuccess();
    const VSTGUI::CColor got = picture.at(cx, cy);
    return ::testing::AssertionFailure() << "no pixel near " << int(colour.r) << "," << int(colour.g) << ","
                                         << int(colour.b) << " around " << p << " (there: " << int(got.red) << ","
                                         << int(got.green) << "," << int(got.blue) << ")";
}

} // namespace picture_test
