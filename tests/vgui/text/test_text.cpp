// The text object against the recording context: placement by alignment,
// shortening to a maximum width by whole code points, the shadow, the
// always-in flag, measuring at the first draw, moves and copies.
#include "vguigfxtext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "vstgui/standin.h"
#include "vstgui/testing/recordingdrawcontext.h"

using vstgui_standin::RecordingDrawContext;

#include "vgui_printers.h"

namespace {

const VGuiColour kInk(10, 20, 30, 255);
const VGuiColour kShadow(200, 210, 220, 255);
const VGuiRect kEverywhere(-10000, -10000, 10000, 10000);

// True when every byte sequence of s is a complete, shortest-form UTF-8
// code point.
bool isValidUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size())
            return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const unsigned int kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (len > 1 && cp < kShortest[len])
            return false;
        i += len;
    }
    return true;
}

// Ten pixels per code point, whatever the font.
double widthPerCodePoint(const char* text, const VSTGUI::CFontDesc&)
{
    double w = 0;
    for (const char* p = text; *p; ++p) {
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            w += 10;
    }
    return w;
}

std::string rectText(const VGuiRect& r)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%g,%g,%g,%g", r.left, r.top, r.right, r.bottom);
    return buffer;
}

class Text : public ::testing::Test
{
protected:
    void SetUp() override
    {
        before = vstgui_standin::liveObjects();
        ctx = RecordingDrawContext::create();
        ctx->setWidth("Gain", 40);
    }
    void TearDown() override
    {
        ctx->forget();
        EXPECT_EQ(vstgui_standin::liveObjects(), before) << "drawing objects left alive";
    }

    // The records from here on.
    std::vector<std::string> drawn(const VGuiGfxObject& object, const VGuiRect& update = kEverywhere)
    {
        ctx->clear();
        object.draw(ctx, update);
        return ctx->texts();
    }

    VGuiFont font {"Arial", 12, 0};
    RecordingDrawContext* ctx {nullptr};
    int before {0};
};

TEST_F(Text, AlignmentPlacesTheExtentOnTheAnchor)
{
    struct Case
    {
        VSTGUI::CHoriTxtAlign align;
        VGuiRect extent;
    };
    // Anchor (100, 20), size 12, a text 40 wide.
    const Case cases[] = {
        {VSTGUI::kLeftText, VGuiRect(100, 20, 140, 32)},
        {VSTGUI::kCenterText, VGuiRect(80, 20, 120, 32)},
        {VSTGUI::kRightText, VGuiRect(60, 20, 100, 32)},
        // Any other value places it as the left alignment does.
        {static_cast<VSTGUI::CHoriTxtAlign>(3), VGuiRect(100, 20, 140, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        ctx->clear();
        VGuiGfxText t("Gain", font, VGuiPoint(100, 20), kInk, kShadow, c.align, ctx);
        EXPECT_EQ(t.extent(), c.extent);
        EXPECT_EQ(t.text(), "Gain");
        EXPECT_TRUE(t.measured());
        EXPECT_TRUE(t.alwaysIn());
        // The context's font is the object's own, taken as it is.
        EXPECT_EQ(ctx->texts(), std::vector<std::string>({"setFont(Arial,12,0)"}));
        EXPECT_EQ(ctx->getFont(), t.font().description());
        EXPECT_EQ(t.origin(), VGuiPoint(100, 20));
        // The text is drawn into its extent with its alignment.
        const std::vector<std::string> records = drawn(t);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back(), "drawString(\"Gain\"," + rectText(c.extent) + "," +
                                      RecordingDrawContext::name(c.align) + ")");
    }
}

TEST_F(Text, MaximumWidthDropsWholeCodePointsFromTheEnd)
{
    enum Metric { kPerByte, kPerCodePoint };
    struct Case
    {
        const char* name;
        const char* text;
        Metric metric;
        double maximum;
        const char* expected;
        double width;
    };
    // Per byte: 6 pixels a byte (the recording context at size 12). Per code
    // point: 10 pixels each. The rows marked "byte-wise" would end inside a
    // code point if bytes were dropped one at a time.
    const Case cases[] = {
        {"three of five", "abcde", kPerCodePoint, 35, "abc", 30},
        {"exactly three of five", "abcde", kPerCodePoint, 30, "abc", 30},
        {"maximum 0", "abcde", kPerCodePoint, 0, "", 0},
        {"no maximum", "abcde", kPerCodePoint, -1, "abcde", 50},
        {"fits exactly", "abcde", kPerCodePoint, 50, "abcde", 50},
        {"micro and superscripts, byte-wise", "\xC2\xB5s\xC2\xB2\xC2\xB3", kPerByte, 24, "\xC2\xB5s", 18},
        {"micro and superscripts", "\xC2\xB5s\xC2\xB2\xC2\xB3", kPerByte, 30, "\xC2\xB5s\xC2\xB2", 30},
        {"square, byte-wise", "m\xC2\xB2", kPerByte, 12, "m", 6},
        {"lone cube, byte-wise", "\xC2\xB3", kPerByte, 6, "", 0},
        {"micro per code point", "\xC2\xB5V", kPerCodePoint, 15, "\xC2\xB5", 10},
        {"stray continuation byte", "ab\x80", kPerByte, 12, "ab", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.metric == kPerCodePoint)
            ctx->setWidthFunction(widthPerCodePoint);
        else
            ctx->setWidthFunction(nullptr);
        VGuiGfxText t(c.text, font, VGuiPoint(100, 20), c.maximum, kInk, kShadow, VSTGUI::kLeftText, ctx);
        EXPECT_EQ(t.text(), c.expected);
        EXPECT_TRUE(isValidUtf8(t.text())) << "not valid UTF-8";
        EXPECT_EQ(t.extent(), VGuiRect(100, 20, 100 + c.width, 32));
        EXPECT_EQ(t.maximumWidth(), c.maximum);
    }
}

TEST_F(Text, ShorteningIsKeptAndAppliesToNewTexts)
{
    ctx->setWidthFunction(widthPerCodePoint);
    VGuiGfxText t("abcde", font, VGuiPoint(0, 0), 35, kInk, kShadow, VSTGUI::kRightText, ctx);
    EXPECT_EQ(t.text(), "abc");
    EXPECT_EQ(t.extent(), VGuiRect(-30, 0, 0, 12));
    // Measuring again does not bring the dropped characters back.
    t.findExtent(ctx);
    EXPECT_EQ(t.text(), "abc");
    // A new text is measured against the same maximum.
    t.text("\xC2\xB5V per m\xC2\xB2", ctx);
    EXPECT_EQ(t.text(), "\xC2\xB5V ");
    EXPECT_EQ(t.extent(), VGuiRect(-30, 0, 0, 12));
    // A null context measures nothing and leaves the text as it is.
    t.findExtent(nullptr);
    EXPECT_EQ(t.extent(), VGuiRect(-30, 0, 0, 12));
}

TEST_F(Text, ShadowAndTextColours)
{
    struct Case
    {
        uint8_t frameAlpha;
        uint8_t fillAlpha;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {255, 128,
         {"setFont(Arial,12,0)", "setFontColor(200,210,220,128)", "drawString(\"Gain\",99,19,139,31,kLeftText)",
          "setFontColor(10,20,30,255)", "drawString(\"Gain\",100,20,140,32,kLeftText)"}},
        // A transparent shadow colour: the text alone.
        {255, 0, {"setFont(Arial,12,0)", "setFontColor(10,20,30,255)", "drawString(\"Gain\",100,20,140,32,kLeftText)"}},
        // A transparent text colour: nothing, not even the shadow.
        {0, 255, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.frameAlpha) << "/" << int(c.fillAlpha));
        const VGuiColour frame(10, 20, 30, c.frameAlpha);
        const VGuiColour fill(200, 210, 220, c.fillAlpha);
        VGuiGfxText t("Gain", font, VGuiPoint(100, 20), frame, fill, VSTGUI::kLeftText, ctx);
        EXPECT_EQ(drawn(t), c.records);
    }
    // An empty text draws nothing.
    VGuiGfxText empty(nullptr, font, VGuiPoint(100, 20), kInk, kShadow, VSTGUI::kLeftText, ctx);
    EXPECT_EQ(empty.text(), "");
    EXPECT_TRUE(drawn(empty).empty());
}

TEST_F(Text, AlwaysInUntilTheFirstNewText)
{
    const VGuiPoint far(-5000, 7000);
    const VGuiRect farRect(9000, 9000, 9001, 9001);

    // Built, measured or not, a non-empty text lies everywhere.
    VGuiGfxText fresh("Gain", font, VGuiPoint(100, 20), kInk, kShadow, VSTGUI::kLeftText);
    VGuiGfxText measured("Gain", font, VGuiPoint(100, 20), kInk, kShadow, VSTGUI::kLeftText, ctx);
    for (const VGuiGfxText* t : {&fresh, &measured}) {
        EXPECT_TRUE(t->alwaysIn());
        EXPECT_TRUE(t->isIn(far));
        EXPECT_TRUE(t->isIn(farRect));
        EXPECT_FALSE(drawn(*t, farRect).empty());
    }
    // An empty one lies nowhere.
    VGuiGfxText empty("", font, VGuiPoint(100, 20), kInk, kShadow, VSTGUI::kLeftText, ctx);
    EXPECT_TRUE(empty.alwaysIn());
    EXPECT_FALSE(empty.isIn(VGuiPoint(100, 20)));
    EXPECT_FALSE(empty.isIn(kEverywhere));

    // After text(), the measured extent decides: "G" is 6 wide at (100, 20).
    measured.text("G", ctx);
    EXPECT_FALSE(measured.alwaysIn());
    EXPECT_EQ(measured.extent(), VGuiRect(100, 20, 106, 32));
    EXPECT_TRUE(measured.isIn(VGuiPoint(100, 20)));
    EXPECT_TRUE(measured.isIn(VGuiPoint(105.9, 31.9)));
    EXPECT_FALSE(measured.isIn(VGuiPoint(106, 25)));
    EXPECT_FALSE(measured.isIn(far));
    EXPECT_FALSE(measured.isIn(farRect));
    EXPECT_TRUE(measured.isIn(VGuiRect(106, 20, 120, 40)));
    // Culling follows: apart from the update rectangle, nothing is drawn.
    EXPECT_TRUE(drawn(measured, farRect).empty());
    EXPECT_FALSE(drawn(measured, VGuiRect(0, 0, 101, 21)).empty());

    // A null text is the empty one.
    measured.text(nullptr, ctx);
    EXPECT_EQ(measured.text(), "");
    EXPECT_FALSE(measured.isIn(VGuiPoint(100, 20)));
    EXPECT_TRUE(drawn(measured).empty());
}

TEST_F(Text, UnmeasuredTextIsMeasuredAtItsFirstDraw)
{
    enum Build { kWithoutContext, kNullContext, kNewTextWithoutContext };
    struct Case
    {
        const char* name;
        Build build;
        VGuiPoint anchor;
        VSTGUI::CHoriTxtAlign align;
        VGuiRect measuredExtent;
    };
    const Case cases[] = {
        {"at (0, 0)", kWithoutContext, VGuiPoint(0, 0), VSTGUI::kLeftText, VGuiRect(0, 0, 40, 12)},
        {"elsewhere", kWithoutContext, VGuiPoint(30, 40), VSTGUI::kCenterText, VGuiRect(10, 40, 50, 52)},
        {"null context", kNullContext, VGuiPoint(30, 40), VSTGUI::kRightText, VGuiRect(-10, 40, 30, 52)},
        {"new text without context", kNewTextWithoutContext, VGuiPoint(30, 40), VSTGUI::kLeftText,
         VGuiRect(30, 40, 70, 52)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VGuiGfxText> t;
        switch (c.build) {
        case kWithoutContext:
            t.reset(new VGuiGfxText("Gain", font, c.anchor, kInk, kShadow, c.align));
            break;
        case kNullContext:
            t.reset(new VGuiGfxText("Gain", font, c.anchor, -1, kInk, kShadow, c.align, nullptr));
            break;
        case kNewTextWithoutContext:
            t.reset(new VGuiGfxText("Old text", font, c.anchor, kInk, kShadow, c.align, ctx));
            t->text("Gain", nullptr);
            EXPECT_EQ(t->text(), "Gain");
            EXPECT_FALSE(t->alwaysIn());
            break;
        }
        EXPECT_FALSE(t->measured());
        EXPECT_EQ(t->extent(), VGuiRect(c.anchor, c.anchor));

        const std::vector<std::string> first = drawn(*t, VGuiRect(0, 0, 500, 400));
        ASSERT_EQ(first.size(), 5u);
        EXPECT_EQ(first.front(), "setFont(Arial,12,0)");
        EXPECT_EQ(first.back(), "drawString(\"Gain\"," + rectText(c.measuredExtent) + "," +
                                    RecordingDrawContext::name(c.align) + ")");
        EXPECT_TRUE(t->measured());
        EXPECT_EQ(t->extent(), c.measuredExtent);

        // Measured once: a later draw keeps the extent even if the metrics
        // would now say otherwise.
        ctx->setWidth("Gain", 90);
        EXPECT_EQ(drawn(*t).back(), first.back());
        ctx->setWidth("Gain", 40);
    }
}

TEST_F(Text, MoveByMovesAnchorAndExtent)
{
    VGuiGfxText t("Gain", font, VGuiPoint(100, 20), kInk, kShadow, VSTGUI::kLeftText, ctx);
    t.moveBy(VGuiPoint(5, -3));
    EXPECT_EQ(t.anchor(), VGuiPoint(105, 17));
    EXPECT_EQ(t.origin(), VGuiPoint(105, 17));
    EXPECT_EQ(t.extent(), VGuiRect(105, 17, 145, 29));
    EXPECT_EQ(drawn(t).back(), "drawString(\"Gain\",105,17,145,29,kLeftText)");

    // A text not measured yet is measured where it has been moved to.
    VGuiGfxText later("Gain", font, VGuiPoint(0, 0), kInk, kShadow, VSTGUI::kCenterText);
    later.moveBy(VGuiPoint(5, -3));
    EXPECT_EQ(later.extent(), VGuiRect(5, -3, 5, -3));
    EXPECT_EQ(drawn(later).back(), "drawString(\"Gain\",-15,-3,25,9,kCenterText)");
}

TEST_F(Text, CopiesHoldEveryFieldAndAFontOfTheirOwn)
{
    ctx->setWidthFunction(widthPerCodePoint);
    auto* original = new VGuiGfxText("abcde", font, VGuiPoint(100, 20), 35, kInk, kShadow, VSTGUI::kCenterText, ctx);
    original->text("abcdef", ctx);
    std::unique_ptr<VGuiGfxObject> object(original->copy());
    auto* copy = dynamic_cast<VGuiGfxText*>(object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), "abc");
    EXPECT_EQ(copy->extent(), VGuiRect(85, 20, 115, 32));
    EXPECT_EQ(copy->anchor(), VGuiPoint(100, 20));
    EXPECT_EQ(copy->alignment(), VSTGUI::kCenterText);
    EXPECT_EQ(copy->maximumWidth(), 35);
    EXPECT_FALSE(copy->alwaysIn());
    EXPECT_TRUE(copy->measured());
    EXPECT_EQ(copy->frameColour(), kInk);
    EXPECT_EQ(copy->fillColour(), kShadow);
    EXPECT_EQ(copy->margin(), 0);
    EXPECT_EQ(copy->lineWidth(), 0);
    EXPECT_NE(copy->font().description(), original->font().description());
    EXPECT_STREQ(copy->font().name(), "Arial");
    EXPECT_EQ(copy->font().size(), 12);
    EXPECT_EQ(copy->font().style(), 0);

    // The copy outlives the original, even while the context holds the
    // original's font.
    delete original;
    EXPECT_EQ(drawn(*copy).back(), "drawString(\"abc\",85,20,115,32,kCenterText)");

    // A copy of a text not measured yet is still to be measured, and still
    // lies everywhere.
    VGuiGfxText fresh("Gain", font, VGuiPoint(30, 40), kInk, kShadow, VSTGUI::kLeftText);
    VGuiGfxText freshCopy(fresh);
    EXPECT_TRUE(freshCopy.alwaysIn());
    EXPECT_FALSE(freshCopy.measured());
    EXPECT_EQ(freshCopy.extent(), VGuiRect(30, 40, 30, 40));
    ctx->setWidthFunction(nullptr);
    EXPECT_EQ(drawn(freshCopy).back(), "drawString(\"Gain\",30,40,70,52,kLeftText)");
}

TEST_F(Text, NewTextFromItsOwnCharacters)
{
    ctx->setWidthFunction(widthPerCodePoint);
    VGuiGfxText t("abcde", font, VGuiPoint(0, 0), kInk, kShadow, VSTGUI::kLeftText, ctx);
    t.text(t.text().c_str(), ctx);
    EXPECT_EQ(t.text(), "abcde");
    EXPECT_EQ(t.extent(), VGuiRect(0, 0, 50, 12));
    EXPECT_FALSE(t.alwaysIn());
    // A tail of its own characters.
    t.text(t.text().c_str() + 2, ctx);
    EXPECT_EQ(t.text(), "cde");
    EXPECT_EQ(t.extent(), VGuiRect(0, 0, 30, 12));
}

} // namespace
