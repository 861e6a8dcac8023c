// The property records: defaults, and what their copies carry over.
#include "graphdata_fixture.h"

#include "vguigraphproperties.h"

#include <string>

namespace vgui_graphdata_test {
namespace {

// Cap, join, phase and dashes all differ from the default style (butt, miter, 0, none), so a copy
// that lost any one of them would not compare equal.
const VSTGUI::CLineStyle& dashed()
{
    static const VSTGUI::CCoord lengths[] = {4, 2};
    static const VSTGUI::CLineStyle style(VSTGUI::CLineStyle::kLineCapRound, VSTGUI::CLineStyle::kLineJoinBevel,
                                          1.5, 2, lengths);
    return style;
}

// The description is checked first because name, size and style are only worth reading when there
// is one. A failed ASSERT leaves this helper alone; the calling test goes on.
void expectFont(const VGuiFont& font, const char* name, double size, int style)
{
    ASSERT_NE(font.description(), nullptr);
    // Wrapped in a string so that the text is compared and not the address of the characters.
    EXPECT_EQ(std::string(font.name()), name);
    EXPECT_EQ(font.size(), size);
    EXPECT_EQ(font.style(), style);
}

using PropertiesTest = GraphDataTest;

TEST_F(PropertiesTest, FramePropertiesDefaultsAndCopy)
{
    auto* frame = new VGuiGraphFrameProperties();
    EXPECT_EQ(frame->referenceCount(), 1);
    EXPECT_EQ(frame->frameBackground, VGuiColour(0, 0, 0, 255));
    EXPECT_EQ(frame->windowBackground, VGuiColour(192, 192, 192, 255));
    EXPECT_EQ(frame->frameShadow, VGuiColour(128, 128, 128, 255));
    EXPECT_EQ(frame->frameHighlight, VGuiColour(221, 221, 221, 255));
    EXPECT_EQ(frame->precision, 3);

    // The sixteen components are all different, so a copy that swapped two colours or dropped one
    // would be caught.
    frame->frameBackground = VGuiColour(1, 2, 3, 4);
    frame->windowBackground = VGuiColour(5, 6, 7, 8);
    frame->frameShadow = VGuiColour(9, 10, 11, 12);
    frame->frameHighlight = VGuiColour(13, 14, 15, 16);
    frame->precision = 6;
    // Raises the source to 2 so that the copy's count of 1 has a meaning: the count belongs to the
    // object and is not copied with the fields.
    frame->addRef();
    auto* copy = new VGuiGraphFrameProperties(*frame);
    EXPECT_EQ(copy->referenceCount(), 1);
    EXPECT_EQ(frame->referenceCount(), 2);
    EXPECT_EQ(copy->frameBackground, VGuiColour(1, 2, 3, 4));
    EXPECT_EQ(copy->windowBackground, VGuiColour(5, 6, 7, 8));
    EXPECT_EQ(copy->frameShadow, VGuiColour(9, 10, 11, 12));
    EXPECT_EQ(copy->frameHighlight, VGuiColour(13, 14, 15, 16));
    EXPECT_EQ(copy->precision, 6);
    copy->release();
    // Two releases, one for new and one for addRef; the second deletes the record.
    frame->release();
    frame->release();
}

TEST_F(PropertiesTest, MarkerPropertiesDefaults)
{
    auto* marker = new VGuiGraphMarkerProperties();
    EXPECT_EQ(marker->referenceCount(), 1);
    // Style 0 means a plain face, with no flag such as bold set.
    expectFont(marker->font, "Arial", 10, 0);
    EXPECT_EQ(marker->textColour, VGuiColour(192, 192, 192, 255));
    EXPECT_EQ(marker->faceColour, VGuiColour(0, 0, 0, 255));
    EXPECT_EQ(marker->outlineColour, VGuiColour(192, 192, 192, 255));
    EXPECT_EQ(marker->outlineStyle, VSTGUI::CLineStyle());
    EXPECT_EQ(marker->crossColour, VGuiColour(192, 192, 192, 255));
    EXPECT_EQ(marker->crossStyle, VSTGUI::CLineStyle());
    marker->release();
}

// The copy takes the font (a description of its own) and the colours; both
// line styles start solid again whatever the source's.
TEST_F(PropertiesTest, MarkerPropertiesCopyStartsWithSolidStyles)
{
    auto* marker = new VGuiGraphMarkerProperties();
    marker->font = VGuiFont("Courier", 14, VSTGUI::kBoldFace);
    marker->textColour = VGuiColour(1, 1, 1, 1);
    marker->faceColour = VGuiColour(2, 2, 2, 2);
    marker->outlineColour = VGuiColour(3, 3, 3, 3);
    marker->crossColour = VGuiColour(4, 4, 4, 4);
    // Both styles are made dashed first. With solid ones the test could not tell a copied style
    // from one that starts again.
    marker->outlineStyle = dashed();
    marker->crossStyle = dashed();

    auto* copy = new VGuiGraphMarkerProperties(*marker);
    EXPECT_EQ(copy->referenceCount(), 1);
    EXPECT_EQ(copy->crossStyle, VSTGUI::CLineStyle());
    // Checks the dash count on its own as well, so no dash lengths of the source are left behind
    // in the copy.
    EXPECT_EQ(copy->crossStyle.getDashCount(), 0);
    EXPECT_EQ(copy->outlineStyle, VSTGUI::CLineStyle());
    EXPECT_EQ(marker->crossStyle, dashed()) << "the source keeps its styles";
    EXPECT_EQ(copy->textColour, VGuiColour(1, 1, 1, 1));
    EXPECT_EQ(copy->faceColour, VGuiColour(2, 2, 2, 2));
    EXPECT_EQ(copy->outlineColour, VGuiColour(3, 3, 3, 3));
    EXPECT_EQ(copy->crossColour, VGuiColour(4, 4, 4, 4));
    // Compared while both records are alive. Each font must own its description, or the copy's
    // would depend on the source.
    EXPECT_NE(copy->font.description(), marker->font.description());

    // Released before the copy's font is read: a font that only borrowed the source's description
    // would fail here.
    marker->release();
    expectFont(copy->font, "Courier", 14, VSTGUI::kBoldFace);
    copy->release();
}

TEST_F(PropertiesTest, PlotPropertiesKeepTheirFieldsAndCopyThemAll)
{
    // The order is line colour, fill colour, style, width. The two colours have the same type, so
    // swapping them compiles; the different numbers make that visible.
    auto* plot = new VGuiGraphPlotProperties(VGuiColour(10, 20, 30, 40), VGuiColour(50, 60, 70, 80), dashed(), 2.5);
    EXPECT_EQ(plot->referenceCount(), 1);
    EXPECT_EQ(plot->lineColour, VGuiColour(10, 20, 30, 40));
    EXPECT_EQ(plot->fillColour, VGuiColour(50, 60, 70, 80));
    EXPECT_EQ(plot->lineStyle, dashed());
    EXPECT_EQ(plot->lineWidth, 2.5);

    auto* copy = new VGuiGraphPlotProperties(*plot);
    // The source goes before the checks, so they read only what the copy holds itself.
    plot->release();
    EXPECT_EQ(copy->referenceCount(), 1);
    EXPECT_EQ(copy->lineColour, VGuiColour(10, 20, 30, 40));
    EXPECT_EQ(copy->fillColour, VGuiColour(50, 60, 70, 80));
    // Unlike the marker record, this one carries its line style over, dashes included.
    EXPECT_EQ(copy->lineStyle, dashed());
    EXPECT_EQ(copy->lineWidth, 2.5);
    copy->release();
}

TEST_F(PropertiesTest, GridPropertiesDefaultsAndCopy)
{
    auto* grid = new VGuiGraphGridProperties();
    EXPECT_EQ(grid->colour, VGuiColour(64, 64, 64, 255));
    // The default is taken apart into its attributes here, which pins the values themselves;
    // comparing with a default CLineStyle would only show that the two agree.
    EXPECT_EQ(grid->lineStyle.getLineCap(), VSTGUI::CLineStyle::kLineCapButt);
    EXPECT_EQ(grid->lineStyle.getLineJoin(), VSTGUI::CLineStyle::kLineJoinMiter);
    EXPECT_EQ(grid->lineStyle.getDashPhase(), 0);
    EXPECT_EQ(grid->lineStyle.getDashCount(), 0);

    grid->colour = VGuiColour(9, 8, 7, 6);
    grid->lineStyle = dashed();
    auto* copy = new VGuiGraphGridProperties(*grid);
    grid->release();
    EXPECT_EQ(copy->referenceCount(), 1);
    EXPECT_EQ(copy->colour, VGuiColour(9, 8, 7, 6));
    // The grid record keeps its dashes in a copy as well. A copied grid relies on this, because it
    // copies the record instead of sharing it.
    EXPECT_EQ(copy->lineStyle, dashed());
    copy->release();
}

TEST_F(PropertiesTest, AxisPropertiesDefaults)
{
    auto* axis = new VGuiGraphAxisProperties();
    EXPECT_EQ(axis->referenceCount(), 1);
    expectFont(axis->titleFont, "Arial", 12, VSTGUI::kBoldFace);
    // Pins the number behind the bold flag, so a change of the constant would not go unnoticed.
    EXPECT_EQ(axis->titleFont.style(), 2);
    expectFont(axis->labelFont, "Arial", 10, 0);
    EXPECT_EQ(axis->tickColour, VGuiColour(0, 0, 0, 255));
    EXPECT_EQ(axis->textColour, VGuiColour(0, 0, 0, 255));
    EXPECT_EQ(axis->textShadowColour, VGuiColour(192, 192, 192, 255));
    // These sizes are exact in binary floating point, so they can be compared without a tolerance.
    EXPECT_EQ(axis->tickWidth, 0.75);
    EXPECT_EQ(axis->majorTickLength, 4.5);
    EXPECT_EQ(axis->minorTickWidth, 0.75);
    EXPECT_EQ(axis->minorTickLength, 3.0);
    axis->release();
}

// Every field; each font of the copy owns a description of its own that
// outlives the source.
TEST_F(PropertiesTest, AxisPropertiesCopyEveryField)
{
    auto* axis = new VGuiGraphAxisProperties();
    // The two fonts differ in face, size and style, so mixing up title and label in the copy
    // cannot pass.
    axis->titleFont = VGuiFont("Title Face", 15, VSTGUI::kBoldFace);
    axis->labelFont = VGuiFont("Label Face", 9, 0);
    axis->tickColour = VGuiColour(1, 2, 3, 4);
    axis->textColour = VGuiColour(5, 6, 7, 8);
    // The last component is 0 where the default has 255, to show that it is copied as it is and
    // not reset to opaque.
    axis->textShadowColour = VGuiColour(9, 10, 11, 0);
    axis->tickWidth = 1.25;
    axis->majorTickLength = 6;
    axis->minorTickWidth = 0.5;
    axis->minorTickLength = 2;

    auto* copy = new VGuiGraphAxisProperties(*axis);
    // Has to come before the source is released: after that its fonts could no longer be asked for
    // their descriptions.
    EXPECT_NE(copy->titleFont.description(), axis->titleFont.description());
    EXPECT_NE(copy->labelFont.description(), axis->labelFont.description());
    axis->release();

    EXPECT_EQ(copy->referenceCount(), 1);
    // The source is gone by now, so the names and sizes can only come from descriptions the copy
    // owns.
    expectFont(copy->titleFont, "Title Face", 15, VSTGUI::kBoldFace);
    expectFont(copy->labelFont, "Label Face", 9, 0);
    EXPECT_EQ(copy->tickColour, VGuiColour(1, 2, 3, 4));
    EXPECT_EQ(copy->textColour, VGuiColour(5, 6, 7, 8));
    EXPECT_EQ(copy->textShadowColour, VGuiColour(9, 10, 11, 0));
    EXPECT_EQ(copy->tickWidth, 1.25);
    EXPECT_EQ(copy->majorTickLength, 6);
    EXPECT_EQ(copy->minorTickWidth, 0.5);
    EXPECT_EQ(copy->minorTickLength, 2);
    copy->release();
}

} // namespace
} // namespace vgui_graphdata_test
