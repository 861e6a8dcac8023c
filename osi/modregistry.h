// The class registry: one table per module image of class descriptors by
// name and version, through which objects are created by name.
//
// A descriptor is a static object that registers itself when it is
// constructed, during the module's static initialisation. A request for a
// name and a version is served by a descriptor of that version whose name is
// a prefix of the requested name (so "Filter" also serves "FilterBank").
//
// Locks: constructing a descriptor takes OsiClass::Lock and then
// OsiClassRegistry::Lock; creating takes them in the other order. Both are
// recursive, so a descriptor's create may call the registry again, but
// descriptors must only be constructed while no other thread uses the
// registry, which is the case during static initialisation.
#pragma once

#include "cohash.h"
#include "cosync.h"

// A class descriptor, as seen across module boundaries.
class MdlClass
{
public:
    virtual const char* className() const = 0;
    virtual int classVersion() const = 0;
    virtual const char* versionName() const = 0;
    // Whether the descriptor serves a request for name and version.
    virtual bool isClass(const char* name, int version) const = 0;
    // Whether the descriptor's version name is a prefix of name.
    virtual bool hasVersionName(const char* name) const = 0;
    // A new object of the class; null when none can be made.
    virtual void* create() const = 0;
    virtual ~MdlClass() {}
};

// The base of concrete descriptors, which override create. A descriptor
// files itself in the registry when it is constructed and takes itself out
// again when it is destroyed.
class OsiClass : public MdlClass
{
public:
    // With a null name nothing is stored or registered: the descriptor has
    // no name, version 0, and serves no request.
    OsiClass(const char* name, int version, const char* versionName = nullptr);
    OsiClass(const OsiClass&) = delete;
    OsiClass& operator=(const OsiClass&) = delete;
    ~OsiClass() override;

    const char* className() const override { return name; }
    int classVersion() const override { return version; }
    const char* versionName() const override { return versionText; }
    // False when the versions differ, for a null name and for a descriptor
    // without a name; otherwise whether the descriptor's name is a prefix of
    // name (isMatch).
    bool isClass(const char* name, int version) const override;
    // False for a null name or without a version name; otherwise isMatch
    // of the version name.
    bool hasVersionName(const char* name) const override;
    // The base makes nothing.
    void* create() const override { return nullptr; }

    // The prefix rule: an empty prefix matches only an empty text; otherwise
    // text must begin with prefix, of which at most the first 1024
    // characters are compared. False when either is null.
    static bool isMatch(const char* prefix, const char* text);
    // The number of characters before the NUL; 0 for null.
    int length(const char* text) const;

    // Guards descriptor construction and isClass.
    static OsdAtomicLock Lock;

private:
    char* name;
    int32_t version;
    char* versionText;
};

// The descriptors by name: unique keys off, 100 buckets, case-sensitive
// string keys. Items are OsiClass pointers, not owned.
class OsiClassHashTable : public OsiHashTable
{
public:
    OsiClassHashTable() : OsiHashTable(false, 100) {}
};

class OsiClassHashTableIter : public OsiHashTableIter
{
public:
    using OsiHashTableIter::OsiHashTableIter;
};

class OsiClassKeylessHashTableIter : public OsiKeylessHashTableIter
{
public:
    using OsiKeylessHashTableIter::OsiKeylessHashTableIter;
};

// The registry of this module image. It has class data only; its operations
// may be called on any instance, a temporary included:
//   void* object = OsiClassRegistry().create("Filter", 1);
class OsiClassRegistry
{
public:
    typedef bool (*ClassFunction)(const MdlClass* descriptor, void* data);

    // Files a descriptor under its name; a null descriptor is ignored.
    // Several descriptors may share a name (different versions).
    void registerClass(OsiClass* descriptor) const;
    // Takes a descriptor out of the registry again.
    void unregisterClass(OsiClass* descriptor) const;

    // A new object of the class that serves name and version; null when no
    // descriptor serves the request, when the one asked makes nothing, and
    // for a null name. Descriptors filed under exactly name are asked
    // first, oldest first; when none of them makes an object, the first
    // descriptor that serves the request in the walk over all descriptors
    // (buckets in order, registrations in order within a bucket) decides.
    void* create(const char* name, int version) const;

    // Calls fn on every descriptor until a call returns true, and returns
    // that descriptor; null otherwise, for a null fn and without a table.
    const MdlClass* forAllClassesDo(ClassFunction fn, void* data) const;
    // The same over the descriptors filed under exactly name (case
    // matters); null for a null name.
    const MdlClass* forAllNamedClassesDo(const char* name, ClassFunction fn, void* data) const;

    // Deletes the table (not the descriptors). A later registration starts
    // a new one.
    void flush() const;

    // Made by the first registration, deleted by flush.
    static OsiClassHashTable* ClassHashTable;
    // Guards the table.
    static OsdAtomicLock Lock;
};

// Flushes the registry when the module is unloaded, after the descriptors
// of the runtime library have gone.
class OsiClassRegistrySingleton
{
public:
    ~OsiClassRegistrySingleton() { OsiClassRegistry().flush(); }
};
