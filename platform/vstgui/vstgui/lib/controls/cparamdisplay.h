// A control that shows its value as text.
#pragma once

#include "ccontrol.h"
#include "../ccolor.h"
#include "../cdrawcontext.h"
#include <string>

namespace VSTGUI {

enum CParamDisplayStyle
{
	kShadowText = 1 << 2,
	kNoTextStyle = 1 << 11,
	kNoDrawStyle = 1 << 12,
	kNoFrame = 1 << 14
};

//------------------------------------------------------------------------
// Shows "%.*f" of the value with the precision's decimals. Unless
// transparent it fills its back colour first and outlines itself in the
// frame colour (not with kNoFrame); then comes the text, in the font colour,
// aligned as asked.
class CParamDisplay : public CControl
{
public:
	CParamDisplay (const CRect& size, CBitmap* background = nullptr, const int32_t style = 0);
	CParamDisplay (const CParamDisplay& display);

	void draw (CDrawContext* context) override;

	// Remembers the new font, then forgets the old one; null is ignored.
	virtual void setFont (CFontRef font);
	CFontRef getFont () const { return fontID; }
	virtual void setFontColor (const CColor& color);
	CColor getFontColor () const { return fontColor; }
	virtual void setBackColor (const CColor& color);
	CColor getBackColor () const { return backColor; }
	virtual void setFrameColor (const CColor& color);
	CColor getFrameColor () const { return frameColor; }
	virtual void setShadowColor (const CColor& color);
	CColor getShadowColor () const { return shadowColor; }
	virtual void setHoriAlign (CHoriTxtAlign align);
	CHoriTxtAlign getHoriAlign () const { return horiTxtAlign; }
	virtual void setStyle (int32_t newStyle);
	int32_t getStyle () const { return style; }
	virtual void setTextTransparency (bool state) { setTransparency (state); }
	virtual void setAntialias (bool state) { antialias = state; }
	bool getAntialias () const { return antialias; }
	// Decimals shown, 2 by default.
	virtual void setPrecision (uint8_t precision);
	uint8_t getPrecision () const { return valuePrecision; }

	// The text that draw shows.
	virtual std::string getDisplayString () const;

	CBaseObject* newCopy () const override { return new CParamDisplay (*this); }

protected:
	~CParamDisplay () override;
	void drawBack (CDrawContext* context);
	void drawText (CDrawContext* context, const std::string& text);

	CFontRef fontID;
	CColor fontColor {kWhiteCColor};
	CColor backColor {kBlackCColor};
	CColor frameColor {kBlackCColor};
	CColor shadowColor {kBlackCColor};
	CHoriTxtAlign horiTxtAlign {kCenterText};
	int32_t style;
	uint8_t valuePrecision {2};
	bool antialias {true};
};

} // namespace VSTGUI
