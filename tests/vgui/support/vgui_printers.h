// How the graph library's value types show in test failures.
#pragma once

#include <ostream>

#include "vguicolour.h"
#include "vguigraphelement.h"
#include "vguirect.h"

// GoogleTest finds these operators by argument-dependent lookup, so they stay in the namespace of
// their types.
inline std::ostream& operator<<(std::ostream& os, const VGuiPoint& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const VGuiRect& r)
{
    // Edges, not a size: a 40 by 12 box at (100, 20) prints as (100, 20, 140, 32).
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline std::ostream& operator<<(std::ostream& os, const VGuiGraphPoint& p)
{
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline std::ostream& operator<<(std::ostream& os, const VGuiColour& c)
{
    // Without int(), a byte-sized channel would stream as a character, 65 as A.
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
