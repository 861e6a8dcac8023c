// Loading the module runs the runtime library's load-time initialisation,
// which empties TZ for the whole process.
#include <gtest/gtest.h>

#include <cstdlib>

#include <dlfcn.h>

TEST(ModuleLoad, EmptiesTheTimeZone)
{
    ASSERT_EQ(setenv("TZ", "Europe/Paris", 1), 0);
    void* module = dlopen(KW_BUNDLE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const char* tz = std::getenv("TZ");
    ASSERT_NE(tz, nullptr);
    EXPECT_STREQ(tz, "");
    dlclose(module);
}
