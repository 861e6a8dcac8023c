// The plain frame layout of the test-only concrete graphs: the plot area
// inset in the extent, the origin at its bottom-left corner, the x axis
// along its bottom edge and the y axis up its left edge, and the grid lines
// running across the frame to its far edges.
#pragma once

#include "vguigraph.h"

// The default frame of a test graph: the extent inset by 40 on the left,
// 10 on top and right and 30 below.
inline VGuiRect vguiTestFrameOf(const VGuiRect& extent)
{
    return VGuiRect(extent.left + 40, extent.top + 10, extent.right - 10, extent.bottom - 30);
}

inline void vguiLayOutTestFrame(VGuiGraph& graph, const VGuiRect& frame)
{
    graph.frame = frame;
    graph.origin = VGuiPoint(frame.left, frame.bottom);
    if (graph.xAxis)
    {
        graph.xAxis->minimumPoint = graph.origin;
        graph.xAxis->maximumPoint = VGuiPoint(frame.right, frame.bottom);
    }
    if (graph.yAxis)
    {
        graph.yAxis->minimumPoint = graph.origin;
        graph.yAxis->maximumPoint = VGuiPoint(frame.left, frame.top);
    }
    graph.xGrid->farEdgeMaximum = VGuiPoint(frame.right, frame.top);
    graph.xGrid->farEdgeMinimum = VGuiPoint(frame.left, frame.top);
    graph.yGrid->farEdgeMaximum = VGuiPoint(frame.right, frame.top);
    graph.yGrid->farEdgeMinimum = VGuiPoint(frame.right, frame.bottom);
}
