// What the adjusting cursor tests share: the data cursor tests' graph on
// axes of the test's choosing, and the sections' parameters worked out in
// the test from the graph points under the two ends of a drag.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../datacursor/datacursor_fixture.h"
#include "vguiadjustingcursor.h"
#include "vguidecibelaxis.h"
#include "vguifiltersection.h"
#include "vguigfxshapes.h"
#include "vguilinearaxis.h"
#include "vguilogaxis.h"

namespace vgui_adjust_test {

using vgui_datacursor_test::DataPlot;
using vgui_datacursor_test::Samples;

// A gain section's parameters.
struct Gain
{
    double F0;
    double G;
    double Q;
};

// The peaking parameters of a drag between the graph points s and e, with
// the keys held as given and the Q a '6' would reuse.
inline Gain expectedGain(const VGuiGraphPoint& s, const VGuiGraphPoint& e, bool samePixelX, bool yInDb,
                         bool maximumQ, bool zeroQ, bool reuseQ, double lastQ)
{
    Gain g;
    g.F0 = s.x;
    g.G = yInDb ? std::pow(10.0, (e.y - s.y) / 20.0) : e.y / s.y;
    if (maximumQ)
        g.Q = 15.0;
    else if (zeroQ)
        g.Q = 0.0;
    else if (reuseQ)
        g.Q = lastQ;
    else if (samePixelX)
        g.Q = 15.0;
    else
    {
        const double r = e.x / s.x;
        g.Q = std::fmin(1.0 / std::fabs(r - 1.0 / r), 15.0);
    }
    return g;
}

// A shelving section's slope for a drag between s and e.
inline double expectedSlope(const VGuiGraphPoint& s, const VGuiGraphPoint& e, bool yInDb, bool high)
{
    const double r = yInDb ? std::pow(10.0, (e.y - s.y) / 10.0) : e.y / s.y;
    const double slope = high ? std::log10(r) : -std::log10(r);
    // Nine decades, as 9 ln 10 over ln 10.
    const double bound = 20.72326583694641 / std::log(10.0);
    return slope > bound ? bound : slope < -bound ? -bound : slope;
}

// The description of a new section, which is then given up.
inline std::string descriptionOf(VGuiGenericFilterSection* section)
{
    string_ext<char> text;
    section->description(text);
    section->release();
    return text;
}

// The description a section of these parameters gives.
inline std::string describedGain(double Q, double F0, double G)
{
    auto* section = new VGuiParametricFilterSection();
    section->Q = Q;
    section->F0 = F0;
    section->G = G;
    return descriptionOf(section);
}

inline std::string describedShelf(double F0, double slope, bool high)
{
    auto* section = new VGuiShelvingFilterSection();
    section->F0 = F0;
    section->slope = slope;
    section->high = high;
    return descriptionOf(section);
}

// The data cursor tests' graph (frame (40, 10, 390, 270), automatic
// scaling off) on the axes a test puts in place.
class AdjustTest : public vgui_datacursor_test::DataCursorTest
{
protected:
    // New x and y axes (unpadded) over the given range.
    void showAxes(VGuiGraphAxis* x, VGuiGraphAxis* y, const VGuiGraphPoint& maximum, const VGuiGraphPoint& minimum,
                  const VGuiGraphPoint& minimumPositive)
    {
        setAxis(&graph->xAxis, x, graph->xGrid, kGraphChangeXAxis);
        setAxis(&graph->yAxis, y, graph->yGrid, kGraphChangeYAxis);
        graph->range(maximum, minimum, minimumPositive);
    }
    // Linear x over [0, 100] and y over [0, 50].
    void showLinear() { showAxes(new VGuiLinearAxis(true), new VGuiLinearAxis(false), {100, 50, 0}, {0, 0, 0}, {1, 1, 0}); }
    // Linear x over [0, 1000], y in dB values over [-60, 0].
    void showDbValues()
    {
        showAxes(new VGuiLinearAxis(true), new VGuiDecibelAxis(false, true), {1000, 0, 0}, {0, -60, 0}, {1, 1, 0});
    }
    // Frequencies from 20 Hz to 20 kHz on a logarithmic axis, y linear over
    // [0, 50].
    void showSpectrumAxes()
    {
        showAxes(new VGuiLogAxis(true), new VGuiLinearAxis(false), {20000, 50, 0}, {20, 0, 0}, {20, 1, 0});
    }

    // Exact axes (no trace of one coordinate in the other), so that the
    // pixel of y = 0 maps back to 0 itself: x linear over [0, 100] or
    // logarithmic over [xMinimum, xMaximum], y linear over [0, 50].
    void showExact(bool logX = false, double xMinimum = 0, double xMaximum = 100)
    {
        showAxes(new vgui_graph_test::FakeAxis("x", nullptr, true, logX),
                 new vgui_graph_test::FakeAxis("y", nullptr, false), {xMaximum, 50, 0}, {xMinimum, 0, 0},
                 {logX ? xMinimum : 1, 1, 0});
    }

    VGuiPoint at(double x, double y) const { return pixelOf(x, y); }
    VGuiPoint offset(const VGuiPoint& p, double dx, double dy) const { return VGuiPoint(p.x + dx, p.y + dy); }
};

// The polylines of a cursor's group, in order.
inline std::vector<const VGuiGfxPolyline*> polylinesOf(const VGuiGraphCursor& cursor)
{
    std::vector<const VGuiGfxPolyline*> lines;
    VGuiGfxObjectListIter iter(cursor.group.children());
    for (VGuiGfxObject* object = iter.first(); object; object = iter.next())
        lines.push_back(dynamic_cast<const VGuiGfxPolyline*>(object));
    return lines;
}

} // namespace vgui_adjust_test
