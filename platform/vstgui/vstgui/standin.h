// What this implementation of VSTGUI adds for its platform and for tests:
// where bitmaps are found, a registry of bitmaps by name, fixed text
// metrics, images to draw into and read back, and counts of live objects.
#pragma once

#include "vstgui.h"
#include <functional>
#include <string>

namespace vstgui_standin {

using VSTGUI::CBitmap;
using VSTGUI::CColor;
using VSTGUI::CCoord;
using VSTGUI::CFontDesc;
using VSTGUI::COffscreenContext;
using VSTGUI::CView;

//-- resources
// Bitmaps are loaded from the resource directory: by default the
// Contents/Resources folder of the bundle whose module holds this code (a
// module at <bundle>/Contents/<arch>-linux/<name>.so). A module outside a
// bundle has none until one is set. An empty path goes back to the default.
void setResourceDirectory (const std::string& directory);
std::string getResourceDirectory ();
// The resource folder for a module file, or "" when the file is not inside
// a bundle's Contents/<arch>-linux folder.
std::string resourceDirectoryForModule (const std::string& modulePath);
// Plain "*.png" names only: not empty, not absolute, no "/", "\" or "..".
bool isValidResourceName (const char* name);

//-- bitmaps by name, consulted before the resource directory
struct BitmapRegistry
{
	// A transparent bitmap that reports the given size.
	static void add (const std::string& name, CCoord width, CCoord height);
	// Remembers the bitmap; bitmaps loaded by the name share its pixels.
	static void add (const std::string& name, CBitmap* bitmap);
	// Loads the file now; false (and nothing added) when it is no PNG.
	static bool addPngFile (const std::string& name, const std::string& path);
	static void remove (const std::string& name);
	static void clear ();
	// How often a bitmap was loaded by this name (registered or not).
	static int loadCount (const std::string& name);
	static void resetLoadCounts ();
};

//-- text
// Replaces the measured advance width of every string, in every cairo
// context of the process, until reset.
using TextWidthFunction = std::function<CCoord (const char* text, const CFontDesc& font)>;
void setTextMetricsOverride (TextWidthFunction function);
void resetTextMetricsOverride ();
// The family fontconfig resolves a font to (for instance "Liberation Sans"
// for "Arial").
std::string resolvedFontFamily (const CFontDesc& font);

//-- images
// A context over a new transparent image, without a frame; one reference.
// Null for sizes that COffscreenContext::create refuses.
COffscreenContext* createImageContext (CCoord width, CCoord height);
// The straight (not premultiplied) colour of a pixel; transparent outside.
CColor pixelAt (const CBitmap* bitmap, int x, int y);
CColor pixelAt (const COffscreenContext* context, int x, int y);
// Every channel within the tolerance.
bool near (const CColor& a, const CColor& b, int tolerance = 2);
bool writePng (const CBitmap* bitmap, const std::string& path);
bool writePng (const COffscreenContext* context, const std::string& path);
// Draws the view (a frame, or any view with its top-left at 0, 0) into a new
// image of the given size; one reference.
COffscreenContext* renderView (CView* view, CCoord width, CCoord height);
// Clears caller memory and draws the view into it: 32-bit premultiplied
// ARGB pixels in native byte order, stride in bytes (a multiple of 4, at
// least 4 * width).
bool renderInto (CView* view, uint32_t* pixels, int32_t width, int32_t height, int32_t stride);

//-- live objects
enum class ObjectKind
{
	kAll,
	kView,
	kBitmap,
	kFont,
	kDrawContext,
	kPath,
	kGradient,
	kCount
};
int liveObjects (ObjectKind kind = ObjectKind::kAll);

//-- events
inline VstKeyCode virtualKey (unsigned char virt, unsigned char modifier = 0)
{
	return VstKeyCode {0, virt, modifier};
}
inline VstKeyCode characterKey (int32_t character, unsigned char modifier = 0)
{
	return VstKeyCode {character, 0, modifier};
}

} // namespace vstgui_standin
