// A virtual X server (Xvfb) of a test's own, for frames embedded into X11
// windows.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

typedef struct _XDisplay Display;

namespace VSTGUI {
class CFrame;
}

namespace vstgui_standin {

class VirtualXServer
{
public:
	// Starts Xvfb on a free display and points DISPLAY at it; available ()
	// tells whether that worked (false without Xvfb).
	VirtualXServer ();
	// Stops the server it started, and clears DISPLAY.
	~VirtualXServer ();
	VirtualXServer (const VirtualXServer&) = delete;
	VirtualXServer& operator= (const VirtualXServer&) = delete;

	bool available () const { return connection != nullptr; }
	// ":N"
	const std::string& name () const { return displayName; }
	// A connection of the test's own, for making parent windows and looking
	// at them.
	Display* display () const { return connection; }
	// A mapped top-level window to embed into.
	unsigned long createParentWindow (int width, int height) const;
	// The one child window of parent (a frame's window), or 0 when it has
	// none or more than one.
	unsigned long onlyChild (unsigned long parent) const;
	// A pixel of a window as 0xRRGGBB; 0xFFFFFFFF when it cannot be read.
	unsigned long pixel (unsigned long window, int x, int y) const;
	// Sends window a press or a release of an X button (Button1 to Button7)
	// with the state of the buttons and modifiers held, and flushes it.
	// Every press and release is a second later than the one before, so
	// that none is taken for a double click.
	void sendButton (unsigned long window, bool press, int x, int y, unsigned int button, unsigned int state);
	// Sends window a pointer motion with the state held, and flushes it.
	void sendMotion (unsigned long window, int x, int y, unsigned int state) const;

private:
	pid_t server {0};
	std::string displayName;
	Display* connection {nullptr};
	unsigned long eventTime {0};
};

// Hands a frame in a window its X events until done () holds, for at most
// 2 seconds; whether it came to hold.
bool pumpUntil (VSTGUI::CFrame* frame, const std::function<bool ()>& done);

} // namespace vstgui_standin
