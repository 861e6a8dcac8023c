// The abstract plot: the element through which a graph asks what it shows
// for its data range and for the focus of its data cursors. Concrete plots
// derive from it.
#pragma once

#include "vguigraphelement.h"
#include "vguigraphproperties.h"

class VGuiGraphPlot : public VGuiGraphElement
{
public:
    // A new element with that id, new default properties (line and fill
    // colour green, the default line style, width 1.0) and focusable set.
    explicit VGuiGraphPlot(int id);
    // The element part as an element copy (extent and id), the properties
    // shared, focusable copied.
    VGuiGraphPlot(const VGuiGraphPlot& other);
    // Releases the properties.
    ~VGuiGraphPlot() override;

    // A new plot of the same class, owned by the caller with one reference.
    virtual VGuiGraphPlot* copy() const = 0;
    // Per component, over the plotted data.
    virtual VGuiGraphPoint maximum() const = 0;
    virtual VGuiGraphPoint minimum() const = 0;
    // Per component the smallest positive value, starting from floor.
    virtual VGuiGraphPoint minimumPositive(double floor) const = 0;
    // The data set after or before the focused one, null when there is none
    // (the focus then moves on to the next plot).
    virtual VGuiGraphData* focusNext() const = 0;
    virtual VGuiGraphData* focusPrev() const = 0;
    virtual VGuiGraphData* focusFirst() const = 0;
    virtual VGuiGraphData* focusLast() const = 0;
    virtual VGuiGraphData* focus() const = 0;

    // Shares new properties (null allowed); with new properties on a plot
    // that belongs to a graph, all plots are realized again.
    void properties(VGuiGraphPlotProperties* properties);
    VGuiGraphPlotProperties* properties() const { return properties_; }
    // On a graph: queues the plot and reports it replaced by itself, so
    // markers and cursor follow and the range is found again when
    // auto-scaling or rescale asks.
    void refresh(bool rescale);
    using VGuiGraphElement::refresh;

    VGuiGraphPlotProperties* properties_; // one reference held
    bool focusable;                       // the graph's focus skips the plot when false
};

// The plot of one data set: its range is the data's range and its focus is
// the data set itself (there is no next or previous set, so the focus moves
// on to the next plot). Draws the group that its realize built.
class VGuiSingleGraphDataPlot : public VGuiGraphPlot
{
public:
    // No data.
    explicit VGuiSingleGraphDataPlot(int id);
    // Then graphData(data, false).
    VGuiSingleGraphDataPlot(int id, VGuiGraphData* data);
    // As the plot's copy, with the data shared.
    VGuiSingleGraphDataPlot(const VGuiSingleGraphDataPlot& other);
    // Releases the data, then (as the base does) the properties.
    ~VGuiSingleGraphDataPlot() override;

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;

    // The data's per-component extremes; (0, 0, 0) without data.
    VGuiGraphPoint maximum() const override;
    VGuiGraphPoint minimum() const override;
    // The data's minimumPositive(floor); (floor, floor, floor) without data.
    VGuiGraphPoint minimumPositive(double floor) const override;
    // Null: a single set has no neighbours.
    VGuiGraphData* focusNext() const override;
    VGuiGraphData* focusPrev() const override;
    // The data (null without).
    VGuiGraphData* focusFirst() const override;
    VGuiGraphData* focusLast() const override;
    VGuiGraphData* focus() const override;

    // Shares data (null allowed). On a graph, a change of data, or the same
    // non-null data given again (points changed in place), queues the plot
    // and reports it replaced by itself with rescale. True exactly when the
    // data pointer changed.
    bool graphData(VGuiGraphData* data, bool rescale);
    VGuiGraphData* graphData() const { return data; }

    VGuiGraphData* data; // one reference held; null for none
};
