// The graph range: set directly, found from the visible plots under the
// auto-scaling mode, and the dB spans kept by the log-scale axes.
#include "vguigraph.h"

namespace {

// A plot's range as range finding sees it: its maximum, minimum and
// smallest positive values, with the components that rangeMask leaves out
// set to 0 in the maximum and the minimum.
struct PlotRange
{
    VGuiGraphPoint maximum;
    VGuiGraphPoint minimum;
    VGuiGraphPoint minimumPositive;

    PlotRange(const VGuiGraphPlot& plot, int rangeMask)
        : maximum(plot.maximum()), minimum(plot.minimum()), minimumPositive(plot.minimumPositive(0.0))
    {
        if (rangeMask & 1)
            maximum.x = minimum.x = 0.0;
        if (rangeMask & 2)
            maximum.y = minimum.y = 0.0;
        if (rangeMask & 4)
            maximum.z = minimum.z = 0.0;
    }

    // A plot without data (an all-zero range) adds nothing to a range,
    // wherever it stands in the list.
    bool isEmpty() const { return maximum.isZero() && minimum.isZero(); }
};

VGuiGraphPoint componentMaximum(const VGuiGraphPoint& a, const VGuiGraphPoint& b)
{
    return VGuiGraphPoint(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

VGuiGraphPoint componentMinimum(const VGuiGraphPoint& a, const VGuiGraphPoint& b)
{
    return VGuiGraphPoint(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}

// Merges a plot's range into an accumulated one; an all-zero accumulated
// point is unset and takes the plot's.
void merge(const PlotRange& plot, VGuiGraphPoint& maximum, VGuiGraphPoint& minimum, VGuiGraphPoint& minimumPositive)
{
    maximum = maximum.isZero() ? plot.maximum : componentMaximum(maximum, plot.maximum);
    minimum = minimum.isZero() ? plot.minimum : componentMinimum(minimum, plot.minimum);
    if (minimumPositive.isZero())
        minimumPositive = plot.minimumPositive;
    else
    {
        VGuiGraphPoint result = minimumPositive;
        result.minimumPositiveOf(plot.minimumPositive, minimumPositive);
        minimumPositive = result;
    }
}

// One component of updateExcludeChanges.
void excludeComponent(double& maximum, double& minimum, double oldMaximum, double oldMinimum, bool fix, int mode,
                      int grow, int shrink, const VGuiGraphAxis* axis)
{
    if (fix)
    {
        maximum = oldMaximum;
        minimum = oldMinimum;
        return;
    }
    // A degenerate old range, the unset one among them, is never put back.
    if (oldMaximum == oldMinimum)
        return;
    // On a log-scale axis an old bound that is not positive is never put
    // back.
    const bool logScale = axis && axis->isLogScale();
    const bool growAllowed = (mode & grow) != 0;
    const bool shrinkAllowed = (mode & shrink) != 0;
    if (!(logScale && oldMaximum <= 0.0))
    {
        if ((maximum <= oldMaximum && !shrinkAllowed) || (maximum > oldMaximum && !growAllowed))
            maximum = oldMaximum;
    }
    if (!(logScale && oldMinimum <= 0.0))
    {
        if ((minimum >= oldMinimum && !shrinkAllowed) || (minimum < oldMinimum && !growAllowed))
            minimum = oldMinimum;
    }
    // Bounds judged one by one can cross (a shrink-only mode with the plots
    // wholly beyond one end of the old range): an axis is never handed an
    // inverted range, so the component keeps its old range.
    if (maximum < minimum)
    {
        maximum = oldMaximum;
        minimum = oldMinimum;
    }
}

} // namespace

void VGuiGraph::flagChangedAxes(const VGuiGraphPoint& oldMaximum, const VGuiGraphPoint& oldMinimum)
{
    if (xAxis && (maximum_.x != oldMaximum.x || minimum_.x != oldMinimum.x))
        changes |= kGraphChangeXAxis;
    if (yAxis && (maximum_.y != oldMaximum.y || minimum_.y != oldMinimum.y))
        changes |= kGraphChangeYAxis;
    if (zAxis && (maximum_.z != oldMaximum.z || minimum_.z != oldMinimum.z))
        changes |= kGraphChangeZAxis;
}

// --- Setting the range directly.

void VGuiGraph::maximum(const VGuiGraphPoint& p)
{
    UpdateBracket bracket(*this);
    const VGuiGraphPoint oldMaximum = maximum_;
    maximum_ = p;
    flagChangedAxes(oldMaximum, minimum_);
}

void VGuiGraph::minimum(const VGuiGraphPoint& p)
{
    UpdateBracket bracket(*this);
    const VGuiGraphPoint oldMinimum = minimum_;
    minimum_ = p;
    flagChangedAxes(maximum_, oldMinimum);
}

void VGuiGraph::range(const VGuiGraphPoint& newMaximum, const VGuiGraphPoint& newMinimum,
                      const VGuiGraphPoint& newMinimumPositive)
{
    UpdateBracket bracket(*this);
    const VGuiGraphPoint oldMaximum = maximum_;
    const VGuiGraphPoint oldMinimum = minimum_;
    maximum_ = newMaximum;
    minimum_ = newMinimum;
    minimumPositive_ = newMinimumPositive;
    flagChangedAxes(oldMaximum, oldMinimum);
}

void VGuiGraph::minimumPositive(const VGuiGraphPoint& p)
{
    UpdateBracket bracket(*this);
    minimumPositive_ = p;
}

void VGuiGraph::rotation(const VGuiGraphPoint& p)
{
    UpdateBracket bracket(*this);
    rotation_ = p;
    changes |= kGraphChangeXAxis | kGraphChangeYAxis | kGraphChangeZAxis | kGraphChangePlots | kGraphChangeMarkers;
}

// --- Auto-scaling.

void VGuiGraph::autoScale(bool on, bool findRange)
{
    if (on == autoScaling)
        return;
    autoScaling = on;
    if (on && findRange)
    {
        UpdateBracket bracket(*this);
        findGraphRange(false, false, false);
    }
}

namespace {

// Sets an axis's maximum dB span from a zoomAll form's span in (0, 200).
void limitSpan(VGuiGraphAxis* axis, double span)
{
    if (axis && span > 0.0 && span < 200.0)
        axis->maximumDbSpan = span;
}

// The zoomAll forms: finds the range with the fixed components kept, under
// the mode given for this call, and limits the spans of the axes it names
// (a span of 0 names none).
void zoomAllWith(VGuiGraph& graph, VGuiGraphAutoScaleMode mode, bool fixX, bool fixY, bool fixZ, double xSpan,
                 double ySpan, double zSpan)
{
    const VGuiGraphAutoScaleMode saved = graph.autoScaleMode;
    if (!(mode & kAutoScaleKeepMode))
        graph.autoScaleMode = mode;
    graph.beginUpdate();
    graph.findGraphRange(fixX, fixY, fixZ);
    limitSpan(graph.xAxis, xSpan);
    limitSpan(graph.yAxis, ySpan);
    limitSpan(graph.zAxis, zSpan);
    graph.endUpdate();
    graph.autoScaleMode = saved;
}

} // namespace

void VGuiGraph::zoomAll(VGuiGraphAutoScaleMode mode, double xSpan, double ySpan, double zSpan)
{
    zoomAllWith(*this, mode, false, false, false, xSpan, ySpan, zSpan);
}

void VGuiGraph::zoomAllX(VGuiGraphAutoScaleMode mode, double span)
{
    zoomAllWith(*this, mode, false, true, true, span, 0.0, 0.0);
}

void VGuiGraph::zoomAllY(VGuiGraphAutoScaleMode mode, double span)
{
    zoomAllWith(*this, mode, true, false, true, 0.0, span, 0.0);
}

void VGuiGraph::zoomAllZ(VGuiGraphAutoScaleMode mode, double span)
{
    zoomAllWith(*this, mode, true, true, false, 0.0, 0.0, span);
}

// --- Range finding.

void VGuiGraph::findGraphRange(bool fixX, bool fixY, bool fixZ)
{
    const VGuiGraphPoint oldMaximum = maximum_;
    const VGuiGraphPoint oldMinimum = minimum_;
    if (plots.isEmpty())
    {
        maximum_ = VGuiGraphPoint();
        minimum_ = VGuiGraphPoint();
        minimumPositive_ = VGuiGraphPoint();
    }
    else
    {
        VGuiGraphPoint a;
        VGuiGraphPoint b;
        VGuiGraphPoint c;
        bool anyVisible = false;
        VGuiGraphPlotListIter iter(plots);
        for (VGuiGraphPlot* plot = iter.first(); plot; plot = iter.next())
        {
            if (!plot->visible_)
                continue;
            anyVisible = true;
            const PlotRange range(*plot, rangeMask);
            if (!range.isEmpty())
                merge(range, a, b, c);
        }
        if (anyVisible)
        {
            maximum_ = a;
            minimum_ = b;
            minimumPositive_ = c;
        }
    }
    updateExcludeChanges(oldMaximum, oldMinimum, fixX, fixY, fixZ);
    flagChangedAxes(oldMaximum, oldMinimum);
}

void VGuiGraph::updateGraphRange(VGuiGraphPlot* plot, bool fixX, bool fixY, bool fixZ)
{
    const VGuiGraphPoint oldMaximum = maximum_;
    const VGuiGraphPoint oldMinimum = minimum_;
    if (!plot || !plot->visible_)
        return;
    const PlotRange range(*plot, rangeMask);
    if (!range.isEmpty())
        merge(range, maximum_, minimum_, minimumPositive_);
    updateExcludeChanges(oldMaximum, oldMinimum, fixX, fixY, fixZ);
    flagChangedAxes(oldMaximum, oldMinimum);
}

void VGuiGraph::updateExcludeChanges(const VGuiGraphPoint& oldMaximum, const VGuiGraphPoint& oldMinimum, bool fixX,
                                     bool fixY, bool fixZ)
{
    excludeComponent(maximum_.x, minimum_.x, oldMaximum.x, oldMinimum.x, fixX, autoScaleMode, kAutoScaleGrowX,
                     kAutoScaleShrinkX, xAxis);
    excludeComponent(maximum_.y, minimum_.y, oldMaximum.y, oldMinimum.y, fixY, autoScaleMode, kAutoScaleGrowY,
                     kAutoScaleShrinkY, yAxis);
    excludeComponent(maximum_.z, minimum_.z, oldMaximum.z, oldMinimum.z, fixZ, autoScaleMode, kAutoScaleGrowZ,
                     kAutoScaleShrinkZ, zAxis);
}

void VGuiGraph::updateScaleChanges(const VGuiGraphPoint& oldMaximum, const VGuiGraphPoint& oldMinimum)
{
    flagChangedAxes(oldMaximum, oldMinimum);
}

// The span between the graph's maximum and minimum (after a zoom or a pan
// on a log-scale axis both are positive) becomes each axis's limit.
void VGuiGraph::updateDecibelSpan()
{
    const double maxima[3] = {maximum_.x, maximum_.y, maximum_.z};
    const double minima[3] = {minimum_.x, minimum_.y, minimum_.z};
    VGuiGraphAxis* axes[3] = {xAxis, yAxis, zAxis};
    for (int i = 0; i < 3; ++i)
    {
        if (!axes[i])
            continue;
        const double s = axes[i]->calculateDecibelSpan(maxima[i], minima[i]);
        if (s >= 0.0 && s < 200.0)
            axes[i]->maximumDbSpan = s;
    }
}
