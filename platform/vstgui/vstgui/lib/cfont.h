// Font descriptions: a family name, a size in pixels and a style.
#pragma once

#include "vstguibase.h"
#include <string>

namespace VSTGUI {

enum CTxtFace
{
	kNormalFace = 0,
	kBoldFace = 1 << 1,
	kItalicFace = 1 << 2,
	kUnderlineFace = 1 << 3,
	kStrikethroughFace = 1 << 4
};

//------------------------------------------------------------------------
// A counted description; the face itself is looked up when text is measured
// or drawn. The destructor releases nothing but its own name, so fonts held in
// statics may be destroyed in any order at unload.
class CFontDesc : public CBaseObject
{
public:
	CFontDesc (UTF8StringPtr name = nullptr, const CCoord& size = 0, const int32_t style = 0);
	CFontDesc (const CFontDesc& font);
	~CFontDesc () override;
	CFontDesc& operator= (const CFontDesc& font);

	// The family name; the empty string when none was given.
	UTF8StringPtr getName () const { return name.c_str (); }
	const CCoord& getSize () const { return size; }
	const int32_t& getStyle () const { return style; }

	virtual void setName (UTF8StringPtr newName);
	virtual void setSize (CCoord newSize) { size = newSize; }
	virtual void setStyle (int32_t newStyle) { style = newStyle; }

	CBaseObject* newCopy () const override { return new CFontDesc (*this); }

	bool operator== (const CFontDesc& f) const
	{
		return name == f.name && size == f.size && style == f.style;
	}
	bool operator!= (const CFontDesc& f) const { return !(*this == f); }

private:
	std::string name;
	CCoord size;
	int32_t style;
};

typedef CFontDesc* CFontRef;

// "sans-serif", 12 pixels, normal. It lives for the whole run.
extern const CFontRef kSystemFont;

} // namespace VSTGUI
