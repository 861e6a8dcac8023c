// An independent account of where the harmonics of a fundamental lie, for
// the tests to compare the walk's findings with.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "vguigraphelement.h"

namespace vgui_readings_test {

// For samples sorted by |x| and a fundamental wider than their spacing:
// for each multiple k|f| (k = 2, 3, ...) that some sample reaches, the
// sample nearest to it, a tie going to the larger |x|; at most maximum.
inline std::vector<int> nearestToMultiples(const VGuiGraphData* data, double f, int maximum)
{
    const VGuiGraphPoint* p = data->points();
    const int n = data->count();
    double largest = 0;
    for (int j = 0; j < n; ++j)
        largest = std::max(largest, std::fabs(p[j].x));
    std::vector<int> out;
    for (int k = 2; static_cast<int>(out.size()) < maximum && k * std::fabs(f) <= largest; ++k)
    {
        const double target = k * std::fabs(f);
        int best = 0;
        for (int j = 1; j < n; ++j)
        {
            const double dj = std::fabs(std::fabs(p[j].x) - target);
            const double db = std::fabs(std::fabs(p[best].x) - target);
            if (dj < db || (dj == db && std::fabs(p[j].x) > std::fabs(p[best].x)))
                best = j;
        }
        out.push_back(best);
    }
    return out;
}

} // namespace vgui_readings_test
