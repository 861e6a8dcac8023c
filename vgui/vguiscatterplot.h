// The scatter plot: a symbol at every data point inside the axes' displayed
// ranges. The symbol is a counted object shared by every point, by the
// plot's copies and by anyone else who holds it; its shape cannot change
// after construction.
#pragma once

#include <cstdint>

#include "coref.h"
#include "vguicolour.h"
#include "vguigfxobject.h"
#include "vguigraphplot.h"
#include "vguirect.h"
#include "vstgui/vstgui.h"

typedef int32_t VGuiScatterPlotMarkerType;
enum
{
    kScatterCircle = 0,
    kScatterTriangleUp = 1,
    kScatterTriangleDown = 2,
    kScatterCircleAlt = 3, // drawn exactly as kScatterCircle
    kScatterDiamond = 4
};

class VGuiGenericScatterPlotMarker : public OsiReferenceCount
{
public:
    VGuiGenericScatterPlotMarker() = default;
    ~VGuiGenericScatterPlotMarker() override = default;

    // A new symbol equal to this one, with one reference.
    virtual VGuiGenericScatterPlotMarker* copy() const = 0;
    // Appends to group the graphics objects of one symbol centred on the
    // pixel point centre.
    virtual void draw(VGuiGfxGroup& group, const VGuiColour& line, const VGuiColour& fill,
                      const VSTGUI::CLineStyle& style, double width, const VGuiPoint& centre) const = 0;
};

// A circle (filled and outlined), a triangle pointing up or down, or a
// diamond (outlined), size pixels from the centre to the top.
class VGuiSimpleScatterPlotMarker : public VGuiGenericScatterPlotMarker
{
public:
    VGuiSimpleScatterPlotMarker(VGuiScatterPlotMarkerType type, int size);
    VGuiSimpleScatterPlotMarker(const VGuiSimpleScatterPlotMarker& other);

    VGuiGenericScatterPlotMarker* copy() const override;
    // Any type other than the five above appends nothing.
    void draw(VGuiGfxGroup& group, const VGuiColour& line, const VGuiColour& fill, const VSTGUI::CLineStyle& style,
              double width, const VGuiPoint& centre) const override;

    VGuiScatterPlotMarkerType type;
    int32_t size; // pixels: half the symbol's height, the circle's radius
};

class VGuiScatterPlot : public VGuiSingleGraphDataPlot
{
public:
    // No data; takes marker with plotMarker.
    VGuiScatterPlot(int id, VGuiGenericScatterPlotMarker* marker);
    VGuiScatterPlot(int id, VGuiGenericScatterPlotMarker* marker, VGuiGraphData* data);
    // As the single-data plot's copy, with the marker shared.
    VGuiScatterPlot(const VGuiScatterPlot& other);
    // Releases the marker, then (as the bases do) the data and properties.
    ~VGuiScatterPlot() override;

    // A new scatter plot sharing marker, data and properties.
    VGuiGraphPlot* copy() const override;
    // Rebuilds one symbol per visible point; nothing without a context, a
    // graph or properties, an empty group without a marker or valid data.
    void realize(VSTGUI::CDrawContext* context) override;

    // Shares another marker (null allowed). The marker held already gives
    // false and changes nothing; otherwise, on a graph, the plot is queued
    // and reported replaced by itself without rescaling, and the result is
    // true.
    bool plotMarker(VGuiGenericScatterPlotMarker* marker);
    VGuiGenericScatterPlotMarker* plotMarker() const { return marker; }

    VGuiGenericScatterPlotMarker* marker; // one reference held; null for none
};
