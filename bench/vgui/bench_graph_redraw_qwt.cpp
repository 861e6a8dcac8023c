// A QwtPlot with one QwtPlotCurve, rendered into a QImage by QwtPlotRenderer,
// with Qwt's default curve settings (lines, points filtered as Qwt does by
// default, no anti-aliasing).
#include "bench_graph_redraw_qwt.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QVector>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_renderer.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace bench_qwt {
namespace {

struct Plot
{
    std::unique_ptr<QwtPlot> plot;
    QImage image;
};

std::unique_ptr<QApplication>& application()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

std::vector<std::unique_ptr<Plot>>& plots()
{
    static std::vector<std::unique_ptr<Plot>> list;
    return list;
}

} // namespace

void start(int& argc, char** argv)
{
    // Painting into images needs no display: the offscreen platform keeps
    // Qt from looking for one.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application() = std::make_unique<QApplication>(argc, argv);
}

void stop()
{
    plots().clear();
    application().reset();
}

int makePlot(const double* x, const double* y, size_t count, int width, int height, double lineWidth,
             unsigned char red, unsigned char green, unsigned char blue)
{
    auto entry = std::make_unique<Plot>();
    entry->plot = std::make_unique<QwtPlot>();
    entry->plot->resize(width, height);
    QVector<QPointF> samples(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i)
        samples[static_cast<int>(i)] = QPointF(x[i], y[i]);
    auto* curve = new QwtPlotCurve();
    curve->setPen(QColor(red, green, blue), lineWidth);
    curve->setSamples(samples);
    curve->attach(entry->plot.get()); // the plot owns the curve
    entry->plot->replot();
    entry->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    plots().push_back(std::move(entry));
    return static_cast<int>(plots().size()) - 1;
}

void render(int plot)
{
    Plot& entry = *plots()[static_cast<size_t>(plot)];
    entry.image.fill(Qt::white);
    QwtPlotRenderer renderer;
    renderer.renderTo(entry.plot.get(), entry.image);
}

bool save(int plot, const char* path)
{
    return plots()[static_cast<size_t>(plot)]->image.save(path, "PNG");
}

} // namespace bench_qwt
