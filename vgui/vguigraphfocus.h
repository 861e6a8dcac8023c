// The focus of a graph's data cursors: which plot, and through the plot
// which data set, they read. And the multiplier that scales the readings
// of integral cursors and markers.
#pragma once

#include "counitlabel.h"
#include "vguigraphelement.h"

class VGuiGraphData;

// Walks the graph's plot list; a plot can take the focus when it is visible
// and focusable. The operations are const but move the iterator. The focus
// holds no references: a plot that leaves the list moves the iterator off
// its node first.
class VGuiGraphFocus
{
public:
    // On the first plot of plots.
    explicit VGuiGraphFocus(VGuiGraphPlotList& plots);
    // On the same list and node.
    VGuiGraphFocus(const VGuiGraphFocus& other);
    VGuiGraphFocus& operator=(const VGuiGraphFocus&) = delete;
    virtual ~VGuiGraphFocus();

    // Re-synchronises after the plot list changed.
    void update();
    // Steps to the next or previous data set, across plots.
    VGuiGraphData* nextData() const;
    VGuiGraphData* prevData() const;
    // The first data set of the first plot that can take the focus, or the
    // last of the last.
    VGuiGraphData* firstData() const;
    VGuiGraphData* lastData() const;
    // The focused data set.
    VGuiGraphData* data() const;
    // The plot under the iterator when it can take the focus, else null.
    VGuiGraphPlot* plot() const;

    mutable VGuiGraphPlot* currentPlot;
    mutable VGuiGraphPlotListIter iterator;
};

class GuiIntegralCursorMultiplier
{
public:
    // Factor 1, no unit.
    GuiIntegralCursorMultiplier();
    GuiIntegralCursorMultiplier(double factor, bool hasUnit);
    GuiIntegralCursorMultiplier(double factor, const OsiCompositeUnitLabel& unit);
    GuiIntegralCursorMultiplier(const GuiIntegralCursorMultiplier& other) = default;
    GuiIntegralCursorMultiplier& operator=(const GuiIntegralCursorMultiplier& other) = default;
    virtual ~GuiIntegralCursorMultiplier() = default;

    double factor;              // multiplies the integral sum
    OsiCompositeUnitLabel unit; // shown with the scaled sum
    bool hasUnit;
};
