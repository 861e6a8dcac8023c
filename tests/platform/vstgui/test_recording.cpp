/*
 * Checks a drawing context that keeps a text and the numbers of the calls made on it. A test draws
 * through the shared recorder r and compares the whole list of texts, so an extra, missing or
 * reordered call shows up. Further tests read the state back, with recording on and off, and check
 * the made-up text widths. With a tee set, calls also go on to a real offscreen picture, whose
 * pixels are then read.
 */
#include "support.h"
#include "vstgui/testing/recordingdrawcontext.h"

namespace vstgui_test {
namespace {

using vstgui_standin::RecordingDrawContext;

class Recording : public LeakChecked
{
protected:
	// The base set-up runs first and the base tear-down last, so the recorder is created and
	// released between the two.
	void SetUp () override
	{
		LeakChecked::SetUp ();
		r = RecordingDrawContext::create ();
		// Empties the record, so the expected lists hold only what a test itself calls.
		r->clear ();
	}
	void TearDown () override
	{
		r->forget ();
		LeakChecked::TearDown ();
	}
	RecordingDrawContext* r {nullptr};
};

TEST_F (Recording, CallsHaveCanonicalTexts)
{
	r->setFrameColor (kRed);
	r->drawRect (CRect (10, 20, 30, 40), kDrawFilledAndStroked);
	r->moveTo (CPoint (1, 2));
	r->lineTo (CPoint (3, 4.5));
	const CPoint lines[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
	// The count is in lines, not points: 2 lines use all four points, as (0,0)-(1,1) and
	// (2,2)-(3,3).
	r->drawLines (lines, 2);
	r->drawString ("abc", CRect (0, 0, 10, 10), kRightText);
	CGraphicsPath* path = r->createGraphicsPath ();
	path->beginSubpath (CPoint (0, 0));
	path->addLine (CPoint (5, 0));
	path->closeSubpath ();
	path->addRect (CRect (1, 1, 2, 2));
	CGradient* g = path->createGradient (0, 1, kRed, kBlue);
	r->drawGraphicsPath (path, CDrawContext::kPathStroked);
	r->fillLinearGradient (path, *g, CPoint (0, 0), CPoint (0, 10));
	g->forget ();
	path->forget ();
	// The closing nonZero and null are arguments the calls above leave to their defaults.
	EXPECT_EQ (r->texts (), (std::vector<std::string> {
	                            "setFrameColor(255,0,0,255)",
	                            "drawRect(10,20,30,40,kDrawFilledAndStroked)",
	                            "moveTo(1,2)",
	                            "lineTo(3,4.5)",
	                            "drawLines(0,0,1,1;2,2,3,3)",
	                            "drawString(\"abc\",0,0,10,10,kRightText)",
	                            "drawGraphicsPath(kPathStroked,[M 0,0 L 5,0 Z R 1,1,2,2],null)",
	                            "fillLinearGradient([M 0,0 L 5,0 Z R 1,1,2,2],0:255,0,0,255,1:0,0,255,255,0,0,0,"
	                            "10,nonZero,null)",
	                        }));
	EXPECT_EQ (r->count ("drawRect"), 1);
	EXPECT_EQ (r->records ()[1].numbers, (std::vector<double> {10, 20, 30, 40}));
	// The pen stays where lineTo left it; the drawing calls after it do not move it.
	EXPECT_EQ (r->getPenPosition (), CPoint (3, 4.5));
	EXPECT_EQ (r->getFrameColor (), kRed);
}

TEST_F (Recording, StateBehavesAsInAPaintingContext)
{
	r->setOffset (CPoint (10, 10));
	r->setClipRect (CRect (0, 0, 5, 5));
	CRect clip;
	EXPECT_EQ (r->getClipRect (clip), CRect (0, 0, 5, 5));
	// The clip is kept free of the offset: set as 0..5 under an offset of 10, it reads as 10..15
	// once the offset is zero.
	r->setOffset (CPoint ());
	EXPECT_EQ (r->getClipRect (clip), CRect (10, 10, 15, 15));
	r->setRecordState (false);
	r->clear ();
	// With recording off a call still changes the state but leaves no text.
	r->setLineWidth (3);
	EXPECT_TRUE (r->records ().empty ());
	EXPECT_EQ (r->getLineWidth (), 3);
}

TEST_F (Recording, OffsetAndConstFontsRecordAsTheirOneCall)
{
	auto picture = image (20, 20);
	r->setTee (picture.get ());
	Owned<CFontDesc> font (new CFontDesc ("Arial", 24));
	const CFontDesc* constFont = font.get ();
	CDrawContext* context = r;
	context->setDrawOffset (CPoint (10, 5));
	context->setFont (constFont);
	context->setFillColor (kGreen);
	context->drawRect (CRect (0, 0, 2, 2), kDrawFilled);
	EXPECT_EQ (r->texts (), (std::vector<std::string> {"setOffset(10,5)", "setFont(Arial,24,0)",
	                                                    "setFillColor(0,255,0,255)", "drawRect(0,0,2,2,kDrawFilled)"}));
	EXPECT_EQ (r->getOffset (), CPoint (10, 5));
	EXPECT_EQ (picture->getOffset (), CPoint (10, 5));
	// The recorder and the painting context behind it each hold the font.
	EXPECT_EQ (r->getFont (), font.get ());
	EXPECT_EQ (picture->getFont (), font.get ());
	EXPECT_EQ (font->getNbReference (), 3);
	// The offset (10, 5) moves the rectangle to x 10..12 and y 5..7, so (11, 6) is painted and (1,
	// 1) is not.
	EXPECT_TRUE (pixelIs (picture.get (), 11, 6, kGreen, 0));
	EXPECT_TRUE (pixelIs (picture.get (), 1, 1, kNone, 0));
	// The picture goes out of scope before TearDown releases the recorder, so the tee is cut while
	// both exist.
	r->setTee (nullptr);
}

TEST_F (Recording, FixedTextMetrics)
{
	Owned<CFontDesc> font (new CFontDesc ("Arial", 24));
	// With no font set, size 12 counts: 6 for each character, so 18 for three. Size 24 doubles
	// that to 36.
	EXPECT_EQ (r->getStringWidth ("abc"), 6 * 3 * 12 / 12);
	r->setFont (font.get ());
	EXPECT_EQ (r->getStringWidth ("abc"), 6 * 3 * 24 / 12);
	r->setWidthTable ({{"W", 20}, {"w", 40}});
	EXPECT_EQ (r->getStringWidth ("W"), 20);
	EXPECT_EQ (r->getStringWidth ("w"), 40);
	r->setWidthFunction ([] (const char*, const CFontDesc&) { return CCoord (7); });
	EXPECT_EQ (r->getStringWidth ("xyz"), 7);
	// Null gives -1 even with a width function installed that would answer 7.
	EXPECT_EQ (r->getStringWidth (nullptr), -1);
}

TEST_F (Recording, TeePassesEveryCallOn)
{
	auto picture = image (20, 20);
	r->setTee (picture.get ());
	r->setFillColor (kGreen);
	r->drawRect (CRect (2, 2, 6, 6), kDrawFilled);
	EXPECT_TRUE (pixelIs (picture.get (), 3, 3, kGreen, 0));
	r->setTee (nullptr);
	r->drawRect (CRect (10, 10, 12, 12), kDrawFilled);
	EXPECT_TRUE (pixelIs (picture.get (), 11, 11, kNone, 0));
}

} // namespace
} // namespace vstgui_test
