// Buttons, button groups and frame borders against the recording context:
// the pointer-state machine, the shades and gradients of the face, the rims,
// the bitmap's place, the trapezoids of the four frame sides, and copies.
#include "vguigfxbutton.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "vstgui/standin.h"
#include "vstgui/testing/recordingdrawcontext.h"

using vstgui_standin::RecordingDrawContext;

#include "vgui_printers.h"

namespace {

// This is larger than the extents drawn in these tests, so a draw with it is never culled and a
// missing record has some other cause.
const VGuiRect kEverywhere(-10000, -10000, 10000, 10000);

// With equal channels the saturation is 0, so a shade of a grey is again a grey and its level can
// be compared directly with the lightness expected. Alpha is fixed at 255.
VGuiColour grey(uint8_t level)
{
    return VGuiColour(level, level, level, 255);
}

// A context whose paths cannot be made, or whose paths make no gradients.
class NullGradientPath : public VSTGUI::CGraphicsPath
{
public:
    VSTGUI::CGradient* createGradient(double, double, const VSTGUI::CColor&, const VSTGUI::CColor&) override
    {
        return nullptr;
    }
};

class FailingContext : public RecordingDrawContext
{
public:
    // With makesPaths false, createGraphicsPath returns null. With it true, a path is made but its
    // createGradient returns null. The two failures come one after the other in a face fill, so
    // each needs its own run.
    explicit FailingContext(bool makesPaths) : RecordingDrawContext(VSTGUI::CRect(0, 0, 500, 400)), makesPaths(makesPaths)
    {
    }
    VSTGUI::CGraphicsPath* createGraphicsPath() override { return makesPaths ? new NullGradientPath : nullptr; }

private:
    bool makesPaths;
};

// The path inside the first brackets of a record, "R 1,1,39,10".
std::string pathOf(const RecordingDrawContext::Record& r)
{
    // Takes the text between the first '[' and the first ']'. It is meant for fill records; a
    // record with no brackets comes back whole, because npos + 1 wraps round to 0.
    const size_t open = r.text.find('[');
    const size_t close = r.text.find(']');
    return r.text.substr(open + 1, close - open - 1);
}

// Each test draws through draw() and then reads the records back by kind, by colour or as whole
// texts. SetUp and TearDown bracket the test with a count of live drawing objects, so a test must
// release the bitmaps and contexts it makes itself before it returns.
class Bevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counted before the context is made, so that the context is not part of the baseline and
        // has to be gone again in TearDown.
        before = vstgui_standin::liveObjects();
        ctx = RecordingDrawContext::create();
    }
    void TearDown() override
    {
        // The fixture's own reference goes first; otherwise the context would be counted as a leak
        // in the comparison that follows.
        ctx->forget();
        EXPECT_EQ(vstgui_standin::liveObjects(), before) << "drawing objects left alive";
    }

    void draw(const VGuiGfxObject& object, const VGuiRect& update = kEverywhere)
    {
        // Dropping the earlier records lets a test draw several times and still compare exact
        // counts and texts for the latest draw alone.
        ctx->clear();
        object.draw(ctx, update);
    }
    std::vector<RecordingDrawContext::Record> records(const std::string& kind) const
    {
        // The matching records are copied out in drawing order, so they stay usable after the next
        // draw() clears the context.
        std::vector<RecordingDrawContext::Record> out;
        for (const auto& r : ctx->records())
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }
    // The two stops of each gradient fill, in order.
    std::vector<VGuiColour> gradientColours() const
    {
        std::vector<VGuiColour> out;
        for (const auto& r : records("fillLinearGradient")) {
            // The numbers leave out the path and start at the first stop: 0 is its offset, 1 to 4
            // its colour, 5 the second offset, 6 to 9 the second colour, 10 and 11 the start
            // point, 12 and 13 the end point.
            const std::vector<double>& n = r.numbers;
            out.push_back(VGuiColour(n[1], n[2], n[3], n[4]));
            out.push_back(VGuiColour(n[6], n[7], n[8], n[9]));
        }
        return out;
    }
    // The frame colour each stroked polygon was drawn in.
    std::vector<VGuiColour> strokeColours() const
    {
        std::vector<VGuiColour> out;
        // A drawPolygon record does not carry its colour, so the walk goes over the records of
        // every kind and remembers the last setFrameColor. With 220 set, a polygon, 100 set and
        // another polygon, the result is 220, then 100.
        VGuiColour frame;
        for (const auto& r : ctx->records()) {
            if (r.kind == "setFrameColor")
                frame = VGuiColour(r.numbers[0], r.numbers[1], r.numbers[2], r.numbers[3]);
            else if (r.kind == "drawPolygon")
                out.push_back(frame);
        }
        return out;
    }

    RecordingDrawContext* ctx {nullptr};
    int before {0};
};

// One button goes through the whole table, so each row starts from the hover and pressed flags the
// row before it left. Adding or moving a row changes what the later ones must expect.
TEST_F(Bevel, ButtonStateSequence)
{
    struct Step
    {
        // Held as an int so that the table can also carry 5 and -1, which are not among the named
        // states; the cast is made at the call.
        int state;
        VGuiPoint point;
        // A change has to add the button to this rectangle, not replace it: (0, 0, 5, 5) joined
        // with (10, 10, 50, 30) is (0, 0, 50, 30). An empty rectangle adds nothing, so the result
        // is then the button's extent alone, without reaching to the origin.
        VGuiRect invalidBefore;
        bool result;
        bool hover;
        bool pressed;
        VGuiRect invalidAfter;
    };
    const VGuiRect extent(10, 10, 50, 30);
    const VGuiRect other(0, 0, 5, 5);
    const Step steps[] = {
        // Hover inside a released button that is not hovered.
        {kGfxStateHover, VGuiPoint(20, 20), VGuiRect(), true, true, false, extent},
        // Nothing changes at the same point; invalid stays as it was.
        {kGfxStateHover, VGuiPoint(20, 20), other, false, true, false, other},
        // Press inside; invalid grows by the button.
        {kGfxStatePress, VGuiPoint(20, 20), other, true, true, true, VGuiRect(0, 0, 50, 30)},
        // Release outside clears both.
        {kGfxStateRelease, VGuiPoint(100, 100), VGuiRect(), true, false, false, extent},
        // Leave on a button that is not hovered.
        {kGfxStateLeave, VGuiPoint(20, 20), VGuiRect(), false, false, false, VGuiRect()},
        // The left and top edges belong to the button, the right and bottom
        // ones do not.
        {kGfxStateHover, VGuiPoint(50, 20), VGuiRect(), false, false, false, VGuiRect()},
        {kGfxStateHover, VGuiPoint(10, 10), VGuiRect(), true, true, false, extent},
        {kGfxStateLeave, VGuiPoint(10, 10), VGuiRect(), true, false, false, extent},
        // Press outside: nothing to change.
        {kGfxStatePress, VGuiPoint(20, 30), VGuiRect(), false, false, false, VGuiRect()},
        {kGfxStatePress, VGuiPoint(49.5, 29.5), VGuiRect(), true, true, true, extent},
        // Other states change nothing.
        {kGfxStateNone, VGuiPoint(100, 100), VGuiRect(), false, true, true, VGuiRect()},
        {5, VGuiPoint(100, 100), VGuiRect(), false, true, true, VGuiRect()},
        {-1, VGuiPoint(20, 20), VGuiRect(), false, true, true, VGuiRect()},
        // Release inside keeps hover.
        {kGfxStateRelease, VGuiPoint(20, 20), VGuiRect(), true, true, false, extent},
    };
    // The first flag is pressed and the second is hover, the reverse of the order in which the
    // test tables list them. Both start false here, which the first step relies on.
    VGuiGfxButton button(extent, grey(100), grey(200), false, false, nullptr);
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        VGuiRect invalid = s.invalidBefore;
        // The return value and the rectangle go together: in the rows that return false, invalid
        // must come back exactly as it went in.
        EXPECT_EQ(button.state(static_cast<VGuiGfxState>(s.state), s.point, invalid), s.result);
        EXPECT_EQ(button.hover(), s.hover);
        EXPECT_EQ(button.pressed(), s.pressed);
        EXPECT_EQ(invalid, s.invalidAfter);
    }
}

TEST_F(Bevel, ButtonDrawsFaceRimsAndBitmap)
{
    // The new bitmap holds one reference, owned by the test. The forget() at the end gives that up
    // while the button still holds its own, which goes when the button leaves scope, before
    // TearDown counts.
    auto* bitmap = new VSTGUI::CBitmap(16, 16);
    // The button is hovered, so its shades come from the fill grey 200 and the frame grey 90 must
    // not show up in any record.
    VGuiGfxButton button(VGuiRect(0, 0, 40, 20), grey(90), grey(200), false, true, bitmap);
    draw(button);
    // The order matters as well as the values: face first, then the light inner rim, the dark
    // outer rim and the bitmap on top. The face is inset by 1 on each side, while its gradients
    // run from the edges of the full extent. The bitmap starts at (40 - 16) / 2 + 0.5 = 12.5
    // across and (20 - 16) / 2 + 0.5 = 2.5 down.
    const std::vector<std::string> expected = {
        "setLineStyle(0,0,0,[])",
        "setLineWidth(0)",
        "setFillColor(0,0,0,0)",
        "setFrameColor(0,0,0,0)",
        "fillLinearGradient([R 1,1,39,10],0:200,200,200,255,1:180,180,180,255,0,0,0,10,nonZero,null)",
        "fillLinearGradient([R 1,10,39,19],0:154,154,154,255,1:180,180,180,255,40,10,40,20,nonZero,null)",
        "setFillColor(0,0,0,0)",
        "setFrameColor(220,220,220,255)",
        "drawPolygon(2,1;38,1;39,2;39,18;38,19;2,19;1,18;1,2;2,1,kDrawStroked)",
        "setFrameColor(100,100,100,255)",
        "drawPolygon(2,0;38,0;40,2;40,18;38,20;2,20;0,18;0,2;2,0,kDrawStroked)",
        "drawBitmap(16x16,12.5,2.5,28.5,18.5,0,0,1)",
    };
    EXPECT_EQ(ctx->texts(), expected);
    bitmap->forget();
}

TEST_F(Bevel, ShadesComeFromTheLightnessInIntegerSteps)
{
    struct Case
    {
        const char* name;
        VGuiColour frame;
        VGuiColour fill;
        bool hover;
        bool pressed;
        int light, dark, top, middle, low;
    };
    // The rows agree with 110, 50, 100, 90 and 77 per cent of a base level, cut to whole numbers
    // and held at 255. The base is the fill when hovered and the frame otherwise, and pressing
    // lowers it to 90 per cent first. Hovered and pressed at 200 gives base 180, then 198, 90,
    // 180, 162 and 138, the last from 138.6.
    const Case cases[] = {
        {"hovered, 200", grey(90), grey(200), true, false, 220, 100, 200, 180, 154},
        {"hovered and pressed, 200", grey(90), grey(200), true, true, 198, 90, 180, 162, 138},
        {"light clamped, 240", grey(90), grey(240), true, false, 255, 120, 240, 216, 184},
        {"white", grey(90), grey(255), true, false, 255, 127, 255, 229, 196},
        {"black", grey(90), grey(0), true, false, 0, 0, 0, 0, 0},
        {"at rest, the frame colour", grey(200), grey(50), false, false, 220, 100, 200, 180, 154},
        {"pressed at rest", grey(200), grey(50), false, true, 198, 90, 180, 162, 138},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VGuiGfxButton button(VGuiRect(0, 0, 40, 20), c.frame, c.fill, c.pressed, c.hover, nullptr);
        draw(button);
        const std::vector<VGuiColour> stops = gradientColours();
        const std::vector<VGuiColour> strokes = strokeColours();
        // These have to be assertions that stop the test, since the lines below index into both
        // vectors.
        ASSERT_EQ(stops.size(), 4u);
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_EQ(stops[0], grey(c.top));
        EXPECT_EQ(stops[1], grey(c.middle));
        // The second half starts darker than the first one ends and climbs back to the same middle
        // shade. For 200 the face goes 200 to 180, jumps to 154 at the centre line and returns to
        // 180.
        EXPECT_EQ(stops[2], grey(c.low));
        EXPECT_EQ(stops[3], grey(c.middle));
        EXPECT_EQ(strokes[0], grey(c.light));
        EXPECT_EQ(strokes[1], grey(c.dark));
    }

    // A coloured base keeps its hue and saturation in every shade.
    const VGuiColour blue(40, 120, 200, 255);
    // The lightness is (200 + 40) / 2 = 120, halfway between the largest and smallest channel. The
    // shades expected below are worked out from it, so the test stops if it differs.
    const VGuiHls hls = blue.toHLS();
    ASSERT_EQ(hls.lightness, 120);
    // The expected colours go through the same conversion as the drawn ones, so its rounding
    // cannot cause a mismatch. A fresh VGuiHls is built each time because toRGB may rewrite the
    // hue it holds.
    auto shade = [&](int lightness) { return VGuiHls(hls.hue, lightness, hls.saturation).toRGB(255); };
    VGuiGfxButton button(VGuiRect(0, 0, 40, 20), grey(0), blue, false, true, nullptr);
    draw(button);
    const std::vector<VGuiColour> stops = gradientColours();
    const std::vector<VGuiColour> strokes = strokeColours();
    ASSERT_EQ(stops.size(), 4u);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(stops[0], shade(120));
    EXPECT_EQ(stops[1], shade(108));
    // 77 per cent of 120 is 92.4, cut to 92. The rims follow in the same way, 132 and 60.
    EXPECT_EQ(stops[2], shade(92));
    EXPECT_EQ(strokes[0], shade(132));
    EXPECT_EQ(strokes[1], shade(60));
    // Guards against the comparisons above holding only because both sides had turned grey.
    EXPECT_NE(strokes[0].r, strokes[0].b);
}

TEST_F(Bevel, FaceShadesAlongTheLongerSide)
{
    struct Case
    {
        const char* name;
        VGuiRect extent;
        const char* firstPath;
        VGuiPoint firstFrom, firstTo;
        const char* secondPath;
        VGuiPoint secondFrom, secondTo;
    };
    // The face is split in two across its shorter dimension, and a square counts as wide: from 10
    // to 40 it splits at y = 25. Each gradient's two points differ in one coordinate only, so the
    // shade changes straight across the half. The second gradient is placed at the far edge, which
    // does not alter the shading.
    const Case cases[] = {
        {"wide", VGuiRect(0, 0, 100, 20), "R 1,1,99,10", VGuiPoint(0, 0), VGuiPoint(0, 10), "R 1,10,99,19",
         VGuiPoint(100, 10), VGuiPoint(100, 20)},
        {"tall", VGuiRect(0, 0, 20, 100), "R 1,1,10,99", VGuiPoint(0, 0), VGuiPoint(10, 0), "R 10,1,19,99",
         VGuiPoint(10, 100), VGuiPoint(20, 100)},
        {"square", VGuiRect(10, 10, 40, 40), "R 11,11,39,25", VGuiPoint(10, 10), VGuiPoint(10, 25),
         "R 11,25,39,39", VGuiPoint(40, 25), VGuiPoint(40, 40)},
        // The halves are real halves.
        {"odd wide", VGuiRect(0, 0, 41, 21), "R 1,1,40,10.5", VGuiPoint(0, 0), VGuiPoint(0, 10.5),
         "R 1,10.5,40,20", VGuiPoint(41, 10.5), VGuiPoint(41, 21)},
        {"odd tall", VGuiRect(0, 0, 21, 41), "R 1,1,10.5,40", VGuiPoint(0, 0), VGuiPoint(10.5, 0),
         "R 10.5,1,20,40", VGuiPoint(10.5, 41), VGuiPoint(21, 41)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VGuiGfxButton button(c.extent, grey(100), grey(200), false, false, nullptr);
        draw(button);
        const auto fills = records("fillLinearGradient");
        ASSERT_EQ(fills.size(), 2u);
        const std::vector<double>& a = fills[0].numbers;
        const std::vector<double>& b = fills[1].numbers;
        EXPECT_EQ(pathOf(fills[0]), c.firstPath);
        EXPECT_EQ(VGuiPoint(a[10], a[11]), c.firstFrom);
        EXPECT_EQ(VGuiPoint(a[12], a[13]), c.firstTo);
        EXPECT_EQ(pathOf(fills[1]), c.secondPath);
        EXPECT_EQ(VGuiPoint(b[10], b[11]), c.secondFrom);
        EXPECT_EQ(VGuiPoint(b[12], b[13]), c.secondTo);
    }
}

TEST_F(Bevel, ButtonsDrawOnlyWhenLargeEnoughAndInTheUpdate)
{
    struct Case
    {
        const char* name;
        VGuiRect extent;
        VGuiRect update;
        bool draws;
    };
    // Both sides must be more than 2, so 3 by 3 is the smallest that draws. Culling is looser than
    // the hit test: the right edge is outside for the pointer, yet an update rectangle that meets
    // it along x = 40 still draws. Meeting at the single point (40, 20) is not enough.
    const Case cases[] = {
        {"2 wide", VGuiRect(0, 0, 2, 20), kEverywhere, false},
        {"2 high", VGuiRect(0, 0, 20, 2), kEverywhere, false},
        {"3 by 3", VGuiRect(0, 0, 3, 3), kEverywhere, true},
        {"given reversed", VGuiRect(40, 20, 0, 0), kEverywhere, true},
        {"apart", VGuiRect(0, 0, 40, 20), VGuiRect(100, 100, 200, 200), false},
        {"touching an edge", VGuiRect(0, 0, 40, 20), VGuiRect(40, 0, 50, 20), true},
        {"sharing a corner", VGuiRect(0, 0, 40, 20), VGuiRect(40, 20, 50, 30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VGuiGfxButton button(c.extent, grey(100), grey(200), false, false, nullptr);
        draw(button, c.update);
        // Two polygons, the inner and the outer rim, stand for a button that was drawn.
        EXPECT_EQ(ctx->count("drawPolygon"), c.draws ? 2 : 0);
    }
    // The rectangle is normalised.
    VGuiGfxButton reversed(VGuiRect(40, 20, 0, 0), grey(100), grey(200), false, false, nullptr);
    EXPECT_EQ(reversed.extent(), VGuiRect(0, 0, 40, 20));
    EXPECT_EQ(reversed.margin(), 0);
    EXPECT_EQ(reversed.lineWidth(), 0);
    // A null context draws nothing.
    reversed.draw(nullptr, kEverywhere);
}

TEST_F(Bevel, BitmapIsCentredAndShared)
{
    // An odd size in an odd extent: (41 - 15) / 2 = 13 across and (21 - 9) / 2 = 6 down. Added to
    // the corner (10, 10) with the half pixel, that gives 23.5 and 16.5.
    auto* bitmap = new VSTGUI::CBitmap(15, 9);
    {
        VGuiGfxButton button(VGuiRect(10, 10, 51, 31), grey(100), grey(200), false, false, bitmap);
        EXPECT_EQ(bitmap->getNbReference(), 2);
        draw(button);
        EXPECT_EQ(ctx->texts("drawBitmap"), std::vector<std::string>({"drawBitmap(15x9,23.5,16.5,38.5,25.5,0,0,1)"}));

        std::unique_ptr<VGuiGfxObject> copy(button.copy());
        // One reference each for the test, the button and its copy. A copy shares the bitmap
        // instead of duplicating it, and the inner scope ends before the count is expected to be
        // back at 1.
        EXPECT_EQ(bitmap->getNbReference(), 3);
        EXPECT_EQ(static_cast<VGuiGfxButton*>(copy.get())->bitmap(), bitmap);
        VGuiGfxButton constructed(button);
        EXPECT_EQ(bitmap->getNbReference(), 4);
    }
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();

    // Without a bitmap, none is drawn.
    VGuiGfxButton plain(VGuiRect(10, 10, 51, 31), grey(100), grey(200), false, false, nullptr);
    draw(plain);
    EXPECT_EQ(ctx->count("drawBitmap"), 0);
}

TEST_F(Bevel, CopiedButtonKeepsItsState)
{
    VGuiGfxButton button(VGuiRect(10, 10, 50, 30), grey(100), grey(200), false, false, nullptr);
    VGuiRect invalid;
    // The button was built with both flags false, so true flags in the copy can only come from the
    // state it had when copied.
    button.state(kGfxStatePress, VGuiPoint(20, 20), invalid);
    std::unique_ptr<VGuiGfxObject> object(button.copy());
    // copy() returns the base type, and the cast shows that the object behind it is still a
    // button. The unique_ptr owns it; this pointer only borrows it.
    auto* copy = dynamic_cast<VGuiGfxButton*>(object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->pressed());
    EXPECT_TRUE(copy->hover());
    EXPECT_EQ(copy->extent(), button.extent());
    EXPECT_EQ(copy->frameColour(), grey(100));
    EXPECT_EQ(copy->fillColour(), grey(200));
    // The two are independent.
    copy->state(kGfxStateRelease, VGuiPoint(100, 100), invalid);
    EXPECT_TRUE(button.pressed());
}

TEST_F(Bevel, DrawingSurvivesMissingPathsAndGradients)
{
    for (bool makesPaths : {false, true}) {
        SCOPED_TRACE(makesPaths ? "paths without gradients" : "no paths");
        // Made by hand instead of in the fixture, so each pass has to end with forget(), or
        // TearDown finds a live context.
        auto* failing = new FailingContext(makesPaths);
        VGuiGfxButton button(VGuiRect(0, 0, 40, 20), grey(100), grey(200), false, false, nullptr);
        button.draw(failing, kEverywhere);
        EXPECT_EQ(failing->count("fillLinearGradient"), 0);
        // The rims are stroked without a path or gradient, so they must still appear when the face
        // cannot be filled.
        EXPECT_EQ(failing->count("drawPolygon"), 2);
        VGuiGfxFrameBorder border(VGuiRect(10, 10, 110, 60), 4, VGuiColour(0, 0, 0, 0), grey(100), 0);
        failing->clear();
        border.draw(failing, kEverywhere);
        // A border consists only of its gradient fill, so without one it must leave no record at
        // all, not even a change of colour or line style.
        EXPECT_TRUE(failing->texts().empty());
        failing->forget();
    }
}

// Sides 0 to 3 are left, top, right and bottom. Each is a trapezoid between an edge of the
// rectangle and the same edge pushed out by the width, with slanted ends that it shares with its
// neighbours: side 0 ends (6, 6), (10, 10) and side 1 begins (10, 10), (6, 6).
TEST_F(Bevel, FrameBorderSides)
{
    struct Case
    {
        int side;
        // Corners 0 and 3 lie on the rectangle, 1 and 2 on the outer edge, and 4 repeats 0 to
        // close the outline.
        std::array<VGuiPoint, 5> corners;
        VGuiRect extent;
        // Points from the inner edge outwards and is as long as the border is wide. For side 0 the
        // gradient runs from (10, 60) to (6, 60).
        VGuiPoint vector;
        const char* path;
    };
    // Rectangle (10, 10, 110, 60), width 4.
    const Case cases[] = {
        {0,
         {VGuiPoint(10, 60), VGuiPoint(6, 64), VGuiPoint(6, 6), VGuiPoint(10, 10), VGuiPoint(10, 60)},
         VGuiRect(6, 6, 10, 64), VGuiPoint(-4, 0), "M 10,60 L 6,64 L 6,6 L 10,10 L 10,60 Z"},
        {1,
         {VGuiPoint(10, 10), VGuiPoint(6, 6), VGuiPoint(114, 6), VGuiPoint(110, 10), VGuiPoint(10, 10)},
         VGuiRect(6, 6, 114, 10), VGuiPoint(0, -4), "M 10,10 L 6,6 L 114,6 L 110,10 L 10,10 Z"},
        {2,
         {VGuiPoint(110, 10), VGuiPoint(114, 6), VGuiPoint(114, 64), VGuiPoint(110, 60), VGuiPoint(110, 10)},
         VGuiRect(110, 6, 114, 64), VGuiPoint(4, 0), "M 110,10 L 114,6 L 114,64 L 110,60 L 110,10 Z"},
        {3,
         {VGuiPoint(110, 60), VGuiPoint(114, 64), VGuiPoint(6, 64), VGuiPoint(10, 60), VGuiPoint(110, 60)},
         VGuiRect(6, 60, 114, 64), VGuiPoint(0, 4), "M 110,60 L 114,64 L 6,64 L 10,60 L 110,60 Z"},
    };
    // Same colour as the inner one but with alpha 0, so the border fades out away from the
    // rectangle.
    const VGuiColour outer(40, 80, 160, 0);
    const VGuiColour inner(40, 80, 160, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        VGuiGfxFrameBorder border(VGuiRect(10, 10, 110, 60), 4, outer, inner, c.side);
        EXPECT_EQ(border.corners(), c.corners);
        EXPECT_EQ(border.extent(), c.extent);
        EXPECT_EQ(border.gradientVector(), c.vector);
        EXPECT_EQ(border.outerColour(), outer);
        EXPECT_EQ(border.innerColour(), inner);
        draw(border);
        const auto fills = records("fillLinearGradient");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(pathOf(fills[0]), c.path);
        const std::vector<double>& n = fills[0].numbers;
        EXPECT_EQ(VGuiColour(n[1], n[2], n[3], n[4]), inner);
        EXPECT_EQ(VGuiColour(n[6], n[7], n[8], n[9]), outer);
        EXPECT_EQ(VGuiPoint(n[10], n[11]), c.corners[0]);
        EXPECT_EQ(VGuiPoint(n[12], n[13]), c.corners[0] + c.vector);
        EXPECT_NE(fills[0].text.find("nonZero,null"), std::string::npos);
        // Apart from the update rectangle nothing is drawn.
        draw(border, VGuiRect(200, 200, 300, 300));
        EXPECT_TRUE(ctx->texts().empty());

        // Another side leaves the layout alone.
        border.init(VGuiRect(0, 0, 1, 1), 9, 4);
        EXPECT_EQ(border.corners(), c.corners);
        EXPECT_EQ(border.extent(), c.extent);
        EXPECT_EQ(border.gradientVector(), c.vector);
    }

    // Built for side 4: nothing laid out, nothing drawn.
    VGuiGfxFrameBorder none(VGuiRect(10, 10, 110, 60), 4, outer, inner, 4);
    EXPECT_EQ(none.extent(), VGuiRect());
    EXPECT_EQ(none.gradientVector(), VGuiPoint());
    // The corner array always has five entries; with no side laid out they stay at the default
    // point.
    for (const VGuiPoint& p : none.corners())
        EXPECT_EQ(p, VGuiPoint());
    draw(none);
    EXPECT_TRUE(ctx->texts().empty());
    // init lays it out later.
    none.init(VGuiRect(10, 10, 110, 60), 4, 1);
    EXPECT_EQ(none.extent(), VGuiRect(6, 6, 114, 10));
}

TEST_F(Bevel, FrameBorderMovesWithItsCornersAndCopies)
{
    const VGuiColour outer(40, 80, 160, 0);
    const VGuiColour inner(40, 80, 160, 255);
    VGuiGfxFrameBorder border(VGuiRect(10, 10, 110, 60), 4, outer, inner, 0);
    // The extent (6, 6, 10, 64) and the five corners shift by (3, -2) together. Corner 4 has to
    // move with corner 0 or the outline would no longer close, while the gradient vector is a
    // direction and stays as it is.
    border.moveBy(VGuiPoint(3, -2));
    EXPECT_EQ(border.extent(), VGuiRect(9, 4, 13, 62));
    EXPECT_EQ(border.corners()[0], VGuiPoint(13, 58));
    EXPECT_EQ(border.corners()[2], VGuiPoint(9, 4));
    EXPECT_EQ(border.corners()[4], VGuiPoint(13, 58));
    EXPECT_EQ(border.gradientVector(), VGuiPoint(-4, 0));
    draw(border);
    const auto fills = records("fillLinearGradient");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(pathOf(fills[0]), "M 13,58 L 9,62 L 9,4 L 13,8 L 13,58 Z");

    std::unique_ptr<VGuiGfxObject> object(border.copy());
    auto* copy = dynamic_cast<VGuiGfxFrameBorder*>(object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->corners(), border.corners());
    EXPECT_EQ(copy->extent(), border.extent());
    EXPECT_EQ(copy->gradientVector(), border.gradientVector());
    EXPECT_EQ(copy->outerColour(), outer);
    EXPECT_EQ(copy->innerColour(), inner);

    // A negative width still gives a normalised extent.
    VGuiGfxFrameBorder inward(VGuiRect(10, 10, 110, 60), -4, outer, inner, 0);
    // Pushing out by -4 brings the outer corners to x = 14 with y = 14 and 56. The height comes
    // from those two, and the width spans 10 to 14, put in order so that left is less than right.
    EXPECT_EQ(inward.extent(), VGuiRect(10, 14, 14, 56));
}

class ButtonGroup : public Bevel
{
protected:
    void SetUp() override
    {
        // The base comes first, so that the object count and the context exist before the group is
        // built.
        Bevel::SetUp();
        group.reset(new VGuiGfxButtonGroup);
        group->buttons().append(new VGuiGfxButton(VGuiRect(0, 0, 20, 10), grey(100), grey(200), false, false, nullptr));
        group->buttons().append(new VGuiGfxButton(VGuiRect(30, 0, 50, 10), grey(100), grey(200), false, false, nullptr));
    }
    void TearDown() override
    {
        // The group must go before the base compares the counts. As a fixture member it would
        // otherwise live on until after TearDown.
        group.reset();
        Bevel::TearDown();
    }
    std::vector<VGuiGfxButton*> buttonsOf(const VGuiGfxButtonGroup& g) const
    {
        std::vector<VGuiGfxButton*> out;
        VGuiGfxObjectListIter it(g.buttons().children());
        // The pointers come in the order the buttons were appended and are valid only while the
        // group lives. A child of another type would give a null entry, so this is used only on
        // groups that hold nothing but buttons.
        for (VGuiGfxObject* child = it.first(); child; child = it.next())
            out.push_back(dynamic_cast<VGuiGfxButton*>(child));
        return out;
    }

    std::unique_ptr<VGuiGfxButtonGroup> group;
};

TEST_F(ButtonGroup, SharedStateOverTheUnionOfTheButtons)
{
    struct Step
    {
        int state;
        VGuiPoint point;
        bool result;
        bool hover;
        bool pressed;
    };
    // The union of (0, 0, 20, 10) and (30, 0, 50, 10). It is both the area tested for a hit and
    // the area to redraw, so the gap from 20 to 30 counts as inside.
    const VGuiRect both(0, 0, 50, 10);
    const Step steps[] = {
        // Over the first button: both light up.
        {kGfxStateHover, VGuiPoint(10, 5), true, true, false},
        // Between them, inside their union: still both.
        {kGfxStateHover, VGuiPoint(25, 5), false, true, false},
        {kGfxStateHover, VGuiPoint(60, 5), true, false, false},
        {kGfxStatePress, VGuiPoint(25, 5), true, true, true},
        {kGfxStateRelease, VGuiPoint(49.9, 9.9), true, true, false},
        {kGfxStateRelease, VGuiPoint(50, 5), true, false, false},
        {kGfxStateLeave, VGuiPoint(10, 5), false, false, false},
        {kGfxStateNone, VGuiPoint(10, 5), false, false, false},
        {5, VGuiPoint(10, 5), false, false, false},
    };
    // The group's own extent is never set; the buttons group's is the union.
    EXPECT_EQ(group->extent(), VGuiRect());
    EXPECT_EQ(group->buttons().extent(), both);
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        // Starts empty for each step, so what it holds afterwards comes from this step alone.
        VGuiRect invalid;
        EXPECT_EQ(group->state(static_cast<VGuiGfxState>(s.state), s.point, invalid), s.result);
        for (VGuiGfxButton* b : buttonsOf(*group)) {
            EXPECT_EQ(b->hover(), s.hover);
            EXPECT_EQ(b->pressed(), s.pressed);
        }
        EXPECT_EQ(invalid, s.result ? both : VGuiRect());
    }

    // Without buttons nothing is ever hit.
    VGuiGfxButtonGroup empty;
    VGuiRect invalid;
    // The right and bottom edges are outside, so an empty rectangle contains no point, not even
    // its own corner (0, 0).
    EXPECT_FALSE(empty.state(kGfxStateHover, VGuiPoint(0, 0), invalid));
    EXPECT_EQ(invalid, VGuiRect());
}

TEST_F(ButtonGroup, ChildrenThatAreNotButtonsAreLeftAlone)
{
    // Side 3 of this rectangle covers (-4, 30, 54, 34), below both buttons. If it were added to
    // the invalid area, the result would be larger than the union of the buttons.
    group->buttons().append(new VGuiGfxFrameBorder(VGuiRect(0, 20, 50, 30), 4, grey(0), grey(255), 3));
    VGuiRect invalid;
    EXPECT_TRUE(group->state(kGfxStateHover, VGuiPoint(10, 5), invalid));
    EXPECT_EQ(invalid, VGuiRect(0, 0, 50, 10));
}

TEST_F(ButtonGroup, DrawsEveryButton)
{
    draw(*group);
    EXPECT_EQ(ctx->count("drawPolygon"), 4);
    EXPECT_EQ(ctx->count("fillLinearGradient"), 4);
    // Each button culls itself.
    draw(*group, VGuiRect(35, 2, 40, 8));
    EXPECT_EQ(ctx->count("drawPolygon"), 2);
}

TEST_F(ButtonGroup, MoveByMovesTheButtons)
{
    group->moveBy(VGuiPoint(5, 5));
    const std::vector<VGuiGfxButton*> buttons = buttonsOf(*group);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->extent(), VGuiRect(5, 5, 25, 15));
    EXPECT_EQ(buttons[1]->extent(), VGuiRect(35, 5, 55, 15));
    EXPECT_EQ(group->buttons().extent(), VGuiRect(5, 5, 55, 15));
    EXPECT_EQ(group->extent(), VGuiRect());
    // The hit test follows the buttons.
    VGuiRect invalid;
    // The point (2, 2) was inside before the move and (54, 14) is inside only after it, so a union
    // left over from the old positions would fail both checks.
    EXPECT_FALSE(group->state(kGfxStateHover, VGuiPoint(2, 2), invalid));
    EXPECT_TRUE(group->state(kGfxStateHover, VGuiPoint(54, 14), invalid));
    EXPECT_EQ(invalid, VGuiRect(5, 5, 55, 15));
}

TEST_F(ButtonGroup, CopyHoldsCopiesOfTheButtons)
{
    VGuiRect invalid;
    // Both buttons are hovered before copying, so the copies can be seen to carry the state as
    // well as the place.
    group->state(kGfxStateHover, VGuiPoint(10, 5), invalid);
    std::unique_ptr<VGuiGfxObject> object(group->copy());
    auto* copy = dynamic_cast<VGuiGfxButtonGroup*>(object.get());
    ASSERT_NE(copy, nullptr);
    VGuiGfxButtonGroup constructed(*copy);

    // Kept only to compare addresses. After the reset these pointers dangle and must not be
    // followed. The copies were made while the originals were alive, so equal addresses would mean
    // shared buttons.
    const std::vector<VGuiGfxButton*> originals = buttonsOf(*group);
    // The copies outlive the original.
    group.reset();
    for (const VGuiGfxButtonGroup* g : {copy, &constructed}) {
        const std::vector<VGuiGfxButton*> copies = buttonsOf(*g);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0]->extent(), VGuiRect(0, 0, 20, 10));
        EXPECT_EQ(copies[1]->extent(), VGuiRect(30, 0, 50, 10));
        for (size_t i = 0; i < copies.size(); ++i) {
            EXPECT_NE(copies[i], originals[i]);
            EXPECT_TRUE(copies[i]->hover());
        }
        EXPECT_EQ(g->buttons().extent(), VGuiRect(0, 0, 50, 10));
    }
    // They are independent of each other.
    EXPECT_TRUE(copy->state(kGfxStateLeave, VGuiPoint(), invalid));
    EXPECT_TRUE(buttonsOf(constructed)[0]->hover());
    draw(*copy);
    EXPECT_EQ(ctx->count("drawPolygon"), 4);
}

} // namespace
