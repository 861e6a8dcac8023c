// The navigation cursors: a drag zooms into or out of the rectangle it
// spans, or pans the graph by the vector from its start to its end. At the
// end of a drag that was not cancelled the graph's automatic scaling is
// switched off, so the navigated view stays.
#pragma once

#include "vguigraphcursor.h"

// Draws a rubber-band rectangle from the drag's start to the pointer.
class VGuiZoomInCursor : public VGuiGraphCursor
{
public:
    explicit VGuiZoomInCursor(VGuiGraph* graph);
    void realize(VSTGUI::CDrawContext* context) override;
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
};

class VGuiZoomOutCursor : public VGuiGraphCursor
{
public:
    explicit VGuiZoomOutCursor(VGuiGraph* graph);
    void realize(VSTGUI::CDrawContext* context) override;
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
};

// Draws an arrow from the drag's start to the pointer.
class VGuiPanCursor : public VGuiGraphCursor
{
public:
    explicit VGuiPanCursor(VGuiGraph* graph);
    void realize(VSTGUI::CDrawContext* context) override;
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
};
