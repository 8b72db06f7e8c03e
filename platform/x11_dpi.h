#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The DPI an X server asks its clients to draw at: the "Xft.dpi" resource
// that desktops set in the server's resource database (`resources`, the
// RESOURCE_MANAGER text, may be empty), else the one the screen's size in
// pixels and millimetres gives, else 96. Values outside 48-960 are taken
// for mistakes and passed over.
//   uint32_t dpi = platform::X11Dpi(XResourceManagerString(d), DisplayWidth(d, 0), DisplayWidthMM(d, 0));
uint32_t X11Dpi(std::string_view resources, int32_t screenWidthPixels, int32_t screenWidthMm);

}  // namespace platform
