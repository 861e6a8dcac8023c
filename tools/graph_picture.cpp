#include "graph_picture.h"

#include "vguidecibelaxis.h"
#include "vguigfxshapes.h"
#include "vguigfxtext.h"
#include "vguilinearaxis.h"
#include "vguilogaxis.h"
#include "vstgui/standin.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace graphpicture {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The look of both panels.
constexpr VGuiColour kPictureBackground(206, 209, 214);
constexpr VGuiColour kWindow(228, 230, 234);
constexpr VGuiColour kPlotArea(255, 255, 255);
constexpr VGuiColour kShadow(120, 120, 124);
constexpr VGuiColour kHighlight(250, 250, 252);
constexpr VGuiColour kGrid(214, 218, 226);
constexpr VGuiColour kInk(28, 30, 34);
constexpr VGuiColour kNone(0, 0, 0, 0);
constexpr VGuiColour kModel(24, 92, 200);
constexpr VGuiColour kMeasuredLine(140, 24, 24);
constexpr VGuiColour kMeasuredFill(232, 76, 52);
constexpr VGuiColour kSampled(196, 96, 0);
constexpr VGuiColour kInput(112, 112, 116);
constexpr VGuiColour kLegendFrame(160, 164, 172);

// The shown ranges.
constexpr double kLowestHz = 10.0;
constexpr double kHighestHz = 10000.0;
constexpr double kTopDb = 6.0;
constexpr double kBottomDb = -30.0;
constexpr double kLastMs = 6.0;
constexpr double kLowestMv = -2.0;
constexpr double kHighestMv = 16.0;

double magnitudeOfDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

// A small, fixed deviation for the k-th reading, as an instrument's
// scatter: the same numbers on every run.
double scatter(int k)
{
    return 0.4 * std::sin(2.1 * k + 0.4) + 0.2 * std::cos(4.7 * k + 1.3);
}

VGuiGraphPlotProperties* look(const VGuiColour& line, const VGuiColour& fill, const VSTGUI::CLineStyle& style,
                              double width)
{
    return new VGuiGraphPlotProperties(line, fill, style, width);
}

// A data set of count points from the function of the index.
template <class F>
VGuiGraphData* dataOf(int count, int id, F point)
{
    auto* data = new VGuiGraphData(count, id, nullptr);
    VGuiGraphPoint* p = data->points();
    for (int i = 0; p && i < data->count(); ++i)
        p[i] = point(i);
    return data;
}

// Gives a plot its look, hands it to the graph and keeps no reference of
// its own.
template <class Plot>
Plot* addPlot(VGui2dGraph* graph, Plot* plot, VGuiGraphPlotProperties* properties)
{
    plot->properties(properties);
    properties->release();
    graph->addPlot(plot, false);
    plot->release();
    return plot;
}

// The caption above a graph's plot area, and a legend in its top right
// corner: one row per plot, with a short stretch of its line or one of its
// symbols and a label. Laid out again whenever the frame is.
class Caption : public VGuiGraphElement
{
public:
    explicit Caption(const char* title_) : title(title_) {}
    Caption(const Caption&) = delete;
    ~Caption() override
    {
        for (Entry& e : entries)
        {
            e.properties->release();
            if (e.symbol)
                e.symbol->release();
        }
    }

    // A row for a plot: the plot's properties and symbol are shared. A plot
    // without properties gets no row.
    void entry(const char* label, VGuiGraphPlot* plot, VGuiGenericScatterPlotMarker* symbol)
    {
        if (!plot->properties())
            return;
        Entry e{label, plot->properties(), symbol};
        e.properties->addRef();
        if (symbol)
            symbol->addRef();
        entries.push_back(e);
    }

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override { group.draw(context, update); }

    void realize(VSTGUI::CDrawContext* context) override
    {
        if (!context || !graph || !graph->axisProperties())
            return;
        group.deleteAll();
        const VGuiGraphAxisProperties& fonts = *graph->axisProperties();
        const VGuiRect& frame = graph->frame;
        const double centre = (frame.left + frame.right) / 2.0;
        group.append(new VGuiGfxText(title.c_str(), fonts.titleFont, VGuiPoint(centre, graph->extent().top + 8.0),
                                     kInk, kNone, VSTGUI::kCenterText, context));

        // The legend: labels measured first, then the box sized to them.
        const double pad = 6.0, row = 16.0, sample = 26.0, gap = 6.0;
        std::vector<VGuiGfxText*> labels;
        double widest = 0.0;
        for (const Entry& e : entries)
        {
            auto* text = new VGuiGfxText(e.label.c_str(), fonts.labelFont, VGuiPoint(0, 0), kInk, kNone,
                                         VSTGUI::kLeftText, context);
            widest = std::max(widest, text->extent().width());
            labels.push_back(text);
        }
        const double right = frame.right - 10.0, top = frame.top + 10.0;
        const double left = right - (pad + sample + gap + widest + pad);
        const double bottom = top + 2.0 * pad + row * static_cast<double>(entries.size()) - 4.0;
        group.append(new VGuiGfxRectangle(VGuiRect(left, top, right, bottom), kLegendFrame, kPlotArea,
                                          VSTGUI::CLineStyle(), 1.0));
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const Entry& e = entries[i];
            const VGuiGraphPlotProperties& p = *e.properties;
            const double y = top + pad + row * static_cast<double>(i) + 6.0;
            const VGuiPoint from(left + pad, y), to(left + pad + sample, y);
            if (e.symbol)
                e.symbol->draw(group, p.lineColour, p.fillColour, p.lineStyle, p.lineWidth,
                               VGuiPoint((from.x + to.x) / 2.0, y));
            else
                group.append(new VGuiGfxLine(from, to, p.lineColour, p.lineStyle, p.lineWidth));
            labels[i]->moveBy(VGuiPoint(to.x + gap, y - fonts.labelFont.size() / 2.0));
            group.append(labels[i]);
        }
        extent = group.extent();
    }

    bool shouldInvalidate(VGuiGraphChanges changes) const override { return (changes & kGraphChangeFrame) != 0; }

private:
    struct Entry
    {
        std::string label;
        VGuiGraphPlotProperties* properties; // one reference
        VGuiGenericScatterPlotMarker* symbol; // one reference; null for a line
    };

    std::string title;
    std::vector<Entry> entries;
};

// A graph of the given axes (the graph takes its own references; the
// caller's are given back) in the panels' look, open and showing its grids
// over a fixed range.
VGui2dGraph* makeGraph(VGuiGraphAxis* x, VGuiGraphAxis* y, const VGuiGraphPoint& maximum,
                       const VGuiGraphPoint& minimum)
{
    auto* graph = new VGui2dGraph(nullptr, x, y, nullptr);
    x->release();
    y->release();

    VGuiGraphFrameProperties& frame = *graph->frameProperties();
    frame.windowBackground = kWindow;
    frame.frameBackground = kPlotArea;
    frame.frameShadow = kShadow;
    frame.frameHighlight = kHighlight;
    graph->gridProperties()->colour = kGrid;
    VGuiGraphAxisProperties& axes = *graph->axisProperties();
    axes.labelFont = VGuiFont("Arial", 11.0, 0);
    axes.titleFont = VGuiFont("Arial", 12.0, VSTGUI::kBoldFace);
    axes.tickColour = kInk;
    axes.textColour = kInk;
    axes.textShadowColour = kNone;

    graph->setMargins(4.0, 22.0, 14.0, 2.0);
    graph->open();
    graph->visible_ = true;
    graph->showGrids = true;
    graph->autoScaling = false;
    // The smallest positive values: the minimum where it is positive, else
    // the maximum (linear axes do not read them).
    auto positive = [](double low, double high) { return low > 0.0 ? low : high; };
    graph->range(maximum, minimum,
                 VGuiGraphPoint(positive(minimum.x, maximum.x), positive(minimum.y, maximum.y), 1.0));
    return graph;
}

} // namespace

double lowPassGain(double hz)
{
    const double r = hz / kCornerHz;
    const double a = 1.0 - r * r;
    const double b = r / kQ;
    return 1.0 / std::sqrt(a * a + b * b);
}

double lowPassStep(double milliseconds)
{
    if (!(milliseconds > 0.0))
        return 0.0;
    const double t = milliseconds / 1000.0;
    const double w0 = 2.0 * kPi * kCornerHz;
    const double zeta = 1.0 / (2.0 * kQ);
    const double root = std::sqrt(1.0 - zeta * zeta);
    const double wd = w0 * root;
    return kStepMillivolts * (1.0 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + zeta / root * std::sin(wd * t)));
}

GraphPicture::GraphPicture() : frame(nullptr), picture(nullptr)
{
    // Frequency response: 10 Hz to 10 kHz against -30 dB to +6 dB.
    {
        auto* x = new VGuiLogAxis(true);
        x->title = "Frequency";
        x->units = OsiCompositeUnitLabel(OsiUnitLabel("Hz", OsiFraction(1)));
        auto* y = new VGuiDecibelAxis(false, false);
        y->title = "Gain";
        y->units = OsiCompositeUnitLabel(OsiUnitLabel("dB", OsiFraction(1)));
        for (VGuiGraphAxis* a : {static_cast<VGuiGraphAxis*>(x), static_cast<VGuiGraphAxis*>(y)})
        {
            a->padRange = false;
            a->spanPending = false;
        }
        response.area = VGuiRect(8, 8, 600, kHeight - 8);
        response.graph = makeGraph(x, y, VGuiGraphPoint(kHighestHz, magnitudeOfDb(kTopDb), 0),
                                   VGuiGraphPoint(kLowestHz, magnitudeOfDb(kBottomDb), 0));

        const int n = 301;
        VGuiGraphData* curve = dataOf(n, 1, [](int i) {
            const double hz = std::pow(10.0, 1.0 + 3.0 * i / (n - 1));
            return VGuiGraphPoint(hz, lowPassGain(hz), 0);
        });
        // Readings at the centres of the third-octave bands from 12.5 Hz
        // to 8 kHz (10^(k/10) Hz).
        VGuiGraphData* readings = dataOf(29, 2, [](int i) {
            const int k = 11 + i;
            const double hz = std::pow(10.0, k / 10.0);
            return VGuiGraphPoint(hz, lowPassGain(hz) * magnitudeOfDb(scatter(k)), 0);
        });
        auto* circle = new VGuiSimpleScatterPlotMarker(kScatterCircle, 4);
        // The graph draws its newest plot first: the symbols go in first,
        // so that they lie over the curve.
        response.measured = addPlot(response.graph, new VGuiScatterPlot(2, circle, readings),
                                    look(kMeasuredLine, kMeasuredFill, VSTGUI::CLineStyle(), 1.0));
        response.model = addPlot(response.graph, new VGuiLinePlot(1, curve),
                                 look(kModel, kModel, VSTGUI::CLineStyle(), 2.0));
        curve->release();
        readings->release();

        auto* caption = new Caption("Frequency response: low-pass, 500 Hz, Q 1.5");
        caption->entry("model", response.model, nullptr);
        caption->entry("measured", response.measured, circle);
        circle->release();
        response.graph->addElement(caption);
        caption->release();
    }

    // Step response: 0 to 6 ms against -2 mV to 16 mV.
    {
        auto* x = new VGuiLinearAxis(true);
        x->title = "Time";
        x->units = OsiCompositeUnitLabel(OsiUnitLabel("ms", OsiFraction(1)));
        auto* y = new VGuiLinearAxis(false);
        y->title = "Output";
        y->units = OsiCompositeUnitLabel(OsiUnitLabel("mV", OsiFraction(1)));
        x->padRange = false;
        y->padRange = false;
        step.area = VGuiRect(608, 8, kWidth - 8, kHeight - 8);
        step.graph = makeGraph(x, y, VGuiGraphPoint(kLastMs, kHighestMv, 0), VGuiGraphPoint(0, kLowestMv, 0));

        const int n = 481;
        VGuiGraphData* curve = dataOf(n, 1, [](int i) {
            const double ms = kLastMs * i / (n - 1);
            return VGuiGraphPoint(ms, lowPassStep(ms - kStepAtMs), 0);
        });
        const VGuiGraphPoint edge[] = {
            {0, 0, 0}, {kStepAtMs, 0, 0}, {kStepAtMs, kStepMillivolts, 0}, {kLastMs, kStepMillivolts, 0}};
        VGuiGraphData* input = dataOf(4, 2, [&edge](int i) { return edge[i]; });
        // An oscilloscope's samples every 0.2 ms.
        VGuiGraphData* samples = dataOf(30, 3, [](int i) {
            const double ms = 0.1 + 0.2 * i;
            return VGuiGraphPoint(ms, lowPassStep(ms - kStepAtMs) + 0.5 * scatter(i), 0);
        });
        auto* triangle = new VGuiSimpleScatterPlotMarker(kScatterTriangleUp, 4);
        const VSTGUI::CCoord dashes[] = {5, 3};
        const VSTGUI::CLineStyle dashed(VSTGUI::CLineStyle::kLineCapButt, VSTGUI::CLineStyle::kLineJoinMiter, 0, 2,
                                        dashes);
        // Drawn in the order input, model, samples.
        step.measured = addPlot(step.graph, new VGuiScatterPlot(3, triangle, samples),
                                look(kSampled, kSampled, VSTGUI::CLineStyle(), 1.5));
        step.model = addPlot(step.graph, new VGuiLinePlot(2, curve), look(kModel, kModel, VSTGUI::CLineStyle(), 2.0));
        step.input = addPlot(step.graph, new VGuiLinePlot(1, input), look(kInput, kInput, dashed, 1.0));
        curve->release();
        input->release();
        samples->release();

        auto* caption = new Caption("Step response to a 10 mV step");
        caption->entry("input", step.input, nullptr);
        caption->entry("model", step.model, nullptr);
        caption->entry("sampled", step.measured, triangle);
        triangle->release();
        step.graph->addElement(caption);
        caption->release();
    }
}

GraphPicture::~GraphPicture()
{
    if (picture)
        picture->forget();
    response.graph->release();
    step.graph->release();
    if (frame)
        frame->forget();
}

bool GraphPicture::render()
{
    if (!frame)
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, kWidth, kHeight), nullptr, nullptr);
    // A new extent lays out the frame and draws the whole graph.
    for (Panel* panel : {&response, &step})
    {
        panel->graph->extent(panel->area, frame);
        if (!panel->graph->offscreen)
            return false;
    }
    if (picture)
        picture->forget();
    picture = vstgui_standin::createImageContext(kWidth, kHeight);
    if (!picture)
        return false;
    picture->beginDraw();
    picture->setFillColor(kPictureBackground);
    picture->drawRect(VSTGUI::CRect(0, 0, kWidth, kHeight), VSTGUI::kDrawFilled);
    bool painted = true;
    for (Panel* panel : {&response, &step})
        painted = panel->graph->paint(picture, panel->area) && painted;
    picture->endDraw();
    return painted;
}

bool GraphPicture::write(const std::string& path) const
{
    return picture && vstgui_standin::writePng(picture, path);
}

} // namespace graphpicture
