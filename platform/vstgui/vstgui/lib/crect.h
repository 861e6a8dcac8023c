// A rectangle in pixels: left and top inside, right and bottom just outside.
#pragma once

#include "cpoint.h"

namespace VSTGUI {

struct CRect
{
	constexpr CRect (CCoord left = 0, CCoord top = 0, CCoord right = 0, CCoord bottom = 0)
	: left (left), top (top), right (right), bottom (bottom)
	{
	}
	// From an origin and a size.
	constexpr CRect (const CPoint& origin, const CPoint& size)
	: left (origin.x), top (origin.y), right (origin.x + size.x), bottom (origin.y + size.y)
	{
	}

	CCoord getWidth () const { return right - left; }
	CCoord getHeight () const { return bottom - top; }
	CCoord width () const { return getWidth (); }
	CCoord height () const { return getHeight (); }
	CRect& setWidth (CCoord w)
	{
		right = left + w;
		return *this;
	}
	CRect& setHeight (CCoord h)
	{
		bottom = top + h;
		return *this;
	}
	CPoint getSize () const { return CPoint (getWidth (), getHeight ()); }
	CRect& setSize (const CPoint& size) { return setWidth (size.x).setHeight (size.y); }

	CPoint getTopLeft () const { return CPoint (left, top); }
	CPoint getTopRight () const { return CPoint (right, top); }
	CPoint getBottomLeft () const { return CPoint (left, bottom); }
	CPoint getBottomRight () const { return CPoint (right, bottom); }
	CPoint getCenter () const { return CPoint (left + getWidth () / 2., top + getHeight () / 2.); }
	CRect& setTopLeft (const CPoint& p)
	{
		left = p.x;
		top = p.y;
		return *this;
	}
	CRect& setBottomRight (const CPoint& p)
	{
		right = p.x;
		bottom = p.y;
		return *this;
	}

	CRect& offset (CCoord dx, CCoord dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
		return *this;
	}
	CRect& offset (const CPoint& p) { return offset (p.x, p.y); }
	CRect& offsetInverse (const CPoint& p) { return offset (-p.x, -p.y); }
	// Moves the rectangle so that its top-left corner is at p, keeping its size.
	CRect& moveTo (const CPoint& p) { return offset (p.x - left, p.y - top); }
	CRect& inset (CCoord dx, CCoord dy)
	{
		left += dx;
		right -= dx;
		top += dy;
		bottom -= dy;
		return *this;
	}
	CRect& extend (CCoord dx, CCoord dy) { return inset (-dx, -dy); }

	// Swaps the edges where right < left or bottom < top.
	CRect& normalize ();
	// Intersects with r. Without overlap the result is an empty rectangle
	// at the nearest edge of r.
	CRect& bound (const CRect& r);
	// The smallest rectangle holding both (an empty one adds nothing).
	CRect& unite (const CRect& r);
	// True when the two share at least one pixel.
	bool rectOverlap (const CRect& r) const;
	// Half-open: the right and bottom edges are outside.
	bool pointInside (const CPoint& p) const;
	bool isEmpty () const { return !(right > left && bottom > top); }
	// Rounds the edges to whole pixels.
	CRect& makeIntegral ();

	bool operator== (const CRect& r) const
	{
		return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
	}
	bool operator!= (const CRect& r) const { return !(*this == r); }

	CCoord left;
	CCoord top;
	CCoord right;
	CCoord bottom;
};

inline bool CPoint::isInside (const CRect& r) const { return r.pointInside (*this); }

} // namespace VSTGUI
