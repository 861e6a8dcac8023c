#include "vguigraphmarker.h"

#include "vguibase.h"
#include "vguigraph.h"

// The graph's shared marker properties with a reference taken, or new
// default ones without a graph or when the graph has none.
static VGuiGraphMarkerProperties* markerPropertiesOf(const VGuiGraph* graph)
{
    VGuiGraphMarkerProperties* properties = graph ? graph->markerProperties() : nullptr;
    if (!properties)
        return new VGuiGraphMarkerProperties();
    properties->addRef();
    return properties;
}

VGuiGraphMarker::VGuiGraphMarker(VGuiGraph* graph)
    : VGuiGraphElement(graph), type(kGraphMarkerNone), properties_(markerPropertiesOf(graph)), data(nullptr),
      plot(nullptr), point(), index(0), textBox()
{
}

VGuiGraphMarker::VGuiGraphMarker(VGuiGraphMarkerType type, VGuiGraph* graph, VGuiGraphPlot* plot, int index,
                                 const VGuiGraphPoint& point)
    : VGuiGraphElement(graph), type(type), properties_(markerPropertiesOf(graph)), data(nullptr), plot(plot),
      point(point), index(index), textBox()
{
    vguiSetCounted(data, plot ? plot->focus() : nullptr);
}

// The copy belongs to no graph until one takes it.
VGuiGraphMarker::VGuiGraphMarker(const VGuiGraphMarker& other)
    : VGuiGraphElement(other), type(other.type), properties_(nullptr), data(nullptr), plot(other.plot),
      point(other.point), index(other.index), textBox()
{
    if (other.properties_)
        vguiSetCounted(properties_, other.properties_);
    else
        properties_ = new VGuiGraphMarkerProperties();
    vguiSetCounted(data, other.data);
}

VGuiGraphMarker::~VGuiGraphMarker()
{
    if (properties_)
        properties_->release();
    if (data)
        data->release();
}

void VGuiGraphMarker::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    group.draw(context, update);
}

void VGuiGraphMarker::notifyPlotReplaced(VGuiGraphPlot*, VGuiGraphPlot*)
{
    // The marker kinds follow a replaced plot; the base has no reading to
    // move.
}

void VGuiGraphMarker::properties(VGuiGraphMarkerProperties* properties)
{
    vguiSetCounted(properties_, properties);
}

bool VGuiGraphMarker::contains(const VGuiPoint& p) const
{
    return textBox.left <= p.x && p.x < textBox.right && textBox.top <= p.y && p.y < textBox.bottom;
}
