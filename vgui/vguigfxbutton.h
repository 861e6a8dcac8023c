// Bevelled graphics objects: push buttons that react to the pointer, groups
// of buttons that light up and press together, and the shaded sides of a
// bevelled frame around a rectangle.
#pragma once

#include <array>

#include "vguigfxobject.h"

// A push button: a face shaded by two lightness gradients, a light inner and
// a dark outer octagonal rim, and an optional bitmap in the middle. The
// frame colour is its colour at rest, the fill colour its colour while the
// pointer is over it. Margin and line width are 0.
class VGuiGfxButton : public VGuiGfxObject
{
public:
    // The rectangle is normalised; a bitmap (null for none) gets one
    // reference.
    VGuiGfxButton(const VGuiRect& rect, const VGuiColour& frame, const VGuiColour& fill, bool pressed, bool hover,
                  VSTGUI::CBitmap* bitmap);
    // Every field; the bitmap is shared with one more reference.
    VGuiGfxButton(const VGuiGfxButton& other);
    VGuiGfxButton& operator=(const VGuiGfxButton&) = delete;
    // Gives up the bitmap's reference.
    ~VGuiGfxButton() override;

    VGuiGfxObject* copy() const override;
    // Nothing unless the button meets update and is more than 2 pixels wide
    // and high.
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Hover follows the point (press presses where it lies, release lets
    // go, leave clears hover); other states change nothing. True when a
    // flag changed, with invalid widened to cover the button.
    bool state(VGuiGfxState state, const VGuiPoint& point, VGuiRect& invalid) override;

    bool pressed() const { return pressed_; }
    bool hover() const { return hover_; }
    VSTGUI::CBitmap* bitmap() const { return bitmap_; }

private:
    friend class VGuiGfxButtonGroup;
    // The state machine with the hit result given.
    bool applyState(VGuiGfxState state, bool in, VGuiRect& invalid);

    bool pressed_;
    bool hover_;
    VSTGUI::CBitmap* bitmap_;
};

// Buttons that share one hover and press state: a point over any of them
// lights up and presses them all. The buttons live in an owned group; add
// them with buttons().insert or append. The group's own extent (all zero
// from construction) is not used: the shared hit test is on the union of
// the buttons, the extent of the buttons group.
class VGuiGfxButtonGroup : public VGuiGfxObject
{
public:
    VGuiGfxButtonGroup();
    // The base fields and a copy of every button, in the same order.
    VGuiGfxButtonGroup(const VGuiGfxButtonGroup& other) = default;
    VGuiGfxButtonGroup& operator=(const VGuiGfxButtonGroup&) = delete;
    ~VGuiGfxButtonGroup() override;

    VGuiGfxObject* copy() const override;
    // Draws the buttons.
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Moves the buttons (and the buttons group's extent); the own extent
    // stays.
    void moveBy(const VGuiPoint& offset) override;
    // States 1 to 4: the point is tested once against the union of the
    // buttons, and every button goes through its state machine with that
    // one result, widening invalid by its own extent when it changed. True
    // when any button changed. Children that are not buttons are left
    // alone.
    bool state(VGuiGfxState state, const VGuiPoint& point, VGuiRect& invalid) override;

    VGuiGfxGroup& buttons() { return buttons_; }
    const VGuiGfxGroup& buttons() const { return buttons_; }

private:
    VGuiGfxGroup buttons_;
};

// One side of a bevelled frame around a rectangle: a trapezoid as wide as
// the bevel, filled with a gradient from the inner colour on the
// rectangle's edge to the outer colour at the bevel's outer edge. Four of
// them (sides 0 left, 1 top, 2 right, 3 bottom) meet on the diagonals at the
// rectangle's corners.
class VGuiGfxFrameBorder : public VGuiGfxObject
{
public:
    VGuiGfxFrameBorder(const VGuiRect& rect, double width, const VGuiColour& outer, const VGuiColour& inner,
                       int side);
    VGuiGfxFrameBorder(const VGuiGfxFrameBorder& other) = default;
    VGuiGfxFrameBorder& operator=(const VGuiGfxFrameBorder&) = delete;
    ~VGuiGfxFrameBorder() override;

    // Lays the trapezoid out on one side of rect, width pixels wide; a side
    // outside 0 to 3 changes nothing. The extent is the trapezoid's
    // bounding box, normalised.
    void init(const VGuiRect& rect, double width, int side);

    VGuiGfxObject* copy() const override;
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Moves the trapezoid with its extent.
    void moveBy(const VGuiPoint& offset) override;

    const VGuiColour& outerColour() const { return outerColour_; }
    const VGuiColour& innerColour() const { return innerColour_; }
    // From the inner edge outwards, as long as the border is wide.
    const VGuiPoint& gradientVector() const { return gradientVector_; }
    // From the inner edge around the trapezoid; the fifth repeats the first.
    const std::array<VGuiPoint, 5>& corners() const { return corners_; }

private:
    VGuiColour outerColour_;
    VGuiColour innerColour_;
    VGuiPoint gradientVector_;
    std::array<VGuiPoint, 5> corners_;
};
