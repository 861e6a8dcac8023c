// Readings over a data set shared by the data cursors, the markers and the
// graph control: the guard for every read by index, the integral between
// two samples and the walk that finds harmonics of a fundamental.
#pragma once

#include <cstdint>

#include "vguigraphelement.h"

class GuiIntegralCursorMultiplier;

// True when data is not null and holds a point at index.
bool vguiValidIndex(const VGuiGraphData* data, int64_t index);
// index brought into 0 .. count - 1; -1 without data or points.
int32_t vguiClampIndex(const VGuiGraphData* data, int64_t index);

// The integral between samples a and b, both included: the sum of their y
// values times the multiplier's factor, or, without a multiplier, times the
// x distance of the two samples divided by the number of samples summed.
// False, and value 0, when either index is not valid.
bool vguiIntegralReading(const VGuiGraphData* data, int a, int b, const GuiIntegralCursorMultiplier* multiplier,
                         double& value);

// The harmonics of the fundamental f found from the sample at index: a walk
// from index, forward when |x| grows there, that takes for each multiple
// k|f| (k = 2, 3, ...) the first sample at or beyond it, or the sample
// behind it when that is strictly nearer; at most one harmonic per sample.
// Writes at most maximum sample indexes to out; the number written (0 for an
// index that is not valid or maximum below 1).
int vguiHarmonicWalk(const VGuiGraphData* data, int index, double f, int maximum, int* out);
