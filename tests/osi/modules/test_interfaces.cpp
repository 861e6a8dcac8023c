// The entry points, the interface objects and the module linked into the
// same image, inside the test executable.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module.h"
#include "testsupport.h"

namespace {

// A class of the test executable, which loaded modules reach through their
// parent module.
class HostObjectClass : public OsiClass
{
public:
    // The object it creates is a string literal, so tests can recognise it by its text and have
    // nothing to free.
    HostObjectClass() : OsiClass("HostObject", 1, nullptr) {}
    void* create() const override { return const_cast<char*>("host-object"); }
};
// Constructing this global makes the class known to the executable's registry before the tests
// start. The registry tests below expect its address back as the descriptor.
HostObjectClass HostObject;

// Building a std::string from a null pointer is undefined, so null becomes a text that can be
// compared. Use it only for objects that really are C strings, such as those of HostObjectClass.
std::string textOf(void* object)
{
    return object ? static_cast<const char*>(object) : "(none)";
}

// These two are never called here. The tests only compare their addresses to see which procedure
// is set.
void yieldA() {}
void yieldB() {}

TEST(EntryPoints, CreateThroughThisModulesRegistry)
{
    EXPECT_EQ(textOf(MdlCreateClass("HostObject", 1)), "host-object");
    // The name is known but the version is not, and both have to match.
    EXPECT_EQ(textOf(MdlCreateClass("HostObject", 2)), "(none)");
    EXPECT_EQ(MdlCreateClass(nullptr, 1), nullptr);
    EXPECT_STREQ(MdlModuleID(), "module-tests");
}

TEST(EntryPoints, RegisterModulePathKeepsAPathAndIgnoresNull)
{
    MdlRegisterModulePath("/some/module.so");
    EXPECT_STREQ(modulePath(), "/some/module.so");
    MdlRegisterModulePath(nullptr);
    EXPECT_STREQ(modulePath(), "/some/module.so");

    // The path is 3001 characters long and just the first 2047 are kept, so an overlong path is
    // cut and not refused.
    const std::string longPath = "/" + std::string(3000, 'p');
    MdlRegisterModulePath(longPath.c_str());
    EXPECT_EQ(std::string(modulePath()), longPath.substr(0, 2047));
}

TEST(EntryPoints, RegisterModuleInstanceRecordsTheParentAndCallsTheHook)
{
    MdlLocalHandlers handlers;
    getLocalHandlers(&handlers);
    OsdModuleInstance instance(nullptr, &handlers);
    // The hook's counter runs for the whole process and other tests raise it too, so the test
    // compares with a starting value.
    const int calls = mdltest::registerModuleCalls();

    MdlRegisterModuleInstance(&instance);
    EXPECT_EQ(parentModuleInstance(), &instance);
    EXPECT_EQ(mdltest::registerModuleCalls(), calls + 1);

    // Null withdraws the record without calling the hook.
    MdlRegisterModuleInstance(nullptr);
    EXPECT_EQ(parentModuleInstance(), nullptr);
    EXPECT_EQ(mdltest::registerModuleCalls(), calls + 1);
}

TEST(EntryPoints, LibraryWrappersRefuseNull)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(MdlLoadLibrary(nullptr), nullptr);
    // Text still in the stdio buffer is pushed out to the capture before it is read.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "dlopen() of (null) failed: no path given\n");

    // The three wrappers report a null argument in different ways: a null handle, -1 and a null
    // address.
    EXPECT_EQ(MdlFreeLibrary(nullptr), -1);
    EXPECT_EQ(MdlGetProcAddress(nullptr, "MdlModuleID", 0), nullptr);
}

TEST(EntryPoints, HandleInstanceIsZero)
{
    EXPECT_EQ(handleInstance(), 0);
    // Neither call changes the value, so it can be read before, between and after them.
    module_init();
    EXPECT_EQ(handleInstance(), 0);
    module_free();
    EXPECT_EQ(handleInstance(), 0);
}

TEST(EntryPoints, LocalHandlersAreThisModulesEntryPoints)
{
    // A null target is accepted and ignored.
    getLocalHandlers(nullptr);
    // The structure starts zeroed, so the checks for non-null members prove that the call filled
    // them in.
    MdlLocalHandlers handlers{};
    getLocalHandlers(&handlers);
    ASSERT_NE(handlers.createClass, nullptr);
    ASSERT_NE(handlers.registerModuleInstance, nullptr);
    ASSERT_NE(handlers.registerModulePath, nullptr);
    ASSERT_NE(handlers.moduleID, nullptr);
    EXPECT_STREQ(handlers.moduleID(), "module-tests");
    EXPECT_EQ(textOf(handlers.createClass("HostObject", 1)), "host-object");
}

// Without a loading module (this executable was not loaded through an
// OsiModule), the interface objects hold no instance and work alone.
TEST(YieldHandler, SharesTheModuleWideProcedure)
{
    // One handler comes from a registry object and the other from the entry point, to show that
    // both ways lead to handlers with the same shared state.
    auto* first = static_cast<MdlYieldHandler*>(OsiClassRegistry().create("MdlYieldHandler", 1));
    ASSERT_NE(first, nullptr);
    auto* second = static_cast<MdlYieldHandler*>(MdlCreateClass("MdlYieldHandler", 1));
    ASSERT_NE(second, nullptr);
    // The cast goes down to the implementing class, because the test needs holder() from it.
    EXPECT_EQ(static_cast<OsiYieldHandler*>(first)->holder(), nullptr);

    first->setYieldProc(yieldA);
    EXPECT_EQ(second->yieldProc(), yieldA);
    second->setYieldProc(yieldB);
    EXPECT_EQ(first->yieldProc(), yieldB);
    // The procedure belongs to the module and not to the handler, so it would outlast this test if
    // it were not cleared.
    first->setYieldProc(nullptr);

    // A copy shares the procedure too, but it is an object of its own and needs its own destroy.
    auto* copy = new OsiYieldHandler(*static_cast<OsiYieldHandler*>(first));
    copy->setYieldProc(yieldA);
    EXPECT_EQ(first->yieldProc(), yieldA);
    first->setYieldProc(nullptr);

    copy->destroy();
    second->destroy();
    first->destroy();
}

TEST(YieldHandler, NamesItselfMdlYieldProc)
{
    auto* handler = static_cast<MdlYieldHandler*>(MdlCreateClass("MdlYieldHandler", 1));
    ASSERT_NE(handler, nullptr);
    // The class is created as MdlYieldHandler but gives its name as MdlYieldProc, and a query for
    // the name used to create it fails.
    EXPECT_STREQ(handler->className(), "MdlYieldProc");
    EXPECT_EQ(handler->classVersion(), 1);
    EXPECT_TRUE(handler->hasClassNameAndVersion("MdlYieldProc", 1));
    // A longer name that begins with the object's own name is accepted, while the version has to
    // be equal. The registry handle treats MdlClassRegistryEx the same way.
    EXPECT_TRUE(handler->hasClassNameAndVersion("MdlYieldProcedure", 1));
    EXPECT_FALSE(handler->hasClassNameAndVersion("MdlYieldHandler", 1));
    EXPECT_FALSE(handler->hasClassNameAndVersion("MdlYieldProc", 2));
    EXPECT_FALSE(handler->hasClassNameAndVersion(nullptr, 1));
    handler->destroy();
}

TEST(YieldHandler, UnlockTellsWhenTheLastLockGoes)
{
    auto* handler = static_cast<MdlYieldHandler*>(MdlCreateClass("MdlYieldHandler", 1));
    ASSERT_NE(handler, nullptr);
    handler->lock();
    handler->lock();
    // After two locks it takes a third unlock to get true. That result only informs the caller:
    // the object is still there and has to be destroyed.
    EXPECT_FALSE(handler->unlock());
    EXPECT_FALSE(handler->unlock());
    EXPECT_TRUE(handler->unlock());
    handler->destroy();
}

TEST(ClassRegistryHandle, ForwardsToThisModulesRegistry)
{
    auto* registry = static_cast<MdlClassRegistry*>(MdlCreateClass("MdlClassRegistry", 1));
    ASSERT_NE(registry, nullptr);
    EXPECT_STREQ(registry->className(), "MdlClassRegistry");
    EXPECT_EQ(registry->classVersion(), 1);
    EXPECT_TRUE(registry->hasClassNameAndVersion("MdlClassRegistry", 1));
    EXPECT_TRUE(registry->hasClassNameAndVersion("MdlClassRegistryEx", 1));
    EXPECT_FALSE(registry->hasClassNameAndVersion("MdlClassRegistry", 2));
    EXPECT_FALSE(registry->hasClassNameAndVersion("MdlYieldProc", 1));

    EXPECT_EQ(textOf(registry->create("HostObject", 1)), "host-object");
    EXPECT_EQ(registry->create(nullptr, 1), nullptr);
    // The walk stops at the first descriptor for which this returns true and hands that descriptor
    // back. If none matches, the result is null.
    auto isHost = [](const MdlClass* descriptor, void*) { return std::strcmp(descriptor->className(), "HostObject") == 0; };
    EXPECT_EQ(registry->forAllClassesDo(isHost, nullptr), &HostObject);
    EXPECT_EQ(registry->forAllNamedClassesDo("HostObject", isHost, nullptr), &HostObject);
    // Here the name must match in full, so "Host" does not find HostObject.
    EXPECT_EQ(registry->forAllNamedClassesDo("Host", isHost, nullptr), nullptr);
    registry->destroy();
}

TEST(ParentModule, WithoutALoadingModuleMakesNothing)
{
    // The two overrides only make the class complete enough to build an object. No parent instance
    // is recorded, which is what the test is about.
    struct Parent : OsiParentModule
    {
        const char* moduleName() const override { return nullptr; }
        const char* moduleID() const override { return ""; }
    } parent;
    EXPECT_FALSE(parent.isValid());
    // HostObject exists in this executable's own registry, yet the call gives null: a missing
    // parent is not replaced by the local module.
    EXPECT_EQ(parent.create("HostObject", 1), nullptr);
}

TEST(ModuleHandle, WithoutAnInstance)
{
    OsiModule module;
    EXPECT_FALSE(module.isValid());
    // An empty handle gives null for the name but an empty string for the id, so callers have to
    // check the name before they use it as text.
    EXPECT_EQ(module.moduleName(), nullptr);
    EXPECT_STREQ(module.moduleID(), "");
    EXPECT_EQ(module.create("HostObject", 1), nullptr);
    EXPECT_FALSE(module.free());
}

// The test executable loads itself through its own entry points.
TEST(LocalModule, HandlesShareOneInstance)
{
    MdlLocalHandlers handlers;
    getLocalHandlers(&handlers);
    const int calls = mdltest::registerModuleCalls();
    {
        // The inner block destroys both handles before the last two checks, which look at the
        // state after the final release.
        OsiModule first;
        OsiModule second;
        // A null path together with a set of handlers selects the module in this image, so no
        // library is opened and libraryHandle() stays null.
        ASSERT_TRUE(first.load(nullptr, &handlers));
        ASSERT_TRUE(second.load(nullptr, &handlers));
        ASSERT_EQ(first.moduleInstance(), second.moduleInstance());
        const OsdModuleInstance* instance = first.moduleInstance();
        EXPECT_TRUE(instance->isLocal());
        EXPECT_EQ(instance->libraryHandle(), nullptr);
        // Each handle holds one lock on the shared instance. The handler made below raises the
        // count from 2 to 3, its destroy brings it back to 2, and freeing the first handle leaves
        // 1.
        EXPECT_EQ(instance->lockCount(), 2);
        EXPECT_STREQ(first.moduleName(), "");
        EXPECT_STREQ(first.moduleID(), "module-tests");
        EXPECT_EQ(textOf(first.create("HostObject", 1)), "host-object");
        // Two loads call the register hook once, because the second finds the existing instance.
        EXPECT_EQ(mdltest::registerModuleCalls(), calls + 1);
        EXPECT_EQ(parentModuleInstance(), instance);

        // An object handed out now holds the instance.
        auto* handler = static_cast<MdlYieldHandler*>(first.create("MdlYieldHandler", 1));
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(static_cast<OsiYieldHandler*>(handler)->holder(), instance);
        EXPECT_EQ(instance->lockCount(), 3);
        handler->destroy();
        EXPECT_EQ(instance->lockCount(), 2);

        EXPECT_TRUE(first.free());
        EXPECT_FALSE(first.free());
        EXPECT_EQ(instance->lockCount(), 1);
    }
    // The instance has gone, and with it the record of it.
    EXPECT_EQ(parentModuleInstance(), nullptr);
    EXPECT_EQ(OsiModule::ModuleInstanceHashTable, nullptr);
}

// It ignores the name and the version, so a request for "Anything" in version 7 succeeds and shows
// whose entry point was called.
void* otherCreate(const char*, int)
{
    return const_cast<char*>("other");
}
void otherRegister(MdlModuleInstance*) {}
const char* otherId()
{
    return "other-local";
}

TEST(LocalModule, OtherEntryPointsAreAnotherModule)
{
    MdlLocalHandlers own;
    getLocalHandlers(&own);
    // The path entry is null, which a load accepts. Both loads pass a null path, so it is the
    // handlers that tell the two modules apart.
    MdlLocalHandlers other{otherCreate, otherRegister, nullptr, otherId};
    OsiModule first;
    OsiModule second;
    ASSERT_TRUE(first.load(nullptr, &own));
    ASSERT_TRUE(second.load(nullptr, &other));
    EXPECT_NE(first.moduleInstance(), second.moduleInstance());
    EXPECT_STREQ(second.moduleID(), "other-local");
    EXPECT_EQ(textOf(second.create("Anything", 7)), "other");

    // Without the create or register entry nothing is loaded.
    OsiModule refused;
    MdlLocalHandlers noCreate{nullptr, otherRegister, nullptr, otherId};
    // A refused load leaves the handle empty, so the same one can be used for the second attempt.
    EXPECT_FALSE(refused.load(nullptr, &noCreate));
    MdlLocalHandlers noRegister{otherCreate, nullptr, nullptr, otherId};
    EXPECT_FALSE(refused.load(nullptr, &noRegister));
    EXPECT_FALSE(refused.isValid());
}

TEST(LocalModule, LoadOnAHeldHandleChangesNothing)
{
    MdlLocalHandlers own;
    getLocalHandlers(&own);
    MdlLocalHandlers other{otherCreate, otherRegister, nullptr, otherId};
    OsiModule module;
    ASSERT_TRUE(module.load(nullptr, &own));
    const OsdModuleInstance* instance = module.moduleInstance();
    // A handle that holds a module returns true without looking at its arguments, as the path to a
    // missing file shows. True therefore does not mean that the requested module was loaded.
    EXPECT_TRUE(module.load(nullptr, &other));
    EXPECT_TRUE(module.load("/no/such/module.so", nullptr));
    EXPECT_EQ(module.moduleInstance(), instance);
    // The repeated loads took no further locks, so a single release is still enough.
    EXPECT_EQ(instance->lockCount(), 1);
}

} // namespace
