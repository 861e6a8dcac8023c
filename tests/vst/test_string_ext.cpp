/*
 * Checks string_ext<char> from two sides: the length that formatLength estimates from a format and
 * its argument list, and the text that sprintf, left, releaseBuffer and the conversions leave
 * behind. Two variadic helpers serve the tests, one returning the estimate and one producing the
 * expected text with the C library. An estimate may differ from the true length, so the sprintf
 * tests compare finished text and exact sizes instead.
 */
#include "string_ext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The tests hand a null string to %s on purpose.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-overflow"
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

namespace {

unsigned int estimate(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    string_ext<char> s;
    unsigned int n = s.formatLength(format, args);
    va_end(args);
    return n;
}

// The result must fit the buffer, because vsnprintf returns the untruncated length and that many
// characters are copied out. The longest text asked for here is 1e300 with 100 decimals: 301
// digits, a point and 100 more, 402 characters.
std::string reference(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char buffer[4096];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer, static_cast<size_t>(n));
}

TEST(StringExt, FormatLengthEstimates)
{
    // A string counts its length plus one, 3 + 1 = 4, unless a larger width (10) or a precision
    // (2) decides.
    EXPECT_EQ(estimate("%s", "abc"), 4u);
    EXPECT_EQ(estimate("%-10s", "abc"), 10u);
    EXPECT_EQ(estimate("%.2s", "abc"), 2u);
    EXPECT_EQ(estimate("%#x", 255), 34u);
    EXPECT_EQ(estimate("a%%b"), 2u);
    // The star takes the 6 off the list before 1.5 is read; the sum is 32 for the number, 1 for
    // the space and 1 for the character.
    EXPECT_EQ(estimate("%.*g %c", 6, 1.5, 'x'), 34u);
    EXPECT_EQ(estimate("%d", 7), 32u);
    EXPECT_EQ(estimate("%40d", 7), 40u);
    EXPECT_EQ(estimate("%c"), 1u);
    EXPECT_EQ(estimate("ab%q"), 2u);
    EXPECT_EQ(estimate(""), 0u);
}

TEST(StringExt, FormatLengthTakesArgumentsOfTheRightSize)
{
    // Each conversion must take its own argument off the list, or the %s
    // behind it would read an integer as a pointer.
    EXPECT_EQ(estimate("%lld %s", 5LL, "abc"), 32u + 1u + 4u);
    EXPECT_EQ(estimate("%hhd%s", 5, "abc"), 36u);
    EXPECT_EQ(estimate("%jd%s", intmax_t(5), "abc"), 36u);
    EXPECT_EQ(estimate("%zu%s", size_t(5), "abc"), 36u);
    EXPECT_EQ(estimate("%td%s", ptrdiff_t(5), "abc"), 36u);
    EXPECT_EQ(estimate("%Lf%s", 1.5L, "abc"), 36u);
    // %E adds nothing to the estimate, which leaves the 4 of "abc", yet its double must still come
    // off the list.
    EXPECT_EQ(estimate("%E%s", 1.5, "abc"), 4u);
    EXPECT_EQ(estimate("%p%s", static_cast<void*>(nullptr), "abc"), 36u);
    EXPECT_EQ(estimate("%s", static_cast<const char*>(nullptr)), 6u);
    // Grouping flag and 'L' with an integer conversion (long long).
    EXPECT_EQ(estimate("%'d%s", 1234567, "abc"), 36u);
    EXPECT_EQ(estimate("%Ld%s", 5LL, "abc"), 36u);
    // A negative '*' width is a left-justified width, not 4 GB.
    EXPECT_EQ(estimate("%*d", -10, 3), 32u);
    EXPECT_EQ(estimate("%*s", -40, "abc"), 40u);
}

TEST(StringExt, SprintfKeepsTheWholeTextWhateverTheEstimate)
{
    struct Case {
        const char* name;
        std::string got;
        std::string want;
    };
    auto fmt = [](auto... a) {
        string_ext<char> s;
        s.sprintf(a...);
        return std::string(s);
    };
    const char* nullString = nullptr;
    // A low estimate must not cut the text: %E counts as 0, but 12345.678 prints as the 12
    // characters 1.234568E+04.
    const Case cases[] = {
        {"short", fmt("%d", 7), "7"},
        {"width beyond precision", fmt("%10.2s", "abc"), reference("%10.2s", "abc")},
        {"huge double", fmt("%.100f", 1e300), reference("%.100f", 1e300)},
        {"percent", fmt("%%"), "%"},
        {"E", fmt("%E", 12345.678), reference("%E", 12345.678)},
        {"hex float", fmt("%a", 0.1), reference("%a", 0.1)},
        {"long long then string", fmt("%lld %s", 5LL, "abc"), "5 abc"},
        {"grouping flag then string", fmt("%'d %s", 1234567, "abc"), reference("%'d %s", 1234567, "abc")},
        {"negative star width", fmt("[%*d]", -10, 3), reference("[%*d]", -10, 3)},
        {"null string", fmt("%s", nullString), reference("%s", nullString)},
        {"long text", fmt("%s", std::string(3000, 'x').c_str()), std::string(3000, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(StringExt, SprintfReturnsTheCountAndSizesExactly)
{
    string_ext<char> s("previous contents");
    // The old text must go, and the size must be the 1 character written, not the 32 estimated.
    EXPECT_EQ(s.sprintf("%d", 7), 1);
    EXPECT_EQ(s, "7");
    EXPECT_EQ(s.size(), 1u);

    EXPECT_EQ(s.sprintf("%s-%d", "ab", 12), 5);
    EXPECT_EQ(s, "ab-12");
}

TEST(StringExt, NulCharacterCutsTheText)
{
    string_ext<char> s;
    // The count covers a, b, the NUL, d and e, while the string ends before the NUL.
    int n = s.sprintf("ab%cde", 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(s, "ab");
}

TEST(StringExt, Left)
{
    string_ext<char> a("abcdef");
    EXPECT_EQ(a.left(3), "abc");
    string_ext<char> b("abc");
    EXPECT_EQ(b.left(10), "abc");
    string_ext<char> c("abc");
    EXPECT_EQ(c.left(0), "");
}

TEST(StringExt, ReleaseBufferCutsAtTheFirstNul)
{
    string_ext<char> s(8, 'z');
    s[0] = 'a';
    s[1] = 'b';
    s[2] = '\0';
    // The size must drop from 8 to 2, although five z characters follow the NUL.
    s.releaseBuffer();
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(s.size(), 2u);

    string_ext<char> whole("abc");
    whole.releaseBuffer();
    EXPECT_EQ(whole, "abc");
}

TEST(StringExt, ConvertsToAndFromTheStandardString)
{
    std::string plain = "text";
    string_ext<char> s = plain;
    std::string back = s;
    EXPECT_EQ(back, "text");
    string_ext<char> copy(s);
    EXPECT_EQ(copy, "text");
    static_assert(sizeof(string_ext<char>) == sizeof(std::string), "no data members");
}

} // namespace
