// The interactive cursor of a graph: the one element that a graph holds at
// a time to turn mouse drags into actions. It gets the graph's events after
// the free elements and the markers.
#pragma once

#include "vguicolour.h"
#include "vguigraphelement.h"

class VGuiGraphPlot;

class VGuiGraphCursor : public VGuiGraphElement
{
public:
    // An element of graph; it does not make itself the graph's cursor
    // (VGuiGraph::graphCursor does).
    explicit VGuiGraphCursor(VGuiGraph* graph);
    // Detaches from the graph first.
    ~VGuiGraphCursor() override;

    // Draws the group while the cursor is shown.
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Does nothing.
    void realize(VSTGUI::CDrawContext* context) override;
    void registerGraph(VGuiGraph* graph) override;

    // Drag hooks; nothing in the base.
    virtual void moveAction(const VGuiPoint& pointer);
    virtual void beginAction(const VGuiPoint& start);
    virtual void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled);
    // The graph replaced oldPlot by newPlot (null: removed it).
    virtual void notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot);
    // The graph replaced an axis.
    virtual void notifyAxesChanged();
    // The data set the cursor follows: -1 in the base.
    virtual int focusId() const;
    // The colour it follows it in: false in the base, colour untouched.
    virtual bool focusColour(VGuiColour& colour) const;

    // Shows or hides the cursor's graphics (not the element's visible flag).
    void visible(bool show);
    void cancel();

    VGuiPoint startPoint;
    VGuiPoint currentPoint;
    bool shown;
    bool cancelled;
    bool dragging;
    bool doubleClicked;
};
