#include "vguilineplot.h"

#include "vguigfxshapes.h"
#include "vguigraph.h"

#include <cmath>

VGuiLinePlot::VGuiLinePlot(int id, VGuiGraphData* data) : VGuiSingleGraphDataPlot(id, data) {}

VGuiGraphPlot* VGuiLinePlot::copy() const
{
    return new VGuiLinePlot(*this);
}

namespace {

// The pixel column a point lies in, named by the whole x coordinate nearest
// to it: the drawing layer moves an odd-width stroke by half a pixel, so
// the points of one column light that column's pixels.
double columnOf(const VGuiPoint& p)
{
    return std::floor(p.x + 0.5);
}

// Stands in front of the polyline builder with the same pen moves and
// thins dense runs out: consecutive points of one run that lie in the same
// pixel column are handed on as the first of them, the topmost and the
// bottommost (in the order they came) and the last. The rest of the curve
// in the column lies inside it and between the topmost and the bottommost
// point, so the kept points' segments light the pixels it lit, but for a
// few at the edges of the strokes, each next to a lit one (under one in a
// hundred on dense noisy curves). A column of four points or fewer is
// handed on whole, so a sparse curve reaches the builder point for point.
//
// Thinning out is only sound where each pixel is painted in the line's
// colour however many segments cover it, and where a segment looks the
// same whatever its length: without it (thinning false) every point is
// handed on.
//
// The builder's own rules are kept: the run goes on where a moveTo names
// the run's last point, a repeated point is dropped, and a point that is
// not finite breaks the line.
class ColumnReducer
{
public:
    ColumnReducer(VGuiGfxPolylineBuilder& builder, bool thinning) : builder(builder), thinning(thinning) {}

    void moveTo(const VGuiPoint& point)
    {
        if (inRun && point == last)
            return;
        flush();
        if (!point.isFinite())
        {
            builder.moveTo(point);
            inRun = false;
            return;
        }
        start(point, true);
    }

    void lineTo(const VGuiPoint& point)
    {
        if (!inRun || !point.isFinite())
        {
            moveTo(point);
            return;
        }
        if (point == last)
            return;
        if (!thinning || columnOf(point) != column)
        {
            flush();
            start(point, false);
            return;
        }
        if (count < kKept)
            kept[count] = point;
        if (point.y < top.y)
        {
            top = point;
            topAt = count;
        }
        if (point.y > bottom.y)
        {
            bottom = point;
            bottomAt = count;
        }
        ++count;
        last = point;
    }

    // Hands on the open column; call before the builder's putPolylines.
    void flush()
    {
        if (count == 0)
            return;
        handOn(kept[0], startsRun);
        if (count <= kKept)
        {
            for (int32_t i = 1; i < count; ++i)
                handOn(kept[i], false);
        }
        else
        {
            // The first and the last point of the column are handed on
            // anyway; the topmost and the bottommost in between them, in
            // the order they came.
            const bool topFirst = topAt < bottomAt;
            const VGuiPoint& early = topFirst ? top : bottom;
            const VGuiPoint& late = topFirst ? bottom : top;
            const int32_t earlyAt = topFirst ? topAt : bottomAt;
            const int32_t lateAt = topFirst ? bottomAt : topAt;
            if (earlyAt > 0 && earlyAt < count - 1)
                handOn(early, false);
            if (lateAt > 0 && lateAt < count - 1)
                handOn(late, false);
            handOn(last, false);
        }
        count = 0;
    }

private:
    static constexpr int32_t kKept = 4;

    void start(const VGuiPoint& point, bool newRun)
    {
        inRun = true;
        startsRun = newRun;
        column = columnOf(point);
        kept[0] = point;
        top = point;
        bottom = point;
        topAt = 0;
        bottomAt = 0;
        count = 1;
        last = point;
    }

    void handOn(const VGuiPoint& point, bool moving)
    {
        if (moving)
            builder.moveTo(point);
        else
            builder.lineTo(point, nullptr);
    }

    VGuiGfxPolylineBuilder& builder;
    const bool thinning;
    bool inRun = false;     // a run is open: the next lineTo extends it
    bool startsRun = false; // the open column's first point starts a run
    VGuiPoint last;         // the run's last point
    double column = 0.0;    // the open column
    int32_t count = 0;      // points in the open column
    VGuiPoint kept[kKept];  // its first points
    VGuiPoint top;          // its point of the smallest y, and where it came
    int32_t topAt = 0;
    VGuiPoint bottom; // its point of the largest y, and where it came
    int32_t bottomAt = 0;
};

// True when the graph has no such axis, or the value is finite and lies in
// the axis's shown range (bounds included): a segment whose ends are both
// in range along every axis is left as it is by the clip.
bool inRange(const VGuiGraphAxis* axis, double value)
{
    return !axis || (std::isfinite(value) && axis->displayMinimum <= value && value <= axis->displayMaximum);
}

} // namespace

// Each segment between consecutive points is clipped to the shown ranges in
// graph space and its visible part handed to the builder, which joins
// segments that share an end pixel into one polyline. The clip leaves the
// ends on or inside every bound, but an end moved by a later axis's clip
// can lie a rounding error beyond an earlier axis's bound; the ends are
// mapped with force so that such an end still gets all its offsets (mapping
// stops at the first axis that calls its value outside otherwise, which
// would pull the end to the origin's line). A segment with an end that is
// not finite has no visible part, so such a point breaks the line.
//
// A segment whose ends both lie in every shown range is not clipped (the
// clip would leave it as it is), and each point is mapped once: a segment
// starts at the pixel the previous one ended at, unless the clip moved
// that end. The pixels go through a ColumnReducer, so a dense curve reaches
// the builder as a few points per pixel column.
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
    // Per-segment strokes of a translucent colour darken where they
    // overlap, and each segment starts the dash pattern afresh: such lines
    // keep every point.
    ColumnReducer reducer(builder, look.lineColour.a == 255 && look.lineStyle.getDashCount() == 0);
    const VGuiGraphAxis* xAxis = graph->xAxis;
    const VGuiGraphAxis* yAxis = graph->yAxis;
    const VGuiGraphAxis* zAxis = graph->zAxis;
    const auto inside = [&](const VGuiGraphPoint& p) {
        return inRange(xAxis, p.x) && inRange(yAxis, p.y) && inRange(zAxis, p.z);
    };

    const VGuiGraphPoint* points = data->points();
    const int32_t count = data->count();
    bool previousInside = inside(points[0]);
    VGuiPoint previousPixel; // where points[i - 1] maps, when havePrevious
    bool havePrevious = false;
    for (int32_t i = 1; i < count; ++i)
    {
        const bool currentInside = inside(points[i]);
        const bool whole = previousInside && currentInside;
        previousInside = currentInside;
        VGuiGraphPoint a = points[i - 1];
        VGuiGraphPoint b = points[i];
        if (!whole && !graph->clip(a, b))
        {
            havePrevious = false;
            continue;
        }
        VGuiPoint pixelA;
        if (havePrevious && (whole || a == points[i - 1]))
            pixelA = previousPixel;
        else
            graph->map(pixelA, a, true);
        VGuiPoint pixelB;
        graph->map(pixelB, b, true);
        havePrevious = whole || b == points[i];
        previousPixel = pixelB;
        reducer.moveTo(pixelA);
        reducer.lineTo(pixelB);
    }
    reducer.flush();
    builder.putPolylines(group, true);
    extent = group.extent();
}
