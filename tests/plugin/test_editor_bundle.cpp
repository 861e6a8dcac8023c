// The editor of the built bundle, opened as a host without a display opens
// it: createView ("editor") on the controller, attached without a parent,
// drawn into memory and driven with mouse events through IHeadlessView; and
// embedded into host windows on a virtual X server.
#include "fakes.h"
#include "kwvarsel_state.h"
#include "kwhost.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/iheadlessview.h"
#include "vstgui/standin.h"
#include "vstgui/testing/xserver.h"

#include <gtest/gtest.h>

#include <cairo.h>
// After the test framework: Xlib defines None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace kwhost;

namespace {

const Vst::ParamID kPan = 100;
const VSTGUI::CRect kDisplay (110, 82, 160, 106);
const VSTGUI::CRect kKnobArea (0, 40, 100, 150);

// An editor picture: premultiplied ARGB pixels.
struct Picture
{
	// Row-major with no padding between rows, so a row is width * 4 bytes. The code that draws
	// into or wraps these pixels passes that stride.
	int32 width {0}, height {0};
	std::vector<uint32> pixels;

	// There is no bounds check: x and y must lie inside the picture.
	uint32 at (int x, int y) const { return pixels[static_cast<size_t> (y * width + x)]; }
	// Not const because cairo takes a mutable pointer to the pixels. The surface only borrows them
	// and is destroyed before the return, so it never outlives the vector.
	bool write (const std::string& path)
	{
		cairo_surface_t* s = cairo_image_surface_create_for_data (reinterpret_cast<unsigned char*> (pixels.data ()),
		                                                          CAIRO_FORMAT_ARGB32, width, height, width * 4);
		const bool ok = cairo_surface_write_to_png (s, path.c_str ()) == CAIRO_STATUS_SUCCESS;
		cairo_surface_destroy (s);
		return ok;
	}
	// Pixels of the area that differ by more than the tolerance in a channel.
	int differences (const Picture& other, const VSTGUI::CRect& area, int tolerance = 0) const
	{
		// Right and bottom edges are excluded, and the area has to fit in both pictures, as each
		// is indexed by its own width.
		int n = 0;
		for (int y = int (area.top); y < int (area.bottom); ++y)
			for (int x = int (area.left); x < int (area.right); ++x)
				for (int shift = 0; shift < 32; shift += 8)
				{
					const int a = (at (x, y) >> shift) & 0xFF, b = (other.at (x, y) >> shift) & 0xFF;
					// With a tolerance of 2, channel values 0x20 and 0x22 count as equal, 0x20 and
					// 0x23 do not.
					if (std::abs (a - b) > tolerance)
					{
						// A pixel counts once however many of its channels differ, hence the
						// break.
						++n;
						break;
					}
				}
		return n;
	}
};

class EditorBundle : public ::testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		module = Module::load (KW_BUNDLE_DIR, error);
		ASSERT_TRUE (module) << error;
		TUID cid;
		ASSERT_TRUE (module->findClass (kVstAudioEffectClass, cid));
		handler = new RecordingComponentHandler;
		plugin = Plugin::create (module->factory (), cid, handler, error);
		ASSERT_TRUE (plugin) << error;
	}
	// Runs even when an assertion in SetUp failed, so the handler may still be null. The editor
	// goes before the plug-in that made it, and the plug-in before the handler it was given; the
	// module is a member and is unloaded last.
	void TearDown () override
	{
		closeEditor ();
		plugin.reset ();
		if (handler)
			handler->release ();
		vstgui_standin::setResourceDirectory ("");
	}

	void openEditor ()
	{
		view = openAnother ();
		ASSERT_NE (view, nullptr);
		ASSERT_EQ (view->queryInterface (Vst::IHeadlessView::iid, reinterpret_cast<void**> (&headless)), kResultOk);
	}
	// One more editor of the same controller, attached without a parent.
	IPlugView* openAnother ()
	{
		IPlugView* another = plugin->controller ()->createView ("editor");
		EXPECT_NE (another, nullptr);
		if (another)
		{
			EXPECT_EQ (another->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultOk);
		}
		return another;
	}
	static void closeAnother (IPlugView* another)
	{
		EXPECT_EQ (another->removed (), kResultOk);
		EXPECT_EQ (another->release (), 0u);
	}
	void closeEditor ()
	{
		if (headless)
			headless->release ();
		headless = nullptr;
		if (view)
		{
			EXPECT_EQ (view->removed (), kResultOk);
			EXPECT_EQ (view->release (), 0u);
		}
		view = nullptr;
	}
	// The editor opened with "Pan" at the value.
	Picture editorAt (double value)
	{
		closeEditor ();
		plugin->controller ()->setParamNormalized (kPan, value);
		openEditor ();
		return render ();
	}
	Picture render () { return render (view); }
	static Picture render (IPlugView* which)
	{
		Picture p;
		ViewRect size;
		EXPECT_EQ (which->getSize (&size), kResultTrue);
		p.width = size.getWidth ();
		p.height = size.getHeight ();
		p.pixels.assign (static_cast<size_t> (p.width * p.height), 0);
		Vst::IHeadlessView* drawing = nullptr;
		EXPECT_EQ (which->queryInterface (Vst::IHeadlessView::iid, reinterpret_cast<void**> (&drawing)), kResultOk);
		if (drawing)
		{
			EXPECT_EQ (drawing->render (p.pixels.data (), p.width, p.height, p.width * 4), kResultTrue);
			drawing->release ();
		}
		return p;
	}
	// Drags the open editor's knob 40 pixels up in the linear knob mode: from
	// 0.5 to 0.7 in two moves.
	void dragKnobUp ()
	{
		FUnknownPtr<Vst::IEditController2> knobModes (plugin->controller ());
		ASSERT_TRUE (knobModes);
		knobModes->setKnobMode (Vst::kLinearMode);
		int32 answer = 0;
		EXPECT_EQ (headless->mouse (Vst::IHeadlessView::kMouseDown, 49, 94, VSTGUI::kLButton, &answer), kResultTrue);
		EXPECT_EQ (answer, VSTGUI::kMouseEventHandled);
		headless->mouse (Vst::IHeadlessView::kMouseMoved, 49, 74, VSTGUI::kLButton, nullptr);
		headless->mouse (Vst::IHeadlessView::kMouseMoved, 49, 54, VSTGUI::kLButton, nullptr);
		headless->mouse (Vst::IHeadlessView::kMouseUp, 49, 54, 0, nullptr);
		knobModes->setKnobMode (Vst::kCircularMode);
	}
	// What the host heard of dragKnobUp: one begin, the two moves, one end,
	// all of "Pan".
	void expectTheDragsGesture ()
	{
		ASSERT_EQ (handler->calls.size (), 4u);
		EXPECT_EQ (handler->calls[0].kind, RecordingComponentHandler::kBegin);
		EXPECT_EQ (handler->calls[1].kind, RecordingComponentHandler::kPerform);
		EXPECT_NEAR (handler->calls[1].value, 0.6, 1e-6);
		EXPECT_EQ (handler->calls[2].kind, RecordingComponentHandler::kPerform);
		EXPECT_NEAR (handler->calls[2].value, 0.7, 1e-6);
		EXPECT_EQ (handler->calls[3].kind, RecordingComponentHandler::kEnd);
		for (const auto& call : handler->calls)
			EXPECT_EQ (call.id, kPan);
	}
	// The bundle's background with a text drawn as the display draws it,
	// drawn in this process.
	Picture backgroundWithText (const char* text, int32 width, int32 height)
	{
		vstgui_standin::setResourceDirectory (std::string (KW_BUNDLE_DIR) + "/Contents/Resources");
		Picture p;
		p.width = width;
		p.height = height;
		p.pixels.assign (static_cast<size_t> (width * height), 0);
		VSTGUI::CFrame* frame = new VSTGUI::CFrame (VSTGUI::CRect (0, 0, width, height), nullptr, nullptr);
		VSTGUI::CBitmap* background = new VSTGUI::CBitmap ("background.png");
		frame->setBackground (background);
		background->forget ();
		auto* display = new VSTGUI::CTextLabel (kDisplay, text);
		VSTGUI::CFontDesc* font = new VSTGUI::CFontDesc ("Arial", 20, VSTGUI::kBoldFace);
		display->setFont (font);
		font->forget ();
		display->setFontColor (VSTGUI::CColor (0x20, 0x20, 0x20, 0xFF));
		display->setTransparency (true);
		display->setHoriAlign (VSTGUI::kRightText);
		frame->addView (display);
		EXPECT_TRUE (vstgui_standin::renderInto (frame, p.pixels.data (), width, height, width * 4));
		frame->forget ();
		return p;
	}

	std::unique_ptr<Module> module;
	RecordingComponentHandler* handler {nullptr};
	std::unique_ptr<Plugin> plugin;
	IPlugView* view {nullptr};
	Vst::IHeadlessView* headless {nullptr};
};

TEST_F (EditorBundle, PictureHasTheBackgroundsSize)
{
	const Picture p = editorAt (0.5);
	// Works on a copy, since write is not const and p is.
	ASSERT_TRUE (Picture (p).write ("editor-bundle-0.5.png"));
	cairo_surface_t* background = cairo_image_surface_create_from_png (
	    (std::string (KW_BUNDLE_DIR) + "/Contents/Resources/background.png").c_str ());
	ASSERT_EQ (cairo_surface_status (background), CAIRO_STATUS_SUCCESS);
	EXPECT_EQ (p.width, cairo_image_surface_get_width (background));
	EXPECT_EQ (p.height, cairo_image_surface_get_height (background));
	cairo_surface_destroy (background);
	// Opaque everywhere: the background covers the frame.
	for (int y = 0; y < p.height; y += 7)
		for (int x = 0; x < p.width; x += 7)
			ASSERT_EQ (p.at (x, y) >> 24, 0xFFu) << x << "," << y;
	// Memory that does not fit is refused.
	EXPECT_EQ (headless->render (nullptr, p.width, p.height, p.width * 4), kResultFalse);
	std::vector<uint32> small (4);
	// Two pixels need 8 bytes a row, but the stride given is 4.
	EXPECT_EQ (headless->render (small.data (), 2, 2, 4), kResultFalse);
}

TEST_F (EditorBundle, KnobPixelsMoveWithTheValue)
{
	Picture left = editorAt (0.25);
	Picture right = editorAt (0.75);
	Picture again = editorAt (0.75);
	left.write ("editor-bundle-0.25.png");
	right.write ("editor-bundle-0.75.png");
	EXPECT_GT (left.differences (right, kKnobArea), 20);
	// Two separately opened editors agree to the pixel, so the differences counted above come from
	// the value and not from chance.
	EXPECT_EQ (right.differences (again, VSTGUI::CRect (0, 0, right.width, right.height)), 0);
	// Away from the knob and the display nothing changes.
	EXPECT_EQ (left.differences (right, VSTGUI::CRect (0, 0, right.width, 40)), 0);
	EXPECT_EQ (left.differences (right, VSTGUI::CRect (165, 40, right.width, right.height)), 0);
}

TEST_F (EditorBundle, DisplayReadsTheAngle)
{
	const Picture at75 = editorAt (0.75);
	// The text is (value - 0.5) * 180 degrees: 0.75 gives 45.0, 0.25 gives -45.0.
	const Picture expected = backgroundWithText ("45.0", at75.width, at75.height);
	EXPECT_EQ (at75.differences (expected, kDisplay, 2), 0);
	// The comparison tells the texts apart.
	EXPECT_GT (at75.differences (backgroundWithText ("45.1", at75.width, at75.height), kDisplay, 2), 10);
	// A missing minus sign has to show up as well.
	EXPECT_GT (at75.differences (backgroundWithText ("-45.0", at75.width, at75.height), kDisplay, 2), 10);
	const Picture at25 = editorAt (0.25);
	EXPECT_EQ (at25.differences (backgroundWithText ("-45.0", at25.width, at25.height), kDisplay, 2), 0);
}

TEST_F (EditorBundle, DraggingTheKnobEditsPanInTheHost)
{
	openEditor ();
	handler->calls.clear ();
	dragKnobUp ();
	expectTheDragsGesture ();
	EXPECT_NEAR (plugin->controller ()->getParamNormalized (kPan), 0.7, 1e-6);
	// The display followed: the picture matches one drawn at 0.7.
	const Picture dragged = render ();
	const Picture expected = backgroundWithText ("36.0", dragged.width, dragged.height);
	EXPECT_EQ (dragged.differences (expected, kDisplay, 2), 0);
}

} // namespace

namespace {

TEST_F (EditorBundle, ComponentStateMovesTheOpenEditorsKnob)
{
	const Picture quarter = editorAt (0.25);
	// Called for the editor it leaves open at 0.75; the picture itself is not needed.
	editorAt (0.75);
	handler->calls.clear ();
	TestStream state;
	const Vst::KwStateEntry entry {kPan, 0.25};
	ASSERT_TRUE (Vst::writeKwVarselState (&state, &entry, 1));
	// Writing left the position at the end of the data, so the controller would find nothing to
	// read without this.
	state.position = 0;
	ASSERT_EQ (plugin->controller ()->setComponentState (&state), kResultOk);
	EXPECT_EQ (plugin->controller ()->getParamNormalized (kPan), 0.25);
	// Restoring reports a single perform, with no begin or end around it as in a drag.
	ASSERT_EQ (handler->calls.size (), 1u);
	EXPECT_EQ (handler->calls[0].kind, RecordingComponentHandler::kPerform);
	EXPECT_EQ (handler->calls[0].id, kPan);
	// Compared exactly, because 0.25 has an exact binary form and is passed on without arithmetic.
	EXPECT_EQ (handler->calls[0].value, 0.25);
	// The open editor now looks as one opened at 0.25.
	const Picture restored = render ();
	EXPECT_EQ (restored.differences (quarter, VSTGUI::CRect (0, 0, restored.width, restored.height)), 0);
}

TEST_F (EditorBundle, HostChangesOfPanMoveEveryOpenEditor)
{
	const Picture threeQuarters = editorAt (0.75);
	const Picture quarter = editorAt (0.25);
	const VSTGUI::CRect whole (0, 0, quarter.width, quarter.height);
	Vst::IEditController* controller = plugin->controller ();
	handler->calls.clear ();

	// One editor: it now looks as one opened at 0.75.
	ASSERT_EQ (controller->setParamNormalized (kPan, 0.75), kResultOk);
	const Picture moved = render ();
	EXPECT_GT (moved.differences (quarter, kKnobArea), 20);
	EXPECT_EQ (moved.differences (threeQuarters, whole), 0);
	EXPECT_EQ (moved.differences (backgroundWithText ("45.0", moved.width, moved.height), kDisplay, 2), 0);

	// Two editors: both follow, back and forth.
	IPlugView* second = openAnother ();
	ASSERT_NE (second, nullptr);
	ASSERT_EQ (controller->setParamNormalized (kPan, 0.25), kResultOk);
	EXPECT_EQ (render ().differences (quarter, whole), 0);
	EXPECT_EQ (render (second).differences (quarter, whole), 0);
	ASSERT_EQ (controller->setParamNormalized (kPan, 0.75), kResultOk);
	for (IPlugView* each : {view, second})
	{
		const Picture p = render (each);
		EXPECT_EQ (p.differences (threeQuarters, whole), 0);
		EXPECT_EQ (p.differences (backgroundWithText ("45.0", p.width, p.height), kDisplay, 2), 0);
	}
	EXPECT_TRUE (handler->calls.empty ()) << "a change the host made went back to it";
	closeAnother (second);
}

TEST_F (EditorBundle, ADragInOneEditorMovesTheOther)
{
	openEditor ();
	IPlugView* other = openAnother ();
	ASSERT_NE (other, nullptr);
	const Picture before = render (other);
	handler->calls.clear ();
	dragKnobUp ();
	// Exactly one gesture reached the host, none for the editor that followed.
	expectTheDragsGesture ();
	// The other editor shows what the dragged one shows.
	const Picture dragged = render ();
	const Picture followed = render (other);
	EXPECT_GT (followed.differences (before, kKnobArea), 20);
	EXPECT_EQ (followed.differences (dragged, VSTGUI::CRect (0, 0, dragged.width, dragged.height)), 0);
	EXPECT_EQ (followed.differences (backgroundWithText ("36.0", followed.width, followed.height), kDisplay, 2), 0);
	closeAnother (other);
}

// The pixels of the one child window of `parent` (the embedded editor), as
// opaque ARGB.
Picture windowPicture (Display* display, unsigned long parent)
{
	Picture p;
	Window root = 0, up = 0, *children = nullptr;
	unsigned int count = 0;
	if (!XQueryTree (display, parent, &root, &up, &children, &count) || count != 1)
	{
		if (children)
			XFree (children);
		return p;
	}
	const Window child = children[0];
	XFree (children);
	XWindowAttributes attributes;
	if (!XGetWindowAttributes (display, child, &attributes))
		return p;
	XImage* image = XGetImage (display, child, 0, 0, static_cast<unsigned> (attributes.width),
	                           static_cast<unsigned> (attributes.height), AllPlanes, ZPixmap);
	if (!image)
		return p;
	p.width = attributes.width;
	p.height = attributes.height;
	p.pixels.resize (static_cast<size_t> (p.width * p.height));
	for (int y = 0; y < p.height; ++y)
		for (int x = 0; x < p.width; ++x)
			p.pixels[static_cast<size_t> (y * p.width + x)] =
			    0xFF000000u | static_cast<uint32> (XGetPixel (image, x, y) & 0xFFFFFF);
	XDestroyImage (image);
	return p;
}

TEST_F (EditorBundle, HostChangesOfPanRepaintTheEditorsWindows)
{
	vstgui_standin::VirtualXServer x;
	if (!x.available ())
		GTEST_SKIP () << "no virtual X server (install xvfb)";
	const Picture threeQuarters = editorAt (0.75);
	const Picture quarter = editorAt (0.25);
	closeEditor ();
	const VSTGUI::CRect whole (0, 0, quarter.width, quarter.height);

	// Two editors, each in a host window with a run loop of its own. The
	// windows sit side by side: the server keeps no pixels of covered ones.
	struct Embedded
	{
		unsigned long parent;
		FakePlugFrame* host;
		IPlugView* view;
	};
	std::vector<Embedded> editors;
	// Removed and released however the test ends.
	struct Cleanup
	{
		std::vector<Embedded>& editors;
		~Cleanup ()
		{
			for (Embedded& e : editors)
			{
				EXPECT_EQ (e.view->removed (), kResultOk);
				e.view->setFrame (nullptr);
				EXPECT_EQ (e.view->release (), 0u);
				e.host->release ();
			}
		}
	} cleanup {editors};
	for (int i = 0; i < 2; ++i)
	{
		Embedded e {x.createParentWindow (300, 240), new FakePlugFrame, plugin->controller ()->createView ("editor")};
		if (!e.view)
			e.host->release ();
		ASSERT_NE (e.view, nullptr);
		XMoveWindow (x.display (), e.parent, 320 * i, 0);
		XSync (x.display (), False);
		editors.push_back (e);
		e.view->setFrame (e.host);
		ASSERT_EQ (e.view->attached (reinterpret_cast<void*> (e.parent), kPlatformTypeX11EmbedWindowID), kResultOk);
		ASSERT_NE (e.host->timer, nullptr);
		ASSERT_NE (e.host->events, nullptr);
	}
	// Runs the hosts' loops until every window shows the picture (or gives
	// up after about two seconds); true when they all do.
	auto showAll = [&] (const Picture& expected) {
		for (int round = 0; round < 200; ++round)
		{
			bool all = true;
			for (Embedded& e : editors)
			{
				e.host->runOnce ();
				XSync (x.display (), False);
				const Picture shown = windowPicture (x.display (), e.parent);
				all = all && shown.width == expected.width && shown.height == expected.height &&
				      shown.differences (expected, whole) == 0;
			}
			if (all)
				return true;
			usleep (10000);
		}
		return false;
	};
	ASSERT_TRUE (showAll (quarter)) << "the editors never painted";
	handler->calls.clear ();

	ASSERT_EQ (plugin->controller ()->setParamNormalized (kPan, 0.75), kResultOk);
	EXPECT_TRUE (showAll (threeQuarters)) << "a window kept the old angle";
	const Picture shown = windowPicture (x.display (), editors[0].parent);
	EXPECT_GT (shown.differences (quarter, kKnobArea), 20);
	EXPECT_EQ (shown.differences (backgroundWithText ("45.0", shown.width, shown.height), kDisplay, 2), 0);
	ASSERT_EQ (plugin->controller ()->setParamNormalized (kPan, 0.25), kResultOk);
	EXPECT_TRUE (showAll (quarter)) << "a window kept the old angle";
	EXPECT_TRUE (handler->calls.empty ()) << "a change the host made went back to it";
}

} // namespace
