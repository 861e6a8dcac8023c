// The zoom and pan cursors: a rubber band or an arrow while the drag lasts,
// and the graph zoomed or panned when it ends.
#include "vguinavigationcursor.h"

#include "vguigfxshapes.h"
#include "vguigraph.h"
#include "vguitransform.h"

namespace {

// The graphics are outlines in the cursor colour, unfilled, in a solid line
// one pixel wide.
constexpr VGuiColour kNoFill(0, 0, 0, 0);

// Replaces the group's objects by object and takes its extent.
void showOnly(VGuiGraphCursor& cursor, VGuiGfxObject* object)
{
    cursor.group.deleteAll();
    cursor.group.append(object);
    cursor.extent = cursor.group.extent();
}

// The rectangle between the drag's start and the pointer.
void realizeRubberBand(VGuiGraphCursor& cursor, VSTGUI::CDrawContext* context)
{
    if (!context || !cursor.graph)
        return;
    const VGuiPoint& s = cursor.startPoint;
    const VGuiPoint& c = cursor.currentPoint;
    const VGuiRect band(s.x < c.x ? s.x : c.x, s.y < c.y ? s.y : c.y, s.x > c.x ? s.x : c.x, s.y > c.y ? s.y : c.y);
    showOnly(cursor, new VGuiGfxRectangle(band, VGuiGraphCursorColour::Colour, kNoFill, VSTGUI::CLineStyle(), 1.0));
}

} // namespace

// --- Zoom in.

VGuiZoomInCursor::VGuiZoomInCursor(VGuiGraph* graph_) : VGuiGraphCursor(graph_) {}

void VGuiZoomInCursor::realize(VSTGUI::CDrawContext* context)
{
    realizeRubberBand(*this, context);
}

void VGuiZoomInCursor::endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled_)
{
    if (!graph || cancelled_)
        return;
    graph->zoomIn(start, end);
    graph->autoScale(false, false);
}

// --- Zoom out.

VGuiZoomOutCursor::VGuiZoomOutCursor(VGuiGraph* graph_) : VGuiGraphCursor(graph_) {}

void VGuiZoomOutCursor::realize(VSTGUI::CDrawContext* context)
{
    realizeRubberBand(*this, context);
}

void VGuiZoomOutCursor::endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled_)
{
    if (!graph || cancelled_)
        return;
    graph->zoomOut(start, end);
    graph->autoScale(false, false);
}

// --- Pan.

VGuiPanCursor::VGuiPanCursor(VGuiGraph* graph_) : VGuiGraphCursor(graph_) {}

// The shaft from the start to the pointer, then the two barbs of the head:
// 80 % along the shaft and 4 % of its length to either side. T maps a
// value t to t % of the shaft, R the same turned through a right angle.
void VGuiPanCursor::realize(VSTGUI::CDrawContext* context)
{
    if (!context || !graph)
        return;
    const VGuiPoint s = startPoint;
    const VGuiPoint c = currentPoint;
    VGuiCoOrdinateTransform t;
    t.realizeLineMapping(VGuiPoint(0.0, 0.0), c - s, 0.0, 100.0);
    VGuiCoOrdinateTransform r(t);
    r.rotate(kVGuiQuarterTurn);
    const VGuiPoint points[5] = {s, c, s + t.map(80.0) + r.map(4.0), c, s + t.map(80.0) + r.map(-4.0)};
    showOnly(*this, new VGuiGfxPolyline(points, 5, VGuiGraphCursorColour::Colour, kNoFill, VSTGUI::CLineStyle(), 1.0));
}

void VGuiPanCursor::endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled_)
{
    if (!graph || cancelled_)
        return;
    graph->pan(start, end);
    graph->autoScale(false, false);
}
