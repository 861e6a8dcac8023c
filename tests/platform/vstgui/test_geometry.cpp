/*
 * Checks the value types and counted objects that the drawing and control code builds on:
 * rectangles, points, colours, line styles, button states, fonts, gradients and paths. Value types
 * are tested by plain computation, some of it at compile time. Reference counting is tested by
 * comparing the number of live objects before and after, with inner scopes or explicit forget
 * calls to end lifetimes at a known point.
 */
#include "support.h"
#include <cmath>

namespace vstgui_test {
namespace {

TEST (Rect, HalfOpenPointsAndOverlap)
{
	const CRect r (10, 20, 30, 40);
	// Left and top edges belong to the rectangle, right and bottom do not, so neighbours sharing
	// an edge never both claim a point.
	EXPECT_TRUE (r.pointInside (CPoint (10, 20)));
	EXPECT_TRUE (r.pointInside (CPoint (29.9, 39.9)));
	EXPECT_FALSE (r.pointInside (CPoint (30, 25)));
	EXPECT_FALSE (r.pointInside (CPoint (15, 40)));
	EXPECT_TRUE (r.rectOverlap (CRect (29, 39, 50, 50)));
	// Touching edges share no pixel.
	EXPECT_FALSE (r.rectOverlap (CRect (30, 20, 50, 40)));
	EXPECT_FALSE (r.rectOverlap (CRect (10, 40, 30, 60)));
}

TEST (Rect, BoundUniteNormalize)
{
	struct Case
	{
		CRect a, b, bound;
	} cases[] = {
	    {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
	    {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
	    // Without overlap the result is empty.
	    {{0, 0, 10, 10}, {20, 20, 30, 30}, {20, 20, 20, 20}},
	};
	for (const auto& c : cases)
	{
		CRect r = c.a;
		r.bound (c.b);
		EXPECT_EQ (r, c.bound);
		// Bounding and overlap must agree: the result is empty exactly when the two rectangles do
		// not overlap. In the last case the larger left edge is 20 and the smaller right edge 10,
		// and the right is brought up to 20 instead of leaving a negative width.
		EXPECT_EQ (r.isEmpty (), !c.a.rectOverlap (c.b));
	}
	CRect u (0, 0, 10, 10);
	u.unite (CRect (5, -5, 20, 5));
	EXPECT_EQ (u, CRect (0, -5, 20, 10));
	// Uniting with an empty rectangle leaves the result unchanged.
	u.unite (CRect ());
	EXPECT_EQ (u, CRect (0, -5, 20, 10));
	CRect n (30, 40, 10, 20);
	EXPECT_EQ (n.normalize (), CRect (10, 20, 30, 40));
	EXPECT_EQ (CRect (1, 2, 3, 4).offset (10, 20), CRect (11, 22, 13, 24));
	EXPECT_EQ (CRect (0, 0, 4, 2).getCenter (), CPoint (2, 1));
	// Each edge is rounded on its own and halves go up: 0.5 becomes 1 and 2.5 becomes 3, where
	// rounding to even would give 0 and 2.
	EXPECT_EQ (CRect (0.4, 0.5, 2.5, 3.6).makeIntegral (), CRect (0, 1, 3, 4));
}

TEST (Point, Arithmetic)
{
	CPoint p (1, 2);
	p += CPoint (3, 4);
	EXPECT_EQ (p, CPoint (4, 6));
	EXPECT_EQ (p - CPoint (1, 1), CPoint (3, 5));
	// The offset is applied in place and the point returned, so the call can be compared directly.
	EXPECT_EQ (p.offset (-4, -6), CPoint ());
}

TEST (Point, HAndVAreXAndY)
{
	constexpr CPoint fixed (3, 4);
	static_assert (fixed.x == 3 && fixed.y == 4, "points are constant-initialisable");
	// Leaves no room for separate h and v members: they have to share storage with x and y, so a
	// write through either name shows in the other.
	static_assert (sizeof (CPoint) == 2 * sizeof (CCoord), "a point is two coordinates");
	CPoint p (1, 2);
	EXPECT_EQ (p.h, 1);
	EXPECT_EQ (p.v, 2);
	p.h = 5;
	p.v += 2;
	EXPECT_EQ (p, CPoint (5, 4));
	p.offset (1, 1);
	EXPECT_EQ (p.h, 6);
	EXPECT_EQ (p.v, 5);
	const CPoint copy = p;
	EXPECT_EQ (copy.h, 6);
	EXPECT_EQ (copy.v, 5);
}

TEST (Colour, ConstantsAndEquality)
{
	static_assert (MakeCColor (1, 2, 3, 4).alpha == 4, "constant colours");
	EXPECT_EQ (kTransparentCColor.alpha, 0);
	EXPECT_EQ (CColor (), kWhiteCColor);
	// Alpha counts in the comparison, even when the other three channels match.
	EXPECT_NE (kBlackCColor, CColor (0, 0, 0, 254));
}

TEST (LineStyle, CopiesOwnTheirDashes)
{
	std::vector<CCoord> lengths {3, 1, 2};
	auto* style = new CLineStyle (CLineStyle::kLineCapRound, CLineStyle::kLineJoinBevel, 0.5, 3, lengths.data ());
	// Changes the caller's array after construction; the style must still report 3, so it cannot
	// merely have kept the pointer.
	lengths[0] = 99;
	CLineStyle copy (*style);
	CLineStyle assigned;
	assigned = *style;
	// Deleted before the copies are read, so each of them needs a dash array of its own.
	delete style;
	ASSERT_EQ (copy.getDashCount (), 3);
	EXPECT_EQ (copy.getDashLengths ()[0], 3);
	EXPECT_EQ (copy.getLineCap (), CLineStyle::kLineCapRound);
	EXPECT_EQ (copy.getLineJoin (), CLineStyle::kLineJoinBevel);
	EXPECT_EQ (copy.getDashPhase (), 0.5);
	EXPECT_EQ (copy, assigned);
	EXPECT_EQ (CLineStyle (), kLineSolid);
	EXPECT_EQ (kLineSolid.getDashLengths (), nullptr);
	EXPECT_EQ (kLineOnOffDash.getDashCount (), 2);
	// Counts without lengths, and negative counts, are solid.
	EXPECT_EQ (CLineStyle (CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0, 4, nullptr), kLineSolid);
	EXPECT_EQ (CLineStyle (CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0, -1, lengths.data ()),
	           kLineSolid);
}

TEST (ButtonState, BitsAndMasks)
{
	EXPECT_EQ (kLButton, 2);
	EXPECT_EQ (kDoubleClick, 0x400);
	EXPECT_EQ (CButtonState::kButtonMask, 0x30e);
	const CButtonState leftShift (kLButton | kShift | kDoubleClick);
	EXPECT_TRUE (leftShift.isLeftButton ());
	EXPECT_TRUE (leftShift.isDoubleClick ());
	// The double click bit 0x400 lies outside the button mask 0x30e, so it appears neither here
	// nor among the modifiers.
	EXPECT_EQ (leftShift.getButtonState (), kLButton);
	EXPECT_EQ (leftShift.getModifierState (), kShift);
	EXPECT_EQ (leftShift (), kLButton | kShift | kDoubleClick);
	EXPECT_TRUE (leftShift & kShift);
	// The test is for the left button alone, not for the left among others.
	EXPECT_FALSE (CButtonState (kLButton | kRButton).isLeftButton ());
	// Between two states as between a state and its bits.
	struct Case
	{
		int32_t a, b;
	} cases[] = {{kLButton | kShift, kShift | kAlt},
	             {kLButton | kDoubleClick, CButtonState::kButtonMask},
	             {0, kRButton},
	             {kApple, kApple}};
	for (const auto& c : cases)
	{
		const CButtonState a (c.a), b (c.b);
		EXPECT_EQ (a & b, c.a & c.b) << c.a << " & " << c.b;
		EXPECT_EQ (a | b, c.a | c.b) << c.a << " | " << c.b;
		// An overload taking a state must give the same bits as the one taking an integer.
		EXPECT_EQ (a & b, a & c.b);
		EXPECT_EQ (a | b, a | c.b);
	}
	EXPECT_EQ (leftShift & CButtonState (CButtonState::kButtonMask), kLButton);
	EXPECT_EQ (CButtonState (leftShift | CButtonState (kRButton)).getButtonState (), kLButton | kRButton);
	EXPECT_TRUE (CButtonState (kRButton).isRightButton ());
	EXPECT_EQ (VKEY_TAB, 2);
	EXPECT_EQ (VKEY_ESCAPE, 6);
	EXPECT_EQ (MODIFIER_SHIFT, 1);
	EXPECT_EQ (kMouseEventHandled, 1);
	EXPECT_EQ (kMouseEventNotHandled, 2);
}

class Counted : public LeakChecked
{
};

TEST_F (Counted, ForgetDeletesWithTheLastReference)
{
	// Only the difference is checked, because other fonts may already be alive.
	const int fonts = liveObjects (ObjectKind::kFont);
	auto* font = new CFontDesc ("Arial", 14, kBoldFace);
	EXPECT_EQ (font->getNbReference (), 1);
	font->remember ();
	EXPECT_EQ (font->getNbReference (), 2);
	font->forget ();
	EXPECT_EQ (liveObjects (ObjectKind::kFont), fonts + 1);
	font->forget ();
	EXPECT_EQ (liveObjects (ObjectKind::kFont), fonts);
}

TEST_F (Counted, CopiesStartWithACountOfTheirOwnAndAssignmentKeepsIt)
{
	Owned<CFontDesc> a (new CFontDesc ("Arial", 14, kBoldFace));
	// Raises the original's count to 2, so a copy that took the count along would not read 1.
	a->remember ();
	Owned<CFontDesc> b (static_cast<CFontDesc*> (a->newCopy ()));
	EXPECT_EQ (b->getNbReference (), 1);
	EXPECT_EQ (*b, *a);
	Owned<CFontDesc> c (new CFontDesc ());
	*c = *a;
	EXPECT_EQ (c->getNbReference (), 1);
	EXPECT_STREQ (c->getName (), "Arial");
	EXPECT_STREQ (CFontDesc ().getName (), "");
	// Balances the extra remember; the Owned gives up the remaining reference.
	a->forget ();
}

TEST_F (Counted, GradientsAndPathsAreCounted)
{
	const int paths = liveObjects (ObjectKind::kPath);
	const int gradients = liveObjects (ObjectKind::kGradient);
	{
		auto context = image (4, 4);
		Owned<CGraphicsPath> path (context->createGraphicsPath ());
		Owned<CGradient> gradient (path->createGradient (0, 1, kRed, kBlue));
		EXPECT_EQ (gradient->getColor1 (), kRed);
		EXPECT_EQ (gradient->getColor2Start (), 1);
		EXPECT_EQ (liveObjects (ObjectKind::kPath), paths + 1);
		EXPECT_EQ (liveObjects (ObjectKind::kGradient), gradients + 1);
		// Paths are not copied.
		EXPECT_EQ (path->newCopy (), nullptr);
	}
	// Both owners went out of scope with the block above, so the counts must be back at their
	// starting values.
	EXPECT_EQ (liveObjects (ObjectKind::kPath), paths);
	EXPECT_EQ (liveObjects (ObjectKind::kGradient), gradients);
}

TEST (GraphicsPath, BoundingBoxIncludesControlPoints)
{
	Owned<CGraphicsPath> path (new CGraphicsPath);
	EXPECT_EQ (path->getBoundingBox (), CRect ());
	path->beginSubpath (CPoint (10, 10));
	path->addLine (CPoint (20, 5));
	path->addBezierCurve (CPoint (40, 0), CPoint (40, 30), CPoint (30, 20));
	// The box covers the points as given, not the curve's true extent: x = 40 comes only from the
	// control points, as the curve itself ends at 30.
	EXPECT_EQ (path->getBoundingBox (), CRect (10, 0, 40, 30));
	EXPECT_EQ (path->getCurrentPosition (), CPoint (30, 20));
	path->addRect (CRect (-5, 2, 0, 4));
	// The added rectangle moves only the left edge, from 10 to -5; its y range of 2 to 4 already
	// lies within 0 to 30.
	EXPECT_EQ (path->getBoundingBox (), CRect (-5, 0, 40, 30));
}

} // namespace
} // namespace vstgui_test
