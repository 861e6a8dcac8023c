// The picture of the graph control that the build draws for the README: an
// equaliser's response, built as a user of the graph library builds one. A
// graph control in a headless frame makes its graph from a type
// description (a logarithmic frequency axis from 20 Hz to 20 kHz and a
// decibel axis over magnitudes: the output level, in dB re 1 V, of a 1 V
// input) and takes the global looks; on it:
// - the magnitude response of each of four filter sections (a low shelf,
//   two peaking sections and a high shelf) as thin line plots, and their
//   product, the equaliser's response, as a thick one;
// - a legend with the sections' descriptions;
// - a data marker pinned to a sample of the response, with its reading;
// - a data cursor held on the response by a drag through the frame, and
//   its reading shown above the plot area.
// Everything is computed, nothing is read from outside, so every run draws
// the same picture.
#pragma once

#include "vguidatacursor.h"
#include "vguidatamarker.h"
#include "vguifiltersection.h"
#include "vguigraphcontrol.h"
#include "vguilineplot.h"
#include "vstgui/vstgui.h"

#include <string>

namespace controlpicture {

// The picture's size in pixels: the frame's, which the control fills.
constexpr int kWidth = 760;
constexpr int kHeight = 460;

// The ranges asked for: frequency in Hz, level in dB re 1 V (the axis
// pads the top and bottom).
constexpr double kLowestHz = 20.0;
constexpr double kHighestHz = 20000.0;
constexpr double kTopDb = 12.0;
constexpr double kBottomDb = -18.0;

// The response curves' samples, spaced evenly in log frequency from
// kLowestHz to kHighestHz.
constexpr int kSamples = 241;
// The frequency of sample i.
double sampleHz(int i);

// The samples the marker is pinned to and the data cursor is dragged from
// and to, on the equaliser's response.
constexpr int kMarkerSample = 136;
constexpr int kCursorPressSample = 160;
constexpr int kCursorSample = 184;

// The sections, in the legend's order.
constexpr int kSections = 4;

class ControlPicture
{
public:
    // Builds the frame, the control and its graph with everything on it,
    // and drags the cursor; nothing is painted yet.
    ControlPicture();
    ~ControlPicture();
    ControlPicture(const ControlPicture&) = delete;
    ControlPicture& operator=(const ControlPicture&) = delete;

    // Paints the frame into a new picture; false when the drawing layer
    // gives no image or the control's graph has no offscreen.
    bool render();
    // Writes the picture as a PNG file; false without a picture or when the
    // file cannot be written.
    bool write(const std::string& path) const;
    // The picture of the last render, null before.
    VSTGUI::COffscreenContext* image() const { return picture; }

    VSTGUI::CFrame* frame;       // one reference; holds the control
    VGuiGraphControl* control;   // the frame's child
    VGui2dGraph* graph;          // the control's
    VGuiGenericFilterSection* sections[kSections]; // one reference each
    const char* sectionNames[kSections];
    VGuiLinePlot* sectionPlots[kSections]; // held by the graph
    VGuiLinePlot* response;                // held by the graph
    VGuiDataMarker* marker;                // held by the graph
    VGuiDataCursor* cursor;                // held by the graph
    VGuiGraphElement* legend;              // held by the graph
    VGuiGraphElement* readout;             // held by the graph
    // The text of the cursor's last reading of a sample, as the readout
    // above the plot area shows it.
    std::string reading;

private:
    VSTGUI::COffscreenContext* picture;
    OsiCallbackInstance readingListener;
    static bool receiveReading(void* data, void* message);
};

} // namespace controlpicture
