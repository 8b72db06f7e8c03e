#pragma once

#include <cstdint>

namespace libvint {

class IWindow;

// What a video driver learns of the window it draws into.
struct SVideoDriverWindow {
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  // The platform window's id, which the driver keeps to present into.
  uintptr_t nativeHandle = 0;
};

// Fills `out` for the window; false when the window cannot answer (it has no
// native side). The window core supplies it, so that the drivers need nothing
// of the window's own classes.
using TVideoDriverWindowQuery = bool (*)(IWindow* window, SVideoDriverWindow* out);

// Installs the query every driver asks; null removes it. Set once on the main
// thread before the first driver is initialised; any thread may then ask.
void TndSetVideoDriverWindowQuery(TVideoDriverWindowQuery query);

// False for a null window, when no query is installed, or when the query fails.
bool TndQueryVideoDriverWindow(IWindow* window, SVideoDriverWindow* out);

}  // namespace libvint
