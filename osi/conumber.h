// Numbers to text and back, with engineering suffixes.
//
// OsiNumberToString prints a value with a number of significant digits and
// the suffix of its group of three decades (f p n u m, none, k M G T).
// OsiStringToNumber reads such a text back, with an optional range test.
// OsiParseNumber finds the first number in a text and splits it into its
// digit run and its exponent.
//
// Text is always written and read the C way, with a decimal point, whatever
// the locale of the process or the thread. Each object keeps the result of
// its last call; one object is used by one thread at a time.
#pragma once

#include "string_ext.h"

class OsiNumberToString
{
public:
    // spaceBeforeSuffix puts a space between the number and the suffix (and
    // after a number that has no suffix), so that a unit can follow.
    explicit OsiNumberToString(bool spaceBeforeSuffix = true);

    // The value with precision significant digits ("%.*g") and its
    // engineering suffix. Zero, NaN, infinities and values below 1e-15 or
    // from 1e15 up are printed unscaled, without a suffix. The result is
    // valid until the next call on this object.
    const string_ext<char>& format(double value, int precision) const;
    // As format, with the decade exponent that selects the suffix given by
    // the caller; an exponent outside -15 to 14 gives no suffix.
    const string_ext<char>& engineeringFormat(double value, int exponent, int precision) const;

    const string_ext<char>& result() const { return text; }
    bool hasSpaceBeforeSuffix() const { return spaceBeforeSuffix; }

private:
    mutable string_ext<char> text;
    bool spaceBeforeSuffix;
};

class OsiStringToNumber
{
public:
    // Equal bounds (the default) switch the range test off.
    explicit OsiStringToNumber(double maximum = 0.0, double minimum = 0.0);

    // Reads a number, optionally followed directly by one engineering
    // suffix letter (f p n u m k M G T, case-sensitive; what follows the
    // letter is not read), and tests it against the range. Returns valid;
    // value holds the number read, and message why a false result failed.
    bool convert(const char* text) const;

    static const char* const kInvalidFormat;   // "Invalid numerical format"
    static const char* const kInvalidSuffix;   // "Invalid engineering format suffix"
    static const char* const kAboveMaximum;    // "Value greater than maximum allowable value"
    static const char* const kBelowMinimum;    // "Value less than minimum allowable value"

    mutable bool valid;
    mutable double value;
    double maximum;
    double minimum;
    mutable const char* message;
};

class OsiParseNumber
{
public:
    OsiParseNumber() = default;

    // The first number in text: at its first digit that does not follow a
    // letter (a digit right after a letter belongs to a name such as x2),
    // or at the sign just before that digit. Null when there is none.
    const char* findAlphaNumeric(const char* text) const;
    // Finds the first number and splits it (parseNumber). start is set to
    // the number or to null; end past the number when there is one.
    bool parse(const char* text, const char*& start, const char*& end);
    // Splits the number that begins at text: an optional sign with the
    // digits after it into mantissa, and the signed digits after an e or E
    // into exponent. Both are emptied first. False, with end unchanged, for
    // a null or empty text.
    bool parseNumber(const char* text, const char*& end);

    string_ext<char> mantissa;
    string_ext<char> exponent;
};
