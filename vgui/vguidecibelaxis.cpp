/*
 * Places values on an axis that is linear in decibels, either by taking logarithms of magnitudes
 * or by using values already in dB. realize works out the shown range, stores it both as values
 * and in dB together with the factor and the log reference, and lays out the ticks through
 * lineMapping. The conversions go from value to dB to offset and back using that stored state, so
 * they match the drawn axis only after a realize.
 */
#include "vguidecibelaxis.h"

#include <cmath>

#include "vguilogaxis.h"

namespace {

// They turn a natural logarithm into decibels: a ratio of 10 has the logarithm 2.302585, which
// becomes 10 dB with the first and 20 dB with the second.
constexpr double kPowerDbFactor = 4.3429448190325175; // 10 / ln 10
constexpr double kFieldDbFactor = 8.685889638065035;  // 20 / ln 10

bool positiveAndFinite(double value)
{
    return value > 0.0 && std::isfinite(value);
}

} // namespace

bool vguiDecibelValueShownRange(double maximum, double minimum, bool pad, double& shownMaximum,
                                double& shownMinimum)
{
    if (!std::isfinite(maximum) || !std::isfinite(minimum))
        return false;
    double top = maximum;
    double bottom = minimum;
    if (pad) {
        // With 0 and -60, d is 6 and the shown range becomes 6 to -66.
        const double d = 0.1 * (maximum - minimum);
        top = maximum + d;
        bottom = minimum - d;
    }
    // Comes after the padding and overrides it. Both bounds derive from maximum alone, so an
    // inverted range of maximum -3 and minimum 5 shows -2 to -4.
    if (maximum - minimum < 0.01) {
        top = maximum + 1.0;
        bottom = maximum - 1.0;
    }
    // Finite input can still fail here: the span of two huge bounds may overflow, and at 1e17
    // adding or subtracting 1.0 changes nothing, which leaves top equal to bottom.
    if (!std::isfinite(top) || !std::isfinite(bottom) || !(top > bottom))
        return false;
    shownMaximum = top;
    shownMinimum = bottom;
    return true;
}

bool vguiDecibelMagnitudeShownRange(double maximum, double minimum, bool pad, double& displayMaximum,
                                    double& displayMinimum)
{
    return vguiLogScaleShownRange(maximum, minimum, pad, 1.12, 0.89, displayMaximum, displayMinimum);
}

VGuiDecibelAxis::VGuiDecibelAxis(bool horizontal, bool valuesInDb)
    : VGuiGraphAxis(horizontal), dbMinimum(-60.0), dbMaximum(0.0), dbFactor(kPowerDbFactor), logReference(0.0),
      valuesInDb(valuesInDb)
{
    // Base class members, so they cannot stand in the initialiser list.
    dbSpan = 60.0;
    spanPending = true;
}

VGuiDecibelAxis::VGuiDecibelAxis(const VGuiDecibelAxis& other)
    : VGuiGraphAxis(other), lineMapping(other.lineMapping), dbMinimum(other.dbMinimum), dbMaximum(other.dbMaximum),
      dbFactor(other.dbFactor), logReference(other.logReference), valuesInDb(other.valuesInDb)
{
}

VGuiDecibelAxis::~VGuiDecibelAxis() = default;

void VGuiDecibelAxis::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    group.draw(context, update);
}

void VGuiDecibelAxis::realize(VSTGUI::CDrawContext* context)
{
    if (!context || maximumPoint == minimumPoint)
        return;
    // Over magnitudes the reference is the 0 dB value: its logarithm must
    // be a number for any level to be one.
    if (!valuesInDb && !(maximum > 0.0 && minimum > 0.0 && positiveAndFinite(reference)))
        return;

    // The span rules may move the minimum; it is put back when the range
    // then cannot be shown, so that a refused realize changes nothing.
    const double heldMaximum = maximum, heldMinimum = minimum;
    updateRange();

    const double factor = powerUnits ? kPowerDbFactor : kFieldDbFactor;
    const bool referenceValid = positiveAndFinite(reference);
    // The fallback matters only over dB values, where the conversions never read logReference;
    // over magnitudes the return above has ruled out an unusable reference.
    const double logOfReference = referenceValid ? std::log(reference) : logReference;
    double shownMaximum = 0.0, shownMinimum = 0.0, tMaximum = 0.0, tMinimum = 0.0;
    bool shown;
    if (valuesInDb) {
        shown = vguiDecibelValueShownRange(maximum, minimum, padRange, shownMaximum, shownMinimum);
        tMaximum = shownMaximum;
        tMinimum = shownMinimum;
    } else {
        shown = vguiDecibelMagnitudeShownRange(maximum, minimum, padRange, shownMaximum, shownMinimum);
        // For a field quantity with reference 1, a shown range of 0.001 to 1 gives -60 to 0 dB.
        // After a refusal the logarithms are of 0, but shown is tested first below, so they go
        // unused.
        tMaximum = (std::log(shownMaximum) - logOfReference) * factor;
        tMinimum = (std::log(shownMinimum) - logOfReference) * factor;
    }
    RealizeFrame frame;
    if (!shown || !(tMaximum > tMinimum) || !prepareRealize(context, tMinimum, tMaximum, kSpacingTitleFont, frame)) {
        maximum = heldMaximum;
        minimum = heldMinimum;
        return;
    }
    // Stored only once prepareRealize has accepted the range, so the conversions never mix old and
    // new figures.
    displayMaximum = shownMaximum;
    displayMinimum = shownMinimum;
    logReference = logOfReference;
    dbFactor = factor;
    dbMaximum = tMaximum;
    dbMinimum = tMinimum;
    realizeSteppedTicks(frame, lineMapping);
}

VGuiGraphAxis* VGuiDecibelAxis::copy() const
{
    return new VGuiDecibelAxis(*this);
}

void VGuiDecibelAxis::copyAttributes(const VGuiGraphAxis& from, bool withLabels)
{
    VGuiGraphAxis::copyAttributes(from, withLabels);
    updateRange();
    // Equals a reference of 1 until the next realize.
    logReference = 0.0;
}

double VGuiDecibelAxis::decibelsOf(double value) const
{
    return valuesInDb ? value : (std::log(value) - logReference) * dbFactor;
}

double VGuiDecibelAxis::valueOf(double decibels) const
{
    return valuesInDb ? decibels : std::exp(decibels / dbFactor + logReference);
}

bool VGuiDecibelAxis::map(VGuiPoint& point, double value) const
{
    if (!valuesInDb && !(value > 0.0))
        return false;
    // The point moves even for a value outside the shown range; only the result tells the caller.
    point += lineMapping.map(decibelsOf(value));
    return displayMinimum <= value && value <= displayMaximum;
}

double VGuiDecibelAxis::inverseMap(const VGuiPoint& offset) const
{
    return valueOf(lineMapping.inverseMap(offset).x);
}

double VGuiDecibelAxis::constrain(VGuiPoint& offset) const
{
    // Limiting in dB and rebuilding the offset from t alone also puts an offset beside the axis
    // back onto its line.
    double t = lineMapping.inverseMap(offset).x;
    if (t > dbMaximum)
        t = dbMaximum;
    if (t < dbMinimum)
        t = dbMinimum;
    offset = lineMapping.map(t);
    return valueOf(t);
}

double VGuiDecibelAxis::pan(const VGuiPoint& from, const VGuiPoint& to, double value) const
{
    if (valuesInDb)
        return value + inverseMap(from) - inverseMap(to);
    // A ratio is the same shift in dB wherever value lies: dragging from 0.1 to 0.2 turns 0.5 into
    // 0.25.
    return value * inverseMap(from) / inverseMap(to);
}

OsiValueFormat* VGuiDecibelAxis::createValueFormat() const
{
    return new OsiDecibelFormat(units, reference, powerUnits, valuesInDb);
}
