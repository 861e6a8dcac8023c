/*
 * Keeps an axis's value range in step with a span in decibels, and draws the axis as lines and
 * texts in a shape group. The range methods share maximum, minimum, dbSpan and maximumDbSpan, and
 * setting one can rewrite another. Drawing starts with prepareRealize, which checks the geometry
 * and fills a frame without changing the axis. beginRealize then clears the old shapes, ticks and
 * labels go in, and endRealize adds the units and title and takes the extent. For evenly spaced
 * ticks realizeSteppedTicks runs everything after the check. margins has to run earlier, because
 * endRealize reads a margin it stores.
 */
#include "vguigraphaxis.h"

#include <cmath>
#include <limits>

#include "conumber.h"
#include "vguibase.h"
#include "vguifont.h"
#include "vguigfxshapes.h"
#include "vguigfxtext.h"

// The multiplication sign U+00D7 in UTF-8.
#define VGUI_TIMES_SIGN "\xC3\x97"

namespace {

bool isFiniteMatrix(const VGuiCoOrdinateTransform::GuiCoOrdinateTransformMatrix& m)
{
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool isFiniteTransform(const VGuiCoOrdinateTransform& t)
{
    // The inverse is tested too: a very small forward scale is finite, yet its reciprocal can
    // overflow.
    return isFiniteMatrix(t.forwardMatrix()) && isFiniteMatrix(t.inverseMatrix());
}

// The quotient q taken as the whole number next to it when it lies within
// the step tolerance of one (the end of a range lies on a multiple of the
// step in exact arithmetic), else q itself.
double snapToWhole(double q)
{
    const double r = std::nearbyint(q);
    return std::fabs(q - r) <= kVGuiGraphAxisStepTolerance ? r : q;
}

bool fitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

} // namespace

VGuiGraphAxisSteps vguiChooseAxisSteps(double tMinimum, double tMaximum, double labelWidth, int32_t lineLength)
{
    const VGuiGraphAxisSteps none;
    if (!std::isfinite(tMinimum) || !std::isfinite(tMaximum))
        return none;
    const double span = tMaximum - tMinimum;
    // Two finite ends can still lie an infinite distance apart, so the difference needs its own
    // test. The negated comparison also turns away an empty or inverted range.
    if (!(span > 0.0) || !std::isfinite(span))
        return none;
    if (!(labelWidth > 0.0) || !std::isfinite(labelWidth) || lineLength < 1)
        return none;

    const double length = static_cast<double>(lineLength);
    // One label width expressed in axis units, but never less than a twelfth of the span, so
    // narrow labels on a long line don't crowd it with ticks.
    const double rawStep = length / labelWidth > 12.0 ? span / 12.0 : labelWidth * span / length;
    // Zero, subnormal and infinite steps are refused here, before the logarithm and the divisions
    // below depend on the value.
    if (!std::isnormal(rawStep))
        return none;

    // The largest integer not above log10(rawStep) + 0.5.
    int32_t n = 0;
    if (!vguiTruncToInt(std::floor(std::log10(rawStep) + 0.5), n))
        return none;
    // Rounding the logarithm to the nearest whole number puts rawStep between about 0.32 and 3.16
    // times p. A ratio of 0.5 then takes multiplier 1, 1.5 takes 2 and 3 takes 5.
    const double p = std::pow(10.0, static_cast<double>(n));
    if (!std::isnormal(p))
        return none;

    int32_t multiplier = 10;
    static const int32_t kMultipliers[] = {1, 2, 5};
    for (int32_t m : kMultipliers) {
        const double candidate = m * p;
        // The tolerance lets a raw step that rounding left a hair above 0.2 still take 0.2 instead
        // of jumping to 0.5.
        if (candidate * (1.0 + kVGuiGraphAxisStepTolerance) >= rawStep) {
            multiplier = m;
            break;
        }
    }
    const double step = multiplier * p;
    if (!std::isnormal(step))
        return none;

    const double qMinimum = snapToWhole(tMinimum / step);
    const double qMaximum = snapToWhole(tMaximum / step);
    int32_t first = 0, last = 0;
    if (!vguiTruncToInt(qMinimum, first) || !vguiTruncToInt(qMaximum, last))
        return none;
    // In 64 bits the adjustments, the tick count and the products with the multiplier can't
    // overflow before they are checked.
    int64_t first64 = first, last64 = last;
    if (qMinimum > 0.0)
        ++first64;
    if (qMaximum < 0.0)
        --last64;
    if (!fitsInt32(first64) || !fitsInt32(last64))
        return none;
    if (last64 - first64 + 1 > kVGuiGraphAxisMaximumSteps)
        return none;
    // Labels are printed as index times multiplier through an int, so the products at both ends
    // must fit as well as the indices.
    if (!fitsInt32(first64 * multiplier) || !fitsInt32(last64 * multiplier))
        return none;

    VGuiGraphAxisSteps plan;
    plan.valid = true;
    plan.exponent = n;
    plan.power = p;
    plan.multiplier = multiplier;
    plan.step = step;
    plan.first = static_cast<int32_t>(first64);
    plan.last = static_cast<int32_t>(last64);
    return plan;
}

// --- Construction and references.

VGuiGraphAxis::VGuiGraphAxis(bool horizontal)
    : VGuiGraphElement(),
      axisProperties(new VGuiGraphAxisProperties()),
      axisGrid(nullptr),
      units(),
      title("Title"),
      maximumPoint(0.0, 0.0),
      minimumPoint(10.0, 0.0),
      maximum(1.0),
      minimum(-1.0),
      displayMaximum(1.0),
      displayMinimum(-1.0),
      reference(1.0),
      dbSpan(0.0),
      maximumDbSpan(0.0),
      spanPending(true),
      spanFixed(false),
      powerUnits(false),
      horizontal(horizontal),
      padRange(true),
      marginAcross(0),
      marginAlong(0)
{
}

// The copy gets the same range and look but starts with spanPending set, whatever the source had.
// Its first decibelRange therefore keeps a nonzero dbSpan and derives the minimum from it.
VGuiGraphAxis::VGuiGraphAxis(const VGuiGraphAxis& other)
    : VGuiGraphElement(other),
      axisProperties(nullptr),
      axisGrid(nullptr),
      units(other.units),
      title(other.title),
      maximumPoint(other.maximumPoint),
      minimumPoint(other.minimumPoint),
      maximum(other.maximum),
      minimum(other.minimum),
      displayMaximum(other.displayMaximum),
      displayMinimum(other.displayMinimum),
      reference(other.reference),
      dbSpan(other.dbSpan),
      maximumDbSpan(other.maximumDbSpan),
      spanPending(true),
      spanFixed(other.spanFixed),
      powerUnits(other.powerUnits),
      horizontal(other.horizontal),
      padRange(other.padRange),
      marginAcross(other.marginAcross),
      marginAlong(other.marginAlong)
{
    // Both pointers start null so that vguiSetCounted finds no earlier object to give up. Copying
    // them directly would leave two destructors giving up a single reference.
    vguiSetCounted(axisProperties, other.axisProperties);
    vguiSetCounted(axisGrid, other.axisGrid);
}

VGuiGraphAxis::~VGuiGraphAxis()
{
    vguiSetCounted(axisProperties, static_cast<VGuiGraphAxisProperties*>(nullptr));
    vguiSetCounted(axisGrid, static_cast<VGuiGraphGrid*>(nullptr));
}

// Null is accepted: without properties the margins come out as 0 and prepareRealize refuses to
// draw.
void VGuiGraphAxis::properties(VGuiGraphAxisProperties* properties)
{
    vguiSetCounted(axisProperties, properties);
}

// Null is accepted and gives ticks without gridlines.
void VGuiGraphAxis::grid(VGuiGraphGrid* grid)
{
    vguiSetCounted(axisGrid, grid);
}

// Lets a new axis take over the place of an old one, as replaceAxis does. Shapes and extent are
// not carried over, so the axis must be realized afterwards.
void VGuiGraphAxis::copyAttributes(const VGuiGraphAxis& from, bool withLabels)
{
    vguiSetCounted(axisProperties, from.axisProperties);
    vguiSetCounted(axisGrid, from.axisGrid);
    if (withLabels) {
        units = from.units;
        title = from.title;
    }
    maximumPoint = from.maximumPoint;
    minimumPoint = from.minimumPoint;
    maximum = from.maximum;
    minimum = from.minimum;
    displayMaximum = from.displayMaximum;
    displayMinimum = from.displayMinimum;
    reference = from.reference;
    dbSpan = from.dbSpan;
    powerUnits = from.powerUnits;
    horizontal = from.horizontal;
    padRange = from.padRange;
    marginAcross = from.marginAcross;
    marginAlong = from.marginAlong;
    // With labels, the copied dbSpan governs the next decibelRange. Without them that call
    // measures the span anew from the minimum it is given, unless this axis has spanFixed set.
    spanPending = withLabels;
    // Zero means no limit, so a limit already set on this axis wins over the old one.
    if (maximumDbSpan == 0.0)
        maximumDbSpan = from.maximumDbSpan;
}

// --- Texts.

string_ext<char> VGuiGraphAxis::unitsText(int exponent, const char* units) const
{
    const char* u = units ? units : "";
    string_ext<char> text;
    if (exponent == 0) {
        text = u;
        return text;
    }
    // Tick labels are whole numbers, so this text supplies their factor: with exponent -1, a label
    // 4 stands for 0.4.
    const OsiNumberToString number(true);
    const string_ext<char> n = number.format(std::pow(10.0, static_cast<double>(exponent)), 3);
    if (*u)
        text.sprintf(VGUI_TIMES_SIGN " +%s%s", n.c_str(), u);
    else
        text.sprintf(VGUI_TIMES_SIGN " +%s", n.c_str());
    return text;
}

string_ext<char> VGuiGraphAxis::dBReferenceText(double reference, const char* units) const
{
    const OsiNumberToString number(true);
    const string_ext<char> n = number.format(reference, 3);
    string_ext<char> text;
    text.sprintf("dB [re %s%s]", n.c_str(), units ? units : "");
    return text;
}

string_ext<char> VGuiGraphAxis::unitsLabelText() const
{
    string_ext<char> text;
    units.concatenateWith(text);
    return text;
}

// --- The dB span.

void VGuiGraphAxis::span(double ratio)
{
    if (!(ratio > 0.0))
        return;
    // The ratio is minimum over maximum, so its logarithm is normally negative. At 20 dB per
    // decade, 0.001 gives -60 and is stored as 60. A ratio above 1, or a span of 200 dB or more,
    // leaves dbSpan as it was.
    const double s = decibelsPerDecade() * std::log10(ratio);
    // 0 - s keeps a span of exactly 0 positive.
    if (s > -200.0 && s <= 0.0)
        dbSpan = 0.0 - s;
}

double VGuiGraphAxis::span() const
{
    // Inverse of the setter: at 20 dB per decade a dbSpan of 40 gives 0.01. A dbSpan of 0 counts
    // as unset and gives 0.001.
    return dbSpan > 0.0 ? std::pow(10.0, -dbSpan / decibelsPerDecade()) : 0.001;
}

double VGuiGraphAxis::maximumSpan() const
{
    return maximumDbSpan > 0.0 ? std::pow(10.0, -maximumDbSpan / decibelsPerDecade()) : 0.001;
}

// The order of the arguments doesn't matter. Values already in dB are subtracted; others are
// compared as larger over smaller. A value that is zero or negative has no logarithm and yields 0,
// which updateDecibelSpan stores as no limit.
double VGuiGraphAxis::calculateDecibelSpan(double a, double b) const
{
    if (type() == kDecibelValueAxis)
        return std::fabs(a - b);
    if (a > 0.0 && b > 0.0)
        return decibelsPerDecade() * std::log10(a > b ? a / b : b / a);
    return 0.0;
}

// Settles maximum, minimum and dbSpan together. An axis holding dB values ignores the arguments
// and works on its stored range. Otherwise a pending or fixed nonzero span decides the minimum,
// and failing that the minimum decides the span. The limit is applied last and overrides both.
void VGuiGraphAxis::decibelRange(double maximum_, double minimum_)
{
    if (type() == kDecibelValueAxis) {
        // The range held is already in dB: its width is the span.
        if (!((spanPending || spanFixed) && dbSpan != 0.0)) {
            const double s = maximum - minimum;
            if (s >= 0.0 && s < 200.0)
                dbSpan = s;
        }
        // With maximum 0, minimum -150 and a limit of 100, the minimum becomes -100 and dbSpan
        // 100. A span still at 0 takes the limit too.
        if (maximumDbSpan != 0.0 && (dbSpan > maximumDbSpan || dbSpan == 0.0)) {
            minimum = maximum - maximumDbSpan;
            if (maximumDbSpan >= 0.0 && maximumDbSpan < 200.0)
                dbSpan = maximumDbSpan;
        }
        spanPending = false;
        return;
    }

    // Read before anything below can change dbSpan, so the fallback minimum rests on the earlier
    // span. With r = 0.01, a maximum of 2 and a negative minimum give 0.02.
    const double r = span();
    // The maximum is the divisor for every ratio below, so it must be positive.
    maximum = maximum_ <= 0.0 ? 1.0 : maximum_;
    const double m = maximum;
    minimum = minimum_ < 0.0 ? r * m : minimum_;

    // Otherwise the span of the stored minimum over m, when it is a valid
    // one.
    if ((spanPending || spanFixed) && dbSpan != 0.0)
        minimum = r * m;
    else
        span(minimum / m);

    // At 20 dB per decade, maximum 1 and minimum 0.000001 span 120 dB. A limit of 80 raises the
    // minimum to 0.0001, and dbSpan is then recomputed as 80.
    if (maximumDbSpan != 0.0 && (dbSpan > maximumDbSpan || dbSpan == 0.0)) {
        minimum = maximumSpan() * m;
        span(minimum / m);
    }
    // The pending state lasts for one call: later ranges set the span themselves unless spanFixed
    // holds it.
    spanPending = false;
}

// Repairs the stored range in place, taking no new values. Unlike decibelRange it leaves dbSpan
// and spanPending alone.
void VGuiGraphAxis::updateRange()
{
    if (type() == kDecibelValueAxis) {
        if (maximumDbSpan != 0.0 && maximum - minimum > maximumDbSpan)
            minimum = maximum - maximumDbSpan;
        return;
    }
    const double r = span();
    if (maximum <= 0.0) {
        maximum = 1.0;
        minimum = r;
    }
    if (minimum < 0.0)
        minimum = r * maximum;
}

// --- Layout.

double VGuiGraphAxis::labelTextWidth(VSTGUI::CDrawContext* context, const char* text) const
{
    // A width of 0 makes vguiChooseAxisSteps refuse a plan, so an axis that can't measure text
    // gets no stepped ticks.
    if (!context || !axisProperties)
        return 0.0;
    context->setFont(axisProperties->labelFont.description());
    return context->getStringWidth(text);
}

void VGuiGraphAxis::margins(VSTGUI::CDrawContext* context, int& across, int& along) const
{
    across = 0;
    along = 0;
    if (axisProperties) {
        const VGuiDpiScale scale;
        const double S = axisProperties->titleFont.size();
        const double T = title.empty() ? 0.0 : S;
        const double tw = scale.pointsToPixels(axisProperties->tickWidth);
        const double tl = scale.pointsToPixels(axisProperties->majorTickLength);
        // For a horizontal axis with title size 10, tick width 1 and tick length 5 in pixels, the
        // gap is 3 and across is 10 + 3 + 5 + 20 = 38. An empty title drops the first 10.
        const double gap = 0.2 * S + tw;
        const double W = labelTextWidth(context, "-99.9yj");
        int32_t a = 0, b = 0;
        if (horizontal) {
            if (vguiTruncToInt(T + gap + tl + 2.0 * S, a))
                across = a;
        } else {
            if (vguiTruncToInt(W + gap + tl, a))
                across = a;
            if (vguiTruncToInt(T + S + gap, b))
                along = b;
        }
    }
    // Stored even in this const method because endRealize places a vertical axis's units text by
    // marginAcross. Realizing without a fresh call uses the previous value.
    marginAcross = across;
    marginAlong = along;
}

// --- The realize frame.

bool VGuiGraphAxis::prepareRealize(VSTGUI::CDrawContext* context, double tMinimum, double tMaximum,
                                   RealizeSpacing spacing, RealizeFrame& frame) const
{
    // A false return leaves the frame and the shapes drawn earlier untouched, as nothing is
    // written until the checks have passed.
    if (!context || !axisProperties || maximumPoint == minimumPoint)
        return false;
    if (!std::isfinite(tMinimum) || !std::isfinite(tMaximum))
        return false;
    const VGuiPoint line = maximumPoint - minimumPoint;
    int32_t length = 0;
    if (!vguiTruncToInt(std::hypot(line.x, line.y), length))
        return false;

    // The mappings are built about the origin and yield offsets. realizeTick adds minimumPoint to
    // get a position.
    const VGuiPoint origin(0.0, 0.0);
    VGuiCoOrdinateTransform mapping;
    mapping.realizeLineMapping(origin, line, tMinimum, tMaximum);
    if (!isFiniteTransform(mapping))
        return false;

    frame.context = context;
    frame.tMinimum = tMinimum;
    frame.tMaximum = tMaximum;
    frame.lineMapping = mapping;
    frame.length = length;
    frame.along = VGuiCoOrdinateTransform();
    frame.along.realizeLineMapping(origin, line, 0.0, static_cast<double>(length));
    // Across is the pixel mapping along the line given a quarter turn, so ticks and labels can be
    // placed by plain pixel distances. The sign of the turn picks the side.
    frame.across = frame.along;
    frame.across.rotate(horizontal ? kVGuiQuarterTurn : -kVGuiQuarterTurn);
    // A line shorter than one pixel truncates to length 0. The call still succeeds, but ticks and
    // texts are skipped while the grid gets its begin and end.
    frame.placeable = length >= 1 && isFiniteTransform(frame.along) && isFiniteTransform(frame.across);

    const VGuiDpiScale scale;
    frame.spacing =
        spacing == kSpacingTitleFont ? axisProperties->titleFont.size() : axisProperties->labelFont.size();
    frame.titleSize = axisProperties->titleFont.size();
    frame.tickWidth = scale.pointsToPixels(axisProperties->tickWidth);
    frame.majorTickLength = scale.pointsToPixels(axisProperties->majorTickLength);
    frame.minorTickLength = scale.pointsToPixels(axisProperties->minorTickLength);
    frame.gap = 0.2 * frame.spacing + frame.tickWidth;
    return true;
}

void VGuiGraphAxis::beginRealize(const RealizeFrame& frame, VGuiCoOrdinateTransform& lineMapping)
{
    group.deleteAll();
    lineMapping = frame.lineMapping;
    if (axisGrid)
        axisGrid->realizeBegin(frame.tMinimum, frame.tMaximum);
}

// Returns false, with start unchanged, when the tick can't be placed; the caller then has to skip
// its label.
bool VGuiGraphAxis::realizeTick(const RealizeFrame& frame, double t, double length, VGuiPoint& start)
{
    if (!frame.placeable || !axisProperties)
        return false;
    const VGuiPoint p0 = minimumPoint + frame.lineMapping.map(t);
    const VGuiPoint p1 = p0 + frame.across.map(length);
    if (!p0.isFinite() || !p1.isFinite())
        return false;
    group.insert(new VGuiGfxLine(p0, p1, axisProperties->tickColour, VSTGUI::CLineStyle(), frame.tickWidth));
    if (axisGrid)
        axisGrid->realizeGridline(p0, t);
    start = p0;
    return true;
}

void VGuiGraphAxis::realizeLabel(const RealizeFrame& frame, const VGuiPoint& start, const char* text)
{
    if (!frame.placeable || !axisProperties)
        return;
    // Measured from the major tick length, whatever length the tick itself was drawn with, so all
    // labels line up.
    VGuiPoint anchor = start + frame.across.map(frame.majorTickLength + frame.gap);
    if (!horizontal)
        anchor += VGuiPoint(0.0, -0.5 * frame.spacing);
    if (!anchor.isFinite())
        return;
    const VGuiGraphAxisProperties& look = *axisProperties;
    group.insert(new VGuiGfxText(text, look.labelFont, anchor, look.textColour, look.textShadowColour,
                                 horizontal ? VSTGUI::kCenterText : VSTGUI::kRightText, frame.context));
}

void VGuiGraphAxis::endRealize(const RealizeFrame& frame, const char* unitsText)
{
    if (frame.placeable && axisProperties) {
        const VGuiGraphAxisProperties& look = *axisProperties;
        // Clears the tick, the gap and one line of labels; the title then goes a further title
        // height and gap beyond the units.
        const double offset = frame.spacing + frame.majorTickLength + frame.gap;
        const double titleOffset = frame.titleSize + frame.gap;
        VGuiPoint u, t;
        VSTGUI::CHoriTxtAlign alignment;
        if (horizontal) {
            u = maximumPoint + frame.across.map(offset);
            t = u + frame.across.map(titleOffset);
            alignment = VSTGUI::kRightText;
        } else {
            u = maximumPoint + frame.across.map(static_cast<double>(marginAcross)) + frame.along.map(offset);
            t = u + frame.along.map(titleOffset);
            alignment = VSTGUI::kLeftText;
        }
        if (u.isFinite())
            group.insert(new VGuiGfxText(unitsText, look.labelFont, u, look.textColour, look.textShadowColour,
                                         alignment, frame.context));
        if (!title.empty() && t.isFinite())
            group.insert(new VGuiGfxText(title.c_str(), look.titleFont, t, look.textColour, look.textShadowColour,
                                         alignment, frame.context));
    }
    // Taken after the last insert so that it covers the texts. The graph invalidates this area
    // when the axis is replaced.
    extent = group.extent();
    // Outside the placeable test, so each realizeBegin is matched even when nothing was drawn.
    if (axisGrid)
        axisGrid->realizeEnd();
}

void VGuiGraphAxis::realizeSteppedTicks(const RealizeFrame& frame, VGuiCoOrdinateTransform& lineMapping)
{
    // The label width estimate: the text ", +N" for the integer part of
    // the top's share of the span. A share beyond the int range gives no
    // width, and so no ticks.
    double width = 0.0;
    int32_t share = 0;
    // For a range of 995 to 1000 the share is 200 and the estimate ", +200", leaving more room
    // than the ", +0" of -1 to 1.
    if (vguiTruncToInt(std::fabs(frame.tMaximum / (frame.tMaximum - frame.tMinimum)), share)) {
        string_ext<char> estimate;
        estimate.sprintf(", +%d", share);
        width = labelTextWidth(frame.context, estimate.c_str());
    }
    const VGuiGraphAxisSteps plan = vguiChooseAxisSteps(frame.tMinimum, frame.tMaximum, width, frame.length);

    beginRealize(frame, lineMapping);
    // Without a valid plan the exponent is 0, so the units stand without a factor and the axis
    // still gets its title.
    const string_ext<char> units = unitsText(plan.valid ? plan.exponent : 0, unitsLabelText().c_str());
    string_ext<char> label;
    // The plan keeps every index and label within int32_t; the loop counts
    // in 64 bits so that it also ends after an index of INT32_MAX.
    const int64_t first = plan.first, last = plan.valid ? plan.last : plan.first - 1;
    for (int64_t index = first; index <= last; ++index) {
        VGuiPoint start;
        // Each value is index times step, not a running sum, so rounding doesn't build up along
        // the axis.
        if (!realizeTick(frame, static_cast<double>(index) * plan.step, frame.majorTickLength, start))
            continue;
        label.sprintf("%d", static_cast<int>(index * plan.multiplier));
        realizeLabel(frame, start, label.c_str());
    }
    endRealize(frame, units.c_str());
}
