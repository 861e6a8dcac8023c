// The global palette and graph properties, and the library's load-time
// initialiser that makes the one instance.
#include <cstdint>

#include "vguibase.h"
#include "vguigraphcontrol.h"
#include "vguigraphcursor.h"

VGuiFont* VGuiGlobalGraphProperties::DefaultTitleFont = nullptr;
VGuiFont* VGuiGlobalGraphProperties::DefaultUnitsFont = nullptr;
VGuiFont* VGuiGlobalGraphProperties::DefaultMarkerFont = nullptr;
bool VGuiGlobalGraphProperties::DefaultFontsInitialised = false;

const char* const VGuiGlobalGraphProperties::ColourCatagories[kVGuiPaletteColours] = {
    "Window background",
    "Frame background",
    "Frame highlight",
    "Frame shadow",
    "Axis tick mark",
    "Axis text",
    "Axis grid",
    "Tips text",
    "Tips face",
    "Tips outline",
    "Marker text",
    "Marker face",
    "Marker outline",
    "Cursor",
    "Power spectrum",
    "Peak power spectrum",
    "Realtime power spectrum",
    "Ref power spectrum",
    "Ref peak power spectrum",
    "Ref Realtime power spectrum",
    "Filter adjust power spectrum",
    "Unfiltered power spectrum",
    "Unfiltered peak power spectrum",
    "Unfiltered realtime power spectrum",
    "Segment ref power spectrum",
    "Segment ref peak power spectrum",
};

VGuiGlobalGraphProperties* GlobalGraphProperties = nullptr;

namespace {

// The factory colour of each role. Constant-initialised, so that it is
// there before any initialiser of the module runs.
constexpr VGuiColour kFactoryPalette[kVGuiPaletteColours] = {
    {192, 192, 192}, // window background
    {0, 0, 0},       // frame background
    {239, 239, 239}, // frame highlight
    {128, 128, 128}, // frame shadow
    {0, 0, 0},       // axis tick mark
    {0, 0, 0},       // axis text
    {64, 64, 64},    // axis grid
    {0, 0, 0},       // tips text
    {0, 0, 0},       // tips face
    {0, 0, 0},       // tips outline
    {255, 255, 255}, // marker text
    {0, 0, 0},       // marker face
    {192, 192, 192}, // marker outline
    {239, 239, 239}, // cursor
    {36, 244, 36},   // power spectrum
    {244, 244, 36},  // peak power spectrum
    {206, 99, 245},  // realtime power spectrum
    {80, 160, 0},    // ref power spectrum
    {160, 160, 0},   // ref peak power spectrum
    {141, 68, 168},  // ref realtime power spectrum
    {160, 255, 255}, // filter adjust power spectrum
    {191, 191, 191}, // unfiltered power spectrum
    {255, 255, 255}, // unfiltered peak power spectrum
    {223, 223, 223}, // unfiltered realtime power spectrum
    {246, 130, 130}, // segment ref power spectrum
    {251, 169, 169}, // segment ref peak power spectrum
};

} // namespace

VGuiGlobalGraphProperties::VGuiGlobalGraphProperties()
    : gridProperties(nullptr), axisProperties(nullptr), frameProperties(nullptr), markerProperties(nullptr)
{
    for (VGuiColour& colour : palette)
        colour = VGuiColour(255, 255, 255, 255);

    const VGuiDpiScale scale;
    if (!DefaultFontsInitialised) {
        DefaultFontsInitialised = true;
        DefaultTitleFont = new VGuiFont("Arial", scale.pointsToPixels(10.0), VSTGUI::kBoldFace);
        DefaultUnitsFont = new VGuiFont("Arial", scale.pointsToPixels(7.5), VSTGUI::kNormalFace);
        DefaultMarkerFont = new VGuiFont("Arial", scale.pointsToPixels(7.5), VSTGUI::kNormalFace);
    }

    // A whole number of pixels: 0 at the standard scale.
    const double width = vguiSaturatingTruncToInt(scale.pointsToPixels(0.75));
    const VGuiColour green(0, 255, 0, 255);
    const VSTGUI::CLineStyle solid(VSTGUI::CLineStyle::kLineCapButt, VSTGUI::CLineStyle::kLineJoinMiter, 0, 0,
                                   nullptr);
    for (VGuiGraphPlotProperties*& plot : plotProperties)
        plot = new VGuiGraphPlotProperties(green, green, solid, width);

    gridProperties = new VGuiGraphGridProperties();
    axisProperties = new VGuiGraphAxisProperties();
    frameProperties = new VGuiGraphFrameProperties();
    markerProperties = new VGuiGraphMarkerProperties();

    reset(true);
}

VGuiGlobalGraphProperties::~VGuiGlobalGraphProperties()
{
    for (VGuiGraphPlotProperties* plot : plotProperties) {
        if (plot)
            plot->release();
    }
    if (gridProperties)
        gridProperties->release();
    if (axisProperties)
        axisProperties->release();
    if (frameProperties)
        frameProperties->release();
    if (markerProperties)
        markerProperties->release();
}

void VGuiGlobalGraphProperties::reset(bool defaults)
{
    if (defaults) {
        for (int i = 0; i < kVGuiPaletteColours; ++i)
            palette[i] = kFactoryPalette[i];
        // Each assignment gives the font a description of its own and
        // releases the one it replaces. The default fonts are there from
        // the first construction until the module is unloaded.
        if (axisProperties) {
            if (DefaultTitleFont)
                axisProperties->titleFont = *DefaultTitleFont;
            if (DefaultUnitsFont)
                axisProperties->labelFont = *DefaultUnitsFont;
        }
        if (markerProperties && DefaultMarkerFont)
            markerProperties->font = *DefaultMarkerFont;
    }

    realizePalettes();

    if (markerProperties) {
        markerProperties->outlineColour = palette[kVGuiPaletteMarkerOutline];
        markerProperties->crossColour = palette[kVGuiPaletteCursor];
        markerProperties->faceColour = palette[kVGuiPaletteMarkerFace];
    }
}

void VGuiGlobalGraphProperties::realizePalettes()
{
    if (gridProperties)
        gridProperties->colour = palette[kVGuiPaletteAxisGrid];
    if (axisProperties) {
        axisProperties->tickColour = palette[kVGuiPaletteAxisTickMark];
        axisProperties->textColour = palette[kVGuiPaletteAxisText];
        axisProperties->textShadowColour = palette[kVGuiPaletteWindowBackground];
    }
    if (frameProperties) {
        frameProperties->frameBackground = palette[kVGuiPaletteFrameBackground];
        frameProperties->windowBackground = palette[kVGuiPaletteWindowBackground];
        frameProperties->frameShadow = palette[kVGuiPaletteFrameShadow];
        frameProperties->frameHighlight = palette[kVGuiPaletteFrameHighlight];
    }
    if (markerProperties) {
        markerProperties->textColour = palette[kVGuiPaletteMarkerText];
        markerProperties->faceColour = palette[kVGuiPaletteMarkerFace];
    }
    for (int i = 0; i < kVGuiPaletteColours; ++i) {
        if (plotProperties[i]) {
            plotProperties[i]->lineColour = palette[i];
            plotProperties[i]->fillColour = palette[i];
        }
    }
    VGuiGraphCursorColour::Colour = palette[kVGuiPaletteCursor];
}

//------------------------------------------------------------------------------
// The library's load-time initialiser.
//
// It makes the one instance (whose first construction makes the default
// fonts) when the module is loaded. It touches nothing that another unit
// initialises dynamically: the cursor colour and the scale are
// constant-initialised, and the property objects and font descriptions
// need no statics. When the module is unloaded it releases the instance
// and deletes the default fonts, so that a module loaded and unloaded
// again and again leaves nothing behind.

namespace {

class VGuiGlobalGraphPropertiesLifetime
{
public:
    VGuiGlobalGraphPropertiesLifetime() { GlobalGraphProperties = new VGuiGlobalGraphProperties(); }
    ~VGuiGlobalGraphPropertiesLifetime()
    {
        VGuiGlobalGraphProperties* instance = GlobalGraphProperties;
        GlobalGraphProperties = nullptr;
        if (instance)
            instance->release();
        for (VGuiFont** font : {&VGuiGlobalGraphProperties::DefaultTitleFont, &VGuiGlobalGraphProperties::DefaultUnitsFont,
                                &VGuiGlobalGraphProperties::DefaultMarkerFont}) {
            delete *font;
            *font = nullptr;
        }
    }
    VGuiGlobalGraphPropertiesLifetime(const VGuiGlobalGraphPropertiesLifetime&) = delete;
    VGuiGlobalGraphPropertiesLifetime& operator=(const VGuiGlobalGraphPropertiesLifetime&) = delete;
};

const VGuiGlobalGraphPropertiesLifetime globalGraphPropertiesLifetime;

} // namespace
