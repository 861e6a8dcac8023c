/*
 * Holds the state shared by what a frame shows: a rectangle, a bitmap, some flags and the links to
 * parent and frame. Redraw requests climb from invalid through invalidRect to the parent, and go
 * nowhere while the view is detached. Attaching sets both links and removal clears them, so the
 * frame and the editor can be reached only in between. The mouse and key handlers decline their
 * events, leaving subclasses to override the ones they need.
 */
#include "cview.h"
#include "cbitmap.h"
#include "cdrawcontext.h"
#include "cframe.h"
#include "internal.h"
#include <algorithm>
#include <cmath>

namespace VSTGUI {

CView::CView (const CRect& size) : size (size), mouseableArea (size)
{
	detail::countObject (vstgui_standin::ObjectKind::kView, 1);
}

CView::CView (const CView& v)
: CBaseObject (v)
, size (v.size)
, mouseableArea (v.mouseableArea)
, background (v.background)
, dirty (v.dirty)
, visible (v.visible)
, transparent (v.transparent)
, mouseEnabled (v.mouseEnabled)
, focusWanted (v.focusWanted)
, alphaValue (v.alphaValue)
{
	detail::countObject (vstgui_standin::ObjectKind::kView, 1);
	// Both views now share the bitmap, and each destructor gives back one reference.
	if (background)
		background->remember ();
}

CView::~CView ()
{
	if (background)
		background->forget ();
	detail::countObject (vstgui_standin::ObjectKind::kView, -1);
}

void CView::draw (CDrawContext* context)
{
	if (background && context)
		background->draw (context, size);
	setDirty (false);
}

void CView::drawRect (CDrawContext* context, const CRect& updateRect) { draw (context); }

CMouseEventResult CView::onMouseDown (CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp (CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved (CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered (CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited (CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseCancel () { return kMouseEventNotImplemented; }

bool CView::onWheel (const CPoint&, const float&, const CButtonState&) { return false; }

bool CView::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons)
{
	// Goes through the virtual overload, so a subclass that overrides just the plain onWheel still
	// gets vertical movement.
	return axis == kMouseWheelAxisY && onWheel (where, distance, buttons);
}

bool CView::hitTest (const CPoint& where, const CButtonState&) { return mouseableArea.pointInside (where); }

int32_t CView::onKeyDown (VstKeyCode&) { return -1; }
int32_t CView::onKeyUp (VstKeyCode&) { return -1; }

void CView::setViewSize (const CRect& rect, bool invalidate)
{
	if (rect == size)
		return;
	const CRect old = size;
	size = rect;
	// A mouseable area set separately is replaced here, so it has to be set again after a change
	// of size or position.
	mouseableArea = rect;
	if (invalidate && viewAttached && parentView)
	{
		// The parent is asked directly because both rectangles are in its coordinates; a
		// container's own invalidRect expects those of its children.
		parentView->invalidRect (old);
		parentView->invalidRect (size);
	}
}

void CView::invalidRect (const CRect& rect)
{
	if (viewAttached && parentView)
		parentView->invalidRect (rect);
}

void CView::invalid ()
{
	setDirty (false);
	invalidRect (size);
}

void CView::setVisible (bool state)
{
	if (visible == state)
		return;
	// Whichever way it goes, the place the view covers must be drawn again.
	if (visible)
		invalid ();
	visible = state;
	if (visible)
		invalid ();
}

void CView::setAlphaValue (float alpha)
{
	// A NaN would come through clamp unchanged. Infinities are ignored too rather than clamped.
	if (!std::isfinite (alpha))
		return;
	alpha = std::clamp (alpha, 0.f, 1.f);
	if (alpha == alphaValue)
		return;
	alphaValue = alpha;
	invalidRect (size);
}

void CView::setTransparency (bool state)
{
	if (transparent == state)
		return;
	transparent = state;
	invalid ();
}

void CView::setBackground (CBitmap* newBackground)
{
	if (newBackground == background)
		return;
	if (newBackground)
		newBackground->remember ();
	if (background)
		background->forget ();
	background = newBackground;
	invalid ();
}

bool CView::attached (CView* parent)
{
	if (viewAttached || !parent)
		return false;
	parentView = parent;
	// The frame is taken from the parent, so a container must be attached itself before it
	// attaches its children.
	parentFrame = parent->getFrame ();
	viewAttached = true;
	return true;
}

bool CView::removed (CView* parent)
{
	if (!viewAttached)
		return false;
	// The frame is told while the view's links are still in place.
	if (parentFrame)
		parentFrame->onViewRemoved (this);
	parentView = nullptr;
	parentFrame = nullptr;
	viewAttached = false;
	return true;
}

VSTGUIEditorInterface* CView::getEditor () const { return parentFrame ? parentFrame->getEditor () : nullptr; }

// The walk starts at the parent, whose own coordinates the point is not yet in, and leaves out the
// topmost view, which has no parent. With a container at (10, 20) directly in the frame, (5, 5)
// becomes (15, 25).
CPoint& CView::localToFrame (CPoint& point) const
{
	// Each container on the way up adds its origin.
	for (const CView* v = parentView; v && v->parentView; v = v->parentView)
		point.offset (v->size.left, v->size.top);
	return point;
}

CPoint& CView::frameToLocal (CPoint& point) const
{
	for (const CView* v = parentView; v && v->parentView; v = v->parentView)
		point.offset (-v->size.left, -v->size.top);
	return point;
}

} // namespace VSTGUI
