// The cursor base: its graphics shown and hidden through its graph, and
// the hooks that the cursor kinds override.
#include "vguigraphcursor.h"

#include "vguigraph.h"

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
