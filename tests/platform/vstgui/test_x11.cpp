// Frames embedded into an X11 window, on a virtual X server of the test's own
// (skipped when Xvfb is not installed).
#include "support.h"
#include "vstgui/testing/fixtures.h"
#include "vstgui/testing/xserver.h"

#include <X11/Xlib.h>

#include <functional>

namespace vstgui_test {
namespace {

using vstgui_standin::RecordingEditor;

// The tests share one X server, started once for the suite, while each test gets its own parent
// window to embed into. The host connection plays the part of the plug-in host: it destroys
// windows and reads attributes, separately from the frame under test.
class X11Embedding : public LeakChecked
{
protected:
	// The display is null when no server could be started; SetUp then skips the test.
	static void SetUpTestSuite () { server = new vstgui_standin::VirtualXServer; host = server->display (); }
	static void TearDownTestSuite ()
	{
		delete server;
		server = nullptr;
		host = nullptr;
	}
	void SetUp () override
	{
		LeakChecked::SetUp ();
		// The skip comes after the base set-up because TearDown runs for skipped tests too. There
		// parent is still 0, so no window is destroyed.
		if (!host)
			GTEST_SKIP () << "no virtual X server (install xvfb)";
		parent = server->createParentWindow (300, 200);
	}
	void TearDown () override
	{
		if (host && parent)
		{
			XDestroyWindow (host, parent);
			// Waits until the server has carried out the request, so the window is gone before the
			// next test.
			XSync (host, False);
		}
		LeakChecked::TearDown ();
	}

	// The frame's window inside the parent, or 0.
	Window child () const { return server->onlyChild (parent); }
	// Pumps the frame's events until the condition holds (at most 2 s).
	bool pumpUntil (CFrame* frame, const std::function<bool ()>& done)
	{
		return vstgui_standin::pumpUntil (frame, done);
	}
	// The window's pixel as 0xRRGGBB.
	unsigned long pixel (Window w, int x, int y) const { return server->pixel (w, x, y); }
	void send (Window w, int type, int x, int y, unsigned int button, unsigned int state)
	{
		// The button matters only for presses and releases; a motion carries just the state of the
		// held buttons.
		if (type == MotionNotify)
			server->sendMotion (w, x, y, state);
		else
			server->sendButton (w, type == ButtonPress, x, y, button, state);
	}

	static vstgui_standin::VirtualXServer* server;
	static Display* host;
	Window parent {0};
};

// Static members need a definition outside the class; both stay null until the suite's set-up.
vstgui_standin::VirtualXServer* X11Embedding::server = nullptr;
Display* X11Embedding::host = nullptr;

TEST_F (X11Embedding, EmbedsAndPaintsAChildWindow)
{
	auto* frame = new CFrame (CRect (0, 0, 120, 80), reinterpret_cast<void*> (parent), nullptr);
	frame->setBackgroundColor (kRed);
	auto* swatch = new CView (CRect (10, 10, 20, 20));
	frame->addView (swatch);
	EXPECT_FALSE (frame->isHeadless ());
	// A frame with a window has a real descriptor, where a headless one gives -1.
	EXPECT_GE (frame->getPlatformFd (), 0);
	const Window w = child ();
	ASSERT_NE (w, 0u);
	XWindowAttributes attributes;
	ASSERT_TRUE (XGetWindowAttributes (host, w, &attributes));
	EXPECT_EQ (attributes.width, 120);
	EXPECT_EQ (attributes.height, 80);
	// (60, 40) is the middle of the frame and clear of the child view, so it shows the background.
	// Painting happens while events are pumped, hence the wait.
	EXPECT_TRUE (pumpUntil (frame, [&] { return pixel (w, 60, 40) == 0xFF0000; }));

	// A change shows after the next round of events.
	frame->setBackgroundColor (kBlue);
	EXPECT_TRUE (pumpUntil (frame, [&] { return pixel (w, 60, 40) == 0x0000FF; }));

	frame->setSize (200, 100);
	XSync (host, False);
	ASSERT_TRUE (XGetWindowAttributes (host, w, &attributes));
	EXPECT_EQ (attributes.width, 200);
	// (190, 90) lies outside the old 120 by 80, so it turns blue only if the grown part is painted
	// too.
	EXPECT_TRUE (pumpUntil (frame, [&] { return pixel (w, 190, 90) == 0x0000FF; }));
	frame->forget ();
	XSync (host, False);
	// The last reference to the frame takes its window along, while the parent stays.
	EXPECT_EQ (child (), 0u);
}

TEST_F (X11Embedding, MouseEventsReachTheViews)
{
	RecordingEditor editor;
	// In linear mode the drag's vertical distance sets the value, which makes the result below
	// predictable.
	editor.knobMode = kLinearMode;
	auto* frame = new CFrame (CRect (0, 0, 100, 100), reinterpret_cast<void*> (parent), &editor);
	auto* knob = new CKnob (CRect (20, 20, 80, 80), nullptr, 100, nullptr, nullptr);
	knob->setValue (0.5f);
	frame->addView (knob);
	const Window w = child ();
	ASSERT_NE (w, 0u);
	send (w, ButtonPress, 50, 50, Button1, 0);
	send (w, MotionNotify, 50, 30, 0, Button1Mask);
	send (w, ButtonRelease, 50, 30, Button1, Button1Mask);
	// Two edits are the begin and the end of one drag, so the release has been handled too. Twenty
	// pixels up raise the value from 0.5 to 0.6.
	EXPECT_TRUE (pumpUntil (frame, [&] { return editor.edits.size () == 2; }));
	EXPECT_NEAR (knob->getValue (), 0.6f, 1e-6);
	EXPECT_EQ (editor.edits, (std::vector<RecordingEditor::Edit> {{true, 100}, {false, 100}}));

	// The wheel comes as buttons 4 and 5.
	send (w, ButtonPress, 50, 50, Button4, 0);
	// One wheel step brings its own begin and end, making four edits, and adds 0.1.
	EXPECT_TRUE (pumpUntil (frame, [&] { return editor.edits.size () == 4; }));
	EXPECT_NEAR (knob->getValue (), 0.7f, 1e-6);
	frame->forget ();
}

TEST_F (X11Embedding, ParentsThatAreNoWindowsGiveHeadlessFrames)
{
	auto* frame = new CFrame (CRect (0, 0, 50, 50), reinterpret_cast<void*> (0x7FFFFF0ul), nullptr);
	EXPECT_TRUE (frame->isHeadless ());
	// Pumping events must simply return when there is no window.
	frame->handlePlatformEvents ();
	frame->forget ();
}

TEST_F (X11Embedding, FrameOutlivesItsParentWindow)
{
	auto* frame = new CFrame (CRect (0, 0, 50, 50), reinterpret_cast<void*> (parent), nullptr);
	ASSERT_FALSE (frame->isHeadless ());
	// The X server destroys a window's children with it, so the frame's own window disappears
	// without the frame asking.
	XDestroyWindow (host, parent);
	XSync (host, False);
	// Keeps TearDown from destroying the window a second time.
	parent = 0;
	frame->invalid ();
	for (int i = 0; i < 5; ++i)
		frame->handlePlatformEvents ();
	// Drawing, pumping, resizing and releasing must all cope with a window that no longer exists.
	frame->setSize (60, 60);
	frame->forget ();
}

} // namespace
} // namespace vstgui_test
