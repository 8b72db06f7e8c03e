#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/external_log.h"
#include "libvint/core/boss.h"
#include "libvint/core/native_window.h"
#include "libvint/core/window_app.h"
#include "libvint/core/windows_manager.h"
#include "platform/headless_window_system.h"
#include "tests/libvint/core/test_window.h"

namespace nativetest {

// Keeps every line the engine logs.
class CLogLines : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.emplace_back(line);
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

// The application as the window procedure sees it: a chosen pointer shape,
// the windows whose background the system paints, and what it was told.
class CWindowAppProbe : public libvint::IWindowApp {
 public:
  int32_t GetCursorHandle() override { return m_cursor; }
  bool IsEraseBackgroundWindow(uintptr_t window) override { return window == m_eraseWindow; }
  void SetActive(bool active) override { m_active.push_back(active); }
  void ReadKeyboardLayout() override { ++m_layoutReads; }
  uint16_t GetIconResourceId() override { return 102; }

  int32_t m_cursor = 3;
  uintptr_t m_eraseWindow = 0;
  std::vector<bool> m_active;
  int32_t m_layoutReads = 0;
};

// A headless window system installed for the test, the application probe
// installed for the window procedure, fresh driver bans, and an engine
// singleton whose windows manager is the real one. The test thread is the
// main thread; Pass runs one main-loop pass.
class CNativeEngineTest : public testing::Test {
 protected:
  CNativeEngineTest() = default;
  explicit CNativeEngineTest(std::vector<platform::SDisplay> displays) : m_system(std::move(displays)) {}

  void SetUp() override {
    libvint::CBoss::Shutdown();
    platform::UseWindowSystemForTests(m_windows);
    libvint::TndSetWindowApp(&m_windowApp);
    libvint::CWindow::ResetDriverBans();
    libvint::CBoss::SPartFactories factories;
    factories.createWindowsManager = [this] { return std::make_unique<libvint::CWindowsManager>(&m_app); };
    libvint::CBoss::SetPartFactories(std::move(factories));
    m_boss = libvint::CBoss::GetInstance();
    m_boss->SetExternalLog(&m_log);
  }
  void TearDown() override {
    libvint::CBoss::Shutdown();
    libvint::CBoss::SetPartFactories({});
    libvint::TndSetWindowApp(nullptr);
    platform::UseWindowSystemForTests(nullptr);
  }

  // The engine up, with its main window shown.
  libvint::CWindowsManager* StartEngine() {
    EXPECT_TRUE(m_boss->Init());
    libvint::CWindowsManager* manager = Manager();
    if (manager != nullptr && manager->GetMainWindow() != nullptr) manager->GetMainWindow()->Show(true);
    return manager;
  }
  libvint::CWindowsManager* Manager() { return dynamic_cast<libvint::CWindowsManager*>(m_boss->GetWindowsManager()); }

  // Delivers what is queued as the main loop does; true when the quit
  // request came out.
  bool Drain() {
    bool quit = false;
    platform::SEvent event;
    while (m_windows->TakeEvent(event)) {
      if (event.code == platform::kMsgQuit) {
        quit = true;
        continue;
      }
      m_windows->ExpandKeyText(event);
      m_windows->Deliver(event);
    }
    return quit;
  }
  // One main-loop pass: the queued messages, then "next_frame".
  bool Pass() {
    const bool quit = Drain();
    m_boss->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
    return quit;
  }
  // Passes until the condition holds; false when the guard time ran out.
  bool PassUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Pass();
      std::this_thread::yield();
    }
    return true;
  }

  platform::SWindowFacts FactsOf(libvint::IWindow* window) {
    return m_system.Facts(window->GetNativeHandle()).value_or(platform::SWindowFacts{});
  }

  platform::CHeadlessWindowSystem m_system;
  // The engine's window system: the headless one unless a test sets another
  // (an X server's) before SetUp.
  platform::IWindowSystem* m_windows = &m_system;
  CWindowAppProbe m_windowApp;
  libvint_test::CFakeApp m_app;
  CLogLines m_log;
  libvint::CBoss* m_boss = nullptr;
};

inline platform::SDisplay Display(int32_t left, uint32_t dpi) {
  platform::SDisplay display;
  display.name = "display" + std::to_string(left);
  display.index = left == 0 ? 0 : 1;
  display.bounds = {left, 0, left + 1920, 1080};
  display.workArea = {left, 0, left + 1920, 1040};
  display.primary = left == 0;
  display.dpi = dpi;
  return display;
}

}  // namespace nativetest
