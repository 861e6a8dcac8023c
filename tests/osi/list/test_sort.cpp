#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "list_fixture.h"

namespace {

// Items carry a key (what compare looks at) and a tag (which one it is).
struct Entry
{
    int key;
    char tag;
};

int byKey(const void* a, const void* b)
{
    const int x = static_cast<const Entry*>(a)->key;
    const int y = static_cast<const Entry*>(b)->key;
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::string disposed;

void recordDisposal(void* item)
{
    disposed += static_cast<Entry*>(item)->tag;
}

std::string tags(const OsiList& list)
{
    std::string text;
    for (OsiListNode* node = list.firstNode(); node != list.sentinel(); node = node->next)
        text += static_cast<Entry*>(node->item)->tag;
    return text;
}

struct SortCase
{
    const char* input;    // tag/key pairs: a tag letter, then its key digit
    bool withDispose;
    const char* sorted;   // tags after the sort
    const char* dropped;  // tags handed to dispose
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << '"' << c.input << '"' << (c.withDispose ? " with dispose" : "");
}

class ListSort : public ::testing::TestWithParam<SortCase>
{
};

TEST_P(ListSort, InsertionSort)
{
    const SortCase c = GetParam();
    Entry entries[16];
    OsiList list;
    int n = 0;
    for (const char* p = c.input; p[0] && p[1]; p += 2, ++n) {
        entries[n] = Entry{p[1] - '0', p[0]};
        list.append(&entries[n]);
    }
    disposed.clear();
    list.sort(byKey, c.withDispose ? recordDisposal : nullptr);
    EXPECT_EQ(tags(list), c.sorted);
    EXPECT_EQ(disposed, c.dropped);
    EXPECT_EQ(list.count(), static_cast<int64_t>(std::string(c.sorted).size()));
    std::string reversed;
    for (OsiListNode* node = list.lastNode(); node != list.sentinel(); node = node->previous)
        reversed.insert(reversed.begin(), static_cast<Entry*>(node->item)->tag);
    EXPECT_EQ(reversed, c.sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListSort,
    ::testing::Values(SortCase{"", false, "", ""}, SortCase{"a1", false, "a", ""},
                      SortCase{"a1", true, "a", ""},
                      // 3, 1, 2 -> 1, 2, 3
                      SortCase{"c3a1b2", false, "abc", ""},
                      // 2a, 3, 2b: the moved 2b passes 2a; with dispose it is dropped
                      SortCase{"a2c3b2", false, "bac", ""}, SortCase{"a2c3b2", true, "ac", "b"},
                      // equal neighbours keep their places without dispose
                      SortCase{"a1b1c1", false, "abc", ""}, SortCase{"a1b1c1", true, "a", "bc"},
                      SortCase{"e5d4c3b2a1", false, "abcde", ""},
                      SortCase{"a1b2c3d4", false, "abcd", ""},
                      SortCase{"a3b1c3d1e2", true, "bea", "cd"}));

TEST(ListSortMisc, WithoutCompareNothingHappens)
{
    Items items;
    OsiList list;
    fill(list, items, "CAB");
    list.sort(nullptr, nullptr);
    EXPECT_EQ(contents(list), "CAB");
}

TEST(ListSortMisc, IteratorsOfTheCallerSurvive)
{
    Entry entries[3] = {{3, 'c'}, {1, 'a'}, {2, 'b'}};
    OsiList list;
    for (Entry& e : entries)
        list.append(&e);
    OsiListIter iter(list);
    iter.last(); // on b, which moves during the sort
    list.sort(byKey, nullptr);
    EXPECT_EQ(tags(list), "abc");
    // The iterator stepped off b's old node and still stands in the list.
    EXPECT_NE(iter.node(), nullptr);
    int walked = 0;
    for (void* item = iter.first(); item; item = iter.next())
        ++walked;
    EXPECT_EQ(walked, 3);
}

} // namespace
