// What the marker cursor tests share: the data cursor tests' graph over
// [0, 10] by [0, 10] with its counted plots and data sets, drags handed to
// the graph's dispatch, and a look at the markers the graph holds.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../datacursor/datacursor_fixture.h"
#include "vguidatamarker.h"
#include "vguimarkercursor.h"

namespace vgui_markercursor_test {

using vgui_datacursor_test::along;
using vgui_datacursor_test::DataPlot;
using vgui_datacursor_test::refs;
using vgui_datacursor_test::Samples;

inline double flat(double)
{
    return 5.0;
}

inline double rising(double x)
{
    return 1.0 + 0.8 * x;
}

// 41 samples a quarter apart over [0, 10] at y = 5: the text boxes of
// neighbouring samples overlap.
inline std::vector<std::pair<double, double>> dense()
{
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i <= 40; ++i)
        xy.emplace_back(i / 4.0, 5.0);
    return xy;
}

// The start sample of an integral or differential marker, -1 for the
// other kinds.
inline int startIndexOf(const VGuiGraphMarker* marker)
{
    if (auto* integral = dynamic_cast<const VGuiIntegralDataMarker*>(marker))
        return integral->startIndex;
    if (auto* differential = dynamic_cast<const VGuiDifferentialDataMarker*>(marker))
        return differential->startIndex;
    return -1;
}

class MarkerCursorTest : public vgui_datacursor_test::DataCursorTest
{
protected:
    // A press at a, a drag to b and the release there, through the graph.
    void dragOnGraph(const VGuiPoint& a, const VGuiPoint& b)
    {
        vgui_events::down(*graph, vgui_events::press(a.x, a.y));
        if (!(a == b))
            vgui_events::moved(*graph, vgui_events::drag(b.x, b.y));
        vgui_events::up(*graph, vgui_events::release(b.x, b.y));
    }
    void clickOnGraph(const VGuiPoint& p) { dragOnGraph(p, p); }

    // The markers the graph holds, oldest first.
    std::vector<VGuiGraphMarker*> markers() const
    {
        std::vector<VGuiGraphMarker*> out;
        VGuiGraphMarkerListIter iter(graph->markers);
        for (VGuiGraphMarker* marker = iter.first(); marker; marker = iter.next())
            out.push_back(marker);
        return out;
    }

    // A data marker at sample x of the plot, placed by a data marker cursor
    // with a click; the cursor is given up again.
    VGuiGraphMarker* placeDataMarker(const DataPlot* plot, int x)
    {
        install(new VGuiMarkerDataCursor(graph));
        clickOnGraph(sampleAt(plot->data, x));
        graph->graphCursor(nullptr);
        const std::vector<VGuiGraphMarker*> all = markers();
        return all.empty() ? nullptr : all.back();
    }

    // The centre of a rectangle.
    static VGuiPoint centre(const VGuiRect& r) { return VGuiPoint((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0); }
};

} // namespace vgui_markercursor_test
