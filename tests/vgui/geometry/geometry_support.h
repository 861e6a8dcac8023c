// Printing and comparison helpers for the geometry tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>

#include "vguirect.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. Seventeen significant digits tell any two different doubles apart.
inline void PrintTo(const VGuiPoint& p, std::ostream* os)
{
    *os << std::setprecision(17) << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const VGuiRect& r, std::ostream* os)
{
    *os << std::setprecision(17) << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline void PrintTo(const VGuiLineSegment& s, std::ostream* os)
{
    *os << std::setprecision(17) << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

// The tolerance holds for each axis separately: with 0.5, an offset of (0.5, 0.5) passes. A NaN
// coordinate fails, since its comparison is false.
inline ::testing::AssertionResult pointNear(const VGuiPoint& actual, const VGuiPoint& expected, double tolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within " << tolerance
                                         << " of (" << expected.x << ", " << expected.y << ")";
}
