// The segment search shared by the runtime's splines and fitters.
//
// Their points are records with an x member, rising strictly from one to
// the next. A segment j runs from point j to point j + 1, j in 0 .. n-2; x
// belongs to the segment with x_j < x <= x_{j+1}, and an x beyond either end
// to the end segment. The search starts from a remembered segment (a hunt
// search), so that evaluating at rising or nearby x moves only a little.
// The remembered index may come from anywhere (a stale context, another
// object): out of range it counts as 0, so the search never leaves the
// points.
#pragma once

#include <cstdint>

// The remembered segment, or 0 when it is not a segment of n points.
inline int32_t osiValidSegment(int32_t index, int32_t n)
{
    return index >= 0 && index <= n - 2 ? index : 0;
}

// The segment of x among n >= 2 points, hunting from segment `start`.
template <class Point>
int32_t osiHuntSegment(const Point* points, int32_t n, double x, int32_t start)
{
    int32_t j = osiValidSegment(start, n);
    if (x > points[j].x) {
        while (j < n - 2 && points[j + 1].x < x)
            ++j;
    } else {
        while (j > 0 && !(x > points[j].x))
            --j;
    }
    return j;
}

// Moves a context (its index, and its pointer to the segment's first point)
// to the segment of x; nothing happens without points.
template <class Point>
void osiMoveContext(const Point* points, int32_t n, double x, int32_t& index, const Point*& first)
{
    if (n < 2)
        return;
    index = osiHuntSegment(points, n, x, index);
    first = points + index;
}
