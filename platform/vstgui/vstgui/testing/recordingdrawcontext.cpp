/*
 * Turns drawing calls into log entries, each with a kind, a readable text and the raw numbers, so
 * that what a view draws can be compared without looking at pixels. State setters first run the
 * CDrawContext version, which keeps the inherited state current, then log, then repeat the call on
 * the optional tee context. Drawing calls are logged and forwarded without the base class drawing
 * them. Text widths come from a table, a function or a fixed formula, so they do not depend on
 * installed fonts.
 */
#include "recordingdrawcontext.h"
#include <cmath>
#include <cstdio>

namespace vstgui_standin {

using namespace VSTGUI;

namespace {

// Six significant digits at most: 10.0 becomes 10, and 1234567 becomes 1.23457e+06. Use an entry's
// numbers when more precision matters.
std::string num (double v)
{
	char buffer[32];
	std::snprintf (buffer, sizeof buffer, "%g", v);
	return buffer;
}

std::string point (const CPoint& p) { return num (p.x) + "," + num (p.y); }

std::string rect (const CRect& r)
{
	return num (r.left) + "," + num (r.top) + "," + num (r.right) + "," + num (r.bottom);
}

std::string colour (const CColor& c)
{
	return std::to_string (c.red) + "," + std::to_string (c.green) + "," + std::to_string (c.blue) + "," +
	       std::to_string (c.alpha);
}

// The push overloads append values in the order the text shows them, which keeps positions in
// numbers predictable.
void push (std::vector<double>& n, const CPoint& p)
{
	n.push_back (p.x);
	n.push_back (p.y);
}

void push (std::vector<double>& n, const CRect& r)
{
	n.insert (n.end (), {r.left, r.top, r.right, r.bottom});
}

void push (std::vector<double>& n, const CColor& c) { n.insert (n.end (), {double (c.red), double (c.green), double (c.blue), double (c.alpha)}); }

// A missing transform reads null, which keeps it distinct from an identity, written [1,0,0,1,0,0].
std::string transform (const CGraphicsTransform* t)
{
	if (!t)
		return "null";
	return "[" + num (t->m11) + "," + num (t->m12) + "," + num (t->m21) + "," + num (t->m22) + "," + num (t->dx) +
	       "," + num (t->dy) + "]";
}

const char* pathModeName (CDrawContext::PathDrawMode mode)
{
	switch (mode)
	{
		case CDrawContext::kPathFilledEvenOdd: return "kPathFilledEvenOdd";
		case CDrawContext::kPathStroked: return "kPathStroked";
		default: return "kPathFilled";
	}
}

} // namespace

// The caller receives the new object's single reference and gives it back with forget.
RecordingDrawContext* RecordingDrawContext::create (CCoord width, CCoord height)
{
	return new RecordingDrawContext (CRect (0, 0, width, height));
}

RecordingDrawContext::RecordingDrawContext (const CRect& surface) : CDrawContext (surface) {}

RecordingDrawContext::~RecordingDrawContext ()
{
	if (tee)
		tee->forget ();
}

void RecordingDrawContext::setTee (CDrawContext* context)
{
	// Remembering the new context before forgetting the old one matters when both are the same
	// object and this holds its last reference. Passing null just ends the forwarding.
	if (context)
		context->remember ();
	if (tee)
		tee->forget ();
	tee = context;
}

void RecordingDrawContext::add (const char* kind, const std::string& arguments, std::vector<double> numbers,
                                bool isState)
{
	// Turning recordState off silences only the log; setters still update the state and reach the
	// tee. Drawing calls are logged regardless.
	if (isState && !recordState)
		return;
	// A moveTo to 10,20 is stored as moveTo(10,20), with kind also kept on its own for filtering.
	log.push_back ({kind, std::string (kind) + "(" + arguments + ")", std::move (numbers)});
}

void RecordingDrawContext::addColour (const char* kind, const CColor& color)
{
	std::vector<double> n;
	push (n, color);
	add (kind, colour (color), n, true);
}

std::vector<std::string> RecordingDrawContext::texts () const
{
	std::vector<std::string> out;
	for (const auto& r : log)
		out.push_back (r.text);
	return out;
}

// The kind must match exactly, without arguments. Asking for drawString returns the entries of
// both its overloads, in call order.
std::vector<std::string> RecordingDrawContext::texts (const std::string& kind) const
{
	std::vector<std::string> out;
	for (const auto& r : log)
		if (r.kind == kind)
			out.push_back (r.text);
	return out;
}

int RecordingDrawContext::count (const std::string& kind) const
{
	int n = 0;
	// The comparison adds 1 for a match and 0 otherwise.
	for (const auto& r : log)
		n += r.kind == kind;
	return n;
}

const char* RecordingDrawContext::name (CDrawStyle style)
{
	switch (style)
	{
		case kDrawFilled: return "kDrawFilled";
		case kDrawFilledAndStroked: return "kDrawFilledAndStroked";
		default: return "kDrawStroked";
	}
}

const char* RecordingDrawContext::name (CHoriTxtAlign align)
{
	switch (align)
	{
		case kLeftText: return "kLeftText";
		case kRightText: return "kRightText";
		default: return "kCenterText";
	}
}

// Writes the elements in order, separated by spaces: a subpath begun at 0,0 with a line to 10,0
// and then closed gives M 0,0 L 10,0 Z. An empty path gives an empty string.
std::string RecordingDrawContext::describe (const CGraphicsPath& path)
{
	std::string out;
	for (const auto& e : path.getElements ())
	{
		if (!out.empty ())
			out += ' ';
		switch (e.type)
		{
			case CGraphicsPath::Element::kBeginSubpath: out += "M " + point (e.p1); break;
			case CGraphicsPath::Element::kLine: out += "L " + point (e.p1); break;
			case CGraphicsPath::Element::kBezierCurve:
				out += "C " + point (e.p1) + " " + point (e.p2) + " " + point (e.p3);
				break;
			case CGraphicsPath::Element::kArc:
				out += "A " + rect (e.rect) + "," + num (e.startAngle) + "," + num (e.endAngle) + "," +
				       (e.clockwise ? "cw" : "ccw");
				break;
			case CGraphicsPath::Element::kEllipse: out += "E " + rect (e.rect); break;
			case CGraphicsPath::Element::kRect: out += "R " + rect (e.rect); break;
			case CGraphicsPath::Element::kRoundRect: out += "RR " + rect (e.rect) + "," + num (e.radius); break;
			case CGraphicsPath::Element::kCloseSubpath: out += "Z"; break;
		}
	}
	return out;
}

CCoord RecordingDrawContext::measure (const std::string& text, const CFontDesc& f) const
{
	// An exact entry in widths wins over widthFunction, which wins over the formula.
	auto it = widths.find (text);
	if (it != widths.end ())
		return it->second;
	if (widthFunction)
		return widthFunction (text.c_str (), f);
	// The length is in bytes, so a character outside ASCII counts more than once. With an advance
	// of 6, abc measures 18 at size 12 and 36 at size 24.
	return advance * static_cast<CCoord> (text.size ()) * f.getSize () / 12.;
}

//------------------------------------------------------------------------
void RecordingDrawContext::init ()
{
	CDrawContext::init ();
	add ("init", "", {}, true);
	if (tee)
		tee->init ();
}

void RecordingDrawContext::beginDraw ()
{
	// Logged as a drawing call, so it appears even when recordState is off.
	add ("beginDraw", "", {});
	if (tee)
		tee->beginDraw ();
}

void RecordingDrawContext::endDraw ()
{
	add ("endDraw", "", {});
	if (tee)
		tee->endDraw ();
}

void RecordingDrawContext::setLineStyle (const CLineStyle& style)
{
	CDrawContext::setLineStyle (style);
	std::string dashes;
	// The dashes start at index 3, after cap, join and phase. Cap 0, join 0, phase 0 and dashes 4
	// and 2 give the text 0,0,0,[4,2] and the numbers 0, 0, 0, 4, 2.
	std::vector<double> n {double (style.getLineCap ()), double (style.getLineJoin ()), style.getDashPhase ()};
	for (int32_t i = 0; i < style.getDashCount (); ++i)
	{
		dashes += (i ? "," : "") + num (style.getDashLengths ()[i]);
		n.push_back (style.getDashLengths ()[i]);
	}
	add ("setLineStyle",
	     std::to_string (style.getLineCap ()) + "," + std::to_string (style.getLineJoin ()) + "," +
	         num (style.getDashPhase ()) + ",[" + dashes + "]",
	     n, true);
	if (tee)
		tee->setLineStyle (style);
}

void RecordingDrawContext::setLineWidth (CCoord width)
{
	CDrawContext::setLineWidth (width);
	add ("setLineWidth", num (width), {width}, true);
	if (tee)
		tee->setLineWidth (width);
}

void RecordingDrawContext::setDrawMode (CDrawMode mode)
{
	CDrawContext::setDrawMode (mode);
	// Calling mode as a function yields its integer value, and that is what gets logged.
	add ("setDrawMode", std::to_string (mode ()), {double (mode ())}, true);
	if (tee)
		tee->setDrawMode (mode);
}

void RecordingDrawContext::setFrameColor (const CColor& color)
{
	CDrawContext::setFrameColor (color);
	addColour ("setFrameColor", color);
	if (tee)
		tee->setFrameColor (color);
}

void RecordingDrawContext::setFillColor (const CColor& color)
{
	CDrawContext::setFillColor (color);
	addColour ("setFillColor", color);
	if (tee)
		tee->setFillColor (color);
}

void RecordingDrawContext::setFontColor (const CColor& color)
{
	CDrawContext::setFontColor (color);
	addColour ("setFontColor", color);
	if (tee)
		tee->setFontColor (color);
}

void RecordingDrawContext::setGlobalAlpha (float alpha)
{
	CDrawContext::setGlobalAlpha (alpha);
	// The float is widened for numbers, so 0.1 is stored as about 0.1000000015 while the text
	// reads 0.1. Compare the number with a tolerance.
	add ("setGlobalAlpha", num (alpha), {alpha}, true);
	if (tee)
		tee->setGlobalAlpha (alpha);
}

void RecordingDrawContext::setFont (const VSTGUI::CFontDesc* f, const CCoord& size, const int32_t& style)
{
	// The base call has to come first: the entry takes its size and style from the inherited font,
	// which shows what was really selected rather than the arguments. A null font is passed on but
	// leaves no entry.
	CDrawContext::setFont (f, size, style);
	if (f)
		add ("setFont", std::string (f->getName ()) + "," + num (font->getSize ()) + "," +
		                    std::to_string (font->getStyle ()),
		     {font->getSize (), double (font->getStyle ())}, true);
	if (tee)
		tee->setFont (f, size, style);
}

void RecordingDrawContext::setOffset (const CPoint& offset)
{
	// The offset is recorded but not added to later entries: after an offset of 10,10, a rectangle
	// drawn at 5,5 is still logged at 5,5.
	CDrawContext::setOffset (offset);
	std::vector<double> n;
	push (n, offset);
	add ("setOffset", point (offset), n, true);
	if (tee)
		tee->setOffset (offset);
}

void RecordingDrawContext::setClipRect (const CRect& clip)
{
	// The clip does not filter the log; shapes outside it are recorded too.
	CDrawContext::setClipRect (clip);
	std::vector<double> n;
	push (n, clip);
	add ("setClipRect", rect (clip), n, true);
	if (tee)
		tee->setClipRect (clip);
}

void RecordingDrawContext::resetClipRect ()
{
	CDrawContext::resetClipRect ();
	add ("resetClipRect", "", {}, true);
	if (tee)
		tee->resetClipRect ();
}

void RecordingDrawContext::moveTo (const CPoint& p)
{
	CDrawContext::moveTo (p);
	std::vector<double> n;
	push (n, p);
	add ("moveTo", point (p), n);
	if (tee)
		tee->moveTo (p);
}

void RecordingDrawContext::lineTo (const CPoint& p)
{
	// The pen is moved here directly, as the base class's lineTo is not called.
	penLocation = p;
	std::vector<double> n;
	push (n, p);
	add ("lineTo", point (p), n);
	if (tee)
		tee->lineTo (p);
}

void RecordingDrawContext::drawLines (const CPoint* points, const int32_t& numberOfLines)
{
	// Empty input is neither logged nor forwarded.
	if (!points || numberOfLines <= 0)
		return;
	std::string text;
	std::vector<double> n;
	for (int32_t i = 0; i < numberOfLines; ++i)
	{
		// Each line takes two consecutive points, so points must hold twice numberOfLines. Two
		// lines read 0,0,10,0;0,5,10,5 and add eight numbers.
		text += (i ? ";" : "") + point (points[2 * i]) + "," + point (points[2 * i + 1]);
		push (n, points[2 * i]);
		push (n, points[2 * i + 1]);
	}
	add ("drawLines", text, n);
	if (tee)
		tee->drawLines (points, numberOfLines);
}

void RecordingDrawContext::drawPolygon (const CPoint* points, int32_t numberOfPoints, const CDrawStyle drawStyle)
{
	if (!points || numberOfPoints <= 0)
		return;
	std::string text;
	std::vector<double> n;
	for (int32_t i = 0; i < numberOfPoints; ++i)
	{
		text += (i ? ";" : "") + point (points[i]);
		push (n, points[i]);
	}
	// The style appears only in the text; numbers holds two values for each point.
	add ("drawPolygon", text + "," + name (drawStyle), n);
	if (tee)
		tee->drawPolygon (points, numberOfPoints, drawStyle);
}

void RecordingDrawContext::drawRect (const CRect& r, const CDrawStyle drawStyle)
{
	std::vector<double> n;
	push (n, r);
	add ("drawRect", rect (r) + "," + name (drawStyle), n);
	if (tee)
		tee->drawRect (r, drawStyle);
}

void RecordingDrawContext::drawEllipse (const CRect& r, const CDrawStyle drawStyle)
{
	std::vector<double> n;
	push (n, r);
	add ("drawEllipse", rect (r) + "," + name (drawStyle), n);
	if (tee)
		tee->drawEllipse (r, drawStyle);
}

void RecordingDrawContext::drawArc (const CRect& r, const float startAngle, const float endAngle,
                                    const CDrawStyle drawStyle)
{
	std::vector<double> n;
	push (n, r);
	// The angles follow the rectangle, at indexes 4 and 5.
	n.push_back (startAngle);
	n.push_back (endAngle);
	add ("drawArc", rect (r) + "," + num (startAngle) + "," + num (endAngle) + "," + name (drawStyle), n);
	if (tee)
		tee->drawArc (r, startAngle, endAngle, drawStyle);
}

void RecordingDrawContext::drawPoint (const CPoint& p, const CColor& color)
{
	std::vector<double> n;
	push (n, p);
	// The colour follows the point, so red is at index 2 and alpha at index 5.
	push (n, color);
	add ("drawPoint", point (p) + "," + colour (color), n);
	if (tee)
		tee->drawPoint (p, color);
}

void RecordingDrawContext::clearRect (const CRect& r)
{
	std::vector<double> n;
	push (n, r);
	add ("clearRect", rect (r), n);
	if (tee)
		tee->clearRect (r);
}

void RecordingDrawContext::drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
	if (!bitmap)
		return;
	// The bitmap is identified by its size alone. Width and height come first, then the
	// destination from index 2, the offset from index 6 and alpha at index 8. A 20 by 10 bitmap
	// drawn opaque at the origin reads 20x10,0,0,20,10,0,0,1.
	std::vector<double> n {bitmap->getWidth (), bitmap->getHeight ()};
	push (n, dest);
	push (n, offset);
	n.push_back (alpha);
	add ("drawBitmap",
	     num (bitmap->getWidth ()) + "x" + num (bitmap->getHeight ()) + "," + rect (dest) + "," + point (offset) +
	         "," + num (alpha),
	     n);
	if (tee)
		tee->drawBitmap (bitmap, dest, offset, alpha);
}

// Measuring leaves no entry and does not ask the tee, so layout stays the same with or without
// one.
CCoord RecordingDrawContext::getStringWidth (UTF8StringPtr string)
{
	if (!string || !font)
		return -1;
	// Written as a negation so that a size that is not a number also gives 0.
	if (!(font->getSize () > 0))
		return 0;
	return measure (string, *font);
}

void RecordingDrawContext::drawString (UTF8StringPtr string, const CRect& r, const CHoriTxtAlign hAlign,
                                       bool antialias)
{
	if (!string)
		return;
	std::vector<double> n;
	push (n, r);
	// The string is quoted as it stands, without escaping. The antialias flag reaches the tee but
	// is not logged.
	add ("drawString", "\"" + std::string (string) + "\"," + rect (r) + "," + name (hAlign), n);
	if (tee)
		tee->drawString (string, r, hAlign, antialias);
}

void RecordingDrawContext::drawString (UTF8StringPtr string, const CPoint& p, bool antialias)
{
	if (!string)
		return;
	// Two numbers here against four in the rectangle form tell the two kinds of drawString entry
	// apart.
	std::vector<double> n;
	push (n, p);
	add ("drawString", "\"" + std::string (string) + "\"," + point (p), n);
	if (tee)
		tee->drawString (string, p, antialias);
}

void RecordingDrawContext::drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode,
                                             CGraphicsTransform* transformation)
{
	if (!path)
		return;
	// The path is written out at once, so changing it afterwards does not alter the entry. Its
	// geometry is found only in the text; numbers stays empty.
	add ("drawGraphicsPath", std::string (pathModeName (mode)) + ",[" + describe (*path) + "]," +
	                             transform (transformation),
	     {});
	if (tee)
		tee->drawGraphicsPath (path, mode, transformation);
}

void RecordingDrawContext::fillLinearGradient (CGraphicsPath* path, const CGradient& gradient,
                                               const CPoint& startPoint, const CPoint& endPoint, bool evenOdd,
                                               CGraphicsTransform* transformation)
{
	if (!path)
		return;
	// Fourteen numbers: the first stop and its colour from index 0, the second from index 5, the
	// start point at 10 and the end point at 12. The path, fill rule and transform are in the text
	// only, where a stop reads as position, colon, colour, such as 0:255,0,0,255.
	std::vector<double> n {gradient.getColor1Start ()};
	push (n, gradient.getColor1 ());
	n.push_back (gradient.getColor2Start ());
	push (n, gradient.getColor2 ());
	push (n, startPoint);
	push (n, endPoint);
	add ("fillLinearGradient",
	     "[" + describe (*path) + "]," + num (gradient.getColor1Start ()) + ":" + colour (gradient.getColor1 ()) +
	         "," + num (gradient.getColor2Start ()) + ":" + colour (gradient.getColor2 ()) + "," +
	         point (startPoint) + "," + point (endPoint) + "," + (evenOdd ? "evenOdd" : "nonZero") + "," +
	         transform (transformation),
	     n);
	if (tee)
		tee->fillLinearGradient (path, gradient, startPoint, endPoint, evenOdd, transformation);
}

} // namespace vstgui_standin
