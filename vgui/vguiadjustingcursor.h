// The adjusting cursors: a vertical drag on a spectrum becomes a filter
// section. Both are constrained data cursors held over the anchor sample;
// while the drag lasts the graph control (when there is one) previews the
// spectrum with the section applied, and at the end it hands the section to
// its plot-edit listeners. Every reading carries the section's description.
//
// The control is not counted: it must outlive the cursor (a control's graph,
// and with it the cursor, goes with the control).
#pragma once

#include "vguidatacursor.h"

class VGuiGraphControl;

// A peaking section: centre where the drag began, gain from the vertical
// movement, Q from the horizontal movement or from keys held ('M' or 'm'
// the largest Q, '0' Q = 0, '6' the last Q).
class VGuiDataGainCursor : public VGuiConstrainedDataCursor
{
public:
    // control may be null: the cursor then draws and reports only.
    VGuiDataGainCursor(VGuiGraph* graph, VGuiGraphControl* control);

    void beginAction(const VGuiPoint& start) override;
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
    // The band bar through the anchor and the crosshair; tracks the preview.
    void realize(VSTGUI::CDrawContext* context) override;
    bool onKeyDownEvent(VstKeyCode& key, VSTGUI::CView* view) override;
    bool onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view) override;

    // The section's parameters from two pixel points; nothing without a
    // graph.
    void filterParameters(const VGuiPoint& start, const VGuiPoint& end, double& F0, double& G, double& Q);

    VGuiGraphControl* control; // not counted; may be null
    bool reuseQ;
    bool zeroQ;
    bool maximumQ;
    double lastQ;
};

// A shelving section: corner where the drag began, slope from the vertical
// movement; a high or a low shelf.
class VGuiDataShelvingCursor : public VGuiConstrainedDataCursor
{
public:
    VGuiDataShelvingCursor(VGuiGraph* graph, VGuiGraphControl* control, bool high);

    void beginAction(const VGuiPoint& start) override;
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
    // The crosshairs at the anchor and at the previewed point a tenth of the
    // x range beyond the corner, arrows and the line between them.
    void realize(VSTGUI::CDrawContext* context) override;

    void filterParameters(const VGuiPoint& start, const VGuiPoint& end, double& F0, double& slope);

    VGuiGraphControl* control; // not counted; may be null
    bool high;
};
