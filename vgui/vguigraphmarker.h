// The abstract marker: an element that pins a reading of a data set to the
// graph with a text box. The graph copies, re-attaches, restyles and
// hit-tests markers through this base; the marker kinds derive from it.
#pragma once

#include "string_ext.h"
#include "vguifont.h"
#include "vguigraphelement.h"
#include "vguigraphproperties.h"

class VGuiGraphPlot;

typedef int VGuiGraphMarkerType;
enum
{
    kGraphMarkerNone = 0, // made by a graph-only constructor
    kGraphMarkerData = 1,
    kGraphMarkerHarmonic = 2,
    kGraphMarkerIntegral = 3,
    kGraphMarkerDifferential = 4
};

class VGuiGraphMarker : public VGuiGraphElement
{
public:
    // Type 0; the graph's marker properties (a new default object without
    // a graph or when the graph has none); no data, no plot, index 0.
    explicit VGuiGraphMarker(VGuiGraph* graph);
    // As above, with the plot, its focused data set (a reference taken),
    // the index and the point.
    VGuiGraphMarker(VGuiGraphMarkerType type, VGuiGraph* graph, VGuiGraphPlot* plot, int index,
                    const VGuiGraphPoint& point);
    // No graph; type, point, index, plot and data (a reference taken) are
    // copied, the properties shared (new default ones when the source has
    // none), the text box zero.
    VGuiGraphMarker(const VGuiGraphMarker& other);
    // Releases the properties and the data set.
    ~VGuiGraphMarker() override;

    // Draws the group.
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;

    // A new marker of the same class, owned by the caller with one
    // reference.
    virtual VGuiGraphMarker* copy() const = 0;
    // Follows a plot that the graph replaced (newPlot) or removed (null).
    virtual void notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot);

    // Shares new properties; null leaves the marker without any.
    void properties(VGuiGraphMarkerProperties* properties);
    VGuiGraphMarkerProperties* properties() const { return properties_; }
    // Left and top edges of the text box included, right and bottom
    // excluded; false before the first realize (all-zero box).
    bool contains(const VGuiPoint& p) const;

    // The pieces a marker is drawn from, appended to its group; sizes are
    // points in pixels, truncated toward zero, and every stroke is one pixel
    // wide in the default line style.
    // A text anchored at point, in the properties' text colour.
    void realizeMarkerText(VSTGUI::CDrawContext* context, const VGuiPoint& point, const string_ext<char>& text,
                           const VGuiFont& font, VSTGUI::CHoriTxtAlign align);
    // The text box in the face and outline colours, with a callout from just
    // above p up to the box and along its bottom and right edges.
    void realizeMarkerBox(VSTGUI::CDrawContext* context, const VGuiPoint& p, const VGuiRect& box);
    // A cross at p in the cross colour, horizontal stroke first.
    void realizeMarkerCross(VSTGUI::CDrawContext* context, const VGuiPoint& p);
    // A bracket below a and b in the outline colour.
    void realizeMarkerTie(VSTGUI::CDrawContext* context, const VGuiPoint& a, const VGuiPoint& b);

    VGuiGraphMarkerType type;
    VGuiGraphMarkerProperties* properties_; // one reference held; may be null
    VGuiGraphData* data;                    // one reference held; may be null
    VGuiGraphPlot* plot;                    // not counted; may be null
    VGuiGraphPoint point;                   // harmonic marker: offset of the fundamental
    int32_t index;                          // the marked sample (end sample of a span)
    VGuiRect textBox;                       // as last realized
};
