// The base of everything shown in a frame.
#pragma once

#include "cbuttonstate.h"
#include "crect.h"
#include "vstkeycode.h"

namespace VSTGUI {

//------------------------------------------------------------------------
// A view's size is given in its parent's coordinates, and so are the points
// of the mouse events it receives. Views are counted: the container that
// holds one owns one reference.
class CView : public CBaseObject
{
public:
	CView (const CRect& size);
	// A detached copy with the same size, flags and background.
	CView (const CView& view);

	//-- drawing
	// Draws the background bitmap, if any, at the top-left corner.
	virtual void draw (CDrawContext* context);
	// Draws what lies in updateRect (parent coordinates); the default draws
	// everything.
	virtual void drawRect (CDrawContext* context, const CRect& updateRect);
	virtual bool checkUpdate (const CRect& updateRect) const { return updateRect.rectOverlap (size); }

	//-- mouse: the defaults do nothing
	virtual CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseEntered (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseExited (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseCancel ();
	// The vertical wheel; false when not handled.
	virtual bool onWheel (const CPoint& where, const float& distance, const CButtonState& buttons);
	// Either wheel; the default passes the vertical one to the overload above.
	virtual bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	                      const CButtonState& buttons);
	// Whether the point (parent coordinates) hits the view.
	virtual bool hitTest (const CPoint& where, const CButtonState& buttons = -1);

	//-- keys: -1 when not handled
	virtual int32_t onKeyDown (VstKeyCode& keyCode);
	virtual int32_t onKeyUp (VstKeyCode& keyCode);

	//-- size
	// Also sets the mouseable area. When invalid is set and the view is
	// attached, the old and the new rectangle are redrawn.
	virtual void setViewSize (const CRect& rect, bool invalid = true);
	const CRect& getViewSize () const { return size; }
	CCoord getWidth () const { return size.getWidth (); }
	CCoord getHeight () const { return size.getHeight (); }
	virtual void setMouseableArea (const CRect& rect) { mouseableArea = rect; }
	const CRect& getMouseableArea () const { return mouseableArea; }
	virtual void parentSizeChanged () {}
	virtual bool sizeToFit () { return false; }

	//-- invalidation
	// Asks for rect (parent coordinates) to be redrawn; nothing while detached.
	virtual void invalidRect (const CRect& rect);
	// Clears the dirty flag and asks for the whole view to be redrawn.
	virtual void invalid ();
	virtual void setDirty (bool state = true) { dirty = state; }
	virtual bool isDirty () const { return dirty; }

	//-- look
	virtual void setVisible (bool state);
	// Visible, and not fully transparent.
	bool isVisible () const { return visible && alphaValue > 0.f; }
	virtual void setAlphaValue (float alpha);
	float getAlphaValue () const { return alphaValue; }
	// Transparent views fill no background of their own.
	virtual void setTransparency (bool state);
	bool getTransparency () const { return transparent; }
	virtual void setMouseEnabled (bool state) { mouseEnabled = state; }
	bool getMouseEnabled () const { return mouseEnabled; }
	// Views that want the focus get the keys after a click on them.
	virtual void setWantsFocus (bool state) { focusWanted = state; }
	bool wantsFocus () const { return focusWanted; }

	// Remembers the new bitmap, then forgets the old one.
	virtual void setBackground (CBitmap* background);
	CBitmap* getBackground () const { return background; }

	//-- place in the view tree
	// Called by the container that takes the view; false if already attached.
	virtual bool attached (CView* parent);
	// Called by the container that gives it up; false if not attached.
	virtual bool removed (CView* parent);
	bool isAttached () const { return viewAttached; }
	CView* getParentView () const { return parentView; }
	// Null while detached.
	CFrame* getFrame () const { return parentFrame; }
	VSTGUIEditorInterface* getEditor () const;

	// Converts between this view's parent coordinates and the frame's.
	CPoint& localToFrame (CPoint& point) const;
	CPoint& frameToLocal (CPoint& point) const;

	CBaseObject* newCopy () const override { return new CView (*this); }

protected:
	~CView () override;

	CRect size;
	CRect mouseableArea;
	CView* parentView {nullptr};
	CFrame* parentFrame {nullptr};
	CBitmap* background {nullptr};
	bool viewAttached {false};

private:
	CView& operator= (const CView&) = delete;

	bool dirty {false};
	bool visible {true};
	bool transparent {false};
	bool mouseEnabled {true};
	bool focusWanted {false};
	float alphaValue {1.f};
};

} // namespace VSTGUI
