// The editor of the built bundle, opened as a host without a display opens
// it: createView ("editor") on the controller, attached without a parent,
// drawn into memory and driven with mouse events through IHeadlessView.
#include "fakes.h"
#include "kwvarsel_state.h"
#include "kwhost.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/iheadlessview.h"
#include "vstgui/standin.h"

#include <gtest/gtest.h>

#include <cairo.h>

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

// Holds one plug-in instance for each test and at most one open editor. Tests compare pictures
// rendered by the bundle with each other, or with pictures drawn in this process by
// backgroundWithText.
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
		view = plugin->controller ()->createView ("editor");
		ASSERT_NE (view, nullptr);
		ASSERT_EQ (view->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultOk);
		// This adds a second reference to the view, which closeEditor has to give back.
		ASSERT_EQ (view->queryInterface (Vst::IHeadlessView::iid, reinterpret_cast<void**> (&headless)), kResultOk);
	}
	void closeEditor ()
	{
		// The headless reference goes first, otherwise the release of the view below could not
		// reach zero. Both pointers are nulled, so calling this with no editor open does nothing.
		if (headless)
			headless->release ();
		headless = nullptr;
		if (view)
		{
			EXPECT_EQ (view->removed (), kResultOk);
			// Zero shows that nothing else still holds the closed editor.
			EXPECT_EQ (view->release (), 0u);
		}
		view = nullptr;
	}
	// The editor opened with "Pan" at the value.
	Picture editorAt (double value)
	{
		closeEditor ();
		// Set while no editor is open, so the picture shows what a new editor takes from the
		// controller, not how an open one follows a change.
		plugin->controller ()->setParamNormalized (kPan, value);
		openEditor ();
		return render ();
	}
	Picture render ()
	{
		Picture p;
		ViewRect size;
		EXPECT_EQ (view->getSize (&size), kResultTrue);
		p.width = size.getWidth ();
		p.height = size.getHeight ();
		// Starts fully transparent, so a pixel the editor fails to paint keeps alpha 0 and can be
		// noticed.
		p.pixels.assign (static_cast<size_t> (p.width * p.height), 0);
		EXPECT_EQ (headless->render (p.pixels.data (), p.width, p.height, p.width * 4), kResultTrue);
		return p;
	}
	// The bundle's background with a text drawn as the display draws it,
	// drawn in this process.
	Picture backgroundWithText (const char* text, int32 width, int32 height)
	{
		// Comes before the bitmap, which is named by its file name alone and is looked up in this
		// directory.
		vstgui_standin::setResourceDirectory (std::string (KW_BUNDLE_DIR) + "/Contents/Resources");
		Picture p;
		p.width = width;
		p.height = height;
		p.pixels.assign (static_cast<size_t> (width * height), 0);
		VSTGUI::CFrame* frame = new VSTGUI::CFrame (VSTGUI::CRect (0, 0, width, height), nullptr, nullptr);
		VSTGUI::CBitmap* background = new VSTGUI::CBitmap ("background.png");
		frame->setBackground (background);
		// The frame holds its own reference to the background, so only the creating one is dropped
		// here; the font below is handled likewise.
		background->forget ();
		auto* display = new VSTGUI::CTextLabel (kDisplay, text);
		VSTGUI::CFontDesc* font = new VSTGUI::CFontDesc ("Arial", 20, VSTGUI::kBoldFace);
		display->setFont (font);
		font->forget ();
		display->setFontColor (VSTGUI::CColor (0x20, 0x20, 0x20, 0xFF));
		display->setTransparency (true);
		display->setHoriAlign (VSTGUI::kRightText);
		// The frame takes over the label, so forgetting the frame at the end frees both.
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
	FUnknownPtr<Vst::IEditController2> knobModes (plugin->controller ());
	ASSERT_TRUE (knobModes);
	// In linear mode the value follows the distance dragged, so the expected steps can be worked
	// out from the mouse positions.
	knobModes->setKnobMode (Vst::kLinearMode);
	openEditor ();
	// Drops whatever was recorded before the drag, as the calls are checked by index.
	handler->calls.clear ();
	int32 answer = 0;
	ASSERT_EQ (headless->mouse (Vst::IHeadlessView::kMouseDown, 49, 94, VSTGUI::kLButton, &answer), kResultTrue);
	EXPECT_EQ (answer, VSTGUI::kMouseEventHandled);
	// Each move goes up 20 pixels and adds 0.1: from 0.5 to 0.6, then 0.7.
	headless->mouse (Vst::IHeadlessView::kMouseMoved, 49, 74, VSTGUI::kLButton, nullptr);
	headless->mouse (Vst::IHeadlessView::kMouseMoved, 49, 54, VSTGUI::kLButton, nullptr);
	headless->mouse (Vst::IHeadlessView::kMouseUp, 49, 54, 0, nullptr);
	// Put back ahead of the assertions, since a failing one leaves the test at once.
	knobModes->setKnobMode (Vst::kCircularMode);

	// One begin, one perform for each move and one end; pressing the button alone changes no value
	// and so reports none.
	ASSERT_EQ (handler->calls.size (), 4u);
	EXPECT_EQ (handler->calls[0].kind, RecordingComponentHandler::kBegin);
	EXPECT_EQ (handler->calls[1].kind, RecordingComponentHandler::kPerform);
	EXPECT_NEAR (handler->calls[1].value, 0.6, 1e-6);
	EXPECT_EQ (handler->calls[2].kind, RecordingComponentHandler::kPerform);
	EXPECT_NEAR (handler->calls[2].value, 0.7, 1e-6);
	EXPECT_EQ (handler->calls[3].kind, RecordingComponentHandler::kEnd);
	for (const auto& call : handler->calls)
		EXPECT_EQ (call.id, kPan);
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

} // namespace
