// Fuzzes a populated graph control in a headless frame: two line plots of
// small data sets (values that are not finite, not positive or huge
// included), on any pair of axis types, driven by sequences of mouse, wheel
// and key events, resizes, redraws, cursor changes (the data cursors, the
// marker-placing and erasing cursors, the gain and shelving cursors and the
// navigation cursors), markers placed at any index, data sets shrunk and
// grown in place and a plot taken out and put back.
//
// After every event the preview plot is in the graph exactly while the
// control runs a preview, and a graph that can draw holds one reference to
// each of the test's plots it shows and none to the others (cursors and
// markers never count plots); one that cannot draw (no offscreen) may hold
// more while plots wait in its realize queue. When the frame is gone, the plots, the data sets, the global
// properties and the drawing layer's objects are back to the reference
// counts and numbers they had before the control was made.
//
// Input: four header bytes, then records of four bytes (at most
// kMaxEvents of them; the rest is ignored).
// - byte 0: bits 0-1 the y axis type (linear, logarithmic, decibel over
//   magnitudes, decibel over dB values); bit 2: a logarithmic x axis;
//   bit 3: auto-scaling; bit 4: grids; bit 5: the second plot shown from the
//   start; bit 6: x range padding; bit 7: the control fits its parent.
// - byte 1: the first data set's point count (modulo 65), byte 2 the
//   second's (modulo 33).
// - byte 3: the values' shape (see valueOf).
// - each record: an operation byte (its low 4 bits the operation, bit 4:
//   pointer events and wheels go through the frame instead of straight to
//   the control) and three argument bytes a, b, c. Operations 0 to 5: press,
//   move, release at (a, b) with the buttons of c, cancel, enter, exit;
//   6 a wheel of c; 7 and 8 a key of c down and up; 9 a new view size from
//   a, b and c; 10 a new cursor of kind a; 11 a marker of kind a at index b
//   (start c) on the plot of c's bit 0; 12 that plot's data set resized in
//   place to a points; 13 the second plot taken out or put back; 14 the
//   control drawn; 15 a refresh, fitParent toggled, sizeToFit or
//   auto-scaling toggled (by c).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vguiadjustingcursor.h"
#include "vguidatacursor.h"
#include "vguidatamarker.h"
#include "vguigraphcontrol.h"
#include "vguilineplot.h"
#include "vguimarkercursor.h"
#include "vguinavigationcursor.h"
#include "vstgui/standin.h"

namespace {

using VSTGUI::CButtonState;
using VSTGUI::CPoint;
using VSTGUI::CRect;

constexpr int kMaxEvents = 48;
constexpr double kFrameWidth = 320.0;
constexpr double kFrameHeight = 240.0;

// Stops the run at a failed check, naming it.
void require(bool condition, int line)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_graph_control: the check at line %d failed\n", line);
    std::abort();
}
#define REQUIRE(condition) require((condition), __LINE__)

// The y value of sample i for shape: smooth magnitudes, dB levels, a
// constant, or a smooth curve with values that are not finite, zero,
// negative, tiny or huge mixed in.
double valueOf(uint8_t shape, int i)
{
    const double salt = (shape >> 3) / 4.0;
    switch (shape & 3)
    {
    case 0:
        return 1.0 + 0.9 * std::sin(0.7 * i + salt);
    case 1:
        return -60.0 + 3.0 * i + salt;
    case 2:
        return salt;
    default:
    {
        static const double specials[] = {NAN, INFINITY, -INFINITY, 0.0, -1.0, 1e-300, 1e300, 5e-324};
        if (i % 3 == 1)
            return specials[(i / 3 + (shape >> 3)) % 8];
        return 0.5 + 0.25 * std::cos(0.3 * i);
    }
    }
}

// The x value of sample i: rising from 20, or (shape bit 2) rising by
// pairs of equal values, or (shape bit 7) falling.
double abscissaOf(uint8_t shape, int i)
{
    const int k = (shape & 4) ? i / 2 : i;
    const double x = 20.0 * std::pow(1.25, k);
    return (shape & 128) ? 1e5 / x : x;
}

void fill(VGuiGraphData* data, uint8_t shape, int from)
{
    for (int i = from; i < data->count(); ++i)
        data->points()[i] = VGuiGraphPoint(abscissaOf(shape, i), valueOf(shape, i), 0.0);
}

CButtonState buttonsOf(uint8_t c)
{
    int32_t b = 0;
    if (c & 1)
        b |= VSTGUI::kLButton;
    if (c & 2)
        b |= VSTGUI::kRButton;
    if (c & 4)
        b |= VSTGUI::kShift;
    if (c & 8)
        b |= VSTGUI::kDoubleClick;
    if (c & 16)
        b |= VSTGUI::kMButton;
    if (c & 32)
        b |= VSTGUI::kControl;
    return CButtonState(b);
}

// A point over the frame and a little beyond its edges.
CPoint pointOf(uint8_t a, uint8_t b)
{
    return CPoint(a * (kFrameWidth + 40.0) / 255.0 - 20.0, b * (kFrameHeight + 40.0) / 255.0 - 20.0);
}

VstKeyCode keyOf(uint8_t c)
{
    static const char characters[] = {'0', '6', 'M', 'm', '2', '5', '9', 'a'};
    VstKeyCode key{0, 0, 0};
    switch (c % 12)
    {
    case 8:
        key.virt = VKEY_ESCAPE;
        break;
    case 9:
        key.virt = VKEY_TAB;
        break;
    case 10:
        key.virt = VKEY_TAB;
        key.modifier = MODIFIER_SHIFT;
        break;
    case 11:
        key.virt = VKEY_SPACE;
        break;
    default:
        key.character = characters[c % 12];
        break;
    }
    return key;
}

// A new cursor of the kind chosen by a; null for none.
VGuiGraphCursor* cursorOf(uint8_t a, VGuiGraph* graph, VGuiGraphControl* control)
{
    switch (a % 19)
    {
    case 1:
        return new VGuiDataCursor(graph, false, false);
    case 2:
        return new VGuiDataCursor(graph, true, true);
    case 3:
        return new VGuiConstrainedDataCursor(graph, false, true, kConstrainedVertical);
    case 4:
        return new VGuiConstrainedDataCursor(graph, true, false, kConstrainedHorizontal);
    case 5:
        return new VGuiHarmonicDataCursor(graph);
    case 6:
        return new VGuiIntegralDataCursor(graph);
    case 7:
        return new VGuiDifferentialDataCursor(graph);
    case 8:
        return new VGuiMarkerDataCursor(graph);
    case 9:
        return new VGuiMarkerHarmonicDataCursor(graph);
    case 10:
        return new VGuiMarkerIntegralDataCursor(graph);
    case 11:
        return new VGuiMarkerDifferentialDataCursor(graph);
    case 12:
        return new VGuiMarkerEraseDataCursor(graph);
    case 13:
        return new VGuiDataGainCursor(graph, control);
    case 14:
        return new VGuiDataShelvingCursor(graph, control, true);
    case 15:
        return new VGuiDataShelvingCursor(graph, control, false);
    case 16:
        return new VGuiZoomInCursor(graph);
    case 17:
        return new VGuiZoomOutCursor(graph);
    case 18:
        return new VGuiPanCursor(graph);
    default:
        return nullptr;
    }
}

// A marker of the kind chosen by a, at any index (out of range included).
VGuiGraphMarker* markerOf(uint8_t a, VGuiGraph* graph, VGuiGraphPlot* plot, int index, int start)
{
    switch (a % 4)
    {
    case 0:
        return new VGuiDataMarker(graph, plot, index);
    case 1:
        return new VGuiHarmonicDataMarker(graph, plot, index, VGuiGraphPoint(0.5 * start, 0.0, 0.0));
    case 2:
        return new VGuiIntegralDataMarker(graph, plot, start, index);
    default:
        return new VGuiDifferentialDataMarker(graph, plot, start, index);
    }
}

bool holds(VGuiGraph* graph, VGuiGraphPlot* plot)
{
    VGuiGraphPlotListIter it(graph->plots);
    for (VGuiGraphPlot* p = it.first(); p; p = it.next())
        if (p == plot)
            return true;
    return false;
}

// The counts every input must leave as it found them.
struct Counts
{
    int32_t plots[2];
    int32_t data[2];
    int32_t global[5];
    int drawing;

    bool operator==(const Counts& o) const
    {
        for (int i = 0; i < 2; ++i)
            if (plots[i] != o.plots[i] || data[i] != o.data[i])
                return false;
        for (int i = 0; i < 5; ++i)
            if (global[i] != o.global[i])
                return false;
        return drawing == o.drawing;
    }
};

Counts countsOf(VGuiLinePlot* const plots[2], VGuiGraphData* const data[2])
{
    Counts c{};
    for (int i = 0; i < 2; ++i)
    {
        c.plots[i] = plots[i]->referenceCount();
        c.data[i] = data[i]->referenceCount();
    }
    if (GlobalGraphProperties)
    {
        c.global[0] = GlobalGraphProperties->gridProperties ? GlobalGraphProperties->gridProperties->referenceCount() : 0;
        c.global[1] = GlobalGraphProperties->axisProperties ? GlobalGraphProperties->axisProperties->referenceCount() : 0;
        c.global[2] =
            GlobalGraphProperties->frameProperties ? GlobalGraphProperties->frameProperties->referenceCount() : 0;
        c.global[3] =
            GlobalGraphProperties->markerProperties ? GlobalGraphProperties->markerProperties->referenceCount() : 0;
        c.global[4] = GlobalGraphProperties->referenceCount();
    }
    c.drawing = vstgui_standin::liveObjects();
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 4)
        return 0;
    const uint8_t flags = input[0];
    const uint8_t shape = input[3];

    // The test's data sets and plots, each with the test's reference.
    VGuiGraphData* data[2] = {new VGuiGraphData(input[1] % 65, 1, nullptr), new VGuiGraphData(input[2] % 33, 2, nullptr)};
    VGuiLinePlot* plots[2] = {new VGuiLinePlot(1, data[0]), new VGuiLinePlot(2, data[1])};
    for (int i = 0; i < 2; ++i)
        fill(data[i], static_cast<uint8_t>(shape + 37 * i), 0);
    const Counts before = countsOf(plots, data);

    auto* frame = new VSTGUI::CFrame(CRect(0, 0, kFrameWidth, kFrameHeight), nullptr, nullptr);
    auto* control = new VGuiGraphControl(CRect(10, 10, kFrameWidth - 10, kFrameHeight - 10), nullptr, 0, nullptr);
    frame->addView(control);
    const VGuiGraphControlTypeInfo info((flags & 4) ? kLogAxis : kLinearAxis, flags & 3, "x", "y",
                                        OsiCompositeUnitLabel(OsiUnitLabel("Hz", OsiFraction(1))),
                                        OsiCompositeUnitLabel(), false, (flags & 3) == kDecibelAxis,
                                        kAutoScaleGrowX | kAutoScaleGrowY, flags & 8, flags & 16, flags & 64);
    REQUIRE(control->create(info, 20000, 20, 10, 0.01, 1, (flags & 3) ? 60 : -1));
    VGui2dGraph* graph = control->graph;
    REQUIRE(graph != nullptr);
    control->fitParent(flags & 128);
    graph->addPlot(plots[0], true);
    if (flags & 32)
        graph->addPlot(plots[1], true);
    VSTGUI::COffscreenContext* canvas = vstgui_standin::createImageContext(kFrameWidth, kFrameHeight);

    const size_t events = std::min<size_t>((size - 4) / 4, kMaxEvents);
    for (size_t e = 0; e < events; ++e)
    {
        const uint8_t* r = input + 4 + 4 * e;
        const uint8_t a = r[1], b = r[2], c = r[3];
        const bool viaFrame = r[0] & 16;
        CPoint where = pointOf(a, b);
        const CButtonState buttons = buttonsOf(c);
        switch (r[0] & 15)
        {
        case 0:
            viaFrame ? frame->onMouseDown(where, buttons) : control->onMouseDown(where, buttons);
            break;
        case 1:
            viaFrame ? frame->onMouseMoved(where, buttons) : control->onMouseMoved(where, buttons);
            break;
        case 2:
            viaFrame ? frame->onMouseUp(where, buttons) : control->onMouseUp(where, buttons);
            break;
        case 3:
            control->onMouseCancel();
            break;
        case 4:
            control->onMouseEntered(where, buttons);
            break;
        case 5:
            control->onMouseExited(where, buttons);
            break;
        case 6:
        {
            const float distance = static_cast<int8_t>(c) / 16.0f;
            const VSTGUI::CMouseWheelAxis axis = (c & 1) ? VSTGUI::kMouseWheelAxisX : VSTGUI::kMouseWheelAxisY;
            viaFrame ? frame->onWheel(where, axis, distance, CButtonState(0))
                     : control->onWheel(where, axis, distance, CButtonState(0));
            break;
        }
        case 7:
        {
            VstKeyCode key = keyOf(c);
            control->onKeyDown(key);
            break;
        }
        case 8:
        {
            VstKeyCode key = keyOf(c);
            control->onKeyUp(key);
            break;
        }
        case 9:
        {
            // Sizes from nothing to a little beyond the frame; bit 7 of c
            // turns the rectangle inside out.
            const double left = (c & 15) - 4.0, top = ((c >> 4) & 7) - 4.0;
            const double width = (a % 64) * 5.5, height = (b % 64) * 4.2;
            const CRect rect = (c & 128) ? CRect(left + width, top + height, left, top)
                                         : CRect(left, top, left + width, top + height);
            control->setViewSize(rect, (c & 64) != 0);
            break;
        }
        case 10:
        {
            VGuiGraphCursor* cursor = cursorOf(a, graph, control);
            graph->graphCursor(cursor);
            if (cursor)
                cursor->release();
            break;
        }
        case 11:
        {
            VGuiGraphMarker* marker = markerOf(a, graph, plots[c & 1], static_cast<int8_t>(b), static_cast<int8_t>(c));
            graph->addMarker(marker);
            marker->release();
            break;
        }
        case 12:
        {
            // A data set shrunk or grown in place, as a live view's data is.
            VGuiGraphData* set = data[c & 1];
            const int from = set->count();
            set->reSize(a % 70, b % 8, nullptr);
            fill(set, static_cast<uint8_t>(shape + 37 * (c & 1)), std::min(from, set->count()));
            graph->beginUpdate();
            plots[c & 1]->refresh((c & 2) != 0);
            graph->endUpdate();
            break;
        }
        case 13:
            if (holds(graph, plots[1]))
                graph->removePlot(plots[1], c & 1);
            else
                graph->addPlot(plots[1], c & 1);
            break;
        case 14:
            canvas->beginDraw();
            control->draw(canvas);
            canvas->endDraw();
            break;
        default:
            switch (c % 4)
            {
            case 0:
                control->refresh();
                break;
            case 1:
                control->fitParent(!control->fitParent());
                break;
            case 2:
                control->sizeToFit();
                break;
            default:
                graph->autoScale(!graph->autoScaling, true);
                break;
            }
            break;
        }
        // The preview plot is in the graph exactly while a preview runs.
        VGuiGraphPlot* preview = graph->plotWithId(7);
        REQUIRE(preview == control->adjustPlot);
        REQUIRE((control->adjustPlot == nullptr) == (control->adjustData == nullptr));
        // The graph's references to the test's plots: one while it shows a
        // plot, and one more for each place in its realize queue. A graph
        // that can draw has drained its queue by the end of every event.
        const bool drained = graph->offscreen && graph->visible_ && graph->opened && !graph->suspended;
        for (int i = 0; i < 2; ++i)
        {
            const int32_t shown = before.plots[i] + (holds(graph, plots[i]) ? 1 : 0);
            REQUIRE(drained ? plots[i]->referenceCount() == shown : plots[i]->referenceCount() >= shown);
        }
    }

    canvas->forget();
    frame->forget();
    REQUIRE(countsOf(plots, data) == before);
    for (int i = 0; i < 2; ++i)
    {
        plots[i]->release();
        data[i]->release();
    }
    return 0;
}
