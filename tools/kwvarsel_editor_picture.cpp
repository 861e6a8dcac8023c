// kwvarsel-editor-picture: loads a VST3 bundle as a host without a display
// does, opens its editor ("editor" view attached without a parent window)
// with "Pan" at a value, draws it through the view's IHeadlessView and
// writes the picture as a PNG file.
#include "kwhost.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/iheadlessview.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kwhost;

namespace {

const Vst::ParamID kPanId = 100;

int usage ()
{
	std::fprintf (stderr, "usage: kwvarsel-editor-picture BUNDLE OUT.png [--pan NORMALISED]\n");
	return 2;
}

// The module is a local declared before the plug-in, so it is destroyed after it. The result is 0
// only when the PNG has been written.
int picture (const char* bundle, const char* out, double pan)
{
	std::string error;
	auto module = Module::load (bundle, error);
	TUID cid;
	if (!module || !module->findClass (kVstAudioEffectClass, cid))
	{
		std::fprintf (stderr, "kwvarsel-editor-picture: %s\n", module ? "no effect class" : error.c_str ());
		return 1;
	}
	auto plugin = Plugin::create (module->factory (), cid, nullptr, error);
	if (!plugin)
	{
		std::fprintf (stderr, "kwvarsel-editor-picture: %s\n", error.c_str ());
		return 1;
	}
	// Set before the view is created, so the editor opens with the controller already at this
	// value.
	plugin->controller ()->setParamNormalized (kPanId, pan);
	IPlugView* view = plugin->controller ()->createView ("editor");
	if (!view)
	{
		std::fprintf (stderr, "kwvarsel-editor-picture: the plug-in has no editor\n");
		return 1;
	}
	int result = 1;
	Vst::IHeadlessView* headless = nullptr;
	ViewRect size;
	// The order matters: the view is attached first, then asked for IHeadlessView, then for its
	// size. If either of the first two steps fails, headless stays null, which the message further
	// down tests.
	if (view->attached (nullptr, kPlatformTypeX11EmbedWindowID) == kResultOk &&
	    view->queryInterface (Vst::IHeadlessView::iid, reinterpret_cast<void**> (&headless)) == kResultOk &&
	    view->getSize (&size) == kResultTrue && size.getWidth () > 0 && size.getHeight () > 0)
	{
		const int w = size.getWidth (), h = size.getHeight ();
		std::vector<uint32> pixels (static_cast<size_t> (w) * h);
		if (headless->render (pixels.data (), w, h, w * 4) == kResultTrue)
		{
			// The surface draws on the vector's memory without copying it, so pixels must outlive
			// it. Rows are packed without padding: a width of 400 gives a stride of 1600 bytes.
			cairo_surface_t* s = cairo_image_surface_create_for_data (
			    reinterpret_cast<unsigned char*> (pixels.data ()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
			if (cairo_surface_write_to_png (s, out) == CAIRO_STATUS_SUCCESS)
			{
				std::printf ("%s: %d x %d, Pan at %g\n", out, w, h, pan);
				result = 0;
			}
			else
				std::fprintf (stderr, "kwvarsel-editor-picture: cannot write %s\n", out);
			cairo_surface_destroy (s);
		}
	}
	if (result != 0 && !headless)
		std::fprintf (stderr, "kwvarsel-editor-picture: the editor did not open\n");
	// queryInterface added a reference of its own, so headless is released separately from the
	// view.
	if (headless)
		headless->release ();
	view->removed ();
	view->release ();
	return result;
}

} // namespace

int main (int argc, char** argv)
{
	if (argc != 3 && argc != 5)
		return usage ();
	double pan = 0.75;
	if (argc == 5)
	{
		char* end = nullptr;
		pan = std::strtod (argv[4], &end);
		// strtod must consume the whole argument: "0.5x" stops at the x and is refused. The range
		// test is written negated because "nan" parses as a number but fails both comparisons.
		if (std::string (argv[3]) != "--pan" || end == argv[4] || *end != 0 || !(pan >= 0 && pan <= 1))
			return usage ();
	}
	return picture (argv[1], argv[2], pan);
}
