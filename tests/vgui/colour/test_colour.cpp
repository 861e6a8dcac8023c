// Colours: RGB to hue-saturation-value and hue-lightness-saturation and
// back, with their integer rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "vguicolour.h"

void PrintTo(const VGuiColour& c, std::ostream* os)
{
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace {

const int kUndefined = kVGuiUndefinedHue;

TEST(VGuiColourTest, SetChangesOnlyTheColourChannels)
{
    VGuiColour c(1, 2, 3, 4);
    c.set('r', 300); // low 8 bits: 44
    c.set('g', -1);  // 255
    c.set('b', 7);
    EXPECT_EQ(c, VGuiColour(44, 255, 7, 4));
    for (char other : {'a', 'R', 'x', '\0'}) {
        c.set(other, 9);
        EXPECT_EQ(c, VGuiColour(44, 255, 7, 4)) << other;
    }
    EXPECT_EQ(VGuiColour(), VGuiColour(0, 0, 0, 255));
    const VSTGUI::CColor cc = VGuiColour(1, 2, 3, 4);
    EXPECT_EQ(cc, VSTGUI::CColor(1, 2, 3, 4));
    EXPECT_EQ(VGuiColour(cc), VGuiColour(1, 2, 3, 4));
}

TEST(VGuiColourTest, ToHsvExamples)
{
    const struct
    {
        VGuiColour rgb;
        int hue, saturation, value;
    } cases[] = {
        {{255, 0, 0}, 0, 255, 255},
        {{0, 255, 0}, 120, 255, 255},
        {{0, 0, 255}, 240, 255, 255},
        {{255, 255, 0}, 60, 255, 255},
        {{0, 255, 255}, 180, 255, 255},
        {{255, 0, 255}, 300, 255, 255},
        // (-128 / 255) * 60 + 360 = 329.88
        {{255, 0, 128}, 330, 255, 255},
        // 359.76 rounds to 360.
        {{255, 0, 1}, 360, 255, 255},
        {{128, 128, 128}, kUndefined, 0, 128},
        {{255, 255, 255}, kUndefined, 0, 255},
        {{0, 0, 0}, kUndefined, 0, 0},
        // 255 / 6 = 42.5 and 255 / 2 = 127.5: ties to even.
        {{6, 5, 5}, 0, 42, 6},
        {{1, 2, 1}, 120, 128, 2},
        {{100, 50, 25}, 20, 191, 100},
    };
    for (const auto& c : cases) {
        const VGuiHsv hsv = c.rgb.toHSV();
        EXPECT_EQ(hsv.hue, c.hue) << ::testing::PrintToString(c.rgb);
        EXPECT_EQ(hsv.saturation, c.saturation) << ::testing::PrintToString(c.rgb);
        EXPECT_EQ(hsv.value, c.value) << ::testing::PrintToString(c.rgb);
    }
}

TEST(VGuiColourTest, ToHlsExamples)
{
    const struct
    {
        VGuiColour rgb;
        int hue, lightness, saturation;
    } cases[] = {
        {{255, 0, 0}, 0, 127, 255},
        {{0, 255, 0}, 120, 127, 255},
        {{0, 0, 255}, 240, 127, 255},
        {{128, 128, 128}, kUndefined, 128, 0},
        {{255, 255, 255}, kUndefined, 255, 0},
        {{0, 0, 0}, kUndefined, 0, 0},
        // Divisor 511 - 509 = 2: 255 / 2 = 127.5 rounds to 128.
        {{255, 255, 254}, 60, 254, 128},
        // The sum 255 still divides by itself, 256 by 511 - 256.
        {{128, 127, 127}, 0, 127, 1},
        {{255, 1, 1}, 0, 128, 254},
        // 255 * 253 / 254 = 254.004
        {{255, 2, 2}, 0, 128, 254},
        // Lightness truncates: (100 + 51) / 2 = 75.
        {{100, 51, 51}, 0, 75, 83},
    };
    for (const auto& c : cases) {
        const VGuiHls hls = c.rgb.toHLS();
        EXPECT_EQ(hls.hue, c.hue) << ::testing::PrintToString(c.rgb);
        EXPECT_EQ(hls.lightness, c.lightness) << ::testing::PrintToString(c.rgb);
        EXPECT_EQ(hls.saturation, c.saturation) << ::testing::PrintToString(c.rgb);
    }
}

TEST(VGuiColourTest, HsvToRgbBySector)
{
    const struct
    {
        VGuiHsv hsv;
        VGuiColour rgb;
        int storedHue;
    } cases[] = {
        {{kUndefined, 200, 90}, {90, 90, 90}, kUndefined},
        {{30, 0, 90}, {90, 90, 90}, 30},
        {{0, 255, 255}, {255, 0, 0}, 0},
        {{120, 255, 255}, {0, 255, 0}, 120},
        {{240, 255, 255}, {0, 0, 255}, 240},
        // f = 1/6 in every sector: q = 200, t = 40.
        {{10, 255, 240}, {240, 40, 0}, 10},
        {{70, 255, 240}, {200, 240, 0}, 70},
        {{130, 255, 240}, {0, 240, 40}, 130},
        {{190, 255, 240}, {0, 200, 240}, 190},
        {{250, 255, 240}, {40, 0, 240}, 250},
        {{310, 255, 240}, {240, 0, 200}, 310},
        // p = t = lrint(200 * 127 / 255) = 100.
        {{0, 128, 200}, {200, 100, 100}, 0},
        // Hues are brought into 0 to 359 by whole turns, and kept.
        {{-30, 255, 255}, {255, 0, 128}, 330},
        {{725, 255, 255}, {255, 21, 0}, 5},
        {{360, 255, 255}, {255, 0, 0}, 0},
        {{-720, 255, 255}, {255, 0, 0}, 0},
        // Channels keep their low 8 bits.
        {{kUndefined, 0, 300}, {44, 44, 44}, kUndefined},
        {{kUndefined, 0, -1}, {255, 255, 255}, kUndefined},
        {{0, 255, 300}, {44, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        VGuiHsv hsv = c.hsv;
        const VGuiColour rgb = hsv.toRGB(77);
        EXPECT_EQ(rgb, VGuiColour(c.rgb.r, c.rgb.g, c.rgb.b, 77)) << c.hsv.hue << " " << c.hsv.saturation;
        EXPECT_EQ(hsv.hue, c.storedHue);
    }
}

TEST(VGuiColourTest, HlsToRgb)
{
    const struct
    {
        VGuiHls hls;
        VGuiColour rgb;
        int storedHue;
    } cases[] = {
        // m2 = (127 / 255) * 2 = 0.996.
        {{0, 127, 255}, {254, 0, 0}, 0},
        {{120, 127, 255}, {0, 254, 0}, 120},
        {{240, 127, 255}, {0, 0, 254}, 240},
        {{kUndefined, 100, 50}, {100, 100, 100}, kUndefined},
        {{50, 100, 0}, {100, 100, 100}, 50},
        // Above 127 m2 = L + S - L S: here 1, and m1 = 2 L - 1.
        {{0, 191, 255}, {255, 127, 127}, 0},
        {{-120, 127, 255}, {0, 0, 254}, 240},
        {{480, 127, 255}, {0, 254, 0}, 120},
        {{kUndefined, 300, 0}, {44, 44, 44}, kUndefined},
    };
    for (const auto& c : cases) {
        VGuiHls hls = c.hls;
        EXPECT_EQ(hls.toRGB(9), VGuiColour(c.rgb.r, c.rgb.g, c.rgb.b, 9)) << c.hls.hue << " " << c.hls.lightness;
        EXPECT_EQ(hls.hue, c.storedHue);
    }
    // Lightness 255 is white whatever the hue and saturation.
    for (int hue : {0, 100, 200, 300})
        for (int saturation : {1, 128, 255}) {
            VGuiHls white(hue, 255, saturation);
            EXPECT_EQ(white.toRGB(255), VGuiColour(255, 255, 255)) << hue << " " << saturation;
        }
}

TEST(VGuiColourTest, HlsChannelValue)
{
    const VGuiHls hls;
    const struct
    {
        double hue;
        int expected;
    } cases[] = {
        {0, 0},
        {30, 128}, // 127.5, ties to even
        {60, 255},
        {90, 255},
        {180, 255},
        {210, 128},
        {240, 0},
        {300, 0},
        {360, 0},
        {390, 128}, // one turn off
        {-30, 0},   // 330
        // The hue is brought back by one turn only.
        {750, 0},
        {-400, -170}, // -40: 255 * (-40 / 60)
    };
    for (const auto& c : cases)
        EXPECT_EQ(hls.value(0.0, 1.0, c.hue), c.expected) << c.hue;
    EXPECT_EQ(hls.value(0.2, 0.6, 30), 102); // 0.4 * 255
}

TEST(VGuiColourTest, SetAndForceDefinedHue)
{
    VGuiHsv hsv;
    hsv.set('h', 10);
    hsv.set('s', 20);
    hsv.set('v', 30);
    hsv.set('l', 99);
    hsv.set('a', 99);
    EXPECT_EQ(hsv.hue, 10);
    EXPECT_EQ(hsv.saturation, 20);
    EXPECT_EQ(hsv.value, 30);
    VGuiHls hls;
    hls.set('h', 10);
    hls.set('l', 20);
    hls.set('s', 30);
    hls.set('v', 99);
    EXPECT_EQ(hls.hue, 10);
    EXPECT_EQ(hls.lightness, 20);
    EXPECT_EQ(hls.saturation, 30);

    VGuiHsv grey = VGuiColour(128, 128, 128).toHSV();
    EXPECT_TRUE(grey.forceDefinedHue(10));
    EXPECT_EQ(grey.hue, 10);
    EXPECT_FALSE(grey.forceDefinedHue(20));
    EXPECT_EQ(grey.hue, 10);
    VGuiHsv red = VGuiColour(255, 0, 0).toHSV();
    EXPECT_FALSE(red.forceDefinedHue(10));
    EXPECT_EQ(red.hue, 0);
    VGuiHls greyHls = VGuiColour(9, 9, 9).toHLS();
    EXPECT_TRUE(greyHls.forceDefinedHue(200));
    EXPECT_EQ(greyHls.hue, 200);
    VGuiHls blue = VGuiColour(0, 0, 255).toHLS();
    EXPECT_FALSE(blue.forceDefinedHue(10));
    EXPECT_EQ(blue.hue, 240);
}

// Every RGB colour through HSV and back. Value is the largest channel and
// comes back exactly. The other two lose what the whole-degree hue (up to
// half a degree, 255 / 120 of a channel) and the whole-step saturation (half
// a step of V / 255) lose, plus their own rounding; over the whole cube that
// is at most 2. Greys come back exactly, and the alpha is the one given.
TEST(VGuiColourTest, RoundTripThroughHsv)
{
    int worst = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const VGuiColour rgb(r, g, b, 200);
                VGuiHsv hsv = rgb.toHSV();
                const VGuiColour back = hsv.toRGB(200);
                ASSERT_EQ(back.a, 200);
                ASSERT_EQ(std::max({back.r, back.g, back.b}), std::max({rgb.r, rgb.g, rgb.b}))
                    << ::testing::PrintToString(rgb);
                if (r == g && g == b) {
                    ASSERT_EQ(back, rgb);
                }
                const int error = std::max({std::abs(back.r - rgb.r), std::abs(back.g - rgb.g), std::abs(back.b - rgb.b)});
                ASSERT_LE(error, 2) << ::testing::PrintToString(rgb) << " came back as "
                                    << ::testing::PrintToString(back);
                worst = std::max(worst, error);
            }
    RecordProperty("worst", worst);
}

// Every RGB colour through HLS and back. The lightness truncates (half a
// step) and the saturation of light colours divides by 511 - sum instead of
// 510 - sum, which takes them a little further from their own: over the
// whole cube at most 3 per channel. Greys come back exactly.
TEST(VGuiColourTest, RoundTripThroughHls)
{
    int worst = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const VGuiColour rgb(r, g, b, 17);
                VGuiHls hls = rgb.toHLS();
                const VGuiColour back = hls.toRGB(17);
                if (r == g && g == b) {
                    ASSERT_EQ(back, rgb);
                }
                const int error = std::max({std::abs(back.r - rgb.r), std::abs(back.g - rgb.g), std::abs(back.b - rgb.b)});
                ASSERT_LE(error, 3) << ::testing::PrintToString(rgb) << " came back as "
                                    << ::testing::PrintToString(back);
                worst = std::max(worst, error);
            }
    RecordProperty("worst", worst);
}

} // namespace
