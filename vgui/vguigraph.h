// The graph engine: everything a graph shows (three axes, two grids,
// plots, markers, free elements and at most one cursor), its data range,
// and the redraw of what changed into an offscreen bitmap, which the
// hosting view copies to the screen.
//
// Mutators do not draw. They record what changed (changes), queue elements
// to be realized and widen the dirty rectangle. When the outermost update
// bracket closes, the graph realizes what is pending, redraws the dirty
// rectangle into the offscreen bitmap and reports that rectangle to its
// owner. A change made outside any bracket is drawn at once.
//
// The class is written in several units: vguigraph.cpp (data model and
// update cycle), vguigraph_range.cpp (range and auto-scaling),
// vguigraph_contents.cpp (plots, markers, free elements, cursor, axes, the
// focus operations) and vguigraph_nav.cpp (mapping, clipping, zoom, pan and
// event dispatch). Single-threaded: the user-interface thread only.
#pragma once

#include <cstdint>

#include "coref.h"
#include "string_ext.h"
#include "vguigraphaxis.h"
#include "vguigraphcursor.h"
#include "vguigraphelement.h"
#include "vguigraphfocus.h"
#include "vguigraphgrid.h"
#include "vguigraphmarker.h"
#include "vguigraphplot.h"
#include "vguigraphproperties.h"
#include "vguirect.h"
#include "vstgui/vstgui.h"

// How range finding may move the range: an int bit set.
typedef int VGuiGraphAutoScaleMode;
enum
{
    kAutoScaleGrowX = 1,
    kAutoScaleGrowY = 2,
    kAutoScaleGrowZ = 4,
    kAutoScaleShrinkX = 8,
    kAutoScaleShrinkY = 16,
    kAutoScaleShrinkZ = 32,
    kAutoScaleKeepMode = 64 // given to a zoomAll form: keep the graph's mode
};

typedef int VGuiGraphFocusOperation;
enum
{
    kFocusCurrent = 0,
    kFocusNext = 1,
    kFocusPrevious = 2
};

typedef void (*VGuiGraphOwnerCallback)(void* data, const VGuiRect& invalid);

class VGuiGraph : public OsiReferenceCount
{
public:
    // Takes ownership of multiplier (null allowed). Default grid, axis,
    // frame and marker properties, two grids sharing the grid properties,
    // no axes (the concrete graph adds them). Closed and invisible.
    explicit VGuiGraph(GuiIntegralCursorMultiplier* multiplier);
    VGuiGraph(const VGuiGraph& other);
    VGuiGraph& operator=(const VGuiGraph&) = delete;
    // Gives up every element it holds.
    ~VGuiGraph() override;

    // --- Frame layout and drawing, by the concrete graph.
    virtual void realizeFrame(VSTGUI::CDrawContext* context) = 0;
    virtual void drawBackground(VSTGUI::CDrawContext* context, const VGuiRect& update) const = 0;
    virtual void drawFrame(VSTGUI::CDrawContext* context, const VGuiRect& update) const = 0;
    // Axes, background, grids, visible plots, frame, visible markers,
    // visible free elements, the visible cursor.
    virtual void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const;
    // A new graph with one reference, owned by the caller.
    virtual VGuiGraph* copy() const = 0;

    // --- Opening and update brackets.
    // False when open already.
    bool open();
    void beginUpdate();
    // Closing the outermost bracket redraws; at depth 0 it is ignored.
    void endUpdate();

    // --- Recording changes.
    void signalChanges(VGuiGraphChanges changes);
    // Queues an element for realizing (once, and only while open).
    void realize(VGuiGraphElement* element);
    void invalidateExtent(const VGuiRect& r);
    void invalidateFrame();
    void invalidateMarkers();
    void updateState(VGuiGfxState state, const VGuiPoint& point);

    // --- Realizing and drawing.
    // Realizes the pending changes; nothing without a context.
    void realize(VSTGUI::CDrawContext* context);
    double realizeAxis(VSTGUI::CDrawContext* context, VGuiGraphAxis* axis, double maximum, double minimum,
                       double minimumPositive);
    void realizePlots(VSTGUI::CDrawContext* context);
    void realizeMarkers(VSTGUI::CDrawContext* context);
    // The redraw run by the outermost endUpdate.
    void graphUpdate();
    // Copies the offscreen bitmap into context at r.
    bool paint(VSTGUI::CDrawContext* context, const VGuiRect& r) const;
    // The graph's area in view coordinates, and a new offscreen bitmap.
    void extent(const VGuiRect& r, VSTGUI::CView* view);
    const VGuiRect& extent() const { return extent_; }

    // --- Shared properties (null allowed).
    void gridProperties(VGuiGraphGridProperties* properties);
    void axisProperties(VGuiGraphAxisProperties* properties);
    void frameProperties(VGuiGraphFrameProperties* properties);
    void markerProperties(VGuiGraphMarkerProperties* properties);
    VGuiGraphGridProperties* gridProperties() const { return gridProperties_; }
    VGuiGraphAxisProperties* axisProperties() const { return axisProperties_; }
    VGuiGraphFrameProperties* frameProperties() const { return frameProperties_; }
    VGuiGraphMarkerProperties* markerProperties() const { return markerProperties_; }
    // Takes ownership; the old multiplier is deleted (given the one it
    // holds, nothing changes).
    void integralCursorMultiplier(GuiIntegralCursorMultiplier* multiplier);

    // --- Range and auto-scaling.
    void maximum(const VGuiGraphPoint& p);
    void minimum(const VGuiGraphPoint& p);
    void range(const VGuiGraphPoint& maximum, const VGuiGraphPoint& minimum, const VGuiGraphPoint& minimumPositive);
    void minimumPositive(const VGuiGraphPoint& p);
    void rotation(const VGuiGraphPoint& p);
    const VGuiGraphPoint& maximum() const { return maximum_; }
    const VGuiGraphPoint& minimum() const { return minimum_; }
    const VGuiGraphPoint& minimumPositive() const { return minimumPositive_; }
    const VGuiGraphPoint& rotation() const { return rotation_; }
    void autoScale(bool on, bool findRange);
    void zoomAll(VGuiGraphAutoScaleMode mode, double xSpan, double ySpan, double zSpan);
    void zoomAllX(VGuiGraphAutoScaleMode mode, double span);
    void zoomAllY(VGuiGraphAutoScaleMode mode, double span);
    void zoomAllZ(VGuiGraphAutoScaleMode mode, double span);
    void findGraphRange(bool fixX, bool fixY, bool fixZ);
    void updateGraphRange(VGuiGraphPlot* plot, bool fixX, bool fixY, bool fixZ);
    void updateExcludeChanges(const VGuiGraphPoint& oldMaximum, const VGuiGraphPoint& oldMinimum, bool fixX, bool fixY,
                              bool fixZ);
    void updateScaleChanges(const VGuiGraphPoint& oldMaximum, const VGuiGraphPoint& oldMinimum);
    void updateDecibelSpan();

    // --- Contents.
    void addPlot(VGuiGraphPlot* plot, bool updateRange);
    void removePlot(VGuiGraphPlot* plot, bool updateRange);
    void replacePlot(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot, bool updateRange);
    // Gives up every plot (each is detached), with no redraw, no range
    // finding and no focus update.
    void removeAllPlots();
    VGuiGraphPlot* plotWithId(int id);
    void notifyPlotReplaced(VGuiGraphPlot* newPlot, VGuiGraphPlot* oldPlot, bool updateRange);
    void focus(VGuiGraphPlot*& plot, VGuiGraphData*& data, VGuiGraphFocusOperation operation) const;
    void currentFocus(VGuiGraphPlot*& plot, VGuiGraphData*& data) const;
    void nextFocus(VGuiGraphPlot*& plot, VGuiGraphData*& data) const;
    void prevFocus(VGuiGraphPlot*& plot, VGuiGraphData*& data) const;
    void addMarker(VGuiGraphMarker* marker);
    void removeMarker(const VGuiPoint& point);
    VGuiGraphMarker* markerWithId(int id);
    void addElement(VGuiGraphElement* element);
    bool removeElement(VGuiGraphElement* element);
    VGuiGraphElement* elementWithId(int id);
    void isActive(VGuiGraphElement* element, bool on);
    // Gives up the old cursor and takes the new one (null allowed); the
    // cursor the graph holds already changes nothing.
    void graphCursor(VGuiGraphCursor* cursor);
    void replaceAxis(VGuiGraphAxis** slot, VGuiGraphAxis* axis, VGuiGraphGrid* grid, VGuiGraphChanges changes,
                     bool withLabels);

    // --- Mapping, clipping, zoom and pan.
    void map(VGuiPoint& pixel, const VGuiGraphPoint& p, bool force) const;
    void inverseMap(VGuiGraphPoint& p, const VGuiPoint& pixel) const;
    bool visible(const VGuiGraphPoint& p) const;
    bool visible(const VGuiGraphAxis* axis, double value) const;
    bool clip(VGuiGraphPoint& a, VGuiGraphPoint& b) const;
    bool clip(const VGuiGraphAxis* axis, double& a1, double& a2, double& a3, double& b1, double& b2,
              double& b3) const;
    // Zoom in and out: nothing changes on a frame without width or height.
    void zoomIn(const VGuiPoint& a, const VGuiPoint& b);
    void zoomOut(const VGuiPoint& a, const VGuiPoint& b);
    void pan(const VGuiPoint& from, const VGuiPoint& to);

    // --- Events: true when every receiver let the event go on.
    bool onKeyDownEvent(VstKeyCode& key, VSTGUI::CView* view);
    bool onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view);
    bool onMouseDownEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view);
    bool onMouseUpEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view);
    bool onMouseMovedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view);
    bool onMouseEnteredEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view);
    bool onMouseExitedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, VSTGUI::CView* view);
    bool onMouseCancelledEvent(VSTGUI::CView* view);
    bool onMouseWheelEvent(VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                           const VSTGUI::CButtonState& buttons, VSTGUI::CView* view);
    // Free elements, then markers, then the cursor, each with a reference.
    void queueEventObjects(VGuiGraphElementQueue& queue) const;

    // --- Fields, in the design's order.
    string_ext<char> name;
    VSTGUI::COffscreenContext* offscreen; // one VSTGUI reference
    VGuiRect extent_;                     // in the hosting view's coordinates
    VGuiRect frame;                       // the plot area inside the axes
    VGuiRect dirty;                       // to redraw at the next update; all zero: empty
    VGuiGraphPlotList plots;              // newest first
    VGuiGraphMarkerList markers;          // oldest first
    VGuiGraphElementList elements;        // free elements, newest first
    VGuiGraphElementQueue realizeQueue;   // waiting to be realized
    VGuiGraphOwnerCallback ownerCallback; // told the rectangle redrawn
    void* ownerData;
    VGuiGraphGridProperties* gridProperties_;     // counted
    VGuiGraphAxisProperties* axisProperties_;     // counted
    VGuiGraphFrameProperties* frameProperties_;   // counted
    VGuiGraphMarkerProperties* markerProperties_; // counted
    VGuiGraphGrid* xGrid;                         // counted
    VGuiGraphGrid* yGrid;
    VGuiGraphAxis* xAxis; // counted; any may be null
    VGuiGraphAxis* yAxis;
    VGuiGraphAxis* zAxis;
    VGuiGraphPoint maximum_;
    VGuiGraphPoint minimum_;
    VGuiGraphPoint rotation_; // kept for callers; nothing reads it
    VGuiGraphPoint minimumPositive_;
    VGuiPoint origin;       // pixel point from which the axes map values
    VGuiGraphFocus focus_;  // current plot and data set
    VGuiGraphCursor* cursor; // counted; may be null
    VGuiGfxState pointerState;
    VGuiPoint pointer;
    GuiIntegralCursorMultiplier* multiplier; // owned; may be null
    VGuiGraphAutoScaleMode autoScaleMode;
    int rangeMask; // bits 1, 2, 4: components left out of range finding
    VGuiGraphChanges changes;
    bool showGrids;
    bool visible_;
    bool suspended;
    bool opened;
    bool autoScaling;
    uint64_t updateDepth;

protected:
    // An update bracket for the length of a scope.
    class UpdateBracket
    {
    public:
        explicit UpdateBracket(VGuiGraph& graph) : graph(graph) { graph.beginUpdate(); }
        ~UpdateBracket() { graph.endUpdate(); }
        UpdateBracket(const UpdateBracket&) = delete;
        UpdateBracket& operator=(const UpdateBracket&) = delete;

    private:
        VGuiGraph& graph;
    };

    // ORs into changes the bit of every present axis whose component of
    // maximum or of minimum differs (exactly) from the old one.
    void flagChangedAxes(const VGuiGraphPoint& oldMaximum, const VGuiGraphPoint& oldMinimum);
    // Taking an element: one reference and the registration of this graph.
    void take(VGuiGraphElement* element);
    // Giving it up: null registered, then the reference released.
    void giveUp(VGuiGraphElement* element);

private:
    // Hands a pointer state to every visible free element; the area they
    // ask to redraw (empty when none changed).
    VGuiRect stateToElements(VGuiGfxState state, const VGuiPoint& point);
    // Zoom about, or into, the rectangle from a to b.
    void zoom(const VGuiPoint& a, const VGuiPoint& b, bool in);
    // Stores a range found by zoom or pan, inside a bracket.
    void navigateTo(const VGuiGraphPoint& newMaximum, const VGuiGraphPoint& newMinimum);
};
