// What the axis tests share: a recording context with fixed text widths, a
// leak check on the drawing layer's objects, a test-only axis of any type,
// a grid with its far edge set, and readers of an axis's objects in the
// order they were made.
#pragma once

#include "vguigfxshapes.h"
#include "vguigfxtext.h"
#include "vguigraphaxis.h"
#include "vguigraphgrid.h"
#include "vstgui/standin.h"
#include "vstgui/testing/recordingdrawcontext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "vgui_printers.h"

namespace vgui_axis_test {

using vstgui_standin::RecordingDrawContext;

// The label width estimate ", +N" is 20 pixels wide, the margin probe
// "-99.9yj" 30; every other text 6 pixels per byte.
constexpr double kEstimateWidth = 20.0;
constexpr double kProbeWidth = 30.0;
inline double fixedWidth(const char* text, const VSTGUI::CFontDesc&)
{
    if (std::strncmp(text, ", +", 3) == 0)
        return kEstimateWidth;
    if (std::strcmp(text, "-99.9yj") == 0)
        return kProbeWidth;
    return 6.0 * static_cast<double>(std::strlen(text));
}

// A concrete axis of any type for the base's operations, mapping values
// linearly like the linear axis, and building its ticks through the frame
// helpers from a list the test gives it (as the logarithmic and decibel
// axes do from their own plans).
class FakeAxis : public VGuiGraphAxis
{
public:
    struct Tick
    {
        double t;
        bool minor;
        const char* label; // null: no label
    };

    explicit FakeAxis(bool horizontal, VGuiGraphAxisType kind = kLogAxis) : VGuiGraphAxis(horizontal), kind(kind) {}
    FakeAxis(const FakeAxis& other) = default;

    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override { group.draw(context, update); }
    // Over [minimum, maximum] with the title font's spacing.
    void realize(VSTGUI::CDrawContext* context) override
    {
        RealizeFrame frame;
        if (!prepareRealize(context, minimum, maximum, kSpacingTitleFont, frame))
            return;
        lastFrame = frame;
        displayMaximum = maximum;
        displayMinimum = minimum;
        if (stepped) {
            realizeSteppedTicks(frame, lineMapping);
            return;
        }
        beginRealize(frame, lineMapping);
        for (const Tick& tick : ticks) {
            VGuiPoint start;
            if (!realizeTick(frame, tick.t, tick.minor ? frame.minorTickLength : frame.majorTickLength, start))
                continue;
            if (tick.label)
                realizeLabel(frame, start, tick.label);
        }
        endRealize(frame, unitsLabel.c_str());
    }

    VGuiGraphAxisType type() const override { return kind; }
    const char* name() const override { return "Fake Axis"; }
    VGuiGraphAxis* copy() const override { return new FakeAxis(*this); }
    bool isLogScale() const override { return kind == kLogAxis || kind == kDecibelAxis; }
    bool map(VGuiPoint& point, double value) const override
    {
        point += lineMapping.map(value);
        return true;
    }
    double inverseMap(const VGuiPoint& offset) const override { return lineMapping.inverseMap(offset).x; }
    double constrain(VGuiPoint& offset) const override { return inverseMap(offset); }
    double pan(const VGuiPoint&, const VGuiPoint&, double value) const override { return value; }
    OsiValueFormat* createValueFormat() const override { return new OsiLinearFormat(units); }

    using VGuiGraphAxis::labelTextWidth;
    using VGuiGraphAxis::unitsLabelText;

    VGuiGraphAxisType kind;
    VGuiCoOrdinateTransform lineMapping;
    std::vector<Tick> ticks;
    std::string unitsLabel;
    bool stepped = false;
    RealizeFrame lastFrame;
};

// The objects of a group in the order they were made (the group holds
// them newest first).
inline std::vector<VGuiGfxObject*> madeOrder(const VGuiGfxGroup& group)
{
    std::vector<VGuiGfxObject*> out;
    VGuiGfxObjectListIter it(group.children());
    for (VGuiGfxObject* o = it.last(); o; o = it.prev())
        out.push_back(o);
    return out;
}

inline std::vector<const VGuiGfxLine*> linesOf(const VGuiGfxGroup& group)
{
    std::vector<const VGuiGfxLine*> out;
    for (VGuiGfxObject* o : madeOrder(group))
        if (auto* line = dynamic_cast<const VGuiGfxLine*>(o))
            out.push_back(line);
    return out;
}

inline std::vector<const VGuiGfxText*> textsOf(const VGuiGfxGroup& group)
{
    std::vector<const VGuiGfxText*> out;
    for (VGuiGfxObject* o : madeOrder(group))
        if (auto* text = dynamic_cast<const VGuiGfxText*>(o))
            out.push_back(text);
    return out;
}

inline std::vector<std::string> stringsOf(const std::vector<const VGuiGfxText*>& texts)
{
    std::vector<std::string> out;
    for (const VGuiGfxText* t : texts)
        out.push_back(t->text());
    return out;
}

// Every test leaves as many drawing-layer objects alive as it found, and
// measures text with the fixed widths above.
class AxisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        before = vstgui_standin::liveObjects();
        context = RecordingDrawContext::create();
        context->setWidthFunction(fixedWidth);
    }
    void TearDown() override
    {
        context->forget();
        EXPECT_EQ(vstgui_standin::liveObjects(), before) << "drawing-layer objects left alive";
    }

    RecordingDrawContext* context = nullptr;

private:
    int before = 0;
};

} // namespace vgui_axis_test
