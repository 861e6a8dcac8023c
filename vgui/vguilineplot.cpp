#include "vguilineplot.h"

#include "vguigfxshapes.h"
#include "vguigraph.h"

VGuiLinePlot::VGuiLinePlot(int id, VGuiGraphData* data) : VGuiSingleGraphDataPlot(id, data) {}

VGuiGraphPlot* VGuiLinePlot::copy() const
{
    return new VGuiLinePlot(*this);
}

// Each segment between consecutive points is clipped to the shown ranges in
// graph space and its visible part handed to the builder, which joins
// segments that share an end pixel into one polyline. The clip leaves the
// ends on or inside every bound, but an end moved by a later axis's clip
// can lie a rounding error beyond an earlier axis's bound; the ends are
// mapped with force so that such an end still gets all its offsets (mapping
// stops at the first axis that calls its value outside otherwise, which
// would pull the end to the origin's line). A segment with an end that is
// not finite has no visible part, so such a point breaks the line.
void VGuiLinePlot::realize(VSTGUI::CDrawContext* context)
{
    if (!context || !graph || !properties_)
        return;
    group.deleteAll();
    if (!data || !data->valid() || data->count() < 2 || !data->points())
    {
        extent = group.extent();
        return;
    }

    const VGuiGraphPlotProperties& look = *properties_;
    VGuiGfxPolylineBuilder builder(data->count(), look.lineColour, look.fillColour, look.lineStyle, look.lineWidth);
    const VGuiGraphPoint* points = data->points();
    const int32_t count = data->count();
    for (int32_t i = 1; i < count; ++i)
    {
        VGuiGraphPoint a = points[i - 1];
        VGuiGraphPoint b = points[i];
        if (!graph->clip(a, b))
            continue;
        VGuiPoint pixelA;
        VGuiPoint pixelB;
        graph->map(pixelA, a, true);
        graph->map(pixelB, b, true);
        builder.moveTo(pixelA);
        builder.lineTo(pixelB, nullptr);
    }
    builder.putPolylines(group, true);
    extent = group.extent();
}
