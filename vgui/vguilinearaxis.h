// The linear axis: values map linearly onto the axis line. Its realize
// steps the ticks by 1, 2 or 5 times a power of ten, so that at most about
// twelve labels fit on the line, labels them with small integers and writes
// the power of ten once, in the units text at the maximum end.
#pragma once

#include "vguigraphaxis.h"

class VGuiLinearAxis : public VGuiGraphAxis
{
public:
    explicit VGuiLinearAxis(bool horizontal);
    // The axis copy, and the line mapping.
    VGuiLinearAxis(const VGuiLinearAxis& other);
    ~VGuiLinearAxis() override;

    // Draws the group.
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Nothing changes without a context, with equal end points, unless
    // maximum > minimum, or when the shown range (widened by a tenth of the
    // data range on each side with padRange) cannot be mapped onto the line
    // (an end or the span not finite, a span too small for the line's
    // pixels). Otherwise the ticks of vguiChooseAxisSteps, their grid lines
    // and labels, the units text and the title are built again.
    void realize(VSTGUI::CDrawContext* context) override;

    VGuiGraphAxisType type() const override { return kLinearAxis; }
    const char* name() const override { return "Linear Axis"; }
    VGuiGraphAxis* copy() const override;
    bool isLogScale() const override { return false; }
    // point += M(value); true when displayMinimum <= value <= displayMaximum.
    bool map(VGuiPoint& point, double value) const override;
    // The first component of the inverse image of offset.
    double inverseMap(const VGuiPoint& offset) const override;
    double constrain(VGuiPoint& offset) const override;
    // value + inverseMap(from) - inverseMap(to).
    double pan(const VGuiPoint& from, const VGuiPoint& to, double value) const override;
    // A new OsiLinearFormat of units.
    OsiValueFormat* createValueFormat() const override;

    VGuiCoOrdinateTransform lineMapping; // value to offset from minimumPoint; set by every realize
};
