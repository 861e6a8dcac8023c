/*
 * Gives the graph's property records their starting looks and makes their copies. Each copy
 * constructor default-constructs the OsiReferenceCount base, so a copy takes over fields but
 * nothing of the source's count, and its colours can then be changed without touching a record
 * that other holders share. The copies list their fields by hand: a field added to a class but not
 * to its list would still compile, and would silently start from its default, or uninitialised if
 * it is a plain number. Assignment is deleted in these classes, so copy construction is the way to
 * duplicate one.
 */
#include "vguigraphproperties.h"

// Opaque defaults: a black plot area on a light grey window, with a darker grey shadow and a
// lighter grey highlight. Readouts start at 3 digits.
VGuiGraphFrameProperties::VGuiGraphFrameProperties()
    : frameBackground(0, 0, 0, 255), windowBackground(192, 192, 192, 255), frameShadow(128, 128, 128, 255),
      frameHighlight(221, 221, 221, 255), precision(3)
{
}

VGuiGraphFrameProperties::VGuiGraphFrameProperties(const VGuiGraphFrameProperties& other)
    : OsiReferenceCount(), frameBackground(other.frameBackground), windowBackground(other.windowBackground),
      frameShadow(other.frameShadow), frameHighlight(other.frameHighlight), precision(other.precision)
{
}

// Empty because the fields are held by value and clean up after themselves.
VGuiGraphFrameProperties::~VGuiGraphFrameProperties() {}

//------------------------------------------------------------------------------

VGuiGraphMarkerProperties::VGuiGraphMarkerProperties()
    : font("Arial", 10.0, 0), textColour(192, 192, 192, 255), faceColour(0, 0, 0, 255),
      outlineColour(192, 192, 192, 255), outlineStyle(), crossColour(192, 192, 192, 255), crossStyle()
{
}

// Markers stroke everything with the default style, so the copy does not
// carry the source's styles over.
VGuiGraphMarkerProperties::VGuiGraphMarkerProperties(const VGuiGraphMarkerProperties& other)
    : OsiReferenceCount(), font(other.font), textColour(other.textColour), faceColour(other.faceColour),
      outlineColour(other.outlineColour), outlineStyle(), crossColour(other.crossColour), crossStyle()
{
}

VGuiGraphMarkerProperties::~VGuiGraphMarkerProperties() {}

//------------------------------------------------------------------------------

VGuiGraphPlotProperties::VGuiGraphPlotProperties(const VGuiColour& line, const VGuiColour& fill,
                                                 const VSTGUI::CLineStyle& style, double width)
    : lineColour(line), fillColour(fill), lineStyle(style), lineWidth(width)
{
}

// Unlike the marker copy, this one keeps the source's line style, so a dashed plot stays dashed
// when its record is duplicated.
VGuiGraphPlotProperties::VGuiGraphPlotProperties(const VGuiGraphPlotProperties& other)
    : OsiReferenceCount(), lineColour(other.lineColour), fillColour(other.fillColour), lineStyle(other.lineStyle),
      lineWidth(other.lineWidth)
{
}

VGuiGraphPlotProperties::~VGuiGraphPlotProperties() {}

//------------------------------------------------------------------------------

VGuiGraphGridProperties::VGuiGraphGridProperties() : colour(64, 64, 64, 255), lineStyle() {}

// The line style comes along with the colour here too.
VGuiGraphGridProperties::VGuiGraphGridProperties(const VGuiGraphGridProperties& other)
    : OsiReferenceCount(), colour(other.colour), lineStyle(other.lineStyle)
{
}

VGuiGraphGridProperties::~VGuiGraphGridProperties() {}

//------------------------------------------------------------------------------

VGuiGraphAxisProperties::VGuiGraphAxisProperties()
    : titleFont("Arial", 12.0, VSTGUI::kBoldFace), labelFont("Arial", 10.0, 0), tickColour(0, 0, 0, 255),
      textColour(0, 0, 0, 255), textShadowColour(192, 192, 192, 255), tickWidth(0.75), majorTickLength(4.5),
      minorTickWidth(0.75), minorTickLength(3.0)
{
}

// VGuiFont's copy makes a description of its own for each font.
VGuiGraphAxisProperties::VGuiGraphAxisProperties(const VGuiGraphAxisProperties& other)
    : OsiReferenceCount(), titleFont(other.titleFont), labelFont(other.labelFont), tickColour(other.tickColour),
      textColour(other.textColour), textShadowColour(other.textShadowColour), tickWidth(other.tickWidth),
      majorTickLength(other.majorTickLength), minorTickWidth(other.minorTickWidth),
      minorTickLength(other.minorTickLength)
{
}

VGuiGraphAxisProperties::~VGuiGraphAxisProperties() {}
