// Straight (not premultiplied) RGBA colour, one byte a channel.
#pragma once

#include <cstdint>

namespace VSTGUI {

struct CColor
{
	constexpr CColor (uint8_t red = 255, uint8_t green = 255, uint8_t blue = 255, uint8_t alpha = 255)
	: red (red), green (green), blue (blue), alpha (alpha)
	{
	}

	// Compares all four channels, so two fully transparent colours with different red, green or
	// blue are unequal.
	bool operator== (const CColor& c) const
	{
		return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
	}
	bool operator!= (const CColor& c) const { return !(*this == c); }

	uint8_t red;
	uint8_t green;
	uint8_t blue;
	uint8_t alpha;
};

// Without arguments this gives opaque black, whereas a default CColor is opaque white.
constexpr CColor MakeCColor (uint8_t red = 0, uint8_t green = 0, uint8_t blue = 0, uint8_t alpha = 255)
{
	return CColor (red, green, blue, alpha);
}

// White with alpha 0, hence not equal to a transparent black.
constexpr CColor kTransparentCColor (255, 255, 255, 0);
constexpr CColor kBlackCColor (0, 0, 0, 255);
constexpr CColor kWhiteCColor (255, 255, 255, 255);
constexpr CColor kGreyCColor (127, 127, 127, 255);
constexpr CColor kRedCColor (255, 0, 0, 255);
constexpr CColor kGreenCColor (0, 255, 0, 255);
constexpr CColor kBlueCColor (0, 0, 255, 255);

} // namespace VSTGUI
