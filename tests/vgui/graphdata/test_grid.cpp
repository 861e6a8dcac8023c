// The grid: its properties, its copy, and the lines an axis has it build.
#include "graphdata_fixture.h"

#include "vguifont.h"
#include "vguigfxshapes.h"
#include "vguigraphgrid.h"
#include "vstgui/testing/recordingdrawcontext.h"

namespace vgui_graphdata_test {
namespace {

using vstgui_standin::RecordingDrawContext;

// Gathers the lines in list order, so index 0 is the front of the group. The pointers are borrowed
// and stay valid only until the next realizeBegin or the end of the grid.
std::vector<const VGuiGfxLine*> linesOf(const VGuiGfxGroup& group)
{
    std::vector<const VGuiGfxLine*> out;
    VGuiGfxObjectListIter it(group.children());
    for (VGuiGfxObject* child = it.first(); child; child = it.next()) {
        // A child of another type fails the test and is left out, so callers never meet a null
        // pointer in the result.
        auto* line = dynamic_cast<const VGuiGfxLine*>(child);
        EXPECT_NE(line, nullptr) << "a grid holds lines only";
        if (line)
            out.push_back(line);
    }
    return out;
}

// The statics are built on the first call and live to the end of the program, so the returned
// reference may be kept. The count 2 must match the number of entries in lengths.
const VSTGUI::CLineStyle& dashed()
{
    static const VSTGUI::CCoord lengths[] = {2, 2};
    static const VSTGUI::CLineStyle style(VSTGUI::CLineStyle::kLineCapSquare, VSTGUI::CLineStyle::kLineJoinRound,
                                          0, 2, lengths);
    return style;
}

// A grid laid out for a horizontal axis over [0, 10] whose plot area's top
// edge runs from (10, 20) to (110, 20).
void layOut(VGuiGraphGrid& grid)
{
    // Has to run before realizeBegin, which works out the line mapping from these two points and
    // the axis range.
    grid.farEdgeMinimum = VGuiPoint(10, 20);
    grid.farEdgeMaximum = VGuiPoint(110, 20);
}

using GridTest = GraphDataTest;

TEST_F(GridTest, HoldsItsPropertiesByReference)
{
    {
        VGuiGraphGrid grid;
        ASSERT_NE(grid.properties(), nullptr);
        EXPECT_EQ(grid.properties()->referenceCount(), 1);
        EXPECT_EQ(grid.properties()->colour, VGuiColour(64, 64, 64, 255));
        EXPECT_EQ(grid.id, -1);
        EXPECT_EQ(grid.farEdgeMinimum, VGuiPoint());
        EXPECT_EQ(grid.farEdgeMaximum, VGuiPoint());
        EXPECT_TRUE(grid.lineMapping.forwardMatrix().identity);

        // Setting what the grid holds keeps the object alive (the grid has
        // the only reference).
        grid.properties(grid.properties());
        // The setter must not drop the old reference before it has secured the new one: here both
        // are the same object with a count of 1, and it would be deleted in between. Reading the
        // colour as well shows the object is still intact.
        EXPECT_EQ(grid.properties()->referenceCount(), 1);
        EXPECT_EQ(grid.properties()->colour, VGuiColour(64, 64, 64, 255));
    }

    auto* shared = new VGuiGraphGridProperties();
    {
        VGuiGraphGrid grid(shared);
        EXPECT_EQ(grid.properties(), shared);
        // One reference belongs to the test, from new, and one to the grid. The end of the block
        // takes the grid's away again.
        EXPECT_EQ(shared->referenceCount(), 2);

        auto* other = new VGuiGraphGridProperties();
        grid.properties(other);
        // Leaves the grid as the only owner of other. Setting null below then deletes it, so other
        // must not be read after that.
        other->release();
        EXPECT_EQ(shared->referenceCount(), 1);
        EXPECT_EQ(other->referenceCount(), 1);
        grid.properties(nullptr);
        EXPECT_EQ(grid.properties(), nullptr);
        grid.properties(shared);
        EXPECT_EQ(shared->referenceCount(), 2);
    }
    EXPECT_EQ(shared->referenceCount(), 1);

    // An explicit null stays null, unlike the default constructor, which makes properties of its
    // own.
    VGuiGraphGrid none(nullptr);
    EXPECT_EQ(none.properties(), nullptr);
    shared->release();
}

TEST_F(GridTest, CopyIsANewElementWithPropertiesOfItsOwn)
{
    auto* shared = new VGuiGraphGridProperties();
    shared->colour = VGuiColour(1, 2, 3, 255);
    shared->lineStyle = dashed();
    VGuiGraphGrid source(shared);
    layOut(source);
    // Gives the source a line and a mapping, so that the empty group and extent of the copy below
    // are a real difference.
    source.realizeBegin(0, 10);
    source.realizeGridline(VGuiPoint(60, 100), 5);
    source.realizeEnd();
    source.id = 4;

    VGuiGraphGrid copy(source);
    EXPECT_NE(copy.properties(), shared);
    ASSERT_NE(copy.properties(), nullptr);
    EXPECT_EQ(copy.properties()->referenceCount(), 1);
    // The test and the source; a copy that shared the properties would make it 3.
    EXPECT_EQ(shared->referenceCount(), 2);
    EXPECT_EQ(copy.properties()->colour, VGuiColour(1, 2, 3, 255));
    EXPECT_EQ(copy.properties()->lineStyle, dashed());
    EXPECT_EQ(copy.farEdgeMinimum, VGuiPoint());
    EXPECT_EQ(copy.farEdgeMaximum, VGuiPoint());
    // The mapping is carried over although the far edge points are not. The six numbers go into
    // vectors because comparing two arrays with == would compare addresses.
    double a[6], b[6];
    copy.lineMapping.getMatrix(a, true);
    source.lineMapping.getMatrix(b, true);
    EXPECT_EQ(std::vector<double>(a, a + 6), std::vector<double>(b, b + 6));
    EXPECT_EQ(copy.id, -1);
    EXPECT_EQ(copy.extent, VGuiRect());
    EXPECT_EQ(copy.group.count(), 0);
    shared->release();

    // Copying a grid without properties does not copy the null: the new grid gets default ones.
    VGuiGraphGrid bare(nullptr);
    VGuiGraphGrid fromBare(bare);
    ASSERT_NE(fromBare.properties(), nullptr);
    EXPECT_EQ(fromBare.properties()->colour, VGuiColour(64, 64, 64, 255));
    EXPECT_EQ(fromBare.properties()->lineStyle, VSTGUI::CLineStyle());
}

TEST_F(GridTest, LinesRunFromTheTickToTheFarEdgeAtTheSameCoordinate)
{
    VGuiGraphGrid grid;
    layOut(grid);
    grid.realizeBegin(0, 10);
    // The ticks lie on the axis at y 100. A value v belongs at x = 10 + 100 * v / 10, so 5 gives
    // 60, and the far end of its line is (60,20), straight above the tick.
    grid.realizeGridline(VGuiPoint(10, 100), 0);
    grid.realizeGridline(VGuiPoint(60, 100), 5);
    grid.realizeGridline(VGuiPoint(110, 100), 10);
    grid.realizeEnd();

    // Each line goes in at the front.
    const auto lines = linesOf(grid.group);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->first(), VGuiPoint(110, 100));
    EXPECT_EQ(lines[0]->second(), VGuiPoint(110, 20));
    EXPECT_EQ(lines[1]->first(), VGuiPoint(60, 100));
    EXPECT_EQ(lines[1]->second(), VGuiPoint(60, 20));
    EXPECT_EQ(lines[2]->first(), VGuiPoint(10, 100));
    EXPECT_EQ(lines[2]->second(), VGuiPoint(10, 20));
    // Checked after realizeEnd, when the element's extent has to agree with the lines in the
    // group.
    EXPECT_EQ(grid.extent, grid.group.extent());
    EXPECT_FALSE(grid.extent.isEmpty());

    // A vertical axis over a reversed range [8, -2]: the grid's far edge is
    // the right side from (200, 150) at the minimum end up to (200, 50).
    grid.farEdgeMinimum = VGuiPoint(200, 150);
    grid.farEdgeMaximum = VGuiPoint(200, 50);
    grid.realizeBegin(8, -2);
    // In the range 8 to -2 the value 0 lies (0 - 8) / (-2 - 8) = 0.8 of the way along. From y 150
    // up to 50 that is 150 - 80 = 70, the same height as the tick, at x 200.
    grid.realizeGridline(VGuiPoint(40, 70), 0);
    grid.realizeEnd();
    const auto vertical = linesOf(grid.group);
    ASSERT_EQ(vertical.size(), 1u) << "realizeBegin deletes the old lines";
    // The position comes out of floating point scaling, so a tiny rounding error is allowed.
    EXPECT_NEAR(vertical[0]->second().x, 200, 1e-9);
    EXPECT_NEAR(vertical[0]->second().y, 70, 1e-9);
}

TEST_F(GridTest, WithoutPropertiesTheMappingIsSetAndNoLineIsMade)
{
    VGuiGraphGrid grid;
    layOut(grid);
    grid.realizeBegin(0, 10);
    grid.realizeGridline(VGuiPoint(60, 100), 5);
    // There must be a line first; otherwise the zero below would not show that realizeBegin clears
    // the group even without properties.
    ASSERT_EQ(grid.group.count(), 1);

    grid.properties(nullptr);
    grid.realizeBegin(0, 20);
    EXPECT_EQ(grid.group.count(), 0);
    // The mapping gives an offset along the far edge, not a position on it: 20 is the whole range,
    // so the result is the full width of 100. Added to the start (10,20) it reaches the end
    // (110,20).
    EXPECT_EQ(grid.lineMapping.map(20.0), VGuiPoint(100, 0));
    grid.realizeGridline(VGuiPoint(60, 100), 5);
    grid.realizeEnd();
    EXPECT_EQ(grid.group.count(), 0);
    EXPECT_EQ(grid.extent, VGuiRect());

    // realize leaves the group alone: the axis builds it.
    grid.properties(new VGuiGraphGridProperties());
    // The setter took its own reference, so the one from new is given back and the grid is the
    // only owner.
    grid.properties()->release();
    grid.realizeGridline(VGuiPoint(60, 100), 5);
    grid.realize(nullptr);
    EXPECT_EQ(grid.group.count(), 1);
}

// The properties' colour and style, and a width of one pixel however the
// points scale.
TEST_F(GridTest, LinesAreOnePixelWideAtEveryScale)
{
    const double savedScale = VGuiDpiScale::GlobalScale;
    VGuiDpiScale::GlobalScale = 2.0;
    VGuiDpiScale scale;
    scale.dpi = 144;
    // 144 dpi is twice 72 points per inch, and the global factor doubles it again, so one point is
    // 4 pixels. A line width that followed the scale would show up as 4 in the record below.
    ASSERT_EQ(scale.pointsToPixels(1.0), 4.0);

    auto* properties = new VGuiGraphGridProperties();
    properties->colour = VGuiColour(10, 20, 30, 255);
    properties->lineStyle = dashed();
    VGuiGraphGrid grid(properties);
    properties->release();
    layOut(grid);
    grid.realizeBegin(0, 10);
    grid.realizeGridline(VGuiPoint(60, 100), 5);
    grid.realizeEnd();

    RecordingDrawContext* context = RecordingDrawContext::create();
    grid.draw(context, VGuiRect(0, 0, 500, 400));
    // The whole list is compared, so the order counts too: style, width and colour must be set
    // before the line is drawn.
    EXPECT_EQ(context->texts(), (std::vector<std::string>{"setLineStyle(2,1,0,[2,2])", "setLineWidth(1)",
                                                          "setFrameColor(10,20,30,255)", "drawLines(60,100,60,20)"}));

    // Outside the update rectangle nothing is drawn.
    context->clear();
    // The line runs at x 60 from y 20 to 100, well away from this rectangle. The record was
    // cleared before, so the count covers this call alone.
    grid.draw(context, VGuiRect(300, 300, 400, 400));
    EXPECT_EQ(context->count("drawLines"), 0);
    context->forget();
    VGuiDpiScale::GlobalScale = savedScale;
}

} // namespace
} // namespace vgui_graphdata_test
