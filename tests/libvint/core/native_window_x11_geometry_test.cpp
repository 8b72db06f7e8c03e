#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "libvint/core/event_listener.h"
#include "libvint/core/native_window.h"
#include "platform/x11_window_system.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/xvfb.h"

namespace {

using libvint::IEvent;
using libvint::SPoint;
using libvint::SRect;

// The engine on a real X server, its main window shown: the window's render
// thread stores the moves the server reports while other threads read.
class CNativeWindowX11GeometryTest : public nativetest::CNativeEngineTest {
 protected:
  static void SetUpTestSuite() { s_xvfb = new CXvfb(); }
  static void TearDownTestSuite() {
    delete s_xvfb;
    s_xvfb = nullptr;
  }

  void SetUp() override {
    if (!s_xvfb->Running()) TND_X11_UNAVAILABLE() << "no X server: " << s_xvfb->Failure();
    m_x11 = platform::CX11WindowSystem::Connect(s_xvfb->Name().c_str());
    ASSERT_NE(m_x11, nullptr);
    m_windows = m_x11.get();
    CNativeEngineTest::SetUp();
    libvint::CWindowsManager* manager = StartEngine();
    ASSERT_NE(manager, nullptr);
    m_main = manager->GetMainWindow();
    ASSERT_NE(m_main, nullptr);
    m_moveListener = libvint::CEventListener::Create("move", [this](IEvent* event) {
      const auto* position = static_cast<const SPoint*>(event->GetData());
      const std::lock_guard<std::mutex> lock(m_moveMutex);
      m_lastMove = *position;
    });
    m_main->AddEventListener(m_moveListener);
  }
  void TearDown() override {
    if (m_main != nullptr) m_main->RemoveEventListener(m_moveListener);
    CNativeEngineTest::TearDown();
    m_x11.reset();
  }

  // Moves the window and passes until its render thread reported the move.
  bool MoveTo(int32_t x, int32_t y) {
    m_main->SetPosition(x, y);
    return PassUntil([&] {
      const std::lock_guard<std::mutex> lock(m_moveMutex);
      return m_lastMove == SPoint{x, y};
    });
  }

  static CXvfb* s_xvfb;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  libvint::IWindow* m_main = nullptr;
  std::shared_ptr<libvint::CEventListener> m_moveListener;
  std::mutex m_moveMutex;
  SPoint m_lastMove{-1, -1};
};

CXvfb* CNativeWindowX11GeometryTest::s_xvfb = nullptr;

// The window moves between places whose x equals y while another thread sets
// content rects whose corners are tied, and a third reads both: every read is
// a whole value, never half of one write and half of another.
TEST_F(CNativeWindowX11GeometryTest, PositionAndContentRectReadDuringMovesAreWhole) {
  ASSERT_TRUE(MoveTo(100, 100));
  m_main->SetContentRect({1, 1, 2, 2});
  std::atomic<bool> done = false;
  std::atomic<bool> torn = false;
  std::string firstTorn;
  std::thread reader([&] {
    while (!done && !torn) {
      const SPoint position = m_main->GetPosition();
      const SRect rect = m_main->GetContentRect();
      const bool wholeRect = rect.left == rect.top && rect.right == rect.bottom && rect.right == 2 * rect.left;
      if (position.x == position.y && wholeRect) continue;
      firstTorn = "position " + std::to_string(position.x) + "," + std::to_string(position.y) + ", rect " +
                  std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
                  std::to_string(rect.bottom);
      torn = true;
    }
  });
  std::thread rectSetter([&] {
    for (int32_t side = 1; !done; side = side % 500 + 1) m_main->SetContentRect({side, side, 2 * side, 2 * side});
  });
  bool moved = true;
  for (int i = 0; i < 40 && moved && !torn; ++i) moved = MoveTo(i % 2 == 0 ? 300 : 100, i % 2 == 0 ? 300 : 100);
  done = true;
  reader.join();
  rectSetter.join();
  EXPECT_TRUE(moved) << "the render thread reported every move";
  EXPECT_FALSE(torn) << firstTorn;
}

}  // namespace
