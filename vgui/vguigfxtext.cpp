#include "vguigfxtext.h"

#include <cmath>

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of text without its last code point. The continuation bytes
// (10xxxxxx) at the end belong to the lead byte before them, up to three of
// them; a lead byte (11xxxxxx) starts the code point that is dropped whole.
// A byte that is part of no code point (a continuation byte without its
// lead) is dropped on its own, so invalid input still shrinks by one byte.
size_t lengthWithoutLastCodePoint(const string_ext<char>& text)
{
    const size_t n = text.size();
    if (n == 0)
        return 0;
    size_t start = n - 1;
    int stepped = 0;
    while (start > 0 && stepped < 3 && isContinuationByte(text[start])) {
        --start;
        ++stepped;
    }
    if (stepped == 0)
        return n - 1;
    const unsigned char lead = static_cast<unsigned char>(text[start]);
    return lead >= 0xC0 ? start : n - 1;
}

} // namespace

VGuiGfxText::VGuiGfxText(const char* text, const VGuiFont& font, const VGuiPoint& anchor, const VGuiColour& frame,
                         const VGuiColour& fill, VSTGUI::CHoriTxtAlign alignment)
    : VGuiGfxText(text, font, anchor, -1.0, frame, fill, alignment)
{
}

VGuiGfxText::VGuiGfxText(const char* text, const VGuiFont& font, const VGuiPoint& anchor, const VGuiColour& frame,
                         const VGuiColour& fill, VSTGUI::CHoriTxtAlign alignment, VSTGUI::CDrawContext* context)
    : VGuiGfxText(text, font, anchor, -1.0, frame, fill, alignment, context)
{
}

VGuiGfxText::VGuiGfxText(const char* text, const VGuiFont& font, const VGuiPoint& anchor, double maximumWidth,
                         const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CHoriTxtAlign alignment)
    : VGuiGfxObject(frame, fill, VSTGUI::CLineStyle(), 0.0),
      font_(font),
      alignment_(alignment),
      text_(text ? text : ""),
      anchor_(anchor),
      maximumWidth_(maximumWidth),
      alwaysIn_(true),
      measured_(false)
{
    extent_ = VGuiRect(anchor, anchor);
}

VGuiGfxText::VGuiGfxText(const char* text, const VGuiFont& font, const VGuiPoint& anchor, double maximumWidth,
                         const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CHoriTxtAlign alignment,
                         VSTGUI::CDrawContext* context)
    : VGuiGfxText(text, font, anchor, maximumWidth, frame, fill, alignment)
{
    if (context) {
        setFont(context);
        findExtent(context);
    }
}

VGuiGfxText::~VGuiGfxText() {}

VGuiGfxObject* VGuiGfxText::copy() const
{
    return new VGuiGfxText(*this);
}

void VGuiGfxText::setFont(VSTGUI::CDrawContext* context) const
{
    context->setFont(font_.description(), 0, -1);
}

void VGuiGfxText::findExtent(VSTGUI::CDrawContext* context) const
{
    if (!context)
        return;
    const double h = font_.size();
    double w = context->getStringWidth(text_.c_str());
    if (maximumWidth_ >= 0.0 && w > maximumWidth_) {
        while (!text_.empty()) {
            text_.resize(lengthWithoutLastCodePoint(text_));
            w = context->getStringWidth(text_.c_str());
            if (!(w > maximumWidth_))
                break;
        }
    }
    // A context that cannot measure answers -1; such a text is taken as
    // zero wide, so that the extent stays normalised.
    if (!(w >= 0.0) || !std::isfinite(w))
        w = 0.0;

    double left;
    switch (alignment_) {
    case VSTGUI::kCenterText: left = anchor_.x - w / 2.0; break;
    case VSTGUI::kRightText: left = anchor_.x - w; break;
    default: left = anchor_.x; break;
    }
    extent_ = VGuiRect(left, anchor_.y, left + w, anchor_.y + h);
    measured_ = true;
}

void VGuiGfxText::text(const char* text, VSTGUI::CDrawContext* context)
{
    if (text != text_.c_str())
        text_ = text ? text : "";
    extent_ = VGuiRect(anchor_, anchor_);
    measured_ = false;
    if (context) {
        setFont(context);
        findExtent(context);
    }
    alwaysIn_ = false;
}

void VGuiGfxText::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    if (!context || frameColour_.a == 0 || text_.empty())
        return;
    // A text not measured yet has no extent to cull by: it is measured
    // first (which may shorten it to nothing).
    bool fontSet = false;
    if (!measured_) {
        setFont(context);
        fontSet = true;
        findExtent(context);
    }
    if (text_.empty() || !isIn(update))
        return;
    if (!fontSet)
        setFont(context);

    if (fillColour_.a != 0) {
        VGuiRect shadow = extent_;
        shadow.offset(VGuiPoint(-1.0, -1.0));
        context->setFontColor(fillColour_);
        context->drawString(text_.c_str(), shadow.toCRect(), alignment_, true);
    }
    context->setFontColor(frameColour_);
    context->drawString(text_.c_str(), extent_.toCRect(), alignment_, true);
}

const VGuiPoint& VGuiGfxText::origin() const
{
    return anchor_;
}

bool VGuiGfxText::isIn(const VGuiPoint& point) const
{
    if (alwaysIn_)
        return !text_.empty();
    return VGuiGfxObject::isIn(point);
}

bool VGuiGfxText::isIn(const VGuiRect& rect) const
{
    if (alwaysIn_)
        return !text_.empty();
    return VGuiGfxObject::isIn(rect);
}

void VGuiGfxText::moveBy(const VGuiPoint& offset)
{
    VGuiGfxObject::moveBy(offset);
    anchor_ += offset;
}
