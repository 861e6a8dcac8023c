// Fonts owning their font descriptions, and the conversion of points to
// pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "vguifont.h"
#include "vstgui/standin.h"

namespace {

using VSTGUI::CFontDesc;
using vstgui_standin::ObjectKind;

int liveFonts()
{
    return vstgui_standin::liveObjects(ObjectKind::kFont);
}

// Checks that the font's accessors and its description agree. The count of one means the VGuiFont
// is the sole holder, so this cannot be called while something else has remembered the
// description.
void expectFont(const VGuiFont& font, const char* name, double size, int style)
{
    // A failed ASSERT leaves only this helper, before the dereferences below; the calling test
    // goes on.
    ASSERT_NE(font.description(), nullptr);
    EXPECT_STREQ(font.name(), name);
    EXPECT_EQ(font.size(), size);
    EXPECT_EQ(font.style(), style);
    EXPECT_STREQ(font.description()->getName(), name);
    EXPECT_EQ(font.description()->getNbReference(), 1);
}

TEST(VGuiFontTest, MakesItsOwnDescription)
{
    const int before = liveFonts();
    {
        const VGuiFont font("Serif", 11.5, VSTGUI::kBoldFace);
        // The style is given as kBoldFace but expected as 2, which pins the constant's value too.
        expectFont(font, "Serif", 11.5, 2);
        EXPECT_EQ(liveFonts(), before + 1);
        // A null name is the empty one.
        const VGuiFont unnamed(nullptr, 9, 0);
        expectFont(unnamed, "", 9, 0);
    }
    EXPECT_EQ(liveFonts(), before);
}

TEST(VGuiFontTest, CopiesNeverShareADescription)
{
    const int before = liveFonts();
    {
        // Held by pointer so that it can be destroyed while the copy is still in scope.
        auto original = std::make_unique<VGuiFont>("Sans", 12.0, 0);
        const VGuiFont copy(*original);
        EXPECT_NE(copy.description(), original->description());
        expectFont(copy, "Sans", 12.0, 0);
        // Changing the original's description leaves the copy as it was.
        original->description()->setSize(40);
        EXPECT_EQ(copy.size(), 12.0);
        original.reset();
        expectFont(copy, "Sans", 12.0, 0);
        EXPECT_EQ(liveFonts(), before + 1);

        // From a description: a new one with the same values; the given one
        // keeps its own count.
        auto* desc = new CFontDesc("Mono", 8, VSTGUI::kItalicFace);
        // The count goes from 1 to 2. If the VGuiFont made next shared the description instead of
        // copying it, the check below would not read 2.
        desc->remember();
        const VGuiFont fromDesc(*desc);
        EXPECT_NE(fromDesc.description(), desc);
        expectFont(fromDesc, "Mono", 8, VSTGUI::kItalicFace);
        EXPECT_EQ(desc->getNbReference(), 2);
        // One forget for the new and one for the remember: the description is gone after the
        // second, and fromDesc must still read its own values.
        desc->forget();
        desc->forget();
        expectFont(fromDesc, "Mono", 8, VSTGUI::kItalicFace);
    }
    EXPECT_EQ(liveFonts(), before);
}

TEST(VGuiFontTest, AssignmentMakesANewDescriptionAndReleasesTheOld)
{
    const int before = liveFonts();
    {
        VGuiFont target("Serif", 10, 0);
        auto source = std::make_unique<VGuiFont>("Sans", 14, VSTGUI::kBoldFace);
        target = *source;
        EXPECT_NE(target.description(), source->description());
        expectFont(target, "Sans", 14, VSTGUI::kBoldFace);
        // One description each for target and source. Had the assignment kept the "Serif" one
        // alive, this would be before + 3.
        EXPECT_EQ(liveFonts(), before + 2);
        source.reset();
        expectFont(target, "Sans", 14, VSTGUI::kBoldFace);

        // Assigning a font to itself keeps its description.
        CFontDesc* kept = target.description();
        VGuiFont& alias = target;
        // An assignment that released the old description before copying from the source would
        // read a freed object here.
        target = alias;
        EXPECT_EQ(target.description(), kept);
        expectFont(target, "Sans", 14, VSTGUI::kBoldFace);
        EXPECT_EQ(liveFonts(), before + 1);
    }
    EXPECT_EQ(liveFonts(), before);
}

TEST(VGuiFontTest, DestroyingAFontGivesUpItsReferenceOnly)
{
    CFontDesc* desc = nullptr;
    {
        const VGuiFont font("Serif", 10, 0);
        desc = font.description();
        // Someone else, a drawing context for one, holds the description.
        desc->remember();
    }
    // The font's destructor took the count from 2 to 1. Had it deleted the description outright,
    // these reads would touch freed memory.
    EXPECT_EQ(desc->getNbReference(), 1);
    EXPECT_STREQ(desc->getName(), "Serif");
    desc->forget();
}

// Sets the global scale for one test and puts it back.
class GlobalScale
{
public:
    // The old value is saved in the initialiser, before the body overwrites it. The destructor
    // also runs when a failed ASSERT returns early, so later tests see the scale they expect.
    explicit GlobalScale(double scale) : saved(VGuiDpiScale::GlobalScale) { VGuiDpiScale::GlobalScale = scale; }
    ~GlobalScale() { VGuiDpiScale::GlobalScale = saved; }

private:
    double saved;
};

TEST(VGuiDpiScaleTest, DoubleConversions)
{
    const VGuiDpiScale scale;
    EXPECT_EQ(scale.dpi, 72.0);
    // The expected values in the table below hold only at a global scale of 1.
    EXPECT_EQ(VGuiDpiScale::GlobalScale, 1.0);
    const struct
    {
        double dpi, points, pixels;
    } cases[] = {
        {72, 10.0, 10.0}, {72, 0.75, 0.75}, {72, -3.25, -3.25}, {96, 0.75, 1.0},
        {96, 3.0, 4.0},   {144, 1.5, 3.0},  {108, 2.0, 3.0},    {36, 5.0, 2.5},
    };
    for (const auto& c : cases) {
        VGuiDpiScale s;
        s.dpi = c.dpi;
        // Pixels are points * dpi / 72, for instance 0.75 * 96 / 72 = 1.0. The comparison allows a
        // few units in the last place because 96 / 72 has no exact double.
        EXPECT_DOUBLE_EQ(s.pointsToPixels(c.points), c.pixels) << c.dpi << " " << c.points;
        EXPECT_DOUBLE_EQ(s.pixelsToPoints(c.pixels), c.points) << c.dpi << " " << c.pixels;
    }
    // The scale is read at each conversion, not stored: the object built above now doubles, 10
    // points giving 20 pixels.
    const GlobalScale twice(2.0);
    EXPECT_EQ(scale.pointsToPixels(10.0), 20.0);
    EXPECT_EQ(scale.pixelsToPoints(20.0), 10.0);
    EXPECT_EQ(scale.pointsToPixels(7), 14);
}

TEST(VGuiDpiScaleTest, WholeConversionsAddAHalfAndTruncate)
{
    // An int argument picks the overload that rounds. Adding a half and truncating is not
    // symmetric about zero: at 108 dpi, 1 gives 1.5 + 0.5 = 2, but -1 gives -1.5 + 0.5 = -1.
    const struct
    {
        double dpi;
        int points, pixels;
    } toPixels[] = {
        {72, 7, 7},
        {72, 0, 0},
        // -7 + 0.5 truncates toward zero.
        {72, -7, -6},
        {96, 7, 9},  // 9.33
        {96, 3, 4},  // 4.0
        {108, 1, 2}, // 1.5 goes up
        {108, 2, 3}, // 3.0
        {108, 3, 5}, // 4.5 goes up
        {108, -1, -1},
        {144, 1000000, 2000000},
    };
    for (const auto& c : toPixels) {
        VGuiDpiScale s;
        s.dpi = c.dpi;
        EXPECT_EQ(s.pointsToPixels(c.points), c.pixels) << c.dpi << " " << c.points;
    }
    const struct
    {
        double dpi;
        int pixels, points;
    } toPoints[] = {
        {72, 7, 7}, {96, 4, 3}, {96, 5, 4} /* 3.75 */, {144, 2, 1}, {144, 3, 2} /* 1.5 */, {48, 3, 5} /* 4.5 */,
    };
    for (const auto& c : toPoints) {
        VGuiDpiScale s;
        s.dpi = c.dpi;
        EXPECT_EQ(s.pixelsToPoints(c.pixels), c.points) << c.dpi << " " << c.pixels;
    }
    // A double that truncates differs from the whole form.
    const VGuiDpiScale scale;
    // The argument's type chooses the form: 0.75 stays a double and the cast drops it to 0, while
    // the int 1 becomes 1.5 and truncates to 1.
    EXPECT_EQ(static_cast<int>(scale.pointsToPixels(0.75)), 0);
    EXPECT_EQ(scale.pointsToPixels(1), 1);
}

TEST(VGuiDpiScaleTest, WholeConversionsOfWildScalesStayDefined)
{
    // Converting a NaN or an out-of-range double to int is undefined in C++, so the whole forms
    // have to clamp to these limits first.
    const int kMax = std::numeric_limits<int>::max();
    const int kMin = std::numeric_limits<int>::min();
    VGuiDpiScale s;
    s.dpi = 1e12;
    EXPECT_EQ(s.pointsToPixels(kMax), kMax);
    EXPECT_EQ(s.pointsToPixels(kMin), kMin);
    // NaN compares false with both limits, so clamping alone would not catch it; it is expected to
    // give 0.
    s.dpi = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(s.pointsToPixels(5), 0);
    EXPECT_EQ(s.pixelsToPoints(5), 0);
    s.dpi = 0;
    EXPECT_EQ(s.pixelsToPoints(5), kMax); // 5 * 72 / 0
    EXPECT_EQ(s.pixelsToPoints(0), 0);    // 0 / 0
    EXPECT_EQ(s.pointsToPixels(5), 0);
    s.dpi = std::numeric_limits<double>::infinity();
    EXPECT_EQ(s.pointsToPixels(5), kMax);
    EXPECT_EQ(s.pointsToPixels(-5), kMin);
}

TEST(VGuiDpiScaleTest, ClosestIndex)
{
    const VGuiDpiScale scale;
    const double ladder[] = {96, 72, 72};
    // The distance is taken from the object's dpi, here 72: 96 is 24 away and both 72s are 0 away,
    // so the first of them wins.
    EXPECT_EQ(scale.closestIndex(ladder, 3), 1);
    // Both 12 away: the lower index.
    const double tie[] = {60, 84};
    EXPECT_EQ(scale.closestIndex(tie, 2), 0);
    const double reversedTie[] = {84, 60};
    // The same pair turned round shows that the position decides a tie, not the smaller value.
    EXPECT_EQ(scale.closestIndex(reversedTie, 2), 0);
    const double spread[] = {300, 150, 73, 71.5};
    // 71.5 is 0.5 away and 73 is 1 away. With a count of 3 the 71.5 is out of reach, so the answer
    // moves to index 2.
    EXPECT_EQ(scale.closestIndex(spread, 4), 3);
    EXPECT_EQ(scale.closestIndex(spread, 3), 2);
    EXPECT_EQ(scale.closestIndex(spread, 1), 0);
    // A null array or a count below one gives -1, which a caller must test for before using the
    // result as an index.
    EXPECT_EQ(scale.closestIndex(nullptr, 3), -1);
    EXPECT_EQ(scale.closestIndex(spread, 0), -1);
    EXPECT_EQ(scale.closestIndex(spread, -1), -1);

    VGuiDpiScale retina;
    retina.dpi = 144;
    const double choices[] = {72, 96, 144, 192};
    EXPECT_EQ(retina.closestIndex(choices, 4), 2);
}

} // namespace
