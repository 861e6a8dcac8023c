/*
 * Draws small shapes into image contexts and reads single pixels back, pinning down which pixels
 * each primitive covers. The first fixture supplies a 40 by 30 context that strokes in red and
 * fills in blue, so a pixel's colour tells which operation touched it. Clips, offsets, line styles
 * and draw mode persist in that context, so tests clear the image or reset the state between
 * steps. The second group checks how offscreen contexts are created, and how their bitmaps share
 * the image, outlive the context and are copied elsewhere. Objects made through a context are
 * released by the test with forget unless an Owned holds them.
 */
#include "support.h"
#include <cmath>
#include <limits>

namespace vstgui_test {
namespace {

// Owns one context per test, made after the base class's SetUp and released before its TearDown,
// so that the base class sees no context left over from the fixture.
class Drawing : public LeakChecked
{
protected:
	void SetUp () override
	{
		LeakChecked::SetUp ();
		c = vstgui_standin::createImageContext (40, 30);
		ASSERT_NE (c, nullptr);
		c->setFrameColor (kRed);
		c->setFillColor (kBlue);
	}
	void TearDown () override
	{
		c->forget ();
		LeakChecked::TearDown ();
	}
	// Pixels in a row that carry any ink.
	std::vector<int> inkedColumns (int y) const
	{
		// Collects the column numbers in ascending order, so a result can be compared with a
		// literal list and shows gaps as well as ends.
		std::vector<int> xs;
		for (int x = 0; x < int (c->getWidth ()); ++x)
			if (pixelAt (c, x, y).alpha > 0)
				xs.push_back (x);
		return xs;
	}
	COffscreenContext* c {nullptr};
};

TEST_F (Drawing, NewContextHasTheDocumentedDefaults)
{
	auto fresh = image (3, 3);
	EXPECT_EQ (fresh->getFrameColor (), kWhiteCColor);
	EXPECT_EQ (fresh->getFillColor (), kBlackCColor);
	EXPECT_EQ (fresh->getFontColor (), kWhiteCColor);
	EXPECT_EQ (fresh->getLineWidth (), 1);
	EXPECT_EQ (fresh->getLineStyle (), kLineSolid);
	EXPECT_EQ (fresh->getFont (), kSystemFont);
	EXPECT_EQ (fresh->getDrawMode (), CDrawMode (kAliasing));
	CRect clip;
	// A fresh context is clipped to its whole image, not left without a clip.
	EXPECT_EQ (fresh->getClipRect (clip), CRect (0, 0, 3, 3));
	EXPECT_TRUE (pixelIs (fresh.get (), 1, 1, kNone, 0));
}

TEST_F (Drawing, StrokedRectOutlinesThePixelsJustInside)
{
	// With the default width of 1, the outline takes columns 2 and 9 and rows 3 and 7: the right
	// and bottom edges are drawn one pixel inside 10 and 8, on the last pixels that a fill would
	// cover.
	c->drawRect (CRect (2, 3, 10, 8), kDrawStroked);
	for (auto [x, y] : {std::pair{2, 3}, {9, 3}, {2, 7}, {9, 7}, {5, 3}, {2, 5}})
		EXPECT_TRUE (pixelIs (c, x, y, kRed, 0));
	for (auto [x, y] : {std::pair{1, 3}, {10, 3}, {2, 2}, {2, 8}, {5, 5}, {10, 8}})
		EXPECT_TRUE (pixelIs (c, x, y, kNone, 0));
}

TEST_F (Drawing, FilledRectCoversHalfOpenArea)
{
	c->drawRect (CRect (2, 3, 10, 8), kDrawFilled);
	EXPECT_TRUE (pixelIs (c, 2, 3, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 9, 7, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 10, 7, kNone, 0));
	EXPECT_TRUE (pixelIs (c, 9, 8, kNone, 0));
	// Filled and stroked: the outline over the fill.
	c->drawRect (CRect (20, 3, 30, 8), kDrawFilledAndStroked);
	EXPECT_TRUE (pixelIs (c, 20, 3, kRed, 0));
	EXPECT_TRUE (pixelIs (c, 25, 5, kBlue, 0));
}

TEST_F (Drawing, WidthZeroIsAOnePixelHairline)
{
	// A negative or NaN width must behave just like 0.
	for (CCoord width : {0., -3., std::numeric_limits<double>::quiet_NaN ()})
	{
		// Wipes the line of the previous width, which would otherwise satisfy the checks by
		// itself.
		c->clearRect (CRect (0, 0, 40, 30));
		c->setLineWidth (width);
		c->drawLine (CPoint (0, 5), CPoint (10, 5));
		EXPECT_TRUE (pixelIs (c, 0, 5, kRed, 0)) << width;
		EXPECT_TRUE (pixelIs (c, 9, 5, kRed, 0)) << width;
		EXPECT_TRUE (pixelIs (c, 5, 4, kNone, 0)) << width;
		EXPECT_TRUE (pixelIs (c, 5, 6, kNone, 0)) << width;
		// The end point is exclusive: a line from 0 to 10 lights columns 0 to 9.
		EXPECT_TRUE (pixelIs (c, 10, 5, kNone, 0)) << width;
	}
}

TEST_F (Drawing, AliasedStrokesThinnerThanAPixelStillLightOne)
{
	// Whole and half coordinates: a 0.75 pixel stroke centred on a pixel
	// edge covers no pixel centre and would vanish at its true width.
	for (CCoord y : {5., 5.5, 5.25})
	{
		for (CCoord width : {0.75, 0.3})
		{
			c->clearRect (CRect (0, 0, 40, 30));
			c->setLineWidth (width);
			c->drawLine (CPoint (0, y), CPoint (10, y));
			// Counts fully red rows in one column. Rows 3 to 7 surround every tested y, so both a
			// vanished line and one smeared over two rows fail the check for exactly one.
			int lit = 0;
			for (int row = 3; row <= 7; ++row)
				lit += pixelIs (c, 5, row, kRed, 0) ? 1 : 0;
			EXPECT_EQ (lit, 1) << "y " << y << " width " << width;
		}
	}
}

TEST_F (Drawing, EvenWidthsAreCentredOnTheLine)
{
	c->setLineWidth (2);
	c->drawLine (CPoint (0, 10), CPoint (20, 10));
	// A width of 2 around y = 10 spans 9 to 11, which is rows 9 and 10. A one pixel line at a
	// whole y lights the row below that edge instead.
	EXPECT_TRUE (pixelIs (c, 5, 9, kRed, 0));
	EXPECT_TRUE (pixelIs (c, 5, 10, kRed, 0));
	EXPECT_TRUE (pixelIs (c, 5, 8, kNone, 0));
	EXPECT_TRUE (pixelIs (c, 5, 11, kNone, 0));
}

TEST_F (Drawing, ClipReplacesAndFollowsTheOffset)
{
	c->setClipRect (CRect (0, 0, 5, 30));
	c->drawLine (CPoint (0, 5), CPoint (40, 5));
	EXPECT_EQ (inkedColumns (5), (std::vector<int> {0, 1, 2, 3, 4}));

	// A new clip replaces the old one instead of narrowing it.
	c->setClipRect (CRect (10, 0, 12, 30));
	c->drawLine (CPoint (0, 6), CPoint (40, 6));
	EXPECT_EQ (inkedColumns (6), (std::vector<int> {10, 11}));

	// Clips are set at the offset, and stay put when it changes.
	c->setOffset (CPoint (20, 0));
	c->setClipRect (CRect (0, 0, 3, 30));
	CRect clip;
	EXPECT_EQ (c->getClipRect (clip), CRect (0, 0, 3, 30));
	c->setOffset (CPoint (0, 0));
	// The clip is kept in image terms and reported relative to the current offset: 0 to 3 set at
	// offset 20 reads as 20 to 23 once the offset is back at 0.
	EXPECT_EQ (c->getClipRect (clip), CRect (20, 0, 23, 30));
	c->drawLine (CPoint (0, 7), CPoint (40, 7));
	EXPECT_EQ (inkedColumns (7), (std::vector<int> {20, 21, 22}));

	c->resetClipRect ();
	c->drawLine (CPoint (0, 8), CPoint (40, 8));
	EXPECT_EQ (inkedColumns (8).size (), 40u);
}

TEST_F (Drawing, OffsetMovesEveryPrimitive)
{
	// Expected positions are the coordinates plus (10, 5): the line at y = 10 lands on row 15, and
	// the path starting at x = 20 begins at column 30.
	c->setOffset (CPoint (10, 5));
	c->drawRect (CRect (0, 0, 2, 2), kDrawFilled);
	c->moveTo (CPoint (0, 10));
	c->lineTo (CPoint (3, 10));
	CGraphicsPath* path = c->createGraphicsPath ();
	path->addRect (CRect (20, 0, 22, 2));
	c->drawGraphicsPath (path, CDrawContext::kPathFilled);
	path->forget ();
	EXPECT_TRUE (pixelIs (c, 10, 5, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 0, 0, kNone, 0));
	EXPECT_TRUE (pixelIs (c, 12, 15, kRed, 0));
	EXPECT_TRUE (pixelIs (c, 30, 5, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 29, 5, kNone, 0));
}

TEST_F (Drawing, StrokedPolygonStaysOpenFilledOneCloses)
{
	// The missing third side would run along the diagonal from (20, 20) back to (2, 2), which is
	// why (11, 11) tells an open outline from a closed one.
	const CPoint triangle[] = {{2, 2}, {20, 2}, {20, 20}};
	c->drawPolygon (triangle, 3, kDrawStroked);
	EXPECT_TRUE (pixelIs (c, 10, 2, kRed, 0));
	EXPECT_TRUE (pixelIs (c, 20, 10, kRed, 0));
	// No closing edge along the diagonal.
	EXPECT_TRUE (pixelIs (c, 11, 11, kNone, 0));
	c->clearRect (CRect (0, 0, 40, 30));
	c->drawPolygon (triangle, 3, kDrawFilled);
	// The filled half lies above the diagonal, where x is greater than y, so (17, 6) is inside and
	// the mirrored (6, 17) is not.
	EXPECT_TRUE (pixelIs (c, 17, 6, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 6, 17, kNone, 0));
}

TEST_F (Drawing, EllipseIsInscribedAndAliasedByDefault)
{
	// Fractional edges would give partly covered pixels under smoothing, so every pixel being
	// either empty or opaque shows that none was applied.
	c->drawEllipse (CRect (0.3, 0.3, 20.7, 20.2), kDrawFilled);
	EXPECT_TRUE (pixelIs (c, 10, 10, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 1, 1, kNone, 0));
	EXPECT_TRUE (pixelIs (c, 21, 10, kNone, 0));
	for (int y = 0; y < 30; ++y)
		for (int x = 0; x < 40; ++x)
		{
			const int a = pixelAt (c, x, y).alpha;
			ASSERT_TRUE (a == 0 || a == 255) << "partial pixel at " << x << "," << y;
		}
	c->setDrawMode (kAntiAliasing);
	c->drawEllipse (CRect (20.3, 0.3, 39.7, 20.2), kDrawFilled);
	// The first ellipse was drawn without smoothing and left no partial pixels, so those counted
	// here come from the second.
	int partial = 0;
	for (int y = 0; y < 30; ++y)
		for (int x = 20; x < 40; ++x)
			partial += pixelAt (c, x, y).alpha > 0 && pixelAt (c, x, y).alpha < 255;
	EXPECT_GT (partial, 0);
}

TEST_F (Drawing, ArcsAndPointsDrawWhereAsked)
{
	// Clockwise from the right (0 degrees) to the bottom (90 degrees).
	c->drawArc (CRect (0, 0, 21, 21), 0, 90, kDrawFilled);
	// The arc is filled as a slice reaching the centre. This pixel lies 4 right of and 4 below the
	// centre (10.5, 10.5), and 4 + 4 is less than the radius 10.5, so it sits on the centre's side
	// of the chord and would stay empty if only the part beyond the chord were filled.
	EXPECT_TRUE (pixelIs (c, 14, 14, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 6, 6, kNone, 0));
	EXPECT_TRUE (pixelIs (c, 14, 6, kNone, 0));
	c->drawPoint (CPoint (30.6, 25.2), kGreen);
	// Point coordinates are rounded down: 30.6 gives column 30, not 31.
	EXPECT_TRUE (pixelIs (c, 30, 25, kGreen, 0));
	EXPECT_TRUE (pixelIs (c, 31, 25, kNone, 0));
}

TEST_F (Drawing, DashesScaleWithTheWidth)
{
	c->setLineStyle (kLineOnOffDash);
	c->setLineWidth (2);
	c->drawLine (CPoint (0, 10), CPoint (12, 10));
	// Dash lengths are multiples of the line width, so at width 2 the pattern is two pixels on and
	// two off.
	EXPECT_EQ (inkedColumns (10), (std::vector<int> {0, 1, 4, 5, 8, 9}));
	// Dash arrays cairo cannot draw become solid lines.
	const CCoord bad[] = {-1, 2};
	// A negative dash length would put the cairo context into an error state, so it must be caught
	// before cairo sees it.
	c->setLineStyle (CLineStyle (CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0, 2, bad));
	c->setLineWidth (1);
	c->drawLine (CPoint (0, 20), CPoint (12, 20));
	EXPECT_EQ (inkedColumns (20).size (), 12u);
}

TEST_F (Drawing, NonFiniteAndHugeCoordinatesNeitherDrawNorBreakTheContext)
{
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	const double inf = std::numeric_limits<double>::infinity ();
	c->drawLine (CPoint (nan, 0), CPoint (10, 10));
	// The bad value is in the stored start point, so the finite lineTo that follows has to be
	// dropped as well.
	c->moveTo (CPoint (inf, 3));
	c->lineTo (CPoint (5, 5));
	c->drawRect (CRect (0, 0, nan, 5), kDrawFilled);
	c->drawEllipse (CRect (0, 0, 10, inf), kDrawFilled);
	const CPoint polygon[] = {{0, 0}, {nan, 5}, {5, 5}};
	c->drawPolygon (polygon, 3, kDrawFilled);
	CGraphicsPath* path = c->createGraphicsPath ();
	path->beginSubpath (CPoint (0, 0));
	// 1e300 is finite, so a check for NaN and infinity alone would let this path through.
	path->addLine (CPoint (1e300, 5));
	path->addLine (CPoint (0, 5));
	c->drawGraphicsPath (path, CDrawContext::kPathFilled);
	path->forget ();
	c->drawBitmap (nullptr, CRect (0, 0, 5, 5));
	c->drawGraphicsPath (nullptr);
	EXPECT_TRUE (inkBox (c).empty ());

	// Segments far outside are cut, not dropped; the context still draws.
	c->drawLine (CPoint (-1e300, 12), CPoint (1e300, 12));
	EXPECT_EQ (inkedColumns (12).size (), 40u);
	c->drawRect (CRect (1, 1, 3, 3), kDrawFilled);
	EXPECT_TRUE (pixelIs (c, 1, 1, kBlue, 0));
	// A cairo error is sticky: after the first one the context ignores further drawing, so a
	// single bad call above would have spoiled everything after it.
	EXPECT_EQ (cairo_status (c->getCairo ()), CAIRO_STATUS_SUCCESS);
}

TEST_F (Drawing, GradientsArePaddedAndClipped)
{
	CGraphicsPath* path = c->createGraphicsPath ();
	path->addRect (CRect (0, 0, 40, 10));
	// The colours run between the two points given to the fill and are held beyond them, so column
	// 2 is plain red and column 38 plain blue. The centre of column 20 is at (20.5 - 10) / 20 =
	// 0.525, giving about 121 red and 134 blue, both within the tolerance.
	CGradient* gradient = path->createGradient (0, 1, kRed, kBlue);
	c->setClipRect (CRect (0, 0, 40, 5));
	c->fillLinearGradient (path, *gradient, CPoint (10, 0), CPoint (30, 0));
	EXPECT_TRUE (pixelIs (c, 2, 2, kRed, 0));
	EXPECT_TRUE (pixelIs (c, 38, 2, kBlue, 0));
	const CColor middle = pixelAt (c, 20, 2);
	EXPECT_NEAR (middle.red, 127, 8);
	EXPECT_NEAR (middle.blue, 127, 8);
	// The path reaches down to row 9, but the clip ends after row 4.
	EXPECT_TRUE (pixelIs (c, 20, 7, kNone, 0));

	// Equal end points fill with the second colour; alpha is kept.
	c->resetClipRect ();
	CGradient* faint = path->createGradient (0, 1, kRed, CColor (0, 255, 0, 128));
	c->clearRect (CRect (0, 0, 40, 30));
	c->fillLinearGradient (path, *faint, CPoint (5, 5), CPoint (5, 5));
	EXPECT_TRUE (pixelIs (c, 3, 3, CColor (0, 255, 0, 128)));
	faint->forget ();
	gradient->forget ();
	path->forget ();
}

TEST_F (Drawing, EvenOddPathsLeaveHoles)
{
	CGraphicsPath* path = c->createGraphicsPath ();
	path->addRect (CRect (0, 0, 20, 20));
	path->addRect (CRect (5, 5, 15, 15));
	// The inner rectangle is enclosed twice, an even count, and so becomes a hole. The plain fill
	// below adds up windings, and two rectangles running the same way give 2, which is filled.
	c->drawGraphicsPath (path, CDrawContext::kPathFilledEvenOdd);
	EXPECT_TRUE (pixelIs (c, 2, 2, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 10, 10, kNone, 0));
	c->drawGraphicsPath (path, CDrawContext::kPathFilled);
	EXPECT_TRUE (pixelIs (c, 10, 10, kBlue, 0));
	path->forget ();
}

TEST_F (Drawing, RoundRectPathsCutTheirCorners)
{
	CGraphicsPath* path = c->createRoundRectGraphicsPath (CRect (0, 0, 20, 20), 8);
	c->drawGraphicsPath (path, CDrawContext::kPathFilled);
	path->forget ();
	// The corner pixel's centre is about 10.6 from the arc's centre at (8, 8), beyond the radius
	// of 8. Column 10 on the top edge lies on the straight piece between the corners.
	EXPECT_TRUE (pixelIs (c, 0, 0, kNone, 0));
	EXPECT_TRUE (pixelIs (c, 10, 0, kBlue, 0));
	EXPECT_TRUE (pixelIs (c, 10, 10, kBlue, 0));
}

TEST_F (Drawing, AlphaIsStraightInAndOut)
{
	c->setFillColor (CColor (200, 100, 50, 128));
	c->drawRect (CRect (0, 0, 4, 4), kDrawFilled);
	// Cairo stores colours multiplied by alpha: 200 at alpha 128 is kept as about 100 and converts
	// back to about 199, hence the tolerance.
	EXPECT_TRUE (pixelIs (c, 1, 1, CColor (200, 100, 50, 128), 3));
	c->setGlobalAlpha (0.5f);
	c->setFillColor (kRed);
	c->drawRect (CRect (10, 0, 14, 4), kDrawFilled);
	// Global alpha multiplies the colour's own: 0.5 * 255 is about 128.
	EXPECT_TRUE (pixelIs (c, 11, 1, CColor (255, 0, 0, 128), 2));
}

//------------------------------------------------------------------------
class Offscreen : public LeakChecked
{
};

TEST_F (Offscreen, CreateRefusesUnusableSizesAndMissingFrames)
{
	CFrame* frame = new CFrame (CRect (0, 0, 10, 10), nullptr, nullptr);
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	const double inf = std::numeric_limits<double>::infinity ();
	struct Case
	{
		CCoord w, h;
	} refused[] = {{0, 10}, {10, 0}, {0.5, 10}, {10, 0.99}, {nan, 10}, {10, inf}, {16385, 10}, {-4, 4}};
	// Sizes below one pixel are refused before rounding: 0.99 gives no context, although rounding
	// up would make it 1.
	for (const auto& r : refused)
		EXPECT_EQ (COffscreenContext::create (frame, r.w, r.h), nullptr) << r.w << " x " << r.h;
	EXPECT_EQ (COffscreenContext::create (nullptr, 10, 10), nullptr);

	// Fractional sizes round up, so that no edge pixel is lost.
	Owned<COffscreenContext> c (COffscreenContext::create (frame, 10.5, 3.2));
	ASSERT_TRUE (c);
	EXPECT_EQ (c->getNbReference (), 1);
	EXPECT_EQ (c->getWidth (), 11);
	EXPECT_EQ (c->getHeight (), 4);
	EXPECT_EQ (c->getBitmap ()->getWidth (), 11);
	EXPECT_TRUE (pixelIs (c.get (), 10, 3, kNone, 0));
	frame->forget ();
}

TEST_F (Offscreen, BitmapSharesTheImageAndCopiesIntoAnotherContext)
{
	COffscreenContext* source = vstgui_standin::createImageContext (10, 10);
	// Borrowed from the context: there is no reference to give back until the test calls remember
	// itself.
	CBitmap* shared = source->getBitmap ();
	source->setFillColor (kGreen);
	source->drawRect (CRect (0, 0, 10, 10), kDrawFilled);
	source->drawPoint (CPoint (3, 4), kRed);
	// Drawing has to be finished before the pixels are read through the bitmap.
	source->endDraw ();
	// Later drawing shows in the shared bitmap.
	EXPECT_EQ (pixelAt (shared, 3, 4), kRed);

	auto target = image (40, 40);
	// Despite its name, this copies from source into the target passed in. Source pixel (3, 4)
	// lands at (23, 24), and the 10 pixel image is neither stretched nor repeated over the 20
	// pixel destination.
	source->copyFrom (target.get (), CRect (20, 20, 40, 40));
	EXPECT_TRUE (pixelIs (target.get (), 23, 24, kRed, 0));
	EXPECT_TRUE (pixelIs (target.get (), 20, 20, kGreen, 0));
	EXPECT_TRUE (pixelIs (target.get (), 30, 20, kNone, 0));

	// The bitmap outlives the context when remembered.
	shared->remember ();
	source->forget ();
	// Only the bitmap's own reference is left here, so the pixels must not depend on the context
	// still existing.
	EXPECT_EQ (pixelAt (shared, 3, 4), kRed);
	shared->forget ();
}

TEST_F (Offscreen, BitmapDrawsFromItsOffsetClippedToTheDestination)
{
	auto source = image (10, 10);
	source->setFillColor (kGreen);
	source->drawRect (CRect (0, 0, 10, 10), kDrawFilled);
	source->drawPoint (CPoint (3, 4), kRed);
	auto target = image (40, 40);
	target->setOffset (CPoint (1, 1));
	// The offset moves the destination to 20 to 25, and the source point (3, 4) is placed at its
	// top left corner, which brings the red pixel to (20, 20).
	target->drawBitmap (source->getBitmap (), CRect (19, 19, 24, 24), CPoint (3, 4));
	EXPECT_TRUE (pixelIs (target.get (), 20, 20, kRed, 0));
	EXPECT_TRUE (pixelIs (target.get (), 24, 20, kGreen, 0));
	// Clipped to the destination, and nothing beyond the bitmap's edge.
	EXPECT_TRUE (pixelIs (target.get (), 25, 20, kNone, 0));
	EXPECT_TRUE (pixelIs (target.get (), 20, 19, kNone, 0));
	target->setOffset (CPoint ());
	target->drawBitmap (source->getBitmap (), CRect (0, 0, 20, 20), CPoint (0, 0), 0.5f);
	EXPECT_TRUE (pixelIs (target.get (), 0, 0, CColor (0, 255, 0, 128), 2));
	EXPECT_TRUE (pixelIs (target.get (), 10, 0, kNone, 0));
}

} // namespace
} // namespace vstgui_test
