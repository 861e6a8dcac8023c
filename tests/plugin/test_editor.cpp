// The editor view, driven in this process on the plug-in's own classes.
#include "kwvarsel.h"
#include "kwvarsel_controller.h"
#include "kwvarsel_editor.h"
#include "kwvarsel_ids.h"
#include "kwvarsel_state.h"

#include "fakes.h"
#include "kwhost.h"

#include "public.sdk/source/vst/vstparameters.h"
#include "vstgui/standin.h"
#include "vstgui/testing/fixtures.h"
#include "vstgui/testing/xserver.h"

#include <gtest/gtest.h>

// After the test framework: Xlib defines None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using kwhost::RecordingComponentHandler;
using vstgui_standin::BitmapRegistry;
using vstgui_standin::liveObjects;

namespace {

// Shows the list of open views.
class Controller : public KwVarselController
{
public:
	// Hands out the controller's own list, not a copy, so a test sees each attach and removal as
	// it happens. Entries are plain pointers to views.
	const TArray<KwVarselEditorView*>& views () const { return dependents; }
};

// Copies the value edits out of the record and keeps their order, leaving out begins and ends. The
// result is independent of the handler, so it survives a later clear of the handler's calls.
std::vector<RecordingComponentHandler::Call> performs (const RecordingComponentHandler& handler)
{
	std::vector<RecordingComponentHandler::Call> out;
	for (const auto& c : handler.calls)
		if (c.kind == RecordingComponentHandler::kPerform)
			out.push_back (c);
	return out;
}

// Gives each test a new controller wired to a handler that records what the host would be told.
// The number of live drawing objects is taken before and compared after, so a test that forgets to
// release a view or a bitmap fails in the teardown even if its own checks passed.
class Editor : public ::testing::Test
{
protected:
	void SetUp () override
	{
		// Both counts are baselines: the teardown compares against them and not against zero, so
		// objects that were alive before the test do not matter. They must be taken before the
		// controller exists.
		views = liveObjects (vstgui_standin::ObjectKind::kView);
		counted = liveObjects ();
		// With no bitmaps registered by name, pictures come from the bundle's resource directory
		// set below, unless a test adds its own. Load counts start again at zero, which the exact
		// count in the geometry test depends on.
		BitmapRegistry::clear ();
		BitmapRegistry::resetLoadCounts ();
		vstgui_standin::setResourceDirectory (std::string (KW_BUNDLE_DIR) + "/Contents/Resources");
		controller = new Controller;
		ASSERT_EQ (controller->initialize (nullptr), kResultOk);
		handler = new RecordingComponentHandler;
		controller->setComponentHandler (handler);
	}
	void TearDown () override
	{
		// Two drag tests switch to linear mode, while the circular test relies on the circular
		// mode without choosing it. Putting the mode back keeps the tests independent of their
		// order.
		controller->setKnobMode (kCircularMode);
		controller->terminate ();
		controller->release ();
		handler->release ();
		BitmapRegistry::clear ();
		vstgui_standin::setResourceDirectory ("");
		// The comparison comes last, after the controller and handler are released and the
		// registry is cleared, so whatever those held is no longer counted.
		EXPECT_EQ (liveObjects (vstgui_standin::ObjectKind::kView), views) << "views left alive";
		EXPECT_EQ (liveObjects (), counted) << "drawing objects left alive";
	}

	// A new editor view from the controller, attached headless.
	KwVarselEditorView* openView ()
	{
		// The returned reference belongs to the caller, and closeView gives it back. A null parent
		// window is what makes the frame headless, so these tests need no display.
		IPlugView* plugView = controller->createView (ViewType::kEditor);
		EXPECT_NE (plugView, nullptr);
		// The cast is unchecked. It holds because this controller answers the editor name with a
		// KwVarselEditorView.
		auto* view = static_cast<KwVarselEditorView*> (plugView);
		EXPECT_EQ (plugView->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultOk);
		return view;
	}
	// Counterpart of openView, in the order a host uses: detach first, then drop the last
	// reference. The pointer must not be used afterwards.
	void closeView (KwVarselEditorView* view)
	{
		EXPECT_EQ (view->removed (), kResultOk);
		view->release ();
	}

	Controller* controller {nullptr};
	RecordingComponentHandler* handler {nullptr};
	int views {0};
	int counted {0};
};

TEST_F (Editor, CreateViewOnlyForTheEditorName)
{
	// The name has to match exactly: a capital letter, an empty name, a trailing space and another
	// word are all refused, as is a null name below.
	for (const char* name : {"Editor", "", "editor ", "parameters"})
		EXPECT_EQ (controller->createView (name), nullptr) << name;
	EXPECT_EQ (controller->createView (nullptr), nullptr);
	IPlugView* view = controller->createView ("editor");
	ASSERT_NE (view, nullptr);
	// One reference, the caller's.
	view->addRef ();
	// release returns the references that remain. Had the view been created with one too many, the
	// count would go from 3 to 2 here instead of from 2 to 1.
	EXPECT_EQ (view->release (), 1u);
	view->release ();
}

TEST_F (Editor, GeometryFollowsTheBitmaps)
{
	// The fractional height tells cutting off from rounding: 190.7 must be reported as 190, where
	// rounding would give 191.
	BitmapRegistry::add ("background.png", 260, 190.7);
	BitmapRegistry::add ("knob.png", 60, 61);
	IPlugView* plugView = controller->createView ("editor");
	// The background is loaded once, by creating the view and before it is attached, so a host can
	// ask for the size of an editor that is not open yet.
	EXPECT_EQ (BitmapRegistry::loadCount ("background.png"), 1);
	ViewRect size;
	ASSERT_EQ (plugView->getSize (&size), kResultTrue);
	EXPECT_EQ (size.left, 0);
	EXPECT_EQ (size.top, 0);
	EXPECT_EQ (size.right, 260);
	EXPECT_EQ (size.bottom, 190);

	auto* view = static_cast<KwVarselEditorView*> (plugView);
	ASSERT_EQ (plugView->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultOk);
	VSTGUI::CFrame* frame = view->getFrame ();
	ASSERT_NE (frame, nullptr);
	EXPECT_TRUE (frame->isHeadless ());
	// The frame keeps the bitmap's exact height, fraction included; just the size told to the host
	// is cut to whole pixels.
	EXPECT_EQ (frame->getViewSize (), VSTGUI::CRect (0, 0, 260, 190.7));
	// The view keeps whole pixels.
	ASSERT_EQ (plugView->getSize (&size), kResultTrue);
	EXPECT_EQ (size.bottom, 190);
	// The children are expected in a fixed order: knob, label, value display. The indexes used
	// below depend on it.
	ASSERT_EQ (frame->getNbViews (), 3);
	EXPECT_EQ (frame->getView (0), view->getKnob ());
	// The knob is centred on (49, 94) whatever its bitmap's size. For 60 by 61 that gives 49 - 30
	// = 19 and 94 - 30.5 = 63.5 for the top left corner, and 49 + 30 = 79 and 94 + 30.5 = 124.5
	// for the bottom right.
	EXPECT_EQ (view->getKnob ()->getViewSize (), VSTGUI::CRect (19, 63.5, 79, 124.5));
	EXPECT_EQ (view->getKnob ()->getTag (), int32_t (kPanParamId));
	EXPECT_EQ (view->getKnob ()->getListener (), view);
	EXPECT_EQ (view->getKnob ()->getBackground ()->getWidth (), 60);
	EXPECT_EQ (view->getKnob ()->getHandleBitmap (), nullptr);
	EXPECT_EQ (frame->getBackground ()->getHeight (), 190.7);

	auto* label = dynamic_cast<VSTGUI::CTextLabel*> (frame->getView (1));
	ASSERT_NE (label, nullptr);
	EXPECT_EQ (label->getViewSize (), VSTGUI::CRect (170, 82, 225, 106));
	EXPECT_STREQ (label->getText (), "degrees");
	EXPECT_STREQ (label->getFont ()->getName (), "Arial");
	EXPECT_EQ (label->getFont ()->getSize (), 14);
	EXPECT_EQ (label->getFont ()->getStyle (), VSTGUI::kBoldFace);
	EXPECT_EQ (label->getFontColor (), VSTGUI::CColor (0x20, 0x20, 0x20, 0xFF));
	EXPECT_TRUE (label->getTransparency ());
	EXPECT_EQ (label->getHoriAlign (), VSTGUI::kLeftText);

	VSTGUI::CParamDisplay* display = view->getParamDisplay ();
	ASSERT_EQ (frame->getView (2), display);
	EXPECT_EQ (display->getViewSize (), VSTGUI::CRect (110, 82, 160, 106));
	EXPECT_EQ (display->getFont ()->getSize (), 20);
	EXPECT_EQ (display->getFont ()->getStyle (), VSTGUI::kBoldFace);
	EXPECT_EQ (display->getFontColor (), VSTGUI::CColor (0x20, 0x20, 0x20, 0xFF));
	EXPECT_TRUE (display->getTransparency ());
	EXPECT_EQ (display->getHoriAlign (), VSTGUI::kRightText);
	EXPECT_EQ (display->getPrecision (), 1);
	// The display works in degrees while the parameter runs from 0 to 1: the shown number is -90 +
	// 180 * value, so the initial 0.5 reads "0.0" with one decimal.
	EXPECT_EQ (display->getMin (), -90);
	EXPECT_EQ (display->getMax (), 90);
	EXPECT_EQ (display->getDisplayString (), "0.0");
	EXPECT_EQ (view->getKnob ()->getValue (), 0.5f);
	closeView (view);
}

TEST_F (Editor, TheRealBitmapsHoldTheLayout)
{
	// The registry is empty here, so these are the files shipped in the bundle. The layout
	// positions are fixed numbers, and replacing a picture with a smaller or larger one can break
	// them.
	VSTGUI::CBitmap* background = new VSTGUI::CBitmap ("background.png");
	VSTGUI::CBitmap* knob = new VSTGUI::CBitmap ("knob.png");
	// 225 and 106 are the right and bottom edges of the "degrees" label, the farthest the text
	// reaches.
	EXPECT_GE (background->getWidth (), 225);
	EXPECT_GE (background->getHeight (), 106);
	// The knob lies inside the background.
	EXPECT_GE (49 - knob->getWidth () / 2, 0);
	EXPECT_GE (94 - knob->getHeight () / 2, 0);
	EXPECT_LE (94 + knob->getHeight () / 2, background->getHeight ());
	// 110 is the left edge of the value display, so a wider knob would run into the number.
	EXPECT_LE (49 + knob->getWidth () / 2, 110);
	// Each bitmap made with new carries one reference of the test's own, which has to be dropped
	// or the teardown counts it as left alive.
	knob->forget ();
	background->forget ();
}

TEST_F (Editor, AttachAndRemoveKeepTheControllersList)
{
	KwVarselEditorView* view = openView ();
	ASSERT_EQ (controller->views ().total (), 1);
	EXPECT_EQ (controller->views ().at (0), view);
	// A second open creates nothing.
	const int before = liveObjects (vstgui_standin::ObjectKind::kView);
	// Opening an open view must fail without building a second set of controls, and the failed
	// attach that follows must not list the view twice.
	EXPECT_FALSE (view->open (nullptr));
	EXPECT_EQ (liveObjects (vstgui_standin::ObjectKind::kView), before);
	EXPECT_EQ (view->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
	EXPECT_EQ (controller->views ().total (), 1);
	EXPECT_EQ (view->removed (), kResultOk);
	// The pointers to the frame and its controls are null once the view is removed, although the
	// view object itself lives on until it is released.
	EXPECT_EQ (view->getFrame (), nullptr);
	EXPECT_EQ (view->getKnob (), nullptr);
	EXPECT_EQ (controller->views ().total (), 0);
	// Other platforms are refused.
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultFalse);
	// The refusal has to come before the view is listed, otherwise the controller would go on to
	// notify an editor that never opened.
	EXPECT_EQ (view->attached (nullptr, kPlatformTypeHWND), kResultFalse);
	EXPECT_EQ (controller->views ().total (), 0);
	view->release ();
}

TEST_F (Editor, ControllerListsViewsAsTheyAreAttached)
{
	auto* a = static_cast<KwVarselEditorView*> (controller->createView ("editor"));
	auto* b = static_cast<KwVarselEditorView*> (controller->createView ("editor"));
	// The views are never attached; the list is driven directly, to show its own rules apart from
	// those of opening a view.
	controller->editorAttached (a);
	controller->editorAttached (b);
	// Duplicates are kept and null is ignored, so the list becomes a, b, a.
	controller->editorAttached (a);
	controller->editorAttached (nullptr);
	ASSERT_EQ (controller->views ().total (), 3);
	// One call takes out one entry, the first that matches: a, b, a becomes b, a.
	controller->editorRemoved (a);
	ASSERT_EQ (controller->views ().total (), 2);
	EXPECT_EQ (controller->views ().at (0), b);
	EXPECT_EQ (controller->views ().at (1), a);
	controller->editorRemoved (nullptr);
	EXPECT_EQ (controller->views ().total (), 2);
	b->release ();
	a->release ();
}

TEST_F (Editor, AViewDestroyedWhileListedLeavesTheList)
{
	KwVarselEditorView* view = openView ();
	// Listed a second time on purpose. editorRemoved takes out a single entry, but a view that is
	// destroyed has to lose all of its entries, or the controller would keep a pointer to freed
	// memory.
	controller->editorAttached (view);
	ASSERT_EQ (controller->views ().total (), 2);
	// The host lets go without removing it first.
	view->release ();
	EXPECT_EQ (controller->views ().total (), 0);
}

TEST_F (Editor, TurningTheKnobEditsPanThroughTheController)
{
	KwVarselEditorView* view = openView ();
	// setValue only moves the knob; valueChanged is what notifies the listener, which is the view.
	// 0.75 is exact in both float and double, so the values can be compared for equality.
	view->getKnob ()->setValue (0.75f);
	view->getKnob ()->valueChanged ();
	EXPECT_EQ (controller->getParamNormalized (kPanParamId), 0.75);
	// There is no begin or end, because those belong to a mouse gesture and none took place.
	ASSERT_EQ (handler->calls.size (), 1u);
	EXPECT_EQ (handler->calls[0].kind, RecordingComponentHandler::kPerform);
	EXPECT_EQ (handler->calls[0].id, kPanParamId);
	EXPECT_EQ (handler->calls[0].value, 0.75);
	// -90 + 180 * 0.75 = 45.
	EXPECT_EQ (view->getParamDisplay ()->getDisplayString (), "45.0");
	// Other tags change nothing.
	view->getKnob ()->setTag (7);
	view->getKnob ()->valueChanged ();
	EXPECT_EQ (handler->calls.size (), 1u);
	closeView (view);
}

TEST_F (Editor, KnobDragSendsBeginPerformEnd)
{
	// In linear mode the value follows the distance dragged and not the angle of the mouse, which
	// is what makes the steps below predictable.
	controller->setKnobMode (kLinearMode);
	KwVarselEditorView* view = openView ();
	IHeadlessView* headless = nullptr;
	ASSERT_EQ (view->queryInterface (IHeadlessView::iid, reinterpret_cast<void**> (&headless)), kResultOk);
	int32 result = -1;
	ASSERT_EQ (headless->mouse (IHeadlessView::kMouseDown, 49, 94, VSTGUI::kLButton, &result), kResultTrue);
	EXPECT_EQ (result, VSTGUI::kMouseEventHandled);
	// Up by 50 pixels, a quarter of the range.
	for (int y = 89; y >= 44; y -= 5)
		headless->mouse (IHeadlessView::kMouseMoved, 52, y, VSTGUI::kLButton, nullptr);
	// The loop above sends ten moves, y = 89, 84 and so on down to 44. The pointer also shifts 3
	// pixels sideways, which must not affect the value.
	headless->mouse (IHeadlessView::kMouseUp, 52, 44, 0, nullptr);
	// queryInterface added a reference. It has to be given back, or the view would outlive
	// closeView and fail the teardown's count.
	headless->release ();

	ASSERT_GE (handler->calls.size (), 3u);
	EXPECT_EQ (handler->calls.front ().kind, RecordingComponentHandler::kBegin);
	EXPECT_EQ (handler->calls.front ().id, kPanParamId);
	EXPECT_EQ (handler->calls.back ().kind, RecordingComponentHandler::kEnd);
	EXPECT_EQ (handler->calls.back ().id, kPanParamId);
	const auto edits = performs (*handler);
	// One edit per move. Five pixels are worth 0.025, so the first edit is 0.5 + 0.025 = 0.525 and
	// the tenth is 0.5 + 10 * 0.025 = 0.75.
	ASSERT_EQ (edits.size (), 10u);
	EXPECT_NEAR (edits.front ().value, 0.525, 1e-6);
	EXPECT_NEAR (edits.back ().value, 0.75, 1e-6);
	EXPECT_NEAR (controller->getParamNormalized (kPanParamId), 0.75, 1e-6);
	EXPECT_EQ (view->getParamDisplay ()->getDisplayString (), "45.0");
	closeView (view);
}

TEST_F (Editor, CircularDragJumpsToTheMouse)
{
	KwVarselEditorView* view = openView ();
	IHeadlessView* headless = nullptr;
	ASSERT_EQ (view->queryInterface (IHeadlessView::iid, reinterpret_cast<void**> (&headless)), kResultOk);
	// Straight right of the centre is five sixths of the way.
	headless->mouse (IHeadlessView::kMouseDown, 49 + 20, 94, VSTGUI::kLButton, nullptr);
	headless->mouse (IHeadlessView::kMouseUp, 49 + 20, 94, 0, nullptr);
	headless->release ();
	// The sweep covers 270 degrees clockwise from the lower left. Pointing right is 225 degrees
	// along it, and 225 / 270 = 5/6.
	EXPECT_NEAR (controller->getParamNormalized (kPanParamId), 5. / 6, 1e-6);
	// A press and release without a move still makes a complete gesture: begin, one edit, end.
	ASSERT_EQ (handler->calls.size (), 3u);
	EXPECT_EQ (handler->calls[0].kind, RecordingComponentHandler::kBegin);
	EXPECT_EQ (handler->calls[2].kind, RecordingComponentHandler::kEnd);
	closeView (view);
}

TEST_F (Editor, WheelAndKeysReachTheFrame)
{
	KwVarselEditorView* view = openView ();
	IHeadlessView* headless = nullptr;
	ASSERT_EQ (view->queryInterface (IHeadlessView::iid, reinterpret_cast<void**> (&headless)), kResultOk);
	// onWheel takes no position, so the pointer is first moved over the knob, with no button down.
	// One notch then adds 0.1 to the initial 0.5.
	headless->mouse (IHeadlessView::kMouseMoved, 49, 94, 0, nullptr);
	EXPECT_EQ (view->onWheel (1.f), kResultTrue);
	EXPECT_NEAR (controller->getParamNormalized (kPanParamId), 0.6, 1e-6);
	// This point lies on the bare background. With no control there to take the wheel, the answer
	// is kResultFalse, and a host can use the event itself.
	EXPECT_EQ (headless->wheel (200, 10, 1.f, 0), kResultFalse);
	EXPECT_EQ (view->onKeyDown ('a', 0, 0), kResultFalse);
	headless->release ();
	closeView (view);
}

TEST_F (Editor, SyncViewMovesTheKnobAndTellsTheHost)
{
	KwVarselEditorView* view = openView ();
	// A container apart from the controller's own, which still holds 0.5: the knob must take its
	// value from the parameters passed in.
	ParameterContainer parameters;
	parameters.addParameter (newPanParameter ())->setNormalized (0.25);
	view->syncView (&parameters);
	EXPECT_EQ (view->getKnob ()->getValue (), 0.25f);
	EXPECT_EQ (view->getParamDisplay ()->getDisplayString (), "-45.0");
	// The new value goes out by the same route as a turn of the knob, so the host receives an
	// edit. HostChangesOfPanMoveEveryOpenEditorWithoutAnEdit shows the other route, update, which
	// stays silent.
	ASSERT_EQ (handler->calls.size (), 1u);
	EXPECT_EQ (handler->calls[0].kind, RecordingComponentHandler::kPerform);
	EXPECT_EQ (handler->calls[0].value, 0.25);
	// Neither a null container nor one without pan has a value to offer, so no further edit may be
	// sent.
	view->syncView (nullptr);
	ParameterContainer empty;
	view->syncView (&empty);
	EXPECT_EQ (handler->calls.size (), 1u);
	closeView (view);
}

TEST_F (Editor, RestoredStateMovesEveryOpenEditor)
{
	KwVarselEditorView* first = openView ();
	KwVarselEditorView* second = openView ();
	kwhost::TestStream state;
	const KwStateEntry entry {kPanParamId, 0.25};
	ASSERT_TRUE (writeKwVarselState (&state, &entry, 1));
	// Writing leaves the stream at its end; without the rewind the controller would find nothing
	// to read.
	state.position = 0;
	EXPECT_EQ (controller->setComponentState (&state), kResultOk);
	EXPECT_EQ (controller->getParamNormalized (kPanParamId), 0.25);
	for (KwVarselEditorView* view : {first, second})
	{
		EXPECT_EQ (view->getKnob ()->getValue (), 0.25f);
		EXPECT_EQ (view->getParamDisplay ()->getDisplayString (), "-45.0");
	}
	// Each editor reports the move as a turn of its knob.
	const auto edits = performs (*handler);
	// Two open editors mean two edits with the same value, one from each.
	ASSERT_EQ (edits.size (), 2u);
	for (const auto& e : edits)
	{
		EXPECT_EQ (e.id, kPanParamId);
		EXPECT_EQ (e.value, 0.25);
	}

	// A state without entries still brings the editors up to date; a stream
	// that is no state of ours touches nothing.
	handler->calls.clear ();
	kwhost::TestStream empty;
	ASSERT_TRUE (writeKwVarselState (&empty, nullptr, 0));
	empty.position = 0;
	EXPECT_EQ (controller->setState (&empty), kResultOk);
	// Nothing changed, yet each editor is synced again and reports its current value, hence two
	// edits.
	EXPECT_EQ (performs (*handler).size (), 2u);
	handler->calls.clear ();
	kwhost::TestStream junk (std::vector<uint8> (64, 0x11));
	// Unreadable data is not reported as an error: the call still answers kResultOk, and the empty
	// call list is the proof that it was ignored.
	EXPECT_EQ (controller->setState (&junk), kResultOk);
	EXPECT_TRUE (handler->calls.empty ());

	closeView (second);
	// A closed editor leaves the list and hears nothing more.
	handler->calls.clear ();
	state.position = 0;
	controller->setComponentState (&state);
	EXPECT_EQ (performs (*handler).size (), 1u);
	closeView (first);
}

TEST_F (Editor, ClosedViewsIgnoreSyncAndUpdate)
{
	// Created but never attached, so it has no frame, knob or display. Both ways of moving an
	// editor have to cope with that and leave the controller's value at 0.5.
	auto* view = static_cast<KwVarselEditorView*> (controller->createView ("editor"));
	ParameterContainer parameters;
	parameters.addParameter (newPanParameter ())->setNormalized (0.25);
	view->syncView (&parameters);
	view->update (kPanParamId, 0.3);
	view->update (5, 0.9);
	EXPECT_TRUE (handler->calls.empty ());
	EXPECT_EQ (controller->getParamNormalized (kPanParamId), 0.5);
	view->release ();
}

// The rectangles a frame was asked to redraw include `area`.
bool redraws (VSTGUI::CFrame* frame, const VSTGUI::CRect& area)
{
	// A single rectangle has to contain the whole area; several that cover it only together do not
	// count.
	for (const VSTGUI::CRect& r : frame->getInvalidRects ())
		if (r.left <= area.left && r.top <= area.top && r.right >= area.right && r.bottom >= area.bottom)
			return true;
	return false;
}

TEST_F (Editor, HostChangesOfPanMoveEveryOpenEditorWithoutAnEdit)
{
	KwVarselEditorView* first = openView ();
	KwVarselEditorView* second = openView ();
	struct Case
	{
		double value;
		float knob;
		const char* display;
	};
	// Values beyond the range are held clamped, and shown so.
	for (const Case& c : {Case {0.75, 0.75f, "45.0"}, Case {0.25, 0.25f, "-45.0"}, Case {1.5, 1.f, "90.0"},
	                      Case {-0.5, 0.f, "-90.0"}, Case {0.5, 0.5f, "0.0"}})
	{
		// Clears what opening the editor or the previous case asked to redraw, so that the checks
		// below see this change alone. Each case also differs from the one before it, even after
		// clamping, so there is a real move to redraw.
		for (KwVarselEditorView* view : {first, second})
			view->getFrame ()->clearInvalidRects ();
		// A value out of range is accepted and not refused: 1.5 is held as 1, shown as -90 + 180 =
		// 90, and -0.5 is held as 0, shown as -90.
		EXPECT_EQ (controller->setParamNormalized (kPanParamId, c.value), kResultOk) << c.value;
		for (KwVarselEditorView* view : {first, second})
		{
			EXPECT_EQ (view->getKnob ()->getValue (), c.knob) << c.value;
			EXPECT_EQ (view->getParamDisplay ()->getDisplayString (), c.display) << c.value;
			EXPECT_TRUE (redraws (view->getFrame (), view->getKnob ()->getViewSize ())) << c.value;
			EXPECT_TRUE (redraws (view->getFrame (), view->getParamDisplay ()->getViewSize ())) << c.value;
		}
	}
	// The host already knows this value. Sending it back as an edit could be recorded as
	// automation or set off a loop.
	EXPECT_TRUE (handler->calls.empty ()) << "a change the host made went back to it";

	// A parameter the controller does not have moves nothing.
	controller->setParamNormalized (kPanParamId, 0.75);
	EXPECT_EQ (controller->setParamNormalized (7, 0.1), kResultFalse);
	// Calls the view directly, past the controller that has just refused the id, to show that the
	// view checks the id as well.
	first->update (7, 0.1);
	EXPECT_EQ (first->getKnob ()->getValue (), 0.75f);
	EXPECT_EQ (second->getParamDisplay ()->getDisplayString (), "45.0");

	// A closed editor is out of the list; the open one still follows.
	closeView (second);
	EXPECT_EQ (controller->setParamNormalized (kPanParamId, 0.25), kResultOk);
	EXPECT_EQ (first->getKnob ()->getValue (), 0.25f);
	EXPECT_EQ (first->getParamDisplay ()->getDisplayString (), "-45.0");
	EXPECT_TRUE (handler->calls.empty ());
	closeView (first);
}

TEST_F (Editor, ADragInOneEditorMovesTheOthers)
{
	controller->setKnobMode (kLinearMode);
	KwVarselEditorView* dragged = openView ();
	KwVarselEditorView* other = openView ();
	IHeadlessView* headless = nullptr;
	ASSERT_EQ (dragged->queryInterface (IHeadlessView::iid, reinterpret_cast<void**> (&headless)), kResultOk);
	headless->mouse (IHeadlessView::kMouseDown, 49, 94, VSTGUI::kLButton, nullptr);
	for (int y = 89; y >= 44; y -= 5)
	{
		// Each move runs the full path before it returns: the dragged knob, its view, the
		// controller, then the other view. That is why the two knobs can be compared inside the
		// loop.
		headless->mouse (IHeadlessView::kMouseMoved, 52, y, VSTGUI::kLButton, nullptr);
		// The other editor keeps up at every step.
		EXPECT_EQ (other->getKnob ()->getValue (), dragged->getKnob ()->getValue ()) << y;
	}
	headless->mouse (IHeadlessView::kMouseUp, 52, 44, 0, nullptr);
	headless->release ();

	EXPECT_NEAR (other->getKnob ()->getValue (), 0.75, 1e-6);
	EXPECT_EQ (other->getParamDisplay ()->getDisplayString (), "45.0");
	// One gesture: a begin, the turns, an end, and nothing for the editor
	// that followed.
	ASSERT_EQ (handler->calls.size (), 12u);
	// The twelve calls are one begin, ten edits and one end. If the following editor reported its
	// moves too, there would be ten more edits.
	EXPECT_EQ (handler->calls.front ().kind, RecordingComponentHandler::kBegin);
	EXPECT_EQ (handler->calls.back ().kind, RecordingComponentHandler::kEnd);
	EXPECT_EQ (performs (*handler).size (), 10u);
	for (const auto& c : handler->calls)
		EXPECT_EQ (c.id, kPanParamId);

	// And the other way round: a turn of the second editor's knob.
	handler->calls.clear ();
	// Moved without the mouse, so a single edit goes out, with no begin or end around it.
	other->getKnob ()->setValue (0.25f);
	other->getKnob ()->valueChanged ();
	EXPECT_EQ (dragged->getKnob ()->getValue (), 0.25f);
	EXPECT_EQ (dragged->getParamDisplay ()->getDisplayString (), "-45.0");
	EXPECT_EQ (performs (*handler).size (), 1u);
	closeView (other);
	closeView (dragged);
}

TEST_F (Editor, OpensOnAControllerWithoutItsParameter)
{
	// Never initialized, so it has no pan parameter to take a range from. The display then falls
	// back to 0 to 1 instead of -90 to 90.
	Controller* bare = new Controller;
	auto* view = static_cast<KwVarselEditorView*> (bare->createView ("editor"));
	ASSERT_EQ (view->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultOk);
	EXPECT_EQ (view->getParamDisplay ()->getMin (), 0);
	EXPECT_EQ (view->getParamDisplay ()->getMax (), 1);
	// The view goes first, because removing it takes it off this controller's list.
	view->removed ();
	view->release ();
	bare->release ();
}

TEST_F (Editor, AnswersTheHostsQuestions)
{
	auto* view = static_cast<KwVarselEditorView*> (controller->createView ("editor"));
	EXPECT_EQ (view->canResize (), kResultFalse);
	ViewRect r (1, 2, 3, 4);
	// The size is fixed, but the rectangle is accepted as it is and not corrected to the editor's
	// own size.
	EXPECT_EQ (view->checkSizeConstraint (&r), kResultTrue);
	EXPECT_EQ (r.right, 3);
	// An arbitrary marker: it must be unchanged at the end, which shows that findParameter leaves
	// the id alone when it finds nothing. The points include the knob's centre (49, 94) and the
	// display (120, 90), so not even the controls name a parameter.
	ParamID id = 12345;
	for (auto [x, y] : {std::pair{0, 0}, {49, 94}, {120, 90}, {-5, 1000}})
		EXPECT_EQ (view->findParameter (x, y, id), kResultFalse);
	EXPECT_EQ (id, 12345u);

	void* obj = nullptr;
	ASSERT_EQ (view->queryInterface (IParameterFinder::iid, &obj), kResultOk);
	// With several base classes, each interface can sit at a different address within the object,
	// so the result is compared with the view cast to that same interface.
	EXPECT_EQ (obj, static_cast<IParameterFinder*> (view));
	static_cast<IParameterFinder*> (obj)->release ();
	ASSERT_EQ (view->queryInterface (IPlugView::iid, &obj), kResultOk);
	EXPECT_EQ (obj, static_cast<IPlugView*> (view));
	static_cast<IPlugView*> (obj)->release ();
	ASSERT_EQ (view->queryInterface (FUnknown::iid, &obj), kResultOk);
	static_cast<FUnknown*> (obj)->release ();
	EXPECT_EQ (view->queryInterface (IEditController::iid, &obj), kNoInterface);
	EXPECT_TRUE (view->isA ("VSTGUIEditor"));
	view->addRef ();
	// This also shows that the queries above are balanced: each successful one added a reference
	// that was given back, and the refused one added none.
	EXPECT_EQ (view->release (), 1u);
	view->release ();
}

TEST_F (Editor, HostFrameLearnsTheSizeAndGivesTheIdleTimer)
{
	auto* host = new kwhost::FakePlugFrame;
	IPlugView* view = controller->createView ("editor");
	// The frame has to be set before attaching, since attaching is when the editor announces its
	// size and registers its timer with the host.
	view->setFrame (host);
	ASSERT_EQ (view->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultOk);
	ASSERT_EQ (host->sizes.size (), 1u);
	ViewRect size;
	view->getSize (&size);
	EXPECT_EQ (host->sizes[0].getWidth (), size.getWidth ());
	ASSERT_NE (host->timer, nullptr);
	EXPECT_EQ (host->interval, 50u);
	host->timer->onTimer ();
	view->removed ();
	// The timer must be unregistered on removal, or the host would go on calling a handler whose
	// view is gone.
	EXPECT_EQ (host->timer, nullptr);
	view->setFrame (nullptr);
	view->release ();
	host->release ();
}

TEST_F (Editor, EmbedsIntoAnX11WindowAndRunsOnTheHostsLoop)
{
	vstgui_standin::VirtualXServer x;
	// Skips before the host frame and the view exist, so nothing is left to release.
	if (!x.available ())
		GTEST_SKIP () << "no virtual X server (install xvfb)";
	const unsigned long parent = x.createParentWindow (400, 300);
	auto* host = new kwhost::FakePlugFrame;
	IPlugView* view = controller->createView ("editor");
	view->setFrame (host);
	// X11 window ids are integers, and the interface carries them in its pointer argument; the
	// value is never dereferenced.
	ASSERT_EQ (view->attached (reinterpret_cast<void*> (parent), kPlatformTypeX11EmbedWindowID), kResultOk);
	auto* editor = static_cast<KwVarselEditorView*> (view);
	ASSERT_FALSE (editor->getFrame ()->isHeadless ());
	// With a real connection the host gets an event handler next to the timer, registered for the
	// file descriptor of the frame's own connection.
	ASSERT_NE (host->events, nullptr);
	EXPECT_EQ (host->eventFd, editor->getFrame ()->getPlatformFd ());
	ASSERT_NE (host->timer, nullptr);

	Window root = 0, up = 0, *children = nullptr;
	unsigned int count = 0;
	ASSERT_TRUE (XQueryTree (x.display (), parent, &root, &up, &children, &count));
	// The parent was created empty, so the one child is the editor's window.
	ASSERT_EQ (count, 1u);
	const Window child = children[0];
	XFree (children);
	ViewRect size;
	view->getSize (&size);
	XWindowAttributes attributes;
	ASSERT_TRUE (XGetWindowAttributes (x.display (), child, &attributes));
	EXPECT_EQ (attributes.width, size.getWidth ());
	EXPECT_EQ (attributes.height, size.getHeight ());

	// The host's loop delivers the connection's events; the editor paints.
	unsigned long corner = 0;
	// Painting takes an unknown number of rounds, so the loop polls one pixel near the corner and
	// stops as soon as it is not black. With 200 rounds and a pause of 10 ms after each, it gives
	// up after roughly two seconds.
	for (int i = 0; i < 200 && corner == 0; ++i)
	{
		// Nothing else runs these handlers. The test stands in for the host's loop, and the window
		// would stay blank without the calls.
		host->events->onFDIsSet (host->eventFd);
		host->timer->onTimer ();
		XImage* image = XGetImage (x.display (), child, 2, 2, 1, 1, AllPlanes, ZPixmap);
		// The mask keeps the 24 colour bits and drops the rest of the pixel value. A failed
		// capture counts as black, so the loop tries again.
		corner = image ? XGetPixel (image, 0, 0) & 0xFFFFFF : 0;
		if (image)
			XDestroyImage (image);
		if (corner == 0)
			usleep (10000);
	}
	EXPECT_NE (corner, 0u) << "the background never showed";

	EXPECT_EQ (view->removed (), kResultOk);
	EXPECT_EQ (host->events, nullptr);
	EXPECT_EQ (host->timer, nullptr);
	XSync (x.display (), False);
	// Asks the server itself, since cleared handlers alone would not prove that the editor's
	// window is gone from the parent.
	ASSERT_TRUE (XQueryTree (x.display (), parent, &root, &up, &children, &count));
	EXPECT_EQ (count, 0u);
	// For a window without children the list may come back null, and there is then nothing to
	// free.
	if (children)
		XFree (children);
	view->setFrame (nullptr);
	view->release ();
	host->release ();
}

} // namespace
