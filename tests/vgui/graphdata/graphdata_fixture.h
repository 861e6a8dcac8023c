// What the graph data tests share: printers, stand-in graph pointers for
// elements that only store their graph, and small fake elements, plots and
// markers that record what the code under test asks of them.
#pragma once

#include "vguigraphelement.h"
#include "vguigraphmarker.h"
#include "vguigraphplot.h"
#include "vstgui/standin.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "vgui_printers.h"

namespace vgui_graphdata_test {

// Distinct graph pointers for code that stores and compares its graph but
// never reads through it. Nothing is ever built at these addresses.
inline VGuiGraph* graphToken(int i)
{
    alignas(64) static unsigned char storage[4 * 64];
    return reinterpret_cast<VGuiGraph*>(storage + 64 * i);
}

// An element that realizes nothing of its own and draws its group.
class FakeElement : public VGuiGraphElement
{
public:
    FakeElement() = default;
    explicit FakeElement(VGuiGraph* graph) : VGuiGraphElement(graph) {}
    FakeElement(const FakeElement& other) = default;

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override { group.draw(context, update); }
    void realize(VSTGUI::CDrawContext*) override {}
};

// How often each focus operation of a fake plot was asked.
struct FocusCalls
{
    int next = 0;
    int prev = 0;
    int first = 0;
    int last = 0;
    int focus = 0;
    int total() const { return next + prev + first + last + focus; }
};

// A plot of any number of data sets (none included), of which one is
// focused. focusNext and focusPrev move the focus within the plot and give
// null at its ends; focusFirst and focusLast move it to an end.
class FakePlot : public VGuiGraphPlot
{
public:
    // sets data sets of one point each, ids id * 10 + 0, 1, ...
    FakePlot(int id, int sets) : VGuiGraphPlot(id)
    {
        for (int i = 0; i < sets; ++i)
            data.push_back(new VGuiGraphData(1, id * 10 + i, nullptr));
    }
    FakePlot(const FakePlot& other) : VGuiGraphPlot(other), data(other.data), focused(other.focused)
    {
        for (VGuiGraphData* d : data)
            d->addRef();
    }
    ~FakePlot() override
    {
        for (VGuiGraphData* d : data)
            d->release();
    }

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override { group.draw(context, update); }
    void realize(VSTGUI::CDrawContext*) override {}
    VGuiGraphPlot* copy() const override { return new FakePlot(*this); }
    VGuiGraphPoint maximum() const override { return VGuiGraphPoint(); }
    VGuiGraphPoint minimum() const override { return VGuiGraphPoint(); }
    VGuiGraphPoint minimumPositive(double floor) const override { return VGuiGraphPoint(floor, floor, floor); }

    VGuiGraphData* focusNext() const override
    {
        ++calls.next;
        if (focused + 1 >= static_cast<int>(data.size()))
            return nullptr;
        return data[++focused];
    }
    VGuiGraphData* focusPrev() const override
    {
        ++calls.prev;
        if (focused <= 0 || data.empty())
            return nullptr;
        return data[--focused];
    }
    VGuiGraphData* focusFirst() const override
    {
        ++calls.first;
        focused = 0;
        return data.empty() ? nullptr : data.front();
    }
    VGuiGraphData* focusLast() const override
    {
        ++calls.last;
        focused = data.empty() ? 0 : static_cast<int>(data.size()) - 1;
        return data.empty() ? nullptr : data.back();
    }
    VGuiGraphData* focus() const override
    {
        ++calls.focus;
        return data.empty() ? nullptr : data[focused];
    }

    std::vector<VGuiGraphData*> data; // one reference held on each
    mutable int focused = 0;
    mutable FocusCalls calls;
};

// A marker kind with nothing of its own.
class FakeMarker : public VGuiGraphMarker
{
public:
    explicit FakeMarker(VGuiGraph* graph) : VGuiGraphMarker(graph) {}
    FakeMarker(VGuiGraphMarkerType type, VGuiGraph* graph, VGuiGraphPlot* plot, int index,
               const VGuiGraphPoint& point)
        : VGuiGraphMarker(type, graph, plot, index, point)
    {
    }
    FakeMarker(const FakeMarker& other) = default;

    void realize(VSTGUI::CDrawContext*) override {}
    VGuiGraphMarker* copy() const override { return new FakeMarker(*this); }
};

// Every test leaves as many drawing-layer objects (font descriptions,
// contexts) alive as it found.
class GraphDataTest : public ::testing::Test
{
protected:
    void SetUp() override { before = vstgui_standin::liveObjects(); }
    void TearDown() override
    {
        EXPECT_EQ(vstgui_standin::liveObjects(), before) << "drawing-layer objects left alive";
    }

private:
    int before = 0;
};

} // namespace vgui_graphdata_test
