#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The program's icon resources by id: the pictures a window of the program
// shows for itself (the window class's icon id names one). The program
// registers them at start-up; the window system reads them on any thread.
namespace platform {

// Straight-alpha RGBA rows, top row first.
struct SIconImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};

// Adds or replaces the icon of the id; a picture whose size and pixels
// disagree is refused (false).
bool RegisterIconResource(uint16_t id, SIconImage image);
// The icon of the id; none when it was never registered.
std::optional<SIconImage> FindIconResource(uint16_t id);
void RemoveIconResources();

}  // namespace platform
