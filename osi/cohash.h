// Hash tables and keys.
//
// A chained hash table of item pointers filed under polymorphic keys, with
// an optional rule that keys be unique. The bucket count is fixed when the
// table is made; each bucket is a ring of nodes behind a sentinel made on
// the first insertion into it. The table owns neither its items nor the
// keys it is given (it keeps its own copies). Iterators, keyed (the items
// filed under one key) or keyless (all items), survive the removal of the
// node they stand on in the way list iterators do. Nothing here locks.
#pragma once

#include <cstdint>

#include "colist.h"

class OsiHashTableKey
{
public:
    enum Type { kNumber = 0, kStructure = 1, kString = 2 };

    virtual ~OsiHashTableKey() {}
    // The bucket of this key, in [0, bucketCount); 0 when bucketCount < 1.
    virtual int hash(int bucketCount) const = 0;
    virtual bool isEqual(const OsiHashTableKey& other) const = 0;
    // A new key owned by the caller, with its own copy of the key's bytes.
    virtual OsiHashTableKey* copy() const = 0;
    virtual int type() const = 0;
};

class OsiNumberHashTableKey : public OsiHashTableKey
{
public:
    explicit OsiNumberHashTableKey(int value) : number(value) {}
    OsiNumberHashTableKey(const OsiNumberHashTableKey& other) = default;

    // The value taken as unsigned 32-bit, modulo the bucket count.
    int hash(int bucketCount) const override;
    bool isEqual(const OsiHashTableKey& other) const override;
    OsiHashTableKey* copy() const override { return new OsiNumberHashTableKey(*this); }
    int type() const override { return kNumber; }

    int value() const { return number; }

private:
    int32_t number;
};

class OsiStructureHashTableKey : public OsiHashTableKey
{
public:
    // Refers to the caller's bytes. A negative length, or null data, counts
    // as an empty block.
    OsiStructureHashTableKey(const void* data, int length);
    // Shares the source's bytes, or (deep) owns a private copy of them.
    OsiStructureHashTableKey(const OsiStructureHashTableKey& other, bool deep);
    OsiStructureHashTableKey(const OsiStructureHashTableKey& other) : OsiStructureHashTableKey(other, false) {}
    OsiStructureHashTableKey& operator=(const OsiStructureHashTableKey&) = delete;
    ~OsiStructureHashTableKey() override;

    // Sum of i * word(i) over the block's 32-bit words (machine byte order),
    // plus j * byte(j) over the 1 to 3 bytes after them, in wrapping 64-bit
    // arithmetic, modulo the bucket count.
    int hash(int bucketCount) const override;
    // Same length and the same bytes.
    bool isEqual(const OsiHashTableKey& other) const override;
    OsiHashTableKey* copy() const override { return new OsiStructureHashTableKey(*this, true); }
    int type() const override { return kStructure; }

    const void* data() const { return bytes; }
    int length() const { return size; }
    bool owned() const { return ownsBytes; }

private:
    const void* bytes;
    int32_t size;
    bool ownsBytes;
};

class OsiStringHashTableKey : public OsiHashTableKey
{
public:
    // Refers to the caller's text. A null text counts as "".
    OsiStringHashTableKey(const char* text, bool caseSensitive);
    // Shares the source's text, or (deep) owns a private copy of it; the
    // case rule is kept.
    OsiStringHashTableKey(const OsiStringHashTableKey& other, bool deep);
    OsiStringHashTableKey(const OsiStringHashTableKey& other) : OsiStringHashTableKey(other, false) {}
    OsiStringHashTableKey& operator=(const OsiStringHashTableKey&) = delete;
    ~OsiStringHashTableKey() override;

    // Sum of i * c(i) over the characters, taken as signed bytes, in
    // wrapping 32-bit arithmetic, modulo the bucket count. A key that is
    // not case-sensitive folds ASCII letters to lower case first, as it
    // compares, so keys that compare equal hash equal.
    int hash(int bucketCount) const override;
    // Same text: compared exactly when this key is case-sensitive, with
    // ASCII letters folded when not.
    bool isEqual(const OsiHashTableKey& other) const override;
    OsiHashTableKey* copy() const override { return new OsiStringHashTableKey(*this, true); }
    int type() const override { return kString; }

    const char* text() const { return string ? string : ""; }
    bool isCaseSensitive() const { return caseSensitive; }
    bool owned() const { return ownsText; }

private:
    const char* string;
    bool caseSensitive;
    bool ownsText;
};

// A bucket node: a list node with the node's own copy of the key its item
// was filed under (null in a bucket sentinel).
class OsiHashTableNode : public OsiListNode
{
public:
    // Takes ownership of key. Inserted before before (alone when null).
    OsiHashTableNode(OsiListNode* before, void* item, OsiHashTableKey* key)
        : OsiListNode(before, item), key(key)
    {
    }
    ~OsiHashTableNode() override { delete key; }

    OsiHashTableKey* key;
};

class OsiHashTable
{
public:
    typedef bool (*ItemFunction)(void* item, void* data);

    // bucketCount is fixed for the table's life; below 1 it is taken as 1.
    OsiHashTable(bool uniqueKeys, int bucketCount);
    OsiHashTable(const OsiHashTable&) = delete;
    OsiHashTable& operator=(const OsiHashTable&) = delete;
    // Iterators must be destroyed before their table.
    virtual ~OsiHashTable();

    // Files item at the end of its key's bucket, under a copy of key. False
    // for a null item and, with unique keys, when an equal key is filed.
    bool insert(void* item, const OsiHashTableKey& key);
    // Removes item filed under a key equal to key; true when found.
    bool remove(void* item, const OsiHashTableKey& key);
    // Removes every item filed under a key equal to key; true when any was.
    bool remove(const OsiHashTableKey& key);
    void removeAll();

    // The first item filed under a key equal to key; null when none.
    void* find(const OsiHashTableKey& key) const;
    bool find(void* item, const OsiHashTableKey& key) const;

    // Calls fn on every item (keyless walk order) until a call returns true,
    // and returns that item; null otherwise. fn may remove items, the one it
    // is given included.
    void* forAllDo(ItemFunction fn, void* data) const;
    // The same over the items filed under keys equal to key.
    void* forAllDo(ItemFunction fn, const OsiHashTableKey& key, void* data) const;

    // Positioning primitives of the iterators. Each returns the item at the
    // new position; with none, null, and node becomes null. Next and
    // previous start from node (null: null).
    // Over the nodes of key's bucket whose stored key equals key:
    void* findFirst(const OsiHashTableKey& key, OsiHashTableNode*& node) const;
    void* findNext(const OsiHashTableKey& key, OsiHashTableNode*& node) const;
    void* findLast(const OsiHashTableKey& key, OsiHashTableNode*& node) const;
    void* findPrev(const OsiHashTableKey& key, OsiHashTableNode*& node) const;
    // Over all item nodes, buckets in index order and each bucket in ring
    // order; bucket follows the node.
    void* findFirst(OsiHashTableNode*& node, int& bucket) const;
    void* findNext(OsiHashTableNode*& node, int& bucket) const;
    void* findLast(OsiHashTableNode*& node, int& bucket) const;
    void* findPrev(OsiHashTableNode*& node, int& bucket) const;

    // Moves every iterator standing on node off it.
    void notifyRemoved(OsiHashTableNode* node) const;
    // Removes an item node of this table: iterators step off it first.
    void removeNode(OsiHashTableNode* node);

    int count() const { return itemCount; }
    int bucketCount() const { return buckets; }
    bool hasUniqueKeys() const { return uniqueKeys; }
    // The sentinel of a bucket; null until the first insertion into it.
    OsiHashTableNode* bucketSentinel(int bucket) const;

private:
    int bucketOf(const OsiHashTableKey& key) const;
    OsiHashTableNode* firstIn(int bucket) const;
    OsiHashTableNode* lastIn(int bucket) const;
    // The next match of key after node (before it, backward).
    void* matchFrom(const OsiHashTableKey& key, OsiHashTableNode*& node, bool forward) const;
    // The first (last, backward) match of key.
    void* matchAtEnd(const OsiHashTableKey& key, OsiHashTableNode*& node, bool forward) const;
    // The first node (last, backward) of the first bucket from start on
    // (downward, backward) that holds one.
    void* nonEmptyBucketFrom(int start, OsiHashTableNode*& node, int& bucket, bool forward) const;
    // The item node after (before) node in keyless walk order.
    void* keylessFrom(OsiHashTableNode*& node, int& bucket, bool forward) const;

    bool uniqueKeys;
    OsiHashTableNode** table;
    int32_t buckets;
    int32_t itemCount;
};

// Base of the two iterators: the link by which an iterator joins the
// iterator ring of the node it stands on, and the walk they share.
//
// An iterator stands on an item node or on nothing. When its node is
// removed it steps against its walk (back when walking forward, on when
// walking backward) and keeps its direction, so its next step continues
// with the neighbour of the removed item; when there is nothing to step to,
// it waits before the first (or after the last) item, and its next step in
// its direction gives the first (or last) remaining item.
class OsiHashTableIterProtection
{
public:
    virtual void notifyRemoved() const = 0;
    virtual ~OsiHashTableIterProtection();

    // The item at the current position; null with no position.
    void* item() const { return currentItem; }
    OsiHashTableNode* node() const { return current; }
    OsiHashTable* hashTable() const { return table; }
    bool isModifiable() const { return modifiable; }
    // 0 forward (after first, next and ++), 1 backward (after last, prev
    // and --).
    int32_t direction() const { return walkDirection; }

    void* first();
    void* last();
    void* next();
    void* prev();
    // Return the item at the current position, then move as next or prev.
    void* operator++(int) const;
    void* operator--(int) const;
    // first, then next until item: true standing on it, false with no
    // position. A null item gives false.
    bool find(void* item);
    // A modifiable iterator on a node moves to the next item and removes
    // the node it left; returns the removed item, else null.
    void* remove();

protected:
    OsiHashTableIterProtection(const OsiHashTable* table, bool modifiable, OsiHashTableKey* key, bool keyed);
    OsiHashTableIterProtection(const OsiHashTableIterProtection& other);
    OsiHashTableIterProtection& operator=(const OsiHashTableIterProtection& other);

    void stepOffRemovedNode() const;
    void replaceKey(const OsiHashTableKey& key);

    mutable OsiListNode link;
    OsiHashTable* table;
    mutable OsiHashTableNode* current;
    OsiHashTableKey* key; // keyed walks only: the iterator's own copy, owned
    mutable int32_t bucket; // keyless walks only: the current node's bucket
    mutable void* currentItem;
    bool modifiable;
    mutable int32_t walkDirection;

private:
    enum Resume : int32_t { kNone, kBeforeFirst, kAfterLast };
    enum Step { kFirst, kLast, kNext, kPrev };

    // Moves to the position step gives; with none, no position.
    void* move(Step step) const;
    void standOn(OsiHashTableNode* node) const;
    void leave() const;
    void* locate(Step step, OsiHashTableNode*& node, int& nodeBucket) const;
    void resolveResume() const;

    bool keyed;
    mutable int32_t resume;
};

// Walks the items filed under keys equal to its key.
class OsiHashTableIter : public OsiHashTableIterProtection
{
public:
    // On a table that may be changed: modifiable. Stands on the first match.
    OsiHashTableIter(OsiHashTable& table, const OsiHashTableKey& key);
    OsiHashTableIter(OsiHashTable* table, const OsiHashTableKey& key);
    // On a const table: not modifiable.
    OsiHashTableIter(const OsiHashTable& table, const OsiHashTableKey& key);
    OsiHashTableIter(const OsiHashTable* table, const OsiHashTableKey& key);
    OsiHashTableIter(const OsiHashTableIter& other) = default;
    OsiHashTableIter& operator=(const OsiHashTableIter& other) = default;

    using OsiHashTableIterProtection::first;
    using OsiHashTableIterProtection::last;
    // Replace the iterator's key with a copy of key, then first or last.
    void* first(const OsiHashTableKey& key);
    void* last(const OsiHashTableKey& key);

    const OsiHashTableKey* searchKey() const { return key; }

    void notifyRemoved() const override;
};

// Walks all items: buckets in index order, each bucket in ring order.
class OsiKeylessHashTableIter : public OsiHashTableIterProtection
{
public:
    explicit OsiKeylessHashTableIter(OsiHashTable& table);
    explicit OsiKeylessHashTableIter(OsiHashTable* table);
    explicit OsiKeylessHashTableIter(const OsiHashTable& table);
    explicit OsiKeylessHashTableIter(const OsiHashTable* table);
    OsiKeylessHashTableIter(const OsiKeylessHashTableIter& other) = default;
    OsiKeylessHashTableIter& operator=(const OsiKeylessHashTableIter& other) = default;

    int bucketIndex() const { return bucket; }

    void notifyRemoved() const override;
};
