// The cursor base: the left-button drag with Escape to cancel, its graphics
// shown and hidden through its graph, position messages, and the hooks that
// the cursor kinds override.
#include "vguigraphcursor.h"

#include "vguigraph.h"

// A constant initialiser (the colour's constructor is constexpr): the value
// is in place before any unit's dynamic initialiser can set it.
VGuiColour VGuiGraphCursorColour::Colour = VGuiColour(192, 192, 192, 255);

bool vguiIsLeftButtonState(const VSTGUI::CButtonState& buttons)
{
    return (buttons & (VSTGUI::kLButton | VSTGUI::kMButton | VSTGUI::kRButton | VSTGUI::kButton4 |
                       VSTGUI::kButton5)) == VSTGUI::kLButton;
}

VGuiGraphCursor::VGuiGraphCursor(VGuiGraph* graph_)
    : VGuiGraphElement(graph_), shown(false), cancelled(false), dragging(false), doubleClicked(false)
{
}

VGuiGraphCursor::~VGuiGraphCursor()
{
    registerGraph(nullptr);
}

void VGuiGraphCursor::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    if (shown && context)
        group.draw(context, update);
}

void VGuiGraphCursor::realize(VSTGUI::CDrawContext*) {}

void VGuiGraphCursor::registerGraph(VGuiGraph* graph_)
{
    VGuiGraphElement::registerGraph(graph_);
}

// A press with the double-click bit only marks the double click: it starts
// no drag and leaves one in progress going. Any other left-button press
// starts a drag from the pointer (a drag in progress starts again from
// there, without its endAction).
bool VGuiGraphCursor::onMouseDownEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                       VSTGUI::CView*)
{
    if (buttons & VSTGUI::kDoubleClick)
    {
        doubleClicked = true;
        return true;
    }
    doubleClicked = false;
    if (vguiIsLeftButtonState(buttons))
    {
        dragging = true;
        cancelled = false;
        startPoint = VGuiPoint(where.x, where.y);
        currentPoint = startPoint;
        visible(true);
        beginAction(startPoint);
        if (notify)
            notifyDataCursorMsg(startPoint, -1);
    }
    return true;
}

// A left-button move follows the pointer whether or not the drag began
// here; moveAction sees every move.
bool VGuiGraphCursor::onMouseMovedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                        VSTGUI::CView*)
{
    const VGuiPoint pointer(where.x, where.y);
    if (vguiIsLeftButtonState(buttons))
    {
        currentPoint = pointer;
        if (shown)
            refresh();
    }
    if (notify)
        notifyDataCursorMsg(pointer, -1);
    moveAction(pointer);
    return true;
}

// The release ends the drag, except a release with the double-click bit
// and the one release that follows a double click.
bool VGuiGraphCursor::onMouseUpEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                     VSTGUI::CView*)
{
    if (!dragging)
        return true;
    if (buttons & VSTGUI::kDoubleClick)
    {
        doubleClicked = true;
        return true;
    }
    if (doubleClicked)
    {
        doubleClicked = false;
        return true;
    }
    currentPoint = VGuiPoint(where.x, where.y);
    if (notify)
        notifyDataCursorMsg(currentPoint, -1);
    endAction(startPoint, currentPoint, cancelled);
    visible(false);
    dragging = false;
    return true;
}

// Escape marks the drag cancelled; the drag still ends at the release.
bool VGuiGraphCursor::onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view)
{
    const bool result = VGuiGraphElement::onKeyUpEvent(key, view);
    if (graph && key.virt == VKEY_ESCAPE)
        cancelled = true;
    return result;
}

void VGuiGraphCursor::notifyDataCursorMsg(const VGuiPoint& pixel, int id) const
{
    callback.notifyDataCursorMsg(graph, precision(), pixel, id);
}

void VGuiGraphCursor::notifyDataCursorMsg(const VGuiGraphPoint& point, int id) const
{
    callback.notifyDataCursorMsg(graph, precision(), point, id);
}

void VGuiGraphCursor::moveAction(const VGuiPoint&) {}

void VGuiGraphCursor::beginAction(const VGuiPoint&) {}

void VGuiGraphCursor::endAction(const VGuiPoint&, const VGuiPoint&, bool) {}

void VGuiGraphCursor::notifyPlotReplaced(VGuiGraphPlot*, VGuiGraphPlot*) {}

void VGuiGraphCursor::notifyAxesChanged() {}

int VGuiGraphCursor::focusId() const
{
    return -1;
}

bool VGuiGraphCursor::focusColour(VGuiColour&) const
{
    return false;
}

// Redraws the area the graphics held, and realizes them anew when they are
// shown.
void VGuiGraphCursor::visible(bool show)
{
    if (!graph || shown == show)
        return;
    shown = show;
    VGuiGraph* g = graph;
    g->beginUpdate();
    g->invalidateExtent(extent);
    if (show)
        g->realize(this);
    g->endUpdate();
}

void VGuiGraphCursor::cancel()
{
    cancelled = true;
}
