// The drawing vocabulary: a context with persistent state (colours, line
// width and style, font, draw mode, offset, clip) and its primitives.
#pragma once

#include "cbitmap.h"
#include "ccolor.h"
#include "cfont.h"
#include "cgraphicspath.h"
#include "clinestyle.h"
#include "cpoint.h"
#include "crect.h"
#include <utility>
#include <vector>

namespace VSTGUI {

enum CDrawStyle
{
	kDrawStroked = 0,
	kDrawFilled,
	kDrawFilledAndStroked
};

enum CDrawModeFlags : uint32_t
{
	kAliasing = 0,
	kAntiAliasing = 1,
	kIntegralMode = 0xF0000000u
};

//------------------------------------------------------------------------
class CDrawMode
{
public:
	CDrawMode (uint32_t mode = kAliasing) : mode (mode) {}

	uint32_t modeIgnoringIntegralMode () const { return mode & ~static_cast<uint32_t> (kIntegralMode); }
	bool integralMode () const { return (mode & kIntegralMode) != 0; }
	bool antiAliasing () const { return (modeIgnoringIntegralMode () & kAntiAliasing) != 0; }
	uint32_t operator() () const { return mode; }
	bool operator== (const CDrawMode& m) const { return mode == m.mode; }
	bool operator!= (const CDrawMode& m) const { return mode != m.mode; }

private:
	uint32_t mode;
};

enum CHoriTxtAlign
{
	kLeftText = 0,
	kCenterText,
	kRightText
};

typedef std::pair<CPoint, CPoint> LinePair;
typedef std::vector<LinePair> LineList;

//------------------------------------------------------------------------
// The base keeps all state; the subclasses paint (COffscreenContext) or
// record. State persists across beginDraw and endDraw and is never saved or
// restored behind the caller's back.
//
// Coordinates are the caller's; the context adds its offset to every
// primitive, to clip rectangles when they are set, and to path and gradient
// points when they are drawn.
class CDrawContext : public CBaseObject
{
public:
	enum PathDrawMode
	{
		kPathFilled,
		kPathFilledEvenOdd,
		kPathStroked
	};

	// Back to the defaults: frame colour white, fill colour black, font
	// colour white, line width 1, solid, the system font, aliased drawing,
	// offset 0, no clip beyond the surface, global alpha 1.
	virtual void init ();
	virtual void beginDraw () {}
	// Finishes pending drawing; keeps all state.
	virtual void endDraw () {}

	//-- state
	virtual void setLineStyle (const CLineStyle& style) { lineStyle = style; }
	const CLineStyle& getLineStyle () const { return lineStyle; }
	// Widths of 0 or less (and non-finite ones) draw one-pixel hairlines.
	virtual void setLineWidth (CCoord width) { lineWidth = width; }
	CCoord getLineWidth () const { return lineWidth; }
	virtual void setDrawMode (CDrawMode mode) { drawMode = mode; }
	CDrawMode getDrawMode () const { return drawMode; }
	virtual void setFrameColor (const CColor& color) { frameColor = color; }
	CColor getFrameColor () const { return frameColor; }
	virtual void setFillColor (const CColor& color) { fillColor = color; }
	CColor getFillColor () const { return fillColor; }
	virtual void setFontColor (const CColor& color) { fontColor = color; }
	CColor getFontColor () const { return fontColor; }
	// Multiplies the alpha of everything drawn, in [0, 1].
	virtual void setGlobalAlpha (float alpha);
	float getGlobalAlpha () const { return globalAlpha; }

	// With size 0 and style -1 the context keeps a reference to the font
	// itself; otherwise it keeps a copy with the given size and style. A null
	// font is ignored. The font may be given as const: the context only
	// counts its reference and never changes the description.
	virtual void setFont (const CFontDesc* font, const CCoord& size = 0, const int32_t& style = -1);
	const CFontRef& getFont () const { return font; }

	virtual void setOffset (const CPoint& offset) { drawOffset = offset; }
	// Another name of setOffset.
	void setDrawOffset (const CPoint& offset) { setOffset (offset); }
	const CPoint& getOffset () const { return drawOffset; }

	// Replaces the clip (no intersection with the previous one); r is taken
	// at the current offset and stays where it is when the offset changes.
	virtual void setClipRect (const CRect& clip);
	// The clip, at the current offset.
	CRect& getClipRect (CRect& clip) const;
	// The whole surface again.
	virtual void resetClipRect ();

	//-- lines: every segment is a stroke of its own, in the frame colour
	virtual void moveTo (const CPoint& point) { penLocation = point; }
	// Strokes from the pen to the point, then moves the pen there.
	virtual void lineTo (const CPoint& point) = 0;
	const CPoint& getPenPosition () const { return penLocation; }
	// Strokes the segments points[2i] to points[2i + 1].
	virtual void drawLines (const CPoint* points, const int32_t& numberOfLines) = 0;
	void drawLines (const LineList& lines);
	void drawLine (const LinePair& line) { drawLine (line.first, line.second); }
	void drawLine (const CPoint& start, const CPoint& end);

	//-- shapes: fills in the fill colour first, then strokes in the frame colour
	// A stroked polygon stays open; a filled one is closed.
	virtual void drawPolygon (const CPoint* points, int32_t numberOfPoints,
	                          const CDrawStyle drawStyle = kDrawStroked) = 0;
	// A fill covers [left, right) x [top, bottom); a one-pixel outline lies on
	// the pixels just inside those edges.
	virtual void drawRect (const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) = 0;
	// The ellipse inscribed in rect.
	virtual void drawEllipse (const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) = 0;
	// An arc of the ellipse inscribed in rect, clockwise from startAngle to
	// endAngle, in degrees with 0 pointing right. Filled arcs are pie slices.
	virtual void drawArc (const CRect& rect, const float startAngle, const float endAngle,
	                      const CDrawStyle drawStyle = kDrawStroked) = 0;
	// One pixel in the given colour.
	virtual void drawPoint (const CPoint& point, const CColor& color) = 0;
	// Makes the rectangle transparent.
	virtual void clearRect (const CRect& rect) = 0;

	//-- bitmaps
	// Unscaled: the bitmap's pixel at offset lands on dest's top-left corner;
	// clipped to dest; alpha in [0, 1].
	virtual void drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint (0, 0),
	                         float alpha = 1.f) = 0;

	//-- text, in the current font and the font colour
	// The advance width of the UTF-8 string; -1 without a font or a string.
	virtual CCoord getStringWidth (UTF8StringPtr string) = 0;
	// Inside rect, aligned horizontally, cap height centred vertically;
	// clipped to rect.
	virtual void drawString (UTF8StringPtr string, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
	                         bool antialias = true) = 0;
	// With the baseline starting at point.
	virtual void drawString (UTF8StringPtr string, const CPoint& point, bool antialias = true) = 0;

	//-- paths and gradients
	// New paths have one reference; give them back with forget().
	virtual CGraphicsPath* createGraphicsPath ();
	virtual CGraphicsPath* createRoundRectGraphicsPath (const CRect& rect, CCoord radius);
	// Fills in the fill colour or strokes in the frame colour, width and style.
	virtual void drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode = kPathFilled,
	                               CGraphicsTransform* transformation = nullptr) = 0;
	// Paints the gradient from start (stop 0) to end (stop 1), padded beyond
	// both, inside the path.
	virtual void fillLinearGradient (CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
	                                 const CPoint& endPoint, bool evenOdd = false,
	                                 CGraphicsTransform* transformation = nullptr) = 0;

	// The whole drawing surface, in device pixels.
	const CRect& getSurfaceRect () const { return surfaceRect; }

protected:
	CDrawContext (const CRect& surfaceRect);
	~CDrawContext () override;

	// The clip in device pixels.
	const CRect& getDeviceClip () const { return clipRect; }

	CRect surfaceRect;
	CRect clipRect;
	CPoint drawOffset;
	CPoint penLocation;
	CLineStyle lineStyle;
	CCoord lineWidth {1};
	CDrawMode drawMode;
	CColor frameColor {kWhiteCColor};
	CColor fillColor {kBlackCColor};
	CColor fontColor {kWhiteCColor};
	float globalAlpha {1.f};
	CFontRef font {nullptr};

private:
	CDrawContext (const CDrawContext&) = delete;
	CDrawContext& operator= (const CDrawContext&) = delete;
};

} // namespace VSTGUI
