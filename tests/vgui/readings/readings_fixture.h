// What the reading tests share: the data cursor tests' graph on real
// linear axes, given units and a range of the test's own, and the texts
// the axes' formats give for a value.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../datacursor/datacursor_fixture.h"
#include "readings_oracle.h"
#include "counitlabel.h"
#include "vguidatacursor.h"
#include "vguigraphfocus.h"

namespace vgui_readings_test {

using vgui_datacursor_test::DataPlot;
using vgui_datacursor_test::Samples;

// The data cursor tests' graph (frame (40, 10, 390, 270)) with its x axis
// in Hz and its y axis in V.
class ReadingsTest : public vgui_datacursor_test::DataCursorTest
{
protected:
    void SetUp() override
    {
        DataCursorTest::SetUp();
        graph->xAxis->units = OsiCompositeUnitLabel(OsiUnitLabel("Hz", OsiFraction(1)));
        graph->yAxis->units = OsiCompositeUnitLabel(OsiUnitLabel("V", OsiFraction(1)));
    }

    // The shown range: [0, xMaximum] by [0, yMaximum].
    void showRange(double xMaximum, double yMaximum)
    {
        graph->range(VGuiGraphPoint(xMaximum, yMaximum, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
        ASSERT_EQ(graph->xAxis->displayMaximum, xMaximum);
        ASSERT_EQ(graph->yAxis->displayMaximum, yMaximum);
    }

    // The text of value in the x or y axis's format, with precision digits.
    std::string xText(double value, int precision) const { return formatted(graph->xAxis, value, precision); }
    std::string yText(double value, int precision) const { return formatted(graph->yAxis, value, precision); }

    static std::string formatted(const VGuiGraphAxis* axis, double value, int precision)
    {
        OsiValueFormat* format = axis->createValueFormat();
        std::string text = format->format(value, precision).c_str();
        delete format;
        return text;
    }
};

} // namespace vgui_readings_test
