/*
 * Checks the hash table itself: inserting, finding, removing and visiting items filed under keys.
 * Keys that differ by a multiple of the bucket count are used throughout, so that several keys
 * meet in one chain and a lookup has to compare keys as well as buckets. A table made with true
 * refuses a second item under an equal key, while one made with false keeps them in order of
 * insertion. The visiting tests pass their state through the untyped data pointer and also remove
 * items during the visit, which the walk has to survive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hash_fixture.h"

namespace {

TEST(HashTable, InsertRefusesNullItemsAndDuplicateKeysWhenUnique)
{
    Values v;
    OsiHashTable unique(true, 100);
    EXPECT_FALSE(unique.insert(nullptr, OsiNumberHashTableKey(1)));
    EXPECT_TRUE(unique.insert(v[1], OsiNumberHashTableKey(1)));
    EXPECT_FALSE(unique.insert(v[2], OsiNumberHashTableKey(1)));
    EXPECT_TRUE(unique.insert(v[2], OsiNumberHashTableKey(101))); // same bucket, other key
    EXPECT_EQ(unique.count(), 2);
    EXPECT_EQ(unique.find(OsiNumberHashTableKey(1)), v[1]);

    OsiHashTable shared(false, 100);
    EXPECT_TRUE(shared.insert(v[1], OsiNumberHashTableKey(1)));
    EXPECT_TRUE(shared.insert(v[2], OsiNumberHashTableKey(1)));
    EXPECT_EQ(shared.count(), 2);
    EXPECT_EQ(shared.find(OsiNumberHashTableKey(1)), v[1]); // the first inserted
    // This form of find needs both the item and its key: under 101, which shares bucket 1, the
    // same item is not found.
    EXPECT_TRUE(shared.find(v[2], OsiNumberHashTableKey(1)));
    EXPECT_FALSE(shared.find(v[2], OsiNumberHashTableKey(101)));
    EXPECT_FALSE(shared.find(nullptr, OsiNumberHashTableKey(1)));
    EXPECT_EQ(shared.find(OsiNumberHashTableKey(2)), nullptr);
}

TEST(HashTable, KeysAreCopiedOnInsert)
{
    Values v;
    OsiHashTable table(true, 10);
    {
        // The key points into this string, which is overwritten and then destroyed before the
        // lookup. The item is found again because the table stored a copy of the text.
        std::string name = "transient";
        table.insert(v[1], OsiStringHashTableKey(name.c_str(), true));
        name = "overwritten";
    }
    EXPECT_EQ(table.find(OsiStringHashTableKey("transient", true)), v[1]);
}

TEST(HashTable, RemoveByItemAndByKey)
{
    Values v;
    OsiHashTable table(false, 100);
    // Three items under key 5 and one under 105, all in bucket 5.
    table.insert(v[1], OsiNumberHashTableKey(5));
    table.insert(v[2], OsiNumberHashTableKey(105));
    table.insert(v[3], OsiNumberHashTableKey(5));
    table.insert(v[4], OsiNumberHashTableKey(5));
    // Item 2 lies in the bucket searched, but under 105, so the pair of item and key does not
    // match.
    EXPECT_FALSE(table.remove(v[2], OsiNumberHashTableKey(5)));
    EXPECT_FALSE(table.remove(nullptr, OsiNumberHashTableKey(5)));
    EXPECT_TRUE(table.remove(v[3], OsiNumberHashTableKey(5)));
    EXPECT_EQ(table.count(), 3);
    // Removal by key alone takes every item with that key: 1 and 4 go together, the count falls
    // from 3 to 1, and the item under 105 stays.
    EXPECT_TRUE(table.remove(OsiNumberHashTableKey(5)));
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.find(OsiNumberHashTableKey(5)), nullptr);
    EXPECT_EQ(table.find(OsiNumberHashTableKey(105)), v[2]);
    EXPECT_FALSE(table.remove(OsiNumberHashTableKey(5)));
    EXPECT_FALSE(table.remove(OsiNumberHashTableKey(6)));
}

TEST(HashTable, RemoveAllKeepsTheBucketSentinels)
{
    Values v;
    OsiHashTable table(true, 100);
    fileNumbers(table, v, {3, 103, 50});
    // A bucket gets its sentinel with its first insertion. Bucket 3 has one because of 3 and 103,
    // while bucket 4 was not used and gives null.
    OsiHashTableNode* sentinel = table.bucketSentinel(3);
    ASSERT_NE(sentinel, nullptr);
    EXPECT_EQ(table.bucketSentinel(4), nullptr);
    table.removeAll();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.find(OsiNumberHashTableKey(3)), nullptr);
    EXPECT_EQ(table.bucketSentinel(3), sentinel);
    EXPECT_TRUE(table.insert(v[3], OsiNumberHashTableKey(3)));
    // The same address as before: the insertion reuses the sentinel that removeAll() left behind
    // instead of making another.
    EXPECT_EQ(table.bucketSentinel(3), sentinel);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.find(OsiNumberHashTableKey(3)), v[3]);
}

TEST(HashTable, ZeroOrNegativeBucketCountsMakeOneBucket)
{
    Values v;
    // With a single bucket the items share one chain, numbers and text alike, and just the
    // comparison of keys tells them apart.
    for (int buckets : {0, -5}) {
        OsiHashTable table(true, buckets);
        EXPECT_EQ(table.bucketCount(), 1);
        fileNumbers(table, v, {1, 2, 3});
        EXPECT_TRUE(table.insert(v[4], OsiStringHashTableKey("four", false)));
        EXPECT_EQ(table.count(), 4);
        EXPECT_EQ(table.find(OsiNumberHashTableKey(2)), v[2]);
        EXPECT_EQ(table.find(OsiStringHashTableKey("FOUR", false)), v[4]);
    }
}

TEST(HashTable, NullTextKeysWorkAsEmptyText)
{
    Values v;
    OsiHashTable table(true, 100);
    EXPECT_TRUE(table.insert(v[1], OsiStringHashTableKey(nullptr, true)));
    // Refused because null text was stored as empty text, so in this unique table the two keys are
    // equal.
    EXPECT_FALSE(table.insert(v[2], OsiStringHashTableKey("", true)));
    EXPECT_EQ(table.find(OsiStringHashTableKey(nullptr, false)), v[1]);
    EXPECT_TRUE(table.remove(OsiStringHashTableKey(nullptr, true)));
}

TEST(HashTable, MixedKeyTypesInOneBucket)
{
    Values v;
    // A unique table with one bucket puts the three keys side by side. They are accepted as
    // different because equality also compares the key type, although each stands for a 5.
    OsiHashTable table(true, 1);
    const int block = 5;
    EXPECT_TRUE(table.insert(v[1], OsiNumberHashTableKey(5)));
    EXPECT_TRUE(table.insert(v[2], OsiStringHashTableKey("5", true)));
    EXPECT_TRUE(table.insert(v[3], OsiStructureHashTableKey(&block, sizeof block)));
    EXPECT_EQ(table.find(OsiStructureHashTableKey(&block, sizeof block)), v[3]);
    EXPECT_EQ(table.find(OsiStringHashTableKey("5", true)), v[2]);
    EXPECT_EQ(table.find(OsiNumberHashTableKey(5)), v[1]);
}

TEST(HashTable, ForAllDoStopsAtTheFirstTrue)
{
    Values v;
    OsiHashTable table(false, 100);
    EXPECT_EQ(table.forAllDo([](void*, void*) { return true; }, nullptr), nullptr);
    fileNumbers(table, v, {10, 20, 30, 110});
    // A null function visits nothing and returns null, even on a filled table.
    EXPECT_EQ(table.forAllDo(nullptr, nullptr), nullptr);
    std::vector<int> seen;
    // The visit goes by bucket, so 110 follows 10 in bucket 10 before 20 is reached. The result is
    // the item for which the function returned true; 30 is not visited.
    void* found = table.forAllDo(
        [](void* item, void* data) {
            static_cast<std::vector<int>*>(data)->push_back(valueOf(item));
            return valueOf(item) == 20;
        },
        &seen);
    EXPECT_EQ(found, v[20]);
    EXPECT_EQ(seen, (std::vector<int>{10, 110, 20}));

    seen.clear();
    // Item 11 shares key 10 with item 10. The keyed visit takes these two and leaves out 110,
    // which is in the same bucket under its own key.
    table.insert(v[11], OsiNumberHashTableKey(10));
    EXPECT_EQ(table.forAllDo(
                  [](void* item, void* data) {
                      static_cast<std::vector<int>*>(data)->push_back(valueOf(item));
                      return false;
                  },
                  OsiNumberHashTableKey(10), &seen),
              nullptr);
    EXPECT_EQ(seen, (std::vector<int>{10, 11}));
}

struct Remover
{
    OsiHashTable* table;
    std::vector<int> seen;
    int alsoRemove = -1; // a second number to remove on the first call
};

// Rebuilds the key from the item's number. The modulus leaves numbers below 1000 as they are, so
// 199 is removed under key 199, the one it was filed under. Returning false keeps the visit going.
bool removeGiven(void* item, void* data)
{
    Remover* r = static_cast<Remover*>(data);
    r->seen.push_back(valueOf(item));
    r->table->remove(item, OsiNumberHashTableKey(valueOf(item) % 1000));
    return false;
}

// The node of the current item is gone when the function returns, so the walk cannot simply read
// its successor from it; still it crosses from bucket to bucket and misses nothing.
TEST(HashTable, ForAllDoMayRemoveTheItemItIsGiven)
{
    Values v;
    OsiHashTable table(false, 100);
    fileNumbers(table, v, {0, 100, 5, 99, 199});
    Remover remover{&table, {}};
    table.forAllDo(removeGiven, &remover);
    EXPECT_EQ(remover.seen, (std::vector<int>{0, 100, 5, 99, 199}));
    EXPECT_EQ(table.count(), 0);
}

TEST(HashTable, KeyedForAllDoMayRemoveTheItemItIsGiven)
{
    Values v;
    OsiHashTable table(false, 100);
    for (int n : {1, 2, 3})
        table.insert(v[n], OsiNumberHashTableKey(7));
    table.insert(v[4], OsiNumberHashTableKey(107));
    struct Keyed
    {
        OsiHashTable* table;
        std::vector<int> seen;
    } keyed{&table, {}};
    table.forAllDo(
        [](void* item, void* data) {
            Keyed* k = static_cast<Keyed*>(data);
            k->seen.push_back(valueOf(item));
            k->table->remove(item, OsiNumberHashTableKey(7));
            return false;
        },
        OsiNumberHashTableKey(7), &keyed);
    EXPECT_EQ(keyed.seen, (std::vector<int>{1, 2, 3}));
    // Item 4 remains: it sits in the same bucket, but under 107, and was neither visited nor
    // removed.
    EXPECT_EQ(table.count(), 1);
}

// Numbers 1, 11 and 21 share bucket 1 of 10. A walk that had noted 11 as its next item before the
// call would continue on a removed node; the expected order 1, 21, 2 needs the successor to follow
// the removals.
TEST(HashTable, ForAllDoSurvivesRemovalOfTheFollowingItem)
{
    Values v;
    OsiHashTable table(false, 10);
    fileNumbers(table, v, {1, 11, 21, 2});
    struct Pair
    {
        OsiHashTable* table;
        std::vector<int> seen;
    } pair{&table, {}};
    // The first call removes itself and the item after it.
    table.forAllDo(
        [](void* item, void* data) {
            Pair* p = static_cast<Pair*>(data);
            p->seen.push_back(valueOf(item));
            if (valueOf(item) == 1) {
                p->table->remove(OsiNumberHashTableKey(1));
                p->table->remove(OsiNumberHashTableKey(11));
            }
            return false;
        },
        &pair);
    EXPECT_EQ(pair.seen, (std::vector<int>{1, 21, 2}));
}

} // namespace
