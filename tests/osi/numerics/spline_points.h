// Point callbacks over plain arrays for the spline and fitter tests.
#pragma once

#include <vector>

namespace numtest {

struct Points
{
    std::vector<double> x, y;
    int abortAt = -1;  // the index at which the callback aborts, -1: never
    int calls = 0;
};

inline bool pointCallback(int i, double& x, double& y, void* data)
{
    Points* p = static_cast<Points*>(data);
    ++p->calls;
    if (i == p->abortAt || i < 0 || i >= static_cast<int>(p->x.size()))
        return true;
    x = p->x[i];
    y = p->y[i];
    return false;
}

} // namespace numtest
