// Controls: views with a value, a tag and a listener.
#pragma once

#include "../cview.h"

namespace VSTGUI {

//------------------------------------------------------------------------
// Told about the changes and edits of the controls it listens to.
class CControlListener
{
public:
	virtual ~CControlListener () = default;
	virtual void valueChanged (CControl* control) = 0;
	// A click with a modifier; non-zero when the listener took it.
	virtual int32_t controlModifierClicked (CControl* control, CButtonState button) { return 0; }
	virtual void controlBeginEdit (CControl* control) {}
	virtual void controlEndEdit (CControl* control) {}
};

//------------------------------------------------------------------------
class IFocusDrawing
{
public:
	virtual ~IFocusDrawing () = default;
	virtual bool drawFocusOnTop () = 0;
	virtual bool getFocusPath (CGraphicsPath& outPath) = 0;
};

//------------------------------------------------------------------------
// The value lies in [min, max], by default [0, 1].
class CControl : public CView, public IFocusDrawing
{
public:
	CControl (const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
	          CBitmap* background = nullptr);
	CControl (const CControl& control);

	void draw (CDrawContext* context) override = 0;

	// Clamped to [min, max]; non-finite values are ignored. A change marks
	// the control dirty.
	virtual void setValue (float value);
	virtual float getValue () const { return value; }
	// v in [0, 1] (clamped), mapped onto [min, max].
	virtual void setValueNormalized (float v);
	virtual float getValueNormalized () const;
	virtual void setMin (float newMin) { vmin = newMin; }
	virtual float getMin () const { return vmin; }
	virtual void setMax (float newMax) { vmax = newMax; }
	virtual float getMax () const { return vmax; }
	float getRange () const { return vmax - vmin; }
	virtual void setDefaultValue (float v) { defaultValue = v; }
	virtual float getDefaultValue () const { return defaultValue; }
	// The share of the range one wheel step moves, 0.1 by default.
	virtual void setWheelInc (float inc) { wheelInc = inc; }
	virtual float getWheelInc () const { return wheelInc; }

	virtual void setTag (int32_t newTag) { tag = newTag; }
	virtual int32_t getTag () const { return tag; }
	virtual void setListener (CControlListener* newListener) { listener = newListener; }
	CControlListener* getListener () const { return listener; }

	// Tells the listener, then redraws.
	virtual void valueChanged ();
	// Tells the listener, then the frame (and through it the editor).
	virtual void beginEdit ();
	// Tells the frame (and the editor), then the listener.
	virtual void endEdit ();
	bool isEditing () const { return editing > 0; }

	// A control is dirty from its construction (a copy too) until it is
	// drawn or invalidated, and again whenever its value differs from the
	// one it last showed.
	bool isDirty () const override;
	void setDirty (bool state = true) override;

	bool drawFocusOnTop () override { return false; }
	bool getFocusPath (CGraphicsPath& outPath) override { return false; }

protected:
	~CControl () override;
	// Clamps v into [min, max].
	float bound (float v) const;

	CControlListener* listener;
	int32_t tag;
	float value {0.f};
	float oldValue {1.f};
	float vmin {0.f};
	float vmax {1.f};
	float defaultValue {0.5f};
	float wheelInc {0.1f};
	int32_t editing {0};
};

} // namespace VSTGUI
