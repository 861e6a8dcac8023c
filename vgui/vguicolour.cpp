/*
 * Converts colours between 8-bit red, green and blue and two hue-based forms, with channels,
 * saturation, value and lightness on a 0 to 255 scale and hue in degrees. Both conversions from
 * RGB share hueOf and give greys the undefined-hue marker instead of an angle. Both conversions
 * back test for that marker before wrapping the hue, and they store the wrapped hue in the object
 * they are called on. The setters store components unchecked.
 */
#include "vguicolour.h"

#include <algorithm>
#include <cmath>

#include "vguibase.h"

// lrint under the default rounding mode (ties to even), through the checked
// conversion; a value beyond the int range saturates.
static int roundEven(double v)
{
    return vguiSaturatingRoundToInt(v);
}

// The low 8 bits of a computed channel.
static uint8_t low8(int v)
{
    // Wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
    return static_cast<uint8_t>(static_cast<unsigned int>(v) & 0xffu);
}

void VGuiColour::set(char channel, int value)
{
    switch (channel) {
    case 'r': r = low8(value); break;
    case 'g': g = low8(value); break;
    case 'b': b = low8(value); break;
    default: break;
    }
}

// The hue in degrees of a colour with maximum mx and difference delta > 0.
static int hueOf(int r, int g, int b, int mx, int delta)
{
    double h;
    // On a tie for the maximum, red wins over green and green over blue.
    if (r == mx)
        h = static_cast<double>(g - b) / delta;
    else if (g == mx)
        h = static_cast<double>(b - r) / delta + 2.0;
    else
        h = static_cast<double>(r - g) / delta + 4.0;
    h *= 60.0;
    // Reds leaning to blue come out negative. Rounding can then give 360: (255, 0, 1) is -0.24,
    // then 359.76, then 360, which wrapHue later turns into 0.
    if (h < 0.0)
        h += 360.0;
    return roundEven(h);
}

VGuiHsv VGuiColour::toHSV() const
{
    const int rr = r, gg = g, bb = b;
    const int value = std::max({rr, gg, bb});
    // Black leaves here because value is the divisor of the saturation.
    if (value == 0)
        return VGuiHsv(kVGuiUndefinedHue, 0, 0);
    const int delta = value - std::min({rr, gg, bb});
    const int saturation = roundEven(255.0 * delta / value);
    if (saturation == 0)
        return VGuiHsv(kVGuiUndefinedHue, 0, value);
    return VGuiHsv(hueOf(rr, gg, bb, value, delta), saturation, value);
}

VGuiHls VGuiColour::toHLS() const
{
    const int rr = r, gg = g, bb = b;
    const int mx = std::max({rr, gg, bb});
    const int mn = std::min({rr, gg, bb});
    if (mx == mn)
        return VGuiHls(kVGuiUndefinedHue, mx, 0);
    const int sum = mx + mn;
    const int delta = mx - mn;
    const int lightness = sum / 2;
    // The largest difference possible at this lightness, so saturation stays within 255. With mx
    // 255 and mn 1, sum is 256 and d is 255, giving 254.
    const int d = sum < 256 ? sum : 511 - sum;
    const int saturation = roundEven(255.0 * delta / d);
    return VGuiHls(hueOf(rr, gg, bb, mx, delta), lightness, saturation);
}

// Brings a hue into 0 to 359 by whole turns.
static int wrapHue(int hue)
{
    // The remainder keeps the sign of hue, so -30 stays -30 here and needs the turn added below.
    int h = hue % 360;
    if (h < 0)
        h += 360;
    return h;
}

void VGuiHsv::set(char component, int v)
{
    switch (component) {
    case 'h': hue = v; break;
    case 's': saturation = v; break;
    case 'v': value = v; break;
    default: break;
    }
}

bool VGuiHsv::forceDefinedHue(int h)
{
    // A hue already defined is kept; true means that h was stored.
    if (hue != kVGuiUndefinedHue)
        return false;
    hue = h;
    return true;
}

VGuiColour VGuiHsv::toRGB(unsigned char alpha)
{
    if (hue == kVGuiUndefinedHue || saturation == 0)
        return VGuiColour(low8(value), low8(value), low8(value), alpha);
    hue = wrapHue(hue);
    // Sextant 0 to 5 and the fraction within it. Hue 90, saturation 255 and value 200 give i = 1,
    // f = 0.5, p = 0 and q = 100, hence (100, 200, 0).
    const int i = hue / 60;
    const double f = hue / 60.0 - i;
    const double s = saturation / 255.0;
    const double v = value;
    const int V = value;
    const int p = roundEven((1.0 - s) * v);
    const int q = roundEven((1.0 - s * f) * v);
    const int t = roundEven((1.0 - (1.0 - f) * s) * v);
    int r, g, b;
    switch (i) {
    case 0: r = V; g = t; b = p; break;
    case 1: r = q; g = V; b = p; break;
    case 2: r = p; g = V; b = t; break;
    case 3: r = p; g = q; b = V; break;
    case 4: r = t; g = p; b = V; break;
    default: r = V; g = p; b = q; break;
    }
    return VGuiColour(low8(r), low8(g), low8(b), alpha);
}

void VGuiHls::set(char component, int v)
{
    switch (component) {
    case 'h': hue = v; break;
    case 'l': lightness = v; break;
    case 's': saturation = v; break;
    default: break;
    }
}

bool VGuiHls::forceDefinedHue(int h)
{
    if (hue != kVGuiUndefinedHue)
        return false;
    hue = h;
    return true;
}

int VGuiHls::value(double low, double high, double h) const
{
    // One turn is enough for toRGB, which passes -120 to 479.
    if (h > 360.0)
        h -= 360.0;
    if (h < 0.0)
        h += 360.0;
    double x;
    if (h < 60.0)
        x = low + (high - low) * h / 60.0;
    else if (h < 180.0)
        x = high;
    else if (h < 240.0)
        x = low + (high - low) * (240.0 - h) / 60.0;
    else
        x = low;
    return roundEven(255.0 * x);
}

VGuiColour VGuiHls::toRGB(unsigned char alpha)
{
    if (hue == kVGuiUndefinedHue || saturation == 0)
        return VGuiColour(low8(lightness), low8(lightness), low8(lightness), alpha);
    hue = wrapHue(hue);
    const double l = lightness / 255.0;
    const double s = saturation / 255.0;
    // The split at 127 matches toHLS, where sums below 256 halve to at most 127. Pure red has
    // lightness 127 and so returns as (254, 0, 0).
    const double m2 = lightness <= 127 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    return VGuiColour(low8(value(m1, m2, hue + 120.0)), low8(value(m1, m2, hue)), low8(value(m1, m2, hue - 120.0)),
                      alpha);
}
