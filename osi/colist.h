// Lists, iterators and queues.
//
// OsiList is a doubly linked ring of item pointers behind a sentinel node.
// It owns neither its items nor its iterators; null items are never stored,
// so a null item read from a node marks the sentinel. An OsiListIter stands
// on a node and belongs to that node's ring of iterators; when the node is
// removed the iterator steps off it (back when walking forward, on when
// walking backward) and keeps its direction, so its next step in that
// direction reaches the neighbour of the removed item, also after several
// removals. Lists are not locked: one thread at a time uses a list and its
// iterators.
#pragma once

#include <cstdint>

class OsiList;
class OsiListIter;

// A node of a list ring. The same layout serves as an item node, as the
// sentinel of a list (item null) and as the link by which an iterator joins
// the iterator ring of the node it stands on (item: the iterator).
class OsiListNode
{
public:
    explicit OsiListNode(void* item);
    // Inserted into the ring of before, between before's previous node and
    // before; alone when before is null.
    OsiListNode(OsiListNode* before, void* item);
    OsiListNode(const OsiListNode&) = delete;
    OsiListNode& operator=(const OsiListNode&) = delete;
    // Joins the previous and next nodes to each other. Iterators must have
    // been moved off first (the list does that).
    virtual ~OsiListNode();

    // Adds an iterator link to this node's iterator ring (right after the
    // ring's head, or as the head of an empty ring).
    void linkIter(OsiListNode* link);
    // Takes a link out of this node's iterator ring and leaves it alone.
    void unlinkIter(OsiListNode* link);

    OsiListNode* next;
    OsiListNode* previous;
    OsiListNode* iterators; // head link of the iterator ring; null when none
    void* item;
};

class OsiList
{
public:
    OsiList();
    OsiList(const OsiList&) = delete;
    OsiList& operator=(const OsiList&) = delete;
    // Removes every node, then detaches the iterators still standing on the
    // sentinel: their moves return null from then on.
    virtual ~OsiList();

    // Inserts at the front. Null items are refused (false).
    bool insert(void* item);
    // Inserts before a node of this list or its sentinel (before the
    // sentinel is at the end). A null item or a null node is refused.
    bool insert(OsiListNode* before, void* item);
    // Inserts at the end. Null items are refused.
    bool append(void* item);

    // Removes the first node holding item; false when none does.
    bool remove(void* item);
    // Removes a node of this list and returns its item. The sentinel is
    // never removed (null is returned); on an empty list nothing is removed
    // and the node's item is returned.
    void* remove(OsiListNode* node);
    void* removeFirst();
    void* removeLast();
    void removeAll();

    // Calls fn on each item from the front until a call returns true, and
    // returns that item; null otherwise. fn may remove the item it is given.
    void* forAllDo(bool (*fn)(void* item, void* data), void* data) const;

    // Insertion sort into ascending order (compare(a, b) < 0: a goes
    // first). Without dispose the sort is stable for items that stay in
    // place, and an item that moves back lands in front of the items equal
    // to it. With dispose, an item equal to one already placed is removed
    // and handed to dispose, once.
    void sort(int (*compare)(const void*, const void*), void (*dispose)(void*));

    // Moves every iterator standing on node off it.
    void notifyRemoved(OsiListNode* node) const;

    int64_t count() const { return itemCount; }
    bool isEmpty() const { return itemCount == 0; }
    OsiListNode* sentinel() const { return &head; }
    OsiListNode* firstNode() const { return head.next; }
    OsiListNode* lastNode() const { return head.previous; }

private:
    void removeNode(OsiListNode* node);

    mutable OsiListNode head;
    int64_t itemCount;
};

class OsiListIter
{
public:
    // Stands on the first node (the sentinel of an empty list), walking
    // forward. Only a modifiable iterator may remove the node it is on.
    explicit OsiListIter(const OsiList* list, bool modifiable = false);
    explicit OsiListIter(const OsiList& list, bool modifiable = false);
    // Same list, node, flag and direction, in the node's iterator ring.
    OsiListIter(const OsiListIter& other);
    OsiListIter& operator=(const OsiListIter& other);
    virtual ~OsiListIter();

    // Each move returns the item of the new node, null at the sentinel.
    // Moving on from the sentinel wraps around.
    void* first();
    void* last();
    void* next();
    void* prev();
    // The item of the node it stands on (null at the sentinel).
    void* item() const { return current ? current->item : nullptr; }

    // Walks forward from the first node to the first node holding item:
    // true there; false, on the sentinel, when there is none.
    bool find(void* item);
    // A modifiable iterator removes the item node it stands on (it steps
    // off first, like any other iterator) and returns its item; null when
    // it stands on the sentinel or is not modifiable.
    void* remove();

    // Called when the current node is about to be removed: steps off it.
    void notifyRemoved() const;

    OsiListNode* node() const { return current; }
    OsiList* list() const { return owner; }
    bool isModifiable() const { return modifiable; }
    // 0 forward (after first and next), 1 backward (after last and prev).
    int32_t direction() const { return walkDirection; }

private:
    friend class OsiList;
    void moveTo(OsiListNode* node, int32_t direction) const;
    void detach() const;

    mutable OsiList* owner;
    mutable OsiListNode* current;
    mutable OsiListNode link;
    bool modifiable;
    mutable int32_t walkDirection;
};

// A first-in first-out queue of item pointers.
class OsiQueue
{
public:
    OsiQueue() = default;
    virtual ~OsiQueue() = default;

    // Puts an item in; null items are refused.
    bool push(void* item) { return items.insert(item); }
    // Takes out the oldest item; null when the queue is empty.
    void* pop() { return items.removeLast(); }

    int64_t count() const { return items.count(); }
    bool isEmpty() const { return items.isEmpty(); }

protected:
    OsiList items;
};
