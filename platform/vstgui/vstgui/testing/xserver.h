// A virtual X server (Xvfb) of a test's own, for frames embedded into X11
// windows.
#pragma once

#include <string>
#include <sys/types.h>

typedef struct _XDisplay Display;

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

private:
	pid_t server {0};
	std::string displayName;
	Display* connection {nullptr};
};

} // namespace vstgui_standin
