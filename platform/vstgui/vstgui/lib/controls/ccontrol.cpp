/*
 * Holds a control's value within its range, maps it to and from [0, 1], and reports to the
 * listener and the frame. Storing a value notifies nobody: valueChanged is a separate call, and
 * beginEdit and endEdit bracket an edit. A difference between value and oldValue alone makes the
 * control dirty.
 */
#include "ccontrol.h"
#include "../cframe.h"
#include <algorithm>
#include <cmath>

namespace VSTGUI {

CControl::CControl (const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
: CView (size), listener (listener), tag (tag)
{
	if (background)
		setBackground (background);
	// Nothing of a new control has been shown yet, whatever its value.
	CView::setDirty (true);
}

// The edit count is not copied, so a copy made mid-edit starts outside any edit.
CControl::CControl (const CControl& c)
: CView (c)
, listener (c.listener)
, tag (c.tag)
, value (c.value)
, oldValue (c.oldValue)
, vmin (c.vmin)
, vmax (c.vmax)
, defaultValue (c.defaultValue)
, wheelInc (c.wheelInc)
{
	// A copy has not been drawn either.
	CView::setDirty (true);
}

CControl::~CControl () = default;

float CControl::bound (float v) const
{
	// The limits may be reversed, but std::clamp needs the lower one first.
	const float lo = std::min (vmin, vmax), hi = std::max (vmin, vmax);
	return std::clamp (v, lo, hi);
}

void CControl::setValue (float v)
{
	if (!std::isfinite (v))
		return;
	value = bound (v);
}

void CControl::setValueNormalized (float v)
{
	if (!std::isfinite (v))
		return;
	v = std::clamp (v, 0.f, 1.f);
	// Limits 10 and 20 turn 0.25 into 12.5; reversed, they give 17.5.
	setValue (vmin + v * (vmax - vmin));
}

float CControl::getValueNormalized () const
{
	const float range = vmax - vmin;
	if (range == 0.f)
		return 0.f;
	// setMin and setMax leave value as it is, so it may lie outside the range here.
	return std::clamp ((value - vmin) / range, 0.f, 1.f);
}

void CControl::valueChanged ()
{
	if (listener)
		listener->valueChanged (this);
	invalid ();
}

void CControl::beginEdit ()
{
	++editing;
	if (listener)
		listener->controlBeginEdit (this);
	if (CFrame* frame = getFrame ())
		frame->beginEdit (tag);
}

void CControl::endEdit ()
{
	// Stopping at zero keeps a surplus endEdit from cancelling out the next beginEdit.
	if (editing > 0)
		--editing;
	if (CFrame* frame = getFrame ())
		frame->endEdit (tag);
	if (listener)
		listener->controlEndEdit (this);
}

bool CControl::isDirty () const { return oldValue != value || CView::isDirty (); }

void CControl::setDirty (bool state)
{
	CView::setDirty (state);
	// A clean control shows the value it holds.
	if (!state)
		oldValue = value;
}

} // namespace VSTGUI
