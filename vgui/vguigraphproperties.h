// The shared looks of a graph: its frame, markers and plots, grid lines and
// axes. Each record is counted and shared: the graph holds one of each kind
// and hands them to its frame, markers, grids and axes, every plot holds
// one, and the global graph properties keep one of each kind per role and
// write the palette's colours into them. Fields are read and written
// directly; changing one redraws nothing until the holders are told.
#pragma once

#include "coref.h"
#include "vguicolour.h"
#include "vguifont.h"
#include "vstgui/vstgui.h"

class VGuiGraphFrameProperties : public OsiReferenceCount
{
public:
    VGuiGraphFrameProperties();
    VGuiGraphFrameProperties(const VGuiGraphFrameProperties& other);
    VGuiGraphFrameProperties& operator=(const VGuiGraphFrameProperties&) = delete;
    ~VGuiGraphFrameProperties() override;

    VGuiColour frameBackground;  // fill and outline of the plot area
    VGuiColour windowBackground; // the graph's background and a new offscreen
    VGuiColour frameShadow;      // inner edge of the left and top bevel sides
    VGuiColour frameHighlight;   // inner edge of the right and bottom sides
    int32_t precision;           // digits of readouts
};

class VGuiGraphMarkerProperties : public OsiReferenceCount
{
public:
    VGuiGraphMarkerProperties();
    // Copies the font and the colours; both line styles start as the
    // default style (markers always stroke with the default style).
    VGuiGraphMarkerProperties(const VGuiGraphMarkerProperties& other);
    VGuiGraphMarkerProperties& operator=(const VGuiGraphMarkerProperties&) = delete;
    ~VGuiGraphMarkerProperties() override;

    VGuiFont font;
    VGuiColour textColour;
    VGuiColour faceColour;    // box fill
    VGuiColour outlineColour; // box outline, callout and tie
    VSTGUI::CLineStyle outlineStyle;
    VGuiColour crossColour;
    VSTGUI::CLineStyle crossStyle;
};

class VGuiGraphPlotProperties : public OsiReferenceCount
{
public:
    VGuiGraphPlotProperties(const VGuiColour& line, const VGuiColour& fill, const VSTGUI::CLineStyle& style,
                            double width);
    VGuiGraphPlotProperties(const VGuiGraphPlotProperties& other);
    VGuiGraphPlotProperties& operator=(const VGuiGraphPlotProperties&) = delete;
    ~VGuiGraphPlotProperties() override;

    VGuiColour lineColour; // curves and symbol outlines
    VGuiColour fillColour; // filled symbols
    VSTGUI::CLineStyle lineStyle;
    double lineWidth; // pixels
};

class VGuiGraphGridProperties : public OsiReferenceCount
{
public:
    // (64, 64, 64, 255), solid.
    VGuiGraphGridProperties();
    VGuiGraphGridProperties(const VGuiGraphGridProperties& other);
    VGuiGraphGridProperties& operator=(const VGuiGraphGridProperties&) = delete;
    ~VGuiGraphGridProperties() override;

    VGuiColour colour;
    VSTGUI::CLineStyle lineStyle;
};

// Lengths are in points; readers convert them with
// VGuiDpiScale::pointsToPixels.
class VGuiGraphAxisProperties : public OsiReferenceCount
{
public:
    VGuiGraphAxisProperties();
    // Every field; each font gets a description of its own.
    VGuiGraphAxisProperties(const VGuiGraphAxisProperties& other);
    VGuiGraphAxisProperties& operator=(const VGuiGraphAxisProperties&) = delete;
    ~VGuiGraphAxisProperties() override;

    VGuiFont titleFont; // title; spacing of log and dB axes; margins
    VGuiFont labelFont; // tick labels, units text
    VGuiColour tickColour;
    VGuiColour textColour;
    VGuiColour textShadowColour; // second colour of every axis text
    double tickWidth;            // every tick line, major and minor
    double majorTickLength;      // major ticks and the label offset
    double minorTickWidth;       // kept for callers; no drawing reads it
    double minorTickLength;      // minor ticks of the logarithmic axis
};
