// The module loader and the module interfaces.
//
// A module is a shared library that carries the runtime library. Each module
// image keeps its own class registry, tables and locks. One module loads
// another by path through an OsiModule handle and creates the classes
// registered in it by name and version:
//
//   OsiModule module("/path/to/other.so");
//   if (module.isValid())
//       thing = static_cast<Thing*>(module.create("Thing", 1));
//
// The loading side keeps one OsdModuleInstance per loaded library, shared by
// every handle on it. The loaded side exports four C entry points that the
// loading side looks up by name (MdlCreateClass, MdlRegisterModuleInstance,
// MdlRegisterModulePath, MdlModuleID). Through MdlRegisterModuleInstance the
// loaded module learns the loading side's instance object for it; the
// interface objects that it hands out (the yield handler and the class
// registry handle) lock that instance, so that the library stays loaded
// while they live.
//
// A library is closed once the last lock on its instance has gone, but
// never from inside the code that dropped that lock, which may be the
// library's own (a handed-out object released last): the close waits for
// the next load, free or handle destruction on the same thread, for
// OsiModule::closePendingLibraries, or for the loading module's unload.
//
// Messages: the loader prints the outcome of each library open on standard
// output (see OsdModuleInstance).
#pragma once

#include <cstdint>

#include "cohash.h"
#include "cosync.h"
#include "modregistry.h"

#define MDL_EXPORT __attribute__((visibility("default")))

// ---------------------------------------------------------------------------
// Interfaces shared between modules

// An object handed out by one module to another. Holders take locks with
// lock and give them up with unlock; when unlock says the object may go,
// the holder calls destroy:
//   if (object->unlock())
//       object->destroy();
class MdlInterface
{
public:
    virtual void lock() const = 0;
    // Gives up one lock; true when none is left and the object may go.
    virtual bool unlock() const = 0;
    virtual void destroy() const = 0;
    virtual const char* className() const = 0;
    virtual int classVersion() const = 0;
    virtual bool hasClassNameAndVersion(const char* name, int version) const { return false; }

protected:
    // Objects go through destroy, never through delete on the interface.
    ~MdlInterface() = default;
};

// The module-wide yield procedure of the module that made the handler.
class MdlYieldHandler : public MdlInterface
{
public:
    typedef void (*YieldProc)();

    virtual void setYieldProc(YieldProc proc) = 0;
    virtual YieldProc yieldProc() const = 0;

protected:
    ~MdlYieldHandler() = default;
};

// The class registry of the module that made the handle.
class MdlClassRegistry : public MdlInterface
{
public:
    typedef bool (*ClassFunction)(const MdlClass* descriptor, void* data);

    virtual void* create(const char* name, int version) const = 0;
    virtual const MdlClass* forAllClassesDo(ClassFunction fn, void* data) const = 0;
    virtual const MdlClass* forAllNamedClassesDo(const char* name, ClassFunction fn, void* data) const = 0;

protected:
    ~MdlClassRegistry() = default;
};

// One loaded module as the loading side sees it; the loaded module holds it
// as its parent instance.
class MdlModuleInstance
{
public:
    // Takes a lock; returns the new lock count.
    virtual int lock() const = 0;
    // Gives up one lock; true when none is left and the instance may go.
    virtual bool unlock() const = 0;
    virtual void destroy() const = 0;
    virtual const char* moduleName() const = 0;
    virtual const char* moduleID() const = 0;
    // A new object of a class registered in the loading module.
    virtual void* createOnParent(const char* name, int version) const = 0;
    virtual ~MdlModuleInstance() {}
};

class MdlModule
{
public:
    virtual const char* moduleName() const = 0;
    virtual const char* moduleID() const = 0;
    virtual void* create(const char* name, int version) const = 0;
    virtual bool isValid() const = 0;

protected:
    ~MdlModule() = default;
};

// The entry points of a module.
typedef void* (*MdlCreateClassProc)(const char* name, int version);
typedef void (*MdlRegisterModuleInstanceProc)(MdlModuleInstance* instance);
typedef void (*MdlRegisterModulePathProc)(const char* path);
typedef const char* (*MdlModuleIDProc)();

// A module's entry points taken directly, for a module linked into the same
// image (getLocalHandlers).
struct MdlLocalHandlers
{
    MdlCreateClassProc createClass;
    MdlRegisterModuleInstanceProc registerModuleInstance;
    MdlRegisterModulePathProc registerModulePath;
    MdlModuleIDProc moduleID;
};

// ---------------------------------------------------------------------------
// Entry points and exported functions of every module

extern "C" {

// A new object of a class of this module's registry; null when nothing
// matches and for a null name.
MDL_EXPORT void* MdlCreateClass(const char* name, int version);
// Records the loading side's instance object for this module, then calls
// registerModule(). A null instance withdraws the record (the loading side
// does so when its instance goes) and calls nothing.
MDL_EXPORT void MdlRegisterModuleInstance(MdlModuleInstance* instance);
// Records this module's absolute path (modulePath), cut to 2047
// characters. A null path changes nothing.
MDL_EXPORT void MdlRegisterModulePath(const char* path);
// moduleID() of this module.
MDL_EXPORT const char* MdlModuleID();

// Opens a library (RTLD_NOW | RTLD_LOCAL). On failure prints
// "dlopen() of <path> failed: <reason>" and returns null; a null path fails.
MDL_EXPORT void* MdlLoadLibrary(const char* path);
// Closes a library handle: dlclose's result, 0 on success; -1 for null.
MDL_EXPORT int MdlFreeLibrary(void* handle);
// dlsym; null when the handle or the name is null. The last argument is
// not used.
MDL_EXPORT void* MdlGetProcAddress(void* handle, const char* name, int);

// Fills handlers with this module's own entry points; nothing for null.
MDL_EXPORT void getLocalHandlers(MdlLocalHandlers* handlers);
// The module handle of this platform: always 0.
MDL_EXPORT intptr_t handleInstance();
// Set the module handle (to 0). module_free also closes the libraries that
// this module released and left open (OsiModule::closePendingLibraries); it
// runs when the module is unloaded.
MDL_EXPORT void module_init();
MDL_EXPORT void module_free();
// This module's path as given by MdlRegisterModulePath; empty until then.
MDL_EXPORT const char* modulePath();

} // extern "C"

// ---------------------------------------------------------------------------
// The loading side

class OsdModuleInstance;

// The loaded modules by name: unique keys off, 100 buckets, case-sensitive
// string keys of the instances' names. Items are not owned.
class OsdModuleInstanceHashTable : public OsiHashTable
{
public:
    OsdModuleInstanceHashTable() : OsiHashTable(false, 100) {}
};

// One loaded module, shared by all handles on it. Its lock count is the
// number of handles that hold it plus the number of live interface objects
// that the module has handed out through it.
//
// Two instances stand for the same module when they hold the same library
// (the dynamic loader gives one handle per file, whatever path led to it),
// or, for modules linked into the loading image, the same entry points.
class OsdModuleInstance : public MdlModuleInstance
{
public:
    // With handlers: a module linked into this image, no library. Without:
    // opens the library at path and looks up its entry points. Prints on
    // standard output:
    //  - "dlopen() of <path> failed: <reason>" and
    //    "Module load failed. Module path is\n <path>" when it cannot be
    //    opened;
    //  - "Module loaded. Module path is\n <path>\nAbsolute path is <abs>"
    //    when it exports MdlRegisterModulePath and its absolute path is
    //    known; the module is then told its path and the instance is named
    //    by it.
    OsdModuleInstance(const char* path, MdlLocalHandlers* handlers);
    OsdModuleInstance(const OsdModuleInstance&) = delete;
    OsdModuleInstance& operator=(const OsdModuleInstance&) = delete;
    // Leaves the table and hands the library to the loader, which closes
    // it later (see the top of this file).
    ~OsdModuleInstance() override;

    int lock() const override;
    bool unlock() const override;
    void destroy() const override;
    // The module's absolute path; "" when it has none.
    const char* moduleName() const override { return path; }
    // The module's MdlModuleID(), "" without that entry.
    const char* moduleID() const override;
    // A new object of a class registered in this (the loading) module.
    void* createOnParent(const char* name, int version) const override;

    // The module's MdlCreateClass(name, version); null without the entry.
    void* create(const char* name, int version) const;
    // Files the instance in table and tells the module about it. False when
    // the module lacks MdlCreateClass or MdlRegisterModuleInstance, or for
    // a null table.
    bool registerModuleInstance(OsdModuleInstanceHashTable* table);

    // Takes a lock only while the instance still has one; false when its
    // last lock is already gone (it is about to be destroyed).
    bool lockIfAlive() const;
    // Whether both stand for the same module.
    bool isSameModule(const OsdModuleInstance& other) const;

    int lockCount() const { return osiAtomicLoad(&locks); }
    bool isLocal() const { return local; }
    void* libraryHandle() const { return library; }

private:
    void openLibrary(const char* path);
    void nameModule(const char* path);

    mutable volatile int32_t locks;
    bool local;
    void* library;
    MdlCreateClassProc createEntry;
    MdlRegisterModuleInstanceProc registerInstanceEntry;
    MdlRegisterModulePathProc registerPathEntry;
    MdlModuleIDProc moduleIdEntry;
    char path[2048];
    OsdModuleInstanceHashTable* table;
};

// A handle on a loaded module. Handles on the same module share one
// instance; the library is closed when the last handle frees it and no
// object handed out by the module is left.
class OsiModule : public MdlModule
{
public:
    OsiModule();
    // The same, then load(path, nullptr).
    explicit OsiModule(const char* path);
    OsiModule(const OsiModule&) = delete;
    OsiModule& operator=(const OsiModule&) = delete;
    // Frees the instance held; the last handle also deletes the shared
    // table when no instance is left in it.
    ~OsiModule();

    // Loads the module at path, or with handlers the module linked into
    // this image, and holds it; a module that is loaded already is shared.
    // True when the handle holds an instance afterwards. A handle that holds
    // one already changes nothing. Fails for a library that cannot be
    // opened or lacks MdlCreateClass or MdlRegisterModuleInstance, and for
    // a null path without handlers.
    bool load(const char* path, MdlLocalHandlers* handlers);
    // Gives up the instance held; false when there was none.
    bool free();

    // The instance's name; null without an instance.
    const char* moduleName() const override;
    // The module's identifier; "" without an instance.
    const char* moduleID() const override;
    // A new object of a class registered in the module; null without an
    // instance, without the entry, or for a null name.
    void* create(const char* name, int version) const override;
    bool isValid() const override { return instance != nullptr; }

    const OsdModuleInstance* moduleInstance() const { return instance; }

    // Closes every library whose instance has gone and that is still open;
    // returns how many were closed. Loads, frees and handle destructions
    // close on their way out the libraries whose last lock went on their
    // own thread; the libraries released on other threads wait for this
    // call (or for this module's unload), which the caller makes when no
    // thread runs code of a released module any more.
    static int closePendingLibraries();

    // Shared by all handles; made by the first load.
    static OsdModuleInstanceHashTable* ModuleInstanceHashTable;
    // The number of live handles.
    static volatile int32_t InstanceCount;
    // Serialises loading and freeing, and guards the shared table.
    static OsdAtomicLock Lock;

private:
    bool release();
    static int closeLibraries(bool allThreads);

    OsdModuleInstance* instance;
};

// The module that loaded this one, as recorded by MdlRegisterModuleInstance.
// Subclasses name it (moduleName, moduleID); create makes objects of its
// classes.
class OsiParentModule : public MdlModule
{
public:
    OsiParentModule();

    // A new object of a class of the loading module; null when this module
    // was not loaded through an OsiModule.
    void* create(const char* name, int version) const override;
    bool isValid() const override { return instance != nullptr; }

protected:
    ~OsiParentModule() = default;

    const MdlModuleInstance* instance;
};

// ---------------------------------------------------------------------------
// Interface objects of the runtime library

// The base of the handed-out interface objects: a lock count of its own
// (starting at 1), and a lock on the instance through which this module was
// loaded, held from construction to destruction, so that the module stays
// loaded while the object lives. In a module that was not loaded through an
// OsiModule there is no such instance and nothing is held.
class OsiModuleLockHolder
{
protected:
    OsiModuleLockHolder();
    // A copy holds its own lock on the source's instance.
    OsiModuleLockHolder(const OsiModuleLockHolder& other);
    OsiModuleLockHolder& operator=(const OsiModuleLockHolder&) = delete;
    virtual ~OsiModuleLockHolder();

    void addLock() const { osiAtomicAdd(&locks, 1); }
    bool removeLock() const { return osiAtomicAdd(&locks, -1) < 1; }
    // Deletes the object; the instance keeps a lock of this call's own
    // while the deletion runs.
    void destroyHolder() const;

    const MdlModuleInstance* holder() const { return held; }

private:
    mutable volatile int32_t locks;
    const MdlModuleInstance* held;
};

// Gives access to the module-wide yield procedure. Made by the class
// "MdlYieldHandler", version 1.
class OsiYieldHandler : public MdlYieldHandler, private OsiModuleLockHolder
{
public:
    OsiYieldHandler();
    OsiYieldHandler(const OsiYieldHandler& other);

    void lock() const override { addLock(); }
    bool unlock() const override { return removeLock(); }
    void destroy() const override { destroyHolder(); }
    const char* className() const override { return "MdlYieldProc"; }
    int classVersion() const override { return 1; }
    // Version 1 and a name that begins with "MdlYieldProc".
    bool hasClassNameAndVersion(const char* name, int version) const override;
    void setYieldProc(YieldProc proc) override;
    YieldProc yieldProc() const override;

    using OsiModuleLockHolder::holder;

private:
    ~OsiYieldHandler() override = default;

    YieldProc* procedure;
};

// Gives access to this module's class registry. Made by the class
// "MdlClassRegistry", version 1.
class OsiProtectedClassRegistry : public MdlClassRegistry, private OsiModuleLockHolder
{
public:
    OsiProtectedClassRegistry() = default;
    OsiProtectedClassRegistry(const OsiProtectedClassRegistry& other) = default;

    void lock() const override { addLock(); }
    bool unlock() const override { return removeLock(); }
    void destroy() const override { destroyHolder(); }
    const char* className() const override { return "MdlClassRegistry"; }
    int classVersion() const override { return 1; }
    // Version 1 and a name that begins with "MdlClassRegistry".
    bool hasClassNameAndVersion(const char* name, int version) const override;
    void* create(const char* name, int version) const override;
    const MdlClass* forAllClassesDo(ClassFunction fn, void* data) const override;
    const MdlClass* forAllNamedClassesDo(const char* name, ClassFunction fn, void* data) const override;

    using OsiModuleLockHolder::holder;

private:
    ~OsiProtectedClassRegistry() override = default;
};

// ---------------------------------------------------------------------------
// Module-wide data

// The loading side's instance object for this module; null until
// MdlRegisterModuleInstance.
const MdlModuleInstance* parentModuleInstance();
