/*
 * Turns numbers into display text with a unit, either plainly or as a decibel level against a
 * reference. The unit lives in the base class, and the level format scales its reference along
 * with it. Formatting writes to a mutable member and returns a reference to it, so even a const
 * call changes the object.
 */
#include "covalueformat.h"

#include <cmath>

#include "coclocale.h"
#include "conumber.h"

// ---------------------------------------------------------------------------
// OsiValueFormat

OsiValueFormat::OsiValueFormat(const OsiCompositeUnitLabel& unit) : unit(unit) {}

OsiValueFormat::OsiValueFormat(const OsiValueFormat& other) = default;

OsiValueFormat& OsiValueFormat::operator=(const OsiValueFormat& other) = default;

OsiValueFormat::~OsiValueFormat() = default;

void OsiValueFormat::multiplyBy(double factor, const OsiCompositeUnitLabel& by) { unit.multiply(by); }

// ---------------------------------------------------------------------------
// OsiLinearFormat

OsiLinearFormat::OsiLinearFormat(const OsiCompositeUnitLabel& unit) : OsiValueFormat(unit) {}

OsiLinearFormat::OsiLinearFormat(const OsiLinearFormat& other) = default;

const string_ext<char>& OsiLinearFormat::format(double value, int precision) const
{
    const OsiNumberToString number(true);
    text = number.format(value, precision);
    unit.concatenateWith(text);
    return text;
}

// ---------------------------------------------------------------------------
// OsiDecibelFormat

OsiDecibelFormat::OsiDecibelFormat(const OsiCompositeUnitLabel& unit, double reference, bool power, bool valueIsDb)
    : OsiValueFormat(unit), power(power), valueIsDb(valueIsDb), factor(power ? 10.0 : 20.0), reference(reference)
{
}

OsiDecibelFormat::OsiDecibelFormat(const OsiDecibelFormat& other) = default;

// Takes copies from non-const objects. The cast selects the const overload; without it this
// constructor would delegate to itself.
OsiDecibelFormat::OsiDecibelFormat(OsiDecibelFormat& other) : OsiDecibelFormat(static_cast<const OsiDecibelFormat&>(other))
{
}

OsiDecibelFormat& OsiDecibelFormat::operator=(const OsiDecibelFormat& other) = default;

void OsiDecibelFormat::multiplyBy(double by, const OsiCompositeUnitLabel& byUnit)
{
    unit.multiply(byUnit);
    // With reference 1 and values scaled by 1000, the reference becomes 1000, and 2000/1000 gives
    // the level that 2/1 gave.
    reference *= by;
}

const string_ext<char>& OsiDecibelFormat::format(double value, int precision) const
{
    // A NaN is no value to show, also when values are already in dB.
    const bool shown = !std::isnan(value) && (value > 0.0 || valueIsDb) && reference > 0.0;
    // Returning here keeps zero and negative numbers away from the logarithm. Values already in dB
    // still need a positive reference, which is printed with them.
    if (!shown) {
        text = "<Can't display>";
        return text;
    }

    // A value of 2 against 1 gives 20 * 0.301 = 6.02, or 3.01 for a power.
    const double level = valueIsDb ? value : factor * std::log10(value / reference);
    const OsiNumberToString number(true);
    const string_ext<char>& referenceText = number.format(reference, precision);
    string_ext<char> unitText;
    unit.concatenateWith(unitText);

    OsiCNumericScope cNumbers;
    text.sprintf("%.*g %s[re %s%s]", precision, level, "dB", referenceText.c_str(), unitText.c_str());
    return text;
}
