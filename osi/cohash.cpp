/*
 * Implements a chained hash table of item pointers, three kinds of key, and iterators that survive
 * removals. A key's hash picks a bucket, a ring closed by a sentinel whose item is null, and
 * isEqual then decides among the nodes in that ring. An iterator puts its own link into the ring
 * of iterators kept by the node it stands on. removeNode notifies those iterators while the node
 * is still linked, so they step to a neighbour before it is deleted. Iterators move by the table's
 * own findFirst, findNext, findLast and findPrev.
 */
#include "cohash.h"

#include <cstring>

namespace {

// Values of walkDirection. The direction of the last walk decides to which side an iterator steps
// when its node is removed.
enum : int32_t { kForward = 0, kBackward = 1 };

// Folds ASCII letters only and ignores the locale, so 'A' (65) becomes 97 and bytes from 128 up
// stay as they are. Hashing and comparing share it, which keeps texts that differ only in case in
// one bucket.
inline unsigned char foldCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool sameText(const char* a, const char* b, bool caseSensitive)
{
    if (caseSensitive)
        return std::strcmp(a, b) == 0;
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        if (foldCase(*x) != foldCase(*y))
            return false;
        // The folded bytes are equal here and only NUL folds to NUL, so both texts end together.
        if (*x == '\0')
            return true;
    }
}

// The link's item is the iterator itself, as the iterator constructors set it with link(this).
inline OsiHashTableIterProtection* iteratorOf(const OsiListNode* link)
{
    return static_cast<OsiHashTableIterProtection*>(link->item);
}

} // namespace

// ---------------------------------------------------------------------------
// Keys

int OsiNumberHashTableKey::hash(int bucketCount) const
{
    if (bucketCount < 1)
        return 0;
    // The unsigned casts keep the remainder from being negative: -1 becomes 4294967295, which
    // gives bucket 5 of 10.
    return static_cast<int>(static_cast<uint32_t>(number) % static_cast<uint32_t>(bucketCount));
}

bool OsiNumberHashTableKey::isEqual(const OsiHashTableKey& other) const
{
    return other.type() == kNumber && static_cast<const OsiNumberHashTableKey&>(other).number == number;
}

// Borrows the caller's bytes, which must outlive this key unless a deep copy is taken. Null data
// or a length below 1 makes an empty key of size 0.
OsiStructureHashTableKey::OsiStructureHashTableKey(const void* data, int length)
    : bytes(data), size(data != nullptr && length > 0 ? length : 0), ownsBytes(false)
{
}

// A deep copy owns its own buffer; a shallow one points at the other key's bytes and must not
// outlive them.
OsiStructureHashTableKey::OsiStructureHashTableKey(const OsiStructureHashTableKey& other, bool deep)
    : bytes(other.bytes), size(other.size), ownsBytes(false)
{
    if (deep) {
        unsigned char* copy = new unsigned char[size > 0 ? size : 1];
        if (size > 0)
            std::memcpy(copy, other.bytes, static_cast<size_t>(size));
        bytes = copy;
        ownsBytes = true;
    }
}

OsiStructureHashTableKey::~OsiStructureHashTableKey()
{
    if (ownsBytes)
        delete[] static_cast<const unsigned char*>(bytes);
}

// Adds up the 32-bit words, each times its position from 1, then the 0 to 3 bytes left over,
// weighted from 1 again. The words are read in the machine's byte order, so the bucket of a key
// can differ between platforms. Six bytes give one word and two tail bytes; with a word of 1 and a
// tail of 2 and 3 the sum is 1 + 1·2 + 2·3 = 9, bucket 2 of 7.
int OsiStructureHashTableKey::hash(int bucketCount) const
{
    if (bucketCount < 1)
        return 0;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    const int words = size >> 2;
    uint64_t sum = 0;
    for (int i = 1; i <= words; ++i) {
        uint32_t word;
        // Copying avoids an unaligned read, since the caller's bytes may start at any address.
        std::memcpy(&word, p + 4 * (i - 1), sizeof word);
        sum += static_cast<uint64_t>(i) * word;
    }
    const unsigned char* tail = p + 4 * words;
    for (int j = 1; j <= (size & 3); ++j)
        sum += static_cast<uint64_t>(j) * tail[j - 1];
    return static_cast<int>(sum % static_cast<uint64_t>(bucketCount));
}

bool OsiStructureHashTableKey::isEqual(const OsiHashTableKey& other) const
{
    if (other.type() != kStructure)
        return false;
    const OsiStructureHashTableKey& that = static_cast<const OsiStructureHashTableKey&>(other);
    // Equality is bytewise, so padding bytes inside a structure count too. The size test comes
    // first because memcmp reads size bytes from both sides.
    return that.size == size && (size == 0 || std::memcmp(that.bytes, bytes, static_cast<size_t>(size)) == 0);
}

OsiStringHashTableKey::OsiStringHashTableKey(const char* text, bool caseSensitive)
    : string(text), caseSensitive(caseSensitive), ownsText(false)
{
}

// A deep copy duplicates the text including its terminator and frees it in the destructor; a
// shallow copy keeps borrowing the other key's text.
OsiStringHashTableKey::OsiStringHashTableKey(const OsiStringHashTableKey& other, bool deep)
    : string(other.string), caseSensitive(other.caseSensitive), ownsText(false)
{
    if (deep) {
        const char* source = other.text();
        const size_t length = std::strlen(source) + 1;
        char* copy = new char[length];
        std::memcpy(copy, source, length);
        string = copy;
        ownsText = true;
    }
}

OsiStringHashTableKey::~OsiStringHashTableKey()
{
    if (ownsText)
        delete[] string;
}

// Sums each character times its position from 1, so the order of letters matters: "ab" gives 1·97
// + 2·98 = 293, bucket 3 of 10. The sum wraps modulo 2^32.
int OsiStringHashTableKey::hash(int bucketCount) const
{
    if (bucketCount < 1)
        return 0;
    uint32_t sum = 0;
    uint32_t i = 1;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text()); *p != '\0'; ++p, ++i) {
        const unsigned char c = caseSensitive ? *p : foldCase(*p);
        // Going through signed char makes bytes from 128 up count as negative on every platform,
        // whether or not plain char is signed there.
        sum += i * static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return static_cast<int>(sum % static_cast<uint32_t>(bucketCount));
}

bool OsiStringHashTableKey::isEqual(const OsiHashTableKey& other) const
{
    if (other.type() != kString)
        return false;
    // This key's own case setting applies, not the other's. The table calls isEqual on the stored
    // key, so the setting given at insertion decides a match, while the key searched for decides
    // which bucket is looked at.
    return sameText(static_cast<const OsiStringHashTableKey&>(other).text(), text(), caseSensitive);
}

// ---------------------------------------------------------------------------
// OsiHashTable

OsiHashTable::OsiHashTable(bool uniqueKeys, int bucketCount)
    : uniqueKeys(uniqueKeys), table(nullptr), buckets(bucketCount < 1 ? 1 : bucketCount), itemCount(0)
{
    // The trailing parentheses set the pointers to null; a bucket gets its sentinel at the first
    // insertion into it.
    table = new OsiHashTableNode*[static_cast<size_t>(buckets)]();
}

OsiHashTable::~OsiHashTable()
{
    // Must come before the sentinels are deleted: it moves iterators off the nodes, and the nodes
    // are linked to their sentinels.
    removeAll();
    for (int b = 0; b < buckets; ++b)
        delete table[b];
    delete[] table;
}

// Turns a hash outside the table into -1, so that a key class with a wrong hash finds and inserts
// nothing instead of indexing past the array.
int OsiHashTable::bucketOf(const OsiHashTableKey& key) const
{
    const int bucket = key.hash(buckets);
    return bucket >= 0 && bucket < buckets ? bucket : -1;
}

OsiHashTableNode* OsiHashTable::bucketSentinel(int bucket) const
{
    return bucket >= 0 && bucket < buckets ? table[bucket] : nullptr;
}

// The bucket must be in range. Null covers both a bucket that was never used and an emptied one,
// whose sentinel points to itself.
OsiHashTableNode* OsiHashTable::firstIn(int bucket) const
{
    OsiHashTableNode* sentinel = table[bucket];
    return sentinel && sentinel->next != sentinel ? static_cast<OsiHashTableNode*>(sentinel->next) : nullptr;
}

OsiHashTableNode* OsiHashTable::lastIn(int bucket) const
{
    OsiHashTableNode* sentinel = table[bucket];
    return sentinel && sentinel->previous != sentinel ? static_cast<OsiHashTableNode*>(sentinel->previous) : nullptr;
}

// Null items are refused because a null item marks the sentinel and would end a search early. With
// unique keys a second item under an equal key is refused and the first one stays.
bool OsiHashTable::insert(void* item, const OsiHashTableKey& key)
{
    if (item == nullptr)
        return false;
    const int bucket = bucketOf(key);
    if (bucket < 0)
        return false;
    OsiHashTableNode* sentinel = table[bucket];
    if (sentinel != nullptr && uniqueKeys) {
        for (OsiListNode* n = sentinel->next; n != sentinel; n = n->next) {
            if (static_cast<OsiHashTableNode*>(n)->key->isEqual(key))
                return false;
        }
    }
    if (sentinel == nullptr)
        sentinel = table[bucket] = new OsiHashTableNode(nullptr, nullptr, nullptr);
    // The node holds key.copy() rather than the caller's key object, so the key passed in may be a
    // temporary.
    new OsiHashTableNode(sentinel, item, key.copy());
    ++itemCount;
    return true;
}

// An override of the iterator's notifyRemoved has to leave the node, or this loop would not end.
void OsiHashTable::notifyRemoved(OsiHashTableNode* node) const
{
    // Each call takes the iterator off the node, so the ring empties.
    while (node->iterators != nullptr)
        iteratorOf(node->iterators)->notifyRemoved();
}

void OsiHashTable::removeNode(OsiHashTableNode* node)
{
    // A null item means the sentinel, which must stay for as long as the table does.
    if (node == nullptr || node->item == nullptr)
        return;
    // Has to precede the delete, because the iterators search for their new position from this
    // node's neighbours.
    notifyRemoved(node);
    delete node;
    --itemCount;
}

// Removes one entry at most, even when the same item was inserted several times under the key.
bool OsiHashTable::remove(void* item, const OsiHashTableKey& key)
{
    if (item == nullptr)
        return false;
    OsiHashTableNode* node = nullptr;
    for (void* found = findFirst(key, node); found != nullptr; found = findNext(key, node)) {
        if (found == item) {
            removeNode(node);
            return true;
        }
    }
    return false;
}

bool OsiHashTable::remove(const OsiHashTableKey& key)
{
    bool removed = false;
    OsiHashTableNode* node = nullptr;
    findFirst(key, node);
    while (node != nullptr) {
        OsiHashTableNode* matched = node;
        // Steps on to the next match first, since the search cannot continue from a deleted node.
        findNext(key, node);
        removeNode(matched);
        removed = true;
    }
    return removed;
}

void OsiHashTable::removeAll()
{
    for (int b = 0; b < buckets; ++b) {
        while (OsiHashTableNode* node = firstIn(b))
            removeNode(node);
    }
}

void* OsiHashTable::find(const OsiHashTableKey& key) const
{
    OsiHashTableNode* node = nullptr;
    return findFirst(key, node);
}

bool OsiHashTable::find(void* item, const OsiHashTableKey& key) const
{
    if (item == nullptr)
        return false;
    OsiHashTableNode* node = nullptr;
    for (void* found = findFirst(key, node); found != nullptr; found = findNext(key, node)) {
        if (found == item)
            return true;
    }
    return false;
}

void* OsiHashTable::forAllDo(ItemFunction fn, void* data) const
{
    if (fn == nullptr)
        return nullptr;
    // The iterator stands on the item while fn runs: when fn removes it,
    // the iterator steps back and its next step reaches the following one.
    OsiKeylessHashTableIter iter(this);
    for (void* item = iter.item(); item != nullptr; item = iter.next()) {
        if (fn(item, data))
            return item;
    }
    return nullptr;
}

// Stops at the first item for which fn returns true and returns it, or null when none does. The
// iterator gives the same protection against removals by fn as in the keyless form.
void* OsiHashTable::forAllDo(ItemFunction fn, const OsiHashTableKey& key, void* data) const
{
    if (fn == nullptr)
        return nullptr;
    OsiHashTableIter iter(this, key);
    for (void* item = iter.item(); item != nullptr; item = iter.next()) {
        if (fn(item, data))
            return item;
    }
    return nullptr;
}

// Looks for the next match beyond node, without testing node itself. On success node moves to the
// match; at the sentinel it becomes null, so further calls return null too. In an empty bucket the
// sentinel is its own neighbour and the loop ends at once.
void* OsiHashTable::matchFrom(const OsiHashTableKey& key, OsiHashTableNode*& node, bool forward) const
{
    if (node == nullptr)
        return nullptr;
    for (OsiListNode* n = forward ? node->next : node->previous;; n = forward ? n->next : n->previous) {
        OsiHashTableNode* candidate = static_cast<OsiHashTableNode*>(n);
        if (candidate->item == nullptr)
            break; // the bucket's sentinel
        if (candidate->key->isEqual(key)) {
            node = candidate;
            return candidate->item;
        }
    }
    node = nullptr;
    return nullptr;
}

void* OsiHashTable::matchAtEnd(const OsiHashTableKey& key, OsiHashTableNode*& node, bool forward) const
{
    // From the sentinel, the first step forward is the first node and the
    // first step backward the last.
    const int bucket = bucketOf(key);
    // Null for a bucket that was never used as well, which matchFrom answers with null.
    node = bucket < 0 ? nullptr : table[bucket];
    return matchFrom(key, node, forward);
}

void* OsiHashTable::findFirst(const OsiHashTableKey& key, OsiHashTableNode*& node) const
{
    return matchAtEnd(key, node, true);
}

void* OsiHashTable::findNext(const OsiHashTableKey& key, OsiHashTableNode*& node) const
{
    return matchFrom(key, node, true);
}

void* OsiHashTable::findLast(const OsiHashTableKey& key, OsiHashTableNode*& node) const
{
    return matchAtEnd(key, node, false);
}

void* OsiHashTable::findPrev(const OsiHashTableKey& key, OsiHashTableNode*& node) const
{
    return matchFrom(key, node, false);
}

// Scans buckets from start in the given direction and enters the first non-empty one at its near
// end. A start of -1 or buckets is allowed and finds nothing. Without a result node becomes null
// and bucket keeps its value.
void* OsiHashTable::nonEmptyBucketFrom(int start, OsiHashTableNode*& node, int& bucket, bool forward) const
{
    for (int b = start; b >= 0 && b < buckets; b += forward ? 1 : -1) {
        if (OsiHashTableNode* edge = forward ? firstIn(b) : lastIn(b)) {
            node = edge;
            bucket = b;
            return edge->item;
        }
    }
    node = nullptr;
    return nullptr;
}

// Walks through all items regardless of key; bucket must be the one that holds node. With items
// only in buckets 0 and 3 of 4, a step forward from the last node of bucket 0 passes 1 and 2 and
// lands on the first node of 3.
void* OsiHashTable::keylessFrom(OsiHashTableNode*& node, int& bucket, bool forward) const
{
    if (node == nullptr)
        return nullptr;
    OsiListNode* step = forward ? node->next : node->previous;
    // The sentinel's null item means this bucket is used up, so the walk goes on in the
    // neighbouring ones.
    if (step->item != nullptr) {
        node = static_cast<OsiHashTableNode*>(step);
        return node->item;
    }
    return nonEmptyBucketFrom(forward ? bucket + 1 : bucket - 1, node, bucket, forward);
}

void* OsiHashTable::findFirst(OsiHashTableNode*& node, int& bucket) const
{
    return nonEmptyBucketFrom(0, node, bucket, true);
}

void* OsiHashTable::findNext(OsiHashTableNode*& node, int& bucket) const
{
    return keylessFrom(node, bucket, true);
}

void* OsiHashTable::findLast(OsiHashTableNode*& node, int& bucket) const
{
    return nonEmptyBucketFrom(buckets - 1, node, bucket, false);
}

void* OsiHashTable::findPrev(OsiHashTableNode*& node, int& bucket) const
{
    return keylessFrom(node, bucket, false);
}

// ---------------------------------------------------------------------------
// Iterators

OsiHashTableIterProtection::OsiHashTableIterProtection(const OsiHashTable* table, bool modifiable,
                                                       OsiHashTableKey* key, bool keyed)
    : link(this), table(const_cast<OsiHashTable*>(table)), current(nullptr), key(key), bucket(0),
      currentItem(nullptr), modifiable(modifiable), walkDirection(kForward), keyed(keyed), resume(kNone)
{
    move(kFirst);
}

OsiHashTableIterProtection::OsiHashTableIterProtection(const OsiHashTableIterProtection& other)
    : link(this), table(other.table), current(nullptr), key(other.key ? other.key->copy() : nullptr),
      bucket(other.bucket), currentItem(nullptr), modifiable(other.modifiable),
      walkDirection(other.walkDirection), keyed(other.keyed), resume(other.resume)
{
    standOn(other.current);
}

OsiHashTableIterProtection& OsiHashTableIterProtection::operator=(const OsiHashTableIterProtection& other)
{
    if (this == &other)
        return *this;
    leave();
    OsiHashTableKey* copy = other.key ? other.key->copy() : nullptr;
    delete key;
    key = copy;
    table = other.table;
    bucket = other.bucket;
    modifiable = other.modifiable;
    walkDirection = other.walkDirection;
    keyed = other.keyed;
    resume = other.resume;
    standOn(other.current);
    return *this;
}

OsiHashTableIterProtection::~OsiHashTableIterProtection()
{
    leave();
    delete key;
}

void OsiHashTableIterProtection::leave() const
{
    if (current != nullptr)
        current->unlinkIter(&link);
    current = nullptr;
    currentItem = nullptr;
}

void OsiHashTableIterProtection::standOn(OsiHashTableNode* node) const
{
    current = node;
    currentItem = node ? node->item : nullptr;
    if (node != nullptr) {
        node->linkIter(&link);
        resume = kNone;
    }
}

void* OsiHashTableIterProtection::locate(Step step, OsiHashTableNode*& node, int& nodeBucket) const
{
    if (table == nullptr || (keyed && key == nullptr)) {
        node = nullptr;
        return nullptr;
    }
    if (keyed) {
        switch (step) {
        case kFirst: return table->findFirst(*key, node);
        case kLast: return table->findLast(*key, node);
        case kNext: return table->findNext(*key, node);
        case kPrev: return table->findPrev(*key, node);
        }
    } else {
        switch (step) {
        case kFirst: return table->findFirst(node, nodeBucket);
        case kLast: return table->findLast(node, nodeBucket);
        case kNext: return table->findNext(node, nodeBucket);
        case kPrev: return table->findPrev(node, nodeBucket);
        }
    }
    node = nullptr;
    return nullptr;
}

void* OsiHashTableIterProtection::move(Step step) const
{
    OsiHashTableNode* node = current;
    int nodeBucket = bucket;
    if (node == nullptr && (step == kNext || step == kPrev)) {
        // From no position only a waiting iterator moves, and only onward.
        if (step == kNext && resume == kBeforeFirst)
            step = kFirst;
        else if (step == kPrev && resume == kAfterLast)
            step = kLast;
        else
            return nullptr;
    }
    locate(step, node, nodeBucket);
    leave();
    resume = kNone;
    bucket = nodeBucket;
    standOn(node);
    return currentItem;
}

void* OsiHashTableIterProtection::first()
{
    walkDirection = kForward;
    return move(kFirst);
}

void* OsiHashTableIterProtection::last()
{
    walkDirection = kBackward;
    return move(kLast);
}

void* OsiHashTableIterProtection::next()
{
    walkDirection = kForward;
    return move(kNext);
}

void* OsiHashTableIterProtection::prev()
{
    walkDirection = kBackward;
    return move(kPrev);
}

void OsiHashTableIterProtection::resolveResume() const
{
    if (current == nullptr && resume == kBeforeFirst)
        move(kFirst);
    else if (current == nullptr && resume == kAfterLast)
        move(kLast);
}

void* OsiHashTableIterProtection::operator++(int) const
{
    resolveResume();
    void* item = currentItem;
    walkDirection = kForward;
    move(kNext);
    return item;
}

void* OsiHashTableIterProtection::operator--(int) const
{
    resolveResume();
    void* item = currentItem;
    walkDirection = kBackward;
    move(kPrev);
    return item;
}

bool OsiHashTableIterProtection::find(void* item)
{
    if (item == nullptr) {
        leave();
        resume = kNone;
        return false;
    }
    for (void* found = first(); found != nullptr; found = next()) {
        if (found == item)
            return true;
    }
    return false;
}

void* OsiHashTableIterProtection::remove()
{
    if (!modifiable || current == nullptr || (keyed && key == nullptr))
        return nullptr;
    OsiHashTableNode* left = current;
    void* item = currentItem;
    next();
    table->removeNode(left);
    return item;
}

void OsiHashTableIterProtection::stepOffRemovedNode() const
{
    OsiHashTableNode* node = current;
    int nodeBucket = bucket;
    const bool forward = walkDirection == kForward;
    locate(forward ? kPrev : kNext, node, nodeBucket);
    leave();
    bucket = nodeBucket;
    standOn(node);
    if (node == nullptr)
        resume = forward ? kBeforeFirst : kAfterLast;
}

void OsiHashTableIterProtection::replaceKey(const OsiHashTableKey& newKey)
{
    OsiHashTableKey* copy = newKey.copy();
    leave();
    resume = kNone;
    delete key;
    key = copy;
}

OsiHashTableIter::OsiHashTableIter(OsiHashTable& table, const OsiHashTableKey& key)
    : OsiHashTableIterProtection(&table, true, key.copy(), true)
{
}

OsiHashTableIter::OsiHashTableIter(OsiHashTable* table, const OsiHashTableKey& key)
    : OsiHashTableIterProtection(table, true, key.copy(), true)
{
}

OsiHashTableIter::OsiHashTableIter(const OsiHashTable& table, const OsiHashTableKey& key)
    : OsiHashTableIterProtection(&table, false, key.copy(), true)
{
}

OsiHashTableIter::OsiHashTableIter(const OsiHashTable* table, const OsiHashTableKey& key)
    : OsiHashTableIterProtection(table, false, key.copy(), true)
{
}

void* OsiHashTableIter::first(const OsiHashTableKey& newKey)
{
    replaceKey(newKey);
    return first();
}

void* OsiHashTableIter::last(const OsiHashTableKey& newKey)
{
    replaceKey(newKey);
    return last();
}

void OsiHashTableIter::notifyRemoved() const
{
    stepOffRemovedNode();
}

OsiKeylessHashTableIter::OsiKeylessHashTableIter(OsiHashTable& table)
    : OsiHashTableIterProtection(&table, true, nullptr, false)
{
}

OsiKeylessHashTableIter::OsiKeylessHashTableIter(OsiHashTable* table)
    : OsiHashTableIterProtection(table, true, nullptr, false)
{
}

OsiKeylessHashTableIter::OsiKeylessHashTableIter(const OsiHashTable& table)
    : OsiHashTableIterProtection(&table, false, nullptr, false)
{
}

OsiKeylessHashTableIter::OsiKeylessHashTableIter(const OsiHashTable* table)
    : OsiHashTableIterProtection(table, false, nullptr, false)
{
}

void OsiKeylessHashTableIter::notifyRemoved() const
{
    stepOffRemovedNode();
}
