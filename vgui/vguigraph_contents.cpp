// What a graph shows: plots, markers, free elements, the cursor and the
// axes, taken, found, replaced and given up; and the focus of the data
// cursors on the plots.
#include "vguigraph.h"

namespace {

// The node of list that holds item, or null.
OsiListNode* nodeOf(const OsiList& list, const void* item)
{
    for (OsiListNode* node = list.firstNode(); node != list.sentinel(); node = node->next)
        if (node->item == item)
            return node;
    return nullptr;
}

template <class Item, class Iter, class List>
Item* withId(const List& list, int id)
{
    Iter iter(list);
    for (Item* item = iter.first(); item; item = iter.next())
        if (item->id == id)
            return item;
    return nullptr;
}

} // namespace

// --- Plots.

void VGuiGraph::addPlot(VGuiGraphPlot* plot, bool updateRange)
{
    if (!plot)
        return;
    take(plot);
    plots.insert(plot);
    focus_.update();
    UpdateBracket bracket(*this);
    if (autoScaling || updateRange)
        updateGraphRange(plot, false, false, false);
    realize(plot);
}

void VGuiGraph::removePlot(VGuiGraphPlot* plot, bool updateRange)
{
    if (!plot || !plots.remove(plot))
        return;
    plot->registerGraph(nullptr);
    UpdateBracket bracket(*this);
    focus_.update();
    notifyPlotReplaced(nullptr, plot, updateRange);
    invalidateExtent(plot->extent);
    plot->release();
}

// The new plot takes the old one's node, so it keeps its place in the list
// (and the focus, when it stood there, stays on it).
void VGuiGraph::replacePlot(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot, bool updateRange)
{
    OsiListNode* node = oldPlot ? nodeOf(plots, oldPlot) : nullptr;
    if (!node)
        return;
    if (newPlot)
    {
        newPlot->addRef();
        node->item = newPlot;
    }
    else
        static_cast<OsiList&>(plots).remove(node);
    oldPlot->registerGraph(nullptr);
    if (newPlot)
        newPlot->registerGraph(this);
    UpdateBracket bracket(*this);
    focus_.update();
    notifyPlotReplaced(newPlot, oldPlot, updateRange);
    invalidateExtent(oldPlot->extent);
    if (newPlot)
        realize(newPlot);
    oldPlot->release();
}

// Gives up every plot without redrawing, finding the range or moving the
// focus (the list moves the focus off each removed node). Each plot is
// detached, so one that the caller still holds names no graph.
void VGuiGraph::removeAllPlots()
{
    UpdateBracket bracket(*this);
    while (VGuiGraphPlot* plot = plots.removeFirst())
        giveUp(plot);
}

VGuiGraphPlot* VGuiGraph::plotWithId(int id)
{
    return withId<VGuiGraphPlot, VGuiGraphPlotListIter>(plots, id);
}

void VGuiGraph::notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot, bool updateRange)
{
    VGuiGraphMarkerListIter iter(markers);
    for (VGuiGraphMarker* marker = iter.first(); marker; marker = iter.next())
        marker->notifyPlotReplaced(newPlot, oldPlot);
    if (cursor)
        cursor->notifyPlotReplaced(newPlot, oldPlot);
    if (autoScaling || updateRange)
    {
        if (newPlot)
            updateGraphRange(newPlot, false, false, false);
        else
            findGraphRange(false, false, false);
    }
}

// --- Focus.

void VGuiGraph::focus(VGuiGraphPlot*& plot, VGuiGraphData*& data, VGuiGraphFocusOperation operation) const
{
    switch (operation)
    {
    case kFocusCurrent:
        data = focus_.data();
        break;
    case kFocusNext:
        data = focus_.nextData();
        break;
    case kFocusPrevious:
        data = focus_.prevData();
        break;
    default:
        return;
    }
    plot = focus_.plot();
}

void VGuiGraph::currentFocus(VGuiGraphPlot*& plot, VGuiGraphData*& data) const
{
    focus(plot, data, kFocusCurrent);
}

void VGuiGraph::nextFocus(VGuiGraphPlot*& plot, VGuiGraphData*& data) const
{
    focus(plot, data, kFocusNext);
}

void VGuiGraph::prevFocus(VGuiGraphPlot*& plot, VGuiGraphData*& data) const
{
    focus(plot, data, kFocusPrevious);
}

// --- Markers.

void VGuiGraph::addMarker(VGuiGraphMarker* marker)
{
    if (!marker)
        return;
    take(marker);
    markers.append(marker);
    realize(marker);
}

// The most recently added marker whose text box holds the point.
void VGuiGraph::removeMarker(const VGuiPoint& point)
{
    VGuiGraphMarkerListIter iter(markers);
    for (VGuiGraphMarker* marker = iter.last(); marker; marker = iter.prev())
    {
        if (!marker->contains(point))
            continue;
        UpdateBracket bracket(*this);
        markers.remove(marker);
        invalidateExtent(marker->extent);
        giveUp(marker);
        return;
    }
}

VGuiGraphMarker* VGuiGraph::markerWithId(int id)
{
    return withId<VGuiGraphMarker, VGuiGraphMarkerListIter>(markers, id);
}

// --- Free elements.

void VGuiGraph::addElement(VGuiGraphElement* element)
{
    if (!element)
        return;
    take(element);
    elements.insert(element);
    if (opened)
    {
        UpdateBracket bracket(*this);
        realize(element);
    }
}

bool VGuiGraph::removeElement(VGuiGraphElement* element)
{
    if (!element || !elements.remove(element))
        return false;
    element->registerGraph(nullptr);
    UpdateBracket bracket(*this);
    invalidateExtent(element->extent);
    element->release();
    return true;
}

VGuiGraphElement* VGuiGraph::elementWithId(int id)
{
    return withId<VGuiGraphElement, VGuiGraphElementListIter>(elements, id);
}

void VGuiGraph::isActive(VGuiGraphElement* element, bool on)
{
    if (!element || element->visible_ == on)
        return;
    element->visible_ = on;
    UpdateBracket bracket(*this);
    if (on)
        realize(element);
    else
        invalidateExtent(element->extent);
}

// --- Cursor.

// Setting the cursor the graph holds already changes nothing.
void VGuiGraph::graphCursor(VGuiGraphCursor* newCursor)
{
    if (newCursor == cursor)
        return;
    VGuiGraphCursor* old = cursor;
    cursor = nullptr;
    if (old)
        giveUp(old);
    cursor = newCursor;
    if (newCursor)
        take(newCursor);
}

// --- Axes.

void VGuiGraph::replaceAxis(VGuiGraphAxis** slot, VGuiGraphAxis* axis, VGuiGraphGrid* grid,
                            VGuiGraphChanges axisChanges, bool withLabels)
{
    if (!slot || *slot == axis)
        return;
    UpdateBracket bracket(*this);
    VGuiGraphAxis* old = *slot;
    if (axis)
    {
        if (old)
            axis->copyAttributes(*old, withLabels);
        axis->grid(grid);
        axis->properties(axisProperties_);
        axis->addRef();
    }
    *slot = axis;
    changes |= axisChanges;
    if (cursor)
        cursor->notifyAxesChanged();
    if (old)
    {
        invalidateExtent(old->extent);
        old->release();
    }
}
