// Redrawing a line plot of 10^5 and 10^6 points in an 800 by 600
// two-dimensional graph, drawn into a cairo image through the graph's
// offscreen, side by side with what bounds or rivals it:
//
//   GraphFullRedraw   the data changed: the plot is realized again from its
//                     data and the whole graph is drawn (axes, background,
//                     grids, the plot, the bevel);
//   RawCairoPolyline  the same points, mapped to the same pixels, stroked as
//                     one cairo polyline (move_to, line_to, stroke) into an
//                     800 by 600 cairo image, aliased and one pixel wide as
//                     the graph draws: the drawing limit;
//   QwtRender         the same curve as a QwtPlot with one QwtPlotCurve,
//                     rendered into an 800 by 600 QImage by QwtPlotRenderer
//                     (left out when the build found no Qwt);
//   GraphPatch20x20   a 20 by 20 pixel rectangle on the curve invalidated
//                     inside an update bracket: what redrawing a small
//                     change of the same graph costs.
//
// The curve is a sine of three periods over x in [0, 10] with a uniform
// noise of a tenth of its amplitude, so that at 10^6 points every pixel
// column holds over a thousand points that swing across a few pixels.
//
// After the usual report the ratios full redraw / raw cairo, full redraw /
// Qwt and patch / full redraw are printed for each size (medians when the
// run has repetitions). --pictures=DIR writes what each side drew for the
// smaller size as PNG files into DIR.
#include "vgui2dgraph.h"
#include "vguigraphelement.h"
#include "vguilineplot.h"
#include "vstgui/standin.h"
#include "vstgui/vstgui.h"

#ifdef KW_BENCH_QWT
#include "bench_graph_redraw_qwt.h"
#endif

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSmall = 100000;
constexpr int kLarge = 1000000;

struct Curve
{
    std::vector<double> x;
    std::vector<double> y;
};

Curve makeCurve(int count)
{
    Curve c;
    c.x.resize(static_cast<size_t>(count));
    c.y.resize(static_cast<size_t>(count));
    uint32_t state = 12345u;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < count; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const double noise = (state >> 8) / 16777216.0 - 0.5; // [-0.5, 0.5)
        const double x = 10.0 * i / (count - 1);
        c.x[static_cast<size_t>(i)] = x;
        c.y[static_cast<size_t>(i)] = std::sin(2.0 * pi * 0.3 * x) + 0.2 * noise;
    }
    return c;
}

// The graph in a headless frame, with one line plot of the curve in the
// default look (one pixel wide, aliased). Auto-scaling finds the range once
// and is then switched off, so that a redraw does only what a changed data
// set of the same range asks for.
class GraphScene
{
public:
    explicit GraphScene(const Curve& curve)
        : frame(new VSTGUI::CFrame(VSTGUI::CRect(0, 0, kWidth, kHeight), nullptr, nullptr)),
          graph(new VGui2dGraph(nullptr)),
          data(new VGuiGraphData(static_cast<int>(curve.x.size()), 1, nullptr))
    {
        VGuiGraphPoint* points = data->points();
        for (size_t i = 0; i < curve.x.size(); ++i)
            points[i] = VGuiGraphPoint(curve.x[i], curve.y[i], 0.0);
        plot = new VGuiLinePlot(1, data);
        graph->open();
        graph->visible_ = true;
        graph->addPlot(plot, true);
        graph->extent(VGuiRect(0, 0, kWidth, kHeight), frame);
        graph->autoScaling = false;

        // The axes are linear: two points give the whole mapping.
        VGuiPoint origin;
        VGuiPoint unit;
        graph->map(origin, VGuiGraphPoint(0, 0, 0), true);
        graph->map(unit, VGuiGraphPoint(1, 1, 0), true);
        offsetX = origin.x;
        offsetY = origin.y;
        scaleX = unit.x - origin.x;
        scaleY = unit.y - origin.y;

        // A 20 by 20 patch centred on the curve's point in the middle.
        const size_t middle = curve.x.size() / 2;
        const double cx = std::floor(offsetX + scaleX * curve.x[middle]);
        const double cy = std::floor(offsetY + scaleY * curve.y[middle]);
        patch = VGuiRect(cx - 10, cy - 10, cx + 10, cy + 10);
    }

    ~GraphScene()
    {
        graph->removeAllPlots();
        plot->release();
        data->release();
        graph->release();
        frame->forget();
    }

    GraphScene(const GraphScene&) = delete;
    GraphScene& operator=(const GraphScene&) = delete;

    // The points changed in place: the plot is given its data again and the
    // whole graph is redrawn.
    void fullRedraw()
    {
        graph->beginUpdate();
        plot->graphData(data, false);
        graph->invalidateExtent(graph->extent());
        graph->endUpdate();
    }

    void patchRedraw()
    {
        graph->beginUpdate();
        graph->invalidateExtent(patch);
        graph->endUpdate();
    }

    VSTGUI::CFrame* frame;
    VGui2dGraph* graph;
    VGuiGraphData* data;
    VGuiLinePlot* plot = nullptr;
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1; // pixel = offset + scale * value
    VGuiRect patch;
};

// The same points stroked as one polyline straight through cairo, on the
// background of the graph's plot area.
class CairoScene
{
public:
    CairoScene(const Curve& curve, const GraphScene& scene)
        : curve(curve), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)),
          cr(cairo_create(surface)), offsetX(scene.offsetX), offsetY(scene.offsetY), scaleX(scene.scaleX),
          scaleY(scene.scaleY), colour(scene.plot->properties()->lineColour)
    {
    }

    ~CairoScene()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

    CairoScene(const CairoScene&) = delete;
    CairoScene& operator=(const CairoScene&) = delete;

    // As the graph strokes a one-pixel line: aliased, butt ends, moved by
    // half a pixel so that it lies on one row of pixels.
    void draw()
    {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0,
                              colour.a / 255.0);
        cairo_new_path(cr);
        const size_t count = curve.x.size();
        cairo_move_to(cr, offsetX + scaleX * curve.x[0] + 0.5, offsetY + scaleY * curve.y[0] + 0.5);
        for (size_t i = 1; i < count; ++i)
            cairo_line_to(cr, offsetX + scaleX * curve.x[i] + 0.5, offsetY + scaleY * curve.y[i] + 0.5);
        cairo_stroke(cr);
        cairo_surface_flush(surface);
    }

    const Curve& curve;
    cairo_surface_t* surface;
    cairo_t* cr;
    double offsetX, offsetY, scaleX, scaleY;
    VGuiColour colour;
};

const Curve& curveOf(int count)
{
    static std::map<int, std::unique_ptr<Curve>> curves;
    std::unique_ptr<Curve>& c = curves[count];
    if (!c)
        c = std::make_unique<Curve>(makeCurve(count));
    return *c;
}

// The scenes of each kind by size, made on first use.
template <class Scene>
std::map<int, std::unique_ptr<Scene>>& scenes()
{
    static std::map<int, std::unique_ptr<Scene>> made;
    return made;
}

GraphScene& graphOf(int count)
{
    std::unique_ptr<GraphScene>& s = scenes<GraphScene>()[count];
    if (!s)
        s = std::make_unique<GraphScene>(curveOf(count));
    return *s;
}

CairoScene& cairoOf(int count)
{
    std::unique_ptr<CairoScene>& s = scenes<CairoScene>()[count];
    if (!s)
        s = std::make_unique<CairoScene>(curveOf(count), graphOf(count));
    return *s;
}

#ifdef KW_BENCH_QWT
int qwtOf(int count)
{
    static std::map<int, int> plots;
    const auto found = plots.find(count);
    if (found != plots.end())
        return found->second;
    const Curve& c = curveOf(count);
    const VGuiColour colour = graphOf(count).plot->properties()->lineColour;
    const int plot = bench_qwt::makePlot(c.x.data(), c.y.data(), c.x.size(), kWidth, kHeight, 1.0, colour.r,
                                         colour.g, colour.b);
    plots[count] = plot;
    return plot;
}
#endif

void BM_GraphFullRedraw(benchmark::State& state)
{
    GraphScene& scene = graphOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        scene.fullRedraw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RawCairoPolyline(benchmark::State& state)
{
    CairoScene& scene = cairoOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        scene.draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#ifdef KW_BENCH_QWT
void BM_QwtRender(benchmark::State& state)
{
    const int plot = qwtOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        bench_qwt::render(plot);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
#endif

void BM_GraphPatch20x20(benchmark::State& state)
{
    GraphScene& scene = graphOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        scene.patchRedraw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_GraphFullRedraw)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoPolyline)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
#ifdef KW_BENCH_QWT
BENCHMARK(BM_QwtRender)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_GraphPatch20x20)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// Keeps the console report and remembers the times of each benchmark and
// size: the median aggregate where the run reports one, otherwise the
// median of the repetitions.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                repetitions[key].push_back(run.GetAdjustedRealTime());
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[key] = run.GetAdjustedRealTime();
        }
    }

    void printRatios() const
    {
        for (const int size : {kSmall, kLarge})
        {
            const std::string args = std::to_string(size);
            const double full = time("BM_GraphFullRedraw/" + args);
            const double cairo = time("BM_RawCairoPolyline/" + args);
            const double qwt = time("BM_QwtRender/" + args);
            const double patch = time("BM_GraphPatch20x20/" + args);
            std::printf("\n%d points: full redraw %.3f ms, raw cairo %.3f ms, Qwt ", size, full, cairo);
            if (qwt > 0)
                std::printf("%.3f ms", qwt);
            else
                std::printf("(not built)");
            std::printf(", 20x20 patch %.3f ms\n", patch);
            if (full > 0 && cairo > 0)
                std::printf("  full redraw / raw cairo %.2f (goal: 1.5 or less)\n", full / cairo);
            if (full > 0 && qwt > 0)
                std::printf("  full redraw / Qwt       %.2f (goal: below 1)\n", full / qwt);
            if (full > 0 && patch > 0)
                std::printf("  patch / full redraw     %.3f (goal: 0.1 or less)\n", patch / full);
        }
    }

private:
    // 0 when the benchmark did not run.
    double time(const std::string& key) const
    {
        const auto median = medians.find(key);
        if (median != medians.end())
            return median->second;
        const auto found = repetitions.find(key);
        if (found == repetitions.end() || found->second.empty())
            return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> repetitions;
    std::map<std::string, double> medians;
};

// Draws each side once for the smaller size and writes the pictures.
bool writePictures(const std::string& directory)
{
    GraphScene& graph = graphOf(kSmall);
    graph.fullRedraw();
    bool ok = vstgui_standin::writePng(graph.graph->offscreen, directory + "/graph_redraw_graph.png");
    CairoScene& cairo = cairoOf(kSmall);
    cairo.draw();
    ok = cairo_surface_write_to_png(cairo.surface, (directory + "/graph_redraw_cairo.png").c_str()) ==
             CAIRO_STATUS_SUCCESS &&
         ok;
#ifdef KW_BENCH_QWT
    const int qwt = qwtOf(kSmall);
    bench_qwt::render(qwt);
    ok = bench_qwt::save(qwt, (directory + "/graph_redraw_qwt.png").c_str()) && ok;
#endif
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef KW_BENCH_QWT
    bench_qwt::start(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    std::string pictures;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--pictures=", 11) == 0)
            pictures = argv[i] + 11;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int result = 0;
    if (!pictures.empty() && !writePictures(pictures))
    {
        std::fprintf(stderr, "could not write the pictures into %s\n", pictures.c_str());
        result = 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    scenes<CairoScene>().clear();
    scenes<GraphScene>().clear();
#ifdef KW_BENCH_QWT
    bench_qwt::stop();
#endif
    return result;
}
