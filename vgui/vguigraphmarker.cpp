#include "vguigraphmarker.h"

#include "vguibase.h"
#include "vguigfxshapes.h"
#include "vguigfxtext.h"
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

// --- Following a plot.

// Only the marker of the plot replaced follows it; the sample indexes stay.
// The new data set's reference is taken before the old one is released, so
// a plot replaced by itself (a refresh) keeps the set alive.
void VGuiGraphMarker::notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot)
{
    if (plot != oldPlot || !graph)
        return;
    plot = newPlot;
    vguiSetCounted(data, newPlot ? newPlot->focus() : nullptr);
    if (graph->visible_)
        graph->realize(this);
}

void VGuiGraphMarker::properties(VGuiGraphMarkerProperties* properties)
{
    vguiSetCounted(properties_, properties);
}

bool VGuiGraphMarker::contains(const VGuiPoint& p) const
{
    return textBox.contains(p);
}

// --- The pieces of a marker.

namespace {

// A size given in points as whole pixels, truncated toward zero; false when
// the scale makes it a value that is no pixel count.
bool markerPixels(double points, double& pixels)
{
    int32_t n = 0;
    if (!vguiPointsToWholePixels(points, n))
        return false;
    pixels = n;
    return true;
}

// Strokes of markers are one pixel wide in the default line style, and
// never filled.
VGuiGfxPolyline* markerPolyline(const VGuiPoint* points, int count, const VGuiColour& colour)
{
    return new VGuiGfxPolyline(points, count, colour, VGuiColour(0, 0, 0, 0), VSTGUI::CLineStyle(), 1.0);
}

} // namespace

void VGuiGraphMarker::realizeMarkerText(VSTGUI::CDrawContext* context, const VGuiPoint& point,
                                        const string_ext<char>& text, const VGuiFont& font,
                                        VSTGUI::CHoriTxtAlign align)
{
    if (!properties_)
        return;
    group.append(new VGuiGfxText(text.c_str(), font, point, properties_->textColour, VGuiColour(255, 255, 255, 0),
                                 align, context));
}

void VGuiGraphMarker::realizeMarkerBox(VSTGUI::CDrawContext*, const VGuiPoint& p, const VGuiRect& box)
{
    double stem = 0.0;
    double inset = 0.0;
    if (!properties_ || !markerPixels(8.25, stem) || !markerPixels(0.75, inset))
        return;
    group.append(new VGuiGfxRectangle(box, properties_->outlineColour, properties_->faceColour, VSTGUI::CLineStyle(),
                                      1.0));
    // The callout: a stem from just above the point up to the box, then the
    // box's bottom and right edges.
    const VGuiPoint points[5] = {VGuiPoint(p.x, p.y - stem), VGuiPoint(p.x, box.bottom),
                                 VGuiPoint(box.left + inset, box.bottom), VGuiPoint(box.right, box.bottom),
                                 VGuiPoint(box.right, box.top)};
    group.append(markerPolyline(points, 5, properties_->outlineColour));
}

void VGuiGraphMarker::realizeMarkerCross(VSTGUI::CDrawContext*, const VGuiPoint& p)
{
    double s = 0.0;
    if (!properties_ || !markerPixels(6.0, s))
        return;
    const VGuiPoint points[5] = {VGuiPoint(p.x - s, p.y), VGuiPoint(p.x + s, p.y), p, VGuiPoint(p.x, p.y - s),
                                 VGuiPoint(p.x, p.y + s)};
    group.append(markerPolyline(points, 5, properties_->crossColour));
}

void VGuiGraphMarker::realizeMarkerTie(VSTGUI::CDrawContext*, const VGuiPoint& a, const VGuiPoint& b)
{
    double drop = 0.0;
    double depth = 0.0;
    double gap = 0.0;
    if (!properties_ || !markerPixels(7.5, drop) || !markerPixels(11.25, depth) || !markerPixels(1.5, gap))
        return;
    // Legs from below each point down to below the lower one, joined by a
    // bar just above their ends.
    const double bottom = (a.y > b.y ? a.y : b.y) + depth;
    const VGuiPoint points[6] = {VGuiPoint(a.x, a.y + drop),     VGuiPoint(a.x, bottom),
                                 VGuiPoint(a.x, bottom - gap),   VGuiPoint(b.x, bottom - gap),
                                 VGuiPoint(b.x, bottom),         VGuiPoint(b.x, b.y + drop)};
    group.append(markerPolyline(points, 6, properties_->outlineColour));
}
