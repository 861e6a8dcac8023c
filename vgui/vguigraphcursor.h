// The interactive cursor of a graph: the one element that a graph holds at
// a time to turn mouse drags into actions. It gets the graph's events after
// the free elements and the markers.
#pragma once

#include "vguicolour.h"
#include "vguigraphcursormsg.h"
#include "vguigraphelement.h"

class VGuiGraphPlot;

// The one colour in which every cursor draws its rubber bands, arrows and
// crosshairs. Constant-initialised, so that the global graph properties can
// set it from their palette while the module loads, whatever the order of
// the units' initialisers.
struct VGuiGraphCursorColour
{
    static VGuiColour Colour;
};

// A left-button state: of the five button bits exactly the left one, the
// modifier keys ignored.
bool vguiIsLeftButtonState(const VSTGUI::CButtonState& buttons);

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
    // The left-button drag: press starts it (not a double click), moves
    // follow it, the release ends it; Escape released marks it cancelled.
    // Each sends position messages when notify allows, and returns true.
    bool onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view) override;
    bool onMouseDownEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                          VSTGUI::CView* view) override;
    bool onMouseUpEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                        VSTGUI::CView* view) override;
    bool onMouseMovedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                           VSTGUI::CView* view) override;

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
    // One data message to the receivers: of the graph point under pixel
    // (nothing without a graph), or of point; with the element's precision.
    void notifyDataCursorMsg(const VGuiPoint& pixel, int id) const;
    void notifyDataCursorMsg(const VGuiGraphPoint& point, int id) const;

    VGuiGraphCursorCallback callback; // message suffix and the ring of receivers
    VGuiPoint startPoint;
    VGuiPoint currentPoint;
    bool shown;
    bool cancelled;
    bool dragging;
    bool doubleClicked;
};
