#include "platform/icon_resources.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex g_mutex;

std::map<uint16_t, SIconImage>& Icons() {
  static std::map<uint16_t, SIconImage> icons;
  return icons;
}

}  // namespace

bool RegisterIconResource(uint16_t id, SIconImage image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return false;
  }
  std::lock_guard lock(g_mutex);
  Icons()[id] = std::move(image);
  return true;
}

std::optional<SIconImage> FindIconResource(uint16_t id) {
  std::lock_guard lock(g_mutex);
  const auto found = Icons().find(id);
  if (found == Icons().end()) return std::nullopt;
  return found->second;
}

void RemoveIconResources() {
  std::lock_guard lock(g_mutex);
  Icons().clear();
}

}  // namespace platform
