// What the reading tests share: the data cursor tests' graph on real
// linear axes, given units and a range of the test's own, a plot that
// draws its data set as line segments, and the texts the axes' formats
// give for a value.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../datacursor/datacursor_fixture.h"
#include "readings_oracle.h"
#include "counitlabel.h"
#include "vguidatacursor.h"
#include "vguigfxshapes.h"
#include "vguigraphfocus.h"

namespace vgui_readings_test {

using vgui_datacursor_test::DataPlot;
using vgui_datacursor_test::Samples;

// A data plot that also draws its samples joined by segments, each clipped
// to the shown range.
class DrawnPlot : public DataPlot
{
public:
    using DataPlot::DataPlot;

    VGuiGraphPlot* copy() const override { return new DrawnPlot(*this); }
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override { group.draw(context, update); }
    void realize(VSTGUI::CDrawContext* context) override
    {
        if (!context || !graph || !data)
            return;
        group.deleteAll();
        for (int i = 1; i < data->count(); ++i)
        {
            VGuiGraphPoint a = data->points()[i - 1];
            VGuiGraphPoint b = data->points()[i];
            if (!graph->clip(a, b))
                continue;
            VGuiPoint pa;
            VGuiPoint pb;
            graph->map(pa, a, false);
            graph->map(pb, b, false);
            group.append(new VGuiGfxLine(pa, pb, lineColour, VSTGUI::CLineStyle(), 1.0));
        }
        extent = group.extent();
    }

    VGuiColour lineColour = VGuiColour(230, 60, 40, 255);
};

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

    // A drawn plot of the samples added to the graph, which holds the only
    // reference to it; its data set is held by the plot alone.
    DrawnPlot* addDrawnPlot(const std::vector<std::pair<double, double>>& xy, int dataId, int plotId = 0)
    {
        auto* data = new Samples(xy, dataId);
        auto* plot = new DrawnPlot(plotId, data);
        data->release();
        graph->addPlot(plot, false);
        plot->release();
        return plot;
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
