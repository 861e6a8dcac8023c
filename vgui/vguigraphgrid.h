// The grid lines of one axis. The grid does not build them itself: the
// axis it is attached to adds one line per tick while it is realized
// (realizeBegin, realizeGridline for each tick, realizeEnd).
#pragma once

#include "vguigraphelement.h"
#include "vguigraphproperties.h"
#include "vguitransform.h"

class VGuiGraphGrid : public VGuiGraphElement
{
public:
    // New default properties, holding their single reference.
    VGuiGraphGrid();
    // Shares properties (null allowed).
    explicit VGuiGraphGrid(VGuiGraphGridProperties* properties);
    // A new default element, the line mapping copied, far edges (0, 0),
    // properties of its own (a copy of the source's, or default ones).
    VGuiGraphGrid(const VGuiGraphGrid& other);
    ~VGuiGraphGrid() override;

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Does nothing: the axis builds its grid in its own realize.
    void realize(VSTGUI::CDrawContext* context) override;

    void properties(VGuiGraphGridProperties* properties);
    VGuiGraphGridProperties* properties() const { return gridProperties; }

    // Maps tMinimum to (0, 0) and tMaximum to farEdgeMaximum -
    // farEdgeMinimum, and deletes the old lines.
    void realizeBegin(double tMinimum, double tMaximum);
    // A line from tick to the far edge's point for t (none without
    // properties); 1 pixel wide at every scale.
    void realizeGridline(const VGuiPoint& tick, double t);
    // The extent becomes the group's.
    void realizeEnd();

    VGuiGraphGridProperties* gridProperties; // counted; may be null
    VGuiCoOrdinateTransform lineMapping;     // axis coordinate to offset along the far edge
    VGuiPoint farEdgeMaximum;                // far edge, opposite the axis's maximum end
    VGuiPoint farEdgeMinimum;                // far edge, opposite the minimum end
};
