#include "vguigraphplot.h"

#include "vguibase.h"

// The look of a plot made without properties: green line and fill, the
// default line style, one pixel wide.
static VGuiGraphPlotProperties* newDefaultPlotProperties()
{
    const VGuiColour green(0, 255, 0, 255);
    return new VGuiGraphPlotProperties(green, green, VSTGUI::CLineStyle(), 1.0);
}

VGuiGraphPlot::VGuiGraphPlot(int id) : VGuiGraphElement(), properties_(newDefaultPlotProperties()), focusable(true)
{
    this->id = id;
}

VGuiGraphPlot::VGuiGraphPlot(const VGuiGraphPlot& other)
    : VGuiGraphElement(other), properties_(other.properties_), focusable(other.focusable)
{
    if (properties_)
        properties_->addRef();
}

VGuiGraphPlot::~VGuiGraphPlot()
{
    if (properties_)
        properties_->release();
}

//------------------------------------------------------------------------------

VGuiSingleGraphDataPlot::VGuiSingleGraphDataPlot(int id) : VGuiGraphPlot(id), data(nullptr) {}

VGuiSingleGraphDataPlot::VGuiSingleGraphDataPlot(int id, VGuiGraphData* data_) : VGuiGraphPlot(id), data(nullptr)
{
    graphData(data_, false);
}

VGuiSingleGraphDataPlot::VGuiSingleGraphDataPlot(const VGuiSingleGraphDataPlot& other)
    : VGuiGraphPlot(other), data(other.data)
{
    if (data)
        data->addRef();
}

VGuiSingleGraphDataPlot::~VGuiSingleGraphDataPlot()
{
    if (data)
        data->release();
}

void VGuiSingleGraphDataPlot::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    group.draw(context, update);
}

VGuiGraphPoint VGuiSingleGraphDataPlot::maximum() const
{
    return data ? data->maximum() : VGuiGraphPoint();
}

VGuiGraphPoint VGuiSingleGraphDataPlot::minimum() const
{
    return data ? data->minimum() : VGuiGraphPoint();
}

VGuiGraphPoint VGuiSingleGraphDataPlot::minimumPositive(double floor) const
{
    return data ? data->minimumPositive(floor) : VGuiGraphPoint(floor, floor, floor);
}

VGuiGraphData* VGuiSingleGraphDataPlot::focusNext() const
{
    return nullptr;
}

VGuiGraphData* VGuiSingleGraphDataPlot::focusPrev() const
{
    return nullptr;
}

VGuiGraphData* VGuiSingleGraphDataPlot::focusFirst() const
{
    return data;
}

VGuiGraphData* VGuiSingleGraphDataPlot::focusLast() const
{
    return data;
}

VGuiGraphData* VGuiSingleGraphDataPlot::focus() const
{
    return data;
}

bool VGuiSingleGraphDataPlot::graphData(VGuiGraphData* data_, bool rescale)
{
    const bool changed = data_ != data;
    if (changed)
        vguiSetCounted(data, data_);
    if (changed || data)
        refresh(rescale);
    return changed;
}
