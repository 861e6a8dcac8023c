// A rotary knob.
#pragma once

#include "ccontrol.h"
#include "../ccolor.h"

namespace VSTGUI {

//------------------------------------------------------------------------
// Value 0 points down-left, 1 down-right, turning clockwise over the top
// through 270 degrees. Draws its background, then the handle bitmap or, when
// there is none, a line from the centre.
//
// Dragging follows the editor's knob mode: circular modes turn the knob to
// (or by) the mouse's angle around the centre; the linear mode, and frames
// with no preference, move it by 1/200 of the range per vertical pixel
// (1/2000 with Shift or Control). A drag is wrapped in beginEdit and endEdit;
// the wheel moves the value by the wheel increment, as one edit.
class CKnob : public CControl
{
public:
	CKnob (const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
	       const CPoint& offset = CPoint (0, 0), int32_t drawStyle = 0);
	CKnob (const CKnob& knob);

	void draw (CDrawContext* context) override;

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseCancel () override;
	bool onWheel (const CPoint& where, const float& distance, const CButtonState& buttons) override;
	using CControl::onWheel;

	virtual void setHandleBitmap (CBitmap* bitmap);
	CBitmap* getHandleBitmap () const { return handleBitmap; }
	const CPoint& getOffset () const { return offset; }
	int32_t getDrawStyle () const { return drawStyle; }
	virtual void setColorHandle (const CColor& color) { colorHandle = color; }
	CColor getColorHandle () const { return colorHandle; }
	virtual void setColorShadowHandle (const CColor& color) { colorShadowHandle = color; }
	CColor getColorShadowHandle () const { return colorShadowHandle; }
	virtual void setHandleLineWidth (CCoord width) { handleLineWidth = width; }
	CCoord getHandleLineWidth () const { return handleLineWidth; }
	virtual void setInsetValue (CCoord inset) { insetValue = inset; }
	CCoord getInsetValue () const { return insetValue; }

	// The handle's angle for a normalised value, in radians, counterclockwise
	// from the positive x axis (225 degrees at 0, -45 degrees at 1).
	static double valueToAngle (float normalized);
	// The normalised value for a point (view coordinates of the parent).
	float pointToValue (const CPoint& where) const;

	CBaseObject* newCopy () const override { return new CKnob (*this); }

protected:
	~CKnob () override;

private:
	int32_t knobMode () const;

	CBitmap* handleBitmap;
	CPoint offset;
	int32_t drawStyle;
	CColor colorHandle {kWhiteCColor};
	CColor colorShadowHandle {kGreyCColor};
	CCoord handleLineWidth {1};
	CCoord insetValue {3};

	// Drag state.
	bool dragging {false};
	int32_t dragMode {kLinearMode};
	CPoint lastPoint;
	float startValue {0.f};
	double lastAngle {0};
};

} // namespace VSTGUI
