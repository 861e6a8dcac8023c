// Graphics paths (subpaths of lines, curves, arcs and rectangles) and the
// two-stop gradients made by them.
#pragma once

#include "ccolor.h"
#include "crect.h"
#include <vector>

namespace VSTGUI {

//------------------------------------------------------------------------
// An affine map: x' = m11 x + m12 y + dx, y' = m21 x + m22 y + dy.
struct CGraphicsTransform
{
	double m11 {1}, m12 {0}, m21 {0}, m22 {1}, dx {0}, dy {0};

	CGraphicsTransform () = default;
	CGraphicsTransform (double m11, double m12, double m21, double m22, double dx, double dy)
	: m11 (m11), m12 (m12), m21 (m21), m22 (m22), dx (dx), dy (dy)
	{
	}
	CGraphicsTransform& translate (double x, double y)
	{
		dx += x;
		dy += y;
		return *this;
	}
	CGraphicsTransform& scale (double sx, double sy)
	{
		m11 *= sx;
		m12 *= sx;
		dx *= sx;
		m21 *= sy;
		m22 *= sy;
		dy *= sy;
		return *this;
	}
	CPoint& transform (CPoint& p) const
	{
		const double x = m11 * p.x + m12 * p.y + dx;
		const double y = m21 * p.x + m22 * p.y + dy;
		p.x = x;
		p.y = y;
		return p;
	}
	bool isIdentity () const
	{
		return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0;
	}
};

//------------------------------------------------------------------------
// A linear gradient's two colour stops, positions in [0, 1]. Immutable.
class CGradient : public CBaseObject
{
public:
	double getColor1Start () const { return color1Start; }
	double getColor2Start () const { return color2Start; }
	const CColor& getColor1 () const { return color1; }
	const CColor& getColor2 () const { return color2; }

protected:
	CGradient (double color1Start, double color2Start, const CColor& color1, const CColor& color2);
	~CGradient () override;
	friend class CGraphicsPath;

private:
	double color1Start;
	double color2Start;
	CColor color1;
	CColor color2;
};

//------------------------------------------------------------------------
// Elements are kept in the coordinates they were given in; the context's
// offset (and a transform, when one is passed) applies when the path is drawn.
class CGraphicsPath : public CBaseObject
{
public:
	struct Element
	{
		enum Type
		{
			kBeginSubpath,
			kLine,
			kBezierCurve,
			kArc,
			kEllipse,
			kRect,
			kRoundRect,
			kCloseSubpath
		};
		Type type;
		// kBeginSubpath, kLine: p1. kBezierCurve: p1, p2 (controls), p3 (end).
		CPoint p1, p2, p3;
		// kArc, kEllipse, kRect, kRoundRect.
		CRect rect;
		// kArc: degrees, 0 pointing right, growing clockwise on screen.
		double startAngle {0}, endAngle {0};
		bool clockwise {true};
		// kRoundRect.
		CCoord radius {0};
	};

	CGraphicsPath ();
	~CGraphicsPath () override;

	// A gradient with one reference; give it back with forget().
	virtual CGradient* createGradient (double color1Start, double color2Start, const CColor& color1,
	                                   const CColor& color2);

	virtual void beginSubpath (const CPoint& start);
	// Starts a subpath at the point when none is open.
	virtual void addLine (const CPoint& to);
	virtual void addBezierCurve (const CPoint& control1, const CPoint& control2, const CPoint& end);
	// An arc of the ellipse inscribed in rect, from startAngle to endAngle.
	virtual void addArc (const CRect& rect, double startAngle, double endAngle, bool clockwise);
	// Closed subpaths of their own.
	virtual void addEllipse (const CRect& rect);
	virtual void addRect (const CRect& rect);
	virtual void addRoundRect (const CRect& rect, CCoord radius);
	virtual void addPath (const CGraphicsPath& path, CGraphicsTransform* transformation = nullptr);
	virtual void closeSubpath ();

	// The box around every point, control points included; all zero when the
	// path is empty.
	virtual CRect getBoundingBox ();
	// The last point added (0, 0 when the path is empty).
	virtual CPoint getCurrentPosition ();

	const std::vector<Element>& getElements () const { return elements; }
	bool isEmpty () const { return elements.empty (); }
	void clear () { elements.clear (); }

	// Paths are not copied.
	CBaseObject* newCopy () const override { return nullptr; }

private:
	std::vector<Element> elements;
	bool subpathOpen {false};
};

} // namespace VSTGUI
