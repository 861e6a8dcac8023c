// One picture of the library's objects, drawn through the cairo offscreen
// into vgui_render.png in the test's working directory (the build tree),
// and probed at a few pixels whose places the objects themselves give.
//
// The picture is made of sheets, each in a band of its own: texts, buttons,
// frame borders, shapes. Every sheet builds its objects into the picture's group
// and keeps what its probes need; the whole group is drawn once, before the
// tests run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "vguigfxbutton.h"
#include "vguigfxshapes.h"
#include "vguigfxtext.h"
#include "vstgui/standin.h"

using VSTGUI::CColor;
using VSTGUI::COffscreenContext;
using vstgui_standin::pixelAt;

namespace {

constexpr double kWidth = 400;
constexpr double kHeight = 400;

// The bands of the sheets, top to bottom.
constexpr VGuiRect kTextBand(0, 0, 400, 60);
constexpr VGuiRect kButtonBand(0, 60, 400, 130);
constexpr VGuiRect kBorderBand(0, 130, 400, 260);
constexpr VGuiRect kShapeBand(0, 260, 400, 400);

int lightnessOf(const CColor& c)
{
    return VGuiColour(c).toHLS().lightness;
}

::testing::AssertionResult pixelNear(const COffscreenContext* image, double x, double y, const VGuiColour& expected,
                                     int tolerance = 3)
{
    const CColor got = pixelAt(image, static_cast<int>(x), static_cast<int>(y));
    if (vstgui_standin::near(got, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.red) << ","
                                         << int(got.green) << "," << int(got.blue) << "," << int(got.alpha)
                                         << ", not " << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << "," << int(expected.a);
}

int alphaAt(const COffscreenContext* image, double x, double y)
{
    return pixelAt(image, static_cast<int>(x), static_cast<int>(y)).alpha;
}

// The pixel (x, y) overlaps r.
bool touches(const VGuiRect& r, int x, int y)
{
    return x + 1 > r.left && x < r.right && y + 1 > r.top && y < r.bottom;
}

// Texts with shadows: one shortened to a maximum width as it is built, one
// built without a context and measured when it is first drawn.
struct TextSheet
{
    static constexpr const char* kFull = "Amplitude in \xC2\xB5V\xC2\xB2/Hz";
    const VGuiColour ink {20, 40, 120, 255};
    const VGuiColour shadow {250, 170, 40, 255};
    const double maximum = 120;

    const VGuiGfxText* shortened {nullptr};
    const VGuiGfxText* late {nullptr};
    double fullWidth {0};

    void build(VGuiGfxGroup& picture, VSTGUI::CDrawContext* context)
    {
        const VGuiFont font("Arial", 16, 0);
        context->setFont(font.description());
        fullWidth = context->getStringWidth(kFull);
        auto* t = new VGuiGfxText(kFull, font, VGuiPoint(kTextBand.left + 20, kTextBand.top + 20), maximum, ink,
                                  shadow, VSTGUI::kLeftText, context);
        auto* l = new VGuiGfxText("Phase", font, VGuiPoint(kTextBand.left + 300, kTextBand.top + 20), ink, shadow,
                                  VSTGUI::kCenterText);
        picture.append(t);
        picture.append(l);
        shortened = t;
        late = l;
    }
};

// Buttons at rest, hovered and pressed (driven through their states), and
// one with a bitmap.
struct ButtonSheet
{
    const VGuiColour rest {110, 150, 210, 255};
    const VGuiColour hovered {120, 160, 220, 255};
    const VGuiColour bitmapColour {230, 30, 30, 255};

    const VGuiGfxButton* normal {nullptr};
    const VGuiGfxButton* hover {nullptr};
    const VGuiGfxButton* pressed {nullptr};
    const VGuiGfxButton* withBitmap {nullptr};

    void build(VGuiGfxGroup& picture)
    {
        const double top = kButtonBand.top + 20, bottom = top + 30;
        VGuiGfxButton* b[4];
        for (int i = 0; i < 4; ++i) {
            VSTGUI::CBitmap* bitmap = i == 3 ? makeBitmap() : nullptr;
            b[i] = new VGuiGfxButton(VGuiRect(20 + 90 * i, top, 90 + 90 * i, bottom), rest, hovered, false, false,
                                     bitmap);
            if (bitmap)
                bitmap->forget();
            picture.append(b[i]);
        }
        VGuiRect invalid;
        b[1]->state(kGfxStateHover, centre(*b[1]), invalid);
        b[2]->state(kGfxStatePress, centre(*b[2]), invalid);
        normal = b[0];
        hover = b[1];
        pressed = b[2];
        withBitmap = b[3];
    }

    static VGuiPoint centre(const VGuiGfxObject& o)
    {
        const VGuiRect& e = o.extent();
        return VGuiPoint((e.left + e.right) / 2, (e.top + e.bottom) / 2);
    }

    // A 16 by 16 square of one colour; one reference for the caller.
    VSTGUI::CBitmap* makeBitmap() const
    {
        COffscreenContext* square = vstgui_standin::createImageContext(16, 16);
        square->beginDraw();
        square->setFillColor(bitmapColour);
        square->drawRect(VSTGUI::CRect(0, 0, 16, 16), VSTGUI::kDrawFilled);
        square->endDraw();
        VSTGUI::CBitmap* bitmap = square->getBitmap();
        bitmap->remember();
        square->forget();
        return bitmap;
    }

    // The lightness the shades are made from, at rest or hovered, pressed or
    // not, and a shade's colour.
    static int lambda(const VGuiGfxButton& b, const VGuiColour& colour)
    {
        const int l = colour.toHLS().lightness;
        return b.pressed() ? l * 90 / 100 : l;
    }
    VGuiColour baseOf(const VGuiGfxButton& b) const { return b.hover() ? hovered : rest; }
    VGuiColour shadeOf(const VGuiGfxButton& b, int lightness) const
    {
        VGuiHls hls = baseOf(b).toHLS();
        hls.lightness = lightness;
        return hls.toRGB(255);
    }
};

// Four sides of a bevel around a rectangle, fading from an opaque inner
// colour to a transparent outer one.
struct BorderSheet
{
    const VGuiRect frame {60, kBorderBand.top + 35, 340, kBorderBand.top + 105};
    const double width = 10;
    const VGuiColour inner {30, 90, 60, 255};
    const VGuiColour outer {30, 90, 60, 0};

    void build(VGuiGfxGroup& picture)
    {
        for (int side = 0; side < 4; ++side)
            picture.append(new VGuiGfxFrameBorder(frame, width, outer, inner, side));
    }
};


// One of every shape, and a curve cut by the polyline builder at a clip
// rectangle.
struct ShapeSheet
{
    const VGuiColour outline {10, 10, 10, 255};
    const VGuiColour red {220, 40, 40, 255};
    const VGuiColour green {40, 170, 60, 255};
    const VGuiColour blue {40, 70, 220, 255};
    const VGuiColour yellow {230, 200, 30, 255};
    const VGuiColour magenta {200, 40, 200, 255};
    const VGuiColour cyan {30, 180, 200, 255};
    const VGuiColour curveColour {90, 60, 20, 255};

    const double top = kShapeBand.top + 15;
    const VGuiRect rectangle {20, top, 80, top + 50};
    const VGuiRect roundRectangle {100, top, 160, top + 50};
    const VGuiPoint ellipseCentre {210, top + 25};
    const VGuiRect pathBox {245, top, 285, top + 50};
    const double lineX = 300;
    const VGuiPoint polyline[3] = {{315, top + 10}, {385, top + 10}, {385, top + 50}};
    const VGuiPoint bitmapAt {20, kShapeBand.top + 90};
    const VGuiRect clip {100, kShapeBand.top + 80, 300, kShapeBand.top + 130};

    int curvePieces {0};

    void build(VGuiGfxGroup& picture, VSTGUI::CDrawContext* context, VSTGUI::CBitmap* bitmap)
    {
        const VSTGUI::CLineStyle solid;
        picture.append(new VGuiGfxRectangle(rectangle, outline, red, solid, 1));
        picture.append(new VGuiGfxRoundRectangle(roundRectangle, 12, outline, green, solid, 3));
        picture.append(new VGuiGfxEllipse(ellipseCentre, 50, 40, outline, blue, solid, 1));
        // A triangle standing on the path's box.
        auto* path = new VGuiGfxPath(pathBox, outline, yellow, solid, 1);
        if (VSTGUI::CGraphicsPath* figure = path->beginPath(context)) {
            figure->beginSubpath(VSTGUI::CPoint(pathBox.left, pathBox.bottom));
            figure->addLine(VSTGUI::CPoint((pathBox.left + pathBox.right) / 2, pathBox.top));
            figure->addLine(VSTGUI::CPoint(pathBox.right, pathBox.bottom));
            figure->closeSubpath();
            path->endPath();
        }
        picture.append(path);
        picture.append(new VGuiGfxLine(VGuiPoint(lineX, top), VGuiPoint(lineX, top + 50), magenta, solid, 1));
        picture.append(new VGuiGfxPolyline(polyline, 3, cyan, cyan, solid, 1));
        picture.append(new VGuiGfxBitmap(bitmap, bitmapAt, VGuiColour(255, 255, 255, 255)));

        // A wave that leaves the clip above and below, and at both ends.
        VGuiGfxPolylineBuilder builder(400, curveColour, curveColour, solid, 1);
        const double middle = (clip.top + clip.bottom) / 2;
        builder.moveTo(VGuiPoint(clip.left - 20, middle));
        for (int i = 1; i <= 240; ++i) {
            const double x = clip.left - 20 + i;
            builder.lineTo(VGuiPoint(x, middle + 32 * std::sin(x / 12.0)), &clip);
        }
        VGuiGfxGroup curve;
        builder.putPolylines(curve, false);
        curvePieces = static_cast<int>(curve.count());
        picture.append(curve.copy());
    }
};

class Picture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        image = vstgui_standin::createImageContext(kWidth, kHeight);
        ASSERT_NE(image, nullptr);
        picture = new VGuiGfxGroup;

        text.build(*picture, image);
        buttons.build(*picture);
        borders.build(*picture);
        VSTGUI::CBitmap* bitmap = buttons.makeBitmap();
        shapes.build(*picture, image, bitmap);
        bitmap->forget();

        image->beginDraw();
        picture->draw(image, VGuiRect(0, 0, kWidth, kHeight));
        image->endDraw();
        written = vstgui_standin::writePng(image, "vgui_render.png");
    }

    static void TearDownTestSuite()
    {
        delete picture;
        picture = nullptr;
        if (image)
            image->forget();
        image = nullptr;
    }

    static COffscreenContext* image;
    static VGuiGfxGroup* picture;
    static bool written;
    static TextSheet text;
    static ButtonSheet buttons;
    static BorderSheet borders;
    static ShapeSheet shapes;
};

COffscreenContext* Picture::image = nullptr;
VGuiGfxGroup* Picture::picture = nullptr;
bool Picture::written = false;
TextSheet Picture::text;
ButtonSheet Picture::buttons;
BorderSheet Picture::borders;
ShapeSheet Picture::shapes;

TEST_F(Picture, IsWritten)
{
    EXPECT_TRUE(written);
    FILE* f = std::fopen("vgui_render.png", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST_F(Picture, ShortenedTextWithItsShadow)
{
    const VGuiGfxText& t = *text.shortened;
    const std::string full = TextSheet::kFull;
    // The text was too wide, and lost whole code points from its end.
    ASSERT_GT(text.fullWidth, text.maximum);
    ASSERT_FALSE(t.text().empty());
    ASSERT_LT(t.text().size(), full.size());
    EXPECT_EQ(full.compare(0, t.text().size(), t.text()), 0);
    EXPECT_NE(static_cast<unsigned char>(full[t.text().size()]) & 0xC0, 0x80);
    EXPECT_LE(t.extent().width(), text.maximum);
    EXPECT_GT(t.extent().width(), 0);
    EXPECT_EQ(t.extent().height(), 16);

    // The late text was measured when it was drawn, centred on its anchor.
    const VGuiGfxText& l = *text.late;
    EXPECT_TRUE(l.measured());
    EXPECT_GT(l.extent().width(), 0);
    EXPECT_DOUBLE_EQ((l.extent().left + l.extent().right) / 2, l.anchor().x);

    for (const VGuiGfxText* each : {&t, &l}) {
        // Ink only in the text's extent and in its shadow's, one pixel up
        // and left; some of it in the text colour, some in the shadow's.
        const VGuiRect e = each->extent();
        VGuiRect s = e;
        s.offset(VGuiPoint(-1, -1));
        int stray = 0, inkPixels = 0, shadowPixels = 0;
        for (int y = static_cast<int>(e.top) - 4; y < e.bottom + 4; ++y) {
            for (int x = static_cast<int>(e.left) - 4; x < e.right + 4; ++x) {
                const CColor c = pixelAt(image, x, y);
                if (c.alpha == 0)
                    continue;
                if (!touches(e, x, y) && !touches(s, x, y))
                    ++stray;
                inkPixels += vstgui_standin::near(c, text.ink, 40);
                shadowPixels += vstgui_standin::near(c, text.shadow, 40);
            }
        }
        EXPECT_EQ(stray, 0);
        EXPECT_GT(inkPixels, 10);
        EXPECT_GT(shadowPixels, 3);
    }
}

TEST_F(Picture, ButtonRimsAndShades)
{
    for (const VGuiGfxButton* b : {buttons.normal, buttons.hover, buttons.pressed}) {
        SCOPED_TRACE(b == buttons.normal ? "normal" : b == buttons.hover ? "hover" : "pressed");
        const VGuiRect& e = b->extent();
        const double mx = (e.left + e.right) / 2, my = (e.top + e.bottom) / 2;
        const int l = ButtonSheet::lambda(*b, buttons.baseOf(*b));
        // The dark outer rim on the edge, the light inner rim just inside.
        EXPECT_TRUE(pixelNear(image, mx, e.top, buttons.shadeOf(*b, l / 2)));
        EXPECT_TRUE(pixelNear(image, e.left, my, buttons.shadeOf(*b, l / 2)));
        EXPECT_TRUE(pixelNear(image, mx, e.top + 1, buttons.shadeOf(*b, std::min(l * 110 / 100, 255))));
        EXPECT_TRUE(pixelNear(image, e.left + 1, my, buttons.shadeOf(*b, std::min(l * 110 / 100, 255))));
        // The face: from the top shade down to the middle one in the upper
        // half; in the lower half from the low shade back up to the middle
        // one at the bottom.
        const int upper = lightnessOf(pixelAt(image, int(mx), int(e.top + 3)));
        EXPECT_LE(upper, l + 2);
        EXPECT_GE(upper, l * 90 / 100 - 2);
        const int lower = lightnessOf(pixelAt(image, int(mx), int(e.bottom - 3)));
        EXPECT_LE(lower, l * 90 / 100 + 2);
        EXPECT_GE(lower, l * 77 / 100 - 2);
        // Outside, and in the cut corners, nothing.
        EXPECT_EQ(alphaAt(image, e.left - 1, my), 0);
        EXPECT_EQ(alphaAt(image, mx, e.top - 1), 0);
        EXPECT_EQ(alphaAt(image, e.left, e.top), 0);
        EXPECT_EQ(alphaAt(image, e.right + 1, my), 0);
        EXPECT_EQ(alphaAt(image, e.right, e.bottom), 0);
    }
    // Pressed is darker than at rest, hovered lighter.
    auto face = [](const VGuiGfxButton* b) {
        const VGuiRect& e = b->extent();
        return lightnessOf(pixelAt(image, int((e.left + e.right) / 2), int(e.top + 5)));
    };
    EXPECT_LT(face(buttons.pressed), face(buttons.normal));
    EXPECT_GT(face(buttons.hover), face(buttons.normal));
}

TEST_F(Picture, ButtonBitmapIsCentred)
{
    const VGuiRect& e = buttons.withBitmap->extent();
    const double x = (e.left + e.right - 16 + 1) / 2, y = (e.top + e.bottom - 16 + 1) / 2;
    EXPECT_TRUE(pixelNear(image, x + 8, y + 8, buttons.bitmapColour));
    EXPECT_TRUE(pixelNear(image, x + 1, y + 1, buttons.bitmapColour));
    EXPECT_TRUE(pixelNear(image, x + 15, y + 15, buttons.bitmapColour));
    EXPECT_FALSE(pixelNear(image, x - 1, y + 8, buttons.bitmapColour, 40));
    EXPECT_FALSE(pixelNear(image, x + 17, y + 8, buttons.bitmapColour, 40));
}

TEST_F(Picture, FrameBordersFadeOutwards)
{
    const VGuiRect& f = borders.frame;
    const double d = borders.width;
    const double mx = (f.left + f.right) / 2, my = (f.top + f.bottom) / 2;
    struct Probe
    {
        const char* side;
        VGuiPoint innerEdge;
        VGuiPoint middle;
        VGuiPoint beyond;
    };
    // Pixels just outside the rectangle, half way out, and just beyond the
    // bevel.
    const Probe probes[] = {
        {"left", VGuiPoint(f.left - 1, my), VGuiPoint(f.left - d / 2, my), VGuiPoint(f.left - d - 1, my)},
        {"top", VGuiPoint(mx, f.top - 1), VGuiPoint(mx, f.top - d / 2), VGuiPoint(mx, f.top - d - 1)},
        {"right", VGuiPoint(f.right, my), VGuiPoint(f.right + d / 2 - 1, my), VGuiPoint(f.right + d, my)},
        {"bottom", VGuiPoint(mx, f.bottom), VGuiPoint(mx, f.bottom + d / 2 - 1), VGuiPoint(mx, f.bottom + d)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.side);
        const CColor edge = pixelAt(image, int(p.innerEdge.x), int(p.innerEdge.y));
        EXPECT_TRUE(vstgui_standin::near(edge, VGuiColour(borders.inner.r, borders.inner.g, borders.inner.b,
                                                          edge.alpha),
                                         3));
        EXPECT_GT(edge.alpha, 200);
        const int half = alphaAt(image, p.middle.x, p.middle.y);
        EXPECT_GT(half, 90);
        EXPECT_LT(half, 170);
        EXPECT_EQ(alphaAt(image, p.beyond.x, p.beyond.y), 0);
    }
    // The rectangle itself stays clear.
    EXPECT_EQ(alphaAt(image, mx, my), 0);
    EXPECT_EQ(alphaAt(image, f.left, f.top), 0);
    // The sides meet on the diagonal: above it, near the top-left corner,
    // the top side's fade holds (about 0.45 of the way in), not the left
    // side's (about 0.75).
    const int mitre = alphaAt(image, f.left - 3, f.top - 6);
    EXPECT_GT(mitre, 90);
    EXPECT_LT(mitre, 140);
}

TEST_F(Picture, ShapesFillAndStrokeWhereTheirExtentsSay)
{
    const ShapeSheet& sh = shapes;
    // Rectangle: the outline on the pixels just inside its edges, the fill
    // within.
    const VGuiRect& r = sh.rectangle;
    const double rm = (r.top + r.bottom) / 2;
    EXPECT_TRUE(pixelNear(image, r.left, rm, sh.outline));
    EXPECT_TRUE(pixelNear(image, r.right - 1, rm, sh.outline));
    EXPECT_TRUE(pixelNear(image, r.left + 1, rm, sh.red));
    EXPECT_EQ(alphaAt(image, r.left - 1, rm), 0);
    EXPECT_EQ(alphaAt(image, r.right, rm), 0);
    // Round rectangle: filled only, whatever its width; the corners cut.
    const VGuiRect& q = sh.roundRectangle;
    EXPECT_TRUE(pixelNear(image, q.left, (q.top + q.bottom) / 2, sh.green));
    EXPECT_TRUE(pixelNear(image, (q.left + q.right) / 2, q.top, sh.green));
    EXPECT_EQ(alphaAt(image, q.left, q.top), 0);
    EXPECT_EQ(alphaAt(image, q.right - 1, q.bottom - 1), 0);
    // Ellipse: filled inside, nothing in the corners of its box.
    EXPECT_TRUE(pixelNear(image, sh.ellipseCentre.x, sh.ellipseCentre.y, sh.blue));
    EXPECT_EQ(alphaAt(image, sh.ellipseCentre.x - 24, sh.ellipseCentre.y - 19), 0);
    EXPECT_TRUE(pixelNear(image, sh.ellipseCentre.x - 25, sh.ellipseCentre.y, sh.outline, 60));
    // Path: the triangle is filled; the top corners of its box are not.
    const VGuiRect& p = sh.pathBox;
    EXPECT_TRUE(pixelNear(image, (p.left + p.right) / 2, p.bottom - 10, sh.yellow));
    EXPECT_EQ(alphaAt(image, p.left + 2, p.top + 2), 0);
    EXPECT_EQ(alphaAt(image, p.right - 2, p.top + 2), 0);
    // Line and polyline: one pixel wide, on their columns and rows.
    EXPECT_TRUE(pixelNear(image, sh.lineX, sh.top + 25, sh.magenta));
    EXPECT_EQ(alphaAt(image, sh.lineX + 1, sh.top + 25), 0);
    EXPECT_EQ(alphaAt(image, sh.lineX - 1, sh.top + 25), 0);
    EXPECT_TRUE(pixelNear(image, 350, sh.polyline[0].y, sh.cyan));
    EXPECT_EQ(alphaAt(image, 350, sh.polyline[0].y + 1), 0);
    EXPECT_TRUE(pixelNear(image, sh.polyline[2].x, sh.top + 30, sh.cyan));
    // A polyline is never filled.
    EXPECT_EQ(alphaAt(image, 360, sh.top + 30), 0);
    // Bitmap: at its top-left point, unscaled.
    EXPECT_TRUE(pixelNear(image, sh.bitmapAt.x, sh.bitmapAt.y, buttons.bitmapColour));
    EXPECT_TRUE(pixelNear(image, sh.bitmapAt.x + 15, sh.bitmapAt.y + 15, buttons.bitmapColour));
    EXPECT_EQ(alphaAt(image, sh.bitmapAt.x + 16, sh.bitmapAt.y + 8), 0);
}

TEST_F(Picture, TheCurveStaysInsideItsClip)
{
    const ShapeSheet& sh = shapes;
    // The wave leaves the clip above and below, so it is cut into pieces.
    EXPECT_GT(sh.curvePieces, 2);
    int inside = 0, outside = 0;
    for (int y = static_cast<int>(sh.clip.top) - 10; y < sh.clip.bottom + 10; ++y) {
        for (int x = static_cast<int>(sh.clip.left) - 25; x < sh.clip.right + 25; ++x) {
            if (y >= kShapeBand.bottom || y < kShapeBand.top || alphaAt(image, x, y) == 0)
                continue;
            if (!vstgui_standin::near(pixelAt(image, x, y), sh.curveColour, 40))
                continue;
            // A one-pixel stroke on the clip's edge may light the pixel next
            // to it.
            if (x >= sh.clip.left - 1 && x <= sh.clip.right + 1 && y >= sh.clip.top - 1 && y <= sh.clip.bottom + 1)
                ++inside;
            else
                ++outside;
        }
    }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
}

} // namespace
