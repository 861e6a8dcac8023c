#include "graph_control_picture.h"

#include "vguigfxshapes.h"
#include "vguigfxtext.h"
#include "vstgui/standin.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace controlpicture {

namespace {

constexpr VGuiColour kNone(0, 0, 0, 0);

double magnitudeOfDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

// The parameters a section's description gives, without the leading
// comma that makes it a reading's suffix.
std::string describe(const VGuiGenericFilterSection& section)
{
    string_ext<char> text;
    section.description(text);
    std::string s = text.c_str();
    if (!s.empty() && s[0] == ',')
        s.erase(0, 1);
    return s;
}

// A look of the palette colour of role, as wide as given.
VGuiGraphPlotProperties* lookOf(int role, double width)
{
    const VGuiColour colour = GlobalGraphProperties ? GlobalGraphProperties->palette[role] : VGuiColour(0, 255, 0);
    return new VGuiGraphPlotProperties(colour, colour, VSTGUI::CLineStyle(), width);
}

// A line plot of the sampled response: samples kSamples frequencies, gives
// the plot its look and hands it to the graph, which holds the only
// reference.
template <class Response>
VGuiLinePlot* addResponse(VGui2dGraph* graph, int id, VGuiGraphPlotProperties* look, bool focusable,
                          Response magnitude)
{
    auto* data = new VGuiGraphData(kSamples, id, nullptr);
    VGuiGraphPoint* p = data->points();
    for (int i = 0; p && i < data->count(); ++i)
    {
        const double hz = sampleHz(i);
        p[i] = VGuiGraphPoint(hz, magnitude(hz), 0);
    }
    auto* plot = new VGuiLinePlot(id, data);
    data->release();
    plot->properties(look);
    look->release();
    plot->focusable = focusable;
    graph->addPlot(plot, false);
    plot->release();
    return plot;
}

// The legend in the plot area's bottom right corner: per section a short
// stretch of its line, its name and its description, in a box of the
// markers' look.
class Legend : public VGuiGraphElement
{
public:
    struct Row
    {
        std::string label;
        VGuiGraphPlotProperties* look; // one reference
    };

    Legend() = default;
    Legend(const Legend&) = delete;
    ~Legend() override
    {
        for (Row& row : rows)
            row.look->release();
    }

    // A row for a plot; the plot's look is shared.
    void row(const std::string& label, const VGuiGraphPlot* plot)
    {
        if (!plot->properties())
            return;
        Row r{label, plot->properties()};
        r.look->addRef();
        rows.push_back(r);
    }

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override { group.draw(context, update); }

    void realize(VSTGUI::CDrawContext* context) override
    {
        if (!context || !graph || !graph->markerProperties() || rows.empty())
            return;
        group.deleteAll();
        const VGuiGraphMarkerProperties& look = *graph->markerProperties();
        const double pad = 6.0, line = look.font.size() + 5.0, sample = 24.0, gap = 6.0;
        std::vector<VGuiGfxText*> labels;
        double widest = 0.0;
        for (const Row& r : rows)
        {
            auto* text =
                new VGuiGfxText(r.label.c_str(), look.font, VGuiPoint(0, 0), look.textColour, kNone, VSTGUI::kLeftText,
                                context);
            widest = std::max(widest, text->extent().width());
            labels.push_back(text);
        }
        const VGuiRect& frame = graph->frame;
        const double right = frame.right - 10.0, bottom = frame.bottom - 10.0;
        const double left = right - (pad + sample + gap + widest + pad);
        const double top = bottom - 2.0 * pad - line * static_cast<double>(rows.size()) + 5.0;
        group.append(new VGuiGfxRectangle(VGuiRect(left, top, right, bottom), look.outlineColour, look.faceColour,
                                          VSTGUI::CLineStyle(), 1.0));
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const VGuiGraphPlotProperties& p = *rows[i].look;
            const double y = top + pad + line * static_cast<double>(i) + look.font.size() / 2.0;
            group.append(new VGuiGfxLine(VGuiPoint(left + pad, y), VGuiPoint(left + pad + sample, y), p.lineColour,
                                         p.lineStyle, std::max(p.lineWidth, 1.0)));
            labels[i]->moveBy(VGuiPoint(left + pad + sample + gap, y - look.font.size() / 2.0));
            group.append(labels[i]);
        }
        extent = group.extent();
    }

    bool shouldInvalidate(VGuiGraphChanges changes) const override { return (changes & kGraphChangeFrame) != 0; }

private:
    std::vector<Row> rows;
};

// The line above the plot area that shows the cursor's reading, in the
// axes' label font and text colour. Laid out again when the frame is, and
// when the reading changes.
class Readout : public VGuiGraphElement
{
public:
    Readout() = default;

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override { group.draw(context, update); }

    void realize(VSTGUI::CDrawContext* context) override
    {
        if (!context || !graph || !graph->axisProperties())
            return;
        group.deleteAll();
        const VGuiGraphAxisProperties& axes = *graph->axisProperties();
        const VGuiPoint anchor(graph->frame.left, graph->extent().top + 6.0);
        group.append(new VGuiGfxText(text.c_str(), axes.labelFont, anchor, axes.textColour, kNone,
                                     VSTGUI::kLeftText, context));
        extent = group.extent();
    }

    bool shouldInvalidate(VGuiGraphChanges changes) const override { return (changes & kGraphChangeFrame) != 0; }

    // Shows a new reading at once.
    void show(const std::string& reading)
    {
        text = "Cursor: " + reading;
        refresh();
    }

private:
    std::string text = "Cursor:";
};

} // namespace

double sampleHz(int i)
{
    return kLowestHz * std::pow(kHighestHz / kLowestHz, static_cast<double>(i) / (kSamples - 1));
}

ControlPicture::ControlPicture()
    : frame(nullptr), control(nullptr), graph(nullptr), sections(), sectionNames(), sectionPlots(), response(nullptr),
      marker(nullptr), cursor(nullptr), legend(nullptr), readout(nullptr), picture(nullptr),
      readingListener(&ControlPicture::receiveReading, this)
{
    // The equaliser: a cut below 80 Hz, a lift around 1 kHz, a notch at
    // 4 kHz and a roll-off above 12 kHz.
    auto* lowShelf = new VGuiShelvingFilterSection();
    lowShelf->F0 = 80.0;
    lowShelf->slope = 1.0;
    lowShelf->high = false;
    auto* lift = new VGuiParametricFilterSection();
    lift->F0 = 1000.0;
    lift->Q = 1.4;
    lift->G = magnitudeOfDb(6.0);
    auto* notch = new VGuiParametricFilterSection();
    notch->F0 = 4000.0;
    notch->Q = 4.0;
    notch->G = magnitudeOfDb(-9.0);
    auto* highShelf = new VGuiShelvingFilterSection();
    highShelf->F0 = 12000.0;
    highShelf->slope = -1.0;
    highShelf->high = true;
    sections[0] = lowShelf;
    sections[1] = lift;
    sections[2] = notch;
    sections[3] = highShelf;
    sectionNames[0] = "Low shelf";
    sectionNames[1] = "Peak";
    sectionNames[2] = "Notch";
    sectionNames[3] = "High shelf";

    // The control fills a headless frame and makes its graph there.
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, kWidth, kHeight), nullptr, nullptr);
    control = new VGuiGraphControl(VSTGUI::CRect(0, 0, kWidth, kHeight), nullptr, 0, nullptr);
    frame->addView(control);
    control->fitParent(true);
    const VGuiGraphControlTypeInfo info(
        kLogAxis, kDecibelAxis, "Frequency", "Level", OsiCompositeUnitLabel(OsiUnitLabel("Hz", OsiFraction(1))),
        OsiCompositeUnitLabel(OsiUnitLabel("V", OsiFraction(1))), false, false, 0, false, true, false);
    control->create(info, kHighestHz, kLowestHz, magnitudeOfDb(kTopDb), magnitudeOfDb(kBottomDb), 1.0,
                    kTopDb - kBottomDb);
    graph = control->graph;
    if (!graph)
        return;

    graph->beginUpdate();
    graph->setMargins(4.0, 26.0, 14.0, 2.0);

    // The graph draws its newest plot first: the response goes in first,
    // thick and the only one the cursor takes, so that it lies over the
    // sections' thin curves.
    response = addResponse(graph, 10, lookOf(14, 2.0), true, [this](double hz) {
        double m = 1.0;
        for (const VGuiGenericFilterSection* section : sections)
            m *= section->magnitude(hz, false);
        return m;
    });
    // The sections in the palette's colours of the realtime, peak and
    // segment reference spectra and of the filter adjustment; the response
    // in that of the power spectrum.
    static const int roles[kSections] = {16, 15, 24, kVGuiPaletteFilterAdjust};
    for (int s = 0; s < kSections; ++s)
    {
        const VGuiGenericFilterSection* section = sections[s];
        sectionPlots[s] = addResponse(graph, s + 1, lookOf(roles[s], 1.0), false,
                                      [section](double hz) { return section->magnitude(hz, false); });
    }

    auto* rows = new Legend();
    for (int s = 0; s < kSections; ++s)
        rows->row(std::string(sectionNames[s]) + "  " + describe(*sections[s]), sectionPlots[s]);
    rows->row("Equaliser: the four sections", response);
    legend = rows;
    graph->addElement(legend);
    legend->release();

    readout = new Readout();
    graph->addElement(readout);
    readout->release();

    marker = new VGuiDataMarker(graph, response, kMarkerSample);
    graph->addMarker(marker);
    marker->release();

    cursor = new VGuiDataCursor(graph, false, false);
    cursor->callback.receivers.link(&readingListener);
    graph->graphCursor(cursor);
    cursor->release();
    graph->endUpdate();

    // The drag, as the mouse would make it: pressed on one sample of the
    // response and moved on to another; the button stays down, so the
    // cursor stays shown.
    auto pixelOf = [this](int i) {
        const VGuiGraphPoint& p = response->graphData()->points()[i];
        VGuiPoint pixel;
        graph->map(pixel, p, true);
        return VSTGUI::CPoint(pixel.x, pixel.y);
    };
    VSTGUI::CPoint where = pixelOf(kCursorPressSample);
    frame->onMouseDown(where, VSTGUI::CButtonState(VSTGUI::kLButton));
    where = pixelOf(kCursorSample);
    frame->onMouseMoved(where, VSTGUI::CButtonState(VSTGUI::kLButton));
}

ControlPicture::~ControlPicture()
{
    readingListener.unlink();
    if (picture)
        picture->forget();
    frame->forget();
    for (VGuiGenericFilterSection* section : sections)
        if (section)
            section->release();
}

bool ControlPicture::receiveReading(void* data, void* message)
{
    auto* self = static_cast<ControlPicture*>(data);
    const auto* reading = static_cast<const VGuiGraphCursorMsg*>(message);
    // Only readings of a sample: the press also reports the bare pointer.
    if (reading && reading->dataId >= 0)
    {
        self->reading = reading->text().c_str();
        if (self->readout)
            static_cast<Readout*>(self->readout)->show(self->reading);
    }
    return false;
}

bool ControlPicture::render()
{
    if (!graph || !graph->offscreen)
        return false;
    if (picture)
        picture->forget();
    picture = vstgui_standin::renderView(frame, kWidth, kHeight);
    return picture != nullptr;
}

bool ControlPicture::write(const std::string& path) const
{
    return picture && vstgui_standin::writePng(picture, path);
}

} // namespace controlpicture
