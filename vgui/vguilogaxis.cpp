#include "vguilogaxis.h"

#include <cmath>

#include "conumber.h"
#include "vguibase.h"

namespace {

constexpr double kLn10 = 2.302585092994046;

// A tick value that equals an end of the shown range in exact arithmetic can
// come out a few units in the last place beyond it (3 times 0.1 is above
// 0.3); within this relative slack it still counts as inside.
constexpr double kRangeSlack = 1e-9;

bool atLeast(double value, double bound)
{
    return value >= bound - kRangeSlack * std::fabs(bound);
}

bool atMost(double value, double bound)
{
    return value <= bound + kRangeSlack * std::fabs(bound);
}

bool positiveAndFinite(double value)
{
    return value > 0.0 && std::isfinite(value);
}

constexpr uint32_t bit(int k)
{
    return uint32_t(1) << k;
}

} // namespace

bool vguiLogScaleShownRange(double maximum, double minimum, bool pad, double narrowTop, double narrowBottom,
                            double& displayMaximum, double& displayMinimum)
{
    if (!positiveAndFinite(maximum) || !positiveAndFinite(minimum))
        return false;
    // ln(maximum) - ln(minimum) rather than ln(maximum / minimum): the same
    // in exact arithmetic, and the ratio of two finite values can overflow.
    double top = pad ? maximum * std::exp(0.1 * (std::log(maximum) - std::log(minimum))) : maximum;
    double bottom = minimum;
    if (0.001 * maximum > maximum - minimum) {
        top = narrowTop * maximum;
        bottom = narrowBottom * maximum;
    }
    if (!std::isfinite(top) || !(bottom > 0.0) || !(std::log(top) > std::log(bottom)))
        return false;
    displayMaximum = top;
    displayMinimum = bottom;
    return true;
}

bool vguiPlanDecades(double minimum, double displayMinimum, double displayMaximum, int32_t lineLength,
                     double labelWidth, VGuiDecadePlan& plan)
{
    plan = VGuiDecadePlan();
    if (lineLength < 1 || !positiveAndFinite(minimum) || !positiveAndFinite(displayMinimum) ||
        !positiveAndFinite(displayMaximum))
        return false;
    const double logMinimum = std::log(displayMinimum);
    const double logMaximum = std::log(displayMaximum);
    if (!(logMaximum > logMinimum))
        return false;
    int32_t ppd = 0;
    if (!vguiTruncToInt(kLn10 * lineLength / (logMaximum - logMinimum), ppd))
        return false;

    // The largest integer not above log10(minimum) + 0.5, within a few
    // hundred of 0 for every positive finite minimum.
    int32_t n = 0;
    if (!vguiTruncToInt(std::floor(std::log10(minimum) + 0.5), n))
        return false;

    uint32_t minor = 0;
    if (ppd >= 120)
        minor = bit(2) | bit(3) | bit(4) | bit(5) | bit(6) | bit(7) | bit(8) | bit(9);
    else if (ppd >= 60)
        minor = bit(2) | bit(5) | bit(8);
    else if (ppd >= 30)
        minor = bit(5);
    uint32_t labelled = 0;
    if (ppd >= 3.0 * labelWidth)
        labelled = bit(2) | bit(5);
    else if (ppd >= 2.0 * labelWidth)
        labelled = bit(5);

    plan.pixelsPerDecade = ppd;
    plan.firstExponent = n;
    plan.firstDecade = std::pow(10.0, n);
    plan.minorMultipliers = minor;
    plan.labelledMultipliers = labelled & minor;

    // Each decade value is the power of ten itself rather than ten times the
    // one before, so that no rounding error builds up over the decades. The
    // loop ends at the first decade beyond the shown maximum, which comes
    // before 10^309 (not finite), or at the tick bound.
    auto add = [&plan](double value, int multiplier, bool withLabel) {
        if (plan.ticks.size() >= size_t(VGuiDecadePlan::kMaximumTicks))
            return false;
        plan.ticks.push_back(VGuiLogTick {value, multiplier, withLabel});
        return true;
    };
    for (int32_t exponent = n;; ++exponent) {
        const double d = std::pow(10.0, exponent);
        if (!std::isfinite(d) || !atMost(d, displayMaximum))
            break;
        if (atLeast(d, displayMinimum) && !add(d, 1, true))
            break;
        bool full = false;
        for (int k = 2; k <= 9 && !full; ++k) {
            if (!(minor & bit(k)))
                continue;
            const double v = k * d;
            if (atLeast(v, displayMinimum) && atMost(v, displayMaximum))
                full = !add(v, k, (plan.labelledMultipliers & bit(k)) != 0);
        }
        if (full)
            break;
    }
    return true;
}

VGuiLogAxis::VGuiLogAxis(bool horizontal) : VGuiGraphAxis(horizontal), logMinimum(0.0), logMaximum(0.0)
{
    dbSpan = 60.0;
    spanPending = true;
}

VGuiLogAxis::VGuiLogAxis(const VGuiLogAxis& other)
    : VGuiGraphAxis(other), lineMapping(other.lineMapping), logMinimum(other.logMinimum),
      logMaximum(other.logMaximum)
{
}

// The element's destructor deletes the group's objects.
VGuiLogAxis::~VGuiLogAxis() = default;

void VGuiLogAxis::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    group.draw(context, update);
}

void VGuiLogAxis::realize(VSTGUI::CDrawContext* context)
{
    // The range is taken as it stands: a bound that is not positive leaves
    // the axis as it is (the graph hands a log-scale axis its range through
    // decibelRange, which keeps both bounds positive).
    if (!context || maximumPoint == minimumPoint)
        return;
    double shownMaximum = 0.0, shownMinimum = 0.0;
    if (!vguiLogShownRange(maximum, minimum, padRange, shownMaximum, shownMinimum))
        return;
    const double tMaximum = std::log(shownMaximum);
    const double tMinimum = std::log(shownMinimum);
    RealizeFrame frame;
    if (!prepareRealize(context, tMinimum, tMaximum, kSpacingTitleFont, frame))
        return;
    displayMaximum = shownMaximum;
    displayMinimum = shownMinimum;
    logMaximum = tMaximum;
    logMinimum = tMinimum;

    VGuiDecadePlan plan;
    vguiPlanDecades(minimum, shownMinimum, shownMaximum, frame.length, labelTextWidth(context, " -99.9m"), plan);

    beginRealize(frame, lineMapping);
    // Labels carry their suffix without a space: "500m", "1k".
    const OsiNumberToString number(false);
    for (const VGuiLogTick& tick : plan.ticks) {
        VGuiPoint start;
        const double length = tick.multiplier == 1 ? frame.majorTickLength : frame.minorTickLength;
        if (realizeTick(frame, std::log(tick.value), length, start) && tick.labelled)
            realizeLabel(frame, start, number.format(tick.value, 3).c_str());
    }
    // The labels carry their own power of ten: the units text is the units
    // alone.
    endRealize(frame, unitsLabelText().c_str());
}

VGuiGraphAxis* VGuiLogAxis::copy() const
{
    return new VGuiLogAxis(*this);
}

void VGuiLogAxis::copyAttributes(const VGuiGraphAxis& from, bool withLabels)
{
    VGuiGraphAxis::copyAttributes(from, withLabels);
    updateRange();
}

bool VGuiLogAxis::map(VGuiPoint& point, double value) const
{
    if (!(value > 0.0))
        return false;
    point += lineMapping.map(std::log(value));
    return displayMinimum <= value && value <= displayMaximum;
}

double VGuiLogAxis::inverseMap(const VGuiPoint& offset) const
{
    return std::exp(lineMapping.inverseMap(offset).x);
}

double VGuiLogAxis::constrain(VGuiPoint& offset) const
{
    double t = lineMapping.inverseMap(offset).x;
    if (t > logMaximum)
        t = logMaximum;
    if (t < logMinimum)
        t = logMinimum;
    offset = lineMapping.map(t);
    return std::exp(t);
}

double VGuiLogAxis::pan(const VGuiPoint& from, const VGuiPoint& to, double value) const
{
    return value * inverseMap(from) / inverseMap(to);
}

OsiValueFormat* VGuiLogAxis::createValueFormat() const
{
    return new OsiLinearFormat(units);
}
