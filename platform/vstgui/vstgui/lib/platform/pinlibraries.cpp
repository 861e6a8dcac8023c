#include "../internal.h"

#include <X11/Xlib.h>
#include <cairo-ft.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace VSTGUI {
namespace detail {

namespace {

// Keeps the shared library that holds the address loaded for the rest of the
// process; returns its handle (null when it cannot be found).
void* pinLibraryOf (const void* address)
{
	Dl_info info {};
	if (!address || dladdr (address, &info) == 0 || !info.dli_fname)
		return nullptr;
	return dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

void pinDrawingLibraries ()
{
	static bool done = false;
	if (done)
		return;
	done = true;
	void* cairo = pinLibraryOf (reinterpret_cast<const void*> (&cairo_create));
	pinLibraryOf (reinterpret_cast<const void*> (&FcInit));
	pinLibraryOf (reinterpret_cast<const void*> (&FT_Init_FreeType));
	pinLibraryOf (reinterpret_cast<const void*> (&XOpenDisplay));
	// Pixman comes in through cairo; find it among cairo's dependencies.
	if (cairo)
		pinLibraryOf (dlsym (cairo, "pixman_image_create_bits"));
}

} // namespace detail
} // namespace VSTGUI
