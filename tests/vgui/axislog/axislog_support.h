// What the axis tests share: a recording context with fixed text widths,
// and the objects of a realized axis in the order they were made.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "vguigfxshapes.h"
#include "vguigfxtext.h"
#include "vguigraphaxis.h"
#include "vstgui/testing/recordingdrawcontext.h"

namespace axislog {

// The width of the log axis's label estimate " -99.9m".
constexpr double kLogLabelWidth = 40;
// The width of every linear label estimate ", +N".
constexpr double kLinearLabelWidth = 20;

// Released at the end of the scope.
struct Context
{
    vstgui_standin::RecordingDrawContext* context;

    Context() : context(vstgui_standin::RecordingDrawContext::create(800, 600))
    {
        context->setWidthFunction([](const char* text, const VSTGUI::CFontDesc& font) -> VSTGUI::CCoord {
            if (std::strcmp(text, " -99.9m") == 0)
                return kLogLabelWidth;
            if (std::strncmp(text, ", +", 3) == 0)
                return kLinearLabelWidth;
            return 6.0 * std::strlen(text) * font.getSize() / 12.0;
        });
    }
    ~Context() { context->forget(); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    operator VSTGUI::CDrawContext*() const { return context; }
};

// The objects of a group in the order they were made (the group holds the
// newest first).
inline std::vector<const VGuiGfxObject*> madeOrder(const VGuiGfxGroup& group)
{
    std::vector<const VGuiGfxObject*> out;
    VGuiGfxObjectListIter it(group.children());
    for (VGuiGfxObject* o = it.last(); o; o = it.prev())
        out.push_back(o);
    return out;
}

struct Realized
{
    std::vector<const VGuiGfxLine*> ticks; // in making order
    std::vector<std::string> labels;       // the texts of the tick labels, in order
    std::vector<const VGuiGfxText*> labelObjects;
    const VGuiGfxText* units = nullptr;
    const VGuiGfxText* title = nullptr;
};

// Splits an axis's group: tick lines and labels, then the units text and
// the title (when there is one).
inline Realized realized(const VGuiGraphAxis& axis)
{
    Realized r;
    std::vector<const VGuiGfxText*> texts;
    for (const VGuiGfxObject* o : madeOrder(axis.group)) {
        if (auto* line = dynamic_cast<const VGuiGfxLine*>(o))
            r.ticks.push_back(line);
        else if (auto* text = dynamic_cast<const VGuiGfxText*>(o))
            texts.push_back(text);
    }
    if (!axis.title.empty() && !texts.empty()) {
        r.title = texts.back();
        texts.pop_back();
    }
    if (!texts.empty()) {
        r.units = texts.back();
        texts.pop_back();
    }
    r.labelObjects = texts;
    for (const VGuiGfxText* t : texts)
        r.labels.push_back(t->text().c_str());
    return r;
}

inline double length(const VGuiGfxLine& line)
{
    const VGuiPoint d = line.second() - line.first();
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace axislog
