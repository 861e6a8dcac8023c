// A display that shows a fixed text.
#pragma once

#include "cparamdisplay.h"

namespace VSTGUI {

class CTextLabel : public CParamDisplay
{
public:
	CTextLabel (const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr,
	            const int32_t style = 0);
	CTextLabel (const CTextLabel& label);

	// Copies the text; null means the empty text.
	virtual void setText (UTF8StringPtr text);
	UTF8StringPtr getText () const { return text.c_str (); }

	std::string getDisplayString () const override { return text; }

	CBaseObject* newCopy () const override { return new CTextLabel (*this); }

private:
	std::string text;
};

} // namespace VSTGUI
