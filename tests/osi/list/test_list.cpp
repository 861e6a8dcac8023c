/*
 * Checks the doubly linked list and the queue. Each list test fills a list with letters and
 * compares it, read as a string, with the expected order. The list stores plain pointers, refuses
 * null ones, and uses its sentinel as the end mark, which can serve as an insertion point but
 * cannot be removed.
 */
#include <gtest/gtest.h>

#include "list_fixture.h"

namespace {

TEST(List, NullItemsAreRefused)
{
    Items items;
    OsiList list;
    fill(list, items, "AB");
    EXPECT_FALSE(list.insert(nullptr));
    EXPECT_FALSE(list.append(nullptr));
    EXPECT_FALSE(list.insert(list.sentinel(), nullptr));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(contents(list), "AB");
}

TEST(List, NullBeforeNodeIsRefused)
{
    Items items;
    OsiList list;
    EXPECT_FALSE(list.insert(static_cast<OsiListNode*>(nullptr), items['A']));
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(List, InsertAppendAndInsertBefore)
{
    Items items;
    OsiList list;
    EXPECT_TRUE(list.append(items['B']));
    EXPECT_TRUE(list.insert(items['A']));
    EXPECT_TRUE(list.append(items['D']));
    // Inserting before a node places C ahead of D. Before the sentinel means at the end, which is
    // where E goes.
    EXPECT_TRUE(list.insert(list.lastNode(), items['C']));
    EXPECT_TRUE(list.insert(list.sentinel(), items['E']));
    EXPECT_EQ(contents(list), "ABCDE");
    // Reading backwards follows the other set of links, which an insertion has to keep in step
    // with the forward ones.
    EXPECT_EQ(backwards(list), "EDCBA");
    EXPECT_EQ(list.count(), 5);
}

TEST(List, Removal)
{
    Items items;
    OsiList list;
    EXPECT_EQ(list.removeFirst(), nullptr);
    EXPECT_EQ(list.removeLast(), nullptr);
    EXPECT_FALSE(list.remove(items['A']));

    fill(list, items, "ABCAD");
    EXPECT_TRUE(list.remove(items['A'])); // the first one from the front
    EXPECT_EQ(contents(list), "BCAD");
    EXPECT_FALSE(list.remove(items['Z']));
    // The cast selects the overload that takes an item; remove() also accepts a node, and a bare
    // null pointer would fit both.
    EXPECT_FALSE(list.remove(static_cast<void*>(nullptr)));
    EXPECT_EQ(list.removeFirst(), items['B']);
    EXPECT_EQ(list.removeLast(), items['D']);
    // Removal by node hands back the item, whereas removal by item reports success or failure.
    EXPECT_EQ(list.remove(list.firstNode()), items['C']);
    EXPECT_EQ(contents(list), "A");
    EXPECT_EQ(list.count(), 1);
    list.removeAll();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(contents(list), "");
}

TEST(List, TheSentinelIsNeverRemoved)
{
    Items items;
    OsiList list;
    fill(list, items, "AB");
    EXPECT_EQ(list.remove(list.sentinel()), nullptr);
    EXPECT_EQ(list.remove(static_cast<OsiListNode*>(nullptr)), nullptr);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(contents(list), "AB");
}

TEST(List, ForAllDoStopsAtTheFirstTrue)
{
    Items items;
    OsiList list;
    EXPECT_EQ(list.forAllDo([](void*, void*) { return true; }, nullptr), nullptr);
    fill(list, items, "ABC");
    EXPECT_EQ(list.forAllDo(nullptr, nullptr), nullptr);
    std::string seen;
    void* found = list.forAllDo(
        [](void* item, void* data) {
            *static_cast<std::string*>(data) += letterOf(item);
            // Returning true at B ends the visit, so C is not seen and B becomes the result.
            return letterOf(item) == 'B';
        },
        &seen);
    EXPECT_EQ(found, items['B']);
    EXPECT_EQ(seen, "AB");
}

// The function removes the item it is given, so the walk must not depend on that node afterwards;
// it still reaches D and leaves the list empty.
TEST(List, ForAllDoMayRemoveEachItem)
{
    Items items;
    OsiList list;
    fill(list, items, "ABCD");
    struct Walk
    {
        OsiList* list;
        std::string seen;
    } walk{&list, {}};
    EXPECT_EQ(list.forAllDo(
                  [](void* item, void* data) {
                      Walk* w = static_cast<Walk*>(data);
                      w->seen += letterOf(item);
                      w->list->remove(item);
                      return false;
                  },
                  &walk),
              nullptr);
    EXPECT_EQ(walk.seen, "ABCD");
    EXPECT_EQ(list.count(), 0);
}

TEST(Queue, FirstInFirstOut)
{
    Items items;
    OsiQueue queue;
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_TRUE(queue.push(items['A']));
    EXPECT_TRUE(queue.push(items['B']));
    // A null item would look like the null that pop() returns for an empty queue, so its refusal
    // keeps that result unambiguous.
    EXPECT_FALSE(queue.push(nullptr));
    EXPECT_TRUE(queue.push(items['C']));
    EXPECT_EQ(queue.count(), 3);
    EXPECT_EQ(queue.pop(), items['A']);
    // Pushing between two pops does not disturb the order: D waits behind B and C, which were
    // there before it.
    EXPECT_TRUE(queue.push(items['D']));
    EXPECT_EQ(queue.pop(), items['B']);
    EXPECT_EQ(queue.pop(), items['C']);
    EXPECT_EQ(queue.pop(), items['D']);
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_TRUE(queue.isEmpty());
}

} // namespace
