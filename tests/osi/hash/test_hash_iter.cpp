/*
 * Checks the two hash table iterators: one walks a whole table bucket by bucket, the other just
 * the items whose key matches a given one. Fixtures file numbered items so that the walking order
 * is known, and the tests join the items met into a string to compare with that order. The central
 * rule concerns an item that the table drops while an iterator stands on it: the iterator steps
 * back against its walking direction, so its following step neither skips nor repeats an item.
 * Removal through the iterator itself moves it on to the following item instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "hash_fixture.h"

namespace {

// Two items in bucket 0, one in bucket 5 and two in bucket 99 of 100.
class KeylessWalk : public ::testing::Test
{
protected:
    // Within a bucket the items keep their order of insertion, so 0 comes before 100 and 99 before
    // 199, although 5 and 99 were filed before 100.
    void SetUp() override { fileNumbers(table, v, {0, 5, 99, 100, 199}); }
    Values v;
    OsiHashTable table{false, 100};
};

TEST_F(KeylessWalk, VisitsEveryItemOnceInBothDirections)
{
    OsiKeylessHashTableIter iter(table);
    EXPECT_EQ(valueOf(iter.item()), 0);
    EXPECT_EQ(walk(iter, true), "0 100 5 99 199 ");
    EXPECT_EQ(walk(iter, false), "199 99 5 100 0 ");
    // The backward walk ended past the first item, which leaves no position. Unlike a list
    // iterator, this one does not wrap around to the other end.
    EXPECT_EQ(iter.item(), nullptr);
    EXPECT_EQ(iter.next(), nullptr); // from no position: stays
    EXPECT_EQ(iter.prev(), nullptr);
}

TEST_F(KeylessWalk, PostIncrementAndDecrement)
{
    OsiKeylessHashTableIter iter(table);
    std::string forward;
    // The postfix operator returns the item stood on and then steps, so the loop ends with the
    // null that follows 199.
    while (void* item = iter++)
        forward += std::to_string(valueOf(item)) + " ";
    EXPECT_EQ(forward, "0 100 5 99 199 ");
    // The forward loop left no position, so the backward walk has to be started with last().
    iter.last();
    EXPECT_EQ(iter.bucketIndex(), 99);
    std::string backward;
    while (void* item = iter--)
        backward += std::to_string(valueOf(item)) + " ";
    EXPECT_EQ(backward, "199 99 5 100 0 ");
    EXPECT_EQ(iter.direction(), 1);
}

TEST_F(KeylessWalk, FindAndRemove)
{
    OsiKeylessHashTableIter iter(table);
    EXPECT_TRUE(iter.find(v[5]));
    EXPECT_EQ(iter.bucketIndex(), 5);
    EXPECT_EQ(iter.remove(), v[5]);
    // Bucket 5 is empty now, so the iterator has moved on to the next filled bucket, 99.
    EXPECT_EQ(valueOf(iter.item()), 99);
    EXPECT_EQ(table.count(), 4);
    EXPECT_EQ(table.find(OsiNumberHashTableKey(5)), nullptr);
    EXPECT_FALSE(iter.find(v[5]));
    EXPECT_EQ(iter.item(), nullptr);
    EXPECT_EQ(iter.remove(), nullptr); // no position
    EXPECT_FALSE(iter.find(nullptr));

    // The constness of the table decides here: an iterator made from a const table refuses
    // remove(), and the count stays at 4.
    const OsiHashTable& readOnly = table;
    OsiKeylessHashTableIter constIter(readOnly);
    EXPECT_FALSE(constIter.isModifiable());
    EXPECT_EQ(constIter.remove(), nullptr);
    EXPECT_EQ(table.count(), 4);
}

TEST_F(KeylessWalk, RemoveEverythingThroughTheIterator)
{
    OsiKeylessHashTableIter iter(&table);
    std::string removed;
    // Each removal leaves the iterator on the item after the removed one, so the loop empties the
    // table without a step of its own.
    while (void* item = iter.remove())
        removed += std::to_string(valueOf(item)) + " ";
    EXPECT_EQ(removed, "0 100 5 99 199 ");
    EXPECT_EQ(table.count(), 0);
}

// A walker stands on an item; the items named are removed through the
// table; the walker's following steps in its direction give the rest.
struct Survival
{
    bool forward;
    int standOn;
    std::vector<int> removed;
    const char* rest;
};

void PrintTo(const Survival& c, std::ostream* os)
{
    *os << (c.forward ? "forward" : "backward") << " on " << c.standOn << " removing";
    for (int n : c.removed)
        *os << " " << n;
}

class KeylessSurvival : public KeylessWalk, public ::testing::WithParamInterface<Survival>
{
};

// Traced for a forward walker on 5 that loses 5, 100 and 0: it falls back to 100, then to 0, then
// to a place before the first item, and next() still gives 99.
TEST_P(KeylessSurvival, WalkGoesOnWithTheNeighbours)
{
    const Survival c = GetParam();
    OsiKeylessHashTableIter iter(table);
    if (c.forward) {
        ASSERT_TRUE(iter.find(v[c.standOn]));
    } else {
        // Arriving by last() and prev() makes the walker a backward one, and the direction decides
        // to which side it steps when its item goes. The assertion in the body also bounds the
        // loop: once past the first item, prev() keeps returning null and the wanted item would
        // never come.
        for (void* item = iter.last(); item != v[c.standOn]; item = iter.prev())
            ASSERT_NE(item, nullptr);
    }
    for (int n : c.removed)
        ASSERT_TRUE(table.remove(OsiNumberHashTableKey(n)));
    std::string rest;
    while (void* item = c.forward ? iter.next() : iter.prev())
        rest += std::to_string(valueOf(item)) + " ";
    EXPECT_EQ(rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, KeylessSurvival,
    ::testing::Values(Survival{true, 5, {5}, "99 199 "}, Survival{false, 5, {5}, "100 0 "},
                      // across a bucket boundary
                      Survival{true, 99, {99}, "199 "}, Survival{false, 100, {100}, "0 "},
                      // the first item: the walker waits before the first remaining one
                      Survival{true, 0, {0}, "100 5 99 199 "}, Survival{false, 199, {199}, "99 5 100 0 "},
                      // the item stepped to goes as well
                      Survival{true, 5, {5, 100, 0}, "99 199 "}, Survival{false, 5, {5, 99}, "100 0 "}));

class Keyed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Items 1..4 under key 7, item 5 under key 107 (the same bucket).
        for (int n : {1, 2, 3})
            table.insert(v[n], OsiNumberHashTableKey(7));
        // Filed between 3 and 4 in the same chain, so a walk over key 7 has to pass over a node
        // with another key.
        table.insert(v[5], OsiNumberHashTableKey(107));
        table.insert(v[4], OsiNumberHashTableKey(7));
    }
    Values v;
    OsiHashTable table{false, 100};
};

TEST_F(Keyed, WalksTheMatchesOnly)
{
    OsiHashTableIter iter(table, OsiNumberHashTableKey(7));
    EXPECT_EQ(valueOf(iter.item()), 1);
    EXPECT_EQ(walk(iter, true), "1 2 3 4 ");
    EXPECT_EQ(walk(iter, false), "4 3 2 1 ");
    // first() with a key argument switches the iterator to that key. Only item 5 is filed under
    // 107, so the next step finds nothing, although item 4 follows in the bucket.
    EXPECT_EQ(valueOf(iter.first(OsiNumberHashTableKey(107))), 5);
    EXPECT_EQ(iter.next(), nullptr);
    EXPECT_EQ(valueOf(iter.last(OsiNumberHashTableKey(7))), 4);
    EXPECT_EQ(iter.first(OsiNumberHashTableKey(8)), nullptr);

    OsiHashTableIter none(table, OsiNumberHashTableKey(42));
    EXPECT_EQ(none.item(), nullptr);
    EXPECT_EQ(none.next(), nullptr);
    EXPECT_EQ(none.remove(), nullptr);
}

TEST_F(Keyed, PostIncrementFindAndRemove)
{
    OsiHashTableIter iter(&table, OsiNumberHashTableKey(7));
    std::string seen;
    while (void* item = iter++)
        seen += std::to_string(valueOf(item)) + " ";
    EXPECT_EQ(seen, "1 2 3 4 ");
    // find() does not depend on the current position: the loop above has run past the last match,
    // and the failed search for item 5 does not hinder the one after it.
    EXPECT_TRUE(iter.find(v[3]));
    EXPECT_FALSE(iter.find(v[5])); // filed under another key
    EXPECT_TRUE(iter.find(v[2]));
    EXPECT_EQ(iter.remove(), v[2]);
    EXPECT_EQ(valueOf(iter.item()), 3);
    EXPECT_FALSE(table.find(v[2], OsiNumberHashTableKey(7)));

    const OsiHashTable* readOnly = &table;
    OsiHashTableIter constIter(readOnly, OsiNumberHashTableKey(7));
    EXPECT_EQ(constIter.remove(), nullptr);
    EXPECT_EQ(table.count(), 4);
}

// When 2 goes, the forward walkers a and b fall back to 1 and the backward walker c to 3. Their
// next steps then lead to 3 and to 1, the neighbours they would have reached anyway.
TEST_F(Keyed, TwoIteratorsOnOneNodeAreBothMoved)
{
    OsiHashTableIter a(table, OsiNumberHashTableKey(7));
    a.next(); // on 2
    OsiHashTableIter b(a);
    OsiHashTableIter c(table, OsiNumberHashTableKey(7));
    c.last();
    c.prev();
    c.prev(); // on 2, walking backward
    ASSERT_EQ(valueOf(b.item()), 2);
    ASSERT_EQ(valueOf(c.item()), 2);
    EXPECT_TRUE(table.remove(v[2], OsiNumberHashTableKey(7)));
    EXPECT_EQ(valueOf(a.item()), 1);
    EXPECT_EQ(valueOf(b.item()), 1);
    EXPECT_EQ(valueOf(c.item()), 3);
    EXPECT_EQ(valueOf(a.next()), 3);
    EXPECT_EQ(valueOf(b.next()), 3);
    EXPECT_EQ(valueOf(c.prev()), 1);
}

TEST_F(Keyed, WalkerOnTheFirstMatchGoesOnAfterItsRemoval)
{
    OsiHashTableIter forward(table, OsiNumberHashTableKey(7)); // on 1
    OsiHashTableIter backward(table, OsiNumberHashTableKey(7));
    backward.last(); // on 4
    table.remove(v[1], OsiNumberHashTableKey(7));
    table.remove(v[4], OsiNumberHashTableKey(7));
    EXPECT_EQ(forward.item(), nullptr);
    EXPECT_EQ(backward.item(), nullptr);
    // With no match before it, the iterator has no item but still keeps its place: this fruitless
    // prev() does not stop next() from giving 2.
    EXPECT_EQ(forward.prev(), nullptr); // nothing before it
    std::string rest;
    while (void* item = forward.next())
        rest += std::to_string(valueOf(item)) + " ";
    EXPECT_EQ(rest, "2 3 ");
    rest.clear();
    while (void* item = backward.prev())
        rest += std::to_string(valueOf(item)) + " ";
    EXPECT_EQ(rest, "3 2 ");
}

// Losing 2 leaves the iterator before the first match with no current item. The postfix step must
// then return the next remaining match, 3, rather than null, or a loop such as the one below would
// end too early.
TEST_F(Keyed, PostIncrementAfterRemovalOfTheFirstMatch)
{
    OsiHashTableIter iter(table, OsiNumberHashTableKey(7));
    EXPECT_EQ(valueOf(iter++), 1); // stands on 2
    table.remove(v[1], OsiNumberHashTableKey(7));
    table.remove(v[2], OsiNumberHashTableKey(7));
    std::string rest;
    while (void* item = iter++)
        rest += std::to_string(valueOf(item)) + " ";
    EXPECT_EQ(rest, "3 4 ");
}

TEST_F(Keyed, CaseRulesOfStringKeys)
{
    OsiHashTable names(false, 100);
    names.insert(v[1], OsiStringHashTableKey("Alpha", false));
    names.insert(v[2], OsiStringHashTableKey("ALPHA", false));
    names.insert(v[3], OsiStringHashTableKey("alpha", true));
    OsiHashTableIter folded(names, OsiStringHashTableKey("aLpHa", false));
    // The stored key's case rule decides a match: items 1 and 2 ignore case, while item 3 demands
    // exactly "alpha" and so rejects "aLpHa".
    EXPECT_EQ(walk(folded, true), "1 2 ");
    OsiHashTableIter exact(names, OsiStringHashTableKey("alpha", true));
    // Every stored key is asked: the folded ones match "alpha" too.
    EXPECT_EQ(walk(exact, true), "1 2 3 ");
}

TEST_F(Keyed, AssignmentRejoinsAndCopiesTheKey)
{
    OsiHashTableIter iter(table, OsiNumberHashTableKey(7));
    iter.next();
    std::unique_ptr<OsiHashTableIter> other(new OsiHashTableIter(table, OsiNumberHashTableKey(107)));
    *other = iter;
    EXPECT_EQ(valueOf(other->item()), 2);
    // Switching iter to key 107 must not disturb the assigned iterator, which holds its own copy
    // of key 7 and goes on to 3.
    iter.first(OsiNumberHashTableKey(107));
    EXPECT_EQ(valueOf(other->next()), 3);
    // The assigned iterator follows this removal back to 2, so the assignment has registered it
    // with the table's nodes.
    table.remove(v[3], OsiNumberHashTableKey(7));
    EXPECT_EQ(valueOf(other->item()), 2);
    other.reset();
    EXPECT_EQ(valueOf(iter.item()), 5);
}

} // namespace
