// The decibel axis: values shown in decibels on a linear dB scale, with the
// ticks, labels and units text of the linear axis applied to the range in
// dB. Two modes, fixed at construction:
// - over magnitudes (type kDecibelAxis): positive values v at
//   t(v) = (ln v - logReference) dbFactor, that is k log10(v / reference);
//   a log-scale axis;
// - over values already in dB (type kDecibelValueAxis): t(v) = v.
#pragma once

#include "vguigraphaxis.h"
#include "vguitransform.h"

// The range an axis over dB values shows for the data range [minimum,
// maximum]: widened by a tenth of the span at both ends when pad is set,
// and the maximum plus and minus 1 dB when the span is below 0.01 dB (or
// inverted). False, with the outputs untouched, when a bound is not finite
// or the shown range is not a finite range with its top above its bottom.
bool vguiDecibelValueShownRange(double maximum, double minimum, bool pad, double& shownMaximum,
                                double& shownMinimum);

// The range an axis over magnitudes shows for [minimum, maximum]: the top
// widened by a tenth of the range in log terms when pad is set, and 0.89 to
// 1.12 times the maximum (about -1 dB to +1 dB) when the range is narrower
// than a thousandth of the maximum (or inverted). False, with the outputs
// untouched, when a bound is not positive and finite or the shown range is
// not a finite range of positive values whose logarithms differ.
bool vguiDecibelMagnitudeShownRange(double maximum, double minimum, bool pad, double& displayMaximum,
                                    double& displayMinimum);

class VGuiDecibelAxis : public VGuiGraphAxis
{
public:
    // The base axis with a dB span of 60 pending.
    VGuiDecibelAxis(bool horizontal, bool valuesInDb);
    VGuiDecibelAxis(const VGuiDecibelAxis& other);
    ~VGuiDecibelAxis() override;

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Builds the ticks, labels, units text, title and grid lines of the
    // range in dB. Nothing changes without a context, with equal end
    // points, over magnitudes with a bound or a reference that is not
    // positive and finite, or when the shown range in dB is not a finite
    // range wider than nothing.
    void realize(VSTGUI::CDrawContext* context) override;

    VGuiGraphAxisType type() const override { return valuesInDb ? kDecibelValueAxis : kDecibelAxis; }
    const char* name() const override { return "dB Axis"; }
    VGuiGraphAxis* copy() const override;
    // The base's, then the span rules on the range taken over; the log
    // reference is computed again by the next realize.
    void copyAttributes(const VGuiGraphAxis& from, bool withLabels) override;
    bool isLogScale() const override { return !valuesInDb; }
    // Over magnitudes, false with point unmoved for a value that is not
    // positive.
    bool map(VGuiPoint& point, double value) const override;
    double inverseMap(const VGuiPoint& offset) const override;
    double constrain(VGuiPoint& offset) const override;
    // Over dB values the difference of the values at from and at to is
    // added, over magnitudes their ratio multiplies.
    double pan(const VGuiPoint& from, const VGuiPoint& to, double value) const override;
    OsiValueFormat* createValueFormat() const override;

    // The axis coordinate of a value, and the value of an axis coordinate.
    double decibelsOf(double value) const;
    double valueOf(double decibels) const;

    VGuiCoOrdinateTransform lineMapping; // dB to the offset from minimumPoint
    double dbMinimum;                    // the shown range in dB, set by every realize
    double dbMaximum;
    double dbFactor;     // dB per unit of natural logarithm: 10 / ln 10 or 20 / ln 10
    double logReference; // ln(reference), set by every realize
    bool valuesInDb;
};
