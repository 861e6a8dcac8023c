/*
 * Starts a private Xvfb process, learns its display number through a pipe and opens an Xlib
 * connection that the window, pixel and event methods share. If a start-up step fails, the
 * connection stays null and those methods return 0, 0xFFFFFFFF or nothing. Events are sent from
 * this connection, while pumpUntil lets the frame handle what has arrived on its side.
 */
#include "xserver.h"

#include "../vstgui.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vstgui_standin {

namespace {
const char* const kServer = "/usr/bin/Xvfb";
}

VirtualXServer::VirtualXServer ()
{
	if (access (kServer, X_OK) != 0)
		return;
	// The server picks a free display and tells its number through a pipe.
	int channel[2];
	if (pipe (channel) != 0)
		return;
	char* const argv[] = {const_cast<char*> ("Xvfb"),  const_cast<char*> ("-displayfd"),
	                      const_cast<char*> ("3"),     const_cast<char*> ("-nolisten"),
	                      const_cast<char*> ("tcp"),   const_cast<char*> ("-screen"),
	                      const_cast<char*> ("0"),     const_cast<char*> ("640x480x24"),
	                      nullptr};
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init (&actions);
	posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
	// The read end must be closed before the dup2. If pipe gave 3 and 4, this closes 3 and then 4
	// is copied onto it; in reverse order the close would take away the descriptor named by
	// -displayfd.
	posix_spawn_file_actions_addclose (&actions, channel[0]);
	posix_spawn_file_actions_adddup2 (&actions, channel[1], 3);
	if (posix_spawn (&server, kServer, &actions, nullptr, argv, environ) != 0)
		server = 0;
	posix_spawn_file_actions_destroy (&actions);
	// With the parent's copy of the write end closed, read reports end of file if the server exits
	// early, instead of waiting for the timeout.
	close (channel[1]);
	std::string number;
	pollfd ready {channel[0], POLLIN, 0};
	// The 5 seconds apply to each byte, not to the whole number. For "99\n" the loop collects two
	// digits and stops at the newline.
	while (server > 0 && poll (&ready, 1, 5000) > 0)
	{
		char c = 0;
		if (read (channel[0], &c, 1) != 1 || c == '\n')
			break;
		number += c;
	}
	close (channel[0]);
	if (number.empty ())
		return;
	displayName = ":" + number;
	connection = XOpenDisplay (displayName.c_str ());
	if (connection)
		setenv ("DISPLAY", displayName.c_str (), 1);
}

VirtualXServer::~VirtualXServer ()
{
	if (connection)
	{
		// Closing the connection talks to the server, so it comes before the kill.
		XCloseDisplay (connection);
		unsetenv ("DISPLAY");
	}
	if (server > 0)
	{
		kill (server, SIGTERM);
		waitpid (server, nullptr, 0);
	}
}

unsigned long VirtualXServer::createParentWindow (int width, int height) const
{
	if (!connection)
		return 0;
	const Window w = XCreateSimpleWindow (connection, DefaultRootWindow (connection), 0, 0, width, height, 0, 0, 0);
	XMapWindow (connection, w);
	// Waits until the server has processed the requests, so the id can be used from another
	// connection.
	XSync (connection, False);
	return w;
}

unsigned long VirtualXServer::onlyChild (unsigned long parent) const
{
	if (!connection)
		return 0;
	Window root = 0, up = 0, *children = nullptr;
	unsigned int count = 0;
	Window found = 0;
	if (XQueryTree (connection, parent, &root, &up, &children, &count) && count == 1)
		found = children[0];
	if (children)
		XFree (children);
	return found;
}

unsigned long VirtualXServer::pixel (unsigned long window, int x, int y) const
{
	if (!connection)
		return 0xFFFFFFFF;
	XImage* image = XGetImage (connection, window, x, y, 1, 1, AllPlanes, ZPixmap);
	if (!image)
		return 0xFFFFFFFF;
	// Keeps 24 bits, so white gives 0xFFFFFF and stays distinct from the failure value.
	const unsigned long p = XGetPixel (image, 0, 0) & 0xFFFFFF;
	XDestroyImage (image);
	return p;
}

void VirtualXServer::sendButton (unsigned long window, bool press, int x, int y, unsigned int button,
                                 unsigned int state)
{
	if (!connection)
		return;
	XEvent e {};
	e.type = press ? ButtonPress : ButtonRelease;
	e.xbutton.window = window;
	e.xbutton.x = x;
	e.xbutton.y = y;
	e.xbutton.button = button;
	e.xbutton.state = state;
	e.xbutton.time = ++eventTime * 1000;
	// Without propagation, only clients that selected this mask on the window itself receive the
	// event.
	XSendEvent (connection, window, False, press ? ButtonPressMask : ButtonReleaseMask, &e);
	XFlush (connection);
}

void VirtualXServer::sendMotion (unsigned long window, int x, int y, unsigned int state) const
{
	if (!connection)
		return;
	XEvent e {};
	e.type = MotionNotify;
	e.xmotion.window = window;
	e.xmotion.x = x;
	e.xmotion.y = y;
	e.xmotion.state = state;
	XSendEvent (connection, window, False, PointerMotionMask, &e);
	XFlush (connection);
}

bool pumpUntil (VSTGUI::CFrame* frame, const std::function<bool ()>& done)
{
	for (int i = 0; i < 200; ++i)
	{
		// Events are handled before done is tested, so even a condition that already holds gets
		// one round.
		frame->handlePlatformEvents ();
		if (done ())
			return true;
		std::this_thread::sleep_for (std::chrono::milliseconds (10));
	}
	return false;
}

} // namespace vstgui_standin
