// A draw context that records every call in a canonical text form, keeps
// state as a painting context does, measures text from fixed metrics, and
// can pass every call on to another context.
#pragma once

#include "../standin.h"
#include <map>
#include <string>
#include <vector>

namespace vstgui_standin {

using VSTGUI::CCoord;
using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

class RecordingDrawContext : public CDrawContext
{
public:
	struct Record
	{
		// The call's name, "drawRect".
		std::string kind;
		// The call with its arguments, "drawRect(10,20,30,40,kDrawFilledAndStroked)".
		std::string text;
		// Every number of the arguments, in order.
		std::vector<double> numbers;
	};

	// One reference; the surface only bounds the clip.
	static RecordingDrawContext* create (CCoord width = 500, CCoord height = 400);

	const std::vector<Record>& records () const { return log; }
	// The texts of the records, in order.
	std::vector<std::string> texts () const;
	// The texts of the records of one kind.
	std::vector<std::string> texts (const std::string& kind) const;
	int count (const std::string& kind) const;
	void clear () { log.clear (); }
	// Records of state calls (set...) are kept unless turned off.
	void setRecordState (bool state) { recordState = state; }

	//-- text metrics: the exact table first, then the function, then
	// advance * bytes * size / 12.
	void setWidthTable (std::map<std::string, CCoord> table) { widths = std::move (table); }
	void setWidth (const std::string& text, CCoord width) { widths[text] = width; }
	void setWidthFunction (TextWidthFunction function) { widthFunction = std::move (function); }
	// Per byte at 12 pixels; 6 by default.
	void setAdvance (CCoord perByte) { advance = perByte; }
	// The cap height used for placing text is 0.7 * size.

	// Every call also goes to the given context (remembered), or to none.
	void setTee (CDrawContext* context);

	void init () override;
	void beginDraw () override;
	void endDraw () override;
	void setLineStyle (const VSTGUI::CLineStyle& style) override;
	void setLineWidth (CCoord width) override;
	void setDrawMode (VSTGUI::CDrawMode mode) override;
	void setFrameColor (const VSTGUI::CColor& color) override;
	void setFillColor (const VSTGUI::CColor& color) override;
	void setFontColor (const VSTGUI::CColor& color) override;
	void setGlobalAlpha (float alpha) override;
	void setFont (const VSTGUI::CFontDesc* font, const CCoord& size = 0, const int32_t& style = -1) override;
	void setOffset (const CPoint& offset) override;
	void setClipRect (const CRect& clip) override;
	void resetClipRect () override;
	void moveTo (const CPoint& point) override;
	void lineTo (const CPoint& point) override;
	using CDrawContext::drawLines;
	void drawLines (const CPoint* points, const int32_t& numberOfLines) override;
	void drawPolygon (const CPoint* points, int32_t numberOfPoints,
	                  const VSTGUI::CDrawStyle drawStyle = VSTGUI::kDrawStroked) override;
	void drawRect (const CRect& rect, const VSTGUI::CDrawStyle drawStyle = VSTGUI::kDrawStroked) override;
	void drawEllipse (const CRect& rect, const VSTGUI::CDrawStyle drawStyle = VSTGUI::kDrawStroked) override;
	void drawArc (const CRect& rect, const float startAngle, const float endAngle,
	              const VSTGUI::CDrawStyle drawStyle = VSTGUI::kDrawStroked) override;
	void drawPoint (const CPoint& point, const VSTGUI::CColor& color) override;
	void clearRect (const CRect& rect) override;
	void drawBitmap (VSTGUI::CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint (0, 0),
	                 float alpha = 1.f) override;
	CCoord getStringWidth (VSTGUI::UTF8StringPtr string) override;
	void drawString (VSTGUI::UTF8StringPtr string, const CRect& rect,
	                 const VSTGUI::CHoriTxtAlign hAlign = VSTGUI::kCenterText, bool antialias = true) override;
	void drawString (VSTGUI::UTF8StringPtr string, const CPoint& point, bool antialias = true) override;
	void drawGraphicsPath (VSTGUI::CGraphicsPath* path, PathDrawMode mode = kPathFilled,
	                       VSTGUI::CGraphicsTransform* transformation = nullptr) override;
	void fillLinearGradient (VSTGUI::CGraphicsPath* path, const VSTGUI::CGradient& gradient,
	                         const CPoint& startPoint, const CPoint& endPoint, bool evenOdd = false,
	                         VSTGUI::CGraphicsTransform* transformation = nullptr) override;

	// The canonical text of a path's elements: "M x,y L x,y R l,t,r,b Z".
	static std::string describe (const VSTGUI::CGraphicsPath& path);
	// The name of a draw style or alignment, "kDrawFilled", "kRightText".
	static const char* name (VSTGUI::CDrawStyle style);
	static const char* name (VSTGUI::CHoriTxtAlign align);

	// The width the fixed metrics give for a text in a font.
	CCoord measure (const std::string& text, const VSTGUI::CFontDesc& font) const;

protected:
	RecordingDrawContext (const CRect& surface);
	~RecordingDrawContext () override;

private:
	void add (const char* kind, const std::string& arguments, std::vector<double> numbers, bool isState = false);
	void addColour (const char* kind, const VSTGUI::CColor& color);

	std::vector<Record> log;
	bool recordState {true};
	std::map<std::string, CCoord> widths;
	TextWidthFunction widthFunction;
	CCoord advance {6};
	CDrawContext* tee {nullptr};
};

} // namespace vstgui_standin
