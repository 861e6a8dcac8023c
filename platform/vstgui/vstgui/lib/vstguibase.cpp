/*
 * Implements the reference count, the live-object counters and the rectangle arithmetic of the
 * layer. Constructors and destructors report to one atomic counter per kind, which liveObjects
 * reads. Loading this code also pins the drawing libraries.
 */
#include "vstguibase.h"
#include "crect.h"
#include "internal.h"
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace VSTGUI {

namespace {
std::atomic<int> liveCounts[static_cast<int> (vstgui_standin::ObjectKind::kCount)];

// At load time, while nothing else runs.
[[maybe_unused]] const bool librariesPinned = (detail::pinDrawingLibraries (), true);
} // namespace

void detail::countObject (vstgui_standin::ObjectKind kind, int delta)
{
	liveCounts[static_cast<int> (kind)] += delta;
}

//------------------------------------------------------------------------
CBaseObject::CBaseObject () { detail::countObject (vstgui_standin::ObjectKind::kAll, 1); }

// The count is not copied: the new object starts with its own single reference.
CBaseObject::CBaseObject (const CBaseObject&) { detail::countObject (vstgui_standin::ObjectKind::kAll, 1); }

CBaseObject::~CBaseObject () { detail::countObject (vstgui_standin::ObjectKind::kAll, -1); }

// The object may be gone when this returns, so the caller must not touch it afterwards.
void CBaseObject::forget ()
{
	assert (nbReference > 0 && "forget() on an object without references");
	if (nbReference <= 0)
		return;
	if (--nbReference == 0)
		delete this;
}

//------------------------------------------------------------------------
CRect& CRect::normalize ()
{
	if (left > right)
		std::swap (left, right);
	if (top > bottom)
		std::swap (top, bottom);
	return *this;
}

// Without an overlap the result collapses to zero size at an edge of r: 0 to 10 bound to 20 to 30
// becomes 20 to 20.
CRect& CRect::bound (const CRect& r)
{
	left = std::max (left, r.left);
	top = std::max (top, r.top);
	right = std::min (right, r.right);
	bottom = std::min (bottom, r.bottom);
	if (right < left)
		right = left = std::min (left, r.right);
	if (bottom < top)
		bottom = top = std::min (top, r.bottom);
	return *this;
}

CRect& CRect::unite (const CRect& r)
{
	// Empty rectangles are skipped, or a default one would stretch the result to the origin.
	if (r.isEmpty ())
		return *this;
	if (isEmpty ())
		return *this = r;
	left = std::min (left, r.left);
	top = std::min (top, r.top);
	right = std::max (right, r.right);
	bottom = std::max (bottom, r.bottom);
	return *this;
}

bool CRect::rectOverlap (const CRect& r) const
{
	// Rectangles that merely touch, such as 0 to 10 and 10 to 20, do not overlap.
	return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
}

bool CRect::pointInside (const CPoint& p) const
{
	// Right and bottom are exclusive, so a point on a shared edge belongs to one neighbour.
	return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

CRect& CRect::makeIntegral ()
{
	// Halves round up: 2.5 becomes 3 and -2.5 becomes -2. Edges round separately, so 0.6 to 1.4
	// becomes empty at 1.
	left = std::floor (left + 0.5);
	top = std::floor (top + 0.5);
	right = std::floor (right + 0.5);
	bottom = std::floor (bottom + 0.5);
	return *this;
}

} // namespace VSTGUI

//------------------------------------------------------------------------
int vstgui_standin::liveObjects (ObjectKind kind)
{
	return VSTGUI::liveCounts[static_cast<int> (kind)].load ();
}
