#include "vguiscatterplot.h"

#include <cstdint>

#include "vguibase.h"
#include "vguigfxshapes.h"
#include "vguigraph.h"

VGuiSimpleScatterPlotMarker::VGuiSimpleScatterPlotMarker(VGuiScatterPlotMarkerType type_, int size_)
    : VGuiGenericScatterPlotMarker(), type(type_), size(size_)
{
}

VGuiSimpleScatterPlotMarker::VGuiSimpleScatterPlotMarker(const VGuiSimpleScatterPlotMarker& other)
    : VGuiGenericScatterPlotMarker(), type(other.type), size(other.size)
{
}

VGuiGenericScatterPlotMarker* VGuiSimpleScatterPlotMarker::copy() const
{
    return new VGuiSimpleScatterPlotMarker(*this);
}

// With s the size, a = 3s/4 and b = s/2 (integer divisions, truncating
// toward zero): a circle of radius s, triangles of height s + b and width
// 2a, a diamond 2a wide and 2s high. The outlines close on their first
// point; pixel y grows downwards, so y - s is the top. 3s is formed in 64
// bits, so that no size overflows it.
void VGuiSimpleScatterPlotMarker::draw(VGuiGfxGroup& group, const VGuiColour& line, const VGuiColour& fill,
                                       const VSTGUI::CLineStyle& style, double width, const VGuiPoint& centre) const
{
    const double s = size;
    const double a = static_cast<double>(int64_t(3) * size / 4);
    const double b = static_cast<double>(size / 2);
    const double x = centre.x;
    const double y = centre.y;
    switch (type)
    {
    case kScatterCircle:
    case kScatterCircleAlt:
        group.append(new VGuiGfxEllipse(VGuiRect(x - s, y - s, x + s, y + s), line, fill, style, width));
        break;
    case kScatterTriangleUp:
    {
        const VGuiPoint points[4] = {{x, y - s}, {x + a, y + b}, {x - a, y + b}, {x, y - s}};
        group.append(new VGuiGfxPolyline(points, 4, line, fill, style, width));
        break;
    }
    case kScatterTriangleDown:
    {
        const VGuiPoint points[4] = {{x, y + s}, {x + a, y - b}, {x - a, y - b}, {x, y + s}};
        group.append(new VGuiGfxPolyline(points, 4, line, fill, style, width));
        break;
    }
    case kScatterDiamond:
    {
        const VGuiPoint points[5] = {{x, y + s}, {x + a, y}, {x, y - s}, {x - a, y}, {x, y + s}};
        group.append(new VGuiGfxPolyline(points, 5, line, fill, style, width));
        break;
    }
    default:
        break;
    }
}

//------------------------------------------------------------------------------

VGuiScatterPlot::VGuiScatterPlot(int id, VGuiGenericScatterPlotMarker* marker_)
    : VGuiSingleGraphDataPlot(id), marker(nullptr)
{
    plotMarker(marker_);
}

VGuiScatterPlot::VGuiScatterPlot(int id, VGuiGenericScatterPlotMarker* marker_, VGuiGraphData* data)
    : VGuiSingleGraphDataPlot(id, data), marker(nullptr)
{
    plotMarker(marker_);
}

VGuiScatterPlot::VGuiScatterPlot(const VGuiScatterPlot& other)
    : VGuiSingleGraphDataPlot(other), marker(other.marker)
{
    if (marker)
        marker->addRef();
}

VGuiScatterPlot::~VGuiScatterPlot()
{
    if (marker)
        marker->release();
}

VGuiGraphPlot* VGuiScatterPlot::copy() const
{
    return new VGuiScatterPlot(*this);
}

bool VGuiScatterPlot::plotMarker(VGuiGenericScatterPlotMarker* marker_)
{
    if (marker_ == marker)
        return false;
    vguiSetCounted(marker, marker_);
    refresh(false);
    return true;
}

// A plot whose marker was taken away shows no symbols: the group is emptied
// whenever the plot can realize at all, marker or not.
void VGuiScatterPlot::realize(VSTGUI::CDrawContext* context)
{
    if (!context || !graph || !properties_)
        return;
    group.deleteAll();
    if (marker && data && data->valid() && data->points())
    {
        const VGuiGraphPlotProperties& look = *properties_;
        const VGuiGraphPoint* points = data->points();
        const int32_t count = data->count();
        for (int32_t i = 0; i < count; ++i)
        {
            if (!graph->visible(points[i]))
                continue;
            VGuiPoint pixel;
            graph->map(pixel, points[i], false);
            marker->draw(group, look.lineColour, look.fillColour, look.lineStyle, look.lineWidth, pixel);
        }
    }
    extent = group.extent();
}
