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

#include <cstdint>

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

// The tick plan of an axis that steps by 1, 2 or 5 times a power of ten
// (the linear axis, and the decibel axis over its range in dB). Ticks stand
// at index * step for index = first .. last, and are labelled with the
// integer index * multiplier; the labels are the tick values divided by
// 10^exponent, which the units text states once.
struct VGuiGraphAxisSteps
{
    // False: the range, the label width or the line length allow no ticks
    // (see vguiChooseAxisSteps); the axis then draws no ticks or labels and
    // its units text carries no power of ten.
    bool valid = false;
    int32_t exponent = 0;   // n
    double power = 0.0;     // p = 10^n
    int32_t multiplier = 0; // 1, 2, 5 or 10
    double step = 0.0;      // multiplier * p
    int32_t first = 0;      // index of the first tick
    int32_t last = -1;      // index of the last tick
    // The number of ticks, 0 for an invalid plan or one whose range holds
    // no multiple of the step.
    int32_t count() const { return valid && last >= first ? last - first + 1 : 0; }
};

// The most ticks a plan of vguiChooseAxisSteps ever holds. The step is at
// least a twelfth of the span, so a sound range has at most 14 ticks; a plan
// beyond this bound is refused as invalid, whatever the input.
constexpr int32_t kVGuiGraphAxisMaximumSteps = 100;

// Relative tolerance of the step choices: a raw step within this fraction
// of a candidate step takes that step, and a range end within this fraction
// of the step from a multiple of it counts as lying on that multiple, so
// that values equal in exact arithmetic compare as equal.
constexpr double kVGuiGraphAxisStepTolerance = 1e-9;

// Chooses the steps of an axis over the shown range [tMinimum, tMaximum]
// (axis coordinate) whose labels are labelWidth pixels wide, on a line
// lineLength whole pixels long:
// - raw step s0 = span / 12 when lineLength / labelWidth > 12, else
//   labelWidth * span / lineLength;
// - n = floor(log10(s0) + 0.5), p = 10^n;
// - multiplier: the first of 1, 2, 5 with multiplier * p >= s0 (within the
//   tolerance), else 10;
// - first = trunc(tMinimum / step), plus 1 when that quotient is above 0;
//   last = trunc(tMaximum / step), minus 1 when it is below 0 (quotients
//   within the tolerance of a whole number taken as that number). An end
//   on a multiple of the step away from zero gets no tick.
// The plan is invalid (no ticks) when an end or the span is not finite, the
// span is not above 0 (reversed or equal ends), labelWidth is not above 0
// or not finite, lineLength is below 1, the raw step, p or the step is not
// a finite normal number (denormal or overflowing spans), an index or a
// label (index * multiplier) does not fit an int32_t, or the plan would
// hold more than kVGuiGraphAxisMaximumSteps ticks.
VGuiGraphAxisSteps vguiChooseAxisSteps(double tMinimum, double tMaximum, double labelWidth, int32_t lineLength);

class VGuiGraphAxis : public VGuiGraphElement
{
public:
    // The defaults of the fields below, new default properties.
    explicit VGuiGraphAxis(bool horizontal);
    // The element part as an element copy; the fields copied (spanFixed
    // too), spanPending set; properties and grid shared.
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
    // marginAlong. Leaves labelFont selected in the context. Without a
    // context the label width counts as 0; without properties both are 0.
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
    // Sets the range of a log-scale axis and brings dbSpan up to date. An
    // axis of dB values (type 3) does not take the arguments: it settles
    // dbSpan from the range it holds (maximum - minimum) under the same
    // rules and limits that range to maximumDbSpan.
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
    // The frame shared by the realize of every axis kind. An axis supplies
    // its coordinate t (the value, its natural logarithm, or dB), the shown
    // range [tMinimum, tMaximum] in t, the ticks, the label texts, the units
    // text and its spacing size S; the frame places and builds the rest.
    // A realize runs:
    //   1. its own preconditions and shown range (changing nothing yet);
    //   2. prepareRealize, and returns at once when it fails;
    //   3. stores displayMaximum and displayMinimum;
    //   4. beginRealize, then for each tick realizeTick and (for a labelled
    //      tick) realizeLabel, then endRealize; or, for an axis that steps
    //      by 1, 2 or 5 times a power of ten, realizeSteppedTicks, which
    //      runs all of step 4.
    // Every object goes to the front of its group, so for each tick the
    // line, its grid line (in the grid) and its label are made in this
    // order, then the units text, then the title.

    // Which font's size is the spacing S: the label font (linear axis) or
    // the title font (logarithmic and decibel axes).
    enum RealizeSpacing
    {
        kSpacingLabelFont,
        kSpacingTitleFont,
    };

    // The geometry of one realize, made by prepareRealize.
    struct RealizeFrame
    {
        VSTGUI::CDrawContext* context = nullptr;
        double tMinimum = 0.0; // the shown range in the axis coordinate
        double tMaximum = 0.0;
        // M: t to its offset from minimumPoint (tMinimum to (0, 0),
        // tMaximum to maximumPoint - minimumPoint).
        VGuiCoOrdinateTransform lineMapping;
        // A: a distance to an offset along the line, from the minimum end
        // towards the maximum end (realizeLineMapping over 0 .. length).
        VGuiCoOrdinateTransform along;
        // P: A turned by a quarter: below a horizontal axis that runs left
        // to right, left of a vertical axis that runs upwards.
        VGuiCoOrdinateTransform across;
        int32_t length = 0; // L: the line length in whole pixels
        // A and P are finite (L >= 1). Without them nothing can be placed:
        // the tick, label and text builders add nothing.
        bool placeable = false;
        double spacing = 0.0;         // S
        double titleSize = 0.0;       // s: the title font's size
        double tickWidth = 0.0;       // tw, pixels, every tick line
        double majorTickLength = 0.0; // tl, pixels
        double minorTickLength = 0.0; // pixels
        double gap = 0.0;             // 0.2 S + tw
    };

    // Checks and computes the frame without changing the axis. False when
    // nothing may change: a null context or null properties, equal end
    // points, a line whose length is not finite or does not fit an int32_t,
    // a range end that is not finite, or a mapping M that is not finite
    // both ways (equal ends, or a span too large or too small for the
    // line's pixels).
    bool prepareRealize(VSTGUI::CDrawContext* context, double tMinimum, double tMaximum, RealizeSpacing spacing,
                        RealizeFrame& frame) const;
    // Deletes the group's objects, sets lineMapping to the frame's M, and
    // begins the grid (when one is attached) over the shown range.
    void beginRealize(const RealizeFrame& frame, VGuiCoOrdinateTransform& lineMapping);
    // A tick at t, length pixels long (frame.majorTickLength or
    // frame.minorTickLength): the line from start = minimumPoint + M(t) to
    // start + P(length) in tickColour, solid, tw wide, then its grid line.
    // False, adding nothing, when the frame is not placeable or t gives no
    // finite point.
    bool realizeTick(const RealizeFrame& frame, double t, double length, VGuiPoint& start);
    // The label of the tick that starts at start, in labelFont: anchored at
    // start + P(tl + gap), centred on a horizontal axis; on a vertical axis
    // (0, -S/2) further and right-aligned. Nothing when not placeable.
    void realizeLabel(const RealizeFrame& frame, const VGuiPoint& start, const char* text);
    // The units text (always, even empty) and the title (when not empty),
    // then the axis's extent (its group's) and the grid's (realizeEnd).
    // Horizontal: the units text right-aligned at u = maximumPoint + P(S +
    // tl + gap), the title right-aligned at u + P(s + gap). Vertical: the
    // units text left-aligned at u = maximumPoint + P(marginAcross) + A(S +
    // tl + gap), the title left-aligned at u + A(s + gap). Without a
    // placeable frame only the extents are set.
    void endRealize(const RealizeFrame& frame, const char* unitsText);
    // Step 4 above for an axis of 1-2-5 steps over the frame's range: the
    // label width W of ", +N" (N = trunc(|tMaximum / span|)) in labelFont,
    // the plan of vguiChooseAxisSteps(tMinimum, tMaximum, W, L),
    // beginRealize, a major tick with the label "%d" of index * multiplier
    // for each index, and endRealize with unitsText(n, the units' text).
    void realizeSteppedTicks(const RealizeFrame& frame, VGuiCoOrdinateTransform& lineMapping);

    // The width of text in labelFont, which is left selected in the
    // context; 0 without a context or properties.
    double labelTextWidth(VSTGUI::CDrawContext* context, const char* text) const;
    // The text of units (its concatenateWith).
    string_ext<char> unitsLabelText() const;
};
