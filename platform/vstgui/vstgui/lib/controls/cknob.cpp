/*
 * Turns mouse drags and wheel steps into a value and draws it as a handle on a 270 degree sweep. A
 * left press opens an edit and records the starting state, moves change the normalized value, and
 * release or cancel closes the edit. A wheel step forms an edit of its own. valueChanged is called
 * only when the stored value differs afterwards.
 */
#include "cknob.h"
#include "../cbitmap.h"
#include "../cdrawcontext.h"
#include "../cframe.h"
#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
constexpr double kStartDegrees = 225.;
constexpr double kRangeDegrees = 270.;
// A linear drag crosses the full range in 200 pixels, or 2000 with the fine step.
constexpr float kCoarseStep = 1.f / 200.f;
constexpr float kFineStep = 1.f / 2000.f;

double degreesAround (const CRect& size, const CPoint& where)
{
	const CPoint c = size.getCenter ();
	// Screen y grows downward, so it is subtracted in reverse to make angles grow
	// counterclockwise: right is 0, up is 90.
	return std::atan2 (c.y - where.y, where.x - c.x) * 180. / M_PI;
}
} // namespace

CKnob::CKnob (const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
              const CPoint& offset, int32_t drawStyle)
: CControl (size, listener, tag, background), handleBitmap (handle), offset (offset), drawStyle (drawStyle)
{
	if (handleBitmap)
		handleBitmap->remember ();
}

CKnob::CKnob (const CKnob& k)
: CControl (k)
, handleBitmap (k.handleBitmap)
, offset (k.offset)
, drawStyle (k.drawStyle)
, colorHandle (k.colorHandle)
, colorShadowHandle (k.colorShadowHandle)
, handleLineWidth (k.handleLineWidth)
, insetValue (k.insetValue)
{
	// Each copy holds its own reference, matching the forget in the destructor.
	if (handleBitmap)
		handleBitmap->remember ();
}

CKnob::~CKnob ()
{
	if (handleBitmap)
		handleBitmap->forget ();
}

void CKnob::setHandleBitmap (CBitmap* bitmap)
{
	if (bitmap == handleBitmap)
		return;
	if (bitmap)
		bitmap->remember ();
	if (handleBitmap)
		handleBitmap->forget ();
	handleBitmap = bitmap;
	invalid ();
}

double CKnob::valueToAngle (float normalized)
{
	// 0 maps to 225 degrees (lower left), 0.5 to 90 (up) and 1 to -45 (lower right).
	return (kStartDegrees - kRangeDegrees * std::clamp (normalized, 0.f, 1.f)) * M_PI / 180.;
}

float CKnob::pointToValue (const CPoint& where) const
{
	// Clockwise distance from the start; the gap at the bottom snaps to the
	// nearer end.
	double d = std::fmod (kStartDegrees - degreesAround (size, where), 360.);
	if (d < 0)
		d += 360.;
	if (d > kRangeDegrees)
		return d < kRangeDegrees + (360. - kRangeDegrees) / 2 ? 1.f : 0.f;
	return static_cast<float> (d / kRangeDegrees);
}

void CKnob::draw (CDrawContext* context)
{
	if (!context)
		return;
	if (background)
		background->draw (context, size, offset);
	const CPoint c = size.getCenter ();
	const double radius = std::min (size.getWidth (), size.getHeight ()) / 2. - insetValue;
	const double angle = valueToAngle (getValueNormalized ());
	const CPoint tip (c.x + std::cos (angle) * radius, c.y - std::sin (angle) * radius);
	if (handleBitmap)
	{
		CRect r (0, 0, handleBitmap->getWidth (), handleBitmap->getHeight ());
		// Centres the handle bitmap on the tip.
		r.offset (tip.x - r.getWidth () / 2, tip.y - r.getHeight () / 2);
		handleBitmap->draw (context, r);
	}
	else if (radius > 0)
	{
		// These settings are put back below, so they do not leak into whatever is drawn next with
		// this context.
		const CDrawMode savedMode = context->getDrawMode ();
		const CLineStyle savedStyle = context->getLineStyle ();
		const CCoord savedWidth = context->getLineWidth ();
		context->setDrawMode (kAntiAliasing);
		context->setLineStyle (CLineStyle (CLineStyle::kLineCapRound));
		context->setLineWidth (handleLineWidth);
		context->setFrameColor (colorShadowHandle);
		context->drawLine (CPoint (c.x + 1, c.y + 1), CPoint (tip.x + 1, tip.y + 1));
		context->setFrameColor (colorHandle);
		context->drawLine (c, tip);
		context->setDrawMode (savedMode);
		context->setLineStyle (savedStyle);
		context->setLineWidth (savedWidth);
	}
	setDirty (false);
}

int32_t CKnob::knobMode () const
{
	VSTGUIEditorInterface* editor = getEditor ();
	const int32_t mode = editor ? editor->getKnobMode () : -1;
	// Without an editor, or with a mode not known here, dragging is linear.
	return mode == kCircularMode || mode == kRelativCircularMode ? mode : kLinearMode;
}

CMouseEventResult CKnob::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	// A modified click is offered to the listener first. If taken, no edit has been opened, so no
	// release is needed to close one.
	if (listener && buttons.getModifierState () != 0 && listener->controlModifierClicked (this, buttons) != 0)
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	beginEdit ();
	dragging = true;
	// The mode is fixed for the whole drag, so a change of setting cannot mix two ways of
	// tracking.
	dragMode = knobMode ();
	lastPoint = where;
	startValue = value;
	lastAngle = degreesAround (size, where);
	if (dragMode == kCircularMode)
	{
		const float before = value;
		setValueNormalized (pointToValue (where));
		if (value != before)
			valueChanged ();
	}
	return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!dragging)
		return kMouseEventNotHandled;
	if (!buttons.isLeftButton ())
		return kMouseEventHandled;
	float target = getValueNormalized ();
	if (dragMode == kCircularMode)
		target = pointToValue (where);
	else if (dragMode == kRelativCircularMode)
	{
		const double angle = degreesAround (size, where);
		// Wraps the turn into -180 to 180: from 170 to -170 degrees gives 20, not -340.
		// Counterclockwise turns are positive and so lower the value.
		double delta = std::fmod (angle - lastAngle + 540., 360.) - 180.;
		lastAngle = angle;
		target -= static_cast<float> (delta / kRangeDegrees);
	}
	else
	{
		const bool fine = (buttons.getModifierState () & (kShift | kControl)) != 0;
		// Moving up 20 pixels adds 0.1, or 0.01 with Shift or Control. Only the distance since the
		// last move counts, so pressing a modifier midway causes no jump.
		target += static_cast<float> (lastPoint.y - where.y) * (fine ? kFineStep : kCoarseStep);
	}
	lastPoint = where;
	const float before = value;
	setValueNormalized (target);
	if (value != before)
		valueChanged ();
	return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	if (!dragging)
		return kMouseEventNotHandled;
	dragging = false;
	endEdit ();
	return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseCancel ()
{
	if (!dragging)
		return kMouseEventNotHandled;
	dragging = false;
	// The old value is restored and announced while the edit is still open, so the listener sees
	// it as part of the same gesture.
	if (value != startValue)
	{
		setValue (startValue);
		valueChanged ();
	}
	endEdit ();
	return kMouseEventHandled;
}

bool CKnob::onWheel (const CPoint& where, const float& distance, const CButtonState& buttons)
{
	if (!getMouseEnabled () || !std::isfinite (distance))
		return false;
	// With a wheelInc of 0.1, a distance of 1 moves a tenth of the range, or a hundredth with
	// Shift or Control.
	float step = distance * wheelInc;
	if (buttons & kMouseWheelInverted)
		step = -step;
	if (buttons.getModifierState () & (kShift | kControl))
		step /= 10.f;
	beginEdit ();
	const float before = value;
	setValueNormalized (getValueNormalized () + step);
	if (value != before)
		valueChanged ();
	endEdit ();
	return true;
}

} // namespace VSTGUI
