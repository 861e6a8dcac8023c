// A view that holds and owns other views.
#pragma once

#include "ccolor.h"
#include "cview.h"
#include <vector>

namespace VSTGUI {

//------------------------------------------------------------------------
// Children are placed in the container's own coordinates: (0, 0) is the
// container's top-left corner. The container owns one reference to each
// child.
class CViewContainer : public CView
{
public:
	CViewContainer (const CRect& size);
	// Copies the children that can be copied.
	CViewContainer (const CViewContainer& container);

	// Takes the caller's reference. Refuses null, attached views and views
	// already held; attaches the view (and asks for it to be drawn) when the
	// container is attached.
	virtual bool addView (CView* view);
	// Inserts in front of before (appends when before is not a child).
	virtual bool addView (CView* view, CView* before);
	// Detaches the view, then forgets it when asked.
	virtual bool removeView (CView* view, bool withForget = true);
	virtual bool removeAll (bool withForget = true);
	bool isChild (CView* view) const;
	int32_t getNbViews () const { return static_cast<int32_t> (children.size ()); }
	// Null outside 0 .. getNbViews () - 1.
	CView* getView (int32_t index) const;
	// The topmost visible child under the point (this container's parent
	// coordinates); with deep, the innermost view.
	CView* getViewAt (const CPoint& where, bool deep = false) const;

	// Filled behind the children when the container has no background
	// bitmap and is not transparent; black by default.
	virtual void setBackgroundColor (const CColor& color);
	CColor getBackgroundColor () const { return backgroundColor; }

	void draw (CDrawContext* context) override;
	// The background, then each visible child clipped to itself and the
	// update rectangle, in order.
	void drawRect (CDrawContext* context, const CRect& updateRect) override;
	virtual void drawBackgroundRect (CDrawContext* context, const CRect& updateRect);

	// Mouse events go to the topmost child under the point. A child that
	// answers the press with kMouseEventHandled gets the moves and the
	// release that follow. It keeps them while it answers the moves with
	// kMouseEventHandled or kMouseEventNotImplemented (the container then
	// answers kMouseEventHandled); any other answer ends the capture there
	// (the container answers kMouseEventNotHandled), and the release of that
	// press reaches nobody.
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseExited (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseCancel () override;
	// Both wheels go to the topmost child under the point that takes them;
	// the three-argument form is the vertical wheel.
	bool onWheel (const CPoint& where, const float& distance, const CButtonState& buttons) override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;

	// Tells every child through parentSizeChanged.
	void setViewSize (const CRect& rect, bool invalid = true) override;
	// rect is in the container's coordinates.
	void invalidRect (const CRect& rect) override;
	void invalid () override;

	bool attached (CView* parent) override;
	bool removed (CView* parent) override;

	CBaseObject* newCopy () const override { return new CViewContainer (*this); }

	// The child that captured the mouse, or null.
	CView* getMouseDownView () const { return mouseDownView; }

protected:
	~CViewContainer () override;

	// Coordinates of the children from this view's parent coordinates.
	CPoint toChildren (const CPoint& where) const { return CPoint (where.x - size.left, where.y - size.top); }
	// Called for every view that leaves the tree below this container.
	void forgetPointersTo (CView* view);

private:
	CView* childAt (const CPoint& local) const;

	std::vector<CView*> children;
	CColor backgroundColor {kBlackCColor};
	CView* mouseDownView {nullptr};
	CView* mouseOverView {nullptr};
};

} // namespace VSTGUI
