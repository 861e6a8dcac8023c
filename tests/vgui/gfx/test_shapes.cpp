// The shapes: extents, points, paths and bitmaps they hold, the drawing calls
// and colours each makes, and their copies.
#include "gfx_fixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>

namespace vgui_gfx_test {
namespace {

using VSTGUI::CLineStyle;

// The first point is not the top left corner of the bounding box (0, -5, 10, 8), so tests can tell
// a polyline's origin from the corner of its extent.
const VGuiPoint kTriangle[] = {{0, 0}, {10, -5}, {4, 8}};

// A blank bitmap of 30 by 20; the caller holds the one reference.
VSTGUI::CBitmap* blankBitmap()
{
    return new VSTGUI::CBitmap(30, 20);
}

// The new object takes a reference of its own, so the one made here is given back and the bitmap
// then lives as long as its holders. At (5, 6) a bitmap of 30 by 20 has the extent (5, 6, 35, 26).
VGuiGfxBitmap* bitmapObject()
{
    VSTGUI::CBitmap* bitmap = blankBitmap();
    auto* object = new VGuiGfxBitmap(bitmap, VGuiPoint(5, 6), kFill);
    bitmap->forget();
    return object;
}

// A path holding a triangle, its extent set from it.
VGuiGfxPath* trianglePath()
{
    // The rectangle given here is replaced by endPath with the figure's bounding box, (10, 20, 30,
    // 40). The tests rely on that box, not on (0, 0, 1, 1).
    auto* object = new VGuiGfxPath(VGuiRect(0, 0, 1, 1), kFrame, kFill, dashed(), 2.0);
    // Needed just to make the path, and released before the path is filled. The object holds the
    // path, so the caller must not forget it.
    RecordingDrawContext* maker = RecordingDrawContext::create();
    VSTGUI::CGraphicsPath* path = object->beginPath(maker);
    maker->forget();
    path->beginSubpath(VSTGUI::CPoint(10, 20));
    path->addLine(VSTGUI::CPoint(30, 20));
    path->addLine(VSTGUI::CPoint(20, 40));
    path->closeSubpath();
    // Must come after the figure is complete, since the extent is taken from the path at this
    // call.
    object->endPath();
    return object;
}

// A recording context whose paths cannot be made.
class NoPathContext : public RecordingDrawContext
{
public:
    // Returns a counted object with one reference, which the caller ends with forget(). The record
    // is emptied so that a test can compare it exactly with the calls of one draw.
    static NoPathContext* create()
    {
        auto* context = new NoPathContext;
        context->clear();
        return context;
    }
    // Stands for a platform that fails to make a path; the shapes must then skip the path drawing
    // instead of using the null pointer.
    VSTGUI::CGraphicsPath* createGraphicsPath() override { return nullptr; }

private:
    NoPathContext() : RecordingDrawContext(VSTGUI::CRect(0, 0, 500, 400)) {}
};

TEST_F(GfxTest, ConstructorsGiveTheirExtents)
{
    struct Case
    {
        const char* what;
        // A function rather than an object, so each shape is made when its turn comes in the loop.
        // The caller owns what it returns.
        std::function<VGuiGfxObject*()> make;
        VGuiRect extent;
    };
    // Extents are ordered left, top, right, bottom whatever the order of the input. The ellipse
    // round (50, 50) takes its sizes as full width and height: 10 by 6 gives 50 - 5, 50 - 3, 50 +
    // 5, 50 + 3, and negative sizes give the same box.
    const Case cases[] = {
        {"rectangle, normalised",
         [] { return new VGuiGfxRectangle(VGuiRect(30, 40, 10, 20), kFrame, kFill, CLineStyle(), 1); },
         {10, 20, 30, 40}},
        {"round rectangle, normalised",
         [] { return new VGuiGfxRoundRectangle(VGuiRect(30, 20, 10, 40), 3, kFrame, kFill, CLineStyle(), 1); },
         {10, 20, 30, 40}},
        {"ellipse in a rectangle",
         [] { return new VGuiGfxEllipse(VGuiRect(1, 2, 3, 4), kFrame, kFill, CLineStyle(), 1); },
         {1, 2, 3, 4}},
        {"ellipse round a centre",
         [] { return new VGuiGfxEllipse(VGuiPoint(50, 50), 10, 6, kFrame, kFill, CLineStyle(), 1); },
         {45, 47, 55, 53}},
        {"ellipse of negative sizes",
         [] { return new VGuiGfxEllipse(VGuiPoint(50, 50), -10, -6, kFrame, kFill, CLineStyle(), 1); },
         {45, 47, 55, 53}},
        {"path before endPath",
         [] { return new VGuiGfxPath(VGuiRect(8, 9, 2, 3), kFrame, kFill, CLineStyle(), 1); },
         {2, 3, 8, 9}},
        {"path after endPath", [] { return trianglePath(); }, {10, 20, 30, 40}},
        {"line",
         [] { return new VGuiGfxLine(VGuiPoint(30, 5), VGuiPoint(10, 25), kFrame, CLineStyle(), 1); },
         {10, 5, 30, 25}},
        {"polyline from points",
         [] { return new VGuiGfxPolyline(kTriangle, 3, kFrame, kFill, CLineStyle(), 1); },
         {0, -5, 10, 8}},
        {"polyline of a count", [] { return new VGuiGfxPolyline(3, kFrame, kFill, CLineStyle(), 1); }, {}},
        {"polyline from null points",
         [] { return new VGuiGfxPolyline(nullptr, 3, kFrame, kFill, CLineStyle(), 1); },
         {}},
        {"polyline of no points",
         [] { return new VGuiGfxPolyline(kTriangle, 0, kFrame, kFill, CLineStyle(), 1); },
         {}},
        {"bitmap", [] { return bitmapObject(); }, {5, 6, 35, 26}},
        {"no bitmap", [] { return new VGuiGfxBitmap(nullptr, VGuiPoint(5, 6), kFill); }, {5, 6, 5, 6}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<VGuiGfxObject> object(c.make());
        EXPECT_EQ(object->extent(), c.extent) << c.what;
        // Holds although the shapes have line widths of 1 or 2: neither the margin nor the extent
        // of a new shape takes in the stroke.
        EXPECT_EQ(object->margin(), 0.0) << c.what;
    }
}

TEST(GfxShapes, LineMovesItsPointsAndStartsAtTheFirst)
{
    // The points run from right to left on purpose. The extent is put in order while first() and
    // second() keep theirs, so the origin is (30, 5) and not the corner (10, 5).
    VGuiGfxLine line(VGuiPoint(30, 5), VGuiPoint(10, 25), kFrame, dashed(), 3);
    EXPECT_EQ(line.origin(), VGuiPoint(30, 5));
    EXPECT_EQ(line.frameColour(), kFrame);
    // A line is given a single colour, which it reports as its fill colour too.
    EXPECT_EQ(line.fillColour(), kFrame);
    // The points and the extent must move together: (30, 5) and (10, 25) become (31, 3) and (11,
    // 23), and the extent follows to (11, 3, 31, 23).
    line.moveBy(VGuiPoint(1, -2));
    EXPECT_EQ(line.first(), VGuiPoint(31, 3));
    EXPECT_EQ(line.second(), VGuiPoint(11, 23));
    EXPECT_EQ(line.extent(), VGuiRect(11, 3, 31, 23));
    EXPECT_EQ(line.origin(), VGuiPoint(31, 3));
}

TEST(GfxShapes, PolylineMovesEveryPoint)
{
    VGuiGfxPolyline polyline(kTriangle, 3, kFrame, kFill, CLineStyle(), 1);
    EXPECT_EQ(polyline.origin(), VGuiPoint(0, 0));
    // Again the origin stays with the first point: it goes to (1, 1) while the top of the extent
    // goes from -5 to -4.
    polyline.moveBy(VGuiPoint(1, 1));
    EXPECT_EQ(pointsOf(polyline), (std::vector<VGuiPoint>{{1, 1}, {11, -4}, {5, 9}}));
    EXPECT_EQ(polyline.extent(), VGuiRect(1, -4, 11, 9));
    EXPECT_EQ(polyline.origin(), VGuiPoint(1, 1));
}

TEST(GfxShapes, PolylinePointsAreSetInRangeOnly)
{
    VGuiGfxPolyline polyline(3, kFrame, kFill, CLineStyle(), 1);
    EXPECT_EQ(polyline.pointCount(), 3);
    EXPECT_EQ(pointsOf(polyline), (std::vector<VGuiPoint>{{0, 0}, {0, 0}, {0, 0}}));
    polyline.point(VGuiPoint(4, -2), 0);
    polyline.point(VGuiPoint(-3, 7), 1);
    polyline.point(VGuiPoint(9, 1), 2);
    // Index 3 is one past the end and -1 lies before the start; both writes must be ignored. Had
    // either reached a point, the 100 would show up in the extent computed below.
    polyline.point(VGuiPoint(100, 100), 3);
    polyline.point(VGuiPoint(100, 100), -1);
    EXPECT_EQ(polyline.point(3), VGuiPoint());
    EXPECT_EQ(polyline.point(-1), VGuiPoint());
    // Setting points leaves the extent as it was. Whoever fills a polyline point by point has to
    // call findExtent afterwards, or the extent stays empty.
    EXPECT_EQ(polyline.extent(), VGuiRect());
    polyline.findExtent();
    EXPECT_EQ(polyline.extent(), VGuiRect(-3, -2, 9, 7));
    EXPECT_EQ(polyline.origin(), VGuiPoint(4, -2));

    // A count of 0 or less gives an object with no points whose methods still work: writes are
    // ignored, while reads, the extent and the origin give default values.
    for (int count : {0, -5}) {
        VGuiGfxPolyline none(count, kFrame, kFill, CLineStyle(), 1);
        EXPECT_EQ(none.pointCount(), 0);
        none.point(VGuiPoint(1, 1), 0);
        EXPECT_EQ(none.point(0), VGuiPoint());
        none.findExtent();
        EXPECT_EQ(none.extent(), VGuiRect());
        EXPECT_EQ(none.origin(), VGuiPoint());
    }
    VGuiGfxPolyline negative(kTriangle, -1, kFrame, kFill, CLineStyle(), 1);
    EXPECT_EQ(negative.pointCount(), 0);
    EXPECT_EQ(negative.extent(), VGuiRect());
}

TEST_F(GfxTest, PathIsReplacedByEachBeginPathAndNeedsOneForEndPath)
{
    using vstgui_standin::ObjectKind;
    // A baseline instead of an assumed 0, so that paths alive elsewhere do not disturb the counts
    // below.
    const int paths = vstgui_standin::liveObjects(ObjectKind::kPath);
    VGuiGfxPath object(VGuiRect(1, 2, 3, 4), kFrame, kFill, CLineStyle(), 1);
    EXPECT_EQ(object.path(), nullptr);
    // With no path held, endPath must leave the extent alone.
    object.endPath();
    EXPECT_EQ(object.extent(), VGuiRect(1, 2, 3, 4));

    VSTGUI::CGraphicsPath* first = object.beginPath(context);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(object.path(), first);
    first->addRect(VSTGUI::CRect(10, 10, 20, 30));
    // Until endPath the extent stays the rectangle.
    EXPECT_EQ(object.extent(), VGuiRect(1, 2, 3, 4));
    object.endPath();
    EXPECT_EQ(object.extent(), VGuiRect(10, 10, 20, 30));

    // Releases the path held before, so first is no longer valid from here on. The count of one
    // above the baseline shows that the old path is gone and not merely replaced.
    VSTGUI::CGraphicsPath* second = object.beginPath(context);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(vstgui_standin::liveObjects(ObjectKind::kPath), paths + 1);
    second->addRect(VSTGUI::CRect(0, 0, 5, 5));
    object.endPath();
    EXPECT_EQ(object.extent(), VGuiRect(0, 0, 5, 5));

    // moveBy moves the extent only; the figure stays.
    object.moveBy(VGuiPoint(10, 10));
    EXPECT_EQ(object.extent(), VGuiRect(10, 10, 15, 15));
    EXPECT_EQ(RecordingDrawContext::describe(*object.path()), "R 0,0,5,5");

    // Without a context, or with one that makes no path, no path is held.
    EXPECT_EQ(object.beginPath(nullptr), nullptr);
    EXPECT_EQ(object.path(), nullptr);
    EXPECT_EQ(vstgui_standin::liveObjects(ObjectKind::kPath), paths);
    NoPathContext* noPaths = NoPathContext::create();
    EXPECT_EQ(object.beginPath(noPaths), nullptr);
    // The failed beginPath left no path, so the extent keeps the value from moveBy, (10, 10, 15,
    // 15).
    object.endPath();
    EXPECT_EQ(object.extent(), VGuiRect(10, 10, 15, 15));
    noPaths->forget();
}

TEST_F(GfxTest, BitmapHoldsAReferenceAndSoDoesItsCopy)
{
    // The inner scopes let the reference count be followed step by step: 1 here, 2 with the
    // object, 3 with its copy, then back to 2 and 1 as each is destroyed.
    VSTGUI::CBitmap* bitmap = blankBitmap();
    {
        VGuiGfxBitmap object(bitmap, VGuiPoint(5, 6), kFill);
        EXPECT_EQ(object.bitmap(), bitmap);
        EXPECT_EQ(bitmap->getNbReference(), 2);
        EXPECT_EQ(object.fillColour(), kFill);
        EXPECT_EQ(object.frameColour(), VGuiColour(255, 255, 255, 255));
        EXPECT_EQ(object.lineWidth(), 0.0);
        {
            const std::unique_ptr<VGuiGfxObject> copy(object.copy());
            EXPECT_EQ(static_cast<VGuiGfxBitmap*>(copy.get())->bitmap(), bitmap);
            EXPECT_EQ(bitmap->getNbReference(), 3);
        }
        EXPECT_EQ(bitmap->getNbReference(), 2);
        object.moveBy(VGuiPoint(1, 2));
        EXPECT_EQ(object.extent(), VGuiRect(6, 8, 36, 28));
    }
    // Checked before the last forget(), which ends this test's own reference; the bitmap must not
    // be touched afterwards.
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();
}

TEST(GfxShapes, PolylineCopyHasPointsOfItsOwn)
{
    VGuiGfxPolyline source(kTriangle, 3, kFrame, kFill, dashed(), 2);
    const std::unique_ptr<VGuiGfxObject> copied(source.copy());
    auto* copy = dynamic_cast<VGuiGfxPolyline*>(copied.get());
    ASSERT_NE(copy, nullptr);
    // Changes the source in two ways after the copy was made. If both shared one array of points,
    // the copy would show (99, 99) or the shift by 5.
    source.point(VGuiPoint(99, 99), 1);
    source.moveBy(VGuiPoint(5, 5));
    EXPECT_EQ(pointsOf(*copy), (std::vector<VGuiPoint>(std::begin(kTriangle), std::end(kTriangle))));
    EXPECT_EQ(copy->extent(), VGuiRect(0, -5, 10, 8));
    EXPECT_EQ(copy->origin(), VGuiPoint(0, 0));
}

// The drawing calls of every shape, in order, with the colours they use.
struct DrawCase
{
    // Becomes part of the test's name through the generator below, so it must be unique and made
    // of letters and digits.
    const char* name;
    std::function<VGuiGfxObject*()> make;
    // The complete list, compared for equality, so an extra call or another order fails just as a
    // missing call does.
    std::vector<std::string> calls;
    // A path's copy holds no path (the drawing layer does not copy paths)
    // and draws nothing; every other copy draws what the original does.
    bool copyDrawsNothing;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawCase. Failures then show the name instead of the raw bytes of the struct.
void PrintTo(const DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

// These strings spell out the fixture's dashed() style and the kFrame and kFill colours, and have
// to change along with them. They must also stay above kDrawCases, which copies them during
// initialisation.
const std::string kStyle = "setLineStyle(1,2,0.5,[3,1])";
const std::string kWidth = "setLineWidth(2)";
const std::string kFrameSet = "setFrameColor(200,10,20,255)";
const std::string kFillSet = "setFillColor(30,40,220,128)";

// The state calls differ by shape: lines and polylines set no fill colour, a bitmap sets nothing
// but the fill colour, and a shape without a path, points or bitmap makes no call at all. The copy
// flag matters only where the original draws something, so the path without a path leaves it
// false.
const DrawCase kDrawCases[] = {
    {"Rectangle",
     [] { return new VGuiGfxRectangle(VGuiRect(10, 20, 30, 40), kFrame, kFill, dashed(), 2); },
     {kStyle, kWidth, kFrameSet, kFillSet, "drawRect(10,20,30,40,kDrawFilledAndStroked)"},
     false},
    {"RoundRectangleIsFilledOnly",
     [] { return new VGuiGfxRoundRectangle(VGuiRect(10, 20, 30, 40), 4, kFrame, kFill, dashed(), 2); },
     {kStyle, kWidth, kFrameSet, kFillSet, "drawGraphicsPath(kPathFilled,[RR 10,20,30,40,4],null)"},
     false},
    {"Ellipse",
     [] { return new VGuiGfxEllipse(VGuiPoint(50, 50), 10, 6, kFrame, kFill, dashed(), 2); },
     {kStyle, kWidth, kFrameSet, kFillSet, "drawEllipse(45,47,55,53,kDrawFilledAndStroked)"},
     false},
    {"Path",
     [] { return trianglePath(); },
     {kStyle, kWidth, kFrameSet, kFillSet, "drawGraphicsPath(kPathFilled,[M 10,20 L 30,20 L 20,40 Z],null)"},
     true},
    {"PathWithoutAPath",
     [] { return new VGuiGfxPath(VGuiRect(0, 0, 10, 10), kFrame, kFill, dashed(), 2); },
     {},
     false},
    {"LineIsOneSegment",
     [] { return new VGuiGfxLine(VGuiPoint(30, 5), VGuiPoint(10, 25), kFrame, dashed(), 2); },
     {kStyle, kWidth, kFrameSet, "drawLines(30,5,10,25)"},
     false},
    {"Polyline",
     [] { return new VGuiGfxPolyline(kTriangle, 3, kFrame, kFill, dashed(), 2); },
     {kStyle, kWidth, kFrameSet, "moveTo(0,0)", "lineTo(10,-5)", "lineTo(4,8)"},
     false},
    {"PolylineOfOnePoint",
     [] { return new VGuiGfxPolyline(kTriangle + 1, 1, kFrame, kFill, dashed(), 2); },
     {kStyle, kWidth, kFrameSet, "moveTo(10,-5)"},
     false},
    {"PolylineOfNoPoints",
     [] { return new VGuiGfxPolyline(kTriangle, 0, kFrame, kFill, dashed(), 2); },
     {},
     false},
    {"Bitmap", [] { return bitmapObject(); }, {kFillSet, "drawBitmap(30x20,5,6,35,26,0,0,1)"}, false},
    {"NoBitmap", [] { return new VGuiGfxBitmap(nullptr, VGuiPoint(5, 6), kFill); }, {}, false},
};

// Combines the fixture, which provides the recording context, with one table entry per test.
class ShapeDrawing : public GfxTest, public ::testing::WithParamInterface<DrawCase>
{
};

TEST_P(ShapeDrawing, CallsAndColours)
{
    const DrawCase& c = GetParam();
    const std::unique_ptr<VGuiGfxObject> object(c.make());
    // Reaches up to y = -100 because the triangle has a point at y = -5, and is large enough to
    // hold every shape in the table.
    object->draw(context, VGuiRect(0, -100, 200, 100));
    EXPECT_EQ(context->texts(), c.calls);

    // Culled: an update rectangle away from the object draws nothing, and
    // so does a null context.
    context->clear();
    object->draw(context, VGuiRect(300, 300, 400, 400));
    object->draw(nullptr, VGuiRect(0, -100, 200, 100));
    EXPECT_TRUE(context->records().empty());

    // The copy is of the same class, with the same extent and look, and
    // draws the same.
    const std::unique_ptr<VGuiGfxObject> copy(object->copy());
    ASSERT_NE(copy, nullptr);
    // Dereferencing first makes typeid report the class of the object itself, so a copy made as a
    // base class would be caught.
    EXPECT_EQ(typeid(*copy), typeid(*object));
    EXPECT_EQ(copy->extent(), object->extent());
    EXPECT_EQ(copy->lineStyle(), object->lineStyle());
    EXPECT_EQ(copy->lineWidth(), object->lineWidth());
    EXPECT_EQ(copy->frameColour(), object->frameColour());
    EXPECT_EQ(copy->fillColour(), object->fillColour());
    // The record accumulates, so without this the copy's calls would be added to those made
    // before.
    context->clear();
    copy->draw(context, VGuiRect(0, -100, 200, 100));
    EXPECT_EQ(context->texts(), c.copyDrawsNothing ? std::vector<std::string>{} : c.calls);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ShapeDrawing, ::testing::ValuesIn(kDrawCases),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

// A zigzag of steep and shallow segments, then a horizontal run at y = 150
// and a vertical one at x = 190 that ends at y = 190.
std::vector<VGuiPoint> denseCurve()
{
    // Gives 404 points. The zigzag keeps to x between 10 and 190 and y between 53 and 147, above
    // the horizontal run, so the rectangles of the table can pick out one part of the curve at a
    // time.
    std::vector<VGuiPoint> points;
    for (int i = 0; i < 400; ++i)
        points.emplace_back(10 + i * 0.45, 100 + 40 * std::sin(i * 0.37) + (i % 2 ? 7 : -7));
    points.emplace_back(20, 150);
    points.emplace_back(180, 150);
    points.emplace_back(190, 160);
    points.emplace_back(190, 190);
    return points;
}

struct PartialDrawCase
{
    const char* name;
    double width;
    VSTGUI::CLineStyle style;
    VGuiRect update;
    // Two blank images are equal as well, so this flag makes sure that something was drawn where
    // it should be.
    bool lights; // some pixel inside the update rectangle is lit
};

void PrintTo(const PartialDrawCase& c, std::ostream* os)
{
    *os << c.name;
}

// Must be defined before kPartialDraws, which copies it.
const VSTGUI::CLineStyle kSquareEnds(VSTGUI::CLineStyle::kLineCapSquare, VSTGUI::CLineStyle::kLineJoinMiter);

// The rectangles test the reach of the stroke beyond its points. A 3-pixel line at y = 150 covers
// 148.5 to 151.5, so it still enters a rectangle that starts at 151. A square end of a 4-pixel
// line goes 2 pixels past y = 190, to 192, and so enters one that starts at 191.
const PartialDrawCase kPartialDraws[] = {
    {"InsideTheZigzag", 1, CLineStyle(), VGuiRect(60, 80, 80, 100), true},
    {"HairlineInsideTheZigzag", 0, CLineStyle(), VGuiRect(100, 60, 120, 80), true},
    {"DashedInsideTheZigzag", 2, dashed(), VGuiRect(60, 90, 90, 110), true},
    // The lowest row of a 3-pixel stroke whose line lies above the rectangle.
    {"BelowAWideLine", 3, CLineStyle(), VGuiRect(40, 151, 60, 170), true},
    // Only the square end reaches below the vertical run's last point.
    {"BeyondASquareEnd", 4, kSquareEnds, VGuiRect(180, 191, 200, 200), true},
    {"AwayFromTheCurve", 1, CLineStyle(), VGuiRect(150, 20, 170, 40), false},
};

class PolylinePartialDraw : public GfxTest, public ::testing::WithParamInterface<PartialDrawCase>
{
};

// Drawn under an update rectangle with the clip on it (as a graph redraws a
// dirty rectangle), the polyline lights the same pixels as when it is drawn
// whole under the same clip, and hands fewer segments to the context.
TEST_P(PolylinePartialDraw, LightsThePixelsOfAWholeDraw)
{
    const PartialDrawCase& c = GetParam();
    const std::vector<VGuiPoint> points = denseCurve();
    const VGuiGfxPolyline polyline(points.data(), static_cast<int>(points.size()), kFrame, kFill, c.style, c.width);
    const VGuiRect everything(0, 0, 220, 220);

    VSTGUI::COffscreenContext* whole = vstgui_standin::createImageContext(220, 220);
    VSTGUI::COffscreenContext* partial = vstgui_standin::createImageContext(220, 220);
    ASSERT_TRUE(whole && partial);
    // Both images need the same clip. Without it the whole draw would light pixels outside the
    // update rectangle that the partial draw may leave out.
    whole->setClipRect(c.update.toCRect());
    partial->setClipRect(c.update.toCRect());
    polyline.draw(whole, everything);
    polyline.draw(partial, c.update);

    int differing = 0;
    int lit = 0;
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 220; ++x)
        {
            const VSTGUI::CColor a = vstgui_standin::pixelAt(whole, x, y);
            const VSTGUI::CColor b = vstgui_standin::pixelAt(partial, x, y);
            differing += a != b;
            // Counts pixels of the partial draw that are not fully transparent.
            lit += b.alpha != 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(lit > 0, c.lights) << lit << " pixels lit";

    // The images show which pixels result, but not how much work was done; the recording context
    // counts the segments handed on.
    polyline.draw(context, c.update);
    const int handedOn = context->count("lineTo");
    context->clear();
    polyline.draw(context, everything);
    EXPECT_EQ(context->count("lineTo"), polyline.pointCount() - 1);
    // 404 points allow at most 100 segments here, against 403 for the whole curve. A draw that
    // skipped nothing would pass the pixel comparison and fail at this line.
    EXPECT_LT(handedOn, polyline.pointCount() / 4);
    whole->forget();
    partial->forget();
}

INSTANTIATE_TEST_SUITE_P(UpdateRectangles, PolylinePartialDraw, ::testing::ValuesIn(kPartialDraws),
                         [](const ::testing::TestParamInfo<PartialDrawCase>& info) { return info.param.name; });

// The segments handed on under a partial update: those near the rectangle,
// each run starting with a move of the pen.
TEST_F(GfxTest, PolylineUnderAPartialUpdateMovesThePenToEachRunNearIt)
{
    // A top run at y = 0 to the right, a link down at x = 30 and a bottom run at y = 40 back to
    // the left.
    const VGuiPoint points[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 40}, {20, 40}, {10, 40}, {0, 40}};
    const VGuiGfxPolyline polyline(points, 8, kFrame, kFill, CLineStyle(), 1);
    // Across x = 10, where two segments of the top run and two of the
    // bottom run meet; the stroke's reach (1.7 pixels for one pixel) is
    // short of the segments beyond x = 20.
    context->setRecordState(false);
    // With its reach of 1.7 the stroke matters between x = 7.3 and 12.7, which touches the
    // segments 0-10 and 10-20 of each run. The segments beyond x = 20 and the link at x = 30 are
    // skipped. The pen must then move to (20, 40), or a false line would be drawn there from (20,
    // 0).
    polyline.draw(context, VGuiRect(9, -5, 11, 45));
    EXPECT_EQ(context->texts(), (std::vector<std::string>{"moveTo(0,0)", "lineTo(10,0)", "lineTo(20,0)",
                                                          "moveTo(20,40)", "lineTo(10,40)", "lineTo(0,40)"}));
}

TEST_F(GfxTest, ShapesWithoutPathsFromTheContextDrawNothingOfThem)
{
    NoPathContext* noPaths = NoPathContext::create();
    VGuiGfxRoundRectangle round(VGuiRect(10, 20, 30, 40), 4, kFrame, kFill, dashed(), 2);
    round.draw(noPaths, VGuiRect(0, 0, 100, 100));
    // The state calls come before the attempt to make the path, so they are recorded all the same;
    // just the drawGraphicsPath call is absent.
    EXPECT_EQ(noPaths->texts(), (std::vector<std::string>{kStyle, kWidth, kFrameSet, kFillSet}));
    noPaths->forget();
}

} // namespace
} // namespace vgui_gfx_test
