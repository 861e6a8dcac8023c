// Draws the editor's bitmaps, "background.png" and "knob.png", into the
// folder given on the command line. The editor is laid out on the background
// in its pixels: the knob turns around (49, 94), the angle shows in
// (110, 82, 160, 106) and the label "degrees" in (170, 82, 225, 106).
#include "vstgui/standin.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace VSTGUI;

namespace {

constexpr CCoord kWidth = 240;
constexpr CCoord kHeight = 180;
constexpr CCoord kKnobSize = 64;
const CPoint kKnobCentre (49, 94);

void fillGradient (CDrawContext* c, CGraphicsPath* path, const CColor& from, const CColor& to, const CPoint& start,
                   const CPoint& end)
{
	CGradient* gradient = path->createGradient (0, 1, from, to);
	c->fillLinearGradient (path, *gradient, start, end);
	gradient->forget ();
}

void drawBackground (COffscreenContext* c)
{
	c->setDrawMode (kAntiAliasing);
	// The panel, lighter at the top, with a thin darker edge.
	CGraphicsPath* panel = c->createGraphicsPath ();
	panel->addRect (CRect (0, 0, kWidth, kHeight));
	fillGradient (c, panel, CColor (0xEC, 0xEA, 0xE4), CColor (0xCC, 0xC8, 0xBF), CPoint (0, 0), CPoint (0, kHeight));
	panel->forget ();
	c->setDrawMode (kAliasing);
	c->setLineWidth (1);
	c->setFrameColor (CColor (0x9A, 0x96, 0x8D));
	c->drawRect (CRect (0, 0, kWidth, kHeight));

	// The name and a rule under it.
	CFontDesc* title = new CFontDesc ("Arial", 15, kBoldFace);
	c->setFont (title);
	title->forget ();
	c->setFontColor (CColor (0x30, 0x30, 0x30));
	c->drawString ("Tarvex Varsel", CRect (12, 10, kWidth - 12, 30), kLeftText);
	CFontDesc* caption = new CFontDesc ("Arial", 10, kNormalFace);
	c->setFont (caption);
	caption->forget ();
	c->setFontColor (CColor (0x60, 0x5C, 0x55));
	c->drawString ("PAN", CRect (12, 10, kWidth - 12, 30), kRightText);
	c->setFrameColor (CColor (0xA8, 0xA4, 0x9B));
	c->drawLine (CPoint (12, 36), CPoint (kWidth - 12, 36));

	// The scale around the knob: eleven ticks from hard left to hard right.
	c->setDrawMode (kAntiAliasing);
	c->setFrameColor (CColor (0x40, 0x40, 0x40));
	for (int i = 0; i <= 10; ++i)
	{
		const double a = CKnob::valueToAngle (i / 10.f);
		const bool major = i == 0 || i == 5 || i == 10;
		const double inner = 36, outer = major ? 44 : 41;
		c->setLineWidth (major ? 2 : 1);
		c->drawLine (CPoint (kKnobCentre.x + std::cos (a) * inner, kKnobCentre.y - std::sin (a) * inner),
		             CPoint (kKnobCentre.x + std::cos (a) * outer, kKnobCentre.y - std::sin (a) * outer));
	}
	c->setFont (caption);
	c->setFontColor (CColor (0x40, 0x40, 0x40));
	c->drawString ("L", CRect (6, 130, 26, 146), kCenterText);
	c->drawString ("R", CRect (72, 130, 92, 146), kCenterText);
	c->drawString ("C", CRect (39, 40, 59, 52), kCenterText);

	// A light field behind the angle and its unit.
	CGraphicsPath* field = c->createRoundRectGraphicsPath (CRect (102, 74, 232, 114), 5);
	c->setFillColor (CColor (0xF7, 0xF6, 0xF2));
	c->drawGraphicsPath (field, CDrawContext::kPathFilled);
	c->setLineWidth (1);
	c->setFrameColor (CColor (0xA0, 0x9C, 0x93));
	c->drawGraphicsPath (field, CDrawContext::kPathStroked);
	field->forget ();
}

void drawKnob (COffscreenContext* c)
{
	c->setDrawMode (kAntiAliasing);
	const CRect all (0, 0, kKnobSize, kKnobSize);
	// Rim, then the cap, lit from the top left.
	CGraphicsPath* rim = c->createGraphicsPath ();
	rim->addEllipse (CRect (1, 1, kKnobSize - 1, kKnobSize - 1));
	fillGradient (c, rim, CColor (0x70, 0x70, 0x70), CColor (0x18, 0x18, 0x18), all.getTopLeft (),
	              all.getBottomRight ());
	rim->forget ();
	CGraphicsPath* cap = c->createGraphicsPath ();
	cap->addEllipse (CRect (6, 6, kKnobSize - 6, kKnobSize - 6));
	fillGradient (c, cap, CColor (0x4A, 0x4A, 0x4A), CColor (0x26, 0x26, 0x26), CPoint (10, 10),
	              CPoint (kKnobSize - 10, kKnobSize - 10));
	cap->forget ();
}

bool write (void (*draw) (COffscreenContext*), CCoord w, CCoord h, const std::string& path)
{
	COffscreenContext* c = vstgui_standin::createImageContext (w, h);
	if (!c)
		return false;
	c->beginDraw ();
	draw (c);
	c->endDraw ();
	const bool ok = vstgui_standin::writePng (c, path);
	c->forget ();
	if (!ok)
		std::fprintf (stderr, "cannot write %s\n", path.c_str ());
	return ok;
}

} // namespace

int main (int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf (stderr, "usage: %s FOLDER\n", argv[0]);
		return 2;
	}
	const std::string folder = argv[1];
	const bool ok = write (drawBackground, kWidth, kHeight, folder + "/background.png") &&
	                write (drawKnob, kKnobSize, kKnobSize, folder + "/knob.png");
	return ok ? 0 : 1;
}
