// Line caps, joins and dashes. Held and passed by value; copies are deep.
#pragma once

#include "vstguibase.h"
#include <vector>

namespace VSTGUI {

class CLineStyle
{
public:
	enum LineCap
	{
		kLineCapButt = 0,
		kLineCapRound,
		kLineCapSquare
	};
	enum LineJoin
	{
		kLineJoinMiter = 0,
		kLineJoinRound,
		kLineJoinBevel
	};

	// The dash lengths are in units of the line width, the phase in pixels.
	// A count below one, or no lengths, gives a solid line.
	CLineStyle (LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter, CCoord dashPhase = 0,
	            int32_t dashCount = 0, const CCoord* dashLengths = nullptr);

	LineCap getLineCap () const { return cap; }
	LineJoin getLineJoin () const { return join; }
	CCoord getDashPhase () const { return dashPhase; }
	int32_t getDashCount () const { return static_cast<int32_t> (dashes.size ()); }
	// Null when the style has no dashes.
	const CCoord* getDashLengths () const { return dashes.empty () ? nullptr : dashes.data (); }

	void setLineCap (LineCap newCap) { cap = newCap; }
	void setLineJoin (LineJoin newJoin) { join = newJoin; }
	void setDashPhase (CCoord phase) { dashPhase = phase; }
	void setDashLengths (int32_t count, const CCoord* lengths);

	bool operator== (const CLineStyle& o) const
	{
		return cap == o.cap && join == o.join && dashPhase == o.dashPhase && dashes == o.dashes;
	}
	bool operator!= (const CLineStyle& o) const { return !(*this == o); }

private:
	LineCap cap;
	LineJoin join;
	CCoord dashPhase;
	std::vector<CCoord> dashes;
};

extern const CLineStyle kLineSolid;
// One width on, one width off.
extern const CLineStyle kLineOnOffDash;

} // namespace VSTGUI
