// Shared helpers of the module tests: where the test modules are, whether a
// library is loaded, and the hooks of the test executable.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mdltest {

inline std::string modulePath(const char* file)
{
    return std::string(MDLTEST_DIR) + "/" + file;
}

// The path with symbolic links resolved; empty when it does not exist.
inline std::string realPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// Whether the dynamic loader has the library mapped, without loading it.
inline bool isLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

// How often the test executable's registerModule() hook has run.
int registerModuleCalls();

} // namespace mdltest
