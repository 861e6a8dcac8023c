// The graph engine: construction, copy and destruction, update brackets,
// recording changes, realizing and drawing into the offscreen bitmap, the
// shared properties; and the element and plot operations that work through
// their graph.
#include "vguigraph.h"

#include <algorithm>
#include <cmath>

#include "vguibase.h"
#include "vguicolour.h"

namespace {

// Widens r to whole pixels, one pixel beyond each side. False when an edge
// is not finite or lies beyond the integer range of pixels.
bool widenToPixels(const VGuiRect& r, VGuiRect& out)
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    if (!vguiTruncToInt(std::floor(r.left - 1.0), left) || !vguiTruncToInt(std::floor(r.top - 1.0), top) ||
        !vguiTruncToInt(std::ceil(r.right + 1.0), right) || !vguiTruncToInt(std::ceil(r.bottom + 1.0), bottom))
        return false;
    out = VGuiRect(left, top, right, bottom);
    return true;
}

// The lightness of a background gradient stop: percent of l, kept to 0..255
// and truncated.
int gradientLightness(int l, double percent)
{
    return vguiSaturatingTruncToInt(std::clamp(l * percent / 100.0, 0.0, 255.0));
}

} // namespace

// --- Construction, copy and destruction.

VGuiGraph::VGuiGraph(GuiIntegralCursorMultiplier* multiplier_)
    : offscreen(nullptr), ownerCallback(nullptr), ownerData(nullptr),
      gridProperties_(new VGuiGraphGridProperties()), axisProperties_(new VGuiGraphAxisProperties()),
      frameProperties_(new VGuiGraphFrameProperties()), markerProperties_(new VGuiGraphMarkerProperties()),
      xGrid(new VGuiGraphGrid(gridProperties_)), yGrid(new VGuiGraphGrid(gridProperties_)), xAxis(nullptr),
      yAxis(nullptr), zAxis(nullptr), focus_(plots), cursor(nullptr), pointerState(kGfxStateNone), multiplier(multiplier_),
      autoScaleMode(kAutoScaleGrowX | kAutoScaleGrowY | kAutoScaleGrowZ | kAutoScaleShrinkX | kAutoScaleShrinkY |
                    kAutoScaleShrinkZ),
      rangeMask(0), changes(kGraphChangeAll), showGrids(false), visible_(false), suspended(false), opened(false),
      autoScaling(true), updateDepth(0)
{
}

// The copy starts closed, with everything to realize and its whole extent
// dirty. It shows its grids when the source does, and its own new grids are
// attached to the copied axes in place of the source's grids.
VGuiGraph::VGuiGraph(const VGuiGraph& other)
    : OsiReferenceCount(), name(other.name), offscreen(nullptr), extent_(other.extent_), frame(other.frame),
      dirty(other.extent_), ownerCallback(nullptr), ownerData(nullptr), gridProperties_(nullptr),
      axisProperties_(nullptr), frameProperties_(nullptr), markerProperties_(nullptr), xGrid(new VGuiGraphGrid()),
      yGrid(new VGuiGraphGrid()), xAxis(nullptr), yAxis(nullptr), zAxis(nullptr), maximum_(other.maximum_),
      minimum_(other.minimum_), rotation_(other.rotation_), minimumPositive_(other.minimumPositive_),
      origin(other.origin), focus_(plots), cursor(nullptr), pointerState(kGfxStateNone), multiplier(nullptr),
      autoScaleMode(other.autoScaleMode), rangeMask(other.rangeMask), changes(kGraphChangeAll),
      showGrids(other.showGrids), visible_(other.visible_), suspended(false), opened(false),
      autoScaling(other.autoScaling), updateDepth(0)
{
    gridProperties(other.gridProperties_);
    axisProperties(other.axisProperties_);
    frameProperties(other.frameProperties_);
    markerProperties(other.markerProperties_);
    if (other.multiplier)
        multiplier = new GuiIntegralCursorMultiplier(*other.multiplier);

    // Each axis is the copy of the source's; where the source's axis drew
    // one of the source's grids, the copy's axis draws the copy's grid.
    VGuiGraphAxis* const* from[3] = {&other.xAxis, &other.yAxis, &other.zAxis};
    VGuiGraphAxis** to[3] = {&xAxis, &yAxis, &zAxis};
    for (int i = 0; i < 3; ++i)
    {
        const VGuiGraphAxis* source = *from[i];
        if (!source)
            continue;
        VGuiGraphAxis* axis = source->copy();
        *to[i] = axis;
        if (!axis)
            continue;
        if (source->grid() && source->grid() == other.xGrid)
            axis->grid(xGrid);
        else if (source->grid() && source->grid() == other.yGrid)
            axis->grid(yGrid);
    }

    VGuiGraphPlotListIter plotIter(other.plots);
    for (VGuiGraphPlot* plot = plotIter.first(); plot; plot = plotIter.next())
    {
        VGuiGraphPlot* copied = plot->copy();
        if (!copied)
            continue;
        addPlot(copied, true);
        copied->release();
    }

    VGuiGraphMarkerListIter markerIter(other.markers);
    for (VGuiGraphMarker* marker = markerIter.first(); marker; marker = markerIter.next())
    {
        VGuiGraphMarker* copied = marker->copy();
        if (!copied)
            continue;
        addMarker(copied);
        copied->release();
    }
}

VGuiGraph::~VGuiGraph()
{
    delete multiplier;
    multiplier = nullptr;

    while (VGuiGraphPlot* plot = plots.removeFirst())
        giveUp(plot);
    while (VGuiGraphMarker* marker = markers.removeFirst())
        giveUp(marker);
    while (VGuiGraphElement* element = elements.removeFirst())
        giveUp(element);
    if (cursor)
    {
        VGuiGraphCursor* old = cursor;
        cursor = nullptr;
        giveUp(old);
    }

    vguiSetCounted(xGrid, static_cast<VGuiGraphGrid*>(nullptr));
    vguiSetCounted(yGrid, static_cast<VGuiGraphGrid*>(nullptr));
    vguiSetCounted(xAxis, static_cast<VGuiGraphAxis*>(nullptr));
    vguiSetCounted(yAxis, static_cast<VGuiGraphAxis*>(nullptr));
    vguiSetCounted(zAxis, static_cast<VGuiGraphAxis*>(nullptr));
    vguiSetCounted(gridProperties_, static_cast<VGuiGraphGridProperties*>(nullptr));
    vguiSetCounted(axisProperties_, static_cast<VGuiGraphAxisProperties*>(nullptr));
    vguiSetCounted(frameProperties_, static_cast<VGuiGraphFrameProperties*>(nullptr));
    vguiSetCounted(markerProperties_, static_cast<VGuiGraphMarkerProperties*>(nullptr));

    // What still waits to be realized loses its place in the queue; an
    // element that still names this graph is detached from it.
    while (VGuiGraphElement* element = realizeQueue.pop())
    {
        if (element->graph == this)
            element->registerGraph(nullptr);
        element->queued = false;
        element->release();
    }

    if (offscreen)
    {
        offscreen->forget();
        offscreen = nullptr;
    }
}

void VGuiGraph::take(VGuiGraphElement* element)
{
    element->addRef();
    element->registerGraph(this);
}

void VGuiGraph::giveUp(VGuiGraphElement* element)
{
    element->registerGraph(nullptr);
    element->release();
}

// --- Opening and update brackets.

bool VGuiGraph::open()
{
    if (opened)
        return false;
    opened = true;
    suspended = false;
    return true;
}

void VGuiGraph::beginUpdate()
{
    if (opened)
        ++updateDepth;
}

// An end without a matching begin (depth 0) is ignored: counting below 0
// would leave the graph inside a bracket for good.
void VGuiGraph::endUpdate()
{
    if (!opened || updateDepth == 0)
        return;
    if (updateDepth > 1)
    {
        --updateDepth;
        return;
    }
    // Brackets opened while the graph redraws only nest.
    graphUpdate();
    updateDepth = 0;
}

// --- Recording changes.

void VGuiGraph::signalChanges(VGuiGraphChanges c)
{
    changes |= c;
}

void VGuiGraph::realize(VGuiGraphElement* element)
{
    if (!element || !opened || element->queued)
        return;
    element->addRef();
    element->queued = true;
    realizeQueue.push(element);
}

void VGuiGraph::invalidateExtent(const VGuiRect& r)
{
    dirty = dirty.join(r);
}

void VGuiGraph::invalidateFrame()
{
    invalidateExtent(frame);
}

void VGuiGraph::invalidateMarkers()
{
    VGuiGraphMarkerListIter iter(markers);
    for (VGuiGraphMarker* marker = iter.first(); marker; marker = iter.next())
        invalidateExtent(marker->extent);
}

VGuiRect VGuiGraph::stateToElements(VGuiGfxState state, const VGuiPoint& point)
{
    VGuiRect invalid;
    VGuiGraphElementListIter iter(elements);
    for (VGuiGraphElement* element = iter.first(); element; element = iter.next())
        if (element->visible_)
            element->state(state, point, invalid);
    return invalid;
}

void VGuiGraph::updateState(VGuiGfxState state, const VGuiPoint& point)
{
    pointerState = state;
    pointer = point;
    if (state == kGfxStateNone)
        return;
    const VGuiRect invalid = stateToElements(state, point);
    if (!invalid.isEmpty())
    {
        UpdateBracket bracket(*this);
        invalidateExtent(invalid);
    }
}

// --- Realizing and drawing.

void VGuiGraph::realize(VSTGUI::CDrawContext* context)
{
    if (!context || changes == 0)
        return;
    const VGuiGraphChanges c = changes;
    if (c & kGraphChangeFrame)
        realizeFrame(context);

    bool axisRealized = false;
    if (c & kGraphChangeXAxis)
    {
        minimum_.x = realizeAxis(context, xAxis, maximum_.x, minimum_.x, minimumPositive_.x);
        axisRealized = axisRealized || xAxis;
    }
    if (c & kGraphChangeYAxis)
    {
        minimum_.y = realizeAxis(context, yAxis, maximum_.y, minimum_.y, minimumPositive_.y);
        axisRealized = axisRealized || yAxis;
    }

    if (c & kGraphChangeZAxis)
        minimum_.z = realizeAxis(context, zAxis, maximum_.z, minimum_.z, minimumPositive_.z);
    // A z change or a realized axis moves every plot and marker.
    const bool all = (c & kGraphChangeZAxis) || axisRealized;
    if (all || (c & kGraphChangePlots))
        realizePlots(context);
    if (all || (c & kGraphChangeMarkers))
        realizeMarkers(context);

    VGuiGraphElementListIter iter(elements);
    for (VGuiGraphElement* element = iter.first(); element; element = iter.next())
        element->checkInvalidate(changes);
    changes = 0;
}

double VGuiGraph::realizeAxis(VSTGUI::CDrawContext* context, VGuiGraphAxis* axis, double maximum, double minimum,
                              double minimumPositive)
{
    if (!axis)
        return minimum;
    double result = minimum;
    if (axis->isLogScale())
    {
        axis->decibelRange(maximum, minimum <= 0.0 ? minimumPositive : minimum);
        result = axis->minimum;
    }
    else
    {
        axis->maximum = maximum;
        axis->minimum = minimum;
    }
    VGuiGraphGrid* grid = axis->grid();
    const bool withGrid = showGrids && grid;
    if (withGrid)
        invalidateExtent(grid->extent);
    invalidateExtent(axis->extent);
    axis->realize(context);
    invalidateExtent(axis->extent);
    if (withGrid)
        invalidateExtent(grid->extent);
    return result;
}

void VGuiGraph::realizePlots(VSTGUI::CDrawContext* context)
{
    VGuiGraphPlotListIter iter(plots);
    for (VGuiGraphPlot* plot = iter.first(); plot; plot = iter.next())
    {
        invalidateExtent(plot->extent.intersect(frame));
        plot->realize(context);
        invalidateExtent(plot->extent.intersect(frame));
    }
}

void VGuiGraph::realizeMarkers(VSTGUI::CDrawContext* context)
{
    VGuiGraphMarkerListIter iter(markers);
    for (VGuiGraphMarker* marker = iter.first(); marker; marker = iter.next())
    {
        invalidateExtent(marker->extent);
        marker->realize(context);
        invalidateExtent(marker->extent);
    }
}

// Realizes what is pending, then repaints the dirty rectangle, widened to
// whole pixels, into the offscreen bitmap and reports it to the owner.
// Elements queued while the queue drains are realized in the same update;
// the drain has no cap, since no element of the library queues another one
// from its realize.
void VGuiGraph::graphUpdate()
{
    if (!visible_ || !opened || suspended || !offscreen)
        return;
    VSTGUI::COffscreenContext* context = offscreen;
    context->beginDraw();
    context->resetClipRect();

    realize(context);

    while (VGuiGraphElement* element = realizeQueue.pop())
    {
        invalidateExtent(element->extent);
        element->realize(context);
        invalidateExtent(element->extent);
        element->queued = false;
        element->release();
    }

    if (pointerState != kGfxStateNone)
    {
        const VGuiRect invalid = stateToElements(pointerState, pointer);
        if (!invalid.isEmpty())
            invalidateExtent(invalid);
    }

    if (dirty.isEmpty())
    {
        context->endDraw();
        return;
    }

    // A dirty rectangle that cannot be widened to pixels (an element
    // reported an extent that is not finite) redraws the whole graph.
    VGuiRect widened;
    if (!widenToPixels(dirty, widened) && !widenToPixels(extent_, widened))
    {
        dirty = VGuiRect();
        context->endDraw();
        return;
    }
    dirty = widened;
    context->setClipRect(dirty.toCRect());

    if (frameProperties_)
    {
        VGuiHls hls = frameProperties_->windowBackground.toHLS();
        VGuiHls light(hls.hue, gradientLightness(hls.lightness, 110.0), hls.saturation);
        VGuiHls dark(hls.hue, gradientLightness(hls.lightness, 85.0), hls.saturation);
        const VSTGUI::CColor c1 = light.toRGB(255).toCColor();
        const VSTGUI::CColor c2 = dark.toRGB(255).toCColor();
        VSTGUI::CGraphicsPath* path = context->createGraphicsPath();
        if (path)
        {
            VSTGUI::CGradient* gradient = path->createGradient(0.0, 1.0, c1, c2);
            path->addRect(extent_.toCRect());
            if (gradient)
            {
                context->fillLinearGradient(path, *gradient, VSTGUI::CPoint(extent_.left, extent_.top),
                                            VSTGUI::CPoint(extent_.right, extent_.bottom), false, nullptr);
                gradient->forget();
            }
            path->forget();
        }
    }

    draw(context, dirty);

    if (ownerCallback)
        ownerCallback(ownerData, dirty);
    dirty = VGuiRect();
    context->endDraw();
}

void VGuiGraph::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    if (!context)
        return;
    if (xAxis)
        xAxis->draw(context, update);
    if (yAxis)
        yAxis->draw(context, update);
    if (zAxis)
        zAxis->draw(context, update);

    drawBackground(context, update);

    if (showGrids)
    {
        if (xGrid)
            xGrid->draw(context, update);
        if (yGrid)
            yGrid->draw(context, update);
    }

    VGuiGraphPlotListIter plotIter(plots);
    for (VGuiGraphPlot* plot = plotIter.first(); plot; plot = plotIter.next())
        if (plot->visible_)
            plot->draw(context, update);

    drawFrame(context, update);

    VGuiGraphMarkerListIter markerIter(markers);
    for (VGuiGraphMarker* marker = markerIter.first(); marker; marker = markerIter.next())
        if (marker->visible_)
            marker->draw(context, update);

    VGuiGraphElementListIter elementIter(elements);
    for (VGuiGraphElement* element = elementIter.first(); element; element = elementIter.next())
        if (element->visible_)
            element->draw(context, update);

    if (cursor && cursor->visible_)
        cursor->draw(context, update);
}

bool VGuiGraph::paint(VSTGUI::CDrawContext* context, const VGuiRect& r) const
{
    if (!context || !offscreen)
        return false;
    VSTGUI::CBitmap* bitmap = offscreen->getBitmap();
    if (!bitmap)
        return true;
    bitmap->draw(context, r.toCRect(), VSTGUI::CPoint(0, 0), 1.0f);
    return true;
}

// A view that is not in a frame yet, or an area below one pixel, gives no
// offscreen bitmap: the graph then draws nothing until a later call gives
// it one. Without frame properties the new bitmap is left transparent.
void VGuiGraph::extent(const VGuiRect& r, VSTGUI::CView* view)
{
    if (!view)
        return;
    UpdateBracket bracket(*this);
    extent_ = r;
    changes = kGraphChangeAll;
    invalidateExtent(r);
    if (offscreen)
    {
        offscreen->forget();
        offscreen = nullptr;
    }
    offscreen = VSTGUI::COffscreenContext::create(view->getFrame(), r.width(), r.height());
    if (!offscreen)
        return;
    offscreen->beginDraw();
    offscreen->setOffset(VSTGUI::CPoint(-r.left, -r.top));
    if (frameProperties_)
    {
        offscreen->setFillColor(frameProperties_->windowBackground.toCColor());
        offscreen->setFrameColor(frameProperties_->windowBackground.toCColor());
        offscreen->drawRect(r.toCRect(), VSTGUI::kDrawStroked);
    }
    offscreen->endDraw();
}

// --- Shared properties.

void VGuiGraph::gridProperties(VGuiGraphGridProperties* properties)
{
    vguiSetCounted(gridProperties_, properties);
    UpdateBracket bracket(*this);
    if (xGrid)
        xGrid->properties(properties);
    if (yGrid)
        yGrid->properties(properties);
}

void VGuiGraph::axisProperties(VGuiGraphAxisProperties* properties)
{
    vguiSetCounted(axisProperties_, properties);
    UpdateBracket bracket(*this);
    for (VGuiGraphAxis* axis : {xAxis, yAxis, zAxis})
        if (axis)
            axis->properties(properties);
}

void VGuiGraph::frameProperties(VGuiGraphFrameProperties* properties)
{
    vguiSetCounted(frameProperties_, properties);
    UpdateBracket bracket(*this);
    changes |= kGraphChangeFrame;
}

void VGuiGraph::markerProperties(VGuiGraphMarkerProperties* properties)
{
    vguiSetCounted(markerProperties_, properties);
    UpdateBracket bracket(*this);
    VGuiGraphMarkerListIter iter(markers);
    for (VGuiGraphMarker* marker = iter.first(); marker; marker = iter.next())
        marker->properties(properties);
}

void VGuiGraph::integralCursorMultiplier(GuiIntegralCursorMultiplier* m)
{
    if (m == multiplier)
        return;
    delete multiplier;
    multiplier = m;
}

// --- Element and plot operations that work through the graph.

void VGuiGraphElement::checkInvalidate(VGuiGraphChanges changes)
{
    if (!graph || !shouldInvalidate(changes))
        return;
    graph->realize(this);
    graph->invalidateExtent(extent);
}

int VGuiGraphElement::precision() const
{
    if (!graph || !graph->frameProperties_)
        return 3;
    return graph->frameProperties_->precision;
}

void VGuiGraphElement::refresh()
{
    if (!graph || !graph->visible_)
        return;
    VGuiGraph* g = graph;
    g->beginUpdate();
    g->realize(this);
    g->endUpdate();
}

void VGuiGraphPlot::properties(VGuiGraphPlotProperties* properties)
{
    vguiSetCounted(properties_, properties);
    if (properties && graph)
    {
        VGuiGraph* g = graph;
        g->beginUpdate();
        g->signalChanges(kGraphChangePlots);
        g->endUpdate();
    }
}

void VGuiGraphPlot::refresh(bool rescale)
{
    if (!graph)
        return;
    graph->realize(this);
    graph->notifyPlotReplaced(this, this, rescale);
}
