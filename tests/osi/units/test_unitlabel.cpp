/*
 * Pins how units with fractional powers print, combine and compare. A single unit is a name with a
 * fraction as its power; a composite label holds a numerator and a denominator list. Multiplying
 * and dividing merge the powers of equal names and move a unit to the other list when its sign
 * turns. Both calls return the label itself, so they can be chained. Most checks compare the
 * printed text, where a wrong power, list or order shows at once.
 */
#include "counitlabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Powers 2 and 3 have a mark of their own; apart from 1, which prints nothing, the other powers
// are written with ^.
const char* const kSquared = "\xC2\xB2";
const char* const kCubed = "\xC2\xB3";

std::string text(const OsiCompositeUnitLabel& label)
{
    string_ext<char> t;
    label.concatenateWith(t);
    return t;
}

std::string text(const OsiUnitLabel& unit)
{
    // The text starts with a bracket that is cut off again at the end. If concatenateWith replaced
    // the text instead of appending, the first character of the unit would be lost and the
    // comparison would fail.
    string_ext<char> t("[");
    unit.concatenateWith(t);
    return t.substr(1);
}

OsiUnitLabel unit(const char* name, int n = 1, int d = 1) { return OsiUnitLabel(name, OsiFraction(n, d)); }

TEST(UnitLabel, PowersPrint)
{
    OsiFraction twoOverTwo(2);
    twoOverTwo /= 2; // 2/2, not reduced
    // A single unit prints its power as it stands: zero gives V^0, and 2/2 is not shortened to a
    // plain m. A null name counts as empty, which leaves the power mark alone.
    struct Case { OsiUnitLabel unit; std::string expected; } cases[] = {
        {unit("m"), "m"},
        {unit("m", 2), std::string("m") + kSquared},
        {unit("s", 3), std::string("s") + kCubed},
        {unit("m", 4), "m^4"},
        {unit("s", -1), "s^-1"},
        {unit("s", -2), "s^-2"},
        {unit("V", 0), "V^0"},
        {unit("Hz", 1, 2), "Hz^(1/2)"},
        {unit("Hz", -3, 4), "Hz^(-3/4)"},
        {OsiUnitLabel("m", twoOverTwo), "m^(2/2)"},
        {OsiUnitLabel(nullptr, 2), kSquared},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.unit), c.expected);

    string_ext<char> t("1 ");
    unit("k\xC3\xA9", 2).concatenateWith(t); // appends, bytes kept as they are
    EXPECT_EQ(t, std::string("1 k\xC3\xA9") + kSquared);
}

TEST(UnitLabel, CopyAndAssign)
{
    OsiUnitLabel a = unit("m", 1, 2);
    OsiUnitLabel b(a);
    // The name is changed on the copy after copying, so a shared name would show in a.
    b.name = "s";
    EXPECT_EQ(text(a), "m^(1/2)");
    EXPECT_EQ(text(b), "s^(1/2)");
    b = a;
    EXPECT_EQ(text(b), "m^(1/2)");
    // Assigning a unit to itself must keep both name and power.
    b = b;
    EXPECT_EQ(text(b), "m^(1/2)");
}

TEST(CompositeUnitLabel, ProductsAndQuotients)
{
    const std::string m2 = std::string("m") + kSquared;
    const std::string s2 = std::string("s") + kSquared;

    OsiCompositeUnitLabel label;
    EXPECT_EQ(text(label), "");
    EXPECT_TRUE(label.isEmpty());
    // Multiplying by the same unit again raises its power from 1 up to 4 and adds no second entry.
    label.multiply(unit("m"));
    EXPECT_EQ(text(label), "m");
    label.multiply(unit("m"));
    EXPECT_EQ(text(label), m2);
    label.multiply(unit("m"));
    EXPECT_EQ(text(label), std::string("m") + kCubed);
    label.multiply(unit("m"));
    EXPECT_EQ(text(label), "m^4");

    // Powers are added or subtracted per name, with case respected. From m/s², dividing by s^-1
    // gives -2 + 1 = -1, so m/s; multiplying by s³ gives -2 + 3 = 1, so s moves up and the text is
    // ms. An empty numerator prints as 1, but a label with both lists empty prints nothing. Units
    // of power zero are dropped here, unlike in a single unit.
    struct Case { OsiCompositeUnitLabel label; std::string expected; } cases[] = {
        {OsiCompositeUnitLabel(unit("m", 2)).divide(unit("m")), "m"},
        {OsiCompositeUnitLabel(unit("m")).divide(unit("m")), ""},
        {OsiCompositeUnitLabel().divide(unit("s")), "1/s"},
        {OsiCompositeUnitLabel().divide(unit("s")).multiply(unit("s", 2)), "s"},
        {OsiCompositeUnitLabel(unit("m"), unit("s", 2)), "m/" + s2},
        {OsiCompositeUnitLabel(unit("m"), unit("s", 2)).divide(unit("s", -1)), "m/s"},
        {OsiCompositeUnitLabel(unit("m"), unit("s", 2)).multiply(unit("s", 3)), "ms"},
        {OsiCompositeUnitLabel(unit("m"), unit("s")).multiply(unit("m", -3)), "1/s" + m2},
        {OsiCompositeUnitLabel(unit("s", 1, 2)).multiply(unit("s", 1, 2)), "s"},
        {OsiCompositeUnitLabel(unit("s", 1, 2)), "s^(1/2)"},
        {OsiCompositeUnitLabel(unit("s", 1, 2)).divide(unit("s", 3, 2)), "1/s"},
        {OsiCompositeUnitLabel(unit("Hz", -1, 2)), "1/Hz^(1/2)"},
        {OsiCompositeUnitLabel(unit("Hz", -1)), "1/Hz"},
        {OsiCompositeUnitLabel(unit("Hz")).multiply(unit("hz")), "Hzhz"},
        {OsiCompositeUnitLabel(unit("kg")).multiply(unit("m", 2)).divide(unit("s", 2)), "kg" + m2 + "/" + s2},
        {OsiCompositeUnitLabel(unit("V")).multiply(unit("V", 0)).divide(unit("A", 0)), "V"},
        {OsiCompositeUnitLabel(unit("V", 0)), ""},
        {OsiCompositeUnitLabel(unit("V"), unit("V")), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.label), c.expected);
}

TEST(CompositeUnitLabel, UnitsKeepTheirOrder)
{
    OsiCompositeUnitLabel label(unit("a"));
    // New names go to the end of their list, so the text follows the order of the calls.
    label.multiply(unit("b")).divide(unit("c")).divide(unit("d")).multiply(unit("e"));
    EXPECT_EQ(text(label), "abe/cd");
    // A unit whose power changes sign goes to the end of the other list.
    label.divide(unit("a", 2));
    // The power of a falls from 1 to -1: it leaves the front of the numerator and lines up behind
    // c and d.
    EXPECT_EQ(text(label), "be/cda");
    label.multiply(unit("c", 2));
    // The power of c rises from -1 to 1, which puts it behind b and e.
    EXPECT_EQ(text(label), "bec/da");
}

TEST(CompositeUnitLabel, WithLabelsAndWithItself)
{
    const std::string m2 = std::string("m") + kSquared;
    const std::string s2 = std::string("s") + kSquared;

    OsiCompositeUnitLabel speed(unit("m"), unit("s"));
    OsiCompositeUnitLabel area(unit("m", 2));
    // The calls work on copies, because divide and multiply change the label they are called on
    // and speed is needed again below.
    EXPECT_EQ(text(OsiCompositeUnitLabel(area).divide(speed)), "ms");
    EXPECT_EQ(text(OsiCompositeUnitLabel(speed).multiply(speed)), m2 + "/" + s2);

    OsiCompositeUnitLabel self(speed);
    // Here the argument's lists are the ones being changed. Each power must be doubled exactly
    // once, giving m²/s² from m/s.
    self.multiply(self);
    EXPECT_EQ(text(self), m2 + "/" + s2);
    self.divide(self);
    EXPECT_EQ(text(self), "");
    // Dividing by itself again, this time from powers of 1 instead of 2.
    OsiCompositeUnitLabel again(speed);
    again.divide(again);
    EXPECT_EQ(text(again), "");
    EXPECT_TRUE(again.isEmpty());

    // A unit of the label itself as the argument.
    OsiCompositeUnitLabel own(speed);
    // The argument is the very unit whose power the call raises, so its old power has to be used:
    // 1 + 1 gives m².
    own.multiply(*OsiUnitLabelListIter(own.numeratorUnits()).first());
    EXPECT_EQ(text(own), m2 + "/s");
    // This division removes the unit that the argument refers to, and 1/s must still come out.
    own.divide(*OsiUnitLabelListIter(own.numeratorUnits()).first());
    EXPECT_EQ(text(own), "1/s");
    // The source lives in a list that the assignment replaces. The result is s, not 1/s: units in
    // the denominator list carry their power without the minus sign.
    own = *OsiUnitLabelListIter(*own.denominatorUnits()).first();
    EXPECT_EQ(text(own), "s");
}

TEST(CompositeUnitLabel, CopiesAreIndependent)
{
    OsiCompositeUnitLabel source(unit("m"), unit("s"));
    OsiCompositeUnitLabel copy(source);
    OsiCompositeUnitLabel assigned;
    // A first value makes sure that the next assignment replaces the old units and does not add to
    // them.
    assigned = unit("V");
    assigned = source;
    // Copy and assigned are changed in different ways, and source must show neither change.
    copy.multiply(unit("kg"));
    assigned.divide(unit("s"));
    EXPECT_EQ(text(source), "m/s");
    EXPECT_EQ(text(copy), "mkg/s");
    EXPECT_EQ(text(assigned), std::string("m/s") + kSquared);
    assigned = assigned;
    EXPECT_EQ(text(assigned), std::string("m/s") + kSquared);

    assigned = unit("Hz", -1);
    EXPECT_EQ(text(assigned), "1/Hz");
    EXPECT_EQ(&assigned.reset(), &assigned);
    EXPECT_EQ(text(assigned), "");
    // The lists themselves are counted, because an empty text alone would not show a leftover unit
    // of power zero.
    EXPECT_EQ(assigned.numeratorUnits()->count() + assigned.denominatorUnits()->count(), 0);
}

TEST(CompositeUnitLabel, Equality)
{
    // The same units are put together in a different order, with one power given as 2/4 instead of
    // 1/2; neither may matter.
    OsiCompositeUnitLabel ab(unit("a")), ba(unit("b"));
    ab.multiply(unit("b")).divide(unit("c")).divide(unit("d", 1, 2));
    ba.divide(unit("d", 2, 4)).multiply(unit("a")).divide(unit("c"));
    EXPECT_TRUE(ab == ba);
    EXPECT_TRUE(ba.isEqual(ab));

    // In m/s against m, all units of one label occur in the other, so a comparison that checked
    // just one side would call them equal. The last case sets a power summed from 1/2 + 1/2
    // against a plain 1.
    struct Case { OsiCompositeUnitLabel a, b; bool equal; } cases[] = {
        {OsiCompositeUnitLabel(), OsiCompositeUnitLabel(), true},
        {OsiCompositeUnitLabel(unit("m")), OsiCompositeUnitLabel(unit("m")), true},
        {OsiCompositeUnitLabel(unit("m"), unit("s")), OsiCompositeUnitLabel(unit("m")), false},
        {OsiCompositeUnitLabel(unit("m")), OsiCompositeUnitLabel(), false},
        {OsiCompositeUnitLabel(unit("m", 2)), OsiCompositeUnitLabel(unit("m")), false},
        {OsiCompositeUnitLabel(unit("Hz")), OsiCompositeUnitLabel(unit("hz")), false},
        {OsiCompositeUnitLabel(unit("s")), OsiCompositeUnitLabel(unit("s", -1)), false},
        {OsiCompositeUnitLabel(unit("s", 1, 2)).multiply(unit("s", 1, 2)), OsiCompositeUnitLabel(unit("s")), true},
    };
    for (const Case& c : cases) {
        // Symmetric: the same answer both ways round.
        EXPECT_EQ(c.a == c.b, c.equal) << text(c.a) << " == " << text(c.b);
        EXPECT_EQ(c.b == c.a, c.equal) << text(c.b) << " == " << text(c.a);
        EXPECT_EQ(c.a != c.b, !c.equal) << text(c.a) << " != " << text(c.b);
    }
}

} // namespace
