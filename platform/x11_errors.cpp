#include "platform/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <map>
#include <mutex>

namespace platform::x11errors {

namespace {

std::mutex g_mutex;
std::map<Display*, uint64_t> g_trapped;
int (*g_previousHandler)(Display*, XErrorEvent*) = nullptr;

int OnError(Display* display, XErrorEvent* error) {
  {
    std::lock_guard lock(g_mutex);
    const auto trapped = g_trapped.find(display);
    if (trapped != g_trapped.end()) {
      ++trapped->second;
      return 0;
    }
  }
  if (error->request_code == X_SetInputFocus || error->error_code == BadWindow) return 0;
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { g_previousHandler = XSetErrorHandler(OnError); });
}

void Trap(Display* display) {
  Install();
  std::lock_guard lock(g_mutex);
  g_trapped.emplace(display, 0);
}

void Untrap(Display* display) {
  std::lock_guard lock(g_mutex);
  g_trapped.erase(display);
}

uint64_t Count(Display* display) {
  std::lock_guard lock(g_mutex);
  const auto trapped = g_trapped.find(display);
  return trapped == g_trapped.end() ? 0 : trapped->second;
}

}  // namespace platform::x11errors
