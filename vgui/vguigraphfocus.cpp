#include "vguigraphfocus.h"

#include "vguigraphplot.h"

// A plot can take the focus when it is shown and lets the focus stop on it.
static bool canTakeFocus(const VGuiGraphPlot* plot)
{
    return plot && plot->visible_ && plot->focusable;
}

// One step forward or backward along the plots, across the list's ends: the
// sentinel between the last plot and the first is stepped over. Null only on
// an empty list.
static VGuiGraphPlot* step(VGuiGraphPlotListIter& iterator, bool forward)
{
    VGuiGraphPlot* plot = forward ? iterator.next() : iterator.prev();
    if (!plot)
        plot = forward ? iterator.next() : iterator.prev();
    return plot;
}

// The number of plots in the list the iterator walks.
static int64_t plotCount(const VGuiGraphPlotListIter& iterator)
{
    const OsiList* list = iterator.list();
    return list ? list->count() : 0;
}

VGuiGraphFocus::VGuiGraphFocus(VGuiGraphPlotList& plots) : currentPlot(nullptr), iterator(plots, true)
{
    currentPlot = iterator.first();
}

VGuiGraphFocus::VGuiGraphFocus(const VGuiGraphFocus& other) : currentPlot(other.currentPlot), iterator(other.iterator)
{
}

// The iterator leaves its node as it is destroyed.
VGuiGraphFocus::~VGuiGraphFocus() {}

void VGuiGraphFocus::update()
{
    VGuiGraphPlot* plot = iterator.item();
    if (!plot)
        plot = iterator.first();
    if (!plot) {
        currentPlot = nullptr;
        return;
    }
    if (canTakeFocus(plot))
        currentPlot = plot;
    else
        nextData();
}

// Both directions of the step: find a plot that can take the focus, from
// the one under the iterator (or the list's end when there is none), ask it
// for its next set (its first when the search moved to it), and failing that ask the plots that follow it, the last
// of them being the plot itself, for their first set. Every search takes at
// most as many steps as there are plots, so it ends on any list.
static VGuiGraphData* stepData(VGuiGraphPlotListIter& iterator, VGuiGraphPlot*& currentPlot, bool forward)
{
    const int64_t n = plotCount(iterator);
    VGuiGraphPlot* plot = iterator.item();
    if (!plot)
        plot = forward ? iterator.first() : iterator.last();

    int64_t steps = 0;
    while (plot && !canTakeFocus(plot) && steps < n) {
        plot = step(iterator, forward);
        ++steps;
    }
    if (!canTakeFocus(plot)) {
        currentPlot = nullptr;
        return nullptr;
    }
    currentPlot = plot;
    // A focus that had to move off a plot which could not take it has
    // arrived at a new plot: that plot's first (or, backwards, last) set is
    // the next one. Asking it for the set after its focused one would skip
    // a plot of one set.
    VGuiGraphData* data;
    if (steps > 0)
        data = forward ? plot->focusFirst() : plot->focusLast();
    else
        data = forward ? plot->focusNext() : plot->focusPrev();
    if (data)
        return data;

    for (int64_t i = 0; i < n; ++i) {
        plot = step(iterator, forward);
        if (!plot)
            break;
        if (!canTakeFocus(plot))
            continue;
        currentPlot = plot;
        if (VGuiGraphData* data = forward ? plot->focusFirst() : plot->focusLast())
            return data;
    }
    return nullptr;
}

VGuiGraphData* VGuiGraphFocus::nextData() const
{
    return stepData(iterator, currentPlot, true);
}

VGuiGraphData* VGuiGraphFocus::prevData() const
{
    return stepData(iterator, currentPlot, false);
}

// The end search of firstData and lastData: from the list's first plot
// forward, or from its last backward, to the first plot that can take the
// focus, which then gives its first or last set. The iterator stays on that
// plot.
static VGuiGraphData* endData(VGuiGraphPlotListIter& iterator, VGuiGraphPlot*& currentPlot, bool forward)
{
    const int64_t n = plotCount(iterator);
    VGuiGraphPlot* plot = forward ? iterator.first() : iterator.last();
    for (int64_t i = 0; plot && i < n; ++i) {
        if (canTakeFocus(plot)) {
            currentPlot = plot;
            return forward ? plot->focusFirst() : plot->focusLast();
        }
        plot = step(iterator, forward);
    }
    currentPlot = nullptr;
    return nullptr;
}

VGuiGraphData* VGuiGraphFocus::firstData() const
{
    return endData(iterator, currentPlot, true);
}

VGuiGraphData* VGuiGraphFocus::lastData() const
{
    return endData(iterator, currentPlot, false);
}

// A plot that cannot take the focus gives no data set, also when no other
// plot can take it either.
VGuiGraphData* VGuiGraphFocus::data() const
{
    VGuiGraphPlot* plot = iterator.item();
    if (!plot) {
        currentPlot = nullptr;
        return nullptr;
    }
    if (!canTakeFocus(plot)) {
        nextData();
        plot = iterator.item();
        if (!canTakeFocus(plot)) {
            currentPlot = nullptr;
            return nullptr;
        }
    }
    currentPlot = plot;
    return plot->focus();
}

VGuiGraphPlot* VGuiGraphFocus::plot() const
{
    VGuiGraphPlot* plot = iterator.item();
    currentPlot = canTakeFocus(plot) ? plot : nullptr;
    return currentPlot;
}

//------------------------------------------------------------------------------

GuiIntegralCursorMultiplier::GuiIntegralCursorMultiplier() : factor(1.0), unit(), hasUnit(false) {}

GuiIntegralCursorMultiplier::GuiIntegralCursorMultiplier(double factor, bool hasUnit)
    : factor(factor), unit(), hasUnit(hasUnit)
{
}

GuiIntegralCursorMultiplier::GuiIntegralCursorMultiplier(double factor, const OsiCompositeUnitLabel& unit)
    : factor(factor), unit(unit), hasUnit(true)
{
}
