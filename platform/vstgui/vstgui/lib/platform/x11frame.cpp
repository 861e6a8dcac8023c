/*
 * Shows a frame inside a host's window on X11. createX11Frame opens a display connection, creates
 * a child of the host's window and hands both to an X11Frame, which owns them until its
 * destructor. Control comes in through handleEvents, which turns the pending X events into mouse,
 * wheel and key calls on the frame, while exposures and invalidRect just grow a dirty rectangle.
 * Once the queue is empty, that rectangle is drawn into the back buffer and copied to the window.
 * Requests that may name a window already gone are made inside an ErrorTrap.
 */
#include "iplatformframe.h"

#include "../cframe.h"
#include "../coffscreencontext.h"
#include "../internal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace VSTGUI {

namespace {

//------------------------------------------------------------------------
// Xlib reports errors to one handler for the whole process, and its default
// handler ends the process. While one of these lives, errors of this
// connection are noted instead; the host's own handler is back afterwards.
class ErrorTrap
{
public:
	explicit ErrorTrap (Display* display) : display (display)
	{
		// Errors arrive asynchronously, so the sync first delivers those of earlier requests to
		// the handler that was installed when they were made.
		XSync (display, False);
		errors () = 0;
		previous = XSetErrorHandler (&note);
	}
	// The sync must come before the old handler returns, or a late error from a trapped request
	// would reach that handler.
	~ErrorTrap ()
	{
		XSync (display, False);
		XSetErrorHandler (previous);
	}
	// Waits for the server to process everything sent so far, so a true result covers requests
	// that returned at once. The count is shared by all traps and restarts at zero with a new one,
	// so ask before opening another.
	bool failed ()
	{
		XSync (display, False);
		return errors () != 0;
	}

private:
	static int& errors ()
	{
		static int count = 0;
		return count;
	}
	static int note (Display*, XErrorEvent*)
	{
		++errors ();
		return 0;
	}

	Display* display;
	int (*previous) (Display*, XErrorEvent*) {nullptr};
};

// Translates the held buttons of an event's state mask. X reports the state from just before the
// event, so a press or release has to add its own button separately.
int32_t buttonsOf (unsigned int state)
{
	int32_t b = 0;
	if (state & Button1Mask)
		b |= kLButton;
	if (state & Button2Mask)
		b |= kMButton;
	if (state & Button3Mask)
		b |= kRButton;
	return b;
}

int32_t modifiersOf (unsigned int state)
{
	int32_t m = 0;
	if (state & ShiftMask)
		m |= kShift;
	if (state & ControlMask)
		m |= kControl;
	if (state & Mod1Mask)
		m |= kAlt;
	return m;
}

unsigned char keyModifiersOf (unsigned int state)
{
	unsigned char m = 0;
	if (state & ShiftMask)
		m |= MODIFIER_SHIFT;
	if (state & Mod1Mask)
		m |= MODIFIER_ALTERNATE;
	if (state & ControlMask)
		m |= MODIFIER_CONTROL;
	return m;
}

unsigned char virtualKeyOf (KeySym sym)
{
	// Relies on both key ranges being consecutive: XK_F3 is XK_F1 + 2 and becomes VKEY_F1 + 2.
	if (sym >= XK_F1 && sym <= XK_F12)
		return static_cast<unsigned char> (VKEY_F1 + (sym - XK_F1));
	if (sym >= XK_KP_0 && sym <= XK_KP_9)
		return static_cast<unsigned char> (VKEY_NUMPAD0 + (sym - XK_KP_0));
	switch (sym)
	{
		case XK_BackSpace: return VKEY_BACK;
		case XK_Tab:
		case XK_ISO_Left_Tab: return VKEY_TAB;
		case XK_Clear: return VKEY_CLEAR;
		case XK_Return: return VKEY_RETURN;
		case XK_Pause: return VKEY_PAUSE;
		case XK_Escape: return VKEY_ESCAPE;
		case XK_space: return VKEY_SPACE;
		case XK_End: return VKEY_END;
		case XK_Home: return VKEY_HOME;
		case XK_Left: return VKEY_LEFT;
		case XK_Up: return VKEY_UP;
		case XK_Right: return VKEY_RIGHT;
		case XK_Down: return VKEY_DOWN;
		case XK_Page_Up: return VKEY_PAGEUP;
		case XK_Page_Down: return VKEY_PAGEDOWN;
		case XK_Select: return VKEY_SELECT;
		case XK_Print: return VKEY_PRINT;
		case XK_KP_Enter: return VKEY_ENTER;
		case XK_Insert: return VKEY_INSERT;
		case XK_Delete: return VKEY_DELETE;
		case XK_Help: return VKEY_HELP;
		case XK_KP_Multiply: return VKEY_MULTIPLY;
		case XK_KP_Add: return VKEY_ADD;
		case XK_KP_Separator: return VKEY_SEPARATOR;
		case XK_KP_Subtract: return VKEY_SUBTRACT;
		case XK_KP_Decimal: return VKEY_DECIMAL;
		case XK_KP_Divide: return VKEY_DIVIDE;
		case XK_Num_Lock: return VKEY_NUMLOCK;
		case XK_Scroll_Lock: return VKEY_SCROLL;
		case XK_Shift_L:
		case XK_Shift_R: return VKEY_SHIFT;
		case XK_Control_L:
		case XK_Control_R: return VKEY_CONTROL;
		case XK_Alt_L:
		case XK_Alt_R: return VKEY_ALT;
		case XK_KP_Equal: return VKEY_EQUALS;
		default: return 0;
	}
}

// The character of a key symbol: Latin-1 symbols are their code points,
// and symbols of the Unicode range carry theirs.
int32_t characterOf (KeySym sym)
{
	// The gap from 0x7F to 0x9F holds control codes, which are not characters to type.
	if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
		return static_cast<int32_t> (sym);
	// For example, 0x010020AC carries the code point 0x20AC, the euro sign.
	if ((sym & 0xFF000000) == 0x01000000)
		return static_cast<int32_t> (sym & 0x00FFFFFF);
	return 0;
}

//------------------------------------------------------------------------
// A child window of the host's window. The frame is drawn into an image of
// its own (only where it changed), then copied to the window.
class X11Frame : public IPlatformFrame
{
public:
	X11Frame (CFrame* frame, Display* display, Window window, Visual* visual, int depth)
	: frame (frame), display (display), window (window), visual (visual), depth (depth)
	{
		const CRect& size = frame->getViewSize ();
		// The usual 24-bit true colour visuals take the image's pixels as
		// they are; other visuals go through cairo's conversion.
		directPixels = visual && visual->c_class == TrueColor && (depth == 24 || depth == 32) &&
		               visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
		// One of two output paths is set up here: a graphics context for raw pixel copies, or a
		// cairo surface on the window. The unused one stays null, which the destructor and setSize
		// test for.
		if (directPixels)
			gc = XCreateGC (display, window, 0, nullptr);
		else
			windowSurface = cairo_xlib_surface_create (display, window, visual, width (size), height (size));
		makeBackBuffer (size);
	}

	~X11Frame () override
	{
		if (backBuffer)
			backBuffer->forget ();
		if (windowSurface)
		{
			// Cairo keeps what it knows of the connection until told it is over.
			cairo_device_t* device = cairo_device_reference (cairo_surface_get_device (windowSurface));
			// The device reference was taken first because the surface may hold the last one. Both
			// must be finished before the display closes, since cairo still uses the connection.
			cairo_surface_destroy (windowSurface);
			if (device)
			{
				cairo_device_finish (device);
				cairo_device_destroy (device);
			}
		}
		{
			// The inner scope ends the trap before XCloseDisplay, because the trap's destructor
			// syncs on the display.
			ErrorTrap trap (display);
			if (gc)
				XFreeGC (display, gc);
			// When the host destroys its own window, this child goes with it and the id is no
			// longer valid.
			if (windowAlive)
				XDestroyWindow (display, window);
		}
		XCloseDisplay (display);
	}

	// Nothing is painted here: the area waits for the next handleEvents, so several changes are
	// drawn in one go.
	void invalidRect (const CRect& rect) override { dirty.unite (rect); }

	void setSize (const CRect& size) override
	{
		{
			ErrorTrap trap (display);
			if (windowAlive)
				XResizeWindow (display, window, width (size), height (size));
		}
		// Cairo does not notice that an X window was resized, so it has to be told.
		if (windowSurface)
			cairo_xlib_surface_set_size (windowSurface, width (size), height (size));
		makeBackBuffer (size);
		dirty = size;
	}

	int getFd () const override { return ConnectionNumber (display); }

	void handleEvents () override
	{
		// The host can destroy the window at any moment, even between reading an event and
		// painting; the resulting errors must not end the process.
		ErrorTrap trap (display);
		while (XPending (display) > 0)
		{
			XEvent event;
			XNextEvent (display, &event);
			dispatch (event);
		}
		// Painting after the whole queue merges a burst of exposures into a single drawing pass.
		paint ();
	}

private:
	// Rounds up so that a fractional edge still gets a pixel: 10.2 becomes 11. The minimum of 1 is
	// there because X refuses windows without width or height.
	static int width (const CRect& r) { return std::max (1, static_cast<int> (std::ceil (r.getWidth ()))); }
	static int height (const CRect& r) { return std::max (1, static_cast<int> (std::ceil (r.getHeight ()))); }

	void makeBackBuffer (const CRect& size)
	{
		if (backBuffer)
			backBuffer->forget ();
		// May be null when the size is beyond the image limit; paint then draws nothing. A new
		// image has no content yet, hence the full dirty area.
		backBuffer = vstgui_standin::createImageContext (width (size), height (size));
		dirty = size;
	}

	void paint ()
	{
		CRect area = dirty;
		area.bound (frame->getViewSize ());
		area.makeIntegral ();
		// Cleared before drawing, so that areas invalidated while the frame draws are kept for the
		// next pass. Dropping the area while unmapped loses nothing, because MapNotify marks the
		// whole frame again.
		dirty = CRect ();
		if (area.isEmpty () || !backBuffer || !windowAlive || !mapped)
			return;
		// With no offset, frame coordinates are image pixels, and the same area serves for drawing
		// and for the copy.
		backBuffer->setOffset (CPoint ());
		backBuffer->setClipRect (area);
		// Wipes the old pixels, which would otherwise show through wherever the frame draws with
		// transparency.
		backBuffer->clearRect (area);
		frame->drawRect (backBuffer, area);
		backBuffer->resetClipRect ();
		backBuffer->endDraw ();

		if (directPixels)
			putPixels (area);
		else if (windowSurface)
		{
			cairo_t* cr = cairo_create (windowSurface);
			cairo_rectangle (cr, area.left, area.top, area.getWidth (), area.getHeight ());
			cairo_clip (cr);
			// Replaces the window's pixels instead of blending the image over what was there.
			cairo_set_operator (cr, CAIRO_OPERATOR_SOURCE);
			cairo_set_source_surface (cr, backBuffer->getBitmap ()->getSurface (), 0, 0);
			cairo_paint (cr);
			cairo_destroy (cr);
			cairo_surface_flush (windowSurface);
		}
		// Sends the buffered requests now; otherwise they could wait until the next call that
		// reads events.
		XFlush (display);
	}

	// Copies the area of the image to the window as it is: 32-bit pixels in
	// this machine's byte order, red, green and blue where the visual wants them.
	void putPixels (const CRect& area)
	{
		cairo_surface_t* image = backBuffer->getBitmap ()->getSurface ();
		const int w = cairo_image_surface_get_width (image);
		const int h = cairo_image_surface_get_height (image);
		// The XImage borrows the surface's memory, with the surface's stride as its row length, so
		// no pixels are copied on this side.
		XImage* x = XCreateImage (display, visual, static_cast<unsigned> (depth), ZPixmap, 0,
		                          reinterpret_cast<char*> (cairo_image_surface_get_data (image)),
		                          static_cast<unsigned> (w), static_cast<unsigned> (h), 32,
		                          cairo_image_surface_get_stride (image));
		if (!x)
			return;
		const uint16_t probe = 1;
		// XCreateImage assumes the server's byte order. Setting this machine's order lets Xlib
		// swap bytes when the two differ. The probe's first byte is 1 on a little-endian machine.
		x->byte_order = *reinterpret_cast<const uint8_t*> (&probe) ? LSBFirst : MSBFirst;
		x->bitmap_bit_order = x->byte_order;
		// Clamped to the image, so that XPutImage does not read outside its pixels.
		const int left = std::max (0, static_cast<int> (area.left));
		const int top = std::max (0, static_cast<int> (area.top));
		const int right = std::min (w, static_cast<int> (area.right));
		const int bottom = std::min (h, static_cast<int> (area.bottom));
		if (right > left && bottom > top)
			XPutImage (display, window, gc, x, left, top, left, top, static_cast<unsigned> (right - left),
			           static_cast<unsigned> (bottom - top));
		// The pixels belong to the image surface, not to the XImage.
		x->data = nullptr;
		XDestroyImage (x);
	}

	void dispatch (XEvent& event)
	{
		if (event.xany.window != window)
			return;
		switch (event.type)
		{
			case Expose:
				// X gives a position and a size, the rectangle wants edges: 30 by 40 at (10, 20)
				// becomes 10, 20, 40, 60.
				dirty.unite (CRect (event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
				                    event.xexpose.y + event.xexpose.height));
				break;
			case MapNotify:
				mapped = true;
				dirty = frame->getViewSize ();
				break;
			case UnmapNotify: mapped = false; break;
			// From here on paint, setSize and the destructor leave the window alone.
			case DestroyNotify: windowAlive = false; break;
			case ButtonPress: buttonPress (event.xbutton); break;
			case ButtonRelease: buttonRelease (event.xbutton); break;
			case MotionNotify:
			{
				// Only the latest of the pending moves matters.
				XEvent next;
				while (XCheckTypedWindowEvent (display, window, MotionNotify, &next))
					event = next;
				CPoint where (event.xmotion.x, event.xmotion.y);
				frame->onMouseMoved (where, buttonsOf (event.xmotion.state) | modifiersOf (event.xmotion.state));
				break;
			}
			case LeaveNotify:
			{
				CPoint where (event.xcrossing.x, event.xcrossing.y);
				frame->onMouseExited (where, modifiersOf (event.xcrossing.state));
				break;
			}
			case KeyPress:
			case KeyRelease: key (event.xkey); break;
			default: break;
		}
	}

	// Handles wheel turns and real presses, since X reports the wheel as buttons 4 to 7. A double
	// click needs the same button under 400 ms and under 5 pixels away on both axes: 300 ms and 4
	// pixels count, 400 ms do not.
	void buttonPress (XButtonEvent& e)
	{
		CPoint where (e.x, e.y);
		const int32_t modifiers = modifiersOf (e.state);
		if (e.button >= 4 && e.button <= 7)
		{
			// Buttons 4 and 5 are the vertical axis, 6 and 7 the horizontal one; 4 and 7 give +1,
			// 5 and 6 give -1. Returning early keeps wheel turns out of the double-click record.
			const CMouseWheelAxis axis = e.button <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
			const float distance = (e.button == 4 || e.button == 7) ? 1.f : -1.f;
			frame->onWheel (where, axis, distance, modifiers);
			return;
		}
		int32_t button = e.button == 1 ? kLButton : e.button == 2 ? kMButton : e.button == 3 ? kRButton : 0;
		if (!button)
			return;
		// A second press of the same button, soon and close by, is a double click.
		if (button == lastButton && e.time - lastPressTime < 400 && std::abs (e.x - lastPress.x) < 5 &&
		    std::abs (e.y - lastPress.y) < 5)
			button |= kDoubleClick;
		lastButton = button & CButtonState::kButtonMask;
		lastPressTime = e.time;
		// Stored before the frame is called, because onMouseDown takes the point by reference and
		// may change it.
		lastPress = where;
		// Remembered so that the X input focus is requested just when this press gives the focus
		// to a different view.
		CView* focusBefore = frame->getFocusView ();
		frame->onMouseDown (where, button | modifiers);
		// Keys reach the window only when it has the input focus.
		if (frame->getFocusView () && frame->getFocusView () != focusBefore)
			XSetInputFocus (display, window, RevertToParent, e.time);
	}

	void buttonRelease (XButtonEvent& e)
	{
		const int32_t button = e.button == 1 ? kLButton : e.button == 2 ? kMButton : e.button == 3 ? kRButton : 0;
		// Wheel buttons send releases too; they end here because the press already did the work.
		if (!button)
			return;
		CPoint where (e.x, e.y);
		frame->onMouseUp (where, button | modifiersOf (e.state));
	}

	void key (XKeyEvent& e)
	{
		char text[8] = {};
		KeySym sym = NoSymbol;
		// Applies Shift and the lock keys, so Shift with the A key yields the symbol for a capital
		// A.
		XLookupString (&e, text, sizeof text, &sym, nullptr);
		VstKeyCode code {};
		// A virtual key takes precedence over a character: the space bar arrives as VKEY_SPACE
		// with no character set.
		code.virt = virtualKeyOf (sym);
		if (!code.virt)
			code.character = characterOf (sym);
		code.modifier = keyModifiersOf (e.state);
		// Symbols with neither meaning, such as dead keys, are not passed on.
		if (!code.virt && !code.character)
			return;
		if (e.type == KeyPress)
			frame->onKeyDown (code);
		else
			frame->onKeyUp (code);
	}

	CFrame* frame;
	Display* display;
	Window window;
	Visual* visual;
	int depth;
	bool directPixels {false};
	GC gc {nullptr};
	cairo_surface_t* windowSurface {nullptr};
	// Holds one reference, given back on resize and in the destructor.
	COffscreenContext* backBuffer {nullptr};
	// In frame coordinates; what the next paint has to redraw.
	CRect dirty;
	bool windowAlive {true};
	// Starts false, so nothing is painted before the first MapNotify.
	bool mapped {false};
	int32_t lastButton {0};
	Time lastPressTime {0};
	CPoint lastPress;
};

} // namespace

// Returns null on failure with the connection closed again. On success the connection and the
// window belong to the returned object, while the frame is merely borrowed.
std::unique_ptr<IPlatformFrame> createX11Frame (CFrame* frame, unsigned long parent)
{
	if (!frame || parent == 0)
		return nullptr;
	// The display named by the environment, as every X client finds it.
	Display* display = XOpenDisplay (nullptr);
	if (!display)
		return nullptr;
	Window window = 0;
	XWindowAttributes parentAttributes {};
	{
		ErrorTrap trap (display);
		const Status known = XGetWindowAttributes (display, parent, &parentAttributes);
		if (known && !trap.failed ())
		{
			const CRect& size = frame->getViewSize ();
			XSetWindowAttributes attributes {};
			// StructureNotifyMask brings the map, unmap and destroy events that keep mapped and
			// windowAlive current.
			attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
			                        LeaveWindowMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
			// Without a background the server does not fill exposed areas first, which avoids
			// flicker before the paint.
			attributes.background_pixmap = None;
			attributes.border_pixel = 0;
			// Depth and visual are copied from the parent, which is why the parent's attributes
			// can describe this window to X11Frame below.
			window = XCreateWindow (display, parent, 0, 0, std::max (1, int (std::ceil (size.getWidth ()))),
			                        std::max (1, int (std::ceil (size.getHeight ()))), 0, CopyFromParent,
			                        InputOutput, CopyFromParent, CWEventMask | CWBackPixmap | CWBorderPixel,
			                        &attributes);
			XMapWindow (display, window);
			// XCreateWindow returns an id without waiting for the server, so a refusal shows up
			// only after this sync.
			if (trap.failed ())
				window = 0;
		}
	}
	if (!window)
	{
		XCloseDisplay (display);
		return nullptr;
	}
	std::unique_ptr<IPlatformFrame> result;
	{
		ErrorTrap trap (display);
		result = std::make_unique<X11Frame> (frame, display, window, parentAttributes.visual, parentAttributes.depth);
	}
	return result;
}

} // namespace VSTGUI
