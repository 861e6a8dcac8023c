/*
 * Paints the drawing primitives with cairo into an image surface on which the context holds its
 * own reference. A typical call adds the offset, turns away coordinates beyond the guard, traces a
 * path, takes colour, width and antialiasing from the base class's state, then fills or strokes
 * and checks cairo's status. All methods share the one cairo context, so a changed operator,
 * matrix or clip is put back before returning, while source and antialiasing are set anew for each
 * shape. Paths go through buildPath and text through beginText before anything is painted.
 */
#include "coffscreencontext.h"
#include "internal.h"
#include <algorithm>
#include <cassert>
#include <cmath>

namespace VSTGUI {

namespace {

// Beyond this many pixels from the origin, coordinates are treated as
// unusable: segments are cut at the box, other shapes are skipped.
constexpr double kGuard = 1e6;

// Cairo keeps path coordinates in a fixed-point format of limited range, so callers test values
// after adding the offset, in device pixels. NaN and infinities fail as well.
bool usable (double v) { return std::isfinite (v) && std::fabs (v) <= kGuard; }
bool usable (const CPoint& p) { return usable (p.x) && usable (p.y); }
bool usable (const CRect& r) { return usable (r.left) && usable (r.top) && usable (r.right) && usable (r.bottom); }

// Cuts the segment to the guard box, one edge at a time; false when nothing
// of it remains or a coordinate is not finite. Each cut moves an end point
// along the segment's own slope, which keeps the result exact for segments
// that run from far outside straight across the box.
bool clipToGuard (CPoint& a, CPoint& b)
{
	enum
	{
		kLeft = 1,
		kRight = 2,
		kTop = 4,
		kBottom = 8
	};
	auto outcode = [] (const CPoint& p) {
		return (p.x < -kGuard ? kLeft : 0) | (p.x > kGuard ? kRight : 0) | (p.y < -kGuard ? kTop : 0) |
		       (p.y > kGuard ? kBottom : 0);
	};
	auto finite = [] (const CPoint& p) { return std::isfinite (p.x) && std::isfinite (p.y); };
	// Infinite or NaN ends have no slope to cut along, so they are refused before the loop.
	if (!finite (a) || !finite (b))
		return false;
	for (int i = 0; i < 8; ++i)
	{
		const int codeA = outcode (a), codeB = outcode (b);
		if (!(codeA | codeB))
			return true;
		// Both ends lie beyond the same edge, so no part of the segment can cross the box. Passing
		// this test also means the other end is not beyond the edge cut below, which keeps the
		// divisor from being zero.
		if (codeA & codeB)
			return false;
		CPoint& p = codeA ? a : b;
		const CPoint& other = codeA ? b : a;
		const int code = codeA ? codeA : codeB;
		if (code & (kLeft | kRight))
		{
			const double edge = code & kLeft ? -kGuard : kGuard;
			// From (-3e6, 0) to (1e6, 4e5) the slope is 0.1, so the first end moves by 2e6 in x
			// and 2e5 in y, to (-1e6, 2e5). An end outside in both directions is cut in x first
			// and in y on a later round.
			p.y += (edge - p.x) * ((other.y - p.y) / (other.x - p.x));
			p.x = edge;
		}
		else
		{
			const double edge = code & kTop ? -kGuard : kGuard;
			p.x += (edge - p.y) * ((other.x - p.x) / (other.y - p.y));
			p.y = edge;
		}
		// Differences between huge finite coordinates can overflow to infinity, which would spoil
		// the cut point.
		if (!finite (p))
			return false;
	}
	return usable (a) && usable (b);
}

double effectiveWidth (CCoord width) { return std::isfinite (width) && width > 0 ? width : 1.; }

// Without anti-aliasing a pixel is lit only when its centre lies inside
// the stroke, so a stroke thinner than a pixel would light nothing at many
// positions; aliased strokes are therefore at least one pixel wide.
double strokeWidth (CCoord width, const CDrawMode& mode)
{
	const double w = effectiveWidth (width);
	// A width of 0.5 stays 0.5 with antialiasing and becomes 1 without it; a width of 0 gives 1 in
	// both cases.
	return mode.antiAliasing () ? w : std::max (w, 1.);
}

// Keeps a gradient stop within cairo's range of 0 to 1. The fallback is for non-finite positions
// only; 1.5 becomes 1 and -0.2 becomes 0.
double clamp01 (double v, double fallback)
{
	if (!std::isfinite (v))
		return fallback;
	return std::clamp (v, 0., 1.);
}

cairo_antialias_t shapeAntialias (const CDrawMode& mode)
{
	return mode.antiAliasing () ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE;
}

} // namespace

//------------------------------------------------------------------------
COffscreenContext* COffscreenContext::create (CFrame* frame, CCoord width, CCoord height)
{
	// The frame is only tested for null; the context does not keep it.
	if (!frame)
		return nullptr;
	cairo_surface_t* s = detail::createImageSurface (width, height);
	if (!s)
		return nullptr;
	auto* context = new COffscreenContext (s);
	// The constructor took a reference of its own, so the one from creation is dropped and the
	// surface lives as long as the context needs it.
	cairo_surface_destroy (s);
	return context;
}

COffscreenContext* createImageContextFor (_cairo_surface* surface)
{
	// The constructor reads the size with functions that work on image surfaces only, so other
	// surface types and surfaces in an error state are refused. The caller keeps its own reference
	// to the surface.
	if (!surface || cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS ||
	    cairo_surface_get_type (surface) != CAIRO_SURFACE_TYPE_IMAGE)
		return nullptr;
	return new COffscreenContext (surface);
}

COffscreenContext::COffscreenContext (_cairo_surface* s)
: CDrawContext (CRect (0, 0, cairo_image_surface_get_width (s), cairo_image_surface_get_height (s)))
, surface (cairo_surface_reference (s))
, cr (cairo_create (s))
{
	bitmap = new CBitmap (surface, cairo_image_surface_get_width (s), cairo_image_surface_get_height (s));
	// The base constructor's call to init cannot reach this class's override, so the first clip
	// has to be applied here, once the cairo context exists.
	applyClip ();
}

COffscreenContext::~COffscreenContext ()
{
	bitmap->forget ();
	cairo_destroy (cr);
	cairo_surface_destroy (surface);
}

CCoord COffscreenContext::getWidth () const { return cairo_image_surface_get_width (surface); }

CCoord COffscreenContext::getHeight () const { return cairo_image_surface_get_height (surface); }

void COffscreenContext::copyFrom (CDrawContext* context, CRect destRect, CPoint srcOffset)
{
	// Drawing the context onto itself is ignored. The destination rectangle is in the target's
	// coordinates, so the target's offset applies to it, not this context's.
	if (context && context != this)
		context->drawBitmap (bitmap, destRect, srcOffset);
}

void COffscreenContext::init ()
{
	CDrawContext::init ();
	if (cr)
		applyClip ();
}

// Cairo may hold back drawing; flushing completes it before other code reads the pixels directly.
void COffscreenContext::endDraw () { cairo_surface_flush (surface); }

void COffscreenContext::checkStatus () const
{
	// A cairo error sticks: after the first one, later drawing calls on the same context do
	// nothing. That is why the methods screen their input beforehand; the assertion itself
	// vanishes when NDEBUG is defined.
	assert (cairo_status (cr) == CAIRO_STATUS_SUCCESS && "the cairo context fell into an error state");
}

//------------------------------------------------------------------------
void COffscreenContext::setClipRect (const CRect& clip)
{
	CDrawContext::setClipRect (clip);
	applyClip ();
}

void COffscreenContext::resetClipRect ()
{
	CDrawContext::resetClipRect ();
	applyClip ();
}

void COffscreenContext::applyClip ()
{
	// cairo_clip can only shrink the current clip, so it must be reset before a larger or
	// different one can take effect.
	cairo_reset_clip (cr);
	cairo_new_path (cr);
	CRect c = clipRect;
	// Only the local copy is replaced when the clip is unusable; the stored clipRect keeps what
	// was set.
	if (!usable (c))
		c = CRect ();
	cairo_rectangle (cr, c.left, c.top, c.getWidth (), c.getHeight ());
	// Clip edges fall on whole pixels, whatever the draw mode. The setting stays behind in the
	// cairo context, so shapes choose their own antialiasing before painting.
	cairo_set_antialias (cr, CAIRO_ANTIALIAS_NONE);
	cairo_clip (cr);
}

void COffscreenContext::setSource (const CColor& color)
{
	// The two alphas multiply: a colour alpha of 128 with a global alpha of 0.5 gives about 0.25.
	cairo_set_source_rgba (cr, color.red / 255., color.green / 255., color.blue / 255.,
	                       color.alpha / 255. * globalAlpha);
}

void COffscreenContext::prepareStroke ()
{
	// Loads the width, caps, joins, dashes, antialiasing and frame colour into cairo, where they
	// last until changed. One call therefore serves several strokes, as in drawLines.
	const double width = strokeWidth (lineWidth, drawMode);
	cairo_set_line_width (cr, width);
	switch (lineStyle.getLineCap ())
	{
		case CLineStyle::kLineCapRound: cairo_set_line_cap (cr, CAIRO_LINE_CAP_ROUND); break;
		case CLineStyle::kLineCapSquare: cairo_set_line_cap (cr, CAIRO_LINE_CAP_SQUARE); break;
		default: cairo_set_line_cap (cr, CAIRO_LINE_CAP_BUTT); break;
	}
	switch (lineStyle.getLineJoin ())
	{
		case CLineStyle::kLineJoinRound: cairo_set_line_join (cr, CAIRO_LINE_JOIN_ROUND); break;
		case CLineStyle::kLineJoinBevel: cairo_set_line_join (cr, CAIRO_LINE_JOIN_BEVEL); break;
		default: cairo_set_line_join (cr, CAIRO_LINE_JOIN_MITER); break;
	}
	// Dashes are in units of the width; arrays cairo would refuse draw solid.
	const int32_t count = lineStyle.getDashCount ();
	bool dashed = count > 0;
	double total = 0;
	std::vector<double> dashes (static_cast<size_t> (std::max (count, 0)));
	for (int32_t i = 0; dashed && i < count; ++i)
	{
		// Lengths scale with the width really drawn: {1, 1} at width 2 becomes {2, 2}, and an
		// aliased width of 0.5 counts as 1.
		dashes[i] = lineStyle.getDashLengths ()[i] * width;
		if (!std::isfinite (dashes[i]) || dashes[i] < 0)
			dashed = false;
		total += dashes[i];
	}
	// A negative length or an array of zeros would put the cairo context into its lasting error
	// state. The phase is already in pixels and is not multiplied by the width.
	if (dashed && total > 0)
	{
		const double phase = std::isfinite (lineStyle.getDashPhase ()) ? lineStyle.getDashPhase () : 0.;
		cairo_set_dash (cr, dashes.data (), count, phase);
	}
	else
		cairo_set_dash (cr, nullptr, 0, 0);
	cairo_set_antialias (cr, shapeAntialias (drawMode));
	setSource (frameColor);
}

CCoord COffscreenContext::strokeShift () const
{
	// Odd whole widths centred on whole coordinates would straddle two pixel
	// rows; half a pixel puts them on one.
	const double width = strokeWidth (lineWidth, drawMode);
	// A line of width 1 at y = 10 would cover 9.5 to 10.5; shifted, it covers 10 to 11. Widths 1
	// and 3 give 0.5, while 2 and 1.5 give 0.
	return width == std::floor (width) && std::fmod (width, 2.) == 1. ? 0.5 : 0.;
}

//------------------------------------------------------------------------
void COffscreenContext::lineTo (const CPoint& point)
{
	CPoint a = penLocation + drawOffset;
	CPoint b = point + drawOffset;
	// The pen is kept in the caller's coordinates, without the offset, and moves even when the
	// segment is then dropped. A changed offset thus also shifts the start of the next line.
	penLocation = point;
	if (!clipToGuard (a, b))
		return;
	prepareStroke ();
	const double s = strokeShift ();
	cairo_new_path (cr);
	cairo_move_to (cr, a.x + s, a.y + s);
	cairo_line_to (cr, b.x + s, b.y + s);
	cairo_stroke (cr);
	checkStatus ();
}

void COffscreenContext::drawLines (const CPoint* points, const int32_t& numberOfLines)
{
	if (!points || numberOfLines <= 0)
		return;
	prepareStroke ();
	const double s = strokeShift ();
	for (int32_t i = 0; i < numberOfLines; ++i)
	{
		CPoint a = points[2 * i] + drawOffset;
		CPoint b = points[2 * i + 1] + drawOffset;
		if (!clipToGuard (a, b))
			continue;
		// Stroking segment by segment restarts the dash pattern each time, and translucent
		// segments that overlap blend twice.
		cairo_new_path (cr);
		cairo_move_to (cr, a.x + s, a.y + s);
		cairo_line_to (cr, b.x + s, b.y + s);
		cairo_stroke (cr);
	}
	checkStatus ();
}

void COffscreenContext::drawPolygon (const CPoint* points, int32_t numberOfPoints, const CDrawStyle drawStyle)
{
	if (!points || numberOfPoints < 2)
		return;
	// One unusable point drops the whole polygon; leaving out just that point would paint a
	// different shape.
	for (int32_t i = 0; i < numberOfPoints; ++i)
		if (!usable (points[i] + drawOffset))
			return;
	// Filling consumes cairo's path, so drawing both fill and outline needs two traces: the fill
	// at the exact coordinates, the outline moved by strokeShift.
	auto trace = [&] (double s) {
		cairo_new_path (cr);
		for (int32_t i = 0; i < numberOfPoints; ++i)
		{
			const CPoint p = points[i] + drawOffset;
			if (i == 0)
				cairo_move_to (cr, p.x + s, p.y + s);
			else
				cairo_line_to (cr, p.x + s, p.y + s);
		}
	};
	if (drawStyle == kDrawFilled || drawStyle == kDrawFilledAndStroked)
	{
		trace (0);
		cairo_close_path (cr);
		cairo_set_antialias (cr, shapeAntialias (drawMode));
		setSource (fillColor);
		cairo_set_fill_rule (cr, CAIRO_FILL_RULE_WINDING);
		cairo_fill (cr);
	}
	if (drawStyle == kDrawStroked || drawStyle == kDrawFilledAndStroked)
	{
		prepareStroke ();
		trace (strokeShift ());
		cairo_stroke (cr);
	}
	checkStatus ();
}

void COffscreenContext::drawRect (const CRect& rect, const CDrawStyle drawStyle)
{
	CRect r = rect;
	// Normalizing puts reversed edges in order, so the widths and heights used below are not
	// negative.
	r.normalize ().offset (drawOffset);
	if (!usable (r))
		return;
	if (drawStyle == kDrawFilled || drawStyle == kDrawFilledAndStroked)
	{
		cairo_new_path (cr);
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
		cairo_set_antialias (cr, shapeAntialias (drawMode));
		setSource (fillColor);
		cairo_fill (cr);
	}
	if (drawStyle == kDrawStroked || drawStyle == kDrawFilledAndStroked)
	{
		// The outline lies on the last pixels inside the rectangle.
		prepareStroke ();
		const double s = strokeShift ();
		cairo_new_path (cr);
		// For edges at 10 and 20 and a width of 1, the path runs from 10.5 to 19.5 and the stroke
		// covers exactly 10 to 20. The lower bound of 0 matters for rectangles narrower than one
		// pixel.
		cairo_rectangle (cr, r.left + s, r.top + s, std::max (0., r.getWidth () - 1),
		                 std::max (0., r.getHeight () - 1));
		cairo_stroke (cr);
	}
	checkStatus ();
}

// Leaves the arc as cairo's current path, for the caller to fill or stroke. The rectangle must
// have a positive width and height, because scaling by zero is an error in cairo; the callers
// check this first. For (0, 0, 20, 10) the centre is (10, 5) and the radii are 10 and 5.
void COffscreenContext::ellipsePath (const CRect& r, double startAngle, double endAngle, bool pie)
{
	const double rx = r.getWidth () / 2, ry = r.getHeight () / 2;
	const double cx = r.left + rx, cy = r.top + ry;
	cairo_new_path (cr);
	if (pie)
		cairo_move_to (cr, cx, cy);
	cairo_matrix_t saved;
	cairo_get_matrix (cr, &saved);
	cairo_translate (cr, cx, cy);
	cairo_scale (cr, rx, ry);
	cairo_arc (cr, 0, 0, 1, startAngle, endAngle);
	// The points are already converted to device pixels, so restoring the matrix keeps their shape
	// and stops the later stroke from being stretched with the ellipse.
	cairo_set_matrix (cr, &saved);
	if (pie)
		cairo_close_path (cr);
}

void COffscreenContext::shape (const CDrawStyle drawStyle, const CRect& rect, double startAngle, double endAngle,
                               bool pie)
{
	CRect r = rect;
	r.normalize ().offset (drawOffset);
	if (!usable (r) || !std::isfinite (startAngle) || !std::isfinite (endAngle))
		return;
	// Ellipses arrive with pie false and close on themselves; filled arcs arrive with pie true and
	// close through the centre.
	const bool full = !pie;
	if ((drawStyle == kDrawFilled || drawStyle == kDrawFilledAndStroked) && r.getWidth () > 0 &&
	    r.getHeight () > 0)
	{
		ellipsePath (r, startAngle, endAngle, pie);
		if (full)
			cairo_close_path (cr);
		cairo_set_antialias (cr, shapeAntialias (drawMode));
		setSource (fillColor);
		cairo_fill (cr);
	}
	if (drawStyle == kDrawStroked || drawStyle == kDrawFilledAndStroked)
	{
		// Like rectangles, the outline stays inside the box.
		const double s = strokeShift ();
		CRect o (r.left + s, r.top + s, r.right - 1 + s, r.bottom - 1 + s);
		if (o.getWidth () > 0 && o.getHeight () > 0)
		{
			prepareStroke ();
			// The outline follows the curve alone, so a filled and stroked arc gets no lines along
			// its two straight sides.
			ellipsePath (o, startAngle, endAngle, false);
			// Closing a full turn joins its ends instead of leaving two line caps at the starting
			// point.
			if (full && endAngle - startAngle >= 2 * M_PI)
				cairo_close_path (cr);
			cairo_stroke (cr);
		}
	}
	checkStatus ();
}

void COffscreenContext::drawEllipse (const CRect& rect, const CDrawStyle drawStyle)
{
	shape (drawStyle, rect, 0, 2 * M_PI, false);
}

void COffscreenContext::drawArc (const CRect& rect, const float startAngle, const float endAngle,
                                 const CDrawStyle drawStyle)
{
	// Degrees clockwise on screen from the right; cairo's angles grow the same way.
	const double a0 = startAngle * M_PI / 180., a1 = endAngle * M_PI / 180.;
	CRect r = rect;
	r.normalize ();
	if (drawStyle == kDrawStroked)
	{
		CRect d = r;
		d.offset (drawOffset);
		if (!usable (d) || !std::isfinite (a0) || !std::isfinite (a1))
			return;
		const double s = strokeShift ();
		CRect o (d.left + s, d.top + s, d.right - 1 + s, d.bottom - 1 + s);
		if (o.getWidth () <= 0 || o.getHeight () <= 0)
			return;
		prepareStroke ();
		ellipsePath (o, a0, a1, false);
		cairo_stroke (cr);
		checkStatus ();
		return;
	}
	// The rectangle is passed without the offset, since shape adds it; only the stroked branch
	// above adds it for itself.
	shape (drawStyle, r, a0, a1, true);
}

void COffscreenContext::drawPoint (const CPoint& point, const CColor& color)
{
	const CPoint p = point + drawOffset;
	if (!usable (p))
		return;
	cairo_new_path (cr);
	// Picks the pixel that contains the point: (3.7, 2.2) lights pixel (3, 2), and -0.5 rounds
	// down to -1.
	cairo_rectangle (cr, std::floor (p.x), std::floor (p.y), 1, 1);
	cairo_set_antialias (cr, CAIRO_ANTIALIAS_NONE);
	setSource (color);
	cairo_fill (cr);
	checkStatus ();
}

void COffscreenContext::clearRect (const CRect& rect)
{
	CRect r = rect;
	r.normalize ().offset (drawOffset);
	if (!usable (r))
		return;
	cairo_new_path (cr);
	cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
	cairo_set_antialias (cr, CAIRO_ANTIALIAS_NONE);
	cairo_set_operator (cr, CAIRO_OPERATOR_CLEAR);
	cairo_fill (cr);
	// The operator stays set in the cairo context, and the other methods count on OVER; without
	// this line they would erase instead of paint.
	cairo_set_operator (cr, CAIRO_OPERATOR_OVER);
	checkStatus ();
}

//------------------------------------------------------------------------
void COffscreenContext::drawBitmap (CBitmap* bmp, const CRect& dest, const CPoint& offset, float alpha)
{
	if (!bmp || !bmp->getSurface () || !std::isfinite (alpha))
		return;
	alpha = std::clamp (alpha, 0.f, 1.f);
	CRect d = dest;
	d.normalize ().offset (drawOffset);
	if (!usable (d) || !usable (offset) || alpha == 0.f)
		return;
	d.makeIntegral ();
	// Whole offsets on a whole-pixel destination, together with the nearest filter, keep bitmap
	// pixels from being blended with their neighbours.
	const CPoint o (std::floor (offset.x + 0.5), std::floor (offset.y + 0.5));
	cairo_new_path (cr);
	cairo_rectangle (cr, d.left, d.top, d.getWidth (), d.getHeight ());
	cairo_set_antialias (cr, CAIRO_ANTIALIAS_NONE);
	cairo_clip (cr);
	// The surface's origin goes to the destination minus the offset: with left 10 and offset 4 it
	// lies at 6, so bitmap column 4 lands on 10.
	cairo_set_source_surface (cr, bmp->getSurface (), d.left - o.x, d.top - o.y);
	cairo_pattern_set_filter (cairo_get_source (cr), CAIRO_FILTER_NEAREST);
	cairo_paint_with_alpha (cr, alpha * globalAlpha);
	// The clip to the destination was added to the context's clip, so the latter is rebuilt here
	// for later drawing.
	applyClip ();
	checkStatus ();
}

//------------------------------------------------------------------------
bool COffscreenContext::beginText (UTF8StringPtr string, bool antialias, std::string& text)
{
	if (!string || !font || !std::isfinite (font->getSize ()) || font->getSize () <= 0 ||
	    font->getSize () > kGuard)
		return false;
	// Malformed UTF-8 is one of the inputs that put a cairo context into an error state.
	text = detail::sanitizeUtf8 (string);
	cairo_set_font_face (cr, detail::fontFace (*font));
	cairo_set_font_size (cr, font->getSize ());
	cairo_font_options_t* options = cairo_font_options_create ();
	cairo_font_options_set_hint_style (options, CAIRO_HINT_STYLE_NONE);
	// Metric hinting would round advances to whole pixels and make measured widths drift from the
	// font's real proportions.
	cairo_font_options_set_hint_metrics (options, CAIRO_HINT_METRICS_OFF);
	cairo_font_options_set_antialias (options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
	cairo_set_font_options (cr, options);
	cairo_font_options_destroy (options);
	return true;
}

double COffscreenContext::measure (const std::string& text)
{
	// When an override is installed, its width replaces cairo's, for alignment in drawString as
	// well as for getStringWidth.
	if (const auto* fixed = detail::textWidthOverride ())
		return (*fixed) (text.c_str (), *font);
	cairo_text_extents_t extents;
	cairo_text_extents (cr, text.c_str (), &extents);
	// The advance, unlike the inked width, also counts leading and trailing spaces.
	return extents.x_advance;
}

CCoord COffscreenContext::getStringWidth (UTF8StringPtr string)
{
	if (!string || !font)
		return -1;
	std::string text;
	// A font whose size cannot be used measures 0, which differs from the -1 for a missing font or
	// string.
	if (!beginText (string, true, text))
		return 0;
	return measure (text);
}

void COffscreenContext::drawString (UTF8StringPtr string, const CRect& rect, const CHoriTxtAlign hAlign,
                                    bool antialias)
{
	CRect r = rect;
	r.normalize ().offset (drawOffset);
	std::string text;
	if (!usable (r) || !beginText (string, antialias, text))
		return;
	const double width = measure (text);
	cairo_text_extents_t extents;
	cairo_text_extents (cr, "H", &extents);
	// The bearing is negative for ink above the baseline. The height of an H stands for all
	// strings, so the baseline does not jump with the letters shown.
	double capHeight = -extents.y_bearing;
	if (!std::isfinite (capHeight) || capHeight <= 0)
		capHeight = 0.7 * font->getSize ();
	double x = r.left;
	if (hAlign == kCenterText)
		x = r.left + (r.getWidth () - width) / 2;
	else if (hAlign == kRightText)
		x = r.right - width;
	// In a box from 0 to 20 with a cap height of 8, the baseline is at 14 and capitals span 6 to
	// 14.
	const double y = r.top + r.getHeight () / 2 + capHeight / 2;

	CRect c = r;
	// Both rectangles are in device pixels here, so the text is held to its box as well as to the
	// context's clip.
	c.bound (clipRect);
	cairo_reset_clip (cr);
	cairo_new_path (cr);
	cairo_rectangle (cr, c.left, c.top, c.getWidth (), c.getHeight ());
	cairo_set_antialias (cr, CAIRO_ANTIALIAS_NONE);
	cairo_clip (cr);
	setSource (fontColor);
	cairo_move_to (cr, x, y);
	cairo_show_text (cr, text.c_str ());
	cairo_new_path (cr);
	applyClip ();
	checkStatus ();
}

void COffscreenContext::drawString (UTF8StringPtr string, const CPoint& point, bool antialias)
{
	const CPoint p = point + drawOffset;
	std::string text;
	if (!usable (p) || !beginText (string, antialias, text))
		return;
	setSource (fontColor);
	cairo_move_to (cr, p.x, p.y);
	cairo_show_text (cr, text.c_str ());
	// Showing text leaves a current point behind its last glyph; clearing the path keeps it out of
	// later drawing.
	cairo_new_path (cr);
	checkStatus ();
}

//------------------------------------------------------------------------
bool COffscreenContext::buildPath (const CGraphicsPath& path, const CGraphicsTransform* t)
{
	CGraphicsTransform m = t ? *t : CGraphicsTransform ();
	const double det = m.m11 * m.m22 - m.m12 * m.m21;
	// Cairo refuses a matrix that cannot be inverted, such as one with a scale of 0 in x, whose
	// determinant is 0.
	if (!std::isfinite (det) || det == 0 || !std::isfinite (m.dx) || !std::isfinite (m.dy))
		return false;
	auto ok = [&] (CPoint p) { return usable (m.transform (p) + drawOffset); };
	// All elements are checked before the first is traced, so a refused path leaves no partial
	// outline and no changed matrix.
	for (const auto& e : path.getElements ())
	{
		switch (e.type)
		{
			case CGraphicsPath::Element::kBeginSubpath:
			case CGraphicsPath::Element::kLine:
				if (!ok (e.p1))
					return false;
				break;
			case CGraphicsPath::Element::kBezierCurve:
				if (!ok (e.p1) || !ok (e.p2) || !ok (e.p3))
					return false;
				break;
			case CGraphicsPath::Element::kArc:
				if (!std::isfinite (e.startAngle) || !std::isfinite (e.endAngle))
					return false;
				// fall through
			case CGraphicsPath::Element::kEllipse:
			case CGraphicsPath::Element::kRect:
			case CGraphicsPath::Element::kRoundRect:
				if (!ok (e.rect.getTopLeft ()) || !ok (e.rect.getBottomRight ()) || !std::isfinite (e.radius))
					return false;
				break;
			case CGraphicsPath::Element::kCloseSubpath: break;
		}
	}

	cairo_new_path (cr);
	cairo_matrix_t matrix;
	// Cairo takes the matrix column by column, hence m21 before m12. The offset joins the
	// translation and is not scaled: x = 5 with a scale of 2 and an offset of 3 lands on 13.
	cairo_matrix_init (&matrix, m.m11, m.m21, m.m12, m.m22, m.dx + drawOffset.x, m.dy + drawOffset.y);
	cairo_set_matrix (cr, &matrix);
	auto arc = [&] (const CRect& r, double a0, double a1, bool clockwise) {
		const double rx = r.getWidth () / 2, ry = r.getHeight () / 2;
		const CPoint c = r.getCenter ();
		// A flat arc would need a scale of zero, so it shrinks to a line to its centre.
		if (rx <= 0 || ry <= 0)
		{
			cairo_line_to (cr, c.x, c.y);
			return;
		}
		cairo_matrix_t saved;
		cairo_get_matrix (cr, &saved);
		cairo_translate (cr, c.x, c.y);
		cairo_scale (cr, rx, ry);
		if (clockwise)
			cairo_arc (cr, 0, 0, 1, a0, a1);
		else
			cairo_arc_negative (cr, 0, 0, 1, a0, a1);
		// Brings back the path's own matrix, which the following elements still need.
		cairo_set_matrix (cr, &saved);
	};
	for (const auto& e : path.getElements ())
	{
		const CRect& r = e.rect;
		switch (e.type)
		{
			case CGraphicsPath::Element::kBeginSubpath: cairo_move_to (cr, e.p1.x, e.p1.y); break;
			case CGraphicsPath::Element::kLine: cairo_line_to (cr, e.p1.x, e.p1.y); break;
			case CGraphicsPath::Element::kBezierCurve:
				cairo_curve_to (cr, e.p1.x, e.p1.y, e.p2.x, e.p2.y, e.p3.x, e.p3.y);
				break;
			case CGraphicsPath::Element::kArc:
				// With a current point present, cairo joins it to the arc's start by a straight
				// line, so arcs continue the open subpath.
				arc (r, e.startAngle * M_PI / 180., e.endAngle * M_PI / 180., e.clockwise);
				break;
			case CGraphicsPath::Element::kEllipse:
				// Starting a new subpath prevents a connecting line from the previous element to
				// the ellipse.
				cairo_new_sub_path (cr);
				arc (r, 0, 2 * M_PI, true);
				cairo_close_path (cr);
				break;
			case CGraphicsPath::Element::kRect:
				cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
				break;
			case CGraphicsPath::Element::kRoundRect:
			{
				const double rad = e.radius;
				if (rad <= 0)
				{
					cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
					break;
				}
				cairo_new_sub_path (cr);
				// Only the four quarter circles are given, clockwise from the top right; cairo
				// adds the straight edges between them and the closing call adds the last.
				cairo_arc (cr, r.right - rad, r.top + rad, rad, -M_PI / 2, 0);
				cairo_arc (cr, r.right - rad, r.bottom - rad, rad, 0, M_PI / 2);
				cairo_arc (cr, r.left + rad, r.bottom - rad, rad, M_PI / 2, M_PI);
				cairo_arc (cr, r.left + rad, r.top + rad, rad, M_PI, 3 * M_PI / 2);
				cairo_close_path (cr);
				break;
			}
			case CGraphicsPath::Element::kCloseSubpath: cairo_close_path (cr); break;
		}
	}
	// Strokes are measured in pixels, whatever the path's transform.
	cairo_identity_matrix (cr);
	// The path now waits in the cairo context in device pixels. The caller has to paint it before
	// any other drawing method, since those begin by discarding the current path.
	return true;
}

void COffscreenContext::drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode,
                                          CGraphicsTransform* transformation)
{
	if (!path || !buildPath (*path, transformation))
		return;
	if (mode == kPathStroked)
	{
		// No strokeShift is applied to paths; strokes are centred on the coordinates as given.
		prepareStroke ();
		cairo_stroke (cr);
	}
	else
	{
		cairo_set_fill_rule (cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
		cairo_set_antialias (cr, shapeAntialias (drawMode));
		setSource (fillColor);
		cairo_fill (cr);
	}
	checkStatus ();
}

void COffscreenContext::fillLinearGradient (CGraphicsPath* path, const CGradient& gradient,
                                            const CPoint& startPoint, const CPoint& endPoint, bool evenOdd,
                                            CGraphicsTransform* transformation)
{
	if (!path)
		return;
	CPoint s = startPoint, e = endPoint;
	if (transformation)
	{
		// The path is traced under its matrix, but the gradient is set up after that matrix is
		// gone, so its two points are transformed by hand to stay aligned with the path.
		transformation->transform (s);
		transformation->transform (e);
	}
	s += drawOffset;
	e += drawOffset;
	if (!usable (s) || !usable (e) || !buildPath (*path, transformation))
		return;
	cairo_set_fill_rule (cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
	cairo_set_antialias (cr, shapeAntialias (drawMode));
	// Equal points give the gradient no direction, so the path is filled with the second colour
	// alone.
	if (s == e)
	{
		setSource (gradient.getColor2 ());
		cairo_fill (cr);
		checkStatus ();
		return;
	}
	cairo_pattern_t* pattern = cairo_pattern_create_linear (s.x, s.y, e.x, e.y);
	// These colours bypass setSource, so the global alpha has to be multiplied into each stop.
	auto stop = [&] (double at, const CColor& c) {
		cairo_pattern_add_color_stop_rgba (pattern, at, c.red / 255., c.green / 255., c.blue / 255.,
		                                   c.alpha / 255. * globalAlpha);
	};
	stop (clamp01 (gradient.getColor1Start (), 0.), gradient.getColor1 ());
	stop (clamp01 (gradient.getColor2Start (), 1.), gradient.getColor2 ());
	cairo_pattern_set_extend (pattern, CAIRO_EXTEND_PAD);
	cairo_set_source (cr, pattern);
	cairo_fill (cr);
	// The cairo context holds its own reference to the pattern while it is the source, so this one
	// can be released.
	cairo_pattern_destroy (pattern);
	checkStatus ();
}

} // namespace VSTGUI
