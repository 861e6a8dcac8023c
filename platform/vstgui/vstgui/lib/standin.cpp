/*
 * Renders views into memory images and reads the results back, without a window. A view is drawn
 * through an offscreen context, either on a new image or on pixels supplied by the caller, and the
 * result can be sampled, compared or written as PNG.
 */
#include "../standin.h"
#include "internal.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vstgui_standin {

// The caller owns the returned context and releases it with forget. Null when the image cannot be
// made, for instance with a side below 1.
COffscreenContext* createImageContext (CCoord width, CCoord height)
{
	cairo_surface_t* surface = VSTGUI::detail::createImageSurface (width, height);
	if (!surface)
		return nullptr;
	COffscreenContext* context = VSTGUI::createImageContextFor (surface);
	cairo_surface_destroy (surface);
	return context;
}

// Returns the colour with alpha divided out again, since ARGB32 stores premultiplied channels.
// Outside the image, or without one, the answer is transparent black, the same as for a fully
// transparent pixel.
CColor pixelAt (const CBitmap* bitmap, int x, int y)
{
	if (!bitmap || !bitmap->getSurface ())
		return CColor (0, 0, 0, 0);
	cairo_surface_t* surface = bitmap->getSurface ();
	// Finishes pending drawing before the memory is read directly.
	cairo_surface_flush (surface);
	const int w = cairo_image_surface_get_width (surface);
	const int h = cairo_image_surface_get_height (surface);
	if (x < 0 || y < 0 || x >= w || y >= h || cairo_image_surface_get_format (surface) != CAIRO_FORMAT_ARGB32)
		return CColor (0, 0, 0, 0);
	const unsigned char* data = cairo_image_surface_get_data (surface);
	const int stride = cairo_image_surface_get_stride (surface);
	const uint32_t argb = *reinterpret_cast<const uint32_t*> (data + y * stride + x * 4);
	const uint32_t a = argb >> 24;
	// Also keeps the division below from dividing by zero.
	if (a == 0)
		return CColor (0, 0, 0, 0);
	auto channel = [a] (uint32_t premultiplied) {
		// Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
		// The cap at 255 covers channels stored larger than their alpha.
		return static_cast<uint8_t> (std::min<uint32_t> (255, (premultiplied * 255 + a / 2) / a));
	};
	return CColor (channel ((argb >> 16) & 0xFF), channel ((argb >> 8) & 0xFF), channel (argb & 0xFF),
	               static_cast<uint8_t> (a));
}

CColor pixelAt (const COffscreenContext* context, int x, int y)
{
	return context ? pixelAt (context->getBitmap (), x, y) : CColor (0, 0, 0, 0);
}

// The tolerance is inclusive and applies per channel: 100 and 103 are near with 3, but not with 2.
bool near (const CColor& a, const CColor& b, int tolerance)
{
	return std::abs (a.red - b.red) <= tolerance && std::abs (a.green - b.green) <= tolerance &&
	       std::abs (a.blue - b.blue) <= tolerance && std::abs (a.alpha - b.alpha) <= tolerance;
}

bool writePng (const CBitmap* bitmap, const std::string& path)
{
	if (!bitmap || !bitmap->getSurface ())
		return false;
	cairo_surface_flush (bitmap->getSurface ());
	return cairo_surface_write_to_png (bitmap->getSurface (), path.c_str ()) == CAIRO_STATUS_SUCCESS;
}

bool writePng (const COffscreenContext* context, const std::string& path)
{
	return context && writePng (context->getBitmap (), path);
}

namespace {
void drawWhole (CView* view, VSTGUI::CDrawContext* context)
{
	const VSTGUI::CRect size = view->getViewSize ();
	// Moves the view's top-left corner to the image's origin: a view at (30, 40) gets the offset
	// (-30, -40).
	context->setOffset (VSTGUI::CPoint (-size.left, -size.top));
	context->beginDraw ();
	view->drawRect (context, size);
	context->endDraw ();
}
} // namespace

// The image size is independent of the view's: nothing is scaled, and a smaller image cuts the
// view off. The caller owns the result.
COffscreenContext* renderView (CView* view, CCoord width, CCoord height)
{
	if (!view)
		return nullptr;
	COffscreenContext* context = createImageContext (width, height);
	if (context)
		drawWhole (view, context);
	return context;
}

// Draws into the caller's memory as premultiplied ARGB32. The stride is in bytes, so a width of
// 100 needs at least 400. The side limit is tested first, which keeps width * 4 from overflowing.
bool renderInto (CView* view, uint32_t* pixels, int32_t width, int32_t height, int32_t stride)
{
	if (!view || !pixels || width < 1 || height < 1 || width > VSTGUI::detail::kMaxImageSide ||
	    height > VSTGUI::detail::kMaxImageSide || stride < width * 4 || stride % 4 != 0)
		return false;
	// Clears row by row, leaving any padding beyond the width untouched.
	for (int32_t row = 0; row < height; ++row)
		std::memset (reinterpret_cast<unsigned char*> (pixels) + static_cast<size_t> (row) * stride, 0,
		             static_cast<size_t> (width) * 4);
	cairo_surface_t* surface = cairo_image_surface_create_for_data (
	    reinterpret_cast<unsigned char*> (pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
	COffscreenContext* context = VSTGUI::createImageContextFor (surface);
	cairo_surface_destroy (surface);
	if (!context)
		return false;
	drawWhole (view, context);
	context->forget ();
	return true;
}

} // namespace vstgui_standin
