// Bitmaps: pixels loaded from the module's resources, made blank at a size,
// or shared with an offscreen context.
#pragma once

#include "cpoint.h"
#include "crect.h"
#include <string>

struct _cairo_surface;

namespace VSTGUI {

//------------------------------------------------------------------------
// Names a resource, by number or by name ("knob.png").
struct CResourceDescription
{
	enum
	{
		kUnknownType,
		kIntegerType,
		kStringType
	};

	CResourceDescription () : type (kUnknownType) { u.name = nullptr; }
	CResourceDescription (int32_t id) : type (kIntegerType) { u.id = id; }
	CResourceDescription (UTF8StringPtr name) : type (kStringType) { u.name = name; }

	int32_t type;
	union
	{
		int32_t id;
		UTF8StringPtr name;
	} u;
};

//------------------------------------------------------------------------
// A bitmap that cannot be loaded is empty (0 by 0) and draws nothing.
class CBitmap : public CBaseObject
{
public:
	// Looks the name up among the registered test bitmaps, then in the
	// resource directory. Only plain "*.png" names are accepted: no path
	// separators, no "..". Numbered resources do not exist on this platform.
	CBitmap (const CResourceDescription& desc);
	// Transparent pixels, ceil(width) by ceil(height); getWidth and getHeight
	// report the size as given.
	CBitmap (CCoord width, CCoord height);
	~CBitmap () override;

	virtual void draw (CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint (0, 0),
	                   float alpha = 1.f);

	virtual CCoord getWidth () const { return width; }
	virtual CCoord getHeight () const { return height; }
	CPoint getSize () const { return CPoint (getWidth (), getHeight ()); }

	const CResourceDescription& getResourceDescription () const { return resourceDesc; }
	bool isLoaded () const { return surface != nullptr; }

	// The pixels (a cairo image surface), or null when empty.
	_cairo_surface* getSurface () const { return surface; }

protected:
	// Shares the surface (adds a reference of its own).
	CBitmap (_cairo_surface* surface, CCoord width, CCoord height);
	friend class COffscreenContext;

private:
	CBitmap (const CBitmap&) = delete;
	CBitmap& operator= (const CBitmap&) = delete;
	void adopt (_cairo_surface* s, CCoord w, CCoord h);

	_cairo_surface* surface {nullptr};
	CCoord width {0};
	CCoord height {0};
	std::string resourceName;
	CResourceDescription resourceDesc;
};

} // namespace VSTGUI
