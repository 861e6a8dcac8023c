// A draw context that paints through cairo into an image of its own.
#pragma once

#include "cdrawcontext.h"

typedef struct _cairo cairo_t;

namespace VSTGUI {

class COffscreenContext : public CDrawContext
{
public:
	// A context with one reference over a new transparent image of
	// ceil(width) by ceil(height) pixels. Null without a frame, or when a
	// side is below 1, above 16384 or not finite.
	static COffscreenContext* create (CFrame* frame, CCoord width, CCoord height);

	// The image, shared: later drawing shows in it. It belongs to the
	// context; remember it to keep it beyond the context.
	CBitmap* getBitmap () const { return bitmap; }
	// The image's size in pixels.
	CCoord getWidth () const;
	CCoord getHeight () const;

	// Draws this context's image into another context at dest, from srcOffset.
	void copyFrom (CDrawContext* context, CRect destRect, CPoint srcOffset = CPoint (0, 0));

	void init () override;
	void endDraw () override;

	void setClipRect (const CRect& clip) override;
	void resetClipRect () override;

	using CDrawContext::drawLines;
	void lineTo (const CPoint& point) override;
	void drawLines (const CPoint* points, const int32_t& numberOfLines) override;
	void drawPolygon (const CPoint* points, int32_t numberOfPoints,
	                  const CDrawStyle drawStyle = kDrawStroked) override;
	void drawRect (const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) override;
	void drawEllipse (const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) override;
	void drawArc (const CRect& rect, const float startAngle, const float endAngle,
	              const CDrawStyle drawStyle = kDrawStroked) override;
	void drawPoint (const CPoint& point, const CColor& color) override;
	void clearRect (const CRect& rect) override;
	void drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint (0, 0),
	                 float alpha = 1.f) override;
	CCoord getStringWidth (UTF8StringPtr string) override;
	void drawString (UTF8StringPtr string, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
	                 bool antialias = true) override;
	void drawString (UTF8StringPtr string, const CPoint& point, bool antialias = true) override;
	void drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode = kPathFilled,
	                       CGraphicsTransform* transformation = nullptr) override;
	void fillLinearGradient (CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
	                         const CPoint& endPoint, bool evenOdd = false,
	                         CGraphicsTransform* transformation = nullptr) override;

	// The cairo context, for the platform layer.
	cairo_t* getCairo () const { return cr; }

protected:
	// Paints into the given image surface (which it references).
	explicit COffscreenContext (_cairo_surface* surface);
	~COffscreenContext () override;

	// Images the platform layer and the helpers make without a frame.
	friend COffscreenContext* createImageContextFor (_cairo_surface* surface);

private:
	void applyClip ();
	void prepareStroke ();
	CCoord strokeShift () const;
	void setSource (const CColor& color);
	bool buildPath (const CGraphicsPath& path, const CGraphicsTransform* transformation);
	void ellipsePath (const CRect& rect, double startAngle, double endAngle, bool pie);
	void shape (const CDrawStyle style, const CRect& rect, double startAngle, double endAngle, bool pie);
	void checkStatus () const;
	bool beginText (UTF8StringPtr string, bool antialias, std::string& text);
	double measure (const std::string& text);

	_cairo_surface* surface {nullptr};
	cairo_t* cr {nullptr};
	CBitmap* bitmap {nullptr};
};

// Internal: wraps an image surface the platform layer already holds.
COffscreenContext* createImageContextFor (_cairo_surface* surface);

} // namespace VSTGUI
