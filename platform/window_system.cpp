#include "platform/window_system.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/headless_window_system.h"

namespace platform {

namespace {

std::mutex g_choiceMutex;
std::string g_chosenName = "headless";
// Made once and kept for the whole run, so that no static destructor can
// outlive it.
std::atomic<IWindowSystem*> g_made{nullptr};
std::atomic<IWindowSystem*> g_replaced{nullptr};

bool IsKnownName(std::string_view name) { return name == "headless"; }

IWindowSystem* Make(std::string_view name) {
  if (name == "headless") return new CHeadlessWindowSystem();
  return nullptr;
}

}  // namespace

IWindowSystem& Windows() {
  if (IWindowSystem* replaced = g_replaced.load(std::memory_order_acquire)) return *replaced;
  if (IWindowSystem* made = g_made.load(std::memory_order_acquire)) return *made;
  std::lock_guard lock(g_choiceMutex);
  if (g_made.load(std::memory_order_relaxed) == nullptr) g_made.store(Make(g_chosenName), std::memory_order_release);
  return *g_made.load(std::memory_order_relaxed);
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
