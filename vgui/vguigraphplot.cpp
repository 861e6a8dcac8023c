#include "vguigraphplot.h"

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
