// The graph control and the description of its graph. The palette and the
// shared properties live in vguigraphcontrol_palette.cpp.
#include "vguigraphcontrol.h"

#include <algorithm>
#include <cmath>

#include "vguiadjustingcursor.h"
#include "vguidecibelaxis.h"
#include "vguilinearaxis.h"
#include "vguilogaxis.h"

namespace {

// A hidden or fully transparent control neither paints nor resizes its graph.
bool shown(const VSTGUI::CView& view)
{
    return view.isVisible() && view.getAlphaValue() > 0.0f;
}

// The id of the preview plot.
constexpr int kAdjustPlotId = 7;

// Gains at or below 10^-7.5 give the floor of a preview in dB.
constexpr double kAdjustSmallestGain = 3.162277660168379e-8;
constexpr double kAdjustFloorDb = -200.0;
// 20 / ln(10): decibels from the natural logarithm of a gain.
constexpr double kDbPerNeper = 8.685889638065037;

// The largest maximum dB span a control hands to its y axis (exclusive).
constexpr double kMaximumDbSpanLimit = 200.0;

VSTGUI::CMouseEventResult mouseResult(bool goesOn)
{
    return goesOn ? VSTGUI::kMouseEventHandled : VSTGUI::kMouseEventNotHandled;
}

// An adjusting cursor that the graph holds keeps a plain pointer to the
// control that previews its drags; the control clears it when it goes.
void forgetAdjustingCursor(VGuiGraphCursor* cursor, const VGuiGraphControl* control)
{
    if (VGuiDataGainCursor* gain = dynamic_cast<VGuiDataGainCursor*>(cursor))
    {
        if (gain->control == control)
            gain->control = nullptr;
    }
    else if (VGuiDataShelvingCursor* shelving = dynamic_cast<VGuiDataShelvingCursor*>(cursor))
    {
        if (shelving->control == control)
            shelving->control = nullptr;
    }
}

} // namespace

// --- VGuiGraphControlTypeInfo.

VGuiGraphControlTypeInfo::VGuiGraphControlTypeInfo(VGuiGraphAxisType xAxisType_, VGuiGraphAxisType yAxisType_,
                                                   const char* xTitle_, const char* yTitle_,
                                                   const OsiCompositeUnitLabel& xUnits_,
                                                   const OsiCompositeUnitLabel& yUnits_, bool xPowerUnits_,
                                                   bool yPowerUnits_, VGuiGraphAutoScaleMode autoScaleMode_,
                                                   bool autoScale_, bool showGrids_, bool xPadRange_)
    : xAxisType(xAxisType_), yAxisType(yAxisType_), xTitle(), yTitle(), xUnits(xUnits_), yUnits(yUnits_),
      xPowerUnits(xPowerUnits_), yPowerUnits(yPowerUnits_), autoScaleMode(autoScaleMode_), autoScale(autoScale_),
      showGrids(showGrids_), xPadRange(xPadRange_)
{
    xTitle = xTitle_ ? xTitle_ : "";
    yTitle = yTitle_ ? yTitle_ : "";
}

VGuiGraphAxis* VGuiGraphControlTypeInfo::createAxis(VGuiGraphAxisType type, bool horizontal) const
{
    switch (type)
    {
    case kLinearAxis:
        return new VGuiLinearAxis(horizontal);
    case kLogAxis:
        return new VGuiLogAxis(horizontal);
    case kDecibelAxis:
        return new VGuiDecibelAxis(horizontal, false);
    case kDecibelValueAxis:
        return new VGuiDecibelAxis(horizontal, true);
    default:
        return nullptr;
    }
}

void VGuiGraphControlTypeInfo::initialiseGraph(VGui2dGraph* graph, double xMaximum, double xMinimum,
                                               double yMaximum, double yMinimum, double yReference,
                                               double yMaximumDbSpan) const
{
    if (!graph)
        return;
    graph->beginUpdate();
    graph->showGrids = showGrids;
    graph->autoScaleMode = autoScaleMode;
    graph->autoScale(autoScale, true);

    if (VGuiGraphAxis* axis = createAxis(xAxisType, true))
    {
        graph->replaceAxis(&graph->xAxis, axis, graph->xGrid, kGraphChangeXAxis | kGraphChangePlots, true);
        axis->powerUnits = xPowerUnits;
        axis->title = xTitle;
        axis->units = xUnits;
        axis->padRange = xPadRange;
        axis->release();
    }

    if (VGuiGraphAxis* axis = createAxis(yAxisType, false))
    {
        graph->replaceAxis(&graph->yAxis, axis, graph->yGrid, kGraphChangeYAxis | kGraphChangePlots, true);
        axis->powerUnits = yPowerUnits;
        axis->title = yTitle;
        axis->units = yUnits;
        axis->reference = yReference;
        axis->padRange = true;
        // Outside [0, 200) (NaN included) the axis keeps its own limit.
        if (yMaximumDbSpan >= 0.0 && yMaximumDbSpan < kMaximumDbSpanLimit)
            axis->maximumDbSpan = yMaximumDbSpan;
        axis->release();
    }

    graph->range(VGuiGraphPoint(xMaximum, yMaximum, 0.0), VGuiGraphPoint(xMinimum, yMinimum, 0.0),
                 VGuiGraphPoint(0.0, 0.0, 0.0));
    graph->endUpdate();
}

// --- VGuiGraphControl: life.

VGuiGraphControl::VGuiGraphControl(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag,
                                   VSTGUI::CBitmap* background)
    : VSTGUI::CControl(size, listener, tag, background), plotEditListeners(), graph(nullptr), adjustData(nullptr),
      adjustPlot(nullptr), fitParent_(false)
{
}

VGuiGraphControl::VGuiGraphControl(const VGuiGraphControl& other)
    : VSTGUI::CControl(other), plotEditListeners(), graph(nullptr), adjustData(nullptr), adjustPlot(nullptr),
      fitParent_(false)
{
}

// The graph is counted and may outlive the control (whoever else holds it):
// nothing it keeps may lead back here afterwards.
VGuiGraphControl::~VGuiGraphControl()
{
    if (isAttached())
        VSTGUI::CView::removed(getParentView());
    if (graph)
    {
        graph->ownerCallback = nullptr;
        graph->ownerData = nullptr;
        stopAdjust();
        forgetAdjustingCursor(graph->cursor, this);
        graph->release();
        graph = nullptr;
    }
}

VSTGUI::CBaseObject* VGuiGraphControl::newCopy() const
{
    return nullptr;
}

// --- Drawing and events.

void VGuiGraphControl::draw(VSTGUI::CDrawContext* context)
{
    if (graph && shown(*this))
        graph->paint(context, VGuiRect(getViewSize()));
    setDirty(false);
}

VSTGUI::CMouseEventResult VGuiGraphControl::onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons)
{
    const VSTGUI::CMouseEventResult result = VSTGUI::CControl::onMouseDown(where, buttons);
    if (!graph)
        return result;
    return mouseResult(graph->onMouseDownEvent(where, buttons, this));
}

VSTGUI::CMouseEventResult VGuiGraphControl::onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons)
{
    const VSTGUI::CMouseEventResult result = VSTGUI::CControl::onMouseUp(where, buttons);
    if (!graph)
        return result;
    return mouseResult(graph->onMouseUpEvent(where, buttons, this));
}

VSTGUI::CMouseEventResult VGuiGraphControl::onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons)
{
    const VSTGUI::CMouseEventResult result = VSTGUI::CControl::onMouseMoved(where, buttons);
    if (!graph)
        return result;
    return mouseResult(graph->onMouseMovedEvent(where, buttons, this));
}

VSTGUI::CMouseEventResult VGuiGraphControl::onMouseCancel()
{
    const VSTGUI::CMouseEventResult result = VSTGUI::CControl::onMouseCancel();
    if (!graph)
        return result;
    return mouseResult(graph->onMouseCancelledEvent(this));
}

// Entering and leaving do not go through the view's handlers.
VSTGUI::CMouseEventResult VGuiGraphControl::onMouseEntered(VSTGUI::CPoint& where,
                                                           const VSTGUI::CButtonState& buttons)
{
    if (!graph)
        return VSTGUI::kMouseEventNotImplemented;
    return mouseResult(graph->onMouseEnteredEvent(where, buttons, this));
}

VSTGUI::CMouseEventResult VGuiGraphControl::onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons)
{
    if (!graph)
        return VSTGUI::kMouseEventNotImplemented;
    return mouseResult(graph->onMouseExitedEvent(where, buttons, this));
}

bool VGuiGraphControl::onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis,
                               const float& distance, const VSTGUI::CButtonState& buttons)
{
    const bool result = VSTGUI::CControl::onWheel(where, axis, distance, buttons);
    if (!graph)
        return result;
    VSTGUI::CPoint point(where);
    return graph->onMouseWheelEvent(point, axis, distance, buttons, this);
}

int32_t VGuiGraphControl::onKeyDown(VstKeyCode& keyCode)
{
    const int32_t result = VSTGUI::CControl::onKeyDown(keyCode);
    if (!graph)
        return result;
    return graph->onKeyDownEvent(keyCode, this) ? 1 : 0;
}

int32_t VGuiGraphControl::onKeyUp(VstKeyCode& keyCode)
{
    const int32_t result = VSTGUI::CControl::onKeyUp(keyCode);
    if (!graph)
        return result;
    return graph->onKeyUpEvent(keyCode, this) ? 1 : 0;
}

// --- Size.

void VGuiGraphControl::setViewSize(const VSTGUI::CRect& rect, bool invalid)
{
    VSTGUI::CView::setViewSize(rect, invalid);
    setMouseableArea(rect);
    if (graph && shown(*this))
        graph->extent(VGuiRect(rect), this);
}

void VGuiGraphControl::parentSizeChanged()
{
    sizeToFit();
}

// Children lie in their container's own coordinates, so filling the parent
// means its size placed at (0, 0), wherever the parent itself lies.
bool VGuiGraphControl::sizeToFit()
{
    VSTGUI::CRect rect = getViewSize();
    const VSTGUI::CView* parent = getParentView();
    if (fitParent_ && parent)
        rect = VSTGUI::CRect(0, 0, parent->getWidth(), parent->getHeight());
    setViewSize(rect, true);
    return true;
}

bool VGuiGraphControl::drawFocusOnTop()
{
    return false;
}

bool VGuiGraphControl::getFocusPath(VSTGUI::CGraphicsPath&)
{
    return false;
}

void VGuiGraphControl::fitParent(bool fit)
{
    const bool turnedOn = fit && !fitParent_;
    fitParent_ = fit;
    if (turnedOn)
        sizeToFit();
}

// --- The graph.

// The graph gets its extent (and, once the control is in a frame, its
// offscreen) from sizeToFit before it is opened; it is shown only when the
// control is attached already, else from the first refresh after attaching.
bool VGuiGraphControl::create(const VGuiGraphControlTypeInfo& info, double xMaximum, double xMinimum,
                              double yMaximum, double yMinimum, double yReference, double yMaximumDbSpan)
{
    if (graph)
        return false;
    graph = new VGui2dGraph(nullptr);
    const bool attached = isAttached();
    sizeToFit();
    graph->visible_ = attached;
    graph->ownerCallback = &VGuiGraphControl::callbackNotifyInvalid;
    graph->ownerData = this;
    graph->open();
    graph->beginUpdate();
    if (GlobalGraphProperties)
    {
        graph->gridProperties(GlobalGraphProperties->gridProperties);
        graph->axisProperties(GlobalGraphProperties->axisProperties);
        graph->frameProperties(GlobalGraphProperties->frameProperties);
        graph->markerProperties(GlobalGraphProperties->markerProperties);
    }
    info.initialiseGraph(graph, xMaximum, xMinimum, yMaximum, yMinimum, yReference, yMaximumDbSpan);
    graph->endUpdate();
    return true;
}

void VGuiGraphControl::refresh()
{
    if (!graph)
        return;
    const bool attached = isAttached();
    graph->visible_ = attached;
    if (attached)
    {
        graph->beginUpdate();
        graph->extent(VGuiRect(getViewSize()), this);
        graph->signalChanges(kGraphChangeAll);
        graph->invalidateExtent(graph->extent());
        graph->endUpdate();
    }
    invalidRect(getViewSize());
}

void VGuiGraphControl::callbackNotifyInvalid(void* data, const VGuiRect& r)
{
    if (!data)
        return;
    VGuiGraphControl* control = static_cast<VGuiGraphControl*>(data);
    control->invalidRect(r.toCRect());
    control->setDirty(true);
}

// --- The preview.

void VGuiGraphControl::beginAdjust(VGuiGraphData* data)
{
    if (!data || !graph)
        return;
    // A second press during a drag begins again: the old preview goes first.
    stopAdjust();
    adjustData = new VGuiGraphData(*data);
    adjustPlot = new VGuiLinePlot(kAdjustPlotId, adjustData);
    if (GlobalGraphProperties && adjustPlot->properties())
        adjustPlot->properties()->lineColour = GlobalGraphProperties->palette[kVGuiPaletteFilterAdjust];
    adjustPlot->focusable = false;
    graph->beginUpdate();
    graph->addPlot(adjustPlot, false);
    graph->endUpdate();
}

// The data the preview began with (or, after a change of focus, another
// set) is read only as far as both sets reach. A gain that is not finite,
// or a y it would make infinite or NaN, leaves that point at the data's y.
void VGuiGraphControl::trackAdjust(VGuiGraphData* data, VGuiGenericFilterSection* section)
{
    if (!graph || !adjustData || !adjustPlot || !data || !section)
        return;
    const VGuiGraphPoint* source = data->points();
    VGuiGraphPoint* preview = adjustData->points();
    if (!source || !preview)
        return;
    const int32_t n = std::min(adjustData->count(), data->count());
    const bool inDb = graph->yAxis && graph->yAxis->type() == kDecibelValueAxis;
    for (int32_t i = 0; i < n; ++i)
    {
        const double x = source[i].x;
        const double y = source[i].y;
        const double g = section->magnitude(x, false);
        double adjusted;
        if (inDb)
            adjusted = y + (g <= kAdjustSmallestGain ? kAdjustFloorDb : std::log(g) * kDbPerNeper);
        else
            adjusted = g * y;
        preview[i].y = std::isfinite(g) && std::isfinite(adjusted) ? adjusted : y;
    }
    graph->beginUpdate();
    adjustPlot->refresh(false);
    graph->endUpdate();
}

// The preview goes whatever the flag; the listeners hear of the section only
// when the adjustment was not cancelled. The control lets go of the preview
// before they are called, so a listener that begins the next one keeps it.
void VGuiGraphControl::endAdjust(VGuiGenericFilterSection* section, bool cancelled)
{
    if (!graph || !adjustPlot)
        return;
    graph->beginUpdate();
    stopAdjust();
    if (!cancelled)
    {
        VGuiPlotEditMsg message{this, section};
        plotEditListeners.notify(&message);
    }
    graph->endUpdate();
}

void VGuiGraphControl::stopAdjust()
{
    VGuiLinePlot* plot = adjustPlot;
    VGuiGraphData* data = adjustData;
    adjustPlot = nullptr;
    adjustData = nullptr;
    if (plot)
    {
        if (graph)
        {
            graph->beginUpdate();
            graph->removePlot(plot, false);
            graph->endUpdate();
        }
        plot->release();
    }
    if (data)
        data->release();
}
