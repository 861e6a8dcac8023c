// A piece of text as a graphics object: tick labels, axis units and titles,
// marker texts.
//
// The text is anchored at a point on its top edge (its left end, middle or
// right end, by the alignment), measured with a draw context, and may be
// limited to a maximum width by dropping characters from its end. It draws
// in the frame colour, over a shadow one pixel up and left in the fill
// colour when that colour is not transparent.
#pragma once

#include "string_ext.h"
#include "vguifont.h"
#include "vguigfxobject.h"

class VGuiGfxText : public VGuiGfxObject
{
public:
    // A null text is the empty string. Every constructor sets the always-in
    // flag. The ones without a context measure nothing: the extent is
    // (anchor, anchor) until the text is measured, at the latest by its
    // first draw. The ones with a context set its font to this object's
    // font and measure the text at once; a null context measures nothing.
    VGuiGfxText(const char* text, const VGuiFont& font, const VGuiPoint& anchor, const VGuiColour& frame,
                const VGuiColour& fill, VSTGUI::CHoriTxtAlign alignment);
    VGuiGfxText(const char* text, const VGuiFont& font, const VGuiPoint& anchor, const VGuiColour& frame,
                const VGuiColour& fill, VSTGUI::CHoriTxtAlign alignment, VSTGUI::CDrawContext* context);
    // maximumWidth in pixels; below 0 for no limit.
    VGuiGfxText(const char* text, const VGuiFont& font, const VGuiPoint& anchor, double maximumWidth,
                const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CHoriTxtAlign alignment);
    VGuiGfxText(const char* text, const VGuiFont& font, const VGuiPoint& anchor, double maximumWidth,
                const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CHoriTxtAlign alignment,
                VSTGUI::CDrawContext* context);
    // Every field, the flags included; the font gets its own description.
    VGuiGfxText(const VGuiGfxText& other) = default;
    VGuiGfxText& operator=(const VGuiGfxText&) = delete;
    ~VGuiGfxText() override;

    VGuiGfxObject* copy() const override;
    // Draws nothing with a transparent frame colour, for an empty text, or
    // outside update. Sets the context's font, draws the shadow (unless the
    // fill colour is transparent) and then the text. A text not measured
    // yet is measured first, before it is culled: until then its extent
    // says nothing about where it lies.
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // The anchor.
    const VGuiPoint& origin() const override;
    // While the always-in flag is set: true exactly for a non-empty text,
    // wherever the point or rectangle lies. Otherwise the tests of the base
    // on the measured extent.
    bool isIn(const VGuiPoint& point) const override;
    bool isIn(const VGuiRect& rect) const override;
    // Moves the anchor and the extent.
    void moveBy(const VGuiPoint& offset) override;

    // Measures the text with the context's current font (callers set it to
    // this object's font first) and sets the extent: as high as the font's
    // size, as wide as the text, placed at the anchor by the alignment. A
    // text wider than a maximum width of 0 or more loses code points from
    // its end until it fits or is empty; the shortened text replaces the
    // stored one. A null context measures nothing.
    void findExtent(VSTGUI::CDrawContext* context) const;
    // Replaces the string (null is empty) and measures it again with the
    // context, at this object's font; the maximum width applies. Clears the
    // always-in flag. Without a context the extent goes back to (anchor,
    // anchor) and the first draw measures.
    void text(const char* text, VSTGUI::CDrawContext* context);

    const string_ext<char>& text() const { return text_; }
    const VGuiFont& font() const { return font_; }
    VSTGUI::CHoriTxtAlign alignment() const { return alignment_; }
    const VGuiPoint& anchor() const { return anchor_; }
    double maximumWidth() const { return maximumWidth_; }
    bool alwaysIn() const { return alwaysIn_; }
    // The text has been measured since it was last set.
    bool measured() const { return measured_; }

private:
    void setFont(VSTGUI::CDrawContext* context) const;

    VGuiFont font_;
    VSTGUI::CHoriTxtAlign alignment_;
    // Measuring is const yet shortens the text and sets the extent.
    mutable string_ext<char> text_;
    VGuiPoint anchor_;
    double maximumWidth_;
    bool alwaysIn_;
    mutable bool measured_;
};
