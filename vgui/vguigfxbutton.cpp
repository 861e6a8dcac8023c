/*
 * Paints bevelled buttons and frame sides with VSTGUI gradients and strokes, and keeps the hover
 * and press flags behind a button's look. A pointer state is turned into one hit result,
 * applyState updates the flags from it and widens the invalid rectangle, and a later draw derives
 * its shades from the flags. A button group makes the hit test once for all its buttons and calls
 * applyState on them directly. Paths and gradients live for a single draw call and are given up
 * before it returns.
 */
#include "vguigfxbutton.h"

#include <algorithm>

#include "vguibase.h"

namespace {

constexpr VGuiColour kTransparentBlack(0, 0, 0, 0);

// The base colour's hue and saturation at another lightness, opaque.
VGuiColour shade(const VGuiHls& base, int lightness)
{
    // Lightness is the middle argument, between hue and saturation.
    VGuiHls hls(base.hue, lightness, base.saturation);
    return hls.toRGB(255);
}

VSTGUI::CPoint cpoint(double x, double y)
{
    return VSTGUI::CPoint(x, y);
}

// Fills rect with a linear gradient along from -> to, when the path and
// the gradient could be made.
void fillHalf(VSTGUI::CDrawContext* context, VSTGUI::CGraphicsPath* path, VSTGUI::CGradient* gradient,
              const VSTGUI::CRect& rect, const VSTGUI::CPoint& from, const VSTGUI::CPoint& to)
{
    // Either pointer may be null when its creation failed; that half of the face is then left
    // unpainted and the rest of the button is still drawn.
    if (!path || !gradient)
        return;
    path->addRect(rect);
    context->fillLinearGradient(path, *gradient, from, to, false, nullptr);
}

void release(VSTGUI::CBaseObject* object)
{
    if (object)
        object->forget();
}

} // namespace

VGuiGfxButton::VGuiGfxButton(const VGuiRect& rect, const VGuiColour& frame, const VGuiColour& fill, bool pressed,
                             bool hover, VSTGUI::CBitmap* bitmap)
    : VGuiGfxObject(rect, 0.0, frame, fill, VSTGUI::CLineStyle(), 0.0),
      pressed_(pressed),
      hover_(hover),
      bitmap_(nullptr)
{
    // bitmap_ is already null here, so the helper does not meet an uninitialised pointer.
    vguiSetRemembered(bitmap_, bitmap);
}

VGuiGfxButton::VGuiGfxButton(const VGuiGfxButton& other)
    : VGuiGfxObject(other), pressed_(other.pressed_), hover_(other.hover_), bitmap_(nullptr)
{
    // The copy takes a reference of its own because each button's destructor gives one up.
    vguiSetRemembered(bitmap_, other.bitmap_);
}

VGuiGfxButton::~VGuiGfxButton()
{
    if (bitmap_)
        bitmap_->forget();
}

VGuiGfxObject* VGuiGfxButton::copy() const
{
    return new VGuiGfxButton(*this);
}

bool VGuiGfxButton::state(VGuiGfxState s, const VGuiPoint& point, VGuiRect& invalid)
{
    // With margin and line width 0, the area tested is exactly the button's extent.
    return applyState(s, isIn(point), invalid);
}

// Each case compares the old flags with the new ones before it stores them, since the result
// decides whether anything is redrawn. Moving within a hovered button, for instance, changes
// nothing and leaves invalid alone.
bool VGuiGfxButton::applyState(VGuiGfxState s, bool in, VGuiRect& invalid)
{
    bool changed = false;
    switch (s) {
    case kGfxStateHover:
        changed = hover_ != in;
        hover_ = in;
        break;
    case kGfxStateLeave:
        changed = hover_;
        hover_ = false;
        break;
    case kGfxStatePress:
        // A press outside the button clears both flags, so it also lets go of a button that was
        // still down.
        changed = hover_ != in || pressed_ != in;
        hover_ = in;
        pressed_ = in;
        break;
    case kGfxStateRelease:
        // Releasing always ends with pressed_ false, so a button that was down counts as changed
        // even if the pointer has not left it.
        changed = hover_ != in || pressed_;
        hover_ = in;
        pressed_ = false;
        break;
    default: return false;
    }
    if (changed)
        invalidate(invalid);
    return changed;
}

void VGuiGfxButton::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    if (!context || !isIn(update))
        return;
    const double L = extent_.left, T = extent_.top, R = extent_.right, B = extent_.bottom;
    const double w = R - L, h = B - T;
    // The face is inset by one pixel on each side, so something must remain after taking off 2.
    // Written as a negated test, it also turns away sizes that are not numbers.
    if (!(w - 2.0 > 0.0 && h - 2.0 > 0.0))
        return;

    // Shades of the base colour, by integer arithmetic on its lightness.
    const VGuiHls base = (hover_ ? fillColour_ : frameColour_).toHLS();
    // A pressed button darkens as a whole, because the other shades derive from lambda. A
    // lightness of 200 becomes 180 when pressed, which gives light 198, dark 90, top 180, middle
    // 162 and low 138.
    int lambda = base.lightness;
    if (pressed_)
        lambda = lambda * 90 / 100;
    // The clamp matters for bright colours: 240 * 110 / 100 is 264, cut to 255.
    const VGuiColour light = shade(base, std::clamp(lambda * 110 / 100, 0, 255));
    const VGuiColour dark = shade(base, std::clamp(lambda / 2, 0, 255));
    const VGuiColour top = shade(base, lambda);
    const VGuiColour middle = shade(base, lambda * 90 / 100);
    const VGuiColour low = shade(base, lambda * 77 / 100);

    VSTGUI::CGraphicsPath* firstPath = context->createGraphicsPath();
    // A gradient is made by its path, so without the path there is none, and fillHalf and release
    // both accept the null.
    VSTGUI::CGradient* firstGradient = firstPath ? firstPath->createGradient(0.0, 1.0, top, middle) : nullptr;
    VSTGUI::CGraphicsPath* secondPath = context->createGraphicsPath();
    // Starts at low and climbs back to middle. The first half ends at middle, so the shade drops
    // abruptly at the centre line, which forms the crease across the face.
    VSTGUI::CGradient* secondGradient = secondPath ? secondPath->createGradient(0.0, 1.0, low, middle) : nullptr;

    context->setLineStyle(lineStyle_);
    context->setLineWidth(lineWidth_);
    context->setFillColor(kTransparentBlack);
    context->setFrameColor(kTransparentBlack);

    // A wide (or square) face shades from top to bottom, a tall one from
    // left to right; each half has a gradient of its own.
    if (w >= h) {
        // For a button 40 wide and 20 high at the origin, the halves are (1, 1, 39, 10) and (1,
        // 10, 39, 19), with gradients running over y 0 to 10 and 10 to 20. The outer pixel is left
        // to the dark rim.
        const double half = h / 2.0;
        fillHalf(context, firstPath, firstGradient, VSTGUI::CRect(L + 1, T + 1, R - 1, T + half), cpoint(L, T),
                 cpoint(L, T + half));
        fillHalf(context, secondPath, secondGradient, VSTGUI::CRect(L + 1, T + half, R - 1, B - 1),
                 cpoint(R, B - half), cpoint(R, B));
    } else {
        // The same split turned sideways: a button 20 wide and 40 high gets (1, 1, 10, 39) and
        // (10, 1, 19, 39).
        const double half = w / 2.0;
        fillHalf(context, firstPath, firstGradient, VSTGUI::CRect(L + 1, T + 1, L + half, B - 1), cpoint(L, T),
                 cpoint(L + half, T));
        fillHalf(context, secondPath, secondGradient, VSTGUI::CRect(L + half, T + 1, R - 1, B - 1),
                 cpoint(R - half, B), cpoint(R, B));
    }
    // Both fills are done, so the references held since creation can go; release skips those that
    // were not made.
    release(firstGradient);
    release(secondGradient);
    release(firstPath);
    release(secondPath);

    // The rims: closed octagons, the light one just inside the dark one.
    context->setFillColor(kTransparentBlack);
    context->setFrameColor(light);
    // Nine points for eight corners, as the last repeats the first to close the outline. The
    // corners are cut by 1 pixel here and by 2 in the outer rim.
    const VSTGUI::CPoint inner[9] = {cpoint(L + 2, T + 1), cpoint(R - 2, T + 1), cpoint(R - 1, T + 2),
                                     cpoint(R - 1, B - 2), cpoint(R - 2, B - 1), cpoint(L + 2, B - 1),
                                     cpoint(L + 1, B - 2), cpoint(L + 1, T + 2), cpoint(L + 2, T + 1)};
    context->drawPolygon(inner, 9, VSTGUI::kDrawStroked);
    context->setFrameColor(dark);
    const VSTGUI::CPoint outer[9] = {cpoint(L + 2, T), cpoint(R - 2, T), cpoint(R, T + 2),
                                     cpoint(R, B - 2), cpoint(R - 2, B), cpoint(L + 2, B),
                                     cpoint(L, B - 2), cpoint(L, T + 2), cpoint(L + 2, T)};
    context->drawPolygon(outer, 9, VSTGUI::kDrawStroked);

    // Drawn last, over face and rims, at its own size: a 16 pixel wide bitmap on a button from 0
    // to 40 starts at x = 12.5. A bitmap larger than the button reaches beyond it.
    if (bitmap_) {
        const double bw = bitmap_->getWidth(), bh = bitmap_->getHeight();
        const double x = (L + R - bw + 1.0) / 2.0;
        const double y = (T + B - bh + 1.0) / 2.0;
        context->drawBitmap(bitmap_, VSTGUI::CRect(x, y, x + bw, y + bh), VSTGUI::CPoint(0, 0), 1.0f);
    }
}

VGuiGfxButtonGroup::VGuiGfxButtonGroup() : VGuiGfxObject() {}

VGuiGfxButtonGroup::~VGuiGfxButtonGroup() {}

VGuiGfxObject* VGuiGfxButtonGroup::copy() const
{
    return new VGuiGfxButtonGroup(*this);
}

void VGuiGfxButtonGroup::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    // No test against the group's own extent, which stays empty and would hide everything; each
    // button tests itself.
    buttons_.draw(context, update);
}

void VGuiGfxButtonGroup::moveBy(const VGuiPoint& offset)
{
    buttons_.moveBy(offset);
}

bool VGuiGfxButtonGroup::state(VGuiGfxState s, const VGuiPoint& point, VGuiRect& invalid)
{
    // Relies on the four states having consecutive values.
    if (s < kGfxStateHover || s > kGfxStateRelease)
        return false;
    // The union of the buttons, left and top edges included, right and
    // bottom excluded, as a button tests itself.
    const bool in = buttons_.extent().contains(point);

    bool changed = false;
    VGuiGfxObjectListIter it(buttons_.children());
    for (VGuiGfxObject* child = it.first(); child; child = it.next()) {
        // The list accepts any graphics object, so the type is checked for each child.
        if (VGuiGfxButton* button = dynamic_cast<VGuiGfxButton*>(child)) {
            // Called before changed is looked at, so that every button takes the new state even
            // after an earlier one has changed.
            if (button->applyState(s, in, invalid))
                changed = true;
        }
    }
    return changed;
}

VGuiGfxFrameBorder::VGuiGfxFrameBorder(const VGuiRect& rect, double width, const VGuiColour& outer,
                                       const VGuiColour& inner, int side)
    : VGuiGfxObject(), outerColour_(outer), innerColour_(inner), gradientVector_(), corners_()
{
    // For a side outside 0 to 3 this returns early, and the extent, corners and gradient vector
    // keep their initial zeros.
    init(rect, width, side);
}

VGuiGfxFrameBorder::~VGuiGfxFrameBorder() {}

// Rectangle (10, 10, 50, 30) with d = 4 and side 0 gives corners (10, 30), (6, 34), (6, 6), (10,
// 10), extent (6, 6, 10, 34) and vector (-4, 0). Side 1 starts with (10, 10), (6, 6), the same
// slanted edge, so neighbouring sides meet without a gap.
void VGuiGfxFrameBorder::init(const VGuiRect& rect, double d, int side)
{
    const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    switch (side) {
    case 0:
        corners_ = {VGuiPoint(L, B), VGuiPoint(L - d, B + d), VGuiPoint(L - d, T - d), VGuiPoint(L, T),
                    VGuiPoint(L, B)};
        extent_ = VGuiRect(L - d, T - d, L, B + d);
        gradientVector_ = VGuiPoint(-d, 0.0);
        break;
    case 1:
        corners_ = {VGuiPoint(L, T), VGuiPoint(L - d, T - d), VGuiPoint(R + d, T - d), VGuiPoint(R, T),
                    VGuiPoint(L, T)};
        extent_ = VGuiRect(L - d, T - d, R + d, T);
        gradientVector_ = VGuiPoint(0.0, -d);
        break;
    case 2:
        corners_ = {VGuiPoint(R, T), VGuiPoint(R + d, T - d), VGuiPoint(R + d, B + d), VGuiPoint(R, B),
                    VGuiPoint(R, T)};
        extent_ = VGuiRect(R, T - d, R + d, B + d);
        gradientVector_ = VGuiPoint(d, 0.0);
        break;
    case 3:
        corners_ = {VGuiPoint(R, B), VGuiPoint(R + d, B + d), VGuiPoint(L - d, B + d), VGuiPoint(L, B),
                    VGuiPoint(R, B)};
        extent_ = VGuiRect(L - d, B, R + d, B + d);
        gradientVector_ = VGuiPoint(0.0, d);
        break;
    default: return;
    }
    // A negative width puts the outer edge inside the rectangle and swaps the sides of the box;
    // this restores their order.
    extent_.normalise();
}

VGuiGfxObject* VGuiGfxFrameBorder::copy() const
{
    return new VGuiGfxFrameBorder(*this);
}

void VGuiGfxFrameBorder::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    if (!context || !isIn(update))
        return;
    VSTGUI::CGraphicsPath* path = context->createGraphicsPath();
    if (!path)
        return;
    VSTGUI::CGradient* gradient = path->createGradient(0.0, 1.0, innerColour_, outerColour_);
    if (gradient) {
        path->beginSubpath(corners_[0].toCPoint());
        for (size_t i = 1; i < corners_.size(); ++i)
            path->addLine(corners_[i].toCPoint());
        path->closeSubpath();
        // The first corner lies on the inner edge and the vector stands at right angles to it, so
        // the shading runs parallel to that edge and reaches the outer colour exactly d pixels
        // away.
        context->fillLinearGradient(path, *gradient, corners_[0].toCPoint(),
                                    (corners_[0] + gradientVector_).toCPoint(), false, nullptr);
        gradient->forget();
    }
    // Reached with or without a gradient, so the path is given up in both cases.
    path->forget();
}

void VGuiGfxFrameBorder::moveBy(const VGuiPoint& offset)
{
    // Extent and corners must move together, since draw culls by the one and fills by the other.
    // The gradient vector is a distance and stays as it is.
    VGuiGfxObject::moveBy(offset);
    for (VGuiPoint& corner : corners_)
        corner += offset;
}
