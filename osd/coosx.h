// Operating-system glue: the few services that the runtime library takes
// from the desktop's frameworks. The functions keep the names of the desktop
// services they stand for; on Linux each does the corresponding Linux thing,
// described with each function.
#pragma once

extern "C" {

// The main screen's resolution in dots per inch: 72 times the screen's
// scale. The library is not tied to a display server, so the scale is 1
// and the result 72.
double osx_main_screen_dpi();

// Autorelease pools: a per-thread stack of scopes that own the text the glue
// hands out. osx_alloc_pool pushes a new pool on the calling thread's stack
// and returns its handle. osx_free_pool frees the pool and every pool made
// after it on that thread (those above it on the stack), with all the text
// they own. A handle that is not on the calling thread's stack (null, or a
// pool of another thread) is left alone. Text handed out while the thread
// has no pool lives until the library is unloaded.
void* osx_alloc_pool();
void osx_free_pool(void* pool);

// Finds the named folder inside the application-support folder and creates
// it, with any missing parent, when missing.
//   user domain (localDomain 0): $XDG_CONFIG_HOME when it is an absolute
//       path, otherwise ~/.config ($HOME, or the home directory of the
//       user's password entry when HOME is unset or not absolute); new
//       folders get mode 0700;
//   local domain (localDomain != 0): the first absolute entry of
//       $XDG_CONFIG_DIRS, /etc/xdg by default; new folders get mode 0755.
// folder is a relative path below that folder: a null, empty or absolute
// name, or one with a ".." component, is refused. Returns 1 when the folder
// exists afterwards, else 0. When the domain's folder was found and path is
// not null, *path receives the folder's text with "/" appended, owned by
// the calling thread's current pool. A failure prints its reason on
// standard output.
int osx_get_application_support_path(const char** path, const char* folder, int localDomain);

// Thread priority in [0, 1], mapped onto the calling thread's nice value:
// priority = 0.5 - nice / 40, so nice 0 is 0.5, nice -20 is 1.0 and nice 19
// is 0.025. Setting rounds to the nearest nice value and returns true when
// the kernel accepted it (raising the priority above the current one needs
// privileges). A priority that is not a number is refused; others are
// clamped to [0, 1].
double osx_thread_priority();
bool osx_set_thread_priority(double priority);

} // extern "C"
