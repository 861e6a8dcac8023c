/*
 * Places data values on a straight axis line. A realize settles the shown range and passes
 * lineMapping on to the tick building; map, inverseMap, constrain and pan then read that mapping,
 * so their results follow the last successful realize.
 */
#include "vguilinearaxis.h"

#include <cmath>

VGuiLinearAxis::VGuiLinearAxis(bool horizontal) : VGuiGraphAxis(horizontal), lineMapping() {}

VGuiLinearAxis::VGuiLinearAxis(const VGuiLinearAxis& other) : VGuiGraphAxis(other), lineMapping(other.lineMapping)
{
}

VGuiLinearAxis::~VGuiLinearAxis() = default;

VGuiGraphAxis* VGuiLinearAxis::copy() const
{
    return new VGuiLinearAxis(*this);
}

void VGuiLinearAxis::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    group.draw(context, update);
}

void VGuiLinearAxis::realize(VSTGUI::CDrawContext* context)
{
    if (!context || maximumPoint == minimumPoint || !(maximum > minimum))
        return;
    double shownMaximum = maximum, shownMinimum = minimum;
    if (padRange) {
        // With a range of 0 to 10, d is 1 and the axis shows -1 to 11.
        const double d = 0.1 * (maximum - minimum);
        shownMaximum = maximum + d;
        shownMinimum = minimum - d;
    }
    RealizeFrame frame;
    if (!std::isfinite(shownMaximum - shownMinimum) ||
        !prepareRealize(context, shownMinimum, shownMaximum, kSpacingLabelFont, frame))
        return;
    // Stored only once the range is accepted, so a refused one leaves the old bounds in step with
    // the old mapping.
    displayMaximum = shownMaximum;
    displayMinimum = shownMinimum;
    realizeSteppedTicks(frame, lineMapping);
}

bool VGuiLinearAxis::map(VGuiPoint& point, double value) const
{
    // The offset is added even when the value lies outside the shown range.
    point += lineMapping.map(value);
    return displayMinimum <= value && value <= displayMaximum;
}

double VGuiLinearAxis::inverseMap(const VGuiPoint& offset) const
{
    return lineMapping.inverseMap(offset).x;
}

double VGuiLinearAxis::constrain(VGuiPoint& offset) const
{
    double v = inverseMap(offset);
    if (v > displayMaximum)
        v = displayMaximum;
    else if (v < displayMinimum)
        v = displayMinimum;
    offset = lineMapping.map(v);
    return v;
}

double VGuiLinearAxis::pan(const VGuiPoint& from, const VGuiPoint& to, double value) const
{
    // With from at 5 and to at 3, a value of 10 becomes 12.
    return value + inverseMap(from) - inverseMap(to);
}

OsiValueFormat* VGuiLinearAxis::createValueFormat() const
{
    return new OsiLinearFormat(units);
}
