// The line plot: consecutive data points joined by straight segments,
// clipped to the axes' displayed ranges. An unbroken visible stretch of the
// curve becomes one polyline; a segment that leaves the ranges, or a point
// that is not finite, breaks the line. Where more than four consecutive
// points of a stretch fall into one pixel column, a solid, opaque line
// keeps only the first of them, the topmost, the bottommost and the last.
#pragma once

#include "vguigraphplot.h"

class VGuiLinePlot : public VGuiSingleGraphDataPlot
{
public:
    VGuiLinePlot(int id, VGuiGraphData* data);
    VGuiLinePlot(const VGuiLinePlot& other) = default;
    ~VGuiLinePlot() override = default;

    // A new line plot sharing data and properties, with one reference.
    VGuiGraphPlot* copy() const override;
    // Rebuilds the polylines from the data; nothing without a context, a
    // graph or properties, an empty group without valid data of at least
    // two points.
    void realize(VSTGUI::CDrawContext* context) override;
};
