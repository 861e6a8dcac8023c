// Loading the test modules by path through OsiModule.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cofilepath.h"
#include "module.h"
#include "testobject.h"
#include "testsupport.h"

namespace {

using mdltest::isLoaded;
using mdltest::modulePath;
using mdltest::realPath;

// The path is kept as given, with symbolic links unresolved. Expected module names are therefore
// built with realPath(Full), not with Full itself.
const std::string Full = modulePath("mdltest_full.so");
const std::string Other = modulePath("mdltest_other.so");

// A cast from void* is valid only if the pointer was an MdlTestObject* before it became void*,
// which the create() of the test modules takes care of. A failed create gives null here too, so
// callers assert on the result before using it.
MdlTestObject* testObject(const OsiModule& module)
{
    return static_cast<MdlTestObject*>(module.create("MdlTestObject", 1));
}

// The given path is repeated unchanged and the resolved one follows. For a relative path
// realPath() works from the current directory, so call this while that directory is still the one
// used for the load.
std::string loadMessage(const std::string& given)
{
    return "Module loaded. Module path is\n " + given + "\nAbsolute path is " + realPath(given) + "\n";
}

// Runs body with standard output captured, and returns what it printed.
template <class Body>
std::string captured(Body body)
{
    // Text already waiting in the stdio buffer goes to the real output first; otherwise it could
    // turn up in the captured text.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

class Loader : public ::testing::Test
{
protected:
    // A library left over from an earlier test would spoil the lock counts and registerCalls()
    // values expected below. A failed assertion here makes gtest skip the test body.
    void SetUp() override
    {
        for (const char* file : {"mdltest_full.so", "mdltest_other.so", "mdltest_nopath.so"})
            ASSERT_FALSE(isLoaded(modulePath(file))) << file << " is loaded before the test";
    }
    // The handles local to a test body are gone by now, so what remains are libraries whose last
    // lock was released from inside the module.
    void TearDown() override { OsiModule::closePendingLibraries(); }
};

TEST_F(Loader, CreatesTheModulesClassesByNameAndVersion)
{
    OsiModule module(Full.c_str());
    ASSERT_TRUE(module.isValid());
    EXPECT_STREQ(module.moduleID(), "full");
    EXPECT_EQ(module.moduleName(), realPath(Full));

    MdlTestObject* object = testObject(module);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->moduleId(), "full");
    EXPECT_EQ(object->path(), realPath(Full));
    EXPECT_EQ(object->registerCalls(), 1);
    EXPECT_TRUE(object->hasParent());
    // The object's code lies in the library and the object takes no lock on it, so it must be
    // destroyed while the module handle still exists.
    object->destroy();

    // The version must be equal, and a request shorter than the registered name finds nothing. The
    // longer name below is served because "MdlTestObject" is a prefix of it.
    EXPECT_EQ(module.create("MdlTestObject", 2), nullptr);
    EXPECT_EQ(module.create("MdlTestObj", 1), nullptr);
    EXPECT_EQ(module.create(nullptr, 1), nullptr);
    MdlTestObject* longer = static_cast<MdlTestObject*>(module.create("MdlTestObjectWithMore", 1));
    ASSERT_NE(longer, nullptr);
    longer->destroy();
}

TEST_F(Loader, PrintsTheGivenAndTheAbsolutePath)
{
    OsiModule module;
    EXPECT_EQ(captured([&] { EXPECT_TRUE(module.load(Full.c_str(), nullptr)); }), loadMessage(Full));
}

TEST_F(Loader, TwoLoadsOfOnePathShareAnInstance)
{
    OsiModule first(Full.c_str());
    OsiModule second(Full.c_str());
    ASSERT_TRUE(first.isValid());
    // Two failed loads could also compare equal, which is why first.isValid() is asserted before
    // this. The instance is dereferenced on the next line, so a mismatch ends the test.
    ASSERT_EQ(first.moduleInstance(), second.moduleInstance());
    EXPECT_EQ(first.moduleInstance()->lockCount(), 2);

    MdlTestObject* object = testObject(second);
    ASSERT_NE(object, nullptr);
    // The second load joined the existing instance and did not run registerModule() again.
    EXPECT_EQ(object->registerCalls(), 1);
    object->destroy();

    // Each handle owns one lock: the count goes from 2 to 1 here and the library stays, then from
    // 1 to 0 with second.free(), which closes it.
    EXPECT_TRUE(first.free());
    EXPECT_TRUE(isLoaded(Full));
    EXPECT_TRUE(second.free());
    EXPECT_FALSE(isLoaded(Full));
}

TEST_F(Loader, OtherPathsToTheSameFileShareTheInstance)
{
    OsiModule absolute(Full.c_str());
    ASSERT_TRUE(absolute.isValid());
    // A different string for the same file: down into links and up again.
    const std::string dotted = std::string(MDLTEST_DIR) + "/links/../mdltest_full.so";
    const std::string linked = modulePath("links/full-link.so");
    for (const std::string& path : {dotted, linked}) {
        OsiModule module(path.c_str());
        EXPECT_EQ(module.moduleInstance(), absolute.moduleInstance()) << path;
        // The count is 2 in both rounds, not 3 in the second, because the handle of the previous
        // round gave its lock back when it went out of scope.
        EXPECT_EQ(absolute.moduleInstance()->lockCount(), 2) << path;
    }

    // Relative to the current directory, and through a link.
    OsiWorkingDir directory(MDLTEST_DIR);
    ASSERT_TRUE(directory.changed());
    for (const char* path : {"./mdltest_full.so", "links/full-link.so", "./links/full-link.so"}) {
        OsiModule module(path);
        EXPECT_EQ(module.moduleInstance(), absolute.moduleInstance()) << path;
    }
    // All the handles from the loops are gone, and only the lock of absolute is left.
    EXPECT_EQ(absolute.moduleInstance()->lockCount(), 1);
}

TEST_F(Loader, ARelativeLoadIsNamedByTheAbsolutePath)
{
    OsiWorkingDir directory(MDLTEST_DIR);
    ASSERT_TRUE(directory.changed());
    OsiModule relative;
    std::string printed = captured([&] { EXPECT_TRUE(relative.load("./mdltest_full.so", nullptr)); });
    // The message repeats the relative path as given, while moduleName() below is the resolved
    // one. Both expectations depend on the directory still being changed.
    EXPECT_EQ(printed, loadMessage("./mdltest_full.so"));
    EXPECT_EQ(relative.moduleName(), realPath(Full));

    // The instance was created through the relative path and is found through the absolute one, so
    // the order of the two spellings does not matter.
    OsiModule absolute(Full.c_str());
    EXPECT_EQ(absolute.moduleInstance(), relative.moduleInstance());
}

// Paths are case-sensitive here: a name that differs in letter case is
// another file, or none.
TEST_F(Loader, ANameInOtherLetterCaseIsAnotherFile)
{
    // This has to be a file of its own. A link to mdltest_full.so would share its instance, as the
    // links do in the test of other paths.
    const std::string upper = modulePath("MDLTEST_FULL.so");
    OsiModule lower(Full.c_str());
    OsiModule copy(upper.c_str());
    ASSERT_TRUE(lower.isValid());
    ASSERT_TRUE(copy.isValid());
    EXPECT_NE(lower.moduleInstance(), copy.moduleInstance());
    EXPECT_EQ(copy.moduleName(), realPath(upper));
    EXPECT_EQ(lower.moduleInstance()->lockCount(), 1);

    MdlTestObject* object = testObject(copy);
    ASSERT_NE(object, nullptr);
    // The counter is a static variable of each library, so the copy counts its own registration
    // and not that of lower.
    EXPECT_EQ(object->registerCalls(), 1);
    EXPECT_EQ(object->path(), realPath(upper));
    object->destroy();

    OsiModule missing;
    // No file has this mixed spelling, and the load must not fall back on either of the two
    // modules already loaded. The captured text is dropped on purpose.
    captured([&] { EXPECT_FALSE(missing.load(modulePath("Mdltest_Full.so").c_str(), nullptr)); });
    EXPECT_FALSE(missing.isValid());
}

TEST_F(Loader, DifferentModulesHaveTheirOwnInstances)
{
    OsiModule full(Full.c_str());
    OsiModule other(Other.c_str());
    ASSERT_TRUE(full.isValid());
    ASSERT_TRUE(other.isValid());
    EXPECT_NE(full.moduleInstance(), other.moduleInstance());
    EXPECT_STREQ(other.moduleID(), "other");
}

TEST_F(Loader, LoadOnAHeldHandleChangesNothing)
{
    OsiModule module(Full.c_str());
    ASSERT_TRUE(module.isValid());
    const OsdModuleInstance* instance = module.moduleInstance();
    // The result is true although Other is never opened: it says that the handle holds a module,
    // not that the given path was loaded. Call free() first to switch modules.
    EXPECT_TRUE(module.load(Other.c_str(), nullptr));
    EXPECT_EQ(module.moduleInstance(), instance);
    EXPECT_FALSE(isLoaded(Other));
}

TEST_F(Loader, FreeClosesTheLibraryAndALaterLoadStartsAfresh)
{
    OsiModule module(Full.c_str());
    ASSERT_TRUE(isLoaded(Full));
    EXPECT_TRUE(module.free());
    EXPECT_FALSE(module.isValid());
    EXPECT_FALSE(isLoaded(Full));
    // The handle is already empty, so there is nothing to release and the result is false.
    EXPECT_FALSE(module.free());

    ASSERT_TRUE(module.load(Full.c_str(), nullptr));
    MdlTestObject* object = testObject(module);
    ASSERT_NE(object, nullptr);
    // The counter went away with the unloaded library. A value of 2 would mean that the old
    // mapping had survived free().
    EXPECT_EQ(object->registerCalls(), 1);
    object->destroy();
}

TEST_F(Loader, AMissingFileFailsWithBothMessages)
{
    const std::string missing = modulePath("no-such-module.so");
    OsiModule module;
    std::string printed = captured([&] { EXPECT_FALSE(module.load(missing.c_str(), nullptr)); });
    EXPECT_FALSE(module.isValid());
    // rfind() with position 0 tests for a prefix. The reason after it comes from the dynamic
    // loader and differs between platforms, so it is not compared.
    EXPECT_EQ(printed.rfind("dlopen() of " + missing + " failed: ", 0), 0u) << printed;
    EXPECT_NE(printed.find("\nModule load failed. Module path is\n " + missing + "\n"), std::string::npos)
        << printed;

    // With a null path the reason is a fixed text as well, so the whole output can be compared.
    printed = captured([&] { EXPECT_FALSE(module.load(nullptr, nullptr)); });
    EXPECT_EQ(printed, "dlopen() of (null) failed: no path given\nModule load failed. Module path is\n (null)\n");
}

// Modules that do not tell their path stay unnamed; they are still told
// apart, and a failed load never takes one of them.
TEST_F(Loader, UnnamedModulesAreNotConfused)
{
    const std::string unnamed = modulePath("mdltest_nopath.so");
    const std::string unnamedToo = modulePath("mdltest_nopath_b.so");
    OsiModule first;
    EXPECT_EQ(captured([&] { EXPECT_TRUE(first.load(unnamed.c_str(), nullptr)); }), "");
    EXPECT_STREQ(first.moduleName(), "");

    OsiModule second(unnamedToo.c_str());
    ASSERT_TRUE(second.isValid());
    // Both modules have an empty name, so a lookup that compared names alone would hand out the
    // first instance for the second file.
    EXPECT_NE(second.moduleInstance(), first.moduleInstance());
    EXPECT_STREQ(first.moduleID(), "nopath");
    EXPECT_STREQ(second.moduleID(), "nopath-b");

    OsiModule again(unnamed.c_str());
    EXPECT_EQ(again.moduleInstance(), first.moduleInstance());

    OsiModule missing;
    captured([&] { EXPECT_FALSE(missing.load(modulePath("no-such-module.so").c_str(), nullptr)); });
    EXPECT_FALSE(missing.isValid());
    // The two locks belong to first and again. A failed load that matched the empty name would
    // have made it 3.
    EXPECT_EQ(first.moduleInstance()->lockCount(), 2);
}

struct Refused
{
    const char* file;
    bool printsLoadLines; // the module exports MdlRegisterModulePath
};

// Deriving from Loader runs its checks and its cleanup around each parameter as well.
class LoaderRefuses : public Loader, public ::testing::WithParamInterface<Refused>
{
};

TEST_P(LoaderRefuses, AModuleWithoutTheEntryPointsAndClosesIt)
{
    const std::string path = modulePath(GetParam().file);
    OsiModule module;
    std::string printed = captured([&] { EXPECT_FALSE(module.load(path.c_str(), nullptr)); });
    EXPECT_FALSE(module.isValid());
    EXPECT_EQ(module.create("MdlTestObject", 1), nullptr);
    // The load lines may come out before the module is refused, so their presence does not prove
    // that a load succeeded.
    EXPECT_EQ(printed, GetParam().printsLoadLines ? loadMessage(path) : "");
    EXPECT_FALSE(isLoaded(path));
}

INSTANTIATE_TEST_SUITE_P(Modules, LoaderRefuses,
                         ::testing::Values(Refused{"mdltest_bare.so", false}, Refused{"mdltest_nocreate.so", true},
                                           Refused{"mdltest_noinstance.so", true}));

TEST_F(Loader, ALoadedModuleCreatesClassesOfItsParent)
{
    OsiModule module(Full.c_str());
    MdlTestObject* object = testObject(module);
    ASSERT_NE(object, nullptr);
    // The request goes from the object in the module back to this executable's registry, where
    // "HostObject" version 1 is registered.
    void* made = object->createOnParent("HostObject", 1);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(static_cast<const char*>(made), "host-object");
    EXPECT_EQ(object->createOnParent("HostObject", 2), nullptr);
    // The class is registered in the module but not in this executable: the two registries are
    // separate.
    EXPECT_EQ(object->createOnParent("MdlTestObject", 1), nullptr);
    object->destroy();
}

TEST_F(Loader, AHandedOutObjectKeepsTheModuleLoadedUntilReleased)
{
    MdlYieldHandler* handler;
    {
        OsiModule module(Full.c_str());
        handler = static_cast<MdlYieldHandler*>(module.create("MdlYieldHandler", 1));
        ASSERT_NE(handler, nullptr);
        // One lock belongs to the handle and one to the yield handler, so the count falls to 1
        // when the block ends.
        EXPECT_EQ(module.moduleInstance()->lockCount(), 2);
    }
    // No handle is left, the object still runs the module's code.
    EXPECT_EQ(OsiModule::InstanceCount, 0);
    EXPECT_TRUE(isLoaded(Full));
    EXPECT_STREQ(handler->className(), "MdlYieldProc");
    handler->setYieldProc(nullptr);
    EXPECT_EQ(handler->yieldProc(), nullptr);

    // A new handle finds the live instance.
    {
        OsiModule again(Full.c_str());
        EXPECT_EQ(again.moduleInstance()->lockCount(), 2);
        MdlTestObject* object = testObject(again);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->registerCalls(), 1);
        object->destroy();
    }

    // The last lock goes inside the module: it is closed from here.
    handler->destroy();
    // destroy() is module code and still has to return through the library, so releasing the last
    // lock there cannot unmap it. The closing is left to a call from outside.
    EXPECT_TRUE(isLoaded(Full));
    EXPECT_EQ(OsiModule::closePendingLibraries(), 1);
    EXPECT_FALSE(isLoaded(Full));
    EXPECT_EQ(OsiModule::ModuleInstanceHashTable, nullptr);
}

TEST_F(Loader, AReleasedRegistryHandleIsClosedByTheNextLoaderOperation)
{
    MdlClassRegistry* registry;
    {
        OsiModule module(Full.c_str());
        registry = static_cast<MdlClassRegistry*>(module.create("MdlClassRegistry", 1));
        ASSERT_NE(registry, nullptr);
    }
    // The registry handle alone keeps the library loaded here, as the OsiModule is already gone.
    MdlTestObject* object = static_cast<MdlTestObject*>(registry->create("MdlTestObject", 1));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->moduleId(), "full");
    object->destroy();

    registry->lock();
    // unlock() returns true only when the last lock goes. With the lock from creation and the one
    // just added, the first call leaves 1 and the second leaves 0.
    EXPECT_FALSE(registry->unlock());
    EXPECT_TRUE(registry->unlock());
    registry->destroy();
    EXPECT_TRUE(isLoaded(Full));

    // Loading an unrelated module is enough to close the pending library; closePendingLibraries()
    // is not called in this test.
    OsiModule other(Other.c_str());
    EXPECT_FALSE(isLoaded(Full));
}

TEST_F(Loader, LibraryWrappersOpenLookUpAndClose)
{
    void* handle = MdlLoadLibrary(Full.c_str());
    ASSERT_NE(handle, nullptr);
    auto id = reinterpret_cast<MdlModuleIDProc>(MdlGetProcAddress(handle, "MdlModuleID", 0));
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id(), "full");
    EXPECT_EQ(MdlGetProcAddress(handle, nullptr, 0), nullptr);
    EXPECT_EQ(MdlGetProcAddress(handle, "NoSuchSymbol", 0), nullptr);
    // Only the entry points are exported.
    EXPECT_EQ(MdlGetProcAddress(handle, "_Z8moduleIDv", 0), nullptr);
    // Zero means success, as with dlclose(). The function pointer id must not be called after
    // this.
    EXPECT_EQ(MdlFreeLibrary(handle), 0);
    EXPECT_FALSE(isLoaded(Full));

    const std::string missing = modulePath("no-such-module.so");
    std::string printed = captured([&] { EXPECT_EQ(MdlLoadLibrary(missing.c_str()), nullptr); });
    EXPECT_EQ(printed.rfind("dlopen() of " + missing + " failed: ", 0), 0u) << printed;
}

} // namespace
