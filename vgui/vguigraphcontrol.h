// The graph control: the VSTGUI control that hosts a two-dimensional graph,
// paints its offscreen, forwards mouse, wheel and key events to it, follows
// its own size or its parent's, and previews a filter section applied to a
// data set while an adjusting cursor is dragged.
//
// Also here: the global looks every graph made by a control shares (the
// palette of 26 colour roles, a plot properties object per role, the grid,
// axis, frame and marker properties and the default fonts).
#pragma once

#include "counitlabel.h"
#include "coref.h"
#include "string_ext.h"
#include "vgui2dgraph.h"
#include "vguicolour.h"
#include "vguifiltersection.h"
#include "vguifont.h"
#include "vguigraphaxis.h"
#include "vguigraphproperties.h"
#include "vguilineplot.h"
#include "vstgui/vstgui.h"

class VGuiGraphGridProperties;
class VGuiGraphAxisProperties;

// --- Global palette and graph properties.

// The colour roles, indexed into the palette.
enum
{
    kVGuiPaletteWindowBackground = 0,
    kVGuiPaletteFrameBackground = 1,
    kVGuiPaletteFrameHighlight = 2,
    kVGuiPaletteFrameShadow = 3,
    kVGuiPaletteAxisTickMark = 4,
    kVGuiPaletteAxisText = 5,
    kVGuiPaletteAxisGrid = 6,
    kVGuiPaletteTipsText = 7,
    kVGuiPaletteTipsFace = 8,
    kVGuiPaletteTipsOutline = 9,
    kVGuiPaletteMarkerText = 10,
    kVGuiPaletteMarkerFace = 11,
    kVGuiPaletteMarkerOutline = 12,
    kVGuiPaletteCursor = 13,
    kVGuiPaletteFilterAdjust = 20,
    kVGuiPaletteColours = 26
};

class VGuiGlobalGraphProperties : public OsiReferenceCount
{
public:
    // Every role white, a green plot properties object per role, default
    // grid, axis, frame and marker properties; the default fonts made if no
    // construction made them yet; then reset(true).
    VGuiGlobalGraphProperties();
    // Releases the plot properties, then the grid, axis, frame and marker
    // properties.
    ~VGuiGlobalGraphProperties() override;
    VGuiGlobalGraphProperties(const VGuiGlobalGraphProperties&) = delete;
    VGuiGlobalGraphProperties& operator=(const VGuiGlobalGraphProperties&) = delete;

    // With defaults, the factory palette and the default fonts first; then
    // realizePalettes and the marker outline, cross and face colours.
    void reset(bool defaults);
    // Pushes the palette into the property objects and the cursor colour.
    void realizePalettes();

    VGuiColour palette[kVGuiPaletteColours];
    VGuiGraphPlotProperties* plotProperties[kVGuiPaletteColours]; // each counted
    VGuiGraphGridProperties* gridProperties;                      // counted
    VGuiGraphAxisProperties* axisProperties;                      // counted
    VGuiGraphFrameProperties* frameProperties;                    // counted
    VGuiGraphMarkerProperties* markerProperties;                  // counted

    // The factory fonts of axis titles, of axis labels and units, and of
    // marker texts: made by the first construction, deleted when the module
    // is unloaded; null before.
    static VGuiFont* DefaultTitleFont;
    static VGuiFont* DefaultUnitsFont;
    static VGuiFont* DefaultMarkerFont;
    static bool DefaultFontsInitialised;
    // The role names, for a palette editor.
    static const char* const ColourCatagories[kVGuiPaletteColours];
};

// The one instance, made when the module is loaded and released when it is
// unloaded.
extern VGuiGlobalGraphProperties* GlobalGraphProperties;

// --- The graph control.

class VGuiGraphControl;

// What a plot-edit listener is handed: the control and the section chosen.
// It lives only during the notification.
struct VGuiPlotEditMsg
{
    VGuiGraphControl* control;
    VGuiGenericFilterSection* section;
};

// The head of the ring of plot-edit listeners; listeners link their own
// OsiCallbackInstance into it.
class VGuiPlotEditMsgCallbackInstance : private OsiCallbackInstance
{
public:
    VGuiPlotEditMsgCallbackInstance() = default;
    ~VGuiPlotEditMsgCallbackInstance() override = default;

    using OsiCallbackInstance::isLinked;
    using OsiCallbackInstance::link;
    using OsiCallbackInstance::notify;
    using OsiCallbackInstance::unlink;
};

// The axes and start settings of a control's graph.
class VGuiGraphControlTypeInfo
{
public:
    // Null titles become "".
    VGuiGraphControlTypeInfo(VGuiGraphAxisType xAxisType, VGuiGraphAxisType yAxisType, const char* xTitle,
                             const char* yTitle, const OsiCompositeUnitLabel& xUnits,
                             const OsiCompositeUnitLabel& yUnits, bool xPowerUnits, bool yPowerUnits,
                             VGuiGraphAutoScaleMode autoScaleMode, bool autoScale, bool showGrids, bool xPadRange);
    VGuiGraphControlTypeInfo(const VGuiGraphControlTypeInfo& other) = default;
    virtual ~VGuiGraphControlTypeInfo() = default;

    // A new axis of type with one reference, owned by the caller: linear,
    // logarithmic, decibel over magnitudes or over dB values; null for
    // another type.
    VGuiGraphAxis* createAxis(VGuiGraphAxisType type, bool horizontal) const;
    // Sets up graph: grids, auto-scaling, the axes with their titles and
    // units, and the start range. Nothing for a null graph.
    void initialiseGraph(VGui2dGraph* graph, double xMaximum, double xMinimum, double yMaximum, double yMinimum,
                         double yReference, double yMaximumDbSpan) const;

    VGuiGraphAxisType xAxisType;
    VGuiGraphAxisType yAxisType;
    string_ext<char> xTitle;
    string_ext<char> yTitle;
    OsiCompositeUnitLabel xUnits;
    OsiCompositeUnitLabel yUnits;
    bool xPowerUnits;
    bool yPowerUnits;
    VGuiGraphAutoScaleMode autoScaleMode;
    bool autoScale;
    bool showGrids;
    bool xPadRange;
};

class VGuiGraphControl : public VSTGUI::CControl
{
public:
    // No graph, no preview, not fitting the parent.
    VGuiGraphControl(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag,
                     VSTGUI::CBitmap* background);
    // The control part only: the copy has its own empty listener ring, no
    // graph and no preview.
    VGuiGraphControl(const VGuiGraphControl& other);
    VGuiGraphControl& operator=(const VGuiGraphControl&) = delete;
    // Removed from the parent when still attached; the graph's owner
    // callback is cleared, a running preview ended (no listener told), the
    // control pointer of the graph's adjusting cursor cleared when it names
    // this control, and the graph released.
    ~VGuiGraphControl() override;

    // Never duplicated by VSTGUI: null.
    VSTGUI::CBaseObject* newCopy() const override;
    // Paints the graph's offscreen; the control is clean afterwards.
    void draw(VSTGUI::CDrawContext* context) override;
    // Forwarded to the graph, with the control as the view.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using VSTGUI::CControl::onWheel;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    // Resizes the control and, when it is shown, the graph.
    void setViewSize(const VSTGUI::CRect& rect, bool invalid = true) override;
    void parentSizeChanged() override;
    // The parent's size when fitting it (placed at (0, 0), where the
    // parent's own coordinates begin), else the control's own; true.
    bool sizeToFit() override;
    bool drawFocusOnTop() override;
    bool getFocusPath(VSTGUI::CGraphicsPath& outPath) override;

    // Makes and opens the graph described by info; false when there is one
    // already (left as it was).
    bool create(const VGuiGraphControlTypeInfo& info, double xMaximum, double xMinimum, double yMaximum,
                double yMinimum, double yReference, double yMaximumDbSpan);
    // Lays the graph out again and redraws it whole (after attaching).
    void refresh();
    // Follows the parent's size; turning it on sizes the control at once.
    void fitParent(bool fit);
    bool fitParent() const { return fitParent_; }

    // The graph's owner callback: data is the control.
    static void callbackNotifyInvalid(void* data, const VGuiRect& r);

    // The preview: a copy of data shown as an extra line plot (id 7, not
    // focusable, the palette's filter-adjust colour) ...
    void beginAdjust(VGuiGraphData* data);
    // ... recomputed from data with the section's magnitude at each x ...
    void trackAdjust(VGuiGraphData* data, VGuiGenericFilterSection* section);
    // ... and removed; the listeners are told the section unless cancelled.
    void endAdjust(VGuiGenericFilterSection* section, bool cancelled);

    VGuiPlotEditMsgCallbackInstance plotEditListeners;
    VGui2dGraph* graph;        // counted; null until create
    VGuiGraphData* adjustData; // counted; null when no preview runs
    VGuiLinePlot* adjustPlot;  // counted; null when no preview runs
    bool fitParent_;

private:
    // Ends a running preview without telling the listeners: its plot leaves
    // the graph and both references are given up.
    void stopAdjust();
};
