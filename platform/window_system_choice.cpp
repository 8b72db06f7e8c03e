#include "platform/window_system.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "platform/clipboard.h"
#include "platform/headless_window_system.h"
#include "platform/x11_clipboard.h"
#include "platform/x11_window_system.h"

namespace platform {

namespace {

std::mutex g_choiceMutex;
// Empty until ChooseWindowSystem names one; then the display decides.
std::string g_chosenName;
// Made once and kept for the whole run, so that no static destructor can
// outlive it.
std::atomic<IWindowSystem*> g_made{nullptr};
std::atomic<IWindowSystem*> g_replaced{nullptr};

bool IsKnownName(std::string_view name) { return name == "headless" || name == "x11"; }

std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display == nullptr ? std::string() : std::string(display);
}

// Null, with `failure` saying why, when the back-end cannot start. Windows on
// a display share its clipboard; headless ones keep the one in memory.
IWindowSystem* Make(std::string_view name, std::string& failure) {
  if (name != "x11") return new CHeadlessWindowSystem();
  const std::string display = DisplayName();
  if (display.empty()) {
    failure = "the x11 window system needs a display, and DISPLAY is not set";
    return nullptr;
  }
  std::unique_ptr<CX11WindowSystem> x11 = CX11WindowSystem::Connect(nullptr);
  if (x11 == nullptr) {
    failure = "the X display \"" + display + "\" does not answer";
    return nullptr;
  }
  if (std::unique_ptr<CX11Clipboard> shared = CX11Clipboard::Connect(nullptr)) {
    clipboard::UseClipboard(shared.release());
  }
  return x11.release();
}

// TND_WINDOW_SYSTEM=headless|x11 forces a back-end over any other choice;
// without it and without a chosen name, x11 when $DISPLAY is set.
std::string NameToMake() {
  const char* setting = std::getenv("TND_WINDOW_SYSTEM");
  if (setting != nullptr && IsKnownName(setting)) return setting;
  if (!g_chosenName.empty()) return g_chosenName;
  return DisplayName().empty() ? "headless" : "x11";
}

// With g_choiceMutex held.
IWindowSystem* MakeChosen(std::string& failure) { return Make(NameToMake(), failure); }

}  // namespace

IWindowSystem& Windows() {
  if (IWindowSystem* replaced = g_replaced.load(std::memory_order_acquire)) return *replaced;
  if (IWindowSystem* made = g_made.load(std::memory_order_acquire)) return *made;
  std::lock_guard lock(g_choiceMutex);
  if (g_made.load(std::memory_order_relaxed) == nullptr) {
    // A program that did not start the window system still gets windows.
    std::string failure;
    IWindowSystem* made = MakeChosen(failure);
    g_made.store(made != nullptr ? made : new CHeadlessWindowSystem(), std::memory_order_release);
  }
  return *g_made.load(std::memory_order_relaxed);
}

bool StartWindowSystem(std::string& failure) {
  if (g_replaced.load(std::memory_order_acquire) != nullptr) return true;
  std::lock_guard lock(g_choiceMutex);
  if (g_made.load(std::memory_order_relaxed) != nullptr) return true;
  IWindowSystem* made = MakeChosen(failure);
  if (made == nullptr) return false;
  g_made.store(made, std::memory_order_release);
  return true;
}

bool ChooseWindowSystem(std::string_view name) {
  if (!IsKnownName(name)) return false;
  std::lock_guard lock(g_choiceMutex);
  if (g_made.load(std::memory_order_relaxed) != nullptr) return false;
  g_chosenName = name;
  return true;
}

void UseWindowSystemForTests(IWindowSystem* system) { g_replaced.store(system, std::memory_order_release); }

}  // namespace platform
