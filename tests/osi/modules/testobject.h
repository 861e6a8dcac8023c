// The object that the test modules hand out (class "MdlTestObject",
// version 1), seen from both sides through its virtual operations.
#pragma once

#include <cstddef>

// What a test module found when it loaded another module through its own
// loader (MdlTestObject::probe).
struct MdlTestProbe
{
    bool loaded;
    char moduleId[64];
    char moduleName[4096];
    // The class registry handle made by the probed module.
    bool madeRegistry;
    char registryClassName[64];
    bool registryKnowsItself; // hasClassNameAndVersion("MdlClassRegistry", 1)
    int descriptors;          // descriptors in the probed module's registry
    bool foundYieldDescriptor;
    // A yield handler made through that handle.
    char yieldClassName[64];
    // The probed module's instance lock count while the handle lived.
    int lockCountWhileHeld;
};

class MdlTestObject
{
public:
    // The module's moduleID().
    virtual const char* moduleId() const = 0;
    // The module's modulePath().
    virtual const char* path() const = 0;
    // How often the module's registerModule() hook ran.
    virtual int registerCalls() const = 0;
    // Whether the module knows the instance that loaded it.
    virtual bool hasParent() const = 0;
    // OsiParentModule().create(name, version): a class of the loading
    // module.
    virtual void* createOnParent(const char* name, int version) const = 0;
    // Loads the module at path through this module's own OsiModule and
    // looks at what its class registry handle offers.
    virtual void probe(const char* path, MdlTestProbe* result) const = 0;
    virtual void destroy() = 0;

protected:
    ~MdlTestObject() = default;
};
