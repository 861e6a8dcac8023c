/*
 * Holds one VSTGUI font description per font, built anew on construction and assignment and given
 * up in the destructor, and converts sizes by the factor GlobalScale * dpi / 72. The scale is read
 * at each conversion, so a change to it reaches existing objects too.
 */
#include "vguifont.h"

#include <cmath>

#include "vguibase.h"

double VGuiDpiScale::GlobalScale = 1.0;

VGuiFont::VGuiFont(const char* name, const double& size, int style)
    : desc(new VSTGUI::CFontDesc(name, size, style))
{
}

VGuiFont::VGuiFont(const VGuiFont& font)
    : desc(new VSTGUI::CFontDesc(font.desc->getName(), font.desc->getSize(), font.desc->getStyle()))
{
}

VGuiFont::VGuiFont(const VSTGUI::CFontDesc& d) : desc(new VSTGUI::CFontDesc(d)) {}

VGuiFont& VGuiFont::operator=(const VGuiFont& font)
{
    if (this != &font) {
        // Built before the old description is given up, so a failed allocation leaves this font as
        // it was.
        VSTGUI::CFontDesc* fresh =
            new VSTGUI::CFontDesc(font.desc->getName(), font.desc->getSize(), font.desc->getStyle());
        desc->forget();
        desc = fresh;
    }
    return *this;
}

VGuiFont::~VGuiFont()
{
    desc->forget();
}

const char* VGuiFont::name() const
{
    return desc->getName();
}

double VGuiFont::size() const
{
    return desc->getSize();
}

int VGuiFont::style() const
{
    return desc->getStyle();
}

double VGuiDpiScale::pointsToPixels(double points) const
{
    return points * GlobalScale * dpi / 72.0;
}

int VGuiDpiScale::pointsToPixels(int points) const
{
    // At 96 dpi and scale 1, 10 points give 13.33 + 0.5 = 13.83, hence 13 pixels.
    return vguiSaturatingTruncToInt(points * GlobalScale * dpi / 72.0 + 0.5);
}

double VGuiDpiScale::pixelsToPoints(double pixels) const
{
    return pixels * 72.0 / (GlobalScale * dpi);
}

int VGuiDpiScale::pixelsToPoints(int pixels) const
{
    return vguiSaturatingTruncToInt(pixels * 72.0 / (GlobalScale * dpi) + 0.5);
}

int VGuiDpiScale::closestIndex(const double* values, int count) const
{
    if (!values || count < 1)
        return -1;
    int best = 0;
    double bestDistance = std::fabs(values[0] - dpi);
    for (int i = 1; i < count; ++i) {
        const double distance = std::fabs(values[i] - dpi);
        // Strictly less, so a tie keeps the earlier entry: with dpi 84, {72, 96} gives index 0.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool vguiPointsToWholePixels(double points, int32_t& pixels)
{
    // A temporary scale has 72 dpi, which leaves GlobalScale as the whole factor.
    return vguiTruncToInt(VGuiDpiScale().pointsToPixels(points), pixels);
}
