// What the data cursor tests share: the cursor tests' graph on real linear
// axes over a range of their own, a plot of one data set, data sets that
// count themselves, cursors that record their
// hooks and the outcome of every search.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../cursor/cursor_fixture.h"
#include "../graph/graph_fixture.h"
#include "vguidatacursor.h"

namespace vgui_datacursor_test {

// Plots and data sets alive.
inline int& liveObjects()
{
    static int n = 0;
    return n;
}

// A data set of the given (x, y) samples that counts itself.
class Samples : public VGuiGraphData
{
public:
    Samples(const std::vector<std::pair<double, double>>& xy, int id)
        : VGuiGraphData(static_cast<int>(xy.size()), id, nullptr)
    {
        ++liveObjects();
        for (size_t i = 0; i < xy.size(); ++i)
            points()[i] = VGuiGraphPoint(xy[i].first, xy[i].second, 0.0);
    }
    ~Samples() override { --liveObjects(); }
};

// Samples at x = 0, 1, ..., count - 1 with y = y(x).
template <class F>
std::vector<std::pair<double, double>> along(int count, F y)
{
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < count; ++i)
        xy.emplace_back(i, y(static_cast<double>(i)));
    return xy;
}

// The plot of one shared data set; its focus is that set. Draws nothing.
class DataPlot : public VGuiGraphPlot
{
public:
    // Takes a reference of its own to data.
    DataPlot(int id_, VGuiGraphData* data_) : VGuiGraphPlot(id_), data(data_)
    {
        ++liveObjects();
        if (data)
            data->addRef();
    }
    DataPlot(const DataPlot& other) : VGuiGraphPlot(other), data(other.data)
    {
        ++liveObjects();
        if (data)
            data->addRef();
    }
    ~DataPlot() override
    {
        --liveObjects();
        if (data)
            data->release();
    }

    VGuiGraphPlot* copy() const override { return new DataPlot(*this); }
    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    void realize(VSTGUI::CDrawContext*) override {}
    VGuiGraphPoint maximum() const override { return data ? data->maximum() : VGuiGraphPoint(); }
    VGuiGraphPoint minimum() const override { return data ? data->minimum() : VGuiGraphPoint(); }
    VGuiGraphPoint minimumPositive(double floor) const override
    {
        return data ? data->minimumPositive(floor) : VGuiGraphPoint(floor, floor, floor);
    }
    VGuiGraphData* focusNext() const override { return nullptr; }
    VGuiGraphData* focusPrev() const override { return nullptr; }
    VGuiGraphData* focusFirst() const override { return data; }
    VGuiGraphData* focusLast() const override { return data; }
    VGuiGraphData* focus() const override { return data; }

    VGuiGraphData* data; // one reference
};

// What a drag hook saw.
struct EndCall
{
    VGuiPoint start;
    VGuiPoint end;
    bool cancelled;
};

// A cursor kind that also records its drag hooks.
template <class Base>
class Hooked : public Base
{
public:
    using Base::Base;

    void beginAction(const VGuiPoint& start) override { begins.push_back(start); }
    void endAction(const VGuiPoint& start, const VGuiPoint& end, bool cancelled) override
    {
        ends.push_back(EndCall{start, end, cancelled});
    }
    void moveAction(const VGuiPoint& pointer) override { moves.push_back(pointer); }

    using VGuiDataCursorBase::follow;
    using VGuiDataCursorBase::livePlot;

    std::vector<VGuiPoint> begins;
    std::vector<EndCall> ends;
    std::vector<VGuiPoint> moves;
};

// The outcome of one search.
struct Report
{
    VGuiGraphPoint mouse;
    VGuiGraphPoint cursor;
    VGuiGraphPoint anchor;
    int dataId;
    int index;
    bool changed;
};

// The base search without a reading: records every outcome and, as the
// plain cursor does, displays what changed.
class ProbeCursor : public Hooked<VGuiDataCursorBase>
{
public:
    ProbeCursor(VGuiGraph* graph_, bool interpolate_) : Hooked<VGuiDataCursorBase>(graph_, interpolate_) {}

    void notifyConstrainedDataCursorMsg(VGuiGraphPoint& mouse, VGuiGraphPoint& cursor, VGuiGraphPoint& anchor,
                                        int dataId, int index_, bool changed) override
    {
        reports.push_back(Report{mouse, cursor, anchor, dataId, index_, changed});
        if (changed)
            displayedPoint = foundPoint;
    }

    std::vector<Report> reports;
};

// The cursor tests' graph (400 by 300 pixels in a headless frame, frame
// (40, 10, 390, 270), unpadded linear axes, automatic scaling off) over
// [0, 10] by [0, 10]. Every test ends with the plots, data sets and
// drawing-layer objects it made gone.
class DataCursorTest : public vgui_cursor_test::CursorTest
{
protected:
    void SetUp() override
    {
        objectsBefore = liveObjects();
        CursorTest::SetUp();
        graph->range(VGuiGraphPoint(10, 10, 0), VGuiGraphPoint(0, 0, 0), VGuiGraphPoint(1, 1, 0));
        ASSERT_EQ(graph->frame, VGuiRect(40, 10, 390, 270));
        ASSERT_EQ(graph->xAxis->displayMaximum, 10.0);
        ASSERT_EQ(graph->yAxis->displayMaximum, 10.0);
    }
    void TearDown() override
    {
        for (VGuiGraphCursor* cursor : held)
            cursor->release();
        held.clear();
        CursorTest::TearDown();
        EXPECT_EQ(liveObjects(), objectsBefore) << "plots or data sets left alive";
    }

    // Keeps a reference to cursor until the end of the test and, when
    // asked, makes it the graph's cursor (which gives up the one before).
    template <class Cursor>
    Cursor* keep(Cursor* cursor, bool install = true)
    {
        if (install)
            graph->graphCursor(cursor);
        held.push_back(cursor);
        return cursor;
    }

    // A new plot of the samples, added to the graph, which holds the only
    // reference to it; its data set is held by the plot alone.
    DataPlot* addPlot(const std::vector<std::pair<double, double>>& xy, int dataId, int plotId = 0)
    {
        auto* data = new Samples(xy, dataId);
        auto* plot = new DataPlot(plotId, data);
        data->release();
        graph->addPlot(plot, false);
        plot->release();
        return plot;
    }

    // Puts the graph tests' exact axes over the same range in place of the
    // linear ones: their vertical values move only y (the linear axis's
    // vertical line is a rotated one, which gives x a trace of y), so
    // samples of one x keep one pixel x.
    void useExactAxes()
    {
        setAxis(&graph->xAxis, new vgui_graph_test::FakeAxis("x", nullptr, true), graph->xGrid, kGraphChangeXAxis);
        setAxis(&graph->yAxis, new vgui_graph_test::FakeAxis("y", nullptr, false), graph->yGrid, kGraphChangeYAxis);
    }

    VGuiPoint pixelOf(double x, double y) const { return pixelOf(VGuiGraphPoint(x, y, 0.0)); }
    VGuiPoint sampleAt(const VGuiGraphData* data, int i) const
    {
        const VGuiGraphPoint& p = data->points()[i];
        return pixelOf(p.x, p.y);
    }
    using CursorTest::pixelOf;
    VGuiGraphPoint graphOf(const VGuiPoint& pixel) const { return pointAt(pixel); }

    std::vector<VGuiGraphCursor*> held;

private:
    int objectsBefore = 0;
};

inline int32_t refs(const OsiReferenceCount* object)
{
    return object->referenceCount();
}

} // namespace vgui_datacursor_test
