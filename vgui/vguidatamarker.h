// The marker kinds: a data marker pins one sample, a harmonic marker a
// fundamental and its harmonics, an integral marker the integral between
// two samples and a differential marker their difference. Each draws
// crosses at its points, a tie under two points and a box of the reading's
// text lines above its point. The broker makes an empty marker of a kind.
#pragma once

#include "vguigraphmarker.h"

class VGuiGraph;
class VGuiGraphPlot;

// One sample, data[index]: its x and y.
class VGuiDataMarker : public VGuiGraphMarker
{
public:
    // Type 0, no plot and no data (see VGuiGraphMarker(VGuiGraph*)).
    explicit VGuiDataMarker(VGuiGraph* graph);
    VGuiDataMarker(VGuiGraph* graph, VGuiGraphPlot* plot, int index);
    VGuiDataMarker(const VGuiDataMarker& other);

    // Cross at the sample, box with callout, the x and y lines. Without a
    // context, a graph, properties, data or a valid index the group is
    // emptied and the extent and text box are zero.
    void realize(VSTGUI::CDrawContext* context) override;
    VGuiGraphMarker* copy() const override;
};

// The fundamental data[index] + point and up to nine harmonics found by
// walking the samples from index.
class VGuiHarmonicDataMarker : public VGuiGraphMarker
{
public:
    explicit VGuiHarmonicDataMarker(VGuiGraph* graph);
    // offset: added to the sample at index to give the fundamental.
    VGuiHarmonicDataMarker(VGuiGraph* graph, VGuiGraphPlot* plot, int index, const VGuiGraphPoint& offset);
    VGuiHarmonicDataMarker(const VGuiHarmonicDataMarker& other);

    void realize(VSTGUI::CDrawContext* context) override;
    VGuiGraphMarker* copy() const override;

    // A cross at p (the fundamental in pixels), then one at each harmonic of
    // the fundamental f found from the sample at index.
    void realizeMarkerCrosses(VSTGUI::CDrawContext* context, const VGuiPoint& p, const VGuiGraphPoint& f);
};

// The integral of the samples from startIndex to index, both included.
class VGuiIntegralDataMarker : public VGuiGraphMarker
{
public:
    explicit VGuiIntegralDataMarker(VGuiGraph* graph);
    VGuiIntegralDataMarker(VGuiGraph* graph, VGuiGraphPlot* plot, int start, int end);
    VGuiIntegralDataMarker(const VGuiIntegralDataMarker& other);

    void realize(VSTGUI::CDrawContext* context) override;
    VGuiGraphMarker* copy() const override;

    int startIndex; // the sample where the reading began
};

// The difference between data[startIndex] and data[index].
class VGuiDifferentialDataMarker : public VGuiGraphMarker
{
public:
    explicit VGuiDifferentialDataMarker(VGuiGraph* graph);
    VGuiDifferentialDataMarker(VGuiGraph* graph, VGuiGraphPlot* plot, int start, int end);
    VGuiDifferentialDataMarker(const VGuiDifferentialDataMarker& other);

    void realize(VSTGUI::CDrawContext* context) override;
    VGuiGraphMarker* copy() const override;

    int startIndex; // the sample where the reading began
};

class VGuiNewGraphMarkerBroker
{
public:
    // A new empty marker of the class for type (1 to 4), made with the
    // graph-only constructor, owned by the caller with one reference; null
    // for a null graph or another type.
    VGuiGraphMarker* create(VGuiGraph* graph, VGuiGraphMarkerType type) const;
};
