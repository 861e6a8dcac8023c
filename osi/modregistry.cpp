/*
 * Keeps a table of class descriptors and creates objects from it by name and version. A named
 * descriptor enters the table in its constructor and leaves it in its destructor, so defining a
 * static one makes its class available. The table and its lock are static, which is why temporary
 * registry objects serve for registering. Creation tries the exact name first and then descriptors
 * whose name is a prefix of the request. Callbacks and object creation run while the registry lock
 * is held.
 */
#include "modregistry.h"

#include <cstring>

#include "module.h"

// The locks are plain zero-initialised data, valid before any initialiser
// of the module has run; descriptors of other units may register first.
OsdAtomicLock OsiClass::Lock;
OsdAtomicLock OsiClassRegistry::Lock;
OsiClassHashTable* OsiClassRegistry::ClassHashTable = nullptr;

namespace {

const int kMatchLimit = 1024;

char* copyText(const char* text, int length)
{
    char* copy = new char[length + 1];
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

// Carries the typed callback and its argument through the single untyped pointer that the table's
// walk passes on.
struct ClassWalk
{
    OsiClassRegistry::ClassFunction fn;
    void* data;
};

bool callClassFunction(void* item, void* data)
{
    const ClassWalk* walk = static_cast<const ClassWalk*>(data);
    return walk->fn(static_cast<const OsiClass*>(item), walk->data);
}

} // namespace

// ---------------------------------------------------------------------------
// OsiClass

OsiClass::OsiClass(const char* name, int version, const char* versionName)
    : name(nullptr), version(0), versionText(nullptr)
{
    OsdAtomicLockHold hold(&Lock);
    // A descriptor without a name stays out of the table with version 0; isClass then refuses it
    // and the destructor does not unregister it.
    if (name == nullptr)
        return;
    this->name = copyText(name, length(name));
    this->version = version;
    OsiClassRegistry().registerClass(this);
    if (versionName != nullptr)
        versionText = copyText(versionName, length(versionName));
}

OsiClass::~OsiClass()
{
    // Must precede the deletes, because the table entry is looked up under the descriptor's name.
    if (name != nullptr)
        OsiClassRegistry().unregisterClass(this);
    delete[] name;
    delete[] versionText;
}

bool OsiClass::isClass(const char* name, int version) const
{
    OsdAtomicLockHold hold(&Lock);
    if (version != this->version || name == nullptr || this->name == nullptr)
        return false;
    return isMatch(this->name, name);
}

bool OsiClass::hasVersionName(const char* name) const
{
    if (name == nullptr || versionText == nullptr)
        return false;
    return isMatch(versionText, name);
}

bool OsiClass::isMatch(const char* prefix, const char* text)
{
    if (prefix == nullptr || text == nullptr)
        return false;
    // The loop below would let an empty prefix match every text; here it matches an empty one
    // alone.
    if (prefix[0] == '\0')
        return text[0] == '\0';
    // "Abc" matches "Abcdef", but "Abcdef" does not match "Abc": the text's NUL differs from the
    // prefix there and ends the loop before it reads further. Texts that agree for 1024 characters
    // count as a match.
    for (int k = 0; k < kMatchLimit; ++k) {
        if (prefix[k] == '\0')
            return true;
        if (prefix[k] != text[k])
            return false;
    }
    return true;
}

int OsiClass::length(const char* text) const
{
    if (text == nullptr)
        return 0;
    return static_cast<int>(std::strlen(text));
}

// ---------------------------------------------------------------------------
// OsiClassRegistry

void OsiClassRegistry::registerClass(OsiClass* descriptor) const
{
    if (descriptor == nullptr)
        return;
    OsdAtomicLockHold hold(&Lock);
    // Made on the first registration, and again if one follows a flush.
    if (ClassHashTable == nullptr)
        ClassHashTable = new OsiClassHashTable;
    ClassHashTable->insert(descriptor, OsiStringHashTableKey(descriptor->className(), true));
}

void OsiClassRegistry::unregisterClass(OsiClass* descriptor) const
{
    if (descriptor == nullptr)
        return;
    OsdAtomicLockHold hold(&Lock);
    if (ClassHashTable != nullptr)
        ClassHashTable->remove(descriptor, OsiStringHashTableKey(descriptor->className(), true));
}

void* OsiClassRegistry::create(const char* name, int version) const
{
    if (name == nullptr)
        return nullptr;
    OsdAtomicLockHold hold(&Lock);
    if (ClassHashTable == nullptr)
        return nullptr;

    // Descriptors filed under exactly this name.
    OsiClassHashTableIter named(ClassHashTable, OsiStringHashTableKey(name, true));
    for (void* item = named.item(); item != nullptr; item = named.next()) {
        const OsiClass* descriptor = static_cast<const OsiClass*>(item);
        if (descriptor->isClass(name, version)) {
            // A null object does not end the request: the search goes on by prefix and can try
            // this descriptor again, since a name is a prefix of itself.
            if (void* object = descriptor->create())
                return object;
            break;
        }
    }

    // A descriptor filed under a prefix of the name.
    OsiClassKeylessHashTableIter all(ClassHashTable);
    for (void* item = all.first(); item != nullptr; item = all.next()) {
        const OsiClass* descriptor = static_cast<const OsiClass*>(item);
        // A request for "MdlYieldHandlerX", version 1, can reach the built-in MdlYieldHandler
        // here. The first match decides, even if its create returns null.
        if (descriptor->isClass(name, version))
            return descriptor->create();
    }
    return nullptr;
}

const MdlClass* OsiClassRegistry::forAllClassesDo(ClassFunction fn, void* data) const
{
    if (fn == nullptr)
        return nullptr;
    OsdAtomicLockHold hold(&Lock);
    if (ClassHashTable == nullptr)
        return nullptr;
    ClassWalk walk{fn, data};
    return static_cast<const OsiClass*>(ClassHashTable->forAllDo(callClassFunction, &walk));
}

const MdlClass* OsiClassRegistry::forAllNamedClassesDo(const char* name, ClassFunction fn, void* data) const
{
    if (name == nullptr || fn == nullptr)
        return nullptr;
    OsdAtomicLockHold hold(&Lock);
    if (ClassHashTable == nullptr)
        return nullptr;
    ClassWalk walk{fn, data};
    return static_cast<const OsiClass*>(
        ClassHashTable->forAllDo(callClassFunction, OsiStringHashTableKey(name, true), &walk));
}

void OsiClassRegistry::flush() const
{
    OsdAtomicLockHold hold(&Lock);
    delete ClassHashTable;
    // Cleared so that a later register or unregister sees no table instead of a deleted one.
    ClassHashTable = nullptr;
}

// ---------------------------------------------------------------------------
// The built-in descriptors. The singleton is constructed before them, so
// that its flush runs after they have gone.

namespace {

OsiClassRegistrySingleton ClassRegistrySingleton;

class MdlYieldHandlerMdlYieldHandlerVerClass : public OsiClass
{
public:
    MdlYieldHandlerMdlYieldHandlerVerClass() : OsiClass("MdlYieldHandler", 1, nullptr) {}
    // The result travels as void*, so it is converted to the interface pointer first. A caller
    // casting back to MdlYieldHandler then gets the right address even if that base does not sit
    // at the start of the object.
    void* create() const override { return static_cast<MdlYieldHandler*>(new OsiYieldHandler); }
};

class MdlClassRegistryMdlClassRegistryVerClass : public OsiClass
{
public:
    MdlClassRegistryMdlClassRegistryVerClass() : OsiClass("MdlClassRegistry", 1, nullptr) {}
    void* create() const override { return static_cast<MdlClassRegistry*>(new OsiProtectedClassRegistry); }
};

MdlYieldHandlerMdlYieldHandlerVerClass InstMdlYieldHandlerMdlYieldHandlerVerClass;
MdlClassRegistryMdlClassRegistryVerClass InstMdlClassRegistryMdlClassRegistryVerClass;

} // namespace
