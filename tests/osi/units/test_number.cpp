/*
 * Checks the way from double to text with an engineering suffix, the way back, and the parser that
 * cuts the first number out of free text. Tables of cases pin exact strings, values and messages;
 * a closing random test feeds the formatter's output to the reader and prints the result again.
 * The formatter keeps its last text inside the object and the next call overwrites it, so a test
 * that compares two texts copies the first. The reader likewise leaves value, valid and message
 * behind for the checks after each convert.
 */
#include "conumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string text(const OsiNumberToString& n, double value, int precision) { return n.format(value, precision); }

TEST(NumberToString, SuffixRangeWithSpace)
{
    const OsiNumberToString n; // a space before the suffix by default
    EXPECT_TRUE(n.hasSpaceBeforeSuffix());
    // Nothing has been formatted yet, so the kept text is empty.
    EXPECT_EQ(n.result(), "");
    // The space is printed even when no suffix follows, so 1.0 gives "1 " with a trailing blank.
    // The precision counts significant digits, not decimals: 1234.5678 at 2 becomes 1.2345678 k
    // and prints as 1.2 k.
    struct Case { double value; int precision; const char* expected; } cases[] = {
        {1.0e-15, 3, "1 f"},     {1.5e-13, 3, "150 f"},    {1.0e-12, 3, "1 p"},      {4.7e-9, 3, "4.7 n"},
        {2.2e-6, 3, "2.2 u"},    {0.00047, 3, "470 u"},    {0.0123, 3, "12.3 m"},    {0.5, 3, "500 m"},
        {1.0, 3, "1 "},          {250.0, 3, "250 "},       {999.4, 3, "999 "},       {1000.0, 3, "1 k"},
        {1500.0, 3, "1.5 k"},    {-2.5e3, 3, "-2.5 k"},    {2.5e6, 3, "2.5 M"},      {3.3e9, 3, "3.3 G"},
        {1.0e12, 3, "1 T"},      {1.0e14, 3, "100 T"},     {-4.7e-9, 2, "-4.7 n"},   {0.0, 3, "0 "},
        {123456.0, 6, "123.456 k"}, {1234.5678, 2, "1.2 k"}, {7.0, 3, "7 "},
        // No suffix outside the groups, in exponent form.
        {1.0e15, 3, "1e+15 "},   {1.0e-16, 3, "1e-16 "},   {-3.0e20, 2, "-3e+20 "},
        // Rounding at a group's upper edge: the group follows the value, so
        // the mantissa rounds up to 1000 and prints in exponent form.
        {999.99, 3, "1e+03 "},   {0.99999, 3, "1e+03 m"},  {999999.0, 2, "1e+03 k"},
        // Not numbers: unscaled, as the C library prints them.
        {std::numeric_limits<double>::infinity(), 3, "inf "},
        {-std::numeric_limits<double>::infinity(), 3, "-inf "},
        {std::numeric_limits<double>::quiet_NaN(), 3, "nan "},
    };
    // One object serves all cases, so leftovers of a longer text would show up in the next
    // comparison.
    for (const Case& c : cases)
        EXPECT_EQ(text(n, c.value, c.precision), c.expected) << c.value << " at " << c.precision;
}

TEST(NumberToString, WithoutSpace)
{
    // Without the space, a value that gets no suffix prints bare, as 250 and nan do. This is also
    // the form the reader takes back, since it refuses a blank after the number.
    const OsiNumberToString n(false);
    struct Case { double value; const char* expected; } cases[] = {
        {1500.0, "1.5k"}, {250.0, "250"}, {0.0, "0"}, {4.7e-6, "4.7u"}, {-1.0e-12, "-1p"},
        {1.0e15, "1e+15"}, {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(n, c.value, 3), c.expected) << c.value;
}

TEST(NumberToString, GivenExponent)
{
    // The given exponent picks the group, whatever the size of the value. 8 lies in the group of
    // 6, so 0.002 is divided by 1e6 and prints as 2e-09 M; 14 lies in the group of 12, so 5.0e13
    // prints as 50 T. Exponents 15 and -16 are just outside the suffixes and leave the value
    // unscaled, while -15 still gets f.
    const OsiNumberToString n;
    EXPECT_EQ(std::string(n.engineeringFormat(1500.0, 6, 3)), "0.0015 M");
    EXPECT_EQ(std::string(n.engineeringFormat(1500.0, 0, 3)), "1.5e+03 ");
    EXPECT_EQ(std::string(n.engineeringFormat(1500.0, -3, 3)), "1.5e+06 m");
    EXPECT_EQ(std::string(n.engineeringFormat(0.002, 8, 3)), "2e-09 M");
    EXPECT_EQ(std::string(n.engineeringFormat(1500.0, 15, 3)), "1.5e+03 ");
    EXPECT_EQ(std::string(n.engineeringFormat(1500.0, -16, 3)), "1.5e+03 ");
    EXPECT_EQ(std::string(n.engineeringFormat(1.0e-15, -15, 3)), "1 f");
    EXPECT_EQ(std::string(n.engineeringFormat(5.0e13, 14, 3)), "50 T");
}

TEST(NumberToString, ResultIsKeptUntilTheNextCall)
{
    const OsiNumberToString n;
    const string_ext<char>& r = n.format(1500.0, 3);
    EXPECT_EQ(&r, &n.result());
    EXPECT_EQ(r, "1.5 k");
    n.format(2.0e-3, 3);
    // The reference was not assigned again: it shows the new text because it refers to the
    // object's own string.
    EXPECT_EQ(r, "2 m");
    // A long result grows the text.
    const std::string longest = n.format(1.0 / 3.0, 40);
    // Forty significant digits, the point and the suffix need more than 32 characters. Start and
    // end are both checked, so a text cut short would be noticed.
    EXPECT_GT(longest.size(), 32u);
    EXPECT_EQ(longest.compare(0, 10, "333.333333"), 0);
    EXPECT_EQ(longest.compare(longest.size() - 2, 2, " m"), 0);
}

// One text to read and the state the reader must be left in. A NaN in value means that the value
// is not compared.
struct ConvertCase
{
    const char* text;
    bool ok;
    double value;
    const char* message; // checked on failure
};

// Runs all cases on the same reader, so each convert must also replace what the one before it left
// in valid, value and message.
void expectConversions(const OsiStringToNumber& c, const ConvertCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const ConvertCase& k = cases[i];
        // Null is one of the cases, so the label gets a printable text in its place.
        const char* label = k.text ? k.text : "(null)";
        EXPECT_EQ(c.convert(k.text), k.ok) << label;
        EXPECT_EQ(c.valid, k.ok) << label;
        // NaN compares unequal even to itself, so it could not be an expected result and is free
        // to serve as the marker.
        if (!std::isnan(k.value)) {
            EXPECT_DOUBLE_EQ(c.value, k.value) << label;
        }
        if (!k.ok) {
            EXPECT_STREQ(c.message, k.message) << label;
        }
    }
}

const double kAny = std::numeric_limits<double>::quiet_NaN();
// These texts are compared by content, so rewording a message in the reader means changing it here
// too.
const char* const kFormat = "Invalid numerical format";
const char* const kSuffix = "Invalid engineering format suffix";
const char* const kAbove = "Value greater than maximum allowable value";
const char* const kBelow = "Value less than minimum allowable value";

TEST(StringToNumber, SuffixesAndFailures)
{
    const OsiStringToNumber c;
    // The character straight after the number decides: 12kHz reads as 12k and the rest is ignored,
    // while 12 with a blank behind it fails. After a bad suffix the number already read stays in
    // value, so 1.5.3 leaves 1.5 and 8K leaves 8. Integers too long for 64 bits must still arrive
    // as doubles.
    const ConvertCase cases[] = {
        {"12k", true, 12000.0, nullptr},    {"12kHz", true, 12000.0, nullptr},  {"4.7u", true, 4.7e-6, nullptr},
        {"5f", true, 5e-15, nullptr},       {"6p", true, 6e-12, nullptr},       {"7n", true, 7e-9, nullptr},
        {"8m", true, 8e-3, nullptr},        {"2M", true, 2e6, nullptr},         {"3G", true, 3e9, nullptr},
        {"-4T", true, -4e12, nullptr},      {"1.5e3", true, 1500.0, nullptr},   {".5k", true, 500.0, nullptr},
        {"  12", true, 12.0, nullptr},      {"12", true, 12.0, nullptr},        {"0x10", true, 16.0, nullptr},
        {"99999999999999999999", true, 1e20, nullptr},
        {"-99999999999999999999999k", true, -1e26, nullptr},
        {"12 k", false, 12.0, kSuffix},     {"12 ", false, 12.0, kSuffix},      {"8K", false, 8.0, kSuffix},
        {"1.5.3", false, 1.5, kSuffix},     {"abc", false, kAny, kFormat},      {nullptr, false, kAny, kFormat},
        {"", false, kAny, kFormat},         {"   ", false, kAny, kFormat},      {"k", false, kAny, kFormat},
        {"0x", false, kAny, kFormat},       {"nan", false, kAny, kFormat},      {"-nan", false, kAny, kFormat},
        {"nank", false, kAny, kFormat},
    };
    expectConversions(c, cases, sizeof cases / sizeof cases[0]);

    // Infinity counts as a number as long as no range is set; with bounds it fails, as the next
    // test shows.
    EXPECT_TRUE(c.convert("inf"));
    EXPECT_TRUE(std::isinf(c.value));
}

TEST(StringToNumber, RangeTest)
{
    // The maximum comes first, then the minimum, and both bounds are themselves allowed. The range
    // applies after the suffix: 0.02k is 20 and too large, although 0.02 alone would fit. NaN is
    // reported as a bad format, not as out of range.
    const OsiStringToNumber c(10.0, 0.0);
    const ConvertCase cases[] = {
        {"11", false, 11.0, kAbove}, {"-1", false, -1.0, kBelow}, {"10", true, 10.0, nullptr},
        {"0", true, 0.0, nullptr},   {"5m", true, 5e-3, nullptr}, {"0.01k", true, 10.0, nullptr},
        {"0.02k", false, 20.0, kAbove}, {"inf", false, kAny, kAbove}, {"-inf", false, kAny, kBelow},
        {"nan", false, kAny, kFormat},
    };
    expectConversions(c, cases, sizeof cases / sizeof cases[0]);

    // Equal bounds switch the test off, whatever they are.
    const OsiStringToNumber open(3.0, 3.0);
    EXPECT_TRUE(open.convert("-1e300"));
    EXPECT_TRUE(OsiStringToNumber().convert("1T"));
}

// Expected outcome of one search. Offsets count from the start of text, so they can be compared as
// pointers into it.
struct ParseCase
{
    const char* text;
    int start;            // offset of the number found, -1 for none
    const char* mantissa;
    const char* exponent;
    int end;              // offset after the number
};

TEST(ParseNumber, FindsAndSplitsTheFirstNumber)
{
    // A digit right after a letter does not start a number: x2 is passed over, and in ab12 the
    // search takes the 2, which follows a digit. A decimal point ends the number, so 3.25 gives 3.
    // An e and its sign are consumed even without digits behind them, so 7e+ ends at offset 3 with
    // an empty exponent.
    const ParseCase cases[] = {
        {"gain -12e+3 V", 5, "-12", "+3", 11},
        {"x2 = 7", 5, "7", "", 6},
        {"ab12", 3, "2", "", 4},
        {"5eV", 0, "5", "", 2},
        {"3.25", 0, "3", "", 1},
        {"t=+4E-07s", 2, "+4", "-07", 8},
        {"H2O 1e5", 4, "1", "5", 7},
        {"7e+", 0, "7", "", 3},
        {"-", -1, "", "", 0},
        {"no digits", -1, "", "", 0},
        {"", -1, "", "", 0},
    };
    for (const ParseCase& c : cases) {
        OsiParseNumber p;
        // Old contents show that parse clears both strings, also when it finds no number.
        p.mantissa = "stale";
        p.exponent = "stale";
        // Both pointers begin at the text, so a failed parse can be seen to set start to null and
        // leave end alone.
        const char* start = c.text;
        const char* end = c.text;
        const bool found = p.parse(c.text, start, end);
        EXPECT_EQ(found, c.start >= 0) << c.text;
        // This call sits between parse and the checks of mantissa and exponent, so it must leave
        // both as parse set them.
        EXPECT_EQ(p.findAlphaNumeric(c.text), found ? c.text + c.start : nullptr) << c.text;
        if (found) {
            EXPECT_EQ(start, c.text + c.start) << c.text;
            EXPECT_EQ(end, c.text + c.end) << c.text;
        } else {
            EXPECT_EQ(start, nullptr) << c.text;
            EXPECT_EQ(end, c.text) << c.text; // unchanged
        }
        EXPECT_EQ(p.mantissa, c.mantissa) << c.text;
        EXPECT_EQ(p.exponent, c.exponent) << c.text;
    }

    OsiParseNumber p;
    // A start that is not null makes the null written for null input visible.
    const char* start = "x";
    const char* end = "x";
    EXPECT_FALSE(p.parse(nullptr, start, end));
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(p.findAlphaNumeric(nullptr), nullptr);
}

TEST(ParseNumber, SplitsAtTheGivenStart)
{
    // Unlike parse, parseNumber does not search: the number has to begin at the pointer it is
    // given.
    OsiParseNumber p;
    const char* text = "1e3";
    const char* end = nullptr;
    ASSERT_TRUE(p.parseNumber(text, end));
    EXPECT_EQ(p.exponent, "3");
    // A number without an exponent does not keep the one before it.
    const char* second = "42 V";
    ASSERT_TRUE(p.parseNumber(second, end));
    EXPECT_EQ(p.mantissa, "42");
    EXPECT_EQ(p.exponent, "");
    EXPECT_EQ(end, second + 2);
    // A lone sign is the whole mantissa.
    ASSERT_TRUE(p.parseNumber("+", end));
    // parse is stricter: its search finds no number in a lone sign, as the "-" case above shows.
    EXPECT_EQ(p.mantissa, "+");

    // A failed call must not move the caller's end pointer.
    const char* kept = second;
    EXPECT_FALSE(p.parseNumber("", kept));
    EXPECT_FALSE(p.parseNumber(nullptr, kept));
    EXPECT_EQ(kept, second);
}

// For random values over the whole suffix range and beyond, the text read
// back and printed again is the same text, at every precision up to 15
// digits. The one exception is a value that rounded up to the power of ten
// where the next group begins (999.99 at 3 digits prints as 1e+03): read
// back, it is that power of ten, printed as 1 of the next group, and from
// there on the text stays the same.
TEST(NumberText, RoundTripIsStable)
{
    // The fixed seed makes the generator deliver the same sequence on every run, so a failure can
    // be repeated.
    std::mt19937_64 random(20240611);
    // The exponent is drawn evenly, not the value, so small and large decades are met equally
    // often.
    std::uniform_real_distribution<double> decade(-20.0, 20.0);
    std::uniform_int_distribution<int> digits(1, 15);
    const OsiNumberToString n(false); // readable back: no space before the suffix
    const OsiStringToNumber reader;
    int edges = 0;
    for (int k = 0; k < 20000; ++k) {
        double v = std::pow(10.0, decade(random));
        if (random() & 1)
            v = -v;
        const int precision = digits(random);

        const std::string first = n.format(v, precision);
        ASSERT_TRUE(reader.convert(first.c_str())) << first;
        // Saved because the next convert overwrites reader.value.
        const double number = reader.value;
        const std::string second = n.format(number, precision);
        if (second != first) {
            // A changed text is accepted only for the group edge. With 999.99 at 3 digits, first
            // is 1e+03, number is 1000 and second is 1k: the power is 3, divisible by 3, and the
            // original value lay in decade 2, one below.
            const double decade = std::log10(std::fabs(number));
            const int power = static_cast<int>(std::lround(decade));
            ASSERT_NEAR(decade, power, 1e-12) << v << " at " << precision << ": " << first << " then " << second;
            ASSERT_EQ(power % 3, 0) << first;
            ASSERT_EQ(static_cast<int>(std::floor(std::log10(std::fabs(v)))), power - 1) << first;
            ++edges;
        }
        ASSERT_TRUE(reader.convert(second.c_str())) << second;
        // Both texts must read as the same number, and a third printing must repeat the second.
        EXPECT_EQ(reader.value, number) << first << " then " << second;
        EXPECT_EQ(std::string(n.format(reader.value, precision)), second) << v << " at " << precision;
    }
    EXPECT_GT(edges, 0); // the edge case was met
}

} // namespace
