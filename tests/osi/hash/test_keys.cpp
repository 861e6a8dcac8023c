/*
 * Checks the three key types, number, string and structure, for their hash values, their equality
 * and the ownership of their bytes. The hash cases run as one parameterized test over a table of
 * keys, bucket counts and results worked out by hand. Equality and hashing belong together, since
 * a table searches just the bucket that the hash names: keys meant to match have to hash alike.
 * The copy tests change the source bytes afterwards to tell a key that shares them from one that
 * owns them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>

#include "cohash.h"

namespace {

// The key is held through a shared pointer to the base type, so that one parameter type carries
// all three kinds of key and can be copied by the test framework.
struct HashCase
{
    const char* what;
    std::shared_ptr<OsiHashTableKey> key;
    // With 0 buckets the expected hash is 0, so a zero count must not reach a division.
    int buckets;
    int expected;
};

void PrintTo(const HashCase& c, std::ostream* os)
{
    *os << c.what << " in " << c.buckets;
}

class KeyHash : public ::testing::TestWithParam<HashCase>
{
};

TEST_P(KeyHash, Value)
{
    EXPECT_EQ(GetParam().key->hash(GetParam().buckets), GetParam().expected);
}

const unsigned char kSixBytes[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
// Laid out as the little-endian words 1 and 2 followed by a single byte 7; the expected sum for
// this block relies on that byte order.
const unsigned char kNineBytes[9] = {1, 0, 0, 0, 2, 0, 0, 0, 7};

// Reads four bytes in the host's own byte order. Copying them avoids an unaligned access through a
// cast pointer.
uint32_t wordAt(const unsigned char* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// Characters are weighted by their position from 1: "ab" gives 1 * 97 + 2 * 98 = 293, which is 93
// in 100 buckets. Ignoring case hashes "AB" as "ab", whereas the exact "AB" gives 65 + 132 = 197,
// hence 97. The number -1 is taken as unsigned, 4294967295, which leaves 95. In structures the
// weights start again at 1 for the tail, so nine bytes give 1 + 4 + 7 = 12.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyHash,
    ::testing::Values(
        HashCase{"number 205", std::make_shared<OsiNumberHashTableKey>(205), 100, 5},
        HashCase{"number -1", std::make_shared<OsiNumberHashTableKey>(-1), 100, 95},
        HashCase{"number 7", std::make_shared<OsiNumberHashTableKey>(7), 0, 0},
        HashCase{"string ab", std::make_shared<OsiStringHashTableKey>("ab", true), 100, 93},
        HashCase{"string ab", std::make_shared<OsiStringHashTableKey>("ab", true), 1000, 293},
        HashCase{"string AB", std::make_shared<OsiStringHashTableKey>("AB", true), 100, 97},
        HashCase{"folded AB", std::make_shared<OsiStringHashTableKey>("AB", false), 100, 93},
        HashCase{"folded ab", std::make_shared<OsiStringHashTableKey>("ab", false), 100, 93},
        // characters are signed bytes: 1 * -1 wraps to 4294967295
        HashCase{"string \\xff", std::make_shared<OsiStringHashTableKey>("\xff", true), 100, 95},
        HashCase{"string null", std::make_shared<OsiStringHashTableKey>(nullptr, true), 100, 0},
        HashCase{"string empty", std::make_shared<OsiStringHashTableKey>("", false), 0, 0},
        // one word, then two tail bytes weighted 1 and 2
        HashCase{"structure 6", std::make_shared<OsiStructureHashTableKey>(kSixBytes, 6), 1000003,
                 static_cast<int>((uint64_t{1} * wordAt(kSixBytes) + 1 * 5 + 2 * 6) % 1000003)},
        // two words, one tail byte
        HashCase{"structure 9", std::make_shared<OsiStructureHashTableKey>(kNineBytes, 9), 100,
                 static_cast<int>((1 * 1 + 2 * 2 + 1 * 7) % 100)},
        HashCase{"structure 3", std::make_shared<OsiStructureHashTableKey>(kSixBytes, 3), 100, 1 + 4 + 9},
        HashCase{"structure -5", std::make_shared<OsiStructureHashTableKey>(kSixBytes, -5), 100, 0},
        HashCase{"structure null", std::make_shared<OsiStructureHashTableKey>(nullptr, 8), 100, 0}));

TEST(Keys, EqualityNeedsTheSameTypeAndValue)
{
    OsiNumberHashTableKey five(5), alsoFive(5), six(6);
    OsiStringHashTableKey text("5", true);
    EXPECT_TRUE(five.isEqual(alsoFive));
    EXPECT_FALSE(five.isEqual(six));
    EXPECT_FALSE(five.isEqual(text));
    EXPECT_FALSE(text.isEqual(five));

    // Two separate variables with the same value show that structure keys compare their bytes and
    // not their addresses.
    const int a = 5;
    const int b = 5;
    OsiStructureHashTableKey sa(&a, sizeof a), sb(&b, sizeof b), shorter(&a, 2);
    EXPECT_TRUE(sa.isEqual(sb));
    EXPECT_FALSE(sa.isEqual(shorter));
    EXPECT_FALSE(sa.isEqual(five));
    // A negative length counts as 0, and two blocks of length 0 are equal whatever their pointers,
    // even if one is null.
    OsiStructureHashTableKey empty(nullptr, 0), negative(&a, -3);
    EXPECT_TRUE(empty.isEqual(negative));
    EXPECT_EQ(negative.length(), 0);
}

// isEqual() applies the case rule of the key it is called on, so it is not symmetric: the folded
// "kEY" accepts "Key", but the sensitive "Key" rejects "kEY". A table therefore has to call it
// consistently from the stored key.
TEST(Keys, TheStoredKeysCaseRuleDecides)
{
    OsiStringHashTableKey sensitive("Key", true), folded("kEY", false);
    EXPECT_FALSE(sensitive.isEqual(folded));
    EXPECT_TRUE(folded.isEqual(sensitive));
    OsiStringHashTableKey ab("ab", false), AB("AB", false);
    EXPECT_TRUE(ab.isEqual(AB));
    EXPECT_EQ(ab.hash(100), AB.hash(100));
    OsiStringHashTableKey nullText(nullptr, true), emptyText("", true);
    EXPECT_TRUE(nullText.isEqual(emptyText));
    EXPECT_STREQ(nullText.text(), "");
}

TEST(Keys, CopiesShareOrOwnTheirBytes)
{
    char text[] = "name";
    OsiStringHashTableKey key(text, false);
    EXPECT_FALSE(key.owned());
    // The second argument chooses the copy: false shares the caller's bytes, which must then
    // outlive the key, and true duplicates them.
    OsiStringHashTableKey shallow(key, false);
    EXPECT_EQ(shallow.text(), text);
    EXPECT_FALSE(shallow.owned());
    OsiStringHashTableKey deep(key, true);
    EXPECT_NE(deep.text(), text);
    EXPECT_TRUE(deep.owned());
    EXPECT_FALSE(deep.isCaseSensitive());
    std::unique_ptr<OsiHashTableKey> copy(key.copy());
    // This write shows through in keys that share the array. The deep copy and the result of
    // copy() still read "name", so copy() duplicates the text even from a key that owns nothing.
    text[0] = 'N';
    EXPECT_STREQ(deep.text(), "name");
    EXPECT_STREQ(static_cast<OsiStringHashTableKey*>(copy.get())->text(), "name");
    EXPECT_EQ(copy->type(), OsiHashTableKey::kString);

    unsigned char bytes[5] = {1, 2, 3, 4, 5};
    OsiStructureHashTableKey block(bytes, 5);
    OsiStructureHashTableKey ownBlock(block, true);
    std::unique_ptr<OsiHashTableKey> blockCopy(block.copy());
    bytes[0] = 9;
    EXPECT_FALSE(ownBlock.isEqual(block));
    EXPECT_TRUE(ownBlock.isEqual(*blockCopy));
    EXPECT_TRUE(ownBlock.owned());
    EXPECT_EQ(blockCopy->type(), OsiHashTableKey::kStructure);

    // The source key is a temporary that is gone after this statement, so the copy has to stand
    // alone, here and in the two cases below.
    std::unique_ptr<OsiHashTableKey> empty(OsiStructureHashTableKey(nullptr, 0).copy());
    EXPECT_EQ(empty->hash(10), 0);
    std::unique_ptr<OsiHashTableKey> number(OsiNumberHashTableKey(-7).copy());
    EXPECT_TRUE(number->isEqual(OsiNumberHashTableKey(-7)));
    std::unique_ptr<OsiHashTableKey> nullString(OsiStringHashTableKey(nullptr, true).copy());
    EXPECT_STREQ(static_cast<OsiStringHashTableKey*>(nullString.get())->text(), "");
}

} // namespace
