// The adjusting cursors: the parameters of a peaking or a shelving section
// from the start and the end of a drag, the preview through the graph
// control while the drag lasts, and their marks on the graph.
//
// The sections get the parameters as the drag gives them: a start y of 0 on
// an axis of magnitudes, or a ratio of the two y values that is not
// positive, gives a gain or a slope that is not a finite (or not a
// positive) number. The sections answer such parameters with a magnitude
// of 1, and the control's preview keeps the data's y wherever a magnitude
// is not finite, so no plot is handed a NaN. A mark whose size or position
// is not a number of pixels (the band bar of the gain cursor when its width
// is not, the previewed point of the shelving cursor with its arrows and
// line) is left out; the crosshairs at the cursor's own points are drawn.
#include "vguiadjustingcursor.h"

#include <cmath>

#include "vguibase.h"
#include "vguifiltersection.h"
#include "vguifont.h"
#include "vguigfxshapes.h"
#include "vguigraph.h"
#include "vguigraphaxis.h"
#include "vguigraphcontrol.h"

namespace {

// The largest Q a gain drag gives, and the one a drag straight up or down
// gives.
const double kMaximumQ = 15.0;
// ln(10) / 20 and ln(10) / 10: from a difference in dB to the exponent of
// a ratio of magnitudes (gain cursor) and of powers (shelving cursor).
const double kDbToGainExponent = 0.11512925464970228;
const double kDbToPowerExponent = 0.23025850929940456;
// 9 ln 10: the slope is held within 9 decades of magnitude per decade.
const double kSlopeBound = 20.72326583694641;
// At or below this magnitude (-150 dB) the previewed point of a shelf on
// dB values stands at -200 dB, as the preview itself does.
const double kSmallestMagnitude = 3.162277660168379e-08;

bool yInDecibels(const VGuiGraph* graph)
{
    return graph->yAxis && graph->yAxis->type() == kDecibelValueAxis;
}

// A point that lies at a whole number of pixels once truncated.
bool isPixel(const VGuiPoint& p)
{
    int32_t x = 0;
    int32_t y = 0;
    return vguiTruncToInt(p.x, x) && vguiTruncToInt(p.y, y);
}

// The section of a drag from start to end, with one reference for the
// caller.
VGuiParametricFilterSection* gainSection(VGuiDataGainCursor& cursor, const VGuiPoint& start, const VGuiPoint& end)
{
    double F0 = 0.0;
    double G = 1.0;
    double Q = cursor.lastQ;
    cursor.filterParameters(start, end, F0, G, Q);
    auto* section = new VGuiParametricFilterSection();
    section->Q = Q;
    section->F0 = F0;
    section->G = G;
    return section;
}

VGuiShelvingFilterSection* shelvingSection(VGuiDataShelvingCursor& cursor, const VGuiPoint& start,
                                           const VGuiPoint& end)
{
    double F0 = 0.0;
    double slope = 0.0;
    cursor.filterParameters(start, end, F0, slope);
    auto* section = new VGuiShelvingFilterSection();
    section->F0 = F0;
    section->slope = slope;
    section->high = cursor.high;
    return section;
}

// The readings of the cursor carry the section's description from now on.
void describe(VGuiGraphCursor& cursor, const VGuiGenericFilterSection& section)
{
    cursor.callback.suffix = "";
    section.description(cursor.callback.suffix);
}

// The preview follows the section (with a control), which is then given up.
void trackAndRelease(VGuiGraphControl* control, VGuiGraphData* data, VGuiGenericFilterSection* section)
{
    if (control)
        control->trackAdjust(data, section);
    section->release();
}

} // namespace

// --- VGuiDataGainCursor.

VGuiDataGainCursor::VGuiDataGainCursor(VGuiGraph* graph_, VGuiGraphControl* control_)
    : VGuiConstrainedDataCursor(graph_, false, true, kConstrainedVertical), control(control_), reuseQ(false),
      zeroQ(false), maximumQ(false), lastQ(kMaximumQ)
{
}

void VGuiDataGainCursor::filterParameters(const VGuiPoint& start, const VGuiPoint& end, double& F0, double& G,
                                          double& Q)
{
    if (!graph)
        return;
    VGuiGraphPoint s;
    VGuiGraphPoint e;
    graph->inverseMap(s, start);
    graph->inverseMap(e, end);
    F0 = s.x;
    G = yInDecibels(graph) ? std::exp((e.y - s.y) * kDbToGainExponent) : e.y / s.y;
    if (maximumQ)
        Q = kMaximumQ;
    else if (zeroQ)
        Q = 0.0;
    else if (reuseQ)
        Q = lastQ;
    else if (end.x == start.x)
        Q = kMaximumQ;
    else
    {
        // 1 / |r - 1/r| with r = e.x / s.x.
        Q = s.x / std::fabs(e.x - s.x * s.x / e.x);
        if (Q > kMaximumQ)
            Q = kMaximumQ;
    }
    lastQ = Q;
}

void VGuiDataGainCursor::beginAction(const VGuiPoint&)
{
    if (graph && control)
        control->beginAdjust(data);
}

// The section between the start of the drag and the raw pointer (not the
// constrained point: the horizontal movement sets Q while the crosshair
// stays over the anchor), previewed and described in the readings; then a
// bar through the anchor with ticks at the two band edges, and the
// crosshair at the displayed point.
void VGuiDataGainCursor::realize(VSTGUI::CDrawContext* context)
{
    if (!context || !graph)
        return;
    VGuiParametricFilterSection* section = gainSection(*this, startPoint, currentPoint);
    const double F0 = section->F0;
    const double q = section->Q > 0.0 ? section->Q : 0.01;
    const double f2 = F0 * (std::sqrt(1.0 + 1.0 / (4.0 * q * q)) + 1.0 / (2.0 * q));
    VGuiPoint centre;
    VGuiPoint edge;
    graph->map(centre, VGuiGraphPoint(F0, 1.0, 0.0), true);
    graph->map(edge, VGuiGraphPoint(f2, 1.0, 0.0), true);
    int32_t halfWidth = 0;
    const bool band = vguiTruncToInt(centre.x - edge.x, halfWidth);

    describe(*this, *section);
    trackAndRelease(control, data, section);

    group.deleteAll();
    int32_t size = 0;
    if (crosshairArm(size))
    {
        if (band)
        {
            const double d = std::fabs(static_cast<double>(halfWidth));
            const double s = size;
            const VGuiPoint& a = anchorPoint;
            // The upper band edge's tick, the bar out beyond it and back
            // beyond the lower edge, and the lower edge's tick.
            const VGuiPoint bar[8] = {VGuiPoint(a.x + d, a.y - s), VGuiPoint(a.x + d, a.y + s),
                                      VGuiPoint(a.x + d, a.y),     VGuiPoint(a.x + d + s, a.y),
                                      VGuiPoint(a.x - d - s, a.y), VGuiPoint(a.x - d, a.y),
                                      VGuiPoint(a.x - d, a.y - s), VGuiPoint(a.x - d, a.y + s)};
            appendMark(bar, 8);
        }
        appendCrosshair(displayedPoint, size);
    }
    extent = group.extent();
}

void VGuiDataGainCursor::endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled_)
{
    callback.suffix = "";
    if (!graph || !control)
        return;
    VGuiParametricFilterSection* section = gainSection(*this, start, end);
    control->endAdjust(section, cancelled_);
    section->release();
}

// Each key acts while it is held: 'M' or 'm' the largest Q, '0' Q = 0,
// '6' the last Q.
bool VGuiDataGainCursor::onKeyDownEvent(VstKeyCode& key, VSTGUI::CView* view)
{
    const bool result = VGuiConstrainedDataCursor::onKeyDownEvent(key, view);
    if (key.character == 'M' || key.character == 'm')
        maximumQ = true;
    else if (key.character == '0')
        zeroQ = true;
    else if (key.character == '6')
        reuseQ = true;
    return result;
}

bool VGuiDataGainCursor::onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view)
{
    const bool result = VGuiConstrainedDataCursor::onKeyUpEvent(key, view);
    if (key.character == '0')
        zeroQ = false;
    else if (key.character == '6')
        reuseQ = false;
    else if (key.character == 'M' || key.character == 'm')
        maximumQ = false;
    return result;
}

// --- VGuiDataShelvingCursor.

VGuiDataShelvingCursor::VGuiDataShelvingCursor(VGuiGraph* graph_, VGuiGraphControl* control_, bool high_)
    : VGuiConstrainedDataCursor(graph_, false, true, kConstrainedVertical), control(control_), high(high_)
{
}

void VGuiDataShelvingCursor::filterParameters(const VGuiPoint& start, const VGuiPoint& end, double& F0,
                                              double& slope)
{
    if (!graph)
        return;
    VGuiGraphPoint s;
    VGuiGraphPoint e;
    graph->inverseMap(s, start);
    graph->inverseMap(e, end);
    const double r = yInDecibels(graph) ? std::exp((e.y - s.y) * kDbToPowerExponent) : e.y / s.y;
    F0 = s.x;
    const double L = high ? std::log(10.0) : std::log(0.1);
    slope = std::log(r) / L;
    // Written so that a slope that is not a number stays as it is.
    const double bound = kSlopeBound / std::fabs(L);
    if (slope > bound)
        slope = bound;
    else if (slope < -bound)
        slope = -bound;
}

void VGuiDataShelvingCursor::beginAction(const VGuiPoint&)
{
    if (graph && control)
        control->beginAdjust(data);
}

// The section between the start of the drag and the raw pointer, previewed
// and described in the readings; then the point q where the previewed
// curve stands, relative to the anchor, a tenth of the x range (as a
// ratio) beyond the corner (below it for a low shelf): a crosshair with an
// arrow up and down at q, the crosshair at the anchor and a line between
// the two.
void VGuiDataShelvingCursor::realize(VSTGUI::CDrawContext* context)
{
    if (!context || !graph)
        return;
    double k = 1.0;
    const double xMaximum = graph->maximum().x;
    const double xSmallest = graph->minimumPositive().x;
    if (xMaximum > 0.0 && xSmallest > 0.0)
        k = std::pow(xMaximum / xSmallest, 0.1);
    if (!high)
        k = 1.0 / k;

    VGuiShelvingFilterSection* section = shelvingSection(*this, startPoint, currentPoint);
    describe(*this, *section);
    const double F0 = section->F0;

    const double f1 = k * F0;
    const double g = section->magnitude(f1, false);
    VGuiGraphPoint A(F0, 1.0, 0.0);
    VGuiGraphPoint B(f1, g, 0.0);
    if (yInDecibels(graph))
    {
        A.y = 0.0;
        B.y = g <= kSmallestMagnitude ? -200.0 : 20.0 * std::log10(g);
    }
    VGuiPoint pa;
    VGuiPoint pb;
    graph->map(pa, A, true);
    graph->map(pb, B, true);
    const VGuiPoint delta = pb - pa;

    trackAndRelease(control, data, section);

    group.deleteAll();
    int32_t s = 0;
    int32_t b = 0;
    int32_t h1 = 0;
    int32_t h2 = 0;
    int32_t h3 = 0;
    if (crosshairArm(s) && vguiPointsToWholePixels(2.25, b) && vguiPointsToWholePixels(7.5, h1) &&
        vguiPointsToWholePixels(11.25, h2) && vguiPointsToWholePixels(16.5, h3))
    {
        const VGuiPoint& a = anchorPoint;
        const VGuiPoint q = a + delta;
        const bool withPreviewedPoint = isPixel(q);
        if (withPreviewedPoint)
        {
            // Up, then down.
            appendCrosshair(q, s);
            for (const double direction : {-1.0, 1.0})
            {
                // The head's two barbs, then the shaft back towards q.
                const VGuiPoint arrow[5] = {
                    VGuiPoint(q.x + b, q.y + direction * h2), VGuiPoint(q.x, q.y + direction * h3),
                    VGuiPoint(q.x - b, q.y + direction * h2), VGuiPoint(q.x, q.y + direction * h3),
                    VGuiPoint(q.x, q.y + direction * h1)};
                appendMark(arrow, 5);
            }
        }
        appendCrosshair(a, s);
        if (withPreviewedPoint)
        {
            const VGuiPoint line[2] = {q, a};
            appendMark(line, 2);
        }
    }
    extent = group.extent();
}

// The readings keep the last description after the drag.
void VGuiDataShelvingCursor::endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled_)
{
    if (!graph || !control)
        return;
    VGuiShelvingFilterSection* section = shelvingSection(*this, start, end);
    control->endAdjust(section, cancelled_);
    section->release();
}
