// Physical units as text that multiplies and divides.
//
// An OsiUnitLabel is one named unit raised to a fractional power. An
// OsiCompositeUnitLabel is a product of units: a numerator list of units
// with positive powers and a denominator list holding the units with
// negative powers, each stored with the absolute value of its power. A unit
// multiplied in again has its power added; one that reaches power zero
// disappears, and one whose power changes sign moves to the other list. The
// label prints as the numerator units, then "/" and the denominator units,
// with no separators and superscript powers: m/s², kgm²/s², 1/Hz.
//
// A label owns its two lists and every unit in them; units handed to it are
// copied. Units keep the order in which they entered a list. One thread at a
// time uses a label.
#pragma once

#include "cofraction.h"
#include "colist.h"
#include "string_ext.h"

class OsiUnitLabel
{
public:
    // A null name gives the empty name.
    OsiUnitLabel(const char* name, const OsiFraction& power);
    OsiUnitLabel(const OsiUnitLabel& other);
    OsiUnitLabel& operator=(const OsiUnitLabel& other);
    virtual ~OsiUnitLabel();

    // Appends the name and the power: nothing for 1, the superscripts two
    // and three (UTF-8) for 2 and 3, "^n" for other whole powers and
    // "^(n/d)" for any other denominator as stored (so 2/2 prints ^(2/2)).
    void concatenateWith(string_ext<char>& text) const;

    string_ext<char> name; // compared byte for byte
    OsiFraction power;
};

// A list of OsiUnitLabel pointers. It owns nothing itself; the composite
// label that holds it owns the units.
class OsiUnitLabelList : public OsiList
{
public:
    // The unit with this name, or null.
    OsiUnitLabel* find(const string_ext<char>& name) const;
};

class OsiUnitLabelListIter : public OsiListIter
{
public:
    explicit OsiUnitLabelListIter(const OsiUnitLabelList* list, bool modifiable = false)
        : OsiListIter(list, modifiable)
    {
    }
    explicit OsiUnitLabelListIter(const OsiUnitLabelList& list, bool modifiable = false)
        : OsiListIter(list, modifiable)
    {
    }
    OsiUnitLabel* first() { return static_cast<OsiUnitLabel*>(OsiListIter::first()); }
    OsiUnitLabel* last() { return static_cast<OsiUnitLabel*>(OsiListIter::last()); }
    OsiUnitLabel* next() { return static_cast<OsiUnitLabel*>(OsiListIter::next()); }
    OsiUnitLabel* prev() { return static_cast<OsiUnitLabel*>(OsiListIter::prev()); }
    OsiUnitLabel* item() const { return static_cast<OsiUnitLabel*>(OsiListIter::item()); }
};

class OsiCompositeUnitLabel
{
public:
    OsiCompositeUnitLabel();
    OsiCompositeUnitLabel(const OsiUnitLabel& unit);
    OsiCompositeUnitLabel(const OsiUnitLabel& numerator, const OsiUnitLabel& denominator);
    OsiCompositeUnitLabel(const OsiCompositeUnitLabel& other);
    virtual ~OsiCompositeUnitLabel();

    // Removes and deletes every unit.
    OsiCompositeUnitLabel& reset();
    OsiCompositeUnitLabel& operator=(const OsiCompositeUnitLabel& other);
    OsiCompositeUnitLabel& operator=(const OsiUnitLabel& unit);

    // Multiplies or divides by one unit; a unit of power zero changes
    // nothing.
    OsiCompositeUnitLabel& multiply(const OsiUnitLabel& unit);
    OsiCompositeUnitLabel& divide(const OsiUnitLabel& unit);
    // Multiplies by every numerator unit of other and divides by every
    // denominator unit (divide: the converse). other may be this label.
    OsiCompositeUnitLabel& multiply(const OsiCompositeUnitLabel& other);
    OsiCompositeUnitLabel& divide(const OsiCompositeUnitLabel& other);

    // The same units with equal powers (compared as values) in the
    // numerator and in the denominator, in any order.
    bool isEqual(const OsiCompositeUnitLabel& other) const;
    bool operator==(const OsiCompositeUnitLabel& other) const { return isEqual(other); }
    bool operator!=(const OsiCompositeUnitLabel& other) const { return !isEqual(other); }

    // Appends the label's text; nothing for a label without units.
    void concatenateWith(string_ext<char>& text) const;
    bool isEmpty() const;

    const OsiUnitLabelList* numeratorUnits() const { return numerator; }
    const OsiUnitLabelList* denominatorUnits() const { return denominator; }

private:
    void copyUnitsOf(const OsiCompositeUnitLabel& other);
    // Multiplies by other (multiplying) or divides by it.
    OsiCompositeUnitLabel& combine(const OsiCompositeUnitLabel& other, bool multiplying);

    OsiUnitLabelList* numerator;
    OsiUnitLabelList* denominator;
};
