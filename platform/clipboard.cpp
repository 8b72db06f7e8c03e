#include "platform/clipboard.h"

#include <mutex>
#include <variant>

namespace platform::clipboard {

namespace {

using Content = std::variant<std::monostate, std::u16string, std::string>;

std::mutex g_mutex;
Content g_content;

template <typename T>
std::optional<T> Get() {
  std::lock_guard lock(g_mutex);
  if (const T* held = std::get_if<T>(&g_content)) return *held;
  return std::nullopt;
}

}  // namespace

bool PutUnits(std::u16string_view units) {
  std::lock_guard lock(g_mutex);
  g_content = std::u16string(units);
  return true;
}

bool PutBytes(std::string_view bytes) {
  std::lock_guard lock(g_mutex);
  g_content = std::string(bytes);
  return true;
}

std::optional<std::u16string> GetUnits() { return Get<std::u16string>(); }

std::optional<std::string> GetBytes() { return Get<std::string>(); }

void Empty() {
  std::lock_guard lock(g_mutex);
  g_content = std::monostate{};
}

}  // namespace platform::clipboard
