#include "module.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>

#include "cofilepath.h"
#include "coutil.h"
#include "modhooks.h"

// Plain zero-initialised data, valid before any initialiser has run.
OsdModuleInstanceHashTable* OsiModule::ModuleInstanceHashTable = nullptr;
volatile int32_t OsiModule::InstanceCount = 0;
OsdAtomicLock OsiModule::Lock;

namespace {

// The module handle; 0 on this platform.
intptr_t HandleInstanceDLL = 0;
// This module's path, set by MdlRegisterModulePath.
char ThisModuleName[2048];
// The loading side's instance object for this module. Read and written
// atomically: it is set by the loading module's thread and read by whichever
// thread creates an interface object.
MdlModuleInstance* ParentModuleInstance = nullptr;
// The yield procedure set through OsiYieldHandler (read and written
// atomically); the library itself never calls it.
MdlYieldHandler::YieldProc GlobalYieldProc = nullptr;

// Libraries whose instances have gone and that wait to be closed, newest
// first, each with the thread on which its last lock went. Changed under
// OsiModule::Lock.
struct PendingClose
{
    void* handle;
    pthread_t thread;
    PendingClose* next;
};
PendingClose* PendingCloses = nullptr;

const int kOpenFlags = RTLD_NOW | RTLD_LOCAL;

// The entry points. The exported C functions and getLocalHandlers lead
// here, so that this module's own references never resolve to another
// module's exports.

void* createClassEntry(const char* name, int version)
{
    return OsiClassRegistry().create(name, version);
}

void registerInstanceEntry(MdlModuleInstance* instance)
{
    __atomic_store_n(&ParentModuleInstance, instance, __ATOMIC_RELEASE);
    if (instance != nullptr)
        registerModule();
}

void registerPathEntry(const char* path)
{
    if (path != nullptr)
        Osi_strncpy2(ThisModuleName, path, sizeof ThisModuleName);
}

const char* moduleIdEntry()
{
    return moduleID();
}

void* openLibrary(const char* path)
{
    if (path == nullptr) {
        std::printf("dlopen() of %s failed: %s\n", "(null)", "no path given");
        return nullptr;
    }
    void* handle = dlopen(path, kOpenFlags);
    if (handle == nullptr) {
        const char* reason = dlerror();
        std::printf("dlopen() of %s failed: %s\n", path, reason ? reason : "unknown error");
    }
    return handle;
}

// The absolute path of the file that the dynamic loader opened for handle,
// symbolic links resolved.
bool loadedFilePath(void* handle, string_ext<char>& output)
{
    struct link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr ||
        map->l_name[0] == '\0')
        return false;
    char* resolved = realpath(map->l_name, nullptr);
    if (resolved == nullptr)
        return false;
    output = resolved;
    std::free(resolved);
    return true;
}

void freeModule()
{
    HandleInstanceDLL = 0;
    OsiModule::closePendingLibraries();
}

// Runs when this module is unloaded (and at process exit).
__attribute__((destructor)) void moduleTerminator()
{
    freeModule();
}

template <class Proc>
Proc lookUp(void* library, const char* name)
{
    return reinterpret_cast<Proc>(dlsym(library, name));
}

struct SameModuleSearch
{
    const OsdModuleInstance* instance;
    bool lockFound; // take a lock on the instance found (only while it is alive)
    OsdModuleInstance* found;
};

bool findSameModule(void* item, void* data)
{
    SameModuleSearch* search = static_cast<SameModuleSearch*>(data);
    OsdModuleInstance* candidate = static_cast<OsdModuleInstance*>(item);
    if (candidate == search->instance || !candidate->isSameModule(*search->instance))
        return false;
    if (search->lockFound && !candidate->lockIfAlive())
        return false;
    search->found = candidate;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Entry points and exported functions

extern "C" {

void* MdlCreateClass(const char* name, int version)
{
    return createClassEntry(name, version);
}

void MdlRegisterModuleInstance(MdlModuleInstance* instance)
{
    registerInstanceEntry(instance);
}

void MdlRegisterModulePath(const char* path)
{
    registerPathEntry(path);
}

const char* MdlModuleID()
{
    return moduleIdEntry();
}

void* MdlLoadLibrary(const char* path)
{
    return openLibrary(path);
}

int MdlFreeLibrary(void* handle)
{
    if (handle == nullptr)
        return -1;
    return dlclose(handle);
}

void* MdlGetProcAddress(void* handle, const char* name, int)
{
    if (handle == nullptr || name == nullptr)
        return nullptr;
    return dlsym(handle, name);
}

void getLocalHandlers(MdlLocalHandlers* handlers)
{
    if (handlers == nullptr)
        return;
    handlers->createClass = createClassEntry;
    handlers->registerModuleInstance = registerInstanceEntry;
    handlers->registerModulePath = registerPathEntry;
    handlers->moduleID = moduleIdEntry;
}

intptr_t handleInstance()
{
    return HandleInstanceDLL;
}

void module_init()
{
    HandleInstanceDLL = 0;
}

void module_free()
{
    freeModule();
}

const char* modulePath()
{
    return ThisModuleName;
}

} // extern "C"

const MdlModuleInstance* parentModuleInstance()
{
    return __atomic_load_n(&ParentModuleInstance, __ATOMIC_ACQUIRE);
}

// ---------------------------------------------------------------------------
// OsdModuleInstance

OsdModuleInstance::OsdModuleInstance(const char* given, MdlLocalHandlers* handlers)
    : locks(1), local(false), library(nullptr), createEntry(nullptr), registerInstanceEntry(nullptr),
      registerPathEntry(nullptr), moduleIdEntry(nullptr), path{}, table(nullptr)
{
    if (handlers != nullptr) {
        local = true;
        createEntry = handlers->createClass;
        registerInstanceEntry = handlers->registerModuleInstance;
        registerPathEntry = handlers->registerModulePath;
        moduleIdEntry = handlers->moduleID;
        if (registerPathEntry != nullptr)
            registerPathEntry(nullptr);
        return;
    }
    openLibrary(given);
}

void OsdModuleInstance::openLibrary(const char* given)
{
    library = ::openLibrary(given);
    if (library == nullptr) {
        std::printf("Module load failed. Module path is\n %s\n", given ? given : "(null)");
        return;
    }
    createEntry = lookUp<MdlCreateClassProc>(library, "MdlCreateClass");
    registerInstanceEntry = lookUp<MdlRegisterModuleInstanceProc>(library, "MdlRegisterModuleInstance");
    registerPathEntry = lookUp<MdlRegisterModulePathProc>(library, "MdlRegisterModulePath");
    moduleIdEntry = lookUp<MdlModuleIDProc>(library, "MdlModuleID");
    if (registerPathEntry != nullptr)
        nameModule(given);
}

void OsdModuleInstance::nameModule(const char* given)
{
    // The file that was opened names the module. Searching for the given
    // name is the fallback for a loader that cannot say which file it
    // opened.
    string_ext<char> absolute;
    if (!loadedFilePath(library, absolute)) {
        OsiWorkingDir current;
        if (!current.findAbsoluteFilePath(absolute, given, true))
            return;
    }
    // A path cut to fit would name another file: the module stays unnamed.
    if (absolute.empty() || absolute.size() >= sizeof path)
        return;
    registerPathEntry(absolute.c_str());
    Osi_strncpy2(path, absolute.c_str(), sizeof path);
    std::printf("Module loaded. Module path is\n %s\nAbsolute path is %s\n", given, path);
}

OsdModuleInstance::~OsdModuleInstance()
{
    OsdAtomicLockHold hold(&OsiModule::Lock);
    if (table != nullptr) {
        table->remove(this, OsiStringHashTableKey(path, true));
        // The module's record of its loading instance goes with this
        // instance, unless another instance of the same module has been
        // registered since (it replaced the record).
        SameModuleSearch search{this, false, nullptr};
        table->forAllDo(findSameModule, &search);
        if (search.found == nullptr && registerInstanceEntry != nullptr)
            registerInstanceEntry(nullptr);
        if (table == OsiModule::ModuleInstanceHashTable && osiAtomicLoad(&OsiModule::InstanceCount) == 0 &&
            table->count() == 0) {
            delete OsiModule::ModuleInstanceHashTable;
            OsiModule::ModuleInstanceHashTable = nullptr;
        }
        table = nullptr;
    }
    // The library may be running the code that destroyed this instance
    // (an object it handed out, released last): it is closed later, by the
    // loading side.
    if (library != nullptr)
        PendingCloses = new PendingClose{library, pthread_self(), PendingCloses};
}

int OsdModuleInstance::lock() const
{
    return osiAtomicAdd(&locks, 1);
}

bool OsdModuleInstance::unlock() const
{
    return osiAtomicAdd(&locks, -1) < 1;
}

bool OsdModuleInstance::lockIfAlive() const
{
    int32_t count = osiAtomicLoad(&locks);
    while (count >= 1) {
        if (__atomic_compare_exchange_n(&locks, &count, count + 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
            return true;
    }
    return false;
}

void OsdModuleInstance::destroy() const
{
    delete this;
}

const char* OsdModuleInstance::moduleID() const
{
    if (moduleIdEntry == nullptr)
        return "";
    const char* id = moduleIdEntry();
    return id ? id : "";
}

void* OsdModuleInstance::createOnParent(const char* name, int version) const
{
    return OsiClassRegistry().create(name, version);
}

void* OsdModuleInstance::create(const char* name, int version) const
{
    if (createEntry == nullptr || name == nullptr)
        return nullptr;
    return createEntry(name, version);
}

bool OsdModuleInstance::registerModuleInstance(OsdModuleInstanceHashTable* table)
{
    if (registerInstanceEntry == nullptr || createEntry == nullptr || table == nullptr)
        return false;
    OsdAtomicLockHold hold(&OsiModule::Lock);
    this->table = table;
    table->insert(this, OsiStringHashTableKey(path, true));
    registerInstanceEntry(this);
    return true;
}

bool OsdModuleInstance::isSameModule(const OsdModuleInstance& other) const
{
    if (local != other.local)
        return false;
    if (local)
        return createEntry == other.createEntry && registerInstanceEntry == other.registerInstanceEntry;
    return library != nullptr && library == other.library;
}

// ---------------------------------------------------------------------------
// OsiModule

OsiModule::OsiModule() : instance(nullptr)
{
    osiAtomicAdd(&InstanceCount, 1);
}

OsiModule::OsiModule(const char* path) : OsiModule()
{
    load(path, nullptr);
}

OsiModule::~OsiModule()
{
    osiAtomicAdd(&InstanceCount, -1);
    {
        OsdAtomicLockHold hold(&Lock);
        release();
        if (osiAtomicLoad(&InstanceCount) == 0 && ModuleInstanceHashTable != nullptr &&
            ModuleInstanceHashTable->count() == 0) {
            delete ModuleInstanceHashTable;
            ModuleInstanceHashTable = nullptr;
        }
    }
    closeLibraries(false);
}

bool OsiModule::load(const char* path, MdlLocalHandlers* handlers)
{
    bool held;
    {
        OsdAtomicLockHold hold(&Lock);
        if (instance != nullptr)
            return true;
        if (ModuleInstanceHashTable == nullptr)
            ModuleInstanceHashTable = new OsdModuleInstanceHashTable;
        OsdModuleInstance* loaded = new OsdModuleInstance(path, handlers);
        SameModuleSearch search{loaded, true, nullptr};
        ModuleInstanceHashTable->forAllDo(findSameModule, &search);
        if (search.found != nullptr) {
            instance = search.found;
            if (loaded->unlock())
                loaded->destroy();
        } else if (loaded->registerModuleInstance(ModuleInstanceHashTable)) {
            instance = loaded;
        } else if (loaded->unlock()) {
            loaded->destroy();
        }
        held = instance != nullptr;
    }
    closeLibraries(false);
    return held;
}

bool OsiModule::release()
{
    OsdAtomicLockHold hold(&Lock);
    if (instance == nullptr)
        return false;
    OsdModuleInstance* held = instance;
    instance = nullptr;
    if (held->unlock())
        held->destroy();
    return true;
}

bool OsiModule::free()
{
    bool held = release();
    closeLibraries(false);
    return held;
}

int OsiModule::closePendingLibraries()
{
    return closeLibraries(true);
}

int OsiModule::closeLibraries(bool allThreads)
{
    // Closing is part of freeing: under the lock, as loading is, so that a
    // library's terminators never overlap a load.
    OsdAtomicLockHold hold(&Lock);
    PendingClose* taken = nullptr;
    const pthread_t self = pthread_self();
    PendingClose** link = &PendingCloses;
    while (*link != nullptr) {
        PendingClose* entry = *link;
        if (allThreads || pthread_equal(entry->thread, self)) {
            *link = entry->next;
            entry->next = taken; // reverses the order: oldest first
            taken = entry;
        } else {
            link = &entry->next;
        }
    }
    int closed = 0;
    while (taken != nullptr) {
        PendingClose* next = taken->next;
        dlclose(taken->handle);
        delete taken;
        taken = next;
        ++closed;
    }
    return closed;
}

const char* OsiModule::moduleName() const
{
    return instance ? instance->moduleName() : nullptr;
}

const char* OsiModule::moduleID() const
{
    return instance ? instance->moduleID() : "";
}

void* OsiModule::create(const char* name, int version) const
{
    return instance ? instance->create(name, version) : nullptr;
}

// ---------------------------------------------------------------------------
// OsiParentModule

OsiParentModule::OsiParentModule() : instance(parentModuleInstance()) {}

void* OsiParentModule::create(const char* name, int version) const
{
    return instance ? instance->createOnParent(name, version) : nullptr;
}

// ---------------------------------------------------------------------------
// Interface objects

OsiModuleLockHolder::OsiModuleLockHolder() : locks(1), held(parentModuleInstance())
{
    if (held != nullptr)
        held->lock();
}

OsiModuleLockHolder::OsiModuleLockHolder(const OsiModuleLockHolder& other) : locks(1), held(other.held)
{
    if (held != nullptr)
        held->lock();
}

OsiModuleLockHolder::~OsiModuleLockHolder()
{
    if (held != nullptr && held->unlock())
        held->destroy();
}

void OsiModuleLockHolder::destroyHolder() const
{
    const MdlModuleInstance* instance = held;
    if (instance != nullptr)
        instance->lock();
    delete this;
    if (instance != nullptr && instance->unlock())
        instance->destroy();
}

OsiYieldHandler::OsiYieldHandler() : procedure(&GlobalYieldProc) {}

OsiYieldHandler::OsiYieldHandler(const OsiYieldHandler& other)
    : MdlYieldHandler(other), OsiModuleLockHolder(other), procedure(&GlobalYieldProc)
{
}

bool OsiYieldHandler::hasClassNameAndVersion(const char* name, int version) const
{
    return version == 1 && OsiClass::isMatch("MdlYieldProc", name);
}

void OsiYieldHandler::setYieldProc(YieldProc proc)
{
    __atomic_store_n(procedure, proc, __ATOMIC_RELEASE);
}

MdlYieldHandler::YieldProc OsiYieldHandler::yieldProc() const
{
    return __atomic_load_n(procedure, __ATOMIC_ACQUIRE);
}

bool OsiProtectedClassRegistry::hasClassNameAndVersion(const char* name, int version) const
{
    return version == 1 && OsiClass::isMatch("MdlClassRegistry", name);
}

void* OsiProtectedClassRegistry::create(const char* name, int version) const
{
    return OsiClassRegistry().create(name, version);
}

const MdlClass* OsiProtectedClassRegistry::forAllClassesDo(ClassFunction fn, void* data) const
{
    return OsiClassRegistry().forAllClassesDo(fn, data);
}

const MdlClass* OsiProtectedClassRegistry::forAllNamedClassesDo(const char* name, ClassFunction fn,
                                                                 void* data) const
{
    return OsiClassRegistry().forAllNamedClassesDo(name, fn, data);
}
