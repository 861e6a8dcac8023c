/*
 * Does arithmetic on unit labels and prints them. Multiplying by a single unit is the centre:
 * division, the unit constructors and the label-by-label operations all end there, and it decides
 * which list a unit goes to. It keeps two rules that lookup and comparison lean on: a name occurs
 * at most once across the two lists of a label, and stored powers are positive in both. Since the
 * lists do not free their units, a label empties them before deleting them.
 */
#include "counitlabel.h"

// ---------------------------------------------------------------------------
// OsiUnitLabel

OsiUnitLabel::OsiUnitLabel(const char* name, const OsiFraction& power) : name(name ? name : ""), power(power) {}

OsiUnitLabel::OsiUnitLabel(const OsiUnitLabel& other) = default;

OsiUnitLabel& OsiUnitLabel::operator=(const OsiUnitLabel& other) = default;

OsiUnitLabel::~OsiUnitLabel() = default;

void OsiUnitLabel::concatenateWith(string_ext<char>& text) const
{
    text += name;
    if (power.denominator == 1) {
        switch (power.numerator) {
        case 1: return;
        case 2: text += "\xC2\xB2"; return; // U+00B2 SUPERSCRIPT TWO
        case 3: text += "\xC2\xB3"; return; // U+00B3 SUPERSCRIPT THREE
        default: break;
        }
    }
    // Reached for the remaining powers: 4 gives ^4 and 1/2 gives ^(1/2).
    string_ext<char> exponent;
    if (power.denominator == 1)
        exponent.sprintf("^%d", static_cast<int>(power.numerator));
    else
        exponent.sprintf("^(%d/%d)", static_cast<int>(power.numerator), static_cast<int>(power.denominator));
    text += exponent;
}

// ---------------------------------------------------------------------------
// OsiUnitLabelList

OsiUnitLabel* OsiUnitLabelList::find(const string_ext<char>& name) const
{
    for (OsiListNode* node = firstNode(); node != sentinel(); node = node->next) {
        OsiUnitLabel* unit = static_cast<OsiUnitLabel*>(node->item);
        if (unit->name == name)
            return unit;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// OsiCompositeUnitLabel

namespace {

void appendText(const OsiUnitLabelList& list, string_ext<char>& text)
{
    OsiUnitLabelListIter it(&list);
    for (OsiUnitLabel* unit = it.first(); unit != nullptr; unit = it.next())
        unit->concatenateWith(text);
}

void deleteAll(OsiUnitLabelList& list)
{
    while (OsiUnitLabel* unit = static_cast<OsiUnitLabel*>(list.removeFirst()))
        delete unit;
}

// Every unit of a is in b with the same power, and the two hold as many.
bool sameUnits(const OsiUnitLabelList& a, const OsiUnitLabelList& b)
{
    // Names are unique within a list, so with equal counts a one-way lookup is enough. Without
    // this test, a list of m would equal a list of m and s.
    if (a.count() != b.count())
        return false;
    OsiUnitLabelListIter it(&a);
    for (OsiUnitLabel* unit = it.first(); unit != nullptr; unit = it.next()) {
        const OsiUnitLabel* match = b.find(unit->name);
        if (match == nullptr || match->power != unit->power)
            return false;
    }
    return true;
}

} // namespace

OsiCompositeUnitLabel::OsiCompositeUnitLabel() : numerator(new OsiUnitLabelList), denominator(new OsiUnitLabelList)
{
}

OsiCompositeUnitLabel::OsiCompositeUnitLabel(const OsiUnitLabel& unit) : OsiCompositeUnitLabel() { multiply(unit); }

OsiCompositeUnitLabel::OsiCompositeUnitLabel(const OsiUnitLabel& numeratorUnit, const OsiUnitLabel& denominatorUnit)
    : OsiCompositeUnitLabel()
{
    // The delegated constructor has already made the lists that multiply needs. The same unit on
    // both sides, m over m, cancels to an empty label.
    multiply(numeratorUnit);
    divide(denominatorUnit);
}

OsiCompositeUnitLabel::OsiCompositeUnitLabel(const OsiCompositeUnitLabel& other) : OsiCompositeUnitLabel()
{
    copyUnitsOf(other);
}

OsiCompositeUnitLabel::~OsiCompositeUnitLabel()
{
    reset();
    delete numerator;
    delete denominator;
}

OsiCompositeUnitLabel& OsiCompositeUnitLabel::reset()
{
    if (numerator != nullptr)
        deleteAll(*numerator);
    if (denominator != nullptr)
        deleteAll(*denominator);
    return *this;
}

void OsiCompositeUnitLabel::copyUnitsOf(const OsiCompositeUnitLabel& other)
{
    // Units are appended directly instead of multiplied in, which keeps their order but merges
    // nothing. The target must therefore be empty, as it is after construction or reset.
    const OsiUnitLabelList* from[] = {other.numerator, other.denominator};
    OsiUnitLabelList* to[] = {numerator, denominator};
    for (int k = 0; k < 2; ++k) {
        if (from[k] == nullptr || to[k] == nullptr)
            continue;
        OsiUnitLabelListIter it(from[k]);
        for (OsiUnitLabel* unit = it.first(); unit != nullptr; unit = it.next())
            to[k]->append(new OsiUnitLabel(*unit));
    }
}

OsiCompositeUnitLabel& OsiCompositeUnitLabel::operator=(const OsiCompositeUnitLabel& other)
{
    // Without this test, reset would delete the units before they could be copied.
    if (&other == this)
        return *this;
    reset();
    copyUnitsOf(other);
    return *this;
}

OsiCompositeUnitLabel& OsiCompositeUnitLabel::operator=(const OsiUnitLabel& unit)
{
    const OsiUnitLabel copy(unit); // unit may be one of this label's own
    reset();
    return multiply(copy);
}

OsiCompositeUnitLabel& OsiCompositeUnitLabel::multiply(const OsiUnitLabel& given)
{
    if (numerator == nullptr || denominator == nullptr || given.power.numerator == 0)
        return *this;
    const OsiUnitLabel u(given); // given may be a unit that is removed below

    // In the numerator the powers add. With m^2 held, multiplying by m^-3 gives s = -1, so m moves
    // to the denominator with power 1; multiplying by m^-2 gives 0 and deletes it.
    if (OsiUnitLabel* n = numerator->find(u.name)) {
        const OsiFraction s = n->power + u.power;
        if (s > 0) {
            n->power = s;
        } else {
            // Unlinked in both cases below; on a change of sign the same object is reused, and no
            // unit ends up in two lists.
            numerator->remove(n);
            if (s.numerator == 0) {
                delete n;
            } else {
                n->power = -s;
                denominator->append(n);
            }
        }
        return *this;
    }

    if (OsiUnitLabel* d = denominator->find(u.name)) {
        // d holds the size of a negative power, so adding the powers becomes a subtraction. With
        // s^2 in the denominator, multiplying by s^3 gives t = 1 and moves s to the numerator;
        // multiplying by s gives t = -1 and leaves s in the denominator with power 1.
        const OsiFraction t = u.power - d->power;
        if (t >= 0) {
            denominator->remove(d);
            if (t.numerator == 0) {
                delete d;
            } else {
                d->power = t;
                numerator->append(d);
            }
        } else {
            d->power = -t;
        }
        return *this;
    }

    OsiUnitLabel* unit = new OsiUnitLabel(u);
    if (u.power >= 0) {
        numerator->append(unit);
    } else {
        unit->power = -u.power;
        denominator->append(unit);
    }
    return *this;
}

OsiCompositeUnitLabel& OsiCompositeUnitLabel::divide(const OsiUnitLabel& unit)
{
    // Division multiplies by the inverse. The temporary may end with the call, because multiply
    // stores its own copy.
    return multiply(OsiUnitLabel(unit.name.c_str(), -unit.power));
}

OsiCompositeUnitLabel& OsiCompositeUnitLabel::multiply(const OsiCompositeUnitLabel& other)
{
    return combine(other, true);
}

OsiCompositeUnitLabel& OsiCompositeUnitLabel::divide(const OsiCompositeUnitLabel& other)
{
    return combine(other, false);
}

OsiCompositeUnitLabel& OsiCompositeUnitLabel::combine(const OsiCompositeUnitLabel& other, bool multiplying)
{
    if (&other == this) {
        // Walking our own lists while they change: work from a copy.
        const OsiCompositeUnitLabel copy(other);
        // The copy is a different object, so the recursion goes one level deep. Dividing m/s by
        // itself removes both units.
        return combine(copy, multiplying);
    }
    if (other.numerator == nullptr || other.denominator == nullptr)
        return *this;
    OsiUnitLabelListIter up(other.numerator);
    for (OsiUnitLabel* unit = up.first(); unit != nullptr; unit = up.next())
        multiplying ? multiply(*unit) : divide(*unit);
    // Denominator powers are stored without their sign, so the operation is swapped: multiplying
    // by m/s divides by s.
    OsiUnitLabelListIter down(other.denominator);
    for (OsiUnitLabel* unit = down.first(); unit != nullptr; unit = down.next())
        multiplying ? divide(*unit) : multiply(*unit);
    return *this;
}

bool OsiCompositeUnitLabel::isEqual(const OsiCompositeUnitLabel& other) const
{
    // A label that lacks a list is equal to nothing, not even to itself.
    if (numerator == nullptr || denominator == nullptr || other.numerator == nullptr || other.denominator == nullptr)
        return false;
    return sameUnits(*numerator, *other.numerator) && sameUnits(*denominator, *other.denominator);
}

void OsiCompositeUnitLabel::concatenateWith(string_ext<char>& text) const
{
    if (numerator == nullptr || denominator == nullptr)
        return;
    if (!numerator->isEmpty())
        appendText(*numerator, text);
    else if (!denominator->isEmpty())
        text += "1";
    if (!denominator->isEmpty()) {
        text += "/";
        appendText(*denominator, text);
    }
}

bool OsiCompositeUnitLabel::isEmpty() const
{
    return (numerator == nullptr || numerator->isEmpty()) && (denominator == nullptr || denominator->isEmpty());
}
