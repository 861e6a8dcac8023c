/*
 * Passes drawing, mouse, wheel and attachment calls down to a list of children ordered back to
 * front: drawing walks it forwards and mouse and wheel routing backwards, so the child painted
 * last is asked first. Points arriving from the parent lose the container's top-left corner on the
 * way down, and invalidated rectangles regain it on the way up. Two unowned pointers,
 * mouseDownView and mouseOverView, carry the capture and the hover from one event to the next, so
 * they have to be cleared before a child leaves the list.
 */
#include "cviewcontainer.h"
#include "cbitmap.h"
#include "cdrawcontext.h"
#include "cframe.h"
#include <algorithm>

namespace VSTGUI {

CViewContainer::CViewContainer (const CRect& size) : CView (size) {}

// Each copy comes with one reference, which the new list keeps. A child whose newCopy gives null
// is left out, so the copy can hold fewer children. Capture and hover start as null.
CViewContainer::CViewContainer (const CViewContainer& c) : CView (c), backgroundColor (c.backgroundColor)
{
	for (CView* child : c.children)
		if (auto* copy = dynamic_cast<CView*> (child->newCopy ()))
			children.push_back (copy);
}

// During destruction the call reaches this class's removeAll, not an override in a derived class.
CViewContainer::~CViewContainer () { removeAll (true); }

bool CViewContainer::addView (CView* view) { return addView (view, nullptr); }

bool CViewContainer::addView (CView* view, CView* before)
{
	// The attached test catches views living in another attached tree; isChild catches duplicates
	// while this container is detached. After a refusal the caller still owns its reference.
	if (!view || view == this || view->isAttached () || isChild (view))
		return false;
	// With children A and B, adding C before B gives A, C, B, so B is painted over C. A null
	// before matches no child and yields the end.
	auto at = std::find (children.begin (), children.end (), before);
	children.insert (at, view);
	if (isAttached ())
	{
		// Attaching comes first because a detached view's invalidation does nothing.
		view->attached (this);
		view->invalid ();
	}
	return true;
}

bool CViewContainer::removeView (CView* view, bool withForget)
{
	auto it = std::find (children.begin (), children.end (), view);
	if (it == children.end ())
		return false;
	// This must run while the view is still attached, or the area it covered would not be redrawn.
	view->invalid ();
	forgetPointersTo (view);
	children.erase (it);
	if (view->isAttached ())
		view->removed (this);
	// Without withForget, the list's reference passes to the caller.
	if (withForget)
		view->forget ();
	return true;
}

bool CViewContainer::removeAll (bool withForget)
{
	mouseDownView = mouseOverView = nullptr;
	while (!children.empty ())
	{
		// The child leaves the list before it is told, so code run by removed no longer finds it
		// here.
		CView* view = children.back ();
		children.pop_back ();
		if (view->isAttached ())
			view->removed (this);
		if (withForget)
			view->forget ();
	}
	return true;
}

bool CViewContainer::isChild (CView* view) const
{
	return view && std::find (children.begin (), children.end (), view) != children.end ();
}

CView* CViewContainer::getView (int32_t index) const
{
	if (index < 0 || index >= getNbViews ())
		return nullptr;
	return children[static_cast<size_t> (index)];
}

// Hidden and mouse-disabled children are passed over, which lets a view beneath them be found.
CView* CViewContainer::childAt (const CPoint& local) const
{
	for (auto it = children.rbegin (); it != children.rend (); ++it)
	{
		CView* v = *it;
		if (v->isVisible () && v->getMouseEnabled () && v->hitTest (local))
			return v;
	}
	return nullptr;
}

CView* CViewContainer::getViewAt (const CPoint& where, bool deep) const
{
	const CPoint local = toChildren (where);
	// The nested call takes local because a child's parent coordinates are this container's own.
	// With this container at 10,10 and a nested one at 20,20, the point 35,35 becomes 25,25 and
	// then 5,5. If nothing inside is hit, the nested container itself is the answer.
	CView* v = childAt (local);
	if (deep)
		if (auto* container = dynamic_cast<CViewContainer*> (v))
			if (CView* inner = container->getViewAt (local, true))
				return inner;
	return v;
}

void CViewContainer::forgetPointersTo (CView* view)
{
	if (mouseDownView == view)
		mouseDownView = nullptr;
	if (mouseOverView == view)
		mouseOverView = nullptr;
}

void CViewContainer::setBackgroundColor (const CColor& color)
{
	if (color == backgroundColor)
		return;
	backgroundColor = color;
	invalid ();
}

//------------------------------------------------------------------------
void CViewContainer::draw (CDrawContext* context) { drawRect (context, size); }

void CViewContainer::drawBackgroundRect (CDrawContext* context, const CRect& updateRect)
{
	// A bitmap wins over the colour even for a transparent container. It is drawn at full size,
	// leaving the clip to trim it.
	if (background)
		background->draw (context, size);
	else if (!getTransparency ())
	{
		context->setFillColor (backgroundColor);
		CRect r = size;
		r.bound (updateRect);
		context->drawRect (r, kDrawFilled);
	}
}

void CViewContainer::drawRect (CDrawContext* context, const CRect& updateRect)
{
	if (!context)
		return;
	CRect savedClip;
	context->getClipRect (savedClip);
	const CPoint savedOffset = context->getOffset ();
	const float savedAlpha = context->getGlobalAlpha ();

	// For size 10,10,110,60 and an update of 0,0,50,50, area is 10,10,50,50 and local becomes
	// 0,0,40,40. Including the saved clip keeps a nested container within the area its caller
	// allowed.
	CRect area = size;
	area.bound (updateRect);
	area.bound (savedClip);
	context->setClipRect (area);
	drawBackgroundRect (context, area);

	// The children draw in this container's coordinates.
	CRect local = area;
	local.offset (-size.left, -size.top);
	context->setOffset (CPoint (savedOffset.x + size.left, savedOffset.y + size.top));
	for (CView* child : children)
	{
		if (!child->isVisible () || !child->checkUpdate (local))
			continue;
		CRect childArea = child->getViewSize ();
		childArea.bound (local);
		context->setClipRect (childArea);
		// The factor starts from savedAlpha each time, so siblings do not fade one another: 0.5
		// outside and 0.5 on the child give 0.25. The offset is set just once, so a child has to
		// restore it if it changes it.
		context->setGlobalAlpha (savedAlpha * child->getAlphaValue ());
		child->drawRect (context, childArea);
	}
	context->setGlobalAlpha (savedAlpha);
	context->setOffset (savedOffset);
	context->setClipRect (savedClip);
	setDirty (false);
}

//------------------------------------------------------------------------
CMouseEventResult CViewContainer::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	CPoint local = toChildren (where);
	for (auto it = children.rbegin (); it != children.rend (); ++it)
	{
		CView* v = *it;
		if (!v->isVisible () || !v->getMouseEnabled () || !v->hitTest (local, buttons))
			continue;
		// Handlers may alter the point, so each child gets a fresh copy.
		CPoint p = local;
		const CMouseEventResult result = v->onMouseDown (p, buttons);
		if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
			continue;
		// The handler may have removed v from the container; capturing it then would leave a
		// dangling pointer.
		if (result == kMouseEventHandled && isChild (v))
			mouseDownView = v;
		return result;
	}
	return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	if (!mouseDownView)
		return kMouseEventNotHandled;
	CView* v = mouseDownView;
	// The capture ends with the release, whatever the view does with it.
	mouseDownView = nullptr;
	CPoint p = toChildren (where);
	// The extra reference keeps v alive if its handler removes it from the container.
	v->remember ();
	const CMouseEventResult result = v->onMouseUp (p, buttons);
	v->forget ();
	return result;
}

CMouseEventResult CViewContainer::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	CPoint local = toChildren (where);
	if (mouseDownView)
	{
		CView* v = mouseDownView;
		CPoint p = local;
		const CMouseEventResult result = v->onMouseMoved (p, buttons);
		if (result == kMouseEventHandled || result == kMouseEventNotImplemented)
			return kMouseEventHandled;
		// The view wants no more of this press: not even its release.
		if (mouseDownView == v)
			mouseDownView = nullptr;
		return kMouseEventNotHandled;
	}
	CView* over = childAt (local);
	if (over != mouseOverView)
	{
		if (mouseOverView)
		{
			CPoint p = local;
			mouseOverView->onMouseExited (p, buttons);
		}
		mouseOverView = over;
		if (over)
		{
			CPoint p = local;
			over->onMouseEntered (p, buttons);
		}
	}
	// The member is read again instead of over, because an enter handler that removes the view
	// clears it through forgetPointersTo.
	if (!mouseOverView)
		return kMouseEventNotHandled;
	CPoint p = local;
	return mouseOverView->onMouseMoved (p, buttons);
}

CMouseEventResult CViewContainer::onMouseExited (CPoint& where, const CButtonState& buttons)
{
	if (mouseOverView)
	{
		CPoint p = toChildren (where);
		CView* v = mouseOverView;
		mouseOverView = nullptr;
		v->onMouseExited (p, buttons);
	}
	return kMouseEventHandled;
}

CMouseEventResult CViewContainer::onMouseCancel ()
{
	CView* v = mouseDownView;
	mouseDownView = nullptr;
	return v ? v->onMouseCancel () : kMouseEventNotHandled;
}

bool CViewContainer::onWheel (const CPoint& where, const float& distance, const CButtonState& buttons)
{
	return onWheel (where, kMouseWheelAxisY, distance, buttons);
}

bool CViewContainer::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons)
{
	const CPoint local = toChildren (where);
	for (auto it = children.rbegin (); it != children.rend (); ++it)
	{
		CView* v = *it;
		// A child that declines the wheel lets the one beneath it try.
		if (v->isVisible () && v->getMouseEnabled () && v->hitTest (local, buttons) &&
		    v->onWheel (local, axis, distance, buttons))
			return true;
	}
	return false;
}

//------------------------------------------------------------------------
void CViewContainer::setViewSize (const CRect& rect, bool invalidate)
{
	if (rect == size)
		return;
	// The size changes first, so children asking for it in parentSizeChanged see the new one.
	CView::setViewSize (rect, invalidate);
	for (CView* child : children)
		child->parentSizeChanged ();
}

void CViewContainer::invalidRect (const CRect& rect)
{
	if (!isAttached () || !parentView)
		return;
	// In a container at 10,10,110,60, the rectangle 90,40,120,70 moves to 100,50,130,80 and is cut
	// to 100,50,110,60 before going up. An empty remainder stops here.
	CRect r = rect;
	r.offset (size.left, size.top);
	r.bound (size);
	if (!r.isEmpty ())
		parentView->invalidRect (r);
}

void CViewContainer::invalid ()
{
	setDirty (false);
	invalidRect (CRect (0, 0, size.getWidth (), size.getHeight ()));
}

bool CViewContainer::attached (CView* parent)
{
	if (!CView::attached (parent))
		return false;
	// The container is attached before its children; removed goes the other way and detaches the
	// children first.
	for (CView* child : children)
		child->attached (this);
	return true;
}

bool CViewContainer::removed (CView* parent)
{
	if (!isAttached ())
		return false;
	mouseDownView = mouseOverView = nullptr;
	for (CView* child : children)
		child->removed (this);
	return CView::removed (parent);
}

} // namespace VSTGUI
