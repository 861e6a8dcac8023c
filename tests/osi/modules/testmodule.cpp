// The test modules: one source, built into several libraries that differ by
// their compile definitions (MDLTEST_ID, MDLTEST_BARE) and by the entry
// points that they export.
//
// Without MDLTEST_BARE a module carries the runtime library, registers the
// class "MdlTestObject" version 1 and names itself MDLTEST_ID. With it, the
// module carries nothing of the runtime and has no entry points.

#ifdef MDLTEST_BARE

extern "C" __attribute__((visibility("default"))) int mdltestBare()
{
    return 1;
}

#else

#include <cstdio>
#include <cstring>

#include "modhooks.h"
#include "module.h"
#include "testobject.h"

namespace {

// Each built library has its own counter, and it starts from zero again whenever the library is
// unloaded and loaded anew.
int RegisterCalls = 0;

// The result is always terminated and is cut to size - 1 characters, so a 64-byte field holds at
// most 63. Null becomes an empty text.
void copyText(char* destination, size_t size, const char* text)
{
    std::snprintf(destination, size, "%s", text ? text : "");
}

// Built as a temporary for each question, so no link to the parent is kept between calls. Without
// a parent the name is null but the ID is an empty text.
class Parent : public OsiParentModule
{
public:
    const char* moduleName() const override { return instance ? instance->moduleName() : nullptr; }
    const char* moduleID() const override { return instance ? instance->moduleID() : ""; }
};

bool countDescriptor(const MdlClass*, void* data)
{
    ++*static_cast<int*>(data);
    return false;
}

bool isYieldDescriptor(const MdlClass* descriptor, void*)
{
    return descriptor->classVersion() == 1;
}

// The destructor is private, so destroy() is the only way to delete an object, and memory is freed
// by the same module that allocated it.
class TestObject final : public MdlTestObject
{
public:
    const char* moduleId() const override { return ::moduleID(); }
    const char* path() const override { return modulePath(); }
    int registerCalls() const override { return RegisterCalls; }
    bool hasParent() const override { return Parent().isValid(); }
    void* createOnParent(const char* name, int version) const override { return Parent().create(name, version); }

    void probe(const char* path, MdlTestProbe* result) const override
    {
        // Cleared first, because a failed load or a missing registry returns early and leaves the
        // remaining fields at false, 0 or empty.
        std::memset(result, 0, sizeof *result);
        OsiModule module(path);
        result->loaded = module.isValid();
        copyText(result->moduleId, sizeof result->moduleId, module.moduleID());
        copyText(result->moduleName, sizeof result->moduleName, module.moduleName());
        auto* registry = static_cast<MdlClassRegistry*>(module.create("MdlClassRegistry", 1));
        if (registry == nullptr)
            return;
        result->madeRegistry = true;
        copyText(result->registryClassName, sizeof result->registryClassName, registry->className());
        result->registryKnowsItself = registry->hasClassNameAndVersion("MdlClassRegistry", 1);
        registry->forAllClassesDo(countDescriptor, &result->descriptors);
        result->foundYieldDescriptor =
            registry->forAllNamedClassesDo("MdlYieldHandler", isYieldDescriptor, nullptr) != nullptr;
        auto* yield = static_cast<MdlYieldHandler*>(registry->create("MdlYieldHandler", 1));
        if (yield != nullptr) {
            copyText(result->yieldClassName, sizeof result->yieldClassName, yield->className());
            yield->destroy();
        }
        // Read after the yield handler is gone and before the registry is released: the local
        // handle and the registry then account for 2 locks.
        result->lockCountWhileHeld = module.moduleInstance()->lockCount();
        // Released while module still holds its lock, so the last lock goes with that handle when
        // the function returns.
        registry->destroy();
    }

    void destroy() override { delete this; }

private:
    ~TestObject() = default;
};

class TestObjectClass : public OsiClass
{
public:
    TestObjectClass() : OsiClass("MdlTestObject", 1, nullptr) {}
    // The cast comes before the conversion to void*, because the receiver casts straight back to
    // MdlTestObject*.
    void* create() const override { return static_cast<MdlTestObject*>(new TestObject); }
};

// Its constructor registers the class while the library is being loaded, before any create()
// request can arrive.
TestObjectClass TestObjectDescriptor;

} // namespace

const char* moduleID()
{
    return MDLTEST_ID;
}

void registerModule()
{
    ++RegisterCalls;
}

#endif
