// The global palette and graph properties: what the load-time instance
// holds, the push of the palette into the shared property objects, reset,
// and the default fonts shared by every instance.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vgui2dgraph.h"
#include "vguigraphcontrol.h"
#include "vguigraphcursor.h"
#include "vgui_printers.h"
#include "vstgui/standin.h"

namespace {

using vstgui_standin::ObjectKind;

struct Role
{
    const char* name;
    VGuiColour colour;
};

// The roles with their names and factory colours.
const Role kRoles[kVGuiPaletteColours] = {
    {"Window background", {192, 192, 192, 255}},
    {"Frame background", {0, 0, 0, 255}},
    {"Frame highlight", {239, 239, 239, 255}},
    {"Frame shadow", {128, 128, 128, 255}},
    {"Axis tick mark", {0, 0, 0, 255}},
    {"Axis text", {0, 0, 0, 255}},
    {"Axis grid", {64, 64, 64, 255}},
    {"Tips text", {0, 0, 0, 255}},
    {"Tips face", {0, 0, 0, 255}},
    {"Tips outline", {0, 0, 0, 255}},
    {"Marker text", {255, 255, 255, 255}},
    {"Marker face", {0, 0, 0, 255}},
    {"Marker outline", {192, 192, 192, 255}},
    {"Cursor", {239, 239, 239, 255}},
    {"Power spectrum", {36, 244, 36, 255}},
    {"Peak power spectrum", {244, 244, 36, 255}},
    {"Realtime power spectrum", {206, 99, 245, 255}},
    {"Ref power spectrum", {80, 160, 0, 255}},
    {"Ref peak power spectrum", {160, 160, 0, 255}},
    {"Ref Realtime power spectrum", {141, 68, 168, 255}},
    {"Filter adjust power spectrum", {160, 255, 255, 255}},
    {"Unfiltered power spectrum", {191, 191, 191, 255}},
    {"Unfiltered peak power spectrum", {255, 255, 255, 255}},
    {"Unfiltered realtime power spectrum", {223, 223, 223, 255}},
    {"Segment ref power spectrum", {246, 130, 130, 255}},
    {"Segment ref peak power spectrum", {251, 169, 169, 255}},
};

// A colour of its own for every role, none equal to a factory colour.
VGuiColour distinct(int role)
{
    return VGuiColour(uint8_t(1 + role), uint8_t(100 + role), uint8_t(200 - role), uint8_t(250 - role));
}

int liveFonts()
{
    return vstgui_standin::liveObjects(ObjectKind::kFont);
}

void expectFont(const VGuiFont& font, const char* name, double size, int style, const char* what)
{
    EXPECT_STREQ(font.name(), name) << what;
    EXPECT_EQ(font.size(), size) << what;
    EXPECT_EQ(font.style(), style) << what;
}

// The properties of the instance against the palette it holds: what reset
// pushes (realizePalettes, then the marker's outline, cross and face).
void expectPushed(const VGuiGlobalGraphProperties& p)
{
    EXPECT_EQ(p.gridProperties->colour, p.palette[6]);
    EXPECT_EQ(p.axisProperties->tickColour, p.palette[4]);
    EXPECT_EQ(p.axisProperties->textColour, p.palette[5]);
    EXPECT_EQ(p.axisProperties->textShadowColour, p.palette[0]);
    EXPECT_EQ(p.frameProperties->frameBackground, p.palette[1]);
    EXPECT_EQ(p.frameProperties->windowBackground, p.palette[0]);
    EXPECT_EQ(p.frameProperties->frameShadow, p.palette[3]);
    EXPECT_EQ(p.frameProperties->frameHighlight, p.palette[2]);
    EXPECT_EQ(p.markerProperties->textColour, p.palette[10]);
    EXPECT_EQ(p.markerProperties->faceColour, p.palette[11]);
    EXPECT_EQ(p.markerProperties->outlineColour, p.palette[12]);
    EXPECT_EQ(p.markerProperties->crossColour, p.palette[13]);
    for (int i = 0; i < kVGuiPaletteColours; ++i) {
        EXPECT_EQ(p.plotProperties[i]->lineColour, p.palette[i]) << i;
        EXPECT_EQ(p.plotProperties[i]->fillColour, p.palette[i]) << i;
    }
    EXPECT_EQ(VGuiGraphCursorColour::Colour, p.palette[13]);
}

// Every test leaves the load-time instance, and the cursor colour it
// pushes, as the program was loaded with them.
class VGuiPaletteTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        VGuiDpiScale::GlobalScale = 1.0;
        ASSERT_NE(GlobalGraphProperties, nullptr);
        GlobalGraphProperties->reset(true);
    }
};

// Checked before any test changes anything: what loading the program left.
TEST_F(VGuiPaletteTest, TheLoadTimeInstance)
{
    ASSERT_NE(GlobalGraphProperties, nullptr);
    const VGuiGlobalGraphProperties& p = *GlobalGraphProperties;
    EXPECT_EQ(p.referenceCount(), 1);
    for (int i = 0; i < kVGuiPaletteColours; ++i)
        EXPECT_EQ(p.palette[i], kRoles[i].colour) << kRoles[i].name;
    EXPECT_EQ(p.palette[kVGuiPaletteWindowBackground], VGuiColour(192, 192, 192, 255));
    EXPECT_EQ(p.palette[kVGuiPaletteFilterAdjust], VGuiColour(160, 255, 255, 255));
    // The cursor colour was set from role 13 while the program was loaded,
    // whatever the order of the units' initialisers.
    EXPECT_EQ(VGuiGraphCursorColour::Colour, VGuiColour(239, 239, 239, 255));
    expectPushed(p);

    for (int i = 0; i < kVGuiPaletteColours; ++i) {
        const VGuiGraphPlotProperties& plot = *p.plotProperties[i];
        EXPECT_EQ(plot.referenceCount(), 1) << i;
        // 0.75 pt truncated to whole pixels.
        EXPECT_EQ(plot.lineWidth, 0.0) << i;
        EXPECT_EQ(plot.lineStyle.getLineCap(), VSTGUI::CLineStyle::kLineCapButt) << i;
        EXPECT_EQ(plot.lineStyle.getLineJoin(), VSTGUI::CLineStyle::kLineJoinMiter) << i;
        EXPECT_EQ(plot.lineStyle.getDashPhase(), 0.0) << i;
        EXPECT_EQ(plot.lineStyle.getDashCount(), 0) << i;
    }
    EXPECT_EQ(p.plotProperties[14]->lineColour, VGuiColour(36, 244, 36, 255));

    // Values beside the colours stay those of the property objects' own
    // defaults.
    const VGuiGraphAxisProperties defaults;
    EXPECT_EQ(p.axisProperties->tickWidth, defaults.tickWidth);
    EXPECT_EQ(p.axisProperties->majorTickLength, defaults.majorTickLength);
    EXPECT_EQ(p.axisProperties->minorTickLength, defaults.minorTickLength);
    EXPECT_EQ(p.frameProperties->precision, VGuiGraphFrameProperties().precision);
    EXPECT_EQ(p.gridProperties->lineStyle, VGuiGraphGridProperties().lineStyle);

    // The default fonts at the standard scale, not the fonts the property
    // objects are built with; each property font has its own description.
    ASSERT_TRUE(VGuiGlobalGraphProperties::DefaultFontsInitialised);
    ASSERT_NE(VGuiGlobalGraphProperties::DefaultTitleFont, nullptr);
    ASSERT_NE(VGuiGlobalGraphProperties::DefaultUnitsFont, nullptr);
    ASSERT_NE(VGuiGlobalGraphProperties::DefaultMarkerFont, nullptr);
    expectFont(*VGuiGlobalGraphProperties::DefaultTitleFont, "Arial", 10, VSTGUI::kBoldFace, "default title");
    expectFont(*VGuiGlobalGraphProperties::DefaultUnitsFont, "Arial", 7.5, VSTGUI::kNormalFace, "default units");
    expectFont(*VGuiGlobalGraphProperties::DefaultMarkerFont, "Arial", 7.5, VSTGUI::kNormalFace, "default marker");
    expectFont(p.axisProperties->titleFont, "Arial", 10, VSTGUI::kBoldFace, "axis title");
    expectFont(p.axisProperties->labelFont, "Arial", 7.5, VSTGUI::kNormalFace, "axis label");
    expectFont(p.markerProperties->font, "Arial", 7.5, VSTGUI::kNormalFace, "marker");
    EXPECT_NE(p.axisProperties->titleFont.description(), VGuiGlobalGraphProperties::DefaultTitleFont->description());
    EXPECT_NE(p.axisProperties->labelFont.description(), VGuiGlobalGraphProperties::DefaultUnitsFont->description());
    EXPECT_NE(p.markerProperties->font.description(), VGuiGlobalGraphProperties::DefaultMarkerFont->description());
    EXPECT_EQ(p.axisProperties->titleFont.description()->getNbReference(), 1);
}

TEST_F(VGuiPaletteTest, RoleNames)
{
    for (int i = 0; i < kVGuiPaletteColours; ++i) {
        ASSERT_NE(VGuiGlobalGraphProperties::ColourCatagories[i], nullptr) << i;
        EXPECT_STREQ(VGuiGlobalGraphProperties::ColourCatagories[i], kRoles[i].name) << i;
    }
}

TEST_F(VGuiPaletteTest, RealizePalettesPushesEveryRoleButTheMarkerOutlineAndCross)
{
    VGuiGlobalGraphProperties& p = *GlobalGraphProperties;
    const VGuiColour outline = p.markerProperties->outlineColour;
    const VGuiColour cross = p.markerProperties->crossColour;
    for (int i = 0; i < kVGuiPaletteColours; ++i)
        p.palette[i] = distinct(i);
    p.realizePalettes();

    EXPECT_EQ(p.gridProperties->colour, distinct(6));
    EXPECT_EQ(p.axisProperties->tickColour, distinct(4));
    EXPECT_EQ(p.axisProperties->textColour, distinct(5));
    EXPECT_EQ(p.axisProperties->textShadowColour, distinct(0));
    EXPECT_EQ(p.frameProperties->frameBackground, distinct(1));
    EXPECT_EQ(p.frameProperties->windowBackground, distinct(0));
    EXPECT_EQ(p.frameProperties->frameShadow, distinct(3));
    EXPECT_EQ(p.frameProperties->frameHighlight, distinct(2));
    EXPECT_EQ(p.markerProperties->textColour, distinct(10));
    EXPECT_EQ(p.markerProperties->faceColour, distinct(11));
    for (int i = 0; i < kVGuiPaletteColours; ++i) {
        EXPECT_EQ(p.plotProperties[i]->lineColour, distinct(i)) << i;
        EXPECT_EQ(p.plotProperties[i]->fillColour, distinct(i)) << i;
    }
    EXPECT_EQ(VGuiGraphCursorColour::Colour, distinct(13));
    // Not pushed by realizePalettes.
    EXPECT_EQ(p.markerProperties->outlineColour, outline);
    EXPECT_EQ(p.markerProperties->crossColour, cross);

    // reset(false) pushes the same and then the outline, cross and face,
    // and keeps the edited palette.
    p.reset(false);
    for (int i = 0; i < kVGuiPaletteColours; ++i)
        EXPECT_EQ(p.palette[i], distinct(i)) << i;
    expectPushed(p);
}

TEST_F(VGuiPaletteTest, TheMarkerOutlineFollowsResetOnly)
{
    VGuiGlobalGraphProperties& p = *GlobalGraphProperties;
    const VGuiColour edited(12, 34, 56, 255);
    p.palette[kVGuiPaletteMarkerOutline] = edited;
    p.realizePalettes();
    EXPECT_EQ(p.markerProperties->outlineColour, kRoles[12].colour);
    p.reset(false);
    EXPECT_EQ(p.markerProperties->outlineColour, edited);
}

// Graphs share the property objects, so a later push reaches them.
TEST_F(VGuiPaletteTest, GraphsSeeLaterPushes)
{
    VGuiGlobalGraphProperties& p = *GlobalGraphProperties;
    VGui2dGraph* graph = new VGui2dGraph(nullptr);
    // The graph hands them on to its grids and axes.
    graph->gridProperties(p.gridProperties);
    graph->axisProperties(p.axisProperties);
    EXPECT_GT(p.gridProperties->referenceCount(), 1);

    const VGuiColour grid(1, 2, 3, 255);
    const VGuiColour text(9, 8, 7, 255);
    p.palette[kVGuiPaletteAxisGrid] = grid;
    p.palette[kVGuiPaletteAxisText] = text;
    p.realizePalettes();
    EXPECT_EQ(graph->gridProperties()->colour, grid);
    EXPECT_EQ(graph->axisProperties()->textColour, text);

    graph->release();
    EXPECT_EQ(p.gridProperties->referenceCount(), 1);
    EXPECT_EQ(p.axisProperties->referenceCount(), 1);
}

TEST_F(VGuiPaletteTest, ResetToDefaultsRestoresColoursAndFonts)
{
    VGuiGlobalGraphProperties& p = *GlobalGraphProperties;
    for (int i = 0; i < kVGuiPaletteColours; ++i)
        p.palette[i] = distinct(i);
    p.axisProperties->titleFont = VGuiFont("Serif", 20, VSTGUI::kNormalFace);
    p.axisProperties->labelFont = VGuiFont("Mono", 3, VSTGUI::kBoldFace);
    p.markerProperties->font = VGuiFont("Serif", 30, VSTGUI::kBoldFace);
    p.realizePalettes();
    const int fonts = liveFonts();

    p.reset(true);
    for (int i = 0; i < kVGuiPaletteColours; ++i)
        EXPECT_EQ(p.palette[i], kRoles[i].colour) << kRoles[i].name;
    expectPushed(p);
    expectFont(p.axisProperties->titleFont, "Arial", 10, VSTGUI::kBoldFace, "axis title");
    expectFont(p.axisProperties->labelFont, "Arial", 7.5, VSTGUI::kNormalFace, "axis label");
    expectFont(p.markerProperties->font, "Arial", 7.5, VSTGUI::kNormalFace, "marker");
    // The replaced descriptions are released, and none is shared with the
    // default fonts.
    EXPECT_EQ(liveFonts(), fonts);
    EXPECT_NE(p.axisProperties->titleFont.description(), VGuiGlobalGraphProperties::DefaultTitleFont->description());
    // The default fonts themselves are untouched.
    expectFont(*VGuiGlobalGraphProperties::DefaultTitleFont, "Arial", 10, VSTGUI::kBoldFace, "default title");
}

// A further instance shares the default fonts; releasing it releases every
// property object it holds and nothing of the load-time instance.
TEST_F(VGuiPaletteTest, ASecondInstance)
{
    VGuiFont* const title = VGuiGlobalGraphProperties::DefaultTitleFont;
    VGuiFont* const units = VGuiGlobalGraphProperties::DefaultUnitsFont;
    VGuiFont* const marker = VGuiGlobalGraphProperties::DefaultMarkerFont;
    const int fonts = liveFonts();

    auto* second = new VGuiGlobalGraphProperties();
    EXPECT_EQ(second->referenceCount(), 1);
    EXPECT_EQ(VGuiGlobalGraphProperties::DefaultTitleFont, title);
    EXPECT_EQ(VGuiGlobalGraphProperties::DefaultUnitsFont, units);
    EXPECT_EQ(VGuiGlobalGraphProperties::DefaultMarkerFont, marker);
    // Its own axis title, axis label and marker fonts; no new default font.
    EXPECT_EQ(liveFonts(), fonts + 3);
    for (int i = 0; i < kVGuiPaletteColours; ++i) {
        EXPECT_EQ(second->palette[i], kRoles[i].colour) << i;
        EXPECT_NE(second->plotProperties[i], GlobalGraphProperties->plotProperties[i]) << i;
    }
    expectPushed(*second);
    EXPECT_NE(second->gridProperties, GlobalGraphProperties->gridProperties);

    second->axisProperties->titleFont = VGuiFont("Serif", 20, VSTGUI::kNormalFace);
    second->reset(true);
    expectFont(second->axisProperties->titleFont, "Arial", 10, VSTGUI::kBoldFace, "second axis title");
    expectFont(second->markerProperties->font, "Arial", 7.5, VSTGUI::kNormalFace, "second marker");

    // A holder keeps what it references.
    VGuiGraphPlotProperties* kept = second->plotProperties[14];
    VGuiGraphMarkerProperties* keptMarker = second->markerProperties;
    kept->addRef();
    keptMarker->addRef();
    second->release();
    EXPECT_EQ(kept->referenceCount(), 1);
    EXPECT_EQ(kept->lineColour, kRoles[14].colour);
    EXPECT_EQ(keptMarker->referenceCount(), 1);
    kept->release();
    keptMarker->release();
    EXPECT_EQ(liveFonts(), fonts);

    // The load-time instance and the cursor colour are as they were.
    EXPECT_EQ(VGuiGlobalGraphProperties::DefaultTitleFont, title);
    expectPushed(*GlobalGraphProperties);
}

// The plot width is 0.75 pt truncated toward zero to whole pixels; the
// default fonts keep the scale of the first construction.
TEST_F(VGuiPaletteTest, PlotWidthIsWholePixels)
{
    const struct
    {
        double scale, width;
    } cases[] = {{1, 0}, {1.3, 0}, {1.4, 1}, {2, 1}, {4, 3}, {-2, -1}};
    for (const auto& c : cases) {
        VGuiDpiScale::GlobalScale = c.scale;
        auto* p = new VGuiGlobalGraphProperties();
        for (int i = 0; i < kVGuiPaletteColours; ++i)
            EXPECT_EQ(p->plotProperties[i]->lineWidth, c.width) << c.scale << " " << i;
        expectFont(p->axisProperties->titleFont, "Arial", 10, VSTGUI::kBoldFace, "axis title");
        p->release();
    }
}

// Property objects that are missing are skipped.
TEST_F(VGuiPaletteTest, MissingPropertyObjects)
{
    auto* p = new VGuiGlobalGraphProperties();
    p->gridProperties->release();
    p->gridProperties = nullptr;
    p->axisProperties->release();
    p->axisProperties = nullptr;
    p->frameProperties->release();
    p->frameProperties = nullptr;
    p->markerProperties->release();
    p->markerProperties = nullptr;
    p->plotProperties[3]->release();
    p->plotProperties[3] = nullptr;
    p->palette[4] = distinct(4);
    p->palette[13] = distinct(13);
    p->reset(false);
    EXPECT_EQ(p->plotProperties[4]->lineColour, distinct(4));
    EXPECT_EQ(VGuiGraphCursorColour::Colour, distinct(13));
    p->reset(true);
    EXPECT_EQ(p->plotProperties[4]->lineColour, kRoles[4].colour);
    p->release();
}

} // namespace
