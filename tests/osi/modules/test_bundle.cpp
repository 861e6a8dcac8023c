// The built plug-in module offers the module entry points: a test module
// loads it through its own loader and uses the runtime's classes in it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "module.h"
#include "testobject.h"
#include "testsupport.h"

namespace {

TEST(PluginModule, ExportsTheModuleEntryPoints)
{
    void* handle = dlopen(KW_BUNDLE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name : {"MdlCreateClass", "MdlRegisterModuleInstance", "MdlRegisterModulePath", "MdlModuleID",
                             "MdlLoadLibrary", "MdlFreeLibrary", "MdlGetProcAddress"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    auto id = reinterpret_cast<MdlModuleIDProc>(dlsym(handle, "MdlModuleID"));
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id(), "");
    dlclose(handle);
}

TEST(PluginModule, ATestModuleLoadsItAndCreatesARuntimeClass)
{
    OsiModule module(mdltest::modulePath("mdltest_full.so").c_str());
    auto* object = static_cast<MdlTestObject*>(module.create("MdlTestObject", 1));
    ASSERT_NE(object, nullptr);

    MdlTestProbe probe;
    object->probe(KW_BUNDLE_MODULE, &probe);
    object->destroy();

    EXPECT_TRUE(probe.loaded);
    EXPECT_STREQ(probe.moduleId, "");
    EXPECT_EQ(probe.moduleName, mdltest::realPath(KW_BUNDLE_MODULE));
    ASSERT_TRUE(probe.madeRegistry);
    EXPECT_STREQ(probe.registryClassName, "MdlClassRegistry");
    EXPECT_TRUE(probe.registryKnowsItself);
    EXPECT_EQ(probe.descriptors, 2);
    EXPECT_TRUE(probe.foundYieldDescriptor);
    EXPECT_STREQ(probe.yieldClassName, "MdlYieldProc");
    // The registry handle held the plug-in module's instance beside the
    // test module's handle.
    EXPECT_EQ(probe.lockCountWhileHeld, 2);
}

} // namespace
