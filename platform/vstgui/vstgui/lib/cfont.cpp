/*
 * Holds font descriptions and turns them into cairo faces on demand. A description carries just
 * name, size and style; fontFace() looks up family, bold and italic in a shared cache, which asks
 * fontconfig on a miss and falls back to cairo's own choice. Beside this sit a replaceable text
 * width function and a cleaner that makes text valid UTF-8. The cache and the width function are
 * statics built on first use.
 */
#include "cfont.h"
#include "internal.h"
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <map>
#include <new>
#include <tuple>

namespace VSTGUI {

//------------------------------------------------------------------------
CFontDesc::CFontDesc (UTF8StringPtr name, const CCoord& size, const int32_t style)
: name (name ? name : ""), size (size), style (style)
{
	detail::countObject (vstgui_standin::ObjectKind::kFont, 1);
}

CFontDesc::CFontDesc (const CFontDesc& font)
: CBaseObject (font), name (font.name), size (font.size), style (font.style)
{
	detail::countObject (vstgui_standin::ObjectKind::kFont, 1);
}

CFontDesc::~CFontDesc () { detail::countObject (vstgui_standin::ObjectKind::kFont, -1); }

// Assignment makes no new object, so the font count stays as it is, while the copy constructor
// adds one.
CFontDesc& CFontDesc::operator= (const CFontDesc& font)
{
	name = font.name;
	size = font.size;
	style = font.style;
	return *this;
}

// A null name is stored as the empty string, since std::string must not be given null.
void CFontDesc::setName (UTF8StringPtr newName) { name = newName ? newName : ""; }

namespace {
// Built in static storage and never destroyed, so that no static destructor
// can free it while a context still holds it, and nothing of it is left on
// the heap when the module is unloaded (its short name needs no allocation).
alignas (CFontDesc) unsigned char systemFontStorage[sizeof (CFontDesc)];
// Its destructor never runs, so this font stays in the font count for the whole run.
CFontRef makeSystemFont () { return new (systemFontStorage) CFontDesc ("sans-serif", 12, kNormalFace); }
} // namespace

const CFontRef kSystemFont = makeSystemFont ();

//------------------------------------------------------------------------
namespace detail {
namespace {

// Holds what selects a face and no more: a 12 pixel bold font and a 30 pixel bold underlined one
// of the same family share one entry.
struct FaceKey
{
	std::string family;
	bool bold;
	bool italic;
	bool operator< (const FaceKey& o) const
	{
		// std::map needs a strict order over all three fields; leaving one out would merge
		// different faces.
		return std::tie (family, bold, italic) < std::tie (o.family, o.bold, o.italic);
	}
};

// The family is the one fontconfig matched, which may differ from the one asked for.
struct ResolvedFace
{
	cairo_font_face_t* face {nullptr};
	std::string family;
};

// Faces live as long as the cache, which lives to the end of the run.
class FaceCache
{
public:
	~FaceCache ()
	{
		for (auto& entry : faces)
			cairo_font_face_destroy (entry.second.face);
	}

	// The reference stays valid while the cache lives: map nodes don't move on insertion and no
	// entry is erased.
	const ResolvedFace& get (const CFontDesc& font)
	{
		FaceKey key {font.getName (), (font.getStyle () & kBoldFace) != 0,
		             (font.getStyle () & kItalicFace) != 0};
		// Done before the lookup, so an unnamed font shares the entry of "sans-serif".
		if (key.family.empty ())
			key.family = "sans-serif";
		auto it = faces.find (key);
		if (it != faces.end ())
			return it->second;
		// A fallback is stored like a match, so fontconfig is asked once per key.
		return faces.emplace (key, resolve (key)).first->second;
	}

private:
	static ResolvedFace resolve (const FaceKey& key)
	{
		ResolvedFace result;
		FcPattern* pattern = FcPatternCreate ();
		if (pattern)
		{
			FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (key.family.c_str ()));
			FcPatternAddInteger (pattern, FC_WEIGHT, key.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
			FcPatternAddInteger (pattern, FC_SLANT, key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
			// Configuration rules and defaults must both be applied before FcFontMatch.
			FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
			FcDefaultSubstitute (pattern);
			FcResult status = FcResultNoMatch;
			FcPattern* match = FcFontMatch (nullptr, pattern, &status);
			if (match)
			{
				// The string belongs to the match, so it is copied before the pattern is
				// destroyed.
				FcChar8* family = nullptr;
				if (FcPatternGetString (match, FC_FAMILY, 0, &family) == FcResultMatch && family)
					result.family = reinterpret_cast<const char*> (family);
				result.face = cairo_ft_font_face_create_for_pattern (match);
				FcPatternDestroy (match);
			}
			FcPatternDestroy (pattern);
		}
		// cairo reports failure through an error object, not null, so the status has to be tested
		// too.
		if (!result.face || cairo_font_face_status (result.face) != CAIRO_STATUS_SUCCESS)
		{
			if (result.face)
				cairo_font_face_destroy (result.face);
			// Without fontconfig's answer, cairo's own choice for the family.
			result.face = cairo_toy_font_face_create (
			    key.family.c_str (), key.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
			    key.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
			result.family = key.family;
		}
		return result;
	}

	std::map<FaceKey, ResolvedFace> faces;
};

FaceCache& faceCache ()
{
	static FaceCache cache;
	return cache;
}

// The one slot that setting, resetting and reading the override share.
vstgui_standin::TextWidthFunction& widthOverride ()
{
	static vstgui_standin::TextWidthFunction function;
	return function;
}

} // namespace

cairo_font_face_t* fontFace (const CFontDesc& font) { return faceCache ().get (font).face; }

// Null means no override is set and the text has to be measured for real.
const vstgui_standin::TextWidthFunction* textWidthOverride ()
{
	auto& function = widthOverride ();
	return function ? &function : nullptr;
}

// Copies well-formed sequences and puts one replacement for each broken one. For E2 82 41 the
// third byte is no continuation, so E2 82 becomes one replacement and 41 is then read as "A".
std::string sanitizeUtf8 (const char* text)
{
	static const char replacement[] = "\xEF\xBF\xBD";
	std::string out;
	if (!text)
		return out;
	const auto* s = reinterpret_cast<const unsigned char*> (text);
	while (*s)
	{
		const unsigned char c = *s;
		int length = 0;
		uint32_t codePoint = 0;
		if (c < 0x80)
		{
			out += static_cast<char> (c);
			++s;
			continue;
		}
		// C0 and C1 could only start overlong forms, and F5 upwards lies beyond Unicode. These and
		// stray continuation bytes keep length 0 and count as invalid.
		if (c >= 0xC2 && c <= 0xDF)
		{
			length = 2;
			codePoint = c & 0x1F;
		}
		else if (c >= 0xE0 && c <= 0xEF)
		{
			length = 3;
			codePoint = c & 0x0F;
		}
		else if (c >= 0xF0 && c <= 0xF4)
		{
			length = 4;
			codePoint = c & 0x07;
		}
		bool valid = length > 0;
		int i = 1;
		for (; valid && i < length; ++i)
		{
			// The terminating zero fails this test too, so a sequence cut short never reads past
			// the end. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
			if ((s[i] & 0xC0) != 0x80)
				valid = false;
			else
				codePoint = (codePoint << 6) | (s[i] & 0x3F);
		}
		if (valid)
		{
			// No overlong forms, no surrogates, nothing beyond U+10FFFF.
			const uint32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
			// E0 80 80 decodes to 0, below 0x800, and ED A0 80 to 0xD800, a surrogate; both are
			// refused.
			if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
				valid = false;
		}
		if (valid)
		{
			out.append (reinterpret_cast<const char*> (s), static_cast<size_t> (length));
			s += length;
		}
		else
		{
			out += replacement;
			// Skip the lead byte and the continuation bytes that followed it.
			++s;
			// With length 0 the loop doesn't run, so each stray byte gets its own replacement.
			for (int k = 1; k < std::max (length, 1) && (*s & 0xC0) == 0x80; ++k)
				++s;
		}
	}
	return out;
}

} // namespace detail
} // namespace VSTGUI

//------------------------------------------------------------------------
void vstgui_standin::setTextMetricsOverride (TextWidthFunction function)
{
	// An empty function has the same effect as a reset.
	VSTGUI::detail::widthOverride () = std::move (function);
}

void vstgui_standin::resetTextMetricsOverride () { VSTGUI::detail::widthOverride () = nullptr; }

std::string vstgui_standin::resolvedFontFamily (const CFontDesc& font)
{
	return VSTGUI::detail::faceCache ().get (font).family;
}
