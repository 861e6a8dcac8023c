#include "conumber.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "coclocale.h"

namespace {

// Suffixes of the groups of three decades from 1e-15 to 1e14.
const int kLowestGroup = -5;
const int kHighestGroup = 4;
const char kSuffixes[] = "fpnum\0kMGT";

// 10^(3·|group|), exact in a double for every group above.
double groupPower(int group)
{
    double p = 1.0;
    for (int g = group < 0 ? -group : group; g > 0; --g)
        p *= 1000.0;
    return p;
}

// Scales value into its group: multiplied by 1000^-group. Dividing by the
// exact power for the upper groups keeps the result correctly rounded.
double scaleToGroup(double value, int group)
{
    return group < 0 ? value * groupPower(group) : value / groupPower(group);
}

// The group of a decade exponent; false outside the groups with a suffix.
bool groupOf(int exponent, int& group)
{
    if (exponent < 3 * kLowestGroup || exponent > 3 * kHighestGroup + 2)
        return false;
    group = exponent >= 0 ? exponent / 3 : -((2 - exponent) / 3);
    return true;
}

// The group of an engineering suffix letter (case-sensitive).
bool suffixGroup(char letter, int& group)
{
    for (int g = kLowestGroup; g <= kHighestGroup; ++g) {
        if (g != 0 && kSuffixes[g - kLowestGroup] == letter) {
            group = g;
            return true;
        }
    }
    return false;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A whole integer text in the forms that "%i" reads (decimal, octal with a
// leading 0, hexadecimal with 0x, after optional white space and sign) that
// ends the text and fits in an int.
bool readWholeInteger(const char* text, int& out)
{
    while (isSpace(*text))
        ++text;
    if (*text == '\0')
        return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 0);
    if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// OsiNumberToString

OsiNumberToString::OsiNumberToString(bool spaceBeforeSuffix) : spaceBeforeSuffix(spaceBeforeSuffix) {}

const string_ext<char>& OsiNumberToString::format(double value, int precision) const
{
    if (value == 0.0 || !std::isfinite(value))
        return engineeringFormat(value, 0, precision);
    return engineeringFormat(value, static_cast<int>(std::floor(std::log10(std::fabs(value)))), precision);
}

const string_ext<char>& OsiNumberToString::engineeringFormat(double value, int exponent, int precision) const
{
    char suffix = '\0';
    int group = 0;
    if (groupOf(exponent, group) && group != 0) {
        value = scaleToGroup(value, group);
        suffix = kSuffixes[group - kLowestGroup];
    }

    OsiCNumericScope cNumbers;
    if (suffix != '\0')
        text.sprintf(spaceBeforeSuffix ? "%.*g %c" : "%.*g%c", precision, value, suffix);
    else
        text.sprintf(spaceBeforeSuffix ? "%.*g " : "%.*g", precision, value);
    return text;
}

// ---------------------------------------------------------------------------
// OsiStringToNumber

const char* const OsiStringToNumber::kInvalidFormat = "Invalid numerical format";
const char* const OsiStringToNumber::kInvalidSuffix = "Invalid engineering format suffix";
const char* const OsiStringToNumber::kAboveMaximum = "Value greater than maximum allowable value";
const char* const OsiStringToNumber::kBelowMinimum = "Value less than minimum allowable value";

OsiStringToNumber::OsiStringToNumber(double maximum, double minimum)
    : valid(false), value(0.0), maximum(maximum), minimum(minimum), message(kInvalidFormat)
{
}

bool OsiStringToNumber::convert(const char* text) const
{
    valid = false;
    message = kInvalidFormat;
    if (text == nullptr)
        return false;

    double number = 0.0;
    char next = '\0';
    int items;
    {
        OsiCNumericScope cNumbers;
        items = std::sscanf(text, "%lf%c", &number, &next);
    }

    if (items >= 1)
        value = number;
    if (items == 2) {
        int group = 0;
        if (suffixGroup(next, group)) {
            value = scaleToGroup(number, -group); // the inverse of the scaling into a group
            valid = true;
        } else {
            message = kInvalidSuffix;
        }
    } else if (items == 1) {
        valid = true;
    }

    if (!valid) {
        // A whole integer, such as one that the floating-point reading
        // stopped short of.
        int whole = 0;
        if (!readWholeInteger(text, whole))
            return false;
        value = whole;
        valid = true;
    }

    // "nan" reads as a number, but it is none: it would also pass any range.
    if (std::isnan(value)) {
        valid = false;
        message = kInvalidFormat;
        return false;
    }

    if (maximum != minimum) {
        if (value > maximum) {
            message = kAboveMaximum;
            valid = false;
            return false;
        }
        if (value < minimum) {
            message = kBelowMinimum;
            valid = false;
            return false;
        }
    }
    return valid;
}

// ---------------------------------------------------------------------------
// OsiParseNumber

const char* OsiParseNumber::findAlphaNumeric(const char* text) const
{
    if (text == nullptr || *text == '\0')
        return nullptr;
    const char* p = text;
    if (!isDigit(*p)) {
        for (++p; *p != '\0'; ++p) {
            if (isDigit(*p) && !isLetter(p[-1]))
                break;
        }
        if (*p == '\0')
            return nullptr;
    }
    if (p > text && (p[-1] == '+' || p[-1] == '-'))
        --p;
    return p;
}

bool OsiParseNumber::parse(const char* text, const char*& start, const char*& end)
{
    start = findAlphaNumeric(text);
    mantissa.clear();
    exponent.clear();
    if (start == nullptr)
        return false;
    return parseNumber(start, end);
}

bool OsiParseNumber::parseNumber(const char* text, const char*& end)
{
    mantissa.clear();
    exponent.clear();
    if (text == nullptr || *text == '\0')
        return false;

    const char* p = text + 1;
    if ((*text == '+' || *text == '-') && *p != '\0')
        ++p;
    while (isDigit(*p))
        ++p;
    mantissa.assign(text, static_cast<size_t>(p - text));

    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        const char* digits = e;
        while (isDigit(*e))
            ++e;
        if (e > digits)
            exponent.assign(p + 1, static_cast<size_t>(e - (p + 1)));
        end = e;
    } else {
        end = p;
    }
    return true;
}
