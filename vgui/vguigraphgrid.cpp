#include "vguigraphgrid.h"

#include "vguibase.h"
#include "vguigfxshapes.h"

VGuiGraphGrid::VGuiGraphGrid() : VGuiGraphElement(), gridProperties(new VGuiGraphGridProperties()) {}

VGuiGraphGrid::VGuiGraphGrid(VGuiGraphGridProperties* properties) : VGuiGraphElement(), gridProperties(nullptr)
{
    vguiSetCounted(gridProperties, properties);
}

// The copy starts as a new element; the far edges wait for the next frame
// layout.
VGuiGraphGrid::VGuiGraphGrid(const VGuiGraphGrid& other)
    : VGuiGraphElement(),
      gridProperties(other.gridProperties ? new VGuiGraphGridProperties(*other.gridProperties)
                                          : new VGuiGraphGridProperties()),
      lineMapping(other.lineMapping), farEdgeMaximum(), farEdgeMinimum()
{
}

VGuiGraphGrid::~VGuiGraphGrid()
{
    if (gridProperties)
        gridProperties->release();
}

void VGuiGraphGrid::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    group.draw(context, update);
}

void VGuiGraphGrid::realize(VSTGUI::CDrawContext*) {}

void VGuiGraphGrid::properties(VGuiGraphGridProperties* properties)
{
    vguiSetCounted(gridProperties, properties);
}

void VGuiGraphGrid::realizeBegin(double tMinimum, double tMaximum)
{
    lineMapping.realizeLineMapping(VGuiPoint(0.0, 0.0), farEdgeMaximum - farEdgeMinimum, tMinimum, tMaximum);
    group.deleteAll();
}

void VGuiGraphGrid::realizeGridline(const VGuiPoint& tick, double t)
{
    if (!gridProperties)
        return;
    // Grid lines are one pixel wide whatever the scale.
    const VGuiPoint end = farEdgeMinimum + lineMapping.map(t);
    group.insert(new VGuiGfxLine(tick, end, gridProperties->colour, gridProperties->lineStyle, 1.0));
}

void VGuiGraphGrid::realizeEnd()
{
    extent = group.extent();
}
