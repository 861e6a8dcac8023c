// The zoom and pan cursors: the rubber band and the arrow they show during
// a drag, and what the end of the drag does to the graph's range and its
// automatic scaling. Expected windows are worked out from the graph's own
// frame and its mapping before the drag. The rubber band and the arrow are
// also drawn into vgui_cursors.png in the build tree.
#include "cursor_fixture.h"

#include <algorithm>
#include <cmath>

#include "vguigfxshapes.h"
#include "vstgui/testing/recordingdrawcontext.h"

namespace vgui_cursor_test {
namespace {

using namespace vgui_events;
using vstgui_standin::near;
using vstgui_standin::pixelAt;

// Sets the cursor colour for one test and puts the old one back.
class CursorColourScope
{
public:
    explicit CursorColourScope(const VGuiColour& c) : saved(VGuiGraphCursorColour::Colour)
    {
        VGuiGraphCursorColour::Colour = c;
    }
    ~CursorColourScope() { VGuiGraphCursorColour::Colour = saved; }

private:
    VGuiColour saved;
};

class NavigationTest : public CursorTest
{
protected:
    // A drag through the graph's dispatch: press, a move halfway, a move to
    // the end, and the release there (after Escape when cancelled).
    void dragThrough(const VGuiPoint& from, const VGuiPoint& to, bool cancelled = false)
    {
        down(*graph, press(from.x, from.y));
        moved(*graph, drag((from.x + to.x) / 2, (from.y + to.y) / 2));
        moved(*graph, drag(to.x, to.y));
        if (cancelled)
            keyUp(*graph, escapeKey());
        up(*graph, release(to.x, to.y));
    }
    void expectRange(const VGuiGraphPoint& maximum, const VGuiGraphPoint& minimum, double tolerance = 1e-9)
    {
        EXPECT_NEAR(graph->maximum().x, maximum.x, tolerance);
        EXPECT_NEAR(graph->maximum().y, maximum.y, tolerance);
        EXPECT_NEAR(graph->minimum().x, minimum.x, tolerance);
        EXPECT_NEAR(graph->minimum().y, minimum.y, tolerance);
    }
    // The range a click (a drag of 10 pixels or less) zooms to: a window
    // of trunc(factor W) by trunc(factor H) pixels about the drag's centre,
    // read through the mapping before the zoom.
    void clickWindow(const VGuiPoint& a, const VGuiPoint& b, double factor, VGuiGraphPoint& maximum,
                     VGuiGraphPoint& minimum) const
    {
        const int w = static_cast<int>(graph->frame.width() * factor);
        const int h = static_cast<int>(graph->frame.height() * factor);
        const double left = std::min(a.x, b.x) + std::fabs(a.x - b.x) / 2 - w / 2;
        const double top = std::min(a.y, b.y) + std::fabs(a.y - b.y) / 2 - h / 2;
        maximum = pointAt(VGuiPoint(left + w, top));
        minimum = pointAt(VGuiPoint(left, top + h));
    }
    // One rectangle or polyline: the cursor's only object.
    template <class Shape>
    const Shape* onlyShape(const VGuiGraphCursor& cursor)
    {
        if (cursor.group.count() != 1)
            return nullptr;
        VGuiGfxObjectListIter it(cursor.group.children());
        return dynamic_cast<const Shape*>(it.first());
    }
    void expectCursorLook(const VGuiGfxObject& shape)
    {
        EXPECT_EQ(shape.frameColour(), VGuiGraphCursorColour::Colour);
        EXPECT_EQ(shape.fillColour(), VGuiColour(0, 0, 0, 0));
        EXPECT_EQ(shape.lineWidth(), 1.0);
        EXPECT_TRUE(shape.lineStyle() == VSTGUI::CLineStyle());
    }
};

// --- The rubber band.

TEST_F(NavigationTest, TheRubberBandSpansTheStartAndThePointerWhicheverWayTheDragGoes)
{
    struct Band
    {
        VGuiPoint start;
        VGuiPoint pointer;
        VGuiRect band;
    };
    const Band bands[] = {
        {{100, 100}, {200, 150}, {100, 100, 200, 150}}, // to the lower right
        {{200, 150}, {100, 100}, {100, 100, 200, 150}}, // to the upper left: the pointer is the top-left
        {{200, 100}, {100, 150}, {100, 100, 200, 150}}, // to the lower left
        {{100, 150}, {200, 100}, {100, 100, 200, 150}}, // to the upper right
        {{120, 80}, {120, 80}, {120, 80, 120, 80}},     // no drag yet
    };
    for (bool zoomIn : {true, false})
        for (const Band& b : bands)
        {
            SCOPED_TRACE(std::string(zoomIn ? "in " : "out ") + std::to_string(b.pointer.x));
            VGuiGraphCursor* cursor = zoomIn ? static_cast<VGuiGraphCursor*>(install(new VGuiZoomInCursor(graph)))
                                             : install(new VGuiZoomOutCursor(graph));
            down(*cursor, press(b.start.x, b.start.y));
            moved(*cursor, drag(b.pointer.x, b.pointer.y));
            const VGuiGfxRectangle* rectangle = onlyShape<VGuiGfxRectangle>(*cursor);
            ASSERT_NE(rectangle, nullptr);
            EXPECT_EQ(rectangle->extent(), b.band);
            expectCursorLook(*rectangle);
            EXPECT_EQ(cursor->extent, cursor->group.extent());
            graph->graphCursor(nullptr);
        }
}

TEST_F(NavigationTest, TheNavigationCursorsRealizeOnlyWithAContextAndAGraph)
{
    VSTGUI::CDrawContext* context = vstgui_standin::RecordingDrawContext::create(400, 300);
    VGuiGraphCursor* cursors[] = {new VGuiZoomInCursor(nullptr), new VGuiZoomOutCursor(nullptr),
                                  new VGuiPanCursor(nullptr)};
    for (VGuiGraphCursor* cursor : cursors)
    {
        cursor->startPoint = VGuiPoint(10, 10);
        cursor->currentPoint = VGuiPoint(50, 60);
        cursor->realize(context);
        EXPECT_EQ(cursor->group.count(), 0) << "no graph";
        cursor->registerGraph(graph);
        cursor->realize(context);
        ASSERT_EQ(cursor->group.count(), 1);
        const VGuiRect before = cursor->extent;
        cursor->currentPoint = VGuiPoint(90, 90);
        cursor->realize(nullptr);
        EXPECT_EQ(cursor->group.count(), 1) << "no context: the group stays as it was";
        EXPECT_EQ(cursor->extent, before);
        cursor->realize(context);
        EXPECT_EQ(cursor->group.count(), 1) << "the old objects are replaced";
        EXPECT_NE(cursor->extent, before);
        cursor->registerGraph(nullptr);
        cursor->release();
    }
    context->forget();
}

// --- The arrow.

// The arrow's points worked out from the drag: the shaft from s to c, the
// barbs 80 % along it and 4 % of its length to either side, the side being
// the shaft turned through +90 degrees ((x, y) to (-y, x)).
std::vector<VGuiPoint> expectedArrow(const VGuiPoint& s, const VGuiPoint& c)
{
    const VGuiPoint d = c - s;
    const VGuiPoint along(0.8 * d.x, 0.8 * d.y);
    const VGuiPoint side(-0.04 * d.y, 0.04 * d.x);
    return {s, c, s + along + side, c, s + along - side};
}

TEST_F(NavigationTest, ThePanArrowIsAShaftAndTwoBarbs)
{
    struct Drag
    {
        VGuiPoint start;
        VGuiPoint pointer;
    };
    const Drag drags[] = {
        {{0, 0}, {100, 0}},    // right: barbs at (80, 4) and (80, -4)
        {{50, 50}, {50, 150}}, // straight down
        {{50, 150}, {50, 50}}, // straight up
        {{300, 200}, {120, 60}},
        {{75, 90}, {75, 90}}, // no movement: all five points at the start
    };
    for (const Drag& d : drags)
    {
        SCOPED_TRACE(HookCursor::text(d.start) + " to " + HookCursor::text(d.pointer));
        VGuiPanCursor* cursor = install(new VGuiPanCursor(graph));
        down(*cursor, press(d.start.x, d.start.y));
        moved(*cursor, drag(d.pointer.x, d.pointer.y));
        const VGuiGfxPolyline* arrow = onlyShape<VGuiGfxPolyline>(*cursor);
        ASSERT_NE(arrow, nullptr);
        ASSERT_EQ(arrow->pointCount(), 5);
        const std::vector<VGuiPoint> expected = expectedArrow(d.start, d.pointer);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NEAR(arrow->point(i).x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(arrow->point(i).y, expected[i].y, 1e-9) << i;
        }
        expectCursorLook(*arrow);
        EXPECT_EQ(cursor->extent, cursor->group.extent());
        graph->graphCursor(nullptr);
    }
    // The one the notes of the design spell out.
    EXPECT_EQ(expectedArrow(VGuiPoint(0, 0), VGuiPoint(100, 0))[2], VGuiPoint(80, 4));
}

// --- Zoom and pan at the end of the drag.

TEST_F(NavigationTest, ZoomClicksShowTheFixedWindowAboutTheClick)
{
    struct Click
    {
        bool in;
        VGuiPoint offset; // from the press to the release, 10 pixels or less either way
        double factor;
    };
    const Click clicks[] = {
        {true, {0, 0}, 0.707}, {true, {4, -3}, 0.707}, {true, {10, 10}, 0.707}, {true, {40, 10}, 0.707},
        {false, {0, 0}, 1.414}, {false, {-7, 2}, 1.414}, {false, {3, 60}, 1.414},
    };
    const VGuiGraphPoint maximum0 = graph->maximum();
    const VGuiGraphPoint minimum0 = graph->minimum();
    for (const Click& c : clicks)
    {
        SCOPED_TRACE(std::string(c.in ? "in " : "out ") + HookCursor::text(c.offset));
        graph->range(maximum0, minimum0, VGuiGraphPoint(1, 1, 0));
        graph->autoScaling = true;
        if (c.in)
            install(new VGuiZoomInCursor(graph));
        else
            install(new VGuiZoomOutCursor(graph));
        const VGuiPoint press(graph->frame.left + 100, graph->frame.top + 80);
        VGuiGraphPoint maximum;
        VGuiGraphPoint minimum;
        clickWindow(press, press + c.offset, c.factor, maximum, minimum);
        dragThrough(press, press + c.offset);
        expectRange(maximum, minimum);
        EXPECT_FALSE(graph->autoScaling);
        EXPECT_EQ(graph->xAxis->displayMaximum, graph->maximum().x) << "the axes show the new range";
        EXPECT_FALSE(graph->cursor->shown);
    }
}

TEST_F(NavigationTest, AZoomInDragShowsTheDraggedRectangle)
{
    graph->autoScaling = true;
    install(new VGuiZoomInCursor(graph));
    const VGuiPoint a(100, 60);
    const VGuiPoint b(300, 200);
    // What the corners of the drag show now lies on the frame's corners, to
    // within the pixel the window's width and height are truncated to.
    const VGuiGraphPoint topLeft = pointAt(a);
    const VGuiGraphPoint bottomRight = pointAt(b);
    dragThrough(b, a);
    const VGuiRect f = graph->frame;
    const VGuiPoint p = pixelOf(topLeft);
    const VGuiPoint q = pixelOf(bottomRight);
    EXPECT_NEAR(p.x, f.left, 1.0);
    EXPECT_NEAR(p.y, f.top, 1.0);
    EXPECT_NEAR(q.x, f.right, 1.0);
    EXPECT_NEAR(q.y, f.bottom, 1.0);
    EXPECT_FALSE(graph->autoScaling);
}

TEST_F(NavigationTest, AZoomOutDragShrinksTheViewToTheDraggedSizeAboutItsCentre)
{
    const VGuiRect f = graph->frame;
    const VGuiPoint frameCentre((f.left + f.right) / 2, (f.top + f.bottom) / 2);
    struct Drag
    {
        VGuiPoint a;
        VGuiPoint b;
    };
    // About the frame's centre, then off it.
    const Drag drags[] = {{{140, 90}, {290, 190}}, {{60, 30}, {160, 130}}, {{350, 250}, {200, 150}}};
    const VGuiGraphPoint maximum0 = graph->maximum();
    const VGuiGraphPoint minimum0 = graph->minimum();
    for (const Drag& d : drags)
    {
        SCOPED_TRACE(HookCursor::text(d.a) + " to " + HookCursor::text(d.b));
        graph->range(maximum0, minimum0, VGuiGraphPoint(1, 1, 0));
        graph->autoScaling = true;
        install(new VGuiZoomOutCursor(graph));
        const VGuiGraphPoint topLeft = pointAt(VGuiPoint(f.left, f.top));
        const VGuiGraphPoint bottomRight = pointAt(VGuiPoint(f.right, f.bottom));
        const VGuiGraphPoint centre = pointAt(VGuiPoint((d.a.x + d.b.x) / 2, (d.a.y + d.b.y) / 2));
        dragThrough(d.a, d.b);
        // What filled the frame now fills a rectangle of the dragged size,
        // and the drag's centre has moved to the frame's.
        const VGuiPoint p = pixelOf(topLeft);
        const VGuiPoint q = pixelOf(bottomRight);
        EXPECT_NEAR(q.x - p.x, std::fabs(d.b.x - d.a.x), 1.0);
        EXPECT_NEAR(q.y - p.y, std::fabs(d.b.y - d.a.y), 1.0);
        const VGuiPoint c = pixelOf(centre);
        EXPECT_NEAR(c.x, frameCentre.x, 1.0);
        EXPECT_NEAR(c.y, frameCentre.y, 1.0);
        EXPECT_FALSE(graph->autoScaling);
    }
    // A drag about the frame's centre puts the old view into the rectangle.
    graph->range(maximum0, minimum0, VGuiGraphPoint(1, 1, 0));
    const VGuiGraphPoint topLeft = pointAt(VGuiPoint(f.left, f.top));
    const VGuiPoint a(frameCentre.x - 75, frameCentre.y - 50);
    const VGuiPoint b(frameCentre.x + 75, frameCentre.y + 50);
    dragThrough(a, b);
    const VGuiPoint p = pixelOf(topLeft);
    EXPECT_NEAR(p.x, a.x, 1.0);
    EXPECT_NEAR(p.y, a.y, 1.0);
}

TEST_F(NavigationTest, APanMovesTheContentWithThePointer)
{
    graph->autoScaling = true;
    install(new VGuiPanCursor(graph));
    const VGuiPoint from(200, 150);
    const VGuiPoint to(250, 110);
    const VGuiGraphPoint grabbed = pointAt(from);
    const VGuiGraphPoint target = pointAt(to);
    const VGuiGraphPoint maximum = graph->maximum();
    const VGuiGraphPoint minimum = graph->minimum();
    dragThrough(from, to);
    const VGuiGraphPoint shift(grabbed.x - target.x, grabbed.y - target.y, 0);
    expectRange(VGuiGraphPoint(maximum.x + shift.x, maximum.y + shift.y, 0),
                VGuiGraphPoint(minimum.x + shift.x, minimum.y + shift.y, 0));
    const VGuiPoint now = pixelOf(grabbed);
    EXPECT_NEAR(now.x, to.x, 1e-9);
    EXPECT_NEAR(now.y, to.y, 1e-9);
    EXPECT_FALSE(graph->autoScaling);
}

TEST_F(NavigationTest, APanBackToTheStartMovesNothing)
{
    graph->autoScaling = true;
    install(new VGuiPanCursor(graph));
    const VGuiGraphPoint maximum = graph->maximum();
    const VGuiGraphPoint minimum = graph->minimum();
    down(*graph, press(200, 150));
    moved(*graph, drag(260, 90));
    up(*graph, release(200, 150));
    expectRange(maximum, minimum, 0.0);
    EXPECT_FALSE(graph->autoScaling) << "the drag ended: scaling is switched off all the same";
}

TEST_F(NavigationTest, ACancelledDragChangesNeitherTheRangeNorTheScaling)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        graph->autoScaling = true;
        if (kind == 0)
            install(new VGuiZoomInCursor(graph));
        else if (kind == 1)
            install(new VGuiZoomOutCursor(graph));
        else
            install(new VGuiPanCursor(graph));
        const VGuiGraphPoint maximum = graph->maximum();
        const VGuiGraphPoint minimum = graph->minimum();
        dragThrough(VGuiPoint(100, 60), VGuiPoint(300, 200), true);
        expectRange(maximum, minimum, 0.0);
        EXPECT_TRUE(graph->autoScaling);
        EXPECT_FALSE(graph->cursor->dragging);
        EXPECT_FALSE(graph->cursor->shown);

        // The next drag is not cancelled.
        dragThrough(VGuiPoint(100, 60), VGuiPoint(300, 200));
        EXPECT_FALSE(graph->autoScaling);
        EXPECT_NE(graph->maximum().x, maximum.x);
        graph->range(maximum, minimum, VGuiGraphPoint(1, 1, 0));
    }
}

TEST_F(NavigationTest, WithoutAGraphTheEndOfADragDoesNothing)
{
    VGuiGraphCursor* cursors[] = {new VGuiZoomInCursor(nullptr), new VGuiZoomOutCursor(nullptr),
                                  new VGuiPanCursor(nullptr)};
    for (VGuiGraphCursor* cursor : cursors)
    {
        down(*cursor, press(100, 60));
        up(*cursor, release(300, 200));
        EXPECT_FALSE(cursor->dragging);
        EXPECT_EQ(cursor->group.count(), 0);
        cursor->release();
    }
    EXPECT_EQ(graph->maximum().x, 100);
    EXPECT_EQ(graph->minimum().y, 0);
}

// --- Drawn.

TEST_F(NavigationTest, TheRubberBandAndTheArrowAreDrawnInTheCursorColourWhileTheDragLasts)
{
    const VGuiColour magenta(255, 0, 255, 255);
    CursorColourScope colour(magenta);
    const VSTGUI::CColor inside = pixelAt(graph->offscreen, 150, 100);

    install(new VGuiZoomInCursor(graph));
    down(*graph, press(200.5, 150.5));
    moved(*graph, drag(100.5, 60.5));
    // The band's left edge and top edge; its inside is left as it was.
    EXPECT_TRUE(near(pixelAt(graph->offscreen, 100, 100), magenta.toCColor(), 2));
    EXPECT_TRUE(near(pixelAt(graph->offscreen, 150, 60), magenta.toCColor(), 2));
    EXPECT_TRUE(near(pixelAt(graph->offscreen, 150, 100), inside, 2));
    vstgui_standin::writePng(graph->offscreen, "vgui_cursors.png");
    up(*graph, release(100.5, 60.5));

    // Released: the band is gone again (the graph shows a new range, which
    // has no lines of its own here).
    EXPECT_FALSE(near(pixelAt(graph->offscreen, 100, 100), magenta.toCColor(), 60));

    // The pan arrow's shaft, drawn while the button is held.
    install(new VGuiPanCursor(graph));
    down(*graph, press(100.5, 200.5));
    moved(*graph, drag(300.5, 200.5));
    EXPECT_TRUE(near(pixelAt(graph->offscreen, 150, 200), magenta.toCColor(), 2));
    EXPECT_FALSE(near(pixelAt(graph->offscreen, 150, 190), magenta.toCColor(), 60));
    vstgui_standin::writePng(graph->offscreen, "vgui_cursors_pan.png");
}

} // namespace
} // namespace vgui_cursor_test
