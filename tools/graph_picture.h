// The picture of the graph library that the build draws for the README: a
// resonant second-order low-pass filter shown in two panels side by side,
// each a whole two-dimensional graph with its own axes, grids, plots and a
// caption with a legend:
// - the frequency response: a logarithmic frequency axis and a decibel
//   axis over magnitudes, the model's curve as a line plot and measured
//   levels as a scatter plot of circles;
// - the step response: linear time and voltage axes, the model's curve and
//   the input step as line plots and sampled output as a scatter plot of
//   triangles.
// The graphs draw into offscreens of a headless frame; the panels are then
// painted side by side into one image. Everything is computed, nothing is
// read from outside, so every run draws the same picture.
#pragma once

#include "vgui2dgraph.h"
#include "vguilineplot.h"
#include "vguiscatterplot.h"
#include "vstgui/vstgui.h"

#include <string>

namespace graphpicture {

// The picture's size in pixels.
constexpr int kWidth = 1040;
constexpr int kHeight = 440;

// The filter both panels show.
constexpr double kCornerHz = 500.0;
constexpr double kQ = 1.5;
// The step fed to the filter, and when it comes (the time axis starts at
// 0 ms).
constexpr double kStepMillivolts = 10.0;
constexpr double kStepAtMs = 0.5;

// The filter's gain (a magnitude, 1 at 0 Hz) at a frequency.
double lowPassGain(double hz);
// Its output, in millivolts, a time after the step (0 before it).
double lowPassStep(double milliseconds);

// One panel: the graph and its plots. The graph holds the only reference
// to each plot; the pointers stay valid while the graph lives.
struct Panel
{
    VGui2dGraph* graph = nullptr; // one reference
    VGuiLinePlot* model = nullptr;
    VGuiScatterPlot* measured = nullptr;
    VGuiLinePlot* input = nullptr; // the step panel only
    VGuiRect area;                 // the graph's extent in the picture
};

class GraphPicture
{
public:
    // Builds both graphs, with their plots and captions; nothing is drawn
    // yet.
    GraphPicture();
    ~GraphPicture();
    GraphPicture(const GraphPicture&) = delete;
    GraphPicture& operator=(const GraphPicture&) = delete;

    // Lays out and draws both graphs and paints them into a new picture.
    // False when the drawing layer gives no offscreen or image.
    bool render();
    // Writes the picture as a PNG file; false without a picture or when the
    // file cannot be written.
    bool write(const std::string& path) const;
    // The picture of the last render, null before.
    VSTGUI::COffscreenContext* image() const { return picture; }

    Panel response; // logarithmic x, decibel y
    Panel step;     // linear x and y

private:
    VSTGUI::CFrame* frame;
    VSTGUI::COffscreenContext* picture;
};

} // namespace graphpicture
