// The two-dimensional graph: its axes, its frame layout and the look of its
// plot area.
#include "vgui2dgraph.h"

#include <algorithm>

#include "vguifont.h"
#include "vguigfxbutton.h"
#include "vguilinearaxis.h"

namespace {

// The bevel sides around the plot area: left and top in the shadow colour,
// right and bottom in the highlight colour, so that the area looks sunk.
constexpr int kBevelSides = 4;

} // namespace

// --- Construction, copy and destruction.

VGui2dGraph::VGui2dGraph(GuiIntegralCursorMultiplier* multiplier)
    : VGuiGraph(multiplier), frameBorder(), borderSpace_(8.0), leftMargin(0.0), topMargin(0.0), rightMargin(0.0),
      bottomMargin(0.0), background(nullptr)
{
    VGuiLinearAxis* x = new VGuiLinearAxis(true);
    x->padRange = false;
    replaceAxis(&xAxis, x, xGrid, kGraphChangeXAxis | kGraphChangePlots, true);
    x->release();

    VGuiLinearAxis* y = new VGuiLinearAxis(false);
    y->padRange = true;
    replaceAxis(&yAxis, y, yGrid, kGraphChangeYAxis | kGraphChangePlots, true);
    y->release();
}

VGui2dGraph::VGui2dGraph(GuiIntegralCursorMultiplier* multiplier, VGuiGraphAxis* x, VGuiGraphAxis* y,
                         VGuiGraphAxis* z)
    : VGuiGraph(multiplier), frameBorder(), borderSpace_(8.0), leftMargin(0.0), topMargin(0.0), rightMargin(0.0),
      bottomMargin(0.0), background(nullptr)
{
    // replaceAxis takes the graph's own reference on each axis and ignores
    // a null one, which leaves the slot empty.
    replaceAxis(&xAxis, x, xGrid, kGraphChangeXAxis | kGraphChangePlots, true);
    replaceAxis(&yAxis, y, yGrid, kGraphChangeYAxis | kGraphChangePlots, true);
    replaceAxis(&zAxis, z, nullptr, kGraphChangeZAxis | kGraphChangePlots, true);
}

// The background is not copied: the copy has every change pending, and its
// first frame layout builds the background and the bevel anew.
VGui2dGraph::VGui2dGraph(const VGui2dGraph& other)
    : VGuiGraph(other), frameBorder(other.frameBorder), borderSpace_(other.borderSpace_),
      leftMargin(other.leftMargin), topMargin(other.topMargin), rightMargin(other.rightMargin),
      bottomMargin(other.bottomMargin), background(nullptr)
{
}

VGui2dGraph::~VGui2dGraph()
{
    delete background;
    background = nullptr;
    frameBorder.deleteAll();
}

VGuiGraph* VGui2dGraph::copy() const
{
    return new VGui2dGraph(*this);
}

// --- Layout parameters.

void VGui2dGraph::borderSpace(double space)
{
    UpdateBracket bracket(*this);
    borderSpace_ = space;
    changes |= kGraphChangeAll;
}

void VGui2dGraph::setMargins(double left, double top, double right, double bottom)
{
    UpdateBracket bracket(*this);
    leftMargin = left;
    topMargin = top;
    rightMargin = right;
    bottomMargin = bottom;
    changes |= kGraphChangeAll;
}

// --- Drawing.

void VGui2dGraph::drawBackground(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    if (background)
        background->draw(context, update);
}

void VGui2dGraph::drawFrame(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    frameBorder.draw(context, update);
}

// --- Frame layout.

// The frame is laid out only when a frame change is pending. replaceAxis
// flags the axis and the plots, not the frame, so an axis put in later
// whose margins differ moves the frame only at the next frame change (a new
// extent, border space, margins or frame properties); likewise a graph that
// had no x or y axis when its frame was due keeps its old frame until then.
void VGui2dGraph::realizeFrame(VSTGUI::CDrawContext* context)
{
    if (!context || !xAxis || !yAxis)
        return;

    const VGuiDpiScale scale;
    const double inset = scale.pointsToPixels(1.5);
    const double bevel = scale.pointsToPixels(3.75);

    int xAcross = 0, xAlong = 0, yAcross = 0, yAlong = 0;
    xAxis->margins(context, xAcross, xAlong);
    yAxis->margins(context, yAcross, yAlong);

    VGuiRect f;
    f.left = extent_.left + leftMargin + borderSpace_ + yAcross;
    f.top = extent_.top + topMargin + borderSpace_ + yAlong;
    f.right = extent_.right - rightMargin - borderSpace_ - xAlong;
    f.bottom = extent_.bottom - xAcross - bottomMargin - borderSpace_;
    // Too little room collapses the frame to the middle of the edges
    // computed, never an inverted frame.
    if (f.left > f.right)
        f.left = f.right = (f.left + f.right) / 2.0;
    if (f.top > f.bottom)
        f.top = f.bottom = (f.top + f.bottom) / 2.0;

    // The axes stop an inset short of the frame's corners. In a frame
    // narrower (or lower) than two insets the ends meet in the middle
    // instead of crossing, which would turn the axis round.
    const double xInset = std::min(inset, (f.right - f.left) / 2.0);
    const double yInset = std::min(inset, (f.bottom - f.top) / 2.0);

    xAxis->maximumPoint = VGuiPoint(f.right - xInset, f.bottom);
    xAxis->minimumPoint = VGuiPoint(f.left + xInset, f.bottom);
    yAxis->maximumPoint = VGuiPoint(f.left, f.top + yInset);
    yAxis->minimumPoint = VGuiPoint(f.left, f.bottom - yInset);

    if (xGrid)
    {
        xGrid->farEdgeMaximum = VGuiPoint(f.right - xInset, f.top);
        xGrid->farEdgeMinimum = VGuiPoint(f.left + xInset, f.top);
    }
    if (yGrid)
    {
        yGrid->farEdgeMaximum = VGuiPoint(f.right, f.top + yInset);
        yGrid->farEdgeMinimum = VGuiPoint(f.right, f.bottom - yInset);
    }

    origin = VGuiPoint(f.left + xInset, f.bottom - yInset);
    frame = f;

    // The old bevel and background are redrawn too: a frame that moved or
    // shrank would otherwise leave them on the offscreen bitmap.
    if (frameBorder.count() > 0)
        invalidateExtent(frameBorder.physicalExtent());
    if (background)
        invalidateExtent(background->physicalExtent());
    frameBorder.deleteAll();
    delete background;
    background = nullptr;

    // Without frame properties there are no colours to build the look
    // with: the plot area is then laid out but not drawn.
    if (!frameProperties_)
        return;
    const VGuiGraphFrameProperties& look = *frameProperties_;

    background = new VGuiGfxRectangle(f, look.frameBackground, look.frameBackground, VSTGUI::CLineStyle(), 1.0);

    VGuiColour outer = look.windowBackground;
    outer.a = 0;
    for (int side = 0; side < kBevelSides; ++side)
    {
        const VGuiColour& inner = side < 2 ? look.frameShadow : look.frameHighlight;
        frameBorder.append(new VGuiGfxFrameBorder(f, bevel, outer, inner, side));
    }
    invalidateExtent(frameBorder.physicalExtent());
}
