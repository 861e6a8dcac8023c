/*
 * Builds the drawing of a graph marker from the samples its indices name. Each realize tests its
 * inputs, maps the samples to pixels, lets a cursor message format the reading, has MarkerLayout
 * place the text above the reference point, and then fills the marker's group anew. The kinds that
 * read a single sample index do this themselves, while the two with a startIndex hand the drawing
 * to realizeSpan. The extent is taken last, from the finished group. The broker turns a marker
 * type into an empty marker of the matching class.
 */
#include "vguidatamarker.h"

#include <cmath>

#include "vguibase.h"
#include "vguigraph.h"
#include "vguigraphcursormsg.h"
#include "vguigraphreading.h"

namespace {

// A harmonic marker marks harmonics 2 to 10: the fundamental and nine more.
constexpr int kMarkerHarmonics = 9;

// A marker that cannot be drawn shows nothing and is hit nowhere.
void clearMarker(VGuiGraphMarker& marker)
{
    // The rectangles are reset along with the group; left alone, they would still describe parts
    // that are gone.
    marker.group.deleteAll();
    marker.extent = VGuiRect();
    marker.textBox = VGuiRect();
}

// What every realize needs before it reads a sample: a context and a graph
// (without them the marker stays as it was), then the shared properties
// (without them it shows nothing).
bool canRealize(const VGuiGraphMarker& marker, VSTGUI::CDrawContext* context)
{
    return context && marker.graph;
}

VGuiPoint pixelOf(const VGuiGraph& graph, const VGuiGraphPoint& p)
{
    VGuiPoint pixel;
    graph.map(pixel, p, true);
    return pixel;
}

// The text box over the reference point P for k lines, v pixels above it,
// and the anchors of the lines. The lines are measured in the properties'
// font; a context that cannot measure (it answers below 0) counts a line
// as zero wide.
class MarkerLayout
{
public:
    // Needs a non-null properties_ and at least k entries in lines. The realize methods test
    // properties_ before they build a layout.
    MarkerLayout(VGuiGraphMarker& marker, VSTGUI::CDrawContext* context, const VGuiPoint& P,
                 const string_ext<char>* lines, int k, double v)
        : font(marker.properties_->font), lines(lines), k(k)
    {
        // Must come before the loop, because getStringWidth measures in the font the context
        // currently has set.
        context->setFont(font.description(), 0, -1);
        double w = 0.0;
        for (int j = 0; j < k; ++j)
        {
            const double width = context->getStringWidth(lines[j].c_str());
            // NaN, infinite and negative widths all fail this test, so w stays finite and never
            // drops below 0.
            if (std::isfinite(width) && width > w)
                w = width;
        }
        h = font.size();
        // A quarter of the widest line lies left of P, the rest right of it. With P = (100, 200),
        // w = 80, h = 10, k = 2 and v = 32, left is 80 and top is 200 - 20 - 32 = 148. The box
        // adds half a font size at the sides and a fifth above and below: x from 75 to 165, y from
        // 146 to 170.
        left = P.x - w / 4.0;
        top = P.y - k * h - v;
        box = VGuiRect(left - h / 2.0, top - h / 5.0, P.x + 3.0 * w / 4.0 + h / 2.0, P.y - v + h / 5.0);
    }

    // Appends the lines, left-aligned, one font size apart.
    void appendLines(VGuiGraphMarker& marker, VSTGUI::CDrawContext* context) const
    {
        for (int j = 0; j < k; ++j)
            marker.realizeMarkerText(context, VGuiPoint(left, top + j * h), lines[j], font, VSTGUI::kLeftText);
    }

    VGuiFont font;
    // Borrowed, not owned: the caller's array has to outlive the layout, since appendLines reads
    // it again after construction.
    const string_ext<char>* lines;
    int k;
    double h = 0.0;
    double left = 0.0;
    double top = 0.0;
    VGuiRect box;
};

// The box offset of every kind but the data marker, in points.
bool spanOffset(double& v)
{
    // v is written only on success. On false the callers clear the marker instead of drawing with
    // an offset of 0.
    int32_t n = 0;
    if (!vguiPointsToWholePixels(24.0, n))
        return false;
    v = n;
    return true;
}

// The reading of a span marker: crosses at both ends, the tie between them
// and the box over the start sample.
void realizeSpan(VGuiGraphMarker& marker, VSTGUI::CDrawContext* context, const VGuiPoint& a, const VGuiPoint& e,
                 const string_ext<char>* lines, double v)
{
    // The text is placed over a alone; e gets just a cross and the far end of the tie.
    const MarkerLayout layout(marker, context, a, lines, 3, v);
    // Without this, every further realize would add another set of parts to those already in the
    // group.
    marker.group.deleteAll();
    marker.realizeMarkerCross(context, a);
    marker.realizeMarkerCross(context, e);
    marker.realizeMarkerTie(context, a, e);
    marker.realizeMarkerBox(context, a, layout.box);
    layout.appendLines(marker, context);
    marker.textBox = layout.box;
    // Read after the last append, so that the text lines count towards it as well.
    marker.extent = marker.group.extent();
}

} // namespace

// --- VGuiDataMarker

VGuiDataMarker::VGuiDataMarker(VGuiGraph* graph) : VGuiGraphMarker(graph) {}

// The default point is passed because realize uses the sample as it is and adds no offset for this
// kind.
VGuiDataMarker::VGuiDataMarker(VGuiGraph* graph, VGuiGraphPlot* plot, int index)
    : VGuiGraphMarker(kGraphMarkerData, graph, plot, index, VGuiGraphPoint())
{
}

VGuiDataMarker::VGuiDataMarker(const VGuiDataMarker& other) : VGuiGraphMarker(other) {}

void VGuiDataMarker::realize(VSTGUI::CDrawContext* context)
{
    if (!canRealize(*this, context))
        return;
    // Has to precede the reads below: points()[index] relies on the index test, and MarkerLayout
    // on properties_.
    if (!properties_ || !vguiValidIndex(data, index))
    {
        clearMarker(*this);
        return;
    }
    const VGuiGraphPoint& s = data->points()[index];
    const VGuiPoint p = pixelOf(*graph, s);

    // x and y must be filled in before textX and textY are asked for the lines.
    VGuiDataCursorMsg message(graph, precision());
    message.x = s.x;
    message.y = s.y;
    const string_ext<char> lines[2] = {message.textX(), message.textY()};
    // The data marker's box stands a fixed 32 pixels above the sample,
    // whatever the scale.
    const MarkerLayout layout(*this, context, p, lines, 2, 32.0);

    group.deleteAll();
    realizeMarkerCross(context, p);
    realizeMarkerBox(context, p, layout.box);
    layout.appendLines(*this, context);
    textBox = layout.box;
    extent = group.extent();
}

// Returns a new object of the marker's own class through the base pointer, and the caller takes it
// over.
VGuiGraphMarker* VGuiDataMarker::copy() const
{
    return new VGuiDataMarker(*this);
}

// --- VGuiHarmonicDataMarker

VGuiHarmonicDataMarker::VGuiHarmonicDataMarker(VGuiGraph* graph) : VGuiGraphMarker(graph) {}

VGuiHarmonicDataMarker::VGuiHarmonicDataMarker(VGuiGraph* graph, VGuiGraphPlot* plot, int index,
                                               const VGuiGraphPoint& offset)
    : VGuiGraphMarker(kGraphMarkerHarmonic, graph, plot, index, offset)
{
}

VGuiHarmonicDataMarker::VGuiHarmonicDataMarker(const VGuiHarmonicDataMarker& other) : VGuiGraphMarker(other) {}

void VGuiHarmonicDataMarker::realize(VSTGUI::CDrawContext* context)
{
    double v = 0.0;
    if (!canRealize(*this, context))
        return;
    if (!properties_ || !vguiValidIndex(data, index) || !spanOffset(v))
    {
        clearMarker(*this);
        return;
    }
    const VGuiGraphPoint& s = data->points()[index];
    // The offset lets the fundamental lie between samples: a sample at x = 100 with point.x = 2.5
    // gives f.x = 102.5. Text and box follow f, while the harmonic walk still starts from the
    // sample at index.
    const VGuiGraphPoint f(s.x + point.x, s.y + point.y, s.z + point.z);
    const VGuiPoint p = pixelOf(*graph, f);

    VGuiDataCursorMsg message(graph, precision());
    message.x = f.x;
    message.y = f.y;
    const string_ext<char> lines[2] = {message.textX(), message.textY()};
    const MarkerLayout layout(*this, context, p, lines, 2, v);

    group.deleteAll();
    realizeMarkerCrosses(context, p, f);
    realizeMarkerBox(context, p, layout.box);
    layout.appendLines(*this, context);
    textBox = layout.box;
    extent = group.extent();
}

// Only appends to the group. realize empties it beforehand and has already tested index.
void VGuiHarmonicDataMarker::realizeMarkerCrosses(VSTGUI::CDrawContext* context, const VGuiPoint& p,
                                                  const VGuiGraphPoint& f)
{
    // The fundamental needs nothing but p, so its cross is made even without a graph; the
    // harmonics need the graph to be mapped.
    realizeMarkerCross(context, p);
    if (!graph)
        return;
    // Sample indices, left uninitialised: only the first entries, as many as the walk reports, may
    // be read. The limit passed to the walk must not exceed the size of this array.
    int found[kMarkerHarmonics];
    const int harmonics = vguiHarmonicWalk(data, index, f.x, kMarkerHarmonics, found);
    for (int h = 0; h < harmonics; ++h)
    {
        const VGuiGraphPoint& sample = data->points()[found[h]];
        // Harmonics are mapped with z = 0, whereas the fundamental keeps the z of sample plus
        // offset.
        realizeMarkerCross(context, pixelOf(*graph, VGuiGraphPoint(sample.x, sample.y, 0.0)));
    }
}

VGuiGraphMarker* VGuiHarmonicDataMarker::copy() const
{
    return new VGuiHarmonicDataMarker(*this);
}

// --- VGuiIntegralDataMarker

VGuiIntegralDataMarker::VGuiIntegralDataMarker(VGuiGraph* graph) : VGuiGraphMarker(graph), startIndex(0) {}

// The end of the span goes into the base's index and the start is kept here, so both are needed to
// copy the reading.
VGuiIntegralDataMarker::VGuiIntegralDataMarker(VGuiGraph* graph, VGuiGraphPlot* plot, int start, int end)
    : VGuiGraphMarker(kGraphMarkerIntegral, graph, plot, end, VGuiGraphPoint()), startIndex(start)
{
}

VGuiIntegralDataMarker::VGuiIntegralDataMarker(const VGuiIntegralDataMarker& other)
    : VGuiGraphMarker(other), startIndex(other.startIndex)
{
}

void VGuiIntegralDataMarker::realize(VSTGUI::CDrawContext* context)
{
    double v = 0.0;
    double sum = 0.0;
    if (!canRealize(*this, context))
        return;
    // The indices get no test of their own: the points() reads below rest on vguiIntegralReading
    // having returned true. It also reads graph->multiplier, so canRealize has to come first.
    if (!properties_ || !spanOffset(v) || !vguiIntegralReading(data, startIndex, index, graph->multiplier, sum))
    {
        clearMarker(*this);
        return;
    }
    const VGuiGraphPoint& a = data->points()[startIndex];
    const VGuiGraphPoint& e = data->points()[index];

    VGuiIntegralCursorMsg message(graph, precision());
    message.x1 = a.x;
    message.x2 = e.x;
    message.sum = sum;
    const string_ext<char> lines[3] = {message.textX1(), message.textX2(), message.textSum()};
    realizeSpan(*this, context, pixelOf(*graph, a), pixelOf(*graph, e), lines, v);
}

VGuiGraphMarker* VGuiIntegralDataMarker::copy() const
{
    return new VGuiIntegralDataMarker(*this);
}

// --- VGuiDifferentialDataMarker

VGuiDifferentialDataMarker::VGuiDifferentialDataMarker(VGuiGraph* graph) : VGuiGraphMarker(graph), startIndex(0) {}

VGuiDifferentialDataMarker::VGuiDifferentialDataMarker(VGuiGraph* graph, VGuiGraphPlot* plot, int start, int end)
    : VGuiGraphMarker(kGraphMarkerDifferential, graph, plot, end, VGuiGraphPoint()), startIndex(start)
{
}

VGuiDifferentialDataMarker::VGuiDifferentialDataMarker(const VGuiDifferentialDataMarker& other)
    : VGuiGraphMarker(other), startIndex(other.startIndex)
{
}

void VGuiDifferentialDataMarker::realize(VSTGUI::CDrawContext* context)
{
    double v = 0.0;
    if (!canRealize(*this, context))
        return;
    // Each end is tested by itself, as no reading function stands between this check and the
    // points() reads.
    if (!properties_ || !vguiValidIndex(data, startIndex) || !vguiValidIndex(data, index) || !spanOffset(v))
    {
        clearMarker(*this);
        return;
    }
    // The indices need not be in order. If startIndex lies after index, the box and the first text
    // line still belong to startIndex.
    const VGuiGraphPoint& a = data->points()[startIndex];
    const VGuiGraphPoint& e = data->points()[index];

    VGuiDifferentialCursorMsg message(graph, precision());
    message.x1 = a.x;
    message.x2 = e.x;
    message.y1 = a.y;
    message.y2 = e.y;
    const string_ext<char> lines[3] = {message.textX1(), message.textX2(), message.textDifference()};
    realizeSpan(*this, context, pixelOf(*graph, a), pixelOf(*graph, e), lines, v);
}

VGuiGraphMarker* VGuiDifferentialDataMarker::copy() const
{
    return new VGuiDifferentialDataMarker(*this);
}

// --- VGuiNewGraphMarkerBroker

VGuiGraphMarker* VGuiNewGraphMarkerBroker::create(VGuiGraph* graph, VGuiGraphMarkerType type) const
{
    if (!graph)
        return nullptr;
    // A further marker class needs its own case here, or create answers null for its type. The
    // span kinds start with startIndex 0, which the caller has to set.
    switch (type)
    {
    case kGraphMarkerData:
        return new VGuiDataMarker(graph);
    case kGraphMarkerHarmonic:
        return new VGuiHarmonicDataMarker(graph);
    case kGraphMarkerIntegral:
        return new VGuiIntegralDataMarker(graph);
    case kGraphMarkerDifferential:
        return new VGuiDifferentialDataMarker(graph);
    default:
        return nullptr;
    }
}
