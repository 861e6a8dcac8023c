// The logarithmic axis: the natural logarithm of positive values mapped
// linearly onto the axis line, with a major tick and a label at every power
// of ten and minor ticks at multiples of the decades, thinned by the pixels
// a decade takes.
//
// The choice of ticks is a pure function (vguiPlanDecades), so that it can
// be tried without a draw context; the axis's realize measures the label
// width and draws what the plan holds.
#pragma once

#include <cstdint>
#include <vector>

#include "vguigraphaxis.h"
#include "vguitransform.h"

// One tick of a logarithmic axis.
struct VGuiLogTick
{
    double value;   // where the tick stands (the axis coordinate is ln value)
    int multiplier; // 1: a major tick at a power of ten; 2 to 9: a minor tick at multiplier times the decade
    bool labelled;  // the tick gets a label (every major tick does)
};

struct VGuiDecadePlan
{
    // The most ticks (and so labels) a plan holds, whatever the range: the
    // decade loop stops once it is reached. A decade takes at least 30
    // pixels before it gets a minor tick, so no axis of a size that can be
    // drawn comes near it.
    static constexpr int kMaximumTicks = 2048;

    int32_t pixelsPerDecade = 0;
    int32_t firstExponent = 0; // the decades start at 10^firstExponent
    double firstDecade = 0.0;
    // Bit k set: minor ticks at k times each decade (k = 2 to 9), and those
    // that are labelled.
    uint32_t minorMultipliers = 0;
    uint32_t labelledMultipliers = 0;
    // In the order they are drawn: for each decade its major tick (when it
    // lies in the shown range), then its minor ticks upwards.
    std::vector<VGuiLogTick> ticks;
};

// The range a log-scale axis shows for the data range [minimum, maximum]:
// the top widened by a tenth of the range in log terms when pad is set, and
// [narrowBottom, narrowTop] times the maximum when the range is narrower
// than a thousandth of the maximum (or inverted). False, with the outputs
// untouched, when a bound is not positive and finite or the shown range is
// not a finite range of positive values whose logarithms differ.
bool vguiLogScaleShownRange(double maximum, double minimum, bool pad, double narrowTop, double narrowBottom,
                            double& displayMaximum, double& displayMinimum);

// The logarithmic axis's: a narrow range shows 0.99 to 1.01 times the
// maximum.
inline bool vguiLogShownRange(double maximum, double minimum, bool pad, double& displayMaximum,
                              double& displayMinimum)
{
    return vguiLogScaleShownRange(maximum, minimum, pad, 1.01, 0.99, displayMaximum, displayMinimum);
}

// Plans the ticks of a logarithmic axis of lineLength whole pixels showing
// [displayMinimum, displayMaximum], whose data minimum is minimum, with
// labels labelWidth pixels wide:
// - pixels per decade: the truncation of lineLength decades' worth of
//   pixels over the shown range in decades;
// - the decades start at the power of ten nearest the data minimum in log
//   terms (the integer part of log10(minimum) + 0.5, rounded down);
// - minor ticks at 2 to 9 times a decade from 120 pixels per decade, at 2,
//   5 and 8 from 60, at 5 from 30, none below;
// - the minor ticks at 2 and 5 are labelled from three label widths per
//   decade, the one at 5 alone from two;
// - the ticks are those of the decades up to the shown maximum that lie in
//   the shown range. Values that equal an end of the range in exact
//   arithmetic count as inside it.
// False, with no ticks planned, when the inputs give no plan (a line
// shorter than a pixel, a range rejected by vguiLogShownRange's rules, a
// pixels-per-decade count beyond an int); the decade loop also stops when
// a decade value is not finite and at kMaximumTicks ticks.
bool vguiPlanDecades(double minimum, double displayMinimum, double displayMaximum, int32_t lineLength,
                     double labelWidth, VGuiDecadePlan& plan);

class VGuiLogAxis : public VGuiGraphAxis
{
public:
    // The base axis with a dB span of 60 pending.
    explicit VGuiLogAxis(bool horizontal);
    VGuiLogAxis(const VGuiLogAxis& other);
    ~VGuiLogAxis() override;

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Builds the decades' ticks, labels, units text, title and grid lines.
    // Nothing changes without a context, with equal end points, with a
    // bound that is not positive and finite, or when the shown range is not
    // finite.
    void realize(VSTGUI::CDrawContext* context) override;

    VGuiGraphAxisType type() const override { return kLogAxis; }
    const char* name() const override { return "Log Axis"; }
    VGuiGraphAxis* copy() const override;
    // The base's, then the span rules on the range taken over.
    void copyAttributes(const VGuiGraphAxis& from, bool withLabels) override;
    bool isLogScale() const override { return true; }
    // False, with point unmoved, for a value that is not positive.
    bool map(VGuiPoint& point, double value) const override;
    double inverseMap(const VGuiPoint& offset) const override;
    double constrain(VGuiPoint& offset) const override;
    // value times the ratio of the values at from and at to.
    double pan(const VGuiPoint& from, const VGuiPoint& to, double value) const override;
    OsiValueFormat* createValueFormat() const override;

    VGuiCoOrdinateTransform lineMapping; // ln(value) to the offset from minimumPoint
    double logMinimum;                   // ln(displayMinimum) of the last realize
    double logMaximum;                   // ln(displayMaximum) of the last realize
};
