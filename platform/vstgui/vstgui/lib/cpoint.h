// A point in pixels; x grows to the right and y downwards. h and v are
// other names of x and y.
#pragma once

#include "vstguibase.h"

namespace VSTGUI {

struct CRect;

struct CPoint
{
	constexpr CPoint (CCoord x = 0, CCoord y = 0) : x (x), y (y) {}

	CPoint& offset (CCoord dx, CCoord dy)
	{
		x += dx;
		y += dy;
		return *this;
	}
	CPoint& offset (const CPoint& p) { return offset (p.x, p.y); }
	CPoint& offsetInverse (const CPoint& p) { return offset (-p.x, -p.y); }

	// Inside the rectangle, with its right and bottom edges outside.
	bool isInside (const CRect& r) const;

	CPoint& operator+= (const CPoint& p) { return offset (p); }
	CPoint& operator-= (const CPoint& p) { return offsetInverse (p); }
	CPoint operator+ (const CPoint& p) const { return CPoint (x + p.x, y + p.y); }
	CPoint operator- (const CPoint& p) const { return CPoint (x - p.x, y - p.y); }
	CPoint operator- () const { return CPoint (-x, -y); }
	bool operator== (const CPoint& p) const { return x == p.x && y == p.y; }
	bool operator!= (const CPoint& p) const { return !(*this == p); }

	// Each pair shares its storage: the point is two doubles.
	union
	{
		CCoord x;
		CCoord h;
	};
	union
	{
		CCoord y;
		CCoord v;
	};
};

static_assert (sizeof (CPoint) == 2 * sizeof (CCoord), "a point is two coordinates");

} // namespace VSTGUI
