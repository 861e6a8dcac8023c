/*
 * Runs the root of a view tree: it passes on mouse and key input, keeps the focus and collects the
 * areas to repaint. Invalidated rectangles are clipped and recorded, then handed to the native
 * window if there is one. On idle, dirty views are first turned into such rectangles and then the
 * window's events are handled.
 */
#include "cframe.h"
#include "platform/iplatformframe.h"

namespace VSTGUI {

// The origin is dropped: (10, 20, 110, 70) gives a frame of (0, 0, 100, 50).
CFrame::CFrame (const CRect& inSize, void* systemWindow, VSTGUIEditorInterface* editor, PlatformType type)
: CViewContainer (CRect (0, 0, inSize.getWidth (), inSize.getHeight ()))
, systemWindow (systemWindow)
, editor (editor)
{
	// The root of its own tree: attached from the start.
	parentFrame = this;
	viewAttached = true;
	// The pointer's value is itself the window id; it is never dereferenced.
	if (systemWindow && type == kX11EmbedWindowID)
		platformFrame = createX11Frame (this, reinterpret_cast<unsigned long> (systemWindow));
}

CFrame::~CFrame ()
{
	// Views leave while the frame can still be told about them.
	focusView = nullptr;
	// Must run before the members go, as removed views may still call back into the frame.
	removeAll (true);
	platformFrame.reset ();
}

bool CFrame::setSize (CCoord width, CCoord height)
{
	// Written as negations so that NaN is refused along with negative sizes.
	if (!(width >= 0) || !(height >= 0))
		return false;
	setViewSize (CRect (0, 0, width, height));
	return true;
}

void CFrame::setViewSize (const CRect& rect, bool invalidate)
{
	if (rect == size)
		return;
	// Passes false so that the repaint is asked for once, below, after the window has its new
	// size.
	CViewContainer::setViewSize (rect, false);
	if (platformFrame)
		platformFrame->setSize (size);
	if (invalidate)
		invalid ();
}

void CFrame::idle ()
{
	// Controls whose value changed since they were drawn.
	struct Walk
	{
		// Containers are only descended into; their own dirty flag isn't looked at here.
		static void dirtyViews (CViewContainer* container)
		{
			for (int32_t i = 0; i < container->getNbViews (); ++i)
			{
				CView* v = container->getView (i);
				if (auto* inner = dynamic_cast<CViewContainer*> (v))
					dirtyViews (inner);
				else if (v->isDirty ())
					v->invalid ();
			}
		}
	};
	Walk::dirtyViews (this);
	if (platformFrame)
		platformFrame->handleEvents ();
}

void CFrame::beginEdit (int32_t index)
{
	if (editor)
		editor->beginEdit (index);
}

void CFrame::endEdit (int32_t index)
{
	if (editor)
		editor->endEdit (index);
}

void CFrame::setFocusView (CView* view)
{
	// Null clears the focus. The frame itself is refused because its key handlers would then call
	// themselves without end.
	if (view && (view == this || view->getFrame () != this))
		return;
	focusView = view;
}

int32_t CFrame::onKeyDown (VstKeyCode& keyCode) { return focusView ? focusView->onKeyDown (keyCode) : -1; }

int32_t CFrame::onKeyUp (VstKeyCode& keyCode) { return focusView ? focusView->onKeyUp (keyCode) : -1; }

CMouseEventResult CFrame::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	mouseLocation = where;
	CView* target = getViewAt (where, true);
	// Focus moves before the press is delivered; if the target doesn't want it, the old focus
	// stays.
	if (target && target->wantsFocus ())
		setFocusView (target);
	return CViewContainer::onMouseDown (where, buttons);
}

CMouseEventResult CFrame::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	mouseLocation = where;
	return CViewContainer::onMouseMoved (where, buttons);
}

CMouseEventResult CFrame::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	mouseLocation = where;
	return CViewContainer::onMouseUp (where, buttons);
}

void CFrame::invalidRect (const CRect& rect)
{
	// In a 100 by 50 frame, (90, 40, 120, 60) is cut to (90, 40, 100, 50); what lies wholly
	// outside is dropped.
	CRect r = rect;
	r.normalize ();
	r.bound (size);
	if (r.isEmpty ())
		return;
	// A frame nobody reads the record of must not grow without end: beyond
	// a few hundred entries the record becomes their union.
	if (invalidRects.size () >= kMaxInvalidRects)
	{
		// The new rectangle is added after the merge, so a full record of 256 shrinks to two
		// entries.
		CRect all = invalidRects.front ();
		for (const CRect& each : invalidRects)
			all.unite (each);
		invalidRects.assign (1, all);
	}
	invalidRects.push_back (r);
	if (platformFrame)
		platformFrame->invalidRect (r);
}

void CFrame::invalid ()
{
	setDirty (false);
	invalidRect (size);
}

// Without this, later key events would go to a view that has left.
void CFrame::onViewRemoved (CView* view)
{
	if (focusView == view)
		focusView = nullptr;
}

int CFrame::getPlatformFd () const { return platformFrame ? platformFrame->getFd () : -1; }

void CFrame::handlePlatformEvents ()
{
	if (platformFrame)
		platformFrame->handleEvents ();
}

} // namespace VSTGUI
