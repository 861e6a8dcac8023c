/*
 * Builds line styles from caps, joins and dashes, and defines the two shared ones.
 */
#include "clinestyle.h"

namespace VSTGUI {

CLineStyle::CLineStyle (LineCap cap, LineJoin join, CCoord dashPhase, int32_t dashCount,
                        const CCoord* dashLengths)
: cap (cap), join (join), dashPhase (dashPhase)
{
	setDashLengths (dashCount, dashLengths);
}

void CLineStyle::setDashLengths (int32_t count, const CCoord* lengths)
{
	// The lengths are copied, so the caller's array need not outlive the call; a negative count
	// also clears the dashes.
	if (count > 0 && lengths)
		dashes.assign (lengths, lengths + count);
	else
		dashes.clear ();
}

namespace {
const CCoord onOffDashes[] = {1, 1};
}

const CLineStyle kLineSolid;
const CLineStyle kLineOnOffDash (CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0, 2, onOffDashes);

} // namespace VSTGUI
