// The two-dimensional graph: a horizontal x axis below a rectangular plot
// area and a vertical y axis on its left. Its frame layout computes the
// plot area from the extent, a border space, four margins and the room the
// axes ask for, places the axes, the grids' far edges and the origin, and
// builds the look of the plot area: a filled background and a sunk bevel
// of four shaded sides.
#pragma once

#include "vguigfxobject.h"
#include "vguigfxshapes.h"
#include "vguigraph.h"

class VGui2dGraph : public VGuiGraph
{
public:
    // Takes ownership of multiplier (null allowed). Two new linear axes: x
    // (horizontal, no range padding) and y (vertical, padded), each shown
    // with its grid. The graph holds the only references to them.
    explicit VGui2dGraph(GuiIntegralCursorMultiplier* multiplier);
    // The caller's axes (each may be null), the graph adding its own
    // references: x and y with their grids, z without one.
    VGui2dGraph(GuiIntegralCursorMultiplier* multiplier, VGuiGraphAxis* x, VGuiGraphAxis* y, VGuiGraphAxis* z);
    // The graph part's copy, the bevel sides, the border space and the
    // margins; no background until the next frame layout.
    VGui2dGraph(const VGui2dGraph& other);
    ~VGui2dGraph() override;

    VGuiGraph* copy() const override;

    // Inside a bracket: stores the values and marks everything changed, so
    // the frame is laid out again.
    void borderSpace(double space);
    void setMargins(double left, double top, double right, double bottom);

    void drawBackground(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    void drawFrame(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Lays out the frame; without a context or without an x or a y axis the
    // old frame, origin and frame objects stay.
    void realizeFrame(VSTGUI::CDrawContext* context) override;

    VGuiGfxGroup frameBorder; // the four bevel sides, owned
    double borderSpace_;      // pixels between the extent and the axes on every side
    double leftMargin;
    double topMargin;
    double rightMargin;
    double bottomMargin;
    VGuiGfxRectangle* background; // the plot area's background, owned; null until laid out
};
