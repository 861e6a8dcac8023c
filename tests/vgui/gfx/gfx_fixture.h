// What the graphics object tests share: a recording context, a leak check on
// the drawing layer's objects, a look to build objects with, and readers of
// a group's children.
#pragma once

#include "vguigfxshapes.h"
#include "vstgui/standin.h"
#include "vstgui/testing/recordingdrawcontext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "vgui_printers.h"

namespace vgui_gfx_test {

using vstgui_standin::RecordingDrawContext;

// Frame and fill differ in every channel, so a record shows which was used.
constexpr VGuiColour kFrame(200, 10, 20, 255);
constexpr VGuiColour kFill(30, 40, 220, 128);
inline const VSTGUI::CLineStyle& dashed()
{
    static const VSTGUI::CCoord lengths[] = {3, 1};
    static const VSTGUI::CLineStyle style(VSTGUI::CLineStyle::kLineCapRound, VSTGUI::CLineStyle::kLineJoinBevel,
                                          0.5, 2, lengths);
    return style;
}

// Every test leaves as many drawing-layer objects alive as it found.
class GfxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        before = vstgui_standin::liveObjects();
        context = RecordingDrawContext::create();
        context->clear();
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

inline std::vector<VGuiGfxObject*> childrenOf(const VGuiGfxGroup& group)
{
    std::vector<VGuiGfxObject*> out;
    VGuiGfxObjectListIter it(group.children());
    for (VGuiGfxObject* child = it.first(); child; child = it.next())
        out.push_back(child);
    return out;
}

inline std::vector<VGuiPoint> pointsOf(const VGuiGfxPolyline& polyline)
{
    std::vector<VGuiPoint> out;
    for (int i = 0; i < polyline.pointCount(); ++i)
        out.push_back(polyline.point(i));
    return out;
}

// The points of every polyline child, in the group's order; other children
// are skipped.
inline std::vector<std::vector<VGuiPoint>> polylinesOf(const VGuiGfxGroup& group)
{
    std::vector<std::vector<VGuiPoint>> out;
    for (VGuiGfxObject* child : childrenOf(group))
        if (auto* polyline = dynamic_cast<VGuiGfxPolyline*>(child))
            out.push_back(pointsOf(*polyline));
    return out;
}

} // namespace vgui_gfx_test
