#pragma once

#include <cstdint>

struct _XDisplay;

// Xlib's error handler is one per process and, by default, ends the program.
// The x11 back-end installs one handler for all its connections: errors on a
// trapped connection are counted instead (a window of another client that
// went away while we answered it, a shared-memory segment the server cannot
// attach), a focus request that lost its race with the window manager and
// a request on a window that no longer exists (another client may destroy
// any window, ours too, between our requests) are dropped, and every other
// error goes to the handler installed before.
//   platform::x11errors::Trap(display); ...; if (platform::x11errors::Count(display) != before) ...
namespace platform::x11errors {

// Installs the handler on first use. Any thread.
void Install();
void Trap(_XDisplay* display);
// Before the connection closes, so that a new one at the same address starts
// untrapped.
void Untrap(_XDisplay* display);
// Errors seen on a trapped connection so far; read after a round trip
// (XSync) to include the answers to the requests made before it.
uint64_t Count(_XDisplay* display);

}  // namespace platform::x11errors
