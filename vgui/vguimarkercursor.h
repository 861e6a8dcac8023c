// Cursors that pin their reading to the graph: while the drag lasts they
// behave as the data cursors they derive from; a drag that ends without
// being cancelled leaves a marker of the matching kind on the graph. The
// erase cursor removes the newest marker whose text box holds the release
// point instead.
#pragma once

#include "vguidatacursor.h"
#include "vguigraphcursor.h"

// Snapping, no anchor crosshair; places a data marker at the cursor's
// sample.
class VGuiMarkerDataCursor : public VGuiDataCursor
{
public:
    explicit VGuiMarkerDataCursor(VGuiGraph* graph);
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
};

// Places a harmonic marker at the cursor's sample whose fundamental keeps
// the release point's x.
class VGuiMarkerHarmonicDataCursor : public VGuiHarmonicDataCursor
{
public:
    explicit VGuiMarkerHarmonicDataCursor(VGuiGraph* graph);
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
};

// Places an integral marker from the anchor to the cursor.
class VGuiMarkerIntegralDataCursor : public VGuiIntegralDataCursor
{
public:
    explicit VGuiMarkerIntegralDataCursor(VGuiGraph* graph);
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
};

// Places a differential marker from the anchor to the cursor.
class VGuiMarkerDifferentialDataCursor : public VGuiDifferentialDataCursor
{
public:
    explicit VGuiMarkerDifferentialDataCursor(VGuiGraph* graph);
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
};

// Draws nothing; removes the newest marker whose text box holds the release
// point.
class VGuiMarkerEraseDataCursor : public VGuiGraphCursor
{
public:
    explicit VGuiMarkerEraseDataCursor(VGuiGraph* graph);
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override;
};
