// Colours: RGBA bytes, and their hue-saturation-value and
// hue-lightness-saturation forms, used to make lighter and darker shades.
#pragma once

#include <cstdint>

#include "vstgui/vstgui.h"

struct VGuiHsv;
struct VGuiHls;

// The hue of a grey (or of black): undefined.
constexpr int kVGuiUndefinedHue = 4096;

struct VGuiColour
{
    // Opaque black.
    constexpr VGuiColour() : r(0), g(0), b(0), a(255) {}
    constexpr VGuiColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    constexpr explicit VGuiColour(const VSTGUI::CColor& c) : r(c.red), g(c.green), b(c.blue), a(c.alpha) {}

    constexpr VSTGUI::CColor toCColor() const { return VSTGUI::CColor(r, g, b, a); }
    constexpr operator VSTGUI::CColor() const { return toCColor(); }

    // 'r', 'g' or 'b' sets that channel to the low 8 bits of value; any other
    // character ('a' included) changes nothing.
    void set(char channel, int value);

    VGuiHsv toHSV() const;
    VGuiHls toHLS() const;

    constexpr bool operator==(const VGuiColour& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const VGuiColour& c) const { return !(*this == c); }

    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a; // opacity, 255 opaque
};

// Hue in degrees (0 to 359, or kVGuiUndefinedHue), saturation and value 0 to
// 255.
struct VGuiHsv
{
    constexpr VGuiHsv() : hue(kVGuiUndefinedHue), saturation(0), value(0) {}
    constexpr VGuiHsv(int hue, int saturation, int value) : hue(hue), saturation(saturation), value(value) {}

    // 'h', 's' or 'v'; any other character changes nothing.
    void set(char component, int v);
    // Gives an undefined hue the one given (true); a defined hue stays
    // (false).
    bool forceDefinedHue(int h);
    // Brings a defined hue into 0 to 359 by whole turns and stores it, then
    // converts. Channels keep the low 8 bits of their values.
    VGuiColour toRGB(unsigned char alpha);

    int hue;
    int saturation;
    int value;
};

// Hue as in VGuiHsv, lightness and saturation 0 to 255.
struct VGuiHls
{
    constexpr VGuiHls() : hue(kVGuiUndefinedHue), lightness(0), saturation(0) {}
    constexpr VGuiHls(int hue, int lightness, int saturation) : hue(hue), lightness(lightness), saturation(saturation) {}

    // 'h', 'l' or 's'; any other character changes nothing.
    void set(char component, int v);
    bool forceDefinedHue(int h);
    VGuiColour toRGB(unsigned char alpha);
    // One channel of the conversion to RGB.
    int value(double low, double high, double h) const;

    int hue;
    int lightness;
    int saturation;
};
