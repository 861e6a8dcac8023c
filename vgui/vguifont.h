// Fonts, each owning its own VSTGUI font description, and the conversion of
// sizes in points to pixels.
#pragma once

#include <cstdint>

#include "vstgui/vstgui.h"

class VGuiFont
{
public:
    // A new description with that name, size in pixels, and style (the face
    // bits: 0 plain, kBoldFace bold).
    VGuiFont(const char* name, const double& size, int style);
    // A new description made from the other's name, size and style: two
    // fonts never share a description.
    VGuiFont(const VGuiFont& font);
    // A new description copied from desc.
    explicit VGuiFont(const VSTGUI::CFontDesc& desc);
    // Gives this font a new description made from the other's.
    VGuiFont& operator=(const VGuiFont& font);
    // Gives up the description (forget).
    virtual ~VGuiFont();

    // The description, owned by this font; the drawing context may keep a
    // reference of its own to it while it is set as the context's font.
    VSTGUI::CFontDesc* description() const { return desc; }
    const char* name() const;
    double size() const;
    int style() const;

private:
    VSTGUI::CFontDesc* desc;
};

class VGuiDpiScale
{
public:
    VGuiDpiScale() : dpi(72.0) {}
    virtual ~VGuiDpiScale() {}

    double pointsToPixels(double points) const;
    // The product plus 0.5, truncated toward zero.
    int pointsToPixels(int points) const;
    double pixelsToPoints(double pixels) const;
    int pixelsToPoints(int pixels) const;
    // The index of the entry nearest to dpi; ties to the lower index; -1 for
    // a null array or count < 1.
    int closestIndex(const double* values, int count) const;

    double dpi;

    // Multiplies every conversion; 1, and nothing in the library changes it.
    static double GlobalScale;
};

// A size in points as whole pixels at the standard scale, truncated toward
// zero (the sizes of cursor and marker strokes); false when the scale makes
// it no pixel count.
bool vguiPointsToWholePixels(double points, int32_t& pixels);
