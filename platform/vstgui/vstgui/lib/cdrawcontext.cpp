/*
 * Keeps the state that painting subclasses draw with, and reduces the convenience calls for lines
 * and round rectangles to the primitives underneath. Construction fixes the surface and runs init
 * for the defaults; from then on the context owns one reference to its font, which the destructor
 * gives back. The clip is held in device pixels, so its setter and getter convert with the offset
 * current at that moment.
 */
#include "cdrawcontext.h"
#include "internal.h"
#include <algorithm>
#include <cmath>

namespace VSTGUI {

CDrawContext::CDrawContext (const CRect& surfaceRect) : surfaceRect (surfaceRect), clipRect (surfaceRect)
{
	detail::countObject (vstgui_standin::ObjectKind::kDrawContext, 1);
	init ();
}

CDrawContext::~CDrawContext ()
{
	if (font)
		font->forget ();
	detail::countObject (vstgui_standin::ObjectKind::kDrawContext, -1);
}

void CDrawContext::init ()
{
	// Plain assignments: init runs from the constructor, where the
	// subclasses' setters are not reachable yet.
	frameColor = kWhiteCColor;
	fillColor = kBlackCColor;
	fontColor = kWhiteCColor;
	lineWidth = 1;
	lineStyle = CLineStyle ();
	drawMode = CDrawMode (kAliasing);
	globalAlpha = 1.f;
	drawOffset = CPoint ();
	penLocation = CPoint ();
	clipRect = surfaceRect;
	if (kSystemFont && font != kSystemFont)
	{
		kSystemFont->remember ();
		if (font)
			font->forget ();
		font = kSystemFont;
	}
}

void CDrawContext::setGlobalAlpha (float alpha)
{
	// A NaN would pass through std::clamp unchanged, so non-finite values leave the old alpha in
	// place.
	if (std::isfinite (alpha))
		globalAlpha = std::clamp (alpha, 0.f, 1.f);
}

void CDrawContext::setFont (const CFontDesc* newFont, const CCoord& size, const int32_t& style)
{
	if (!newFont)
		return;
	CFontRef chosen;
	if (size != 0 || style != -1)
	{
		chosen = new CFontDesc (*newFont);
		if (size != 0)
			chosen->setSize (size);
		if (style != -1)
			chosen->setStyle (style);
	}
	else
	{
		// Descriptions are counted heap objects: taking a reference leaves
		// the description as it is.
		chosen = const_cast<CFontDesc*> (newFont);
		chosen->remember ();
	}
	// The new reference is already held here, so passing the font that is currently set cannot
	// destroy it.
	if (font)
		font->forget ();
	font = chosen;
}

void CDrawContext::setClipRect (const CRect& clip)
{
	clipRect = clip;
	// With offset (5, 5), a clip of (0, 0, 10, 10) is stored as (5, 5, 15, 15); after the offset
	// returns to 0, getClipRect reports those stored numbers.
	clipRect.offset (drawOffset);
	clipRect.normalize ();
}

CRect& CDrawContext::getClipRect (CRect& clip) const
{
	clip = clipRect;
	clip.offsetInverse (drawOffset);
	return clip;
}

void CDrawContext::resetClipRect () { clipRect = surfaceRect; }

void CDrawContext::drawLines (const LineList& lines)
{
	if (lines.empty ())
		return;
	std::vector<CPoint> points;
	points.reserve (lines.size () * 2);
	for (const auto& line : lines)
	{
		points.push_back (line.first);
		points.push_back (line.second);
	}
	drawLines (points.data (), static_cast<int32_t> (lines.size ()));
}

void CDrawContext::drawLine (const CPoint& start, const CPoint& end)
{
	const CPoint points[2] = {start, end};
	drawLines (points, 1);
}

CGraphicsPath* CDrawContext::createGraphicsPath () { return new CGraphicsPath (); }

CGraphicsPath* CDrawContext::createRoundRectGraphicsPath (const CRect& rect, CCoord radius)
{
	CGraphicsPath* path = createGraphicsPath ();
	if (path)
		path->addRoundRect (rect, radius);
	return path;
}

} // namespace VSTGUI
