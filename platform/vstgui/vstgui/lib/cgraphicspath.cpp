/*
 * Records a path as a list of elements in the order they were added and answers questions about
 * its extent and end point; it draws nothing itself. A flag shared by the adding methods tells
 * whether a subpath is open, which decides if a line continues from the last point or starts
 * afresh. Gradients are made here too, though they keep no tie to the path.
 */
#include "cgraphicspath.h"
#include "internal.h"
#include <algorithm>
#include <cmath>

namespace VSTGUI {

//------------------------------------------------------------------------
CGradient::CGradient (double color1Start, double color2Start, const CColor& color1, const CColor& color2)
: color1Start (color1Start), color2Start (color2Start), color1 (color1), color2 (color2)
{
	detail::countObject (vstgui_standin::ObjectKind::kGradient, 1);
}

CGradient::~CGradient () { detail::countObject (vstgui_standin::ObjectKind::kGradient, -1); }

//------------------------------------------------------------------------
CGraphicsPath::CGraphicsPath () { detail::countObject (vstgui_standin::ObjectKind::kPath, 1); }

CGraphicsPath::~CGraphicsPath () { detail::countObject (vstgui_standin::ObjectKind::kPath, -1); }

CGradient* CGraphicsPath::createGradient (double color1Start, double color2Start, const CColor& color1,
                                          const CColor& color2)
{
	return new CGradient (color1Start, color2Start, color1, color2);
}

void CGraphicsPath::beginSubpath (const CPoint& start)
{
	Element e {};
	e.type = Element::kBeginSubpath;
	e.p1 = start;
	elements.push_back (e);
	subpathOpen = true;
}

void CGraphicsPath::addLine (const CPoint& to)
{
	// With nothing open the point becomes the start: lines to (5, 5) and (9, 5) on an empty path
	// record a start at (5, 5) and one line.
	if (!subpathOpen)
	{
		beginSubpath (to);
		return;
	}
	Element e {};
	e.type = Element::kLine;
	e.p1 = to;
	elements.push_back (e);
}

void CGraphicsPath::addBezierCurve (const CPoint& control1, const CPoint& control2, const CPoint& end)
{
	// There is no earlier point to curve from, so the first control point also serves as the
	// start.
	if (!subpathOpen)
		beginSubpath (control1);
	Element e {};
	e.type = Element::kBezierCurve;
	e.p1 = control1;
	e.p2 = control2;
	e.p3 = end;
	elements.push_back (e);
}

// Leaves the subpath open, so a following line goes on from the arc's end instead of starting
// anew.
void CGraphicsPath::addArc (const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
	Element e {};
	e.type = Element::kArc;
	e.rect = rect;
	e.rect.normalize ();
	e.startAngle = startAngle;
	e.endAngle = endAngle;
	e.clockwise = clockwise;
	elements.push_back (e);
	subpathOpen = true;
}

void CGraphicsPath::addEllipse (const CRect& rect)
{
	Element e {};
	e.type = Element::kEllipse;
	e.rect = rect;
	e.rect.normalize ();
	elements.push_back (e);
	// The shape is complete in itself, so the next line has to start its own subpath.
	subpathOpen = false;
}

void CGraphicsPath::addRect (const CRect& rect)
{
	Element e {};
	e.type = Element::kRect;
	e.rect = rect;
	e.rect.normalize ();
	elements.push_back (e);
	subpathOpen = false;
}

void CGraphicsPath::addRoundRect (const CRect& rect, CCoord radius)
{
	Element e {};
	e.type = Element::kRoundRect;
	e.rect = rect;
	e.rect.normalize ();
	// At most half the shorter side, so that corners can't overlap: radius 15 in a 40 by 20
	// rectangle becomes 10, and a negative radius becomes 0.
	e.radius = std::max<CCoord> (0, std::min ({radius, e.rect.getWidth () / 2, e.rect.getHeight () / 2}));
	elements.push_back (e);
	subpathOpen = false;
}

void CGraphicsPath::addPath (const CGraphicsPath& path, CGraphicsTransform* t)
{
	// Each element is taken by value, so the transform leaves the source path untouched.
	for (Element e : path.elements)
	{
		if (t)
		{
			t->transform (e.p1);
			t->transform (e.p2);
			t->transform (e.p3);
			CPoint a = e.rect.getTopLeft ();
			CPoint b = e.rect.getBottomRight ();
			t->transform (a);
			t->transform (b);
			e.rect = CRect (a.x, a.y, b.x, b.y);
			// A negative scale swaps edges: scaling x by -1 turns (10, 0, 30, 20) into (-10, 0,
			// -30, 20), put right here as (-30, 0, -10, 20).
			e.rect.normalize ();
		}
		elements.push_back (e);
	}
	// Takes over the added path's state, so a line can continue a subpath that it left open.
	subpathOpen = path.subpathOpen;
}

void CGraphicsPath::closeSubpath ()
{
	Element e {};
	e.type = Element::kCloseSubpath;
	elements.push_back (e);
	subpathOpen = false;
}

CRect CGraphicsPath::getBoundingBox ()
{
	bool any = false;
	CRect box;
	auto add = [&] (const CPoint& p) {
		// The first point sets the box by itself; starting from the zero box would wrongly draw
		// (0, 0) into it.
		if (!any)
		{
			box = CRect (p.x, p.y, p.x, p.y);
			any = true;
			return;
		}
		box.left = std::min (box.left, p.x);
		box.top = std::min (box.top, p.y);
		box.right = std::max (box.right, p.x);
		box.bottom = std::max (box.bottom, p.y);
	};
	for (const auto& e : elements)
	{
		switch (e.type)
		{
			case Element::kBeginSubpath:
			case Element::kLine: add (e.p1); break;
			case Element::kBezierCurve:
				add (e.p1);
				add (e.p2);
				add (e.p3);
				break;
			// The full rectangle counts even for a short arc, so the box may be larger than what
			// is drawn.
			case Element::kArc:
			case Element::kEllipse:
			case Element::kRect:
			case Element::kRoundRect:
				add (e.rect.getTopLeft ());
				add (e.rect.getBottomRight ());
				break;
			case Element::kCloseSubpath: break;
		}
	}
	return any ? box : CRect ();
}

// Searches backwards for the latest element that has a point.
CPoint CGraphicsPath::getCurrentPosition ()
{
	for (auto it = elements.rbegin (); it != elements.rend (); ++it)
	{
		switch (it->type)
		{
			case Element::kBeginSubpath:
			case Element::kLine: return it->p1;
			case Element::kBezierCurve: return it->p3;
			case Element::kArc:
			{
				// In (0, 0, 100, 50) an end angle of 90 gives the centre (50, 25) plus (0, 25), so
				// (50, 50), the bottom, as y grows downwards.
				const double a = it->endAngle * M_PI / 180.;
				return CPoint (it->rect.getCenter ().x + std::cos (a) * it->rect.getWidth () / 2,
				               it->rect.getCenter ().y + std::sin (a) * it->rect.getHeight () / 2);
			}
			case Element::kEllipse:
			case Element::kRect:
			case Element::kRoundRect: return it->rect.getTopLeft ();
			// A close has no point of its own, so the result is the point before it, not the
			// subpath's start.
			case Element::kCloseSubpath: continue;
		}
	}
	return CPoint ();
}

} // namespace VSTGUI
