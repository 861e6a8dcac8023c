/*
 * Tests small helpers: stepping through a string, a bounded copy that fills up with zeros, a short
 * sleep and the printing of an environment array. The copy cases run inside a buffer of marker
 * bytes, and the printed environment is caught in a memory stream and compared whole.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "coutil.h"

namespace {

TEST(CharIncr, StepsOneByte)
{
    const char* text = "ab";
    EXPECT_EQ(charIncr(text), text + 1);
    char buffer[] = "xy";
    EXPECT_EQ(charIncr(buffer), buffer + 1);
}

// The buffer is surrounded by canaries: exactly size bytes are written.
struct CopyCase
{
    const char* source;
    size_t size;
    const char* expected;
};

// GoogleTest finds this function by argument-dependent lookup and prints parameters with it. Null
// is replaced because streaming a null char pointer is undefined.
void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << (c.source ? c.source : "(null)") << " into " << c.size;
}

class StrNCpy2 : public ::testing::TestWithParam<CopyCase>
{
};

TEST_P(StrNCpy2, WritesExactlySizeBytesAndTerminates)
{
    const CopyCase c = GetParam();
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    // Four marker bytes stay in front; a new case must keep its size within the remaining 28.
    char* destination = buffer + 4;
    EXPECT_EQ(Osi_strncpy2(destination, c.source, c.size), destination);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buffer[i], '#') << "before " << i;
    for (size_t i = 4 + c.size; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], '#') << "after " << i;
    // With size 0 no terminator is written, so there is no string to compare.
    if (c.size == 0)
        return;
    EXPECT_STREQ(destination, c.expected);
    for (size_t i = std::strlen(c.expected); i < c.size; ++i)
        EXPECT_EQ(destination[i], '\0') << "fill " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, StrNCpy2,
                         ::testing::Values(CopyCase{"hello", 1, ""},         // a single NUL
                                           CopyCase{"ab", 8, "ab"},          // zero-filled to the end
                                           CopyCase{"abcdefg", 8, "abcdefg"}, // exactly size - 1
                                           CopyCase{"abcdefghij", 8, "abcdefg"}, // cut, terminated
                                           CopyCase{"", 5, ""},
                                           CopyCase{nullptr, 5, ""},
                                           CopyCase{"abc", 0, ""})); // size 0 writes nothing

TEST(StrNCpy2, NullDestinationIsReturned)
{
    EXPECT_EQ(Osi_strncpy2(nullptr, "abc", 4), nullptr);
}

TEST(MsSleep, ZeroAndShortSleepsSucceed)
{
    EXPECT_EQ(msSleep(0), 0);
    EXPECT_EQ(msSleep(2), 0);
}

std::string dumped(char* const* environment)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    dumpEnvironment(environment, out);
    // The stream must be closed before text and size are read, since open_memstream updates them
    // on flush or close.
    std::fclose(out);
    std::string result(text, size);
    // The stream's buffer belongs to the caller, and result already holds a copy.
    std::free(text);
    return result;
}

TEST(DumpEnvironment, PrintsEachEntryOnItsOwnLine)
{
    char a[] = "A=1";
    // Percent signs must come out unchanged, so an entry may not be used as a printf format.
    char b[] = "B=%s%n";
    char* entries[] = {a, b, nullptr};
    EXPECT_EQ(dumped(entries), "\n\nA=1\nB=%s%n\n");
    char* empty[] = {nullptr};
    EXPECT_EQ(dumped(empty), "\n\n");
    // A null array prints the same two line breaks as an empty one.
    EXPECT_EQ(dumped(nullptr), "\n\n");
    dumpEnvironment(entries, nullptr); // no stream: nothing happens
}

} // namespace
