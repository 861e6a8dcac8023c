// Tolerant probes of rendered pixels against the graph library's colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "vguicolour.h"
#include "vgui_printers.h"
#include "vstgui/vstgui.h"

// Each of the red, green and blue channels of pixel within tolerance of
// colour's (alpha is not compared).
inline ::testing::AssertionResult vguiPixelClose(const VSTGUI::CColor& pixel, const VGuiColour& colour, int tolerance)
{
    if (std::abs(pixel.red - colour.r) <= tolerance && std::abs(pixel.green - colour.g) <= tolerance &&
        std::abs(pixel.blue - colour.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(pixel.red) << ", " << int(pixel.green) << ", "
                                         << int(pixel.blue) << ") is not within " << tolerance << " of " << colour;
}
