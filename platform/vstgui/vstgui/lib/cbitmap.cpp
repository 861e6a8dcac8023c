/*
 * Supplies the cairo surfaces behind bitmaps. A name is looked up first in a shared registry and
 * then as a PNG file in the resource directory, which is a chosen override or else derived from
 * the module's own path. Surfaces are reference counted: the registry and each bitmap hold a
 * reference of their own and destroy it when done. A failed load or creation travels as a null
 * surface and leaves the bitmap 0 by 0.
 */
#include "cbitmap.h"
#include "cdrawcontext.h"
#include "internal.h"
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <map>

namespace VSTGUI {

namespace detail {
namespace {

// An entry with a null surface still counts as registered: its name loads as an empty bitmap and
// no file is tried.
struct RegisteredBitmap
{
	cairo_surface_t* surface {nullptr};
	CCoord width {0};
	CCoord height {0};
};

class Registry
{
public:
	~Registry () { clear (); }

	// Takes over the caller's reference to the surface. The old entry is removed first, because
	// overwriting it would leak its surface.
	void set (const std::string& name, cairo_surface_t* surface, CCoord w, CCoord h)
	{
		remove (name);
		entries[name] = RegisteredBitmap {surface, w, h};
	}
	void remove (const std::string& name)
	{
		auto it = entries.find (name);
		if (it == entries.end ())
			return;
		if (it->second.surface)
			cairo_surface_destroy (it->second.surface);
		entries.erase (it);
	}
	void clear ()
	{
		for (auto& e : entries)
			if (e.second.surface)
				cairo_surface_destroy (e.second.surface);
		entries.clear ();
	}
	// The pointer leads into the map and holds only until that entry is removed or replaced.
	const RegisteredBitmap* find (const std::string& name) const
	{
		auto it = entries.find (name);
		return it == entries.end () ? nullptr : &it->second;
	}

	// Load attempts by name. Kept apart from the entries, so clear () leaves the counts alone.
	std::map<std::string, int> loads;

private:
	std::map<std::string, RegisteredBitmap> entries;
};

Registry& registry ()
{
	// Built on first use, so that bitmaps created by other static initialisers find it ready.
	static Registry r;
	return r;
}

// The resource folder of the module holding this code, found once, when the
// module is loaded (so that a relative load path still resolves).
std::string moduleResourceDirectory ()
{
	Dl_info info {};
	// Asking for this function's own address yields the file of the module that contains it, not
	// that of the host program.
	if (dladdr (reinterpret_cast<void*> (&moduleResourceDirectory), &info) == 0 || !info.dli_fname)
		return {};
	char resolved[PATH_MAX];
	if (!realpath (info.dli_fname, resolved))
		return {};
	return vstgui_standin::resourceDirectoryForModule (resolved);
}

const std::string& defaultResourceDirectory ()
{
	static const std::string directory = moduleResourceDirectory ();
	return directory;
}
// Resolved at load time, while a relative load path still means what it meant.
[[maybe_unused]] const bool defaultResourceDirectoryKnown = !defaultResourceDirectory ().empty ();

std::string& resourceDirectoryOverride ()
{
	static std::string directory;
	return directory;
}

} // namespace

cairo_surface_t* createImageSurface (CCoord width, CCoord height, CCoord minSide)
{
	// The finite test is needed for NaN, which would pass all the comparisons after it.
	if (!std::isfinite (width) || !std::isfinite (height) || width < minSide || height < minSide ||
	    width > kMaxImageSide || height > kMaxImageSide)
		return nullptr;
	// Sizes round up to whole pixels: 10.2 by 0.5 gives 11 by 1. The lower bound of 1 matters when
	// minSide lets a side of 0 through.
	const int w = std::max (1, static_cast<int> (std::ceil (width)));
	const int h = std::max (1, static_cast<int> (std::ceil (height)));
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h);
	// Cairo reports failure through an error surface rather than null, so the status is checked
	// and the object destroyed even then.
	if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (surface);
		return nullptr;
	}
	return surface;
}

cairo_surface_t* loadPngFile (const std::string& path)
{
	cairo_surface_t* loaded = cairo_image_surface_create_from_png (path.c_str ());
	if (cairo_surface_status (loaded) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (loaded);
		return nullptr;
	}
	if (cairo_image_surface_get_format (loaded) == CAIRO_FORMAT_ARGB32)
		return loaded;
	// Opaque and grey images become ARGB32 too, so that every bitmap reads alike.
	const int w = cairo_image_surface_get_width (loaded);
	const int h = cairo_image_surface_get_height (loaded);
	cairo_surface_t* converted = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h);
	cairo_t* cr = cairo_create (converted);
	cairo_set_source_surface (cr, loaded, 0, 0);
	cairo_paint (cr);
	cairo_destroy (cr);
	cairo_surface_destroy (loaded);
	// One check is enough for creation and painting, since cairo ignores drawing on a surface
	// already in error and keeps the status.
	if (cairo_surface_status (converted) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (converted);
		return nullptr;
	}
	return converted;
}

cairo_surface_t* loadResourceBitmap (const std::string& name, CCoord& width, CCoord& height)
{
	width = height = 0;
	// Counted before the lookup, so failed loads count as well.
	++registry ().loads[name];
	// A registered name wins over a file and need not pass the name check below.
	if (const RegisteredBitmap* entry = registry ().find (name))
	{
		width = entry->width;
		height = entry->height;
		// The caller gets its own reference, so the bitmap survives the removal of the entry.
		return entry->surface ? cairo_surface_reference (entry->surface) : nullptr;
	}
	if (!vstgui_standin::isValidResourceName (name.c_str ()))
		return nullptr;
	const std::string directory = vstgui_standin::getResourceDirectory ();
	if (directory.empty ())
		return nullptr;
	cairo_surface_t* surface = loadPngFile (directory + "/" + name);
	if (surface)
	{
		width = cairo_image_surface_get_width (surface);
		height = cairo_image_surface_get_height (surface);
	}
	return surface;
}

} // namespace detail

//------------------------------------------------------------------------
CBitmap::CBitmap (const CResourceDescription& desc) : resourceDesc (desc)
{
	detail::countObject (vstgui_standin::ObjectKind::kBitmap, 1);
	if (desc.type == CResourceDescription::kStringType && desc.u.name)
	{
		// The caller's string may not outlive this call, so the description is pointed at the
		// bitmap's own copy.
		resourceName = desc.u.name;
		resourceDesc.u.name = resourceName.c_str ();
		CCoord w = 0, h = 0;
		_cairo_surface* loaded = detail::loadResourceBitmap (resourceName, w, h);
		adopt (loaded, w, h);
	}
	else if (desc.type == CResourceDescription::kStringType)
		resourceDesc.u.name = nullptr;
}

CBitmap::CBitmap (CCoord width, CCoord height)
{
	detail::countObject (vstgui_standin::ObjectKind::kBitmap, 1);
	// The minimum of 0.001 turns a zero or negative side into an empty bitmap, while a side of 0.5
	// gets one pixel and still reports 0.5.
	adopt (detail::createImageSurface (width, height, 0.001), width, height);
}

CBitmap::CBitmap (_cairo_surface* shared, CCoord width, CCoord height)
{
	detail::countObject (vstgui_standin::ObjectKind::kBitmap, 1);
	// Adds a reference, as the destructor destroys one and the other holder keeps its own.
	adopt (shared ? cairo_surface_reference (shared) : nullptr, width, height);
}

CBitmap::~CBitmap ()
{
	if (surface)
		cairo_surface_destroy (surface);
	detail::countObject (vstgui_standin::ObjectKind::kBitmap, -1);
}

// Takes over the reference in s. Meant for construction: a surface already held would not be
// released. With null the size stays 0 by 0.
void CBitmap::adopt (_cairo_surface* s, CCoord w, CCoord h)
{
	surface = s;
	if (surface)
	{
		width = w;
		height = h;
	}
}

void CBitmap::draw (CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
	if (context)
		context->drawBitmap (this, rect, offset, alpha);
}

} // namespace VSTGUI

//------------------------------------------------------------------------
namespace vstgui_standin {

void setResourceDirectory (const std::string& directory)
{
	VSTGUI::detail::resourceDirectoryOverride () = directory;
}

std::string getResourceDirectory ()
{
	const std::string& chosen = VSTGUI::detail::resourceDirectoryOverride ();
	// An empty override means none was chosen, so setting an empty string brings back the module's
	// directory.
	return chosen.empty () ? VSTGUI::detail::defaultResourceDirectory () : chosen;
}

// "/p/A.vst3/Contents/x86_64-linux/A.so" gives "/p/A.vst3/Contents/Resources"; a path of another
// shape gives an empty string.
std::string resourceDirectoryForModule (const std::string& modulePath)
{
	// <bundle>/Contents/<arch>-linux/<module>.so
	const auto fileSlash = modulePath.rfind ('/');
	// Position 0 is refused too, since fileSlash - 1 would wrap round and search the whole path
	// again.
	if (fileSlash == std::string::npos || fileSlash == 0)
		return {};
	const auto archSlash = modulePath.rfind ('/', fileSlash - 1);
	if (archSlash == std::string::npos || archSlash == 0)
		return {};
	const std::string arch = modulePath.substr (archSlash + 1, fileSlash - archSlash - 1);
	const std::string suffix = "-linux";
	// Something must stand before the suffix: "-linux" alone is refused.
	if (arch.size () <= suffix.size () || arch.compare (arch.size () - suffix.size (), suffix.size (), suffix) != 0)
		return {};
	const auto contentsSlash = modulePath.rfind ('/', archSlash - 1);
	if (contentsSlash == std::string::npos)
		return {};
	if (modulePath.substr (contentsSlash + 1, archSlash - contentsSlash - 1) != "Contents")
		return {};
	return modulePath.substr (0, archSlash) + "/Resources";
}

bool isValidResourceName (const char* name)
{
	if (!name || !*name)
		return false;
	const std::string s (name);
	if (s.find ('/') != std::string::npos || s.find ('\\') != std::string::npos ||
	    s.find ("..") != std::string::npos)
		return false;
	// Refuses a bare ".png" and keeps the substr below in range; "a.png", with five characters,
	// passes.
	if (s.size () <= 4)
		return false;
	std::string extension = s.substr (s.size () - 4);
	// The extension matches in either case. The cast is needed because tolower is undefined for
	// negative char values.
	for (auto& c : extension)
		c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
	return extension == ".png";
}

void BitmapRegistry::add (const std::string& name, CCoord width, CCoord height)
{
	cairo_surface_t* surface = VSTGUI::detail::createImageSurface (width, height, 0.001);
	// Registers even when no surface could be made, so the name then loads as empty instead of
	// falling through to a file.
	VSTGUI::detail::registry ().set (name, surface, surface ? width : 0, surface ? height : 0);
}

void BitmapRegistry::add (const std::string& name, CBitmap* bitmap)
{
	if (!bitmap)
	{
		remove (name);
		return;
	}
	// Shares the pixels instead of copying them, so later drawing into the bitmap shows in what is
	// loaded by this name.
	cairo_surface_t* surface = bitmap->getSurface () ? cairo_surface_reference (bitmap->getSurface ()) : nullptr;
	VSTGUI::detail::registry ().set (name, surface, bitmap->getWidth (), bitmap->getHeight ());
}

bool BitmapRegistry::addPngFile (const std::string& name, const std::string& path)
{
	cairo_surface_t* surface = VSTGUI::detail::loadPngFile (path);
	// A failed load leaves an existing entry of that name in place.
	if (!surface)
		return false;
	VSTGUI::detail::registry ().set (name, surface, cairo_image_surface_get_width (surface),
	                                 cairo_image_surface_get_height (surface));
	return true;
}

void BitmapRegistry::remove (const std::string& name) { VSTGUI::detail::registry ().remove (name); }

void BitmapRegistry::clear () { VSTGUI::detail::registry ().clear (); }

int BitmapRegistry::loadCount (const std::string& name)
{
	auto& loads = VSTGUI::detail::registry ().loads;
	// Uses find because indexing would add an entry for a name that was only asked about.
	auto it = loads.find (name);
	return it == loads.end () ? 0 : it->second;
}

void BitmapRegistry::resetLoadCounts () { VSTGUI::detail::registry ().loads.clear (); }

} // namespace vstgui_standin
