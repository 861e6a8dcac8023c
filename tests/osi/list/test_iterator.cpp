/*
 * Checks the list iterator: walking, finding, removing, copying, and keeping its place while the
 * list changes. The list is a ring closed by a sentinel without an item, so a step past either end
 * returns null and the following one enters at the other end. Nodes keep track of the iterators
 * standing on them, and through this a removal can move those iterators off: a forward walker goes
 * back to the previous node and a backward walker to the next. Direction 0 means forward and 1
 * backward.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include "list_fixture.h"

namespace {

TEST(ListIter, WalksAndWrapsThroughTheSentinel)
{
    Items items;
    OsiList list;
    fill(list, items, "ABC");
    OsiListIter iter(list);
    EXPECT_EQ(iter.item(), items['A']);
    EXPECT_EQ(iter.next(), items['B']);
    EXPECT_EQ(iter.next(), items['C']);
    EXPECT_EQ(iter.next(), nullptr);
    EXPECT_EQ(iter.node(), list.sentinel());
    EXPECT_EQ(iter.next(), items['A']);
    // From A backward the iterator reaches the sentinel first and C with the second step; the
    // sentinel counts as a position in both directions.
    EXPECT_EQ(iter.prev(), nullptr);
    EXPECT_EQ(iter.prev(), items['C']);
    EXPECT_EQ(iter.direction(), 1);
    EXPECT_EQ(iter.first(), items['A']);
    EXPECT_EQ(iter.direction(), 0);
    EXPECT_EQ(iter.last(), items['C']);
    EXPECT_EQ(iter.direction(), 1);
}

TEST(ListIter, OnAnEmptyListStandsOnTheSentinel)
{
    OsiList list;
    OsiListIter iter(&list, true);
    EXPECT_EQ(iter.node(), list.sentinel());
    EXPECT_EQ(iter.next(), nullptr);
    EXPECT_EQ(iter.prev(), nullptr);
    EXPECT_EQ(iter.remove(), nullptr);
}

TEST(ListIter, Find)
{
    Items items;
    OsiList list;
    fill(list, items, "ABC");
    OsiListIter iter(list);
    EXPECT_TRUE(iter.find(items['B']));
    EXPECT_EQ(iter.item(), items['B']);
    EXPECT_EQ(iter.direction(), 0);
    // A failed search does not keep the old position on B: the iterator ends on the sentinel.
    EXPECT_FALSE(iter.find(items['Z']));
    EXPECT_EQ(iter.node(), list.sentinel());
    EXPECT_FALSE(iter.find(nullptr));
}

// An iterator that walked onto B in the given direction; B is removed
// through the list; the iterator's next step in its own direction gives
// the item beyond B.
struct Survival
{
    bool forward;
    const char* removals; // removed one after the other
    const char* expected; // the items of the following steps
};

void PrintTo(const Survival& c, std::ostream* os)
{
    *os << (c.forward ? "forward" : "backward") << " removing " << c.removals;
}

class ListIterSurvival : public ::testing::TestWithParam<Survival>
{
};

// Traced for a backward walker losing B, C and D: it moves to C, to D and then to E, from where
// the steps give A, the sentinel and E again. A forward walker losing B and A falls back to the
// sentinel, and its next step gives C.
TEST_P(ListIterSurvival, StepsOffRemovedNodes)
{
    const Survival c = GetParam();
    Items items;
    OsiList list;
    fill(list, items, "ABCDE");
    OsiListIter iter(list);
    if (c.forward) {
        iter.first();
        iter.next(); // on B, walking forward
    } else {
        iter.last();
        iter.prev();
        iter.prev();
        iter.prev(); // on B, walking backward
    }
    ASSERT_EQ(iter.item(), items['B']);
    for (const char* r = c.removals; *r; ++r)
        ASSERT_TRUE(list.remove(items[*r]));
    std::string steps;
    // One step is taken for each expected character, so the string also sets how far past the end
    // the walk goes.
    for (const char* e = c.expected; *e; ++e)
        steps += letterOf(c.forward ? iter.next() : iter.prev());
    EXPECT_EQ(steps, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, ListIterSurvival,
    ::testing::Values(Survival{true, "B", "CDE."}, Survival{false, "B", "A.E"},
                      // the node it stepped to goes too: it steps off again and
                      // still skips nothing
                      Survival{true, "BA", "CDE"}, Survival{false, "BC", "A.E"},
                      Survival{false, "BCD", "A.E"},
                      Survival{true, "BAC", "DE"}, Survival{true, "ABCDE", ".."}));

TEST(ListIter, TwoIteratorsOnOneNodeAreBothMoved)
{
    // The two rounds let the iterators arrive on B in different order, since both have to be found
    // whatever their place among those registered on the node.
    for (int order = 0; order < 2; ++order) {
        Items items;
        OsiList list;
        fill(list, items, "ABC");
        auto a = std::make_unique<OsiListIter>(list);
        auto b = std::make_unique<OsiListIter>(list);
        if (order == 0) {
            a->next();
            b->next();
        } else {
            b->next();
            a->next();
        }
        // b leaves B and joins it again, once after arriving last and once after arriving first,
        // so it is unlinked from both places.
        b->prev();
        b->next(); // b on B walking forward, a on B walking forward
        ASSERT_EQ(a->item(), items['B']);
        ASSERT_EQ(b->item(), items['B']);
        list.remove(items['B']);
        EXPECT_EQ(a->item(), items['A']) << order;
        EXPECT_EQ(b->item(), items['A']) << order;
        EXPECT_EQ(a->next(), items['C']);
        EXPECT_EQ(b->next(), items['C']);
        // Both iterators have gone on to C, so no registration may be left on A, the first node.
        EXPECT_EQ(list.sentinel()->next->iterators, nullptr);
        // Destroying an iterator must take it off its node; b shares C with it and goes on
        // undisturbed.
        a.reset();
        EXPECT_EQ(b->next(), nullptr);
        EXPECT_EQ(b->next(), items['A']);
    }
}

TEST(ListIter, RemoveThroughTheIterator)
{
    Items items;
    OsiList list;
    fill(list, items, "ABC");
    // Without the second argument the iterator is read-only, and remove() returns null even though
    // it stands on an item.
    OsiListIter readOnly(list);
    EXPECT_EQ(readOnly.remove(), nullptr);
    EXPECT_EQ(list.count(), 3);

    OsiListIter iter(list, true);
    iter.next();
    EXPECT_EQ(iter.remove(), items['B']);
    EXPECT_EQ(contents(list), "AC");
    // Unlike the hash iterators, this one falls back to the previous item after its own removal,
    // so a next() is needed to reach C.
    EXPECT_EQ(iter.item(), items['A']);
    EXPECT_EQ(readOnly.item(), items['A']);
    EXPECT_EQ(iter.next(), items['C']);
}

TEST(ListIter, OnTheSentinelRemovesNothing)
{
    Items items;
    OsiList list;
    fill(list, items, "AB");
    OsiListIter iter(list, true);
    iter.last();
    EXPECT_EQ(iter.next(), nullptr); // past the end: on the sentinel
    EXPECT_EQ(iter.remove(), nullptr);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(contents(list), "AB");
    EXPECT_EQ(iter.next(), items['A']);
}

TEST(ListIter, CopyJoinsTheSameNode)
{
    Items items;
    OsiList list;
    fill(list, items, "ABC");
    OsiListIter iter(list, true);
    iter.next();
    iter.prev();
    iter.next(); // on B, forward
    OsiListIter copy(iter);
    EXPECT_EQ(copy.item(), items['B']);
    EXPECT_EQ(copy.direction(), 0);
    EXPECT_TRUE(copy.isModifiable());
    OsiListIter assigned(list);
    assigned.last();
    assigned = iter;
    // Assignment moves the iterator from C to B. It must also leave the register of its old node,
    // which the following check on the last node shows.
    EXPECT_EQ(assigned.item(), items['B']);
    EXPECT_EQ(list.lastNode()->iterators, nullptr);
    list.remove(items['B']);
    EXPECT_EQ(copy.item(), items['A']);
    EXPECT_EQ(assigned.item(), items['A']);
    EXPECT_EQ(iter.item(), items['A']);
}

// The list detaches its iterators when it is destroyed. From then on they have no list, and
// stepping or removing returns null instead of touching freed nodes.
TEST(ListIter, OutlivingItsListIsHarmless)
{
    Items items;
    auto list = std::make_unique<OsiList>();
    fill(*list, items, "AB");
    OsiListIter iter(*list, true);
    iter.next();
    list.reset();
    EXPECT_EQ(iter.list(), nullptr);
    EXPECT_EQ(iter.next(), nullptr);
    EXPECT_EQ(iter.first(), nullptr);
    EXPECT_EQ(iter.remove(), nullptr);
}

} // namespace
