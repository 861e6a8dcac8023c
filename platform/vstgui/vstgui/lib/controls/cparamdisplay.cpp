/*
 * Draws a control's value as formatted text over a filled, framed box or a bitmap, and lets a
 * label put a fixed string in its place. Painting does the back first, then hands the string from
 * getDisplayString to drawText, so a subclass changes what is shown by overriding that one method.
 * The setters store their value and ask for a redraw instead of painting at once. The display
 * holds one reference on its font, taken in both constructors and given back in the destructor.
 */
#include "cparamdisplay.h"
#include "ctextlabel.h"
#include "../cbitmap.h"
#include <cstdio>

namespace VSTGUI {

CParamDisplay::CParamDisplay (const CRect& size, CBitmap* background, const int32_t style)
: CControl (size, nullptr, 0, background), fontID (kSystemFont), style (style)
{
	if (fontID)
		fontID->remember ();
}

CParamDisplay::CParamDisplay (const CParamDisplay& d)
: CControl (d)
, fontID (d.fontID)
, fontColor (d.fontColor)
, backColor (d.backColor)
, frameColor (d.frameColor)
, shadowColor (d.shadowColor)
, horiTxtAlign (d.horiTxtAlign)
, style (d.style)
, valuePrecision (d.valuePrecision)
, antialias (d.antialias)
{
	if (fontID)
		fontID->remember ();
}

CParamDisplay::~CParamDisplay ()
{
	if (fontID)
		fontID->forget ();
}

void CParamDisplay::setFont (CFontRef font)
{
	if (!font || font == fontID)
		return;
	font->remember ();
	if (fontID)
		fontID->forget ();
	fontID = font;
	invalid ();
}

void CParamDisplay::setFontColor (const CColor& color)
{
	fontColor = color;
	invalid ();
}

void CParamDisplay::setBackColor (const CColor& color)
{
	backColor = color;
	invalid ();
}

void CParamDisplay::setFrameColor (const CColor& color)
{
	frameColor = color;
	invalid ();
}

void CParamDisplay::setShadowColor (const CColor& color)
{
	shadowColor = color;
	invalid ();
}

void CParamDisplay::setHoriAlign (CHoriTxtAlign align)
{
	horiTxtAlign = align;
	invalid ();
}

void CParamDisplay::setStyle (int32_t newStyle)
{
	style = newStyle;
	invalid ();
}

void CParamDisplay::setPrecision (uint8_t precision)
{
	valuePrecision = precision;
	invalid ();
}

std::string CParamDisplay::getDisplayString () const
{
	const double v = value;
	// With no buffer, snprintf just returns the length without the terminator. At precision 2 the
	// value 0.5 gives "0.50": length is 4, the string gets 5 bytes to hold the terminator, and is
	// then cut back to 4.
	const int length = std::snprintf (nullptr, 0, "%.*f", static_cast<int> (valuePrecision), v);
	if (length <= 0)
		return {};
	std::string text (static_cast<size_t> (length) + 1, '\0');
	std::snprintf (&text[0], text.size (), "%.*f", static_cast<int> (valuePrecision), v);
	text.resize (static_cast<size_t> (length));
	return text;
}

void CParamDisplay::drawBack (CDrawContext* context)
{
	// A bitmap replaces both fill and frame, even when the display is transparent.
	if (background)
	{
		background->draw (context, size);
		return;
	}
	// Transparency leaves out the frame as well as the fill.
	if (getTransparency ())
		return;
	context->setFillColor (backColor);
	context->drawRect (size, kDrawFilled);
	if (!(style & kNoFrame))
	{
		context->setLineWidth (1);
		context->setLineStyle (CLineStyle ());
		context->setFrameColor (frameColor);
		context->drawRect (size, kDrawStroked);
	}
}

void CParamDisplay::drawText (CDrawContext* context, const std::string& text)
{
	if (text.empty () || !fontID)
		return;
	context->setFont (fontID);
	if (style & kShadowText)
	{
		// The shadow lies one pixel right and down, and is drawn first so that the text covers it.
		CRect shadow = size;
		shadow.offset (1, 1);
		context->setFontColor (shadowColor);
		context->drawString (text.c_str (), shadow, horiTxtAlign, antialias);
	}
	context->setFontColor (fontColor);
	context->drawString (text.c_str (), size, horiTxtAlign, antialias);
}

void CParamDisplay::draw (CDrawContext* context)
{
	if (context && !(style & kNoDrawStyle))
	{
		drawBack (context);
		if (!(style & kNoTextStyle))
			drawText (context, getDisplayString ());
	}
	setDirty (false);
}

//------------------------------------------------------------------------
CTextLabel::CTextLabel (const CRect& size, UTF8StringPtr txt, CBitmap* background, const int32_t style)
: CParamDisplay (size, background, style)
{
	// The view is still detached here, so the invalid call inside setText causes no redraw.
	setText (txt);
}

CTextLabel::CTextLabel (const CTextLabel& label) : CParamDisplay (label), text (label.text) {}

void CTextLabel::setText (UTF8StringPtr txt)
{
	text = txt ? txt : "";
	invalid ();
}

} // namespace VSTGUI
