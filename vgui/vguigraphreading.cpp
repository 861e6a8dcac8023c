#include "vguigraphreading.h"

#include <cmath>

#include "vguigraphfocus.h"

bool vguiValidIndex(const VGuiGraphData* data, int64_t index)
{
    return data && data->contains(index);
}

int32_t vguiClampIndex(const VGuiGraphData* data, int64_t index)
{
    if (!data || !data->points() || data->count() < 1)
        return -1;
    if (index < 0)
        return 0;
    if (index >= data->count())
        return data->count() - 1;
    return static_cast<int32_t>(index);
}

bool vguiIntegralReading(const VGuiGraphData* data, int a, int b, const GuiIntegralCursorMultiplier* multiplier,
                         double& value)
{
    value = 0.0;
    if (!vguiValidIndex(data, a) || !vguiValidIndex(data, b))
        return false;
    const VGuiGraphPoint* points = data->points();
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    double sum = 0.0;
    for (int j = lo; j <= hi; ++j)
        sum += points[j].y;
    // Without a multiplier the step is the x distance spread over the
    // samples summed (not over the intervals between them).
    const double factor =
        multiplier ? multiplier->factor : std::fabs(points[a].x - points[b].x) / (static_cast<double>(hi) - lo + 1.0);
    value = factor * sum;
    return true;
}

int vguiHarmonicWalk(const VGuiGraphData* data, int index, double f, int maximum, int* out)
{
    if (!out || maximum < 1 || !vguiValidIndex(data, index))
        return 0;
    const VGuiGraphPoint* points = data->points();
    const int n = data->count();

    // Forward when |x| grows from the sample before index to index (or,
    // at the first sample, from index to the one after it).
    bool forward;
    if (index > 0)
        forward = std::fabs(points[index].x) > std::fabs(points[index - 1].x);
    else if (n > 1)
        forward = std::fabs(points[index + 1].x) > std::fabs(points[index].x);
    else
        forward = true;

    const double step = std::fabs(f);
    double target = 2.0 * step;
    int found = 0;
    const int direction = forward ? 1 : -1;
    for (int j = index; j >= 0 && j < n && found < maximum; j += direction)
    {
        const double a = std::fabs(points[j].x);
        if (!(a >= target))
            continue;
        // The sample behind the walk is taken when it is strictly nearer to
        // the target; the first sample of the walk's end has none.
        const int behind = j - direction;
        const int neighbour = behind >= 0 && behind < n ? behind : j;
        const double d1 = a - target;
        const double d2 = target - std::fabs(points[neighbour].x);
        out[found++] = d2 < d1 ? neighbour : j;
        target += step;
    }
    return found;
}
