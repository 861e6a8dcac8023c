// The marker-placing cursors and the erase cursor. The placing cursors run
// the drag of the data cursor they derive from; at its end they make a
// marker of their reading and hand it to the graph, which then holds the
// only reference to it.
//
// A drag places a marker only when it was not cancelled, the cursor has a
// graph, and it follows a data set with points, the plot of which the
// graph still holds: a set of no points counts as no set, and a plot the
// graph gave up without a notice is not read.
#include "vguimarkercursor.h"

#include "vguidatamarker.h"
#include "vguigraph.h"
#include "vguigraphreading.h"

namespace {

// Whether a drag that ended may leave a marker of samples a and b of data,
// shown by plot (the followed plot while the graph still holds it).
bool canPlace(bool cancelled, const VGuiGraph* graph, const VGuiGraphPlot* plot, const VGuiGraphData* data, int a,
              int b)
{
    return !cancelled && graph && plot && vguiValidIndex(data, a) && vguiValidIndex(data, b);
}

// Adds marker, made with one reference, to graph inside an update bracket,
// so that it is realized and drawn once, when the bracket closes; then gives
// up the creator's reference.
void place(VGuiGraph* graph, VGuiGraphMarker* marker)
{
    graph->beginUpdate();
    graph->addMarker(marker);
    graph->endUpdate();
    marker->release();
}

} // namespace

// --- VGuiMarkerDataCursor

VGuiMarkerDataCursor::VGuiMarkerDataCursor(VGuiGraph* graph_) : VGuiDataCursor(graph_, false, false) {}

void VGuiMarkerDataCursor::endAction(const VGuiPoint&, const VGuiPoint&, bool cancelledDrag)
{
    VGuiGraphPlot* followed = livePlot();
    if (!canPlace(cancelledDrag, graph, followed, data, index, index))
        return;
    place(graph, new VGuiDataMarker(graph, followed, index));
}

// --- VGuiMarkerHarmonicDataCursor

VGuiMarkerHarmonicDataCursor::VGuiMarkerHarmonicDataCursor(VGuiGraph* graph_) : VGuiHarmonicDataCursor(graph_) {}

// The fundamental keeps the release point's x and the sample's y: the
// offset from the sample is the release point's x distance from it (and
// the release point's z).
void VGuiMarkerHarmonicDataCursor::endAction(const VGuiPoint&, const VGuiPoint& end, bool cancelledDrag)
{
    VGuiGraphPlot* followed = livePlot();
    if (!canPlace(cancelledDrag, graph, followed, data, index, index))
        return;
    VGuiGraphPoint m;
    graph->inverseMap(m, end);
    const VGuiGraphPoint& sample = data->points()[index];
    const VGuiGraphPoint offset(m.x - sample.x, 0.0, m.z);
    place(graph, new VGuiHarmonicDataMarker(graph, followed, index, offset));
}

// --- VGuiMarkerIntegralDataCursor

VGuiMarkerIntegralDataCursor::VGuiMarkerIntegralDataCursor(VGuiGraph* graph_) : VGuiIntegralDataCursor(graph_) {}

void VGuiMarkerIntegralDataCursor::endAction(const VGuiPoint&, const VGuiPoint&, bool cancelledDrag)
{
    VGuiGraphPlot* followed = livePlot();
    if (!canPlace(cancelledDrag, graph, followed, data, anchorIndex, index))
        return;
    place(graph, new VGuiIntegralDataMarker(graph, followed, anchorIndex, index));
}

// --- VGuiMarkerDifferentialDataCursor

VGuiMarkerDifferentialDataCursor::VGuiMarkerDifferentialDataCursor(VGuiGraph* graph_)
    : VGuiDifferentialDataCursor(graph_)
{
}

void VGuiMarkerDifferentialDataCursor::endAction(const VGuiPoint&, const VGuiPoint&, bool cancelledDrag)
{
    VGuiGraphPlot* followed = livePlot();
    if (!canPlace(cancelledDrag, graph, followed, data, anchorIndex, index))
        return;
    place(graph, new VGuiDifferentialDataMarker(graph, followed, anchorIndex, index));
}

// --- VGuiMarkerEraseDataCursor

VGuiMarkerEraseDataCursor::VGuiMarkerEraseDataCursor(VGuiGraph* graph_) : VGuiGraphCursor(graph_) {}

void VGuiMarkerEraseDataCursor::endAction(const VGuiPoint&, const VGuiPoint& end, bool cancelledDrag)
{
    if (cancelledDrag || !graph)
        return;
    graph->removeMarker(end);
}
