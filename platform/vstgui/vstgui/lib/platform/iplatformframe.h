// The native side of a frame: a window that shows it and feeds it events.
#pragma once

#include "../crect.h"
#include <memory>

namespace VSTGUI {

class CFrame;

class IPlatformFrame
{
public:
	virtual ~IPlatformFrame () = default;
	// The frame changed what it shows in rect (frame coordinates).
	virtual void invalidRect (const CRect& rect) = 0;
	virtual void setSize (const CRect& size) = 0;
	// The descriptor to watch for native events, or -1.
	virtual int getFd () const = 0;
	// Dispatches what is pending, then paints what is invalid.
	virtual void handleEvents () = 0;
};

// An X11 child window of the given parent window id; null when there is no
// display to reach or the parent is not a window there.
std::unique_ptr<IPlatformFrame> createX11Frame (CFrame* frame, unsigned long parentWindow);

} // namespace VSTGUI
