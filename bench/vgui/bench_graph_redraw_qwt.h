// The Qwt side of bench_graph_redraw, kept in a unit of its own so that the
// Qt headers (and their macros) never meet the graph library's.
#pragma once

#include <cstddef>

namespace bench_qwt {

// Makes the application object Qt needs for painting, on the offscreen
// platform (no display). Call once, before any other function here.
void start(int& argc, char** argv);
// Destroys every plot made here, then the application object.
void stop();

// A plot of width by height pixels with one curve of the count points
// (x[i], y[i]), drawn with a pen of the given width and colour, not
// anti-aliased. Returns a handle for render; the plot lives until stop.
int makePlot(const double* x, const double* y, size_t count, int width, int height, double lineWidth,
             unsigned char red, unsigned char green, unsigned char blue);
// Draws the whole plot into its image with QwtPlotRenderer.
void render(int plot);
// Writes the image last rendered as a PNG file; false on failure.
bool save(int plot, const char* path);

} // namespace bench_qwt
