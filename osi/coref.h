// Intrusive reference counts and callback rings.
#pragma once

#include <cstdint>

#include "coatomic.h"

// An intrusive reference count. The creator holds the first reference; every
// further holder takes one with addRef and gives it up with release, and the
// release that brings the count to 0 deletes the object through its virtual
// destructor. The count changes atomically, so references may be taken and
// dropped on any thread; nothing else of the object is protected by it.
class OsiReferenceCount
{
public:
    OsiReferenceCount() : count(1) {}
    // A copy is a new object: it starts with its own single reference.
    OsiReferenceCount(const OsiReferenceCount&) : count(1) {}
    // Assignment copies the derived object's state, never the count.
    OsiReferenceCount& operator=(const OsiReferenceCount&) { return *this; }
    virtual ~OsiReferenceCount() {}

    void addRef() const { osiAtomicAdd(&count, 1); }
    void release() const
    {
        if (osiAtomicAdd(&count, -1) == 0)
            delete this;
    }

    // The number of references held at the moment of the call.
    int32_t referenceCount() const { return osiAtomicLoad(&count); }

private:
    mutable volatile int32_t count;
};

// A callback ring: a head owned by a notifier, and listeners, each with a
// function and user data, linked into the head's ring. notify calls the
// listeners in ring order until one returns true. The ring owns none of its
// members.
//
// A listener may unlink itself, or be destroyed, from inside its own
// callback: the notify loop then carries on with the listener that followed
// it. This also holds when the callback notifies the same ring again before
// it goes. Rings are not locked; one thread at a time links, unlinks and
// notifies a ring.
class OsiCallbackInstance
{
public:
    typedef bool (*Function)(void* data, void* message);

    // A ring head: alone, without a function.
    OsiCallbackInstance();
    // A listener, alone until linked.
    OsiCallbackInstance(Function function, void* data);
    // A listener with the source's function and data, alone in its own ring
    // whatever the source was.
    OsiCallbackInstance(const OsiCallbackInstance& other);
    OsiCallbackInstance& operator=(const OsiCallbackInstance&) = delete;
    // Takes the instance out of its ring. Listeners left behind by a head
    // stay linked to one another.
    virtual ~OsiCallbackInstance();

    // Splices the ring of other (normally other alone) into this ring right
    // after this instance. Linked through the head, the newest listener is
    // therefore called first. A null other, or this instance itself, does
    // nothing.
    void link(const OsiCallbackInstance* other) const;
    // Takes this instance out of its ring and leaves it alone.
    void unlink() const;
    // Calls the functions of the ring from the instance after this one
    // until one returns true; false when none does.
    bool notify(void* message) const;

    bool isHead() const { return head; }
    bool isLinked() const { return next != this; }
    const OsiCallbackInstance* nextInstance() const { return next; }
    const OsiCallbackInstance* previousInstance() const { return previous; }

private:
    bool head;
    mutable const OsiCallbackInstance* next;
    mutable const OsiCallbackInstance* previous;
    // While notify loops are calling this instance: the innermost loop's
    // current-instance variable (see notify).
    mutable const OsiCallbackInstance** notifyPosition;
    void* data;
    Function function;
};
