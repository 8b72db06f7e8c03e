#include "libvint/core/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/external_log.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/native_window.h"
#include "libvint/core/window.h"
#include "libvint/core/window_procedure.h"
#include "libvint/core/windows_manager.h"
#include "libvint/render/video_driver.h"
#include "platform/headless_window_system.h"
#include "platform/system.h"
#include "tests/libvint/core/test_window.h"

namespace {

using libvint::CApp;
using libvint::CBoss;
using libvint::CEventListener;
using libvint::IEvent;
using platform::CHeadlessWindowSystem;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

TEST(TndGetCodePageForLanguageTest, MapsLanguageIdsToTheirCodePages) {
  const struct {
    uint16_t language;
    int32_t codePage;
  } cases[] = {{1054, 874},  {1041, 932},   {4100, 936},  {1042, 949},   {5124, 950},  {2074, 1250},  {3098, 1251},
               {1033, 1252}, {20490, 1252}, {1032, 1253}, {1091, 1254},  {1037, 1255}, {16385, 1256}, {1063, 1257},
               {1066, 1258}, {1067, 0},     {1125, 0},    {1024, 65001}, {0, 65001},   {65535, 65001}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.language);
    EXPECT_EQ(libvint::TndGetCodePageForLanguage(entry.language), entry.codePage);
  }
}

// An application that does nothing of its own.
class CPlainApp : public CApp {
 public:
  bool Initialize() override { return true; }
};

class CAppSettingsTest : public testing::Test {
 protected:
  void SetUp() override { platform::UseWindowSystemForTests(&m_system); }
  void TearDown() override {
    platform::UseWindowSystemForTests(nullptr);
    platform::system::UseUrlOpenerForTests({});
  }

  CHeadlessWindowSystem m_system;
  CPlainApp m_app;
};

TEST_F(CAppSettingsTest, TheApplicationIsCurrentForItsLifetime) {
  EXPECT_EQ(CApp::GetCurrent(), &m_app);
  {
    CPlainApp other;
    EXPECT_EQ(CApp::GetCurrent(), &other);
  }
  EXPECT_EQ(CApp::GetCurrent(), nullptr);
}

TEST_F(CAppSettingsTest, FrameRatesOutsideOneToSixtyAreIgnored) {
  EXPECT_EQ(m_app.GetFrameRate(), 60);
  for (int32_t refused : {0, 61, -1}) {
    m_app.SetFrameRate(refused);
    EXPECT_EQ(m_app.GetFrameRate(), 60) << refused;
  }
  m_app.SetFrameRate(7);
  EXPECT_EQ(m_app.GetFrameRate(), 7);
  m_app.SetFrameRate(1);
  EXPECT_EQ(m_app.GetFrameRate(), 1);
}

TEST_F(CAppSettingsTest, UnknownCursorKindsShowTheArrowButAreRecorded) {
  EXPECT_EQ(m_app.GetCursorHandle(), 0);
  EXPECT_EQ(m_app.SetCursor(3), 0);
  EXPECT_EQ(m_system.PointerShape(), 3);
  EXPECT_EQ(m_app.SetCursor(3), 3);
  EXPECT_EQ(m_app.SetCursor(7), 3);
  EXPECT_EQ(m_system.PointerShape(), 1);
  EXPECT_EQ(m_app.GetCursorHandle(), 1);
  m_system.SetPointerShape(4);
  // 7 and 1 differ, so the arrow is shown again.
  EXPECT_EQ(m_app.SetCursor(1), 7);
  EXPECT_EQ(m_system.PointerShape(), 1);
}

TEST_F(CAppSettingsTest, EraseBackgroundWindowsAreKeptOnceEach) {
  m_app.AddEraseBackgroundWindow(0);
  m_app.AddEraseBackgroundWindow(0x1000);
  m_app.AddEraseBackgroundWindow(0x1000);
  m_app.AddEraseBackgroundWindow(0x1010);
  EXPECT_FALSE(m_app.IsEraseBackgroundWindow(0));
  m_app.RemoveEraseBackgroundWindow(0x1000);
  EXPECT_FALSE(m_app.IsEraseBackgroundWindow(0x1000));
  EXPECT_TRUE(m_app.IsEraseBackgroundWindow(0x1010));
  m_app.RemoveEraseBackgroundWindow(0x2000);
  EXPECT_TRUE(m_app.IsEraseBackgroundWindow(0x1010));
}

TEST_F(CAppSettingsTest, OnlyWebAddressesAreOpened) {
  std::vector<std::string> opened;
  platform::system::UseUrlOpenerForTests([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(m_app.OpenURL("https://support.example.com/help"));
  EXPECT_TRUE(m_app.OpenURL(TTndString<char>("http://example.com/")));
  EXPECT_FALSE(m_app.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(m_app.OpenURL("/usr/bin/xterm"));
  EXPECT_FALSE(m_app.OpenURL(static_cast<const char*>(nullptr)));
  EXPECT_THAT(opened, ElementsAre("https://support.example.com/help", "http://example.com/"));
}

// What the engine logs through its sink.
class CLogLines : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.emplace_back(line == nullptr ? "" : line);
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

// An application for running the main loop on the fake clock: the wait for
// the next frame is recorded and only moves the clock.
class CLoopApp : public CApp {
 public:
  explicit CLoopApp(libvint_test::CFakeClock& clock) : m_clock(clock) {}

  bool Initialize() override {
    m_steps.push_back("initialize, engine " + std::string(EngineUp() ? "up" : "down"));
    return m_initializes;
  }
  void OnTerminate() override { m_steps.push_back("terminate, engine " + std::string(EngineUp() ? "up" : "down")); }
  void OnTerminated() override {
    m_steps.push_back(std::string("terminated, engine ") + (CBoss::FindInstance() == nullptr ? "gone" : "left"));
  }

  static bool EngineUp() { return CBoss::FindInstance() != nullptr && CBoss::FindInstance()->IsInitialized(); }

  bool m_initializes = true;
  std::vector<std::string> m_steps;
  std::vector<int64_t> m_waitsMs;

 protected:
  void WaitForNextFrame(int64_t milliseconds) override {
    m_waitsMs.push_back(milliseconds);
    m_clock.AdvanceMs(milliseconds);
  }

 private:
  libvint_test::CFakeClock& m_clock;
};

// CApp::Run over the headless window system with the engine's real windows
// manager and native windows.
class CAppRunTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseWindowSystemForTests(&m_system);
    CBoss::Shutdown();
    CBoss::SetPartFactories({});
    libvint::CWindow::ResetDriverBans();
    CBoss::GetInstance()->SetExternalLog(&m_log);
    m_frameListener = CEventListener::Create(CBoss::kEventNextFrame, [this](IEvent*) { OnFrame(); });
    CBoss::GetInstance()->AddEventListener(m_frameListener);
    m_invokeListener = CEventListener::Create(CBoss::kEventAppInvoke, [this](IEvent* event) {
      m_invoked.push_back(*static_cast<TTndString<char>*>(event->GetData()));
    });
    CBoss::GetInstance()->AddEventListener(m_invokeListener);
  }
  void TearDown() override {
    CBoss::Shutdown();
    platform::UseWindowSystemForTests(nullptr);
  }

  void OnFrame() {
    ++m_frames;
    m_clock.AdvanceMs(m_frameWorkMs);
    if (m_onFrame) m_onFrame(m_frames);
  }

  libvint::IWindow* MainWindow() {
    libvint::IEngineWindows* windows = CBoss::GetInstance()->GetWindowsManager();
    return windows == nullptr ? nullptr : windows->GetWindowAt(0);
  }
  // The user closes the main window.
  void CloseMainWindow() { m_system.InjectClose(MainWindow()->GetNativeHandle()); }

  CHeadlessWindowSystem m_system;
  libvint_test::CFakeClock m_clock;
  CLogLines m_log;
  CLoopApp m_app{m_clock};
  std::shared_ptr<CEventListener> m_frameListener;
  std::shared_ptr<CEventListener> m_invokeListener;
  std::vector<TTndString<char>> m_invoked;
  std::function<void(int)> m_onFrame;
  int m_frames = 0;
  int64_t m_frameWorkMs = 0;
};

TEST_F(CAppRunTest, RunBringsTheEngineUpWithADirect3D11MainWindow) {
  int32_t driverType = 0;
  bool hasNativeWindow = false;
  m_onFrame = [&](int) {
    driverType = MainWindow()->GetVideoDriver()->GetType();
    hasNativeWindow = MainWindow()->GetNativeHandle() != 0;
    CloseMainWindow();
  };
  EXPECT_EQ(m_app.Run(), 0);
  EXPECT_EQ(CApp::GetMainThreadId(), platform::ThisThreadId());
  EXPECT_EQ(driverType, 6);
  EXPECT_TRUE(hasNativeWindow);
  const std::vector<std::string> lines = m_log.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), libvint::CWindow::kDriverFailureDirectX12), 1);
  EXPECT_THAT(lines, Not(Contains(libvint::CWindow::kDriverFailureDirectX11)));
  TTndString<char> commandLine;
  m_app.GetCommandLine(commandLine);
  EXPECT_FALSE(commandLine.empty());
  ASSERT_FALSE(m_invoked.empty());
  EXPECT_EQ(m_invoked.front(), commandLine);
  EXPECT_EQ(m_system.PointerShape(), 1);
}

TEST_F(CAppRunTest, ClosingTheMainWindowEndsTheLoopAndShutsTheEngineDown) {
  m_onFrame = [this](int frame) {
    if (frame == 3) CloseMainWindow();
  };
  EXPECT_EQ(m_app.Run(), 0);
  // The frame after the close is the one in which the windows manager asks to quit.
  EXPECT_EQ(m_frames, 4);
  EXPECT_THAT(m_app.m_steps, ElementsAre("initialize, engine up", "terminate, engine up", "terminated, engine gone"));
  EXPECT_EQ(CBoss::FindInstance(), nullptr);
}

TEST_F(CAppRunTest, FramesArePacedToTheFrameRateOnTheMonotonicClock) {
  m_app.SetFrameRate(30);
  m_frameWorkMs = 5;
  m_onFrame = [this](int frame) {
    if (frame == 2) m_clock.AdvanceMs(40);
    if (frame == 3) m_app.SetFrameRate(7);
    if (frame == 4) CloseMainWindow();
  };
  ASSERT_EQ(m_app.Run(), 0);
  // 33 ms a frame at 30 fps less 5 ms of work; a frame longer than the period
  // does not wait; 142 ms a frame at 7 fps.
  EXPECT_THAT(m_app.m_waitsMs, ElementsAre(28, 137, 137, 137));
}

TEST_F(CAppRunTest, EveryWaitingEventIsHandledBeforeTheNextFrame) {
  std::vector<std::pair<int, uint32_t>> delivered;
  constexpr uint32_t kUserMessage = 0x0400;
  m_onFrame = [&](int frame) {
    if (frame == 1) {
      m_system.SetHandler([&](const platform::SEvent& event) {
        if (event.code == kUserMessage) delivered.emplace_back(m_frames, event.code);
        return libvint::TndWindowProc(event);
      });
      for (int i = 0; i < 3; ++i) m_system.Post(MainWindow()->GetNativeHandle(), kUserMessage, 0, 0);
    }
    if (frame == 2) CloseMainWindow();
  };
  ASSERT_EQ(m_app.Run(), 0);
  EXPECT_THAT(delivered,
              ElementsAre(std::pair(1, kUserMessage), std::pair(1, kUserMessage), std::pair(1, kUserMessage)));
}

TEST_F(CAppRunTest, AWheelOverAForeignWindowIsPassedToItAndNotToTheEngine) {
  std::vector<std::pair<platform::WindowId, uint32_t>> wheels;
  platform::WindowId foreign = 0;
  m_onFrame = [&](int frame) {
    if (frame == 1) {
      m_system.SetHandler([&](const platform::SEvent& event) {
        if (event.code == platform::kMsgMouseWheel) wheels.emplace_back(event.window, event.code);
        return libvint::TndWindowProc(event);
      });
      foreign = m_system.Open({.titleUtf8 = "other", .x = 1200, .y = 100, .outerWidth = 300, .outerHeight = 300});
      m_system.SetVisible(foreign, true);
      m_system.SetVisible(MainWindow()->GetNativeHandle(), true);
      m_system.InjectActivate(MainWindow()->GetNativeHandle());
      m_system.InjectPointerMove(foreign, {20, 20});
      m_system.InjectWheel(platform::kWheelDelta, false);
    }
    if (frame == 2) CloseMainWindow();
  };
  ASSERT_EQ(m_app.Run(), 0);
  EXPECT_THAT(wheels, ElementsAre(std::pair(foreign, platform::kMsgMouseWheel)));
}

TEST_F(CAppRunTest, AFailedInitializeEndsTheRunWithMinusOneAndLeavesTheEngineUp) {
  m_app.m_initializes = false;
  EXPECT_EQ(m_app.Run(), -1);
  EXPECT_EQ(m_frames, 0);
  EXPECT_THAT(m_app.m_steps, ElementsAre("initialize, engine up"));
  EXPECT_TRUE(CLoopApp::EngineUp());
  EXPECT_TRUE(m_invoked.empty());
}

}  // namespace
