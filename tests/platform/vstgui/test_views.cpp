/*
 * Builds small view trees in a frame without a window and checks ownership, attachment,
 * invalidation, drawing and the routing of mouse, key and wheel events. Events enter in frame
 * coordinates and reach a view in the coordinates of its parent. The view classes defined here
 * write what they receive into a vector of the test, so a route is checked as a list of lines.
 * That vector is declared before the frame, because the frame destroys the views that point to it.
 * A container takes over the reference of a view added to it, so tests release by hand only what
 * they detached or never added.
 */
#include "support.h"
#include "vstgui/testing/fixtures.h"
#include <limits>
#include <string>
#include <vector>

namespace vstgui_test {
namespace {

using vstgui_standin::HeadlessFrame;

// Fills its size with a colour and logs the events it gets.
class Swatch : public CView
{
public:
	// The log is borrowed and must outlive the view; with null the view draws and answers events
	// but notes nothing.
	Swatch (const CRect& size, CColor colour, std::vector<std::string>* log = nullptr)
	: CView (size), colour (colour), log (log)
	{
	}
	void draw (CDrawContext* context) override
	{
		context->setFillColor (colour);
		context->drawRect (getViewSize (), kDrawFilled);
	}
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState&) override
	{
		// The press is noted before it is answered, so a view that declines it still shows that it
		// was asked.
		note ("down", where);
		return downResult;
	}
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState&) override
	{
		note ("moved", where);
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState&) override
	{
		note ("up", where);
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseEntered (CPoint& where, const CButtonState&) override
	{
		note ("entered", where);
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseExited (CPoint& where, const CButtonState&) override
	{
		note ("exited", where);
		return kMouseEventHandled;
	}
	int32_t onKeyDown (VstKeyCode& key) override
	{
		// The key counts as handled, with the answer 1, whether or not there is a log.
		if (log)
			log->push_back ("key " + std::to_string (key.virt));
		return 1;
	}
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState&) override
	{
		// Axis and distance are logged as whole numbers: a horizontal turn by 2.f gives "wheel 0
		// 2".
		if (log)
			log->push_back ("wheel " + std::to_string (axis) + " " + std::to_string (int (distance)));
		return true;
	}

	// Public so that a test can make the view decline a press, or take it without wanting the
	// moves and the release.
	CMouseEventResult downResult {kMouseEventHandled};

private:
	void note (const char* what, const CPoint& where)
	{
		// The casts to int keep the lines short, since std::to_string prints a double with six
		// decimals.
		if (log)
			log->push_back (std::string (what) + " " + std::to_string (int (where.x)) + "," +
			                std::to_string (int (where.y)));
	}
	CColor colour;
	std::vector<std::string>* log;
};

class Views : public LeakChecked
{
};

TEST_F (Views, ContainersTakeOneReferenceAndReleaseIt)
{
	// Counted before the frame exists, so the checks below compare against whatever views are
	// alive already.
	const int views = liveObjects (ObjectKind::kView);
	{
		HeadlessFrame frame;
		auto* a = new Swatch (CRect (0, 0, 10, 10), kRed);
		auto* b = new Swatch (CRect (0, 0, 10, 10), kRed);
		EXPECT_FALSE (frame->addView (nullptr));
		EXPECT_TRUE (frame->addView (a));
		// The count stays 1: the frame took over the reference from new instead of adding its own.
		EXPECT_EQ (a->getNbReference (), 1);
		// Already attached, and already held.
		EXPECT_FALSE (frame->addView (a));
		EXPECT_TRUE (frame->addView (b));
		EXPECT_EQ (frame->getNbViews (), 2);
		EXPECT_EQ (frame->getView (1), b);
		EXPECT_EQ (frame->getView (2), nullptr);
		EXPECT_EQ (frame->getView (-1), nullptr);
		// Removing the view drops the frame's reference. Without this extra one the view would be
		// destroyed there, and the checks on it would read freed memory.
		a->remember ();
		EXPECT_TRUE (frame->removeView (a));
		EXPECT_FALSE (a->isAttached ());
		EXPECT_EQ (a->getFrame (), nullptr);
		EXPECT_EQ (a->getNbReference (), 1);
		EXPECT_FALSE (frame->removeView (a));
		a->forget ();
		// Two more than at the start: b and the frame itself, which counts as a view. The last
		// forget destroyed a.
		EXPECT_EQ (liveObjects (ObjectKind::kView), views + 2);
	}
	EXPECT_EQ (liveObjects (ObjectKind::kView), views);
}

TEST_F (Views, AttachingAContainerAttachesWhatItHolds)
{
	// Declared before the frame, which keeps a pointer to it, so that it is destroyed after the
	// frame.
	vstgui_standin::RecordingEditor editor;
	HeadlessFrame frame (&editor);
	auto* box = new CViewContainer (CRect (100, 50, 200, 150));
	auto* leaf = new Swatch (CRect (10, 10, 20, 20), kRed);
	box->addView (leaf);
	// Being held by a container is not enough: box has no frame yet, so leaf has none either.
	EXPECT_FALSE (leaf->isAttached ());
	EXPECT_EQ (leaf->getFrame (), nullptr);
	frame->addView (box);
	EXPECT_TRUE (leaf->isAttached ());
	EXPECT_EQ (leaf->getFrame (), frame.get ());
	EXPECT_EQ (leaf->getParentView (), box);
	EXPECT_EQ (leaf->getEditor (), &editor);
	EXPECT_EQ (frame->getFrame (), frame.get ());
	EXPECT_TRUE (frame->isAttached ());
	EXPECT_TRUE (frame->isHeadless ());
	CPoint p (15, 15);
	// Both conversions change p in place. The box's origin (100, 50) is added to (15, 15), giving
	// (115, 65), and the next line takes it off again. The leaf's own origin plays no part, as its
	// local coordinates are those of its parent.
	EXPECT_EQ (leaf->localToFrame (p), CPoint (115, 65));
	EXPECT_EQ (leaf->frameToLocal (p), CPoint (15, 15));
	// With false the container detaches the box but leaves its reference to the caller, hence the
	// forget below, which also frees the leaf.
	frame->removeView (box, false);
	EXPECT_FALSE (leaf->isAttached ());
	box->forget ();
}

TEST_F (Views, InvalidationReachesTheFrameInFrameCoordinates)
{
	HeadlessFrame frame;
	auto* box = new CViewContainer (CRect (100, 50, 200, 150));
	auto* leaf = new Swatch (CRect (10, 10, 20, 20), kRed);
	box->addView (leaf);
	frame->addView (box);
	// Drops rectangles that building the tree may have recorded, so that only the leaf's own call
	// is counted.
	frame->clearInvalidRects ();
	leaf->invalid ();
	ASSERT_EQ (frame->getInvalidRects ().size (), 1u);
	// The leaf's 10..20 moved by the box's origin (100, 50).
	EXPECT_EQ (frame->getInvalidRects ()[0], CRect (110, 60, 120, 70));
	frame->clearInvalidRects ();
	leaf->setViewSize (CRect (30, 30, 40, 40));
	// A move needs two rectangles, one for the old place and one for the new. The second is (30,
	// 30) moved by (100, 50), so (130, 80).
	ASSERT_EQ (frame->getInvalidRects ().size (), 2u);
	EXPECT_EQ (frame->getInvalidRects ()[1], CRect (130, 80, 140, 90));
	// A detached view invalidates nothing.
	auto* loose = new Swatch (CRect (0, 0, 5, 5), kRed);
	frame->clearInvalidRects ();
	loose->invalid ();
	EXPECT_TRUE (frame->getInvalidRects ().empty ());
	loose->forget ();
}

TEST_F (Views, RecordOfInvalidRectsStaysBounded)
{
	HeadlessFrame frame;
	// One-pixel columns run through x 0..399 twenty-five times, so far more rectangles arrive than
	// the record may keep.
	for (int i = 0; i < 10000; ++i)
		frame->invalidRect (CRect (i % 400, 0, i % 400 + 1, 1));
	EXPECT_LE (frame->getInvalidRects ().size (), CFrame::kMaxInvalidRects);
	// Starts empty at the origin, where the expected area also begins, so it cannot widen the
	// union.
	CRect all;
	for (const CRect& r : frame->getInvalidRects ())
		all.unite (r);
	// Staying within the limit must not lose area: what the record still holds covers all 400
	// columns.
	EXPECT_EQ (all, CRect (0, 0, 400, 1));
}

TEST_F (Views, ContainersDrawChildrenInTheirOwnCoordinatesClipped)
{
	HeadlessFrame frame (nullptr, 60, 40);
	frame->setBackgroundColor (kGreen);
	auto* box = new CViewContainer (CRect (20, 10, 40, 30));
	// Lets the frame's green show through where the child does not cover the box.
	box->setTransparency (true);
	// Half of it lies outside the box and is clipped away.
	box->addView (new Swatch (CRect (10, 10, 30, 30), kRed));
	frame->addView (box);
	frame->addView (new Swatch (CRect (0, 0, 5, 5), kBlue));
	Owned<COffscreenContext> picture (vstgui_standin::renderView (frame.get (), 60, 40));
	// The child's (10, 10) lies at (30, 20) in the frame, and the box ends before x 40 and y 30.
	// So (30, 20) and (39, 29) are the first and last red pixels, (40, 29) is clipped, and (29,
	// 20) lies in the box but left of the child.
	EXPECT_TRUE (pixelIs (picture.get (), 30, 20, kRed, 0));
	EXPECT_TRUE (pixelIs (picture.get (), 39, 29, kRed, 0));
	EXPECT_TRUE (pixelIs (picture.get (), 40, 29, kGreen, 0));
	EXPECT_TRUE (pixelIs (picture.get (), 29, 20, kGreen, 0));
	EXPECT_TRUE (pixelIs (picture.get (), 2, 2, kBlue, 0));
	// Invisible views are skipped.
	frame->getView (1)->setVisible (false);
	// Views are drawn afresh here; with the blue one hidden, the background shows at (2, 2).
	Owned<COffscreenContext> again (vstgui_standin::renderView (frame.get (), 60, 40));
	EXPECT_TRUE (pixelIs (again.get (), 2, 2, kGreen, 0));
}

TEST_F (Views, RenderIntoCallerMemory)
{
	HeadlessFrame frame (nullptr, 8, 4);
	frame->setBackgroundColor (kRed);
	// Any start value other than red would do: a pixel the rendering misses keeps it and fails the
	// checks below.
	std::vector<uint32_t> pixels (8 * 4, 0xDEADBEEF);
	// The last argument is the length of a row in bytes. Eight pixels of four bytes need 32, so 16
	// is refused.
	EXPECT_FALSE (vstgui_standin::renderInto (frame.get (), pixels.data (), 8, 4, 16));
	ASSERT_TRUE (vstgui_standin::renderInto (frame.get (), pixels.data (), 8, 4, 32));
	// Opaque red, with alpha in the top byte. Index 31 is the last of the 8 * 4 pixels.
	EXPECT_EQ (pixels[0], 0xFFFF0000u);
	EXPECT_EQ (pixels[31], 0xFFFF0000u);
}

TEST_F (Views, PressedViewGetsTheMovesAndTheRelease)
{
	std::vector<std::string> log;
	HeadlessFrame frame;
	auto* box = new CViewContainer (CRect (100, 100, 200, 200));
	box->addView (new Swatch (CRect (0, 0, 50, 50), kRed, &log));
	frame->addView (box);
	// Less the box's origin (100, 100), this press reaches the view as (10, 20).
	EXPECT_EQ (frame.down (110, 120), kMouseEventHandled);
	// Outside the view and the box: still the pressed view's.
	frame.move (300, 300);
	frame.up (310, 305);
	// Captured events are still converted, even far outside: (300, 300) arrives as (200, 200).
	EXPECT_EQ (log, (std::vector<std::string> {"down 10,20", "moved 200,200", "up 210,205"}));
	log.clear ();
	// Without a press the moves go to the view under the mouse.
	frame.move (0, 0, 0);
	frame.move (105, 105, 0);
	// The move that enters a view brings both "entered" and "moved"; this second one inside brings
	// "moved" alone.
	frame.move (106, 105, 0);
	frame.move (0, 0, 0);
	// The exit carries the position of the move that left the view: (0, 0) in the frame is (-100,
	// -100) in the box.
	EXPECT_EQ (log, (std::vector<std::string> {"entered 5,5", "moved 5,5", "moved 6,5", "exited -100,-100"}));
	// A release that no press came before belongs to no view.
	EXPECT_EQ (frame.up (0, 0), kMouseEventNotHandled);
}

TEST_F (Views, PressesGoToTheTopmostViewThatTakesThem)
{
	std::vector<std::string> below, above;
	HeadlessFrame frame;
	auto* lower = new Swatch (CRect (0, 0, 50, 50), kRed, &below);
	auto* upper = new Swatch (CRect (0, 0, 50, 50), kBlue, &above);
	frame->addView (lower);
	frame->addView (upper);
	// The view added last lies on top and is asked first; as it declines, the press goes on to the
	// one below.
	upper->downResult = kMouseEventNotHandled;
	frame.down (5, 5);
	EXPECT_EQ (above.size (), 1u);
	EXPECT_EQ (below, (std::vector<std::string> {"down 5,5"}));
	frame.up (5, 5);
	// A view that needs no further events is not captured.
	lower->downResult = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	// Cleared so that the list compared next holds only the second press, without a line for its
	// release.
	below.clear ();
	frame.down (5, 5);
	frame.up (5, 5);
	EXPECT_EQ (below, (std::vector<std::string> {"down 5,5"}));
	// Both views end at 50, so no view lies under (60, 60).
	EXPECT_EQ (frame.down (60, 60), kMouseEventNotHandled);
}

TEST_F (Views, RemovingThePressedViewEndsTheCapture)
{
	std::vector<std::string> log;
	HeadlessFrame frame;
	auto* view = new Swatch (CRect (0, 0, 50, 50), kRed, &log);
	frame->addView (view);
	frame.down (5, 5);
	EXPECT_EQ (frame->getMouseDownView (), view);
	// The frame holds the only reference, so this destroys the view. A capture kept beyond it
	// would leave the frame with a dangling pointer.
	frame->removeView (view);
	EXPECT_EQ (frame->getMouseDownView (), nullptr);
	// The point still lies where the view was, but neither the capture nor the view is left to
	// take it.
	EXPECT_EQ (frame.move (6, 6), kMouseEventNotHandled);
	EXPECT_EQ (frame.up (6, 6), kMouseEventNotHandled);
}

TEST_F (Views, KeysGoToTheFocusViewAndWheelsUnderTheMouse)
{
	std::vector<std::string> log;
	HeadlessFrame frame;
	auto* view = new Swatch (CRect (10, 10, 50, 50), kRed, &log);
	frame->addView (view);
	VstKeyCode tab = vstgui_standin::virtualKey (VKEY_TAB, MODIFIER_SHIFT);
	// No view has the focus, so nobody takes the key and the answer is -1.
	EXPECT_EQ (frame->onKeyDown (tab), -1);
	// A press gives the focus only to a view that asks for it, so this must come before
	// frame.down.
	view->setWantsFocus (true);
	frame.down (20, 20);
	frame.up (20, 20);
	EXPECT_EQ (frame->getFocusView (), view);
	EXPECT_EQ (frame->onKeyDown (tab), 1);
	EXPECT_TRUE (frame->onWheel (CPoint (20, 20), kMouseWheelAxisX, 2.f, 0));
	// The view starts at (10, 10), so (5, 5) misses it. The focus does not count for the wheel,
	// only the position.
	EXPECT_FALSE (frame->onWheel (CPoint (5, 5), kMouseWheelAxisY, 1.f, 0));
	EXPECT_EQ (log.back (), "wheel 0 2");
	frame->removeView (view);
	// Removing the focused view clears the focus as well, and keys are unhandled again.
	EXPECT_EQ (frame->getFocusView (), nullptr);
	EXPECT_EQ (frame->onKeyDown (tab), -1);
}

// Takes only the vertical wheel, through the three-argument form.
class VerticalWheel : public CView
{
public:
	VerticalWheel (const CRect& size, std::vector<std::string>& log) : CView (size), log (log) {}
	// Overriding one form of onWheel hides the other in this class; the using declaration below
	// keeps both callable.
	bool onWheel (const CPoint& where, const float& distance, const CButtonState& buttons) override
	{
		log.push_back ("wheel " + std::to_string (int (where.x)) + "," + std::to_string (int (where.y)) + " " +
		               std::to_string (int (distance)) + " " + std::to_string (buttons ()));
		return true;
	}
	using CView::onWheel;

private:
	std::vector<std::string>& log;
};

TEST_F (Views, BothWheelFormsReachTheViewUnderTheMouse)
{
	std::vector<std::string> log;
	HeadlessFrame frame;
	auto* box = new CViewContainer (CRect (100, 100, 200, 200));
	box->addView (new VerticalWheel (CRect (10, 10, 50, 50), log));
	frame->addView (box);
	frame->addView (new Swatch (CRect (300, 300, 350, 350), kRed, &log));
	// In the coordinates of the view's parent, through nested containers.
	EXPECT_TRUE (frame->onWheel (CPoint (120, 130), 3.f, kShift));
	// The four-argument call with the vertical axis ends in the three-argument override, at (121,
	// 131) less (100, 100).
	EXPECT_TRUE (frame->onWheel (CPoint (121, 131), kMouseWheelAxisY, -1.f, 0));
	// The view takes no horizontal wheel, and nothing lies at (5, 5).
	EXPECT_FALSE (frame->onWheel (CPoint (120, 130), kMouseWheelAxisX, 1.f, 0));
	EXPECT_FALSE (frame->onWheel (CPoint (5, 5), 1.f, 0));
	// Asked directly, a container with no child under the point declines too.
	EXPECT_FALSE (box->onWheel (CPoint (5, 5), 1.f, 0));
	// A view that takes the four-argument form gets the three-argument one as the vertical wheel.
	EXPECT_TRUE (frame->onWheel (CPoint (310, 320), 2.f, 0));
	// The refused calls leave no line. The last entry comes from the Swatch, where axis 1 is the
	// vertical one.
	EXPECT_EQ (log, (std::vector<std::string> {"wheel 20,30 3 " + std::to_string (kShift), "wheel 21,31 -1 0",
	                                           "wheel 1 2"}));
}

// Answers every move with the result it is given, and logs what it gets.
class MoveAnswer : public CView
{
public:
	// The log is held by reference and must outlive the view.
	MoveAnswer (const CRect& size, std::vector<std::string>& log) : CView (size), log (log) {}
	CMouseEventResult onMouseDown (CPoint&, const CButtonState&) override
	{
		log.push_back ("down");
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseMoved (CPoint&, const CButtonState&) override
	{
		log.push_back ("moved");
		return moveResult;
	}
	CMouseEventResult onMouseUp (CPoint&, const CButtonState&) override
	{
		log.push_back ("up");
		return kMouseEventHandled;
	}
	// Read at each move, so a test can change the answer between one press and the next.
	CMouseEventResult moveResult {kMouseEventHandled};

private:
	std::vector<std::string>& log;
};

TEST_F (Views, TheAnswerToAMoveDecidesWhetherTheCaptureLasts)
{
	// Pairs the answer given to a move with whether the view should still hold the capture
	// afterwards. Not implemented keeps it, while not handled ends it.
	struct Case
	{
		CMouseEventResult move;
		bool keeps;
	} cases[] = {
	    {kMouseEventHandled, true},
	    {kMouseEventNotImplemented, true},
	    {kMouseEventNotHandled, false},
	    {kMouseMoveEventHandledButDontNeedMoreEvents, false},
	    {kMouseDownEventHandledButDontNeedMovedOrUpEvents, false},
	};
	for (const auto& c : cases)
	{
		// Log and frame are new for each case, so a capture left over from one answer cannot
		// affect the next.
		std::vector<std::string> log;
		HeadlessFrame frame;
		// Inside a container, so that both levels follow the answer.
		auto* box = new CViewContainer (CRect (100, 100, 200, 200));
		auto* view = new MoveAnswer (CRect (0, 0, 50, 50), log);
		view->moveResult = c.move;
		box->addView (view);
		frame->addView (box);
		// (110, 110) is (10, 10) in the box, inside the view's 50 by 50.
		ASSERT_EQ (frame.down (110, 110), kMouseEventHandled);
		EXPECT_EQ (frame.move (400, 400), c.keeps ? kMouseEventHandled : kMouseEventNotHandled) << c.move;
		// The capture is a chain: the frame remembers the box, and the box remembers the view.
		// Both links must last or end together, or a later event would stop halfway.
		EXPECT_EQ (frame->getMouseDownView (), c.keeps ? box : nullptr) << c.move;
		EXPECT_EQ (box->getMouseDownView (), c.keeps ? view : nullptr) << c.move;
		// Away from the view: only a capture brings it the move and the release.
		frame.move (410, 410);
		// At (410, 410) nothing lies under the mouse, so without a capture the release is
		// unhandled.
		EXPECT_EQ (frame.up (410, 410), c.keeps ? kMouseEventHandled : kMouseEventNotHandled) << c.move;
		// Even when the capture ends, the first move is logged, because it is the answer to that
		// move which ends it.
		if (c.keeps)
			EXPECT_EQ (log, (std::vector<std::string> {"down", "moved", "moved", "up"})) << c.move;
		else
			EXPECT_EQ (log, (std::vector<std::string> {"down", "moved"})) << c.move;
		// The next press captures again.
		log.clear ();
		// Back to the plain answer, so the second round shows that an ended capture does not block
		// a new one.
		view->moveResult = kMouseEventHandled;
		frame.down (110, 110);
		frame.move (120, 120);
		frame.up (120, 120);
		EXPECT_EQ (log, (std::vector<std::string> {"down", "moved", "up"})) << c.move;
	}
}

TEST_F (Views, CopiesAreDetachedAndShareTheBackground)
{
	HeadlessFrame frame;
	Owned<CBitmap> bitmap (new CBitmap (4, 4));
	auto* view = new CView (CRect (1, 2, 3, 4));
	view->setBackground (bitmap.get ());
	// One reference is the test's and one the view's. The copy below adds a third, as it shares
	// the bitmap instead of duplicating it.
	EXPECT_EQ (bitmap->getNbReference (), 2);
	frame->addView (view);
	// newCopy returns a base type, hence the cast; Owned then releases the copy's reference at the
	// end of the test.
	Owned<CView> copy (static_cast<CView*> (view->newCopy ()));
	EXPECT_FALSE (copy->isAttached ());
	EXPECT_EQ (copy->getViewSize (), CRect (1, 2, 3, 4));
	EXPECT_EQ (copy->getBackground (), bitmap.get ());
	EXPECT_EQ (bitmap->getNbReference (), 3);
	// A frame cannot be copied and answers null.
	EXPECT_EQ (frame->newCopy (), nullptr);
}

TEST_F (Views, FrameResizesFromTheOrigin)
{
	HeadlessFrame frame (nullptr, 10, 10);
	EXPECT_TRUE (frame->setSize (30, 20));
	EXPECT_EQ (frame->getViewSize (), CRect (0, 0, 30, 20));
	// A negative width is refused.
	EXPECT_FALSE (frame->setSize (-1, 5));
	// Without a window there is no connection to wait on, so the descriptor is -1.
	EXPECT_EQ (frame->getPlatformFd (), -1);
}


// What a hosted control reads before it draws or resizes what it hosts: a
// view is shown while it is visible and not fully transparent, and the
// alpha value stays in [0, 1].
TEST_F (Views, VisibilityAndAlphaDecideWhetherAViewIsShown)
{
	HeadlessFrame frame;
	auto* view = new CView (CRect (10, 10, 20, 20));
	frame->addView (view);
	EXPECT_TRUE (view->isVisible ());
	EXPECT_EQ (view->getAlphaValue (), 1.f);

	frame->clearInvalidRects ();
	// At alpha 0 the view reports itself as not visible although nobody called setVisible.
	view->setAlphaValue (0.f);
	EXPECT_FALSE (view->isVisible ());
	EXPECT_EQ (frame->getInvalidRects ().size (), 1u) << "a change of alpha redraws the view";
	// NaN compares false with every bound, so a plain clamp might let it through; the old value 0
	// must stay.
	view->setAlphaValue (std::numeric_limits<float>::quiet_NaN ());
	EXPECT_EQ (view->getAlphaValue (), 0.f) << "NaN is ignored";
	// Values outside the range are clamped, not refused: 2 becomes 1, and -1 becomes 0.
	view->setAlphaValue (2.f);
	EXPECT_EQ (view->getAlphaValue (), 1.f);
	view->setAlphaValue (-1.f);
	EXPECT_EQ (view->getAlphaValue (), 0.f);
	view->setAlphaValue (0.5f);
	EXPECT_TRUE (view->isVisible ());

	view->setVisible (false);
	EXPECT_FALSE (view->isVisible ());
	// The flag and the alpha value are kept apart, so hiding the view leaves 0.5 in place for when
	// it is shown again.
	EXPECT_EQ (view->getAlphaValue (), 0.5f);
	view->setVisible (true);
	EXPECT_TRUE (view->isVisible ());
}

// A view detached by hand (as a control does when its last reference goes
// while it is attached) leaves its frame's focus.
TEST_F (Views, RemovedDetachesAndClearsTheFocus)
{
	HeadlessFrame frame;
	Owned<CView> view (new CView (CRect (0, 0, 5, 5)));
	// Attached by hand, without addView, so the frame takes no reference and Owned remains the
	// owner.
	EXPECT_TRUE (view->attached (frame.get ()));
	EXPECT_EQ (view->getFrame (), frame.get ());
	frame->setFocusView (view.get ());
	EXPECT_EQ (frame->getFocusView (), view.get ());
	EXPECT_TRUE (view->removed (frame.get ()));
	EXPECT_FALSE (view->isAttached ());
	EXPECT_EQ (view->getParentView (), nullptr);
	EXPECT_EQ (view->getFrame (), nullptr);
	EXPECT_EQ (frame->getFocusView (), nullptr);
	// A view that is already detached answers false.
	EXPECT_FALSE (view->removed (frame.get ()));
}

} // namespace
} // namespace vstgui_test
