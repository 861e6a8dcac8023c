// The abstract axis: a straight line in pixels between a minimum and a
// maximum end, the range of values it shows, a unit label and a title. It
// maps values to pixel offsets along its line and back, builds its ticks,
// labels, units text, title and grid lines when realized, reports the
// margins it needs beside the plot area, and makes the value formats with
// which readings of its values are printed.
//
// Log-scale axes (the logarithmic axis, the decibel axis over magnitudes)
// also keep a dB span, the ratio of maximum to minimum in decibels, which
// the graph can limit. k below is the decibels per decade: 10 with
// powerUnits, else 20.
#pragma once

#include "counitlabel.h"
#include "covalueformat.h"
#include "string_ext.h"
#include "vguigraphelement.h"
#include "vguigraphgrid.h"
#include "vguigraphproperties.h"
#include "vguitransform.h"

typedef int VGuiGraphAxisType;
enum
{
    kLinearAxis = 0,
    kLogAxis = 1,
    kDecibelAxis = 2,      // over magnitudes
    kDecibelValueAxis = 3, // over values already in dB
};

class VGuiGraphAxis : public VGuiGraphElement
{
public:
    // The defaults of the fields below, new default properties.
    explicit VGuiGraphAxis(bool horizontal);
    // The element part as an element copy; the fields copied, spanPending
    // set; properties and grid shared.
    VGuiGraphAxis(const VGuiGraphAxis& other);
    // Releases the properties and the grid.
    ~VGuiGraphAxis() override;

    virtual VGuiGraphAxisType type() const = 0;
    virtual const char* name() const = 0;
    // A new axis of the same class made by its copy constructor, owned by
    // the caller with one reference.
    virtual VGuiGraphAxis* copy() const = 0;
    // Takes over what from shows when it replaces from in a graph.
    virtual void copyAttributes(const VGuiGraphAxis& from, bool withLabels);
    virtual bool isLogScale() const = 0;
    // The room needed across the axis line (on the side of its ticks) and
    // along it beyond the maximum end; also kept in marginAcross and
    // marginAlong. Leaves labelFont selected in the context.
    virtual void margins(VSTGUI::CDrawContext* context, int& across, int& along) const;
    // Adds to point the offset of value from minimumPoint; true when value
    // lies in the shown range.
    virtual bool map(VGuiPoint& point, double value) const = 0;
    // The value at an offset from minimumPoint.
    virtual double inverseMap(const VGuiPoint& offset) const = 0;
    // Clamps the value at offset to the shown range, moves offset there and
    // returns the clamped value.
    virtual double constrain(VGuiPoint& offset) const = 0;
    // What value becomes when the content is dragged from offset from to
    // offset to.
    virtual double pan(const VGuiPoint& from, const VGuiPoint& to, double value) const = 0;
    // A new format for readings of this axis's values, owned by the caller.
    virtual OsiValueFormat* createValueFormat() const = 0;

    void properties(VGuiGraphAxisProperties* properties);
    VGuiGraphAxisProperties* properties() const { return axisProperties; }
    void grid(VGuiGraphGrid* grid);
    VGuiGraphGrid* grid() const { return axisGrid; }

    // The text after the labels that gives their power of ten, with units.
    string_ext<char> unitsText(int exponent, const char* units) const;
    string_ext<char> dBReferenceText(double reference, const char* units) const;

    // dbSpan from a magnitude ratio (minimum over maximum).
    void span(double ratio);
    // The span as a ratio, 0.001 when there is none.
    double span() const;
    double maximumSpan() const;
    double calculateDecibelSpan(double a, double b) const;
    // Sets the range of a log-scale axis and brings dbSpan up to date.
    void decibelRange(double maximum, double minimum);
    // Applies the span rules to the range the axis holds.
    void updateRange();

    // k: decibels per decade.
    double decibelsPerDecade() const { return powerUnits ? 10.0 : 20.0; }

    VGuiGraphAxisProperties* axisProperties; // counted
    VGuiGraphGrid* axisGrid;                 // counted; may be null
    OsiCompositeUnitLabel units;
    string_ext<char> title;
    VGuiPoint maximumPoint; // pixel position of the maximum end
    VGuiPoint minimumPoint; // and of the minimum end
    double maximum;
    double minimum;
    double displayMaximum; // the range shown, written by realize
    double displayMinimum;
    double reference;     // 0 dB value of a decibel axis
    double dbSpan;        // dB ratio of maximum to minimum on a log-scale axis; 0: none
    double maximumDbSpan; // upper limit of dbSpan; 0: none
    bool spanPending;     // the next decibelRange keeps dbSpan
    bool spanFixed;       // every decibelRange keeps dbSpan
    bool powerUnits;      // 10 dB per decade, else 20
    bool horizontal;
    bool padRange; // realize widens the shown range beyond the data range
    mutable int marginAcross;
    mutable int marginAlong;

protected:
    // The frame shared by the realize of every axis kind (ticks, labels,
    // units text, title, grid lines); see vguigraphaxis.cpp.
};
