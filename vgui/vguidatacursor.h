// The data cursors: while the left button is held, a data cursor follows
// the data set of the graph's focused plot, finds the sample under the
// pointer (snapping to the nearest sample or interpolating between two),
// marks it with a crosshair and reports a reading to its receivers. The
// sample found when the drag begins is the anchor of the two-point
// readings. A data set without points counts as no data set: the search
// then keeps the displayed point and reports nothing.
#pragma once

#include "vguigraphcursor.h"
#include "vguigraphelement.h"
#include "vguigraphplot.h"

class VGuiDataCursorBase : public VGuiGraphCursor
{
public:
    // Takes the graph's current focus (none with a null graph).
    VGuiDataCursorBase(VGuiGraph* graph, bool interpolate);
    // Releases the data set.
    ~VGuiDataCursorBase() override;

    // Crosshairs at the anchor (when showAnchor) and at the displayed point.
    void realize(VSTGUI::CDrawContext* context) override;
    // Escape cancels; Tab moves the focus to the previous data set,
    // Shift+Tab to the next.
    bool onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view) override;
    bool onMouseDownEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                          VSTGUI::CView* view) override;
    bool onMouseUpEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                        VSTGUI::CView* view) override;
    bool onMouseMovedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                           VSTGUI::CView* view) override;
    // Follows the data set of newPlot when the cursor follows oldPlot.
    void notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot) override;
    // The followed data set's id, -1 without one.
    int focusId() const override;
    // The line colour of the followed plot; false without one.
    bool focusColour(VGuiColour& colour) const override;

    // The search: finds the sample under pointer from the current index,
    // sets the anchor when asked, and reports the outcome.
    virtual void findDataPoint(const VGuiPoint& pointer, bool setAnchor);
    // The outcome of every search: the pointer, the cursor's and the
    // anchor's graph points, the data set's id, the cursor's index and
    // whether the found point differs from the displayed one.
    virtual void notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor,
                                                VGuiGraphPoint& anchor, int dataId, int index, bool changed) = 0;

    // Moves to the graph's next (or previous) data set and searches again at
    // the current point.
    void changeFocus(bool next);
    // Interpolates in pixels between samples i and i + 1 (the last two when
    // i is the last); computes fraction from pixelX when computeFraction,
    // else places out by fraction. Without a graph or samples nothing
    // changes.
    void interpolateDataPoint(double pixelX, int i, VGuiPoint& out, VGuiGraphPoint& outGraph, double& fraction,
                              bool computeFraction);

    bool interpolate;
    bool showAnchor;
    int index;             // the cursor's sample (interpolating: its segment's start); the next search starts here
    int anchorIndex;       // the anchor's sample
    double anchorFraction; // the anchor between anchorIndex and the next sample, in pixels
    VGuiPoint displayedPoint;
    VGuiPoint anchorPoint;
    VGuiPoint foundPoint;
    VGuiGraphData* data; // one reference held; null for none
    VGuiGraphPlot* plot; // not counted; checked against the graph's plots before use

protected:
    // The followed plot while the graph still holds it, else null.
    VGuiGraphPlot* livePlot() const;
    // Follows plot and its data set (the new one referenced before the old
    // one is released); the indexes are brought into the new set.
    void follow(VGuiGraphPlot* plot, VGuiGraphData* data);
    // The arm of a crosshair: 6 points in pixels, truncated toward zero;
    // false when it is not a number of pixels.
    static bool crosshairArm(int32_t& size);
    // Appends a crosshair at p.
    void appendCrosshair(const VGuiPoint& p, int size);
    // Appends an open polyline through points in the cursor colour, without
    // fill, in the default line style, one pixel wide.
    void appendMark(const VGuiPoint* points, int count);
};

// Reports the sample under the cursor when it changes.
class VGuiDataCursor : public VGuiDataCursorBase
{
public:
    VGuiDataCursor(VGuiGraph* graph, bool interpolate, bool showAnchor);
    void notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor, VGuiGraphPoint& anchor,
                                        int dataId, int index, bool changed) override;
};

typedef int VGuiConstrainedDataCursorMode;
enum
{
    kConstrainedVertical = 0,
    kConstrainedHorizontal = 1 // any other value is vertical
};

// Holds the drag to a horizontal or vertical line through the anchor.
class VGuiConstrainedDataCursor : public VGuiDataCursor
{
public:
    VGuiConstrainedDataCursor(VGuiGraph* graph, bool interpolate, bool followPointer,
                              VGuiConstrainedDataCursorMode mode);
    void findDataPoint(const VGuiPoint& pointer, bool setAnchor) override;

    VGuiConstrainedDataCursorMode mode;
    VGuiPoint lastPointer;
    bool followPointer; // a reading at every new pointer position
};

// Also marks up to nine harmonics of the sample under the cursor; the keys
// 2 to 9 and 0 select harmonics 2 to 10 while they are held.
class VGuiHarmonicDataCursor : public VGuiDataCursorBase
{
public:
    explicit VGuiHarmonicDataCursor(VGuiGraph* graph);
    ~VGuiHarmonicDataCursor() override;
    VGuiHarmonicDataCursor(const VGuiHarmonicDataCursor&) = delete;
    VGuiHarmonicDataCursor& operator=(const VGuiHarmonicDataCursor&) = delete;

    void realize(VSTGUI::CDrawContext* context) override;
    bool onKeyDownEvent(VstKeyCode& key, VSTGUI::CView* view) override;
    bool onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view) override;
    void notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor, VGuiGraphPoint& anchor,
                                        int dataId, int index, bool changed) override;

    VGuiPoint* harmonicPoints;           // owned, maximum entries; entry 0 the fundamental
    VGuiGraphPoint* harmonicGraphPoints; // owned, maximum entries
    int selected;                        // the entry the reading reports
    int count;                           // entries the last search filled
    int maximum;                         // 10
};

// Reports the integral between the anchor and the cursor.
class VGuiIntegralDataCursor : public VGuiDataCursorBase
{
public:
    explicit VGuiIntegralDataCursor(VGuiGraph* graph);
    void notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor, VGuiGraphPoint& anchor,
                                        int dataId, int index, bool changed) override;
    void notifyAxesChanged() override;
};

// Reports the anchor and the cursor for their difference.
class VGuiDifferentialDataCursor : public VGuiDataCursorBase
{
public:
    explicit VGuiDifferentialDataCursor(VGuiGraph* graph);
    void notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor, VGuiGraphPoint& anchor,
                                        int dataId, int index, bool changed) override;
    void notifyAxesChanged() override;
};
