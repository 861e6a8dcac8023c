// Shared inside the library: object counts, fonts, resources and images.
#pragma once

#include "../standin.h"
#include <cairo.h>
#include <string>

namespace VSTGUI {
namespace detail {

void countObject (vstgui_standin::ObjectKind kind, int delta);

// A counted member that ties an object's lifetime to a kind's live count.
template <vstgui_standin::ObjectKind kind>
struct LiveCounter
{
	LiveCounter () { countObject (kind, 1); }
	LiveCounter (const LiveCounter&) { countObject (kind, 1); }
	LiveCounter& operator= (const LiveCounter&) { return *this; }
	~LiveCounter () { countObject (kind, -1); }
};

// The cairo face for a font description, resolved through fontconfig and
// cached for the run (owned by the cache).
cairo_font_face_t* fontFace (const CFontDesc& font);
// The string with every invalid UTF-8 sequence replaced by U+FFFD.
std::string sanitizeUtf8 (const char* text);
// The test override of text widths, or null.
const vstgui_standin::TextWidthFunction* textWidthOverride ();

// A new transparent ARGB32 image of ceil(width) by ceil(height), or null
// when a side is below minSide, above the limit or not finite.
cairo_surface_t* createImageSurface (CCoord width, CCoord height, CCoord minSide = 1);
constexpr CCoord kMaxImageSide = 16384;
// The pixels for a resource name (a new reference, or null) and the size the
// bitmap reports.
cairo_surface_t* loadResourceBitmap (const std::string& name, CCoord& width, CCoord& height);
// A PNG file as an ARGB32 image (a new reference), or null.
cairo_surface_t* loadPngFile (const std::string& path);

// Keeps cairo, pixman, fontconfig, FreeType and Xlib loaded once this code
// has been loaded, even when the module holding it is unloaded: pixman builds
// tables at load that it never frees, fontconfig and cairo keep caches for
// the process, and all of it would be lost anew at every unload.
void pinDrawingLibraries ();

} // namespace detail
} // namespace VSTGUI
