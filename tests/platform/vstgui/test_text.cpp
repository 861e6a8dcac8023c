/*
 * Checks how text is measured and drawn on image contexts: family lookup, alignment, clipping,
 * font references and input that is null, empty or malformed. The fixture holds one bold font of
 * size 20. Its render method draws a string on a fresh image and returns the box around the ink,
 * so tests can compare positions instead of whole pictures. Measured widths are checked against
 * those positions, because alignment relies on both agreeing.
 */
#include "support.h"
#include <cmath>

namespace vstgui_test {
namespace {

class Text : public LeakChecked
{
protected:
	void SetUp () override
	{
		LeakChecked::SetUp ();
		font = new CFontDesc ("Arial", 20, kBoldFace);
	}
	void TearDown () override
	{
		font->forget ();
		// The override is set through a free function and would outlive the test, so it is undone
		// here even when a test stops at a failed assertion.
		vstgui_standin::resetTextMetricsOverride ();
		LeakChecked::TearDown ();
	}
	// The ink of the text drawn in rect with the alignment, on its own image.
	InkBox render (const char* text, const CRect& rect, CHoriTxtAlign align)
	{
		// Each call gets a new image of 200 by 60, so ink from an earlier call cannot widen the
		// box.
		auto c = image (200, 60);
		c->setFont (font);
		c->setFontColor (kBlackCColor);
		c->drawString (text, rect, align);
		return inkBox (c.get (), 64);
	}
	CFontDesc* font {nullptr};
};

TEST_F (Text, ArialHasAMetricTwin)
{
	// Liberation Sans has the same advance widths as Arial, so text laid out for one fits the
	// other. The test needs that family to be installed.
	EXPECT_EQ (vstgui_standin::resolvedFontFamily (*font), "Liberation Sans");
	// A family that does not exist falls back, and keeps its name.
	CFontDesc missing ("No Such Family 123", 12);
	EXPECT_FALSE (vstgui_standin::resolvedFontFamily (missing).empty ());
	EXPECT_STREQ (missing.getName (), "No Such Family 123");
}

TEST_F (Text, MeasuredWidthIsWhatAlignmentPlaces)
{
	auto c = image (10, 10);
	c->setFont (font);
	const CCoord width = c->getStringWidth ("Tarvex 45.0");
	ASSERT_GT (width, 60);
	ASSERT_LT (width, 200);

	// The rectangle is 180 wide. A text measuring 100 would move by 80 when aligned right and by
	// 40 when centred.
	const CRect rect (10, 0, 190, 60);
	const InkBox left = render ("Tarvex 45.0", rect, kLeftText);
	const InkBox right = render ("Tarvex 45.0", rect, kRightText);
	const InkBox centre = render ("Tarvex 45.0", rect, kCenterText);
	ASSERT_FALSE (left.empty ());
	// Right alignment moves the ink by the rectangle's width less the text's.
	EXPECT_NEAR (right.left - left.left, rect.getWidth () - width, 1.0);
	EXPECT_NEAR (centre.left - left.left, (rect.getWidth () - width) / 2, 1.0);
	// The ink lies within the advance.
	EXPECT_GE (left.left, 10);
	EXPECT_LE (left.right, 10 + width + 1);
}

TEST_F (Text, CapHeightIsCentredVertically)
{
	// Capital H has neither descender nor overshoot, so the ink box is the cap height itself.
	const InkBox box = render ("HHH", CRect (0, 10, 200, 50), kLeftText);
	ASSERT_FALSE (box.empty ());
	// The bottom is the last inked row, and adding 1 turns it into an edge: rows 23 to 36 give (23
	// + 36 + 1) / 2 = 30, the middle of 10 to 50.
	const double middle = (box.top + box.bottom + 1) / 2.;
	EXPECT_NEAR (middle, 30, 1.0);
}

TEST_F (Text, TextIsClippedToItsRectangle)
{
	const InkBox box = render ("Tarvex Varsel", CRect (0, 0, 30, 60), kLeftText);
	ASSERT_FALSE (box.empty ());
	EXPECT_LT (box.right, 30);
}

TEST_F (Text, ContextKeepsAReferenceToItsFont)
{
	auto c = image (10, 10);
	c->setFont (font);
	EXPECT_EQ (c->getFont (), font);
	// One reference belongs to the fixture and one to the context. It drops back to 1 below, when
	// the context changes to its own copy.
	EXPECT_EQ (font->getNbReference (), 2);
	// A size or style makes a copy of its own.
	c->setFont (font, 10, kNormalFace);
	EXPECT_NE (c->getFont (), font);
	EXPECT_EQ (c->getFont ()->getSize (), 10);
	EXPECT_STREQ (c->getFont ()->getName (), "Arial");
	EXPECT_EQ (font->getNbReference (), 1);
	// A null font leaves the current one in place, so the size is still 10.
	c->setFont (nullptr);
	EXPECT_EQ (c->getFont ()->getSize (), 10);
}

TEST_F (Text, MissingInputsMeasureAsDocumented)
{
	auto c = image (10, 10);
	// A null string is told apart from an empty one, which measures 0.
	EXPECT_EQ (c->getStringWidth (nullptr), -1);
	EXPECT_EQ (c->getStringWidth (""), 0);
	CFontDesc* zero = new CFontDesc ("Arial", 0);
	c->setFont (zero);
	// The context holds its own reference, so the test can give up its one while the font is still
	// in use.
	zero->forget ();
	EXPECT_EQ (c->getStringWidth ("abc"), 0);
	c->drawString ("abc", CRect (0, 0, 10, 10));
	EXPECT_TRUE (inkBox (c.get ()).empty ());
}

TEST_F (Text, InvalidUtf8IsReplacedNotFatal)
{
	auto c = image (200, 60);
	c->setFont (font);
	c->setFontColor (kBlackCColor);
	// 0xC3 starts a two-byte sequence but 0x28 cannot continue it, and 0xED 0xA0 0x80 encodes a
	// surrogate, which UTF-8 does not allow.
	const char bad[] = {'A', char (0xC3), char (0x28), char (0xED), char (0xA0), char (0x80), 'B', 0};
	const CCoord width = c->getStringWidth (bad);
	// Measuring that stopped at the first bad byte would return the width of A alone, which is
	// less than that of AB.
	EXPECT_GT (width, c->getStringWidth ("AB"));
	c->drawString (bad, CRect (0, 0, 200, 60), kLeftText);
	EXPECT_FALSE (inkBox (c.get ()).empty ());
	// Cairo keeps a context in its error state after a failure, so checking the status once at the
	// end covers the drawing before it.
	EXPECT_EQ (cairo_status (c->getCairo ()), CAIRO_STATUS_SUCCESS);
	// Superscripts and micro signs pass unchanged.
	EXPECT_GT (c->getStringWidth ("\xC2\xB5s\xC2\xB2"), 0);
}

TEST_F (Text, MetricsOverrideFixesWidthsEverywhere)
{
	vstgui_standin::setTextMetricsOverride (
	    [] (const char* text, const CFontDesc& f) { return CCoord (std::string (text) == "W" ? 20 : 40); });
	auto c = image (100, 40);
	c->setFont (font);
	EXPECT_EQ (c->getStringWidth ("W"), 20);
	EXPECT_EQ (c->getStringWidth ("anything"), 40);
	vstgui_standin::resetTextMetricsOverride ();
	// The same context goes back to real metrics at once, without the font being set again.
	EXPECT_NE (c->getStringWidth ("W"), 20);
}

} // namespace
} // namespace vstgui_test
