// Values as the text shown to the user.
//
// A value format prints a number with its engineering suffix followed by
// its unit (OsiLinearFormat: 1.5 kHz), or as a level in decibels relative
// to a reference value (OsiDecibelFormat: 6.02 dB[re 1 V]). format keeps
// its result in the object and returns it; it is valid until the next call,
// and one object is used by one thread at a time. Whoever creates a format
// deletes it, through the virtual destructor.
#pragma once

#include "counitlabel.h"
#include "string_ext.h"

class OsiValueFormat
{
public:
    explicit OsiValueFormat(const OsiCompositeUnitLabel& unit);
    OsiValueFormat(const OsiValueFormat& other);
    OsiValueFormat& operator=(const OsiValueFormat& other);
    virtual ~OsiValueFormat();

    // Multiplies the unit by the given unit. The factor is the one the
    // caller scales its values by; a format that prints values as they
    // come ignores it.
    virtual void multiplyBy(double factor, const OsiCompositeUnitLabel& unit);
    // The text of value with precision significant digits.
    virtual const string_ext<char>& format(double value, int precision) const = 0;

    const OsiCompositeUnitLabel& unitLabel() const { return unit; }

protected:
    OsiCompositeUnitLabel unit;
    mutable string_ext<char> text;
};

// The number, a space and its engineering suffix, then the unit: 1.5 kHz,
// 250 Hz; with no unit, "1.5 k" and "250 ".
class OsiLinearFormat : public OsiValueFormat
{
public:
    explicit OsiLinearFormat(const OsiCompositeUnitLabel& unit);
    OsiLinearFormat(const OsiLinearFormat& other);

    const string_ext<char>& format(double value, int precision) const override;
};

// A level: factor·log10(value / reference) with factor 10 for powers and
// 20 otherwise, or the value itself when values are already in dB, printed
// with the reference and the unit: 6.02 dB[re 1 V]. A value that cannot be
// shown (not positive unless already in dB, NaN) or a reference that is not
// positive gives "<Can't display>".
class OsiDecibelFormat : public OsiValueFormat
{
public:
    OsiDecibelFormat(const OsiCompositeUnitLabel& unit, double reference, bool power, bool valueIsDb);
    OsiDecibelFormat(const OsiDecibelFormat& other);
    OsiDecibelFormat(OsiDecibelFormat& other);
    OsiDecibelFormat& operator=(const OsiDecibelFormat& other);

    // Multiplies the unit by the given unit and the reference by factor, so
    // that values scaled by the same factor keep their levels.
    void multiplyBy(double factor, const OsiCompositeUnitLabel& unit) override;
    const string_ext<char>& format(double value, int precision) const override;

    double referenceValue() const { return reference; }
    bool isPower() const { return power; }
    bool isValueInDb() const { return valueIsDb; }

private:
    bool power;
    bool valueIsDb;
    double factor;
    double reference;
};
