#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "libvint/widgets/scroll_layout.h"
#include "platform/clock.h"
#include "platform/platform_id.h"
#include "tests/libvint/widgets/scroll_layout_test_support.h"

namespace {

using libvint::CScrollLayout;
using scrolltest::Pointer;

// A 400 x 400 layout made off the desktop over content 3000 high, scrolled
// to 1000, driven on a fake clock with frames of 16 ms.
class CScrollLayoutFlingTest : public scrolltest::CScrollLayoutTest {
 protected:
  void SetUp() override {
    CScrollLayoutTest::SetUp();
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    platform::UsePlatformIdForTests(2);
    m_layout = Make("plain", 3000);
    platform::UseSystemPlatformId();
    ASSERT_TRUE(m_layout);
    m_layout->ScrollTo(1000);
  }
  void TearDown() override {
    m_layout.reset();
    platform::clock::UseSystemSource();
    CScrollLayoutTest::TearDown();
  }

  void Frame() {
    m_nowNs += 16000000;
    m_stage->AdvanceTime(16);
  }
  // Frames until the layout is idle; false when it never comes to rest.
  bool RunToRest() {
    for (int frame = 0; frame < 5000; ++frame) {
      if (m_layout->GetTouchState() == CScrollLayout::kScrollIdle) return true;
      Frame();
    }
    return false;
  }
  // Moves the pointer by dy every 10 ms, `steps` times, from y; the last y.
  int32_t Move(int32_t y, int32_t dy, int steps) {
    for (int step = 0; step < steps; ++step) {
      m_nowNs += 10000000;
      y += dy;
      m_layout->OnTouchMove(Pointer(200, y));
    }
    return y;
  }
  // An upward swipe of 6 pixels every 10 ms (600 pixels per second).
  int32_t Swipe(int32_t y = 300) {
    m_layout->OnTouchBegin(Pointer(200, y));
    y = Move(y, -6, 12);
    m_layout->OnTouchEnd(Pointer(200, y));
    return y;
  }

  // Read by the sound thread's clock too.
  std::atomic<int64_t> m_nowNs = 1000000000;
  std::shared_ptr<CScrollLayout> m_layout;
};

TEST_F(CScrollLayoutFlingTest, AFastReleaseKeepsTheContentMovingUntilTheScrollerStops) {
  ASSERT_TRUE(m_layout->HasFlingRunner());
  Swipe();
  const int32_t released = m_layout->GetScrollY();
  EXPECT_EQ(released, 1072) << "the drag follows the pointer";
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollFlinging);
  int32_t last = released;
  for (int frame = 0; frame < 10; ++frame) {
    Frame();
    EXPECT_GE(m_layout->GetScrollY(), last);
    last = m_layout->GetScrollY();
  }
  EXPECT_GT(last, released);
  ASSERT_TRUE(RunToRest());
  EXPECT_GT(m_layout->GetScrollY(), last);
  EXPECT_LT(m_layout->GetScrollY(), m_layout->GetScrollRange());
  const int32_t rest = m_layout->GetScrollY();
  Frame();
  EXPECT_EQ(m_layout->GetScrollY(), rest);
}

TEST_F(CScrollLayoutFlingTest, ASlowReleaseEndsIdle) {
  m_layout->OnTouchBegin(Pointer(200, 300));
  int32_t y = Move(300, -30, 1);
  // A pause starts a fresh estimate; then 2 pixels every 50 ms.
  m_nowNs += 200000000;
  for (int step = 0; step < 4; ++step) {
    m_nowNs += 50000000;
    y -= 2;
    m_layout->OnTouchMove(Pointer(200, y));
  }
  m_layout->OnTouchEnd(Pointer(200, y));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollIdle);
  const int32_t rest = m_layout->GetScrollY();
  Frame();
  EXPECT_EQ(m_layout->GetScrollY(), rest);
}

TEST_F(CScrollLayoutFlingTest, AFlingThatMeetsTheEndStopsThere) {
  m_layout->ScrollTo(2500);
  Swipe();
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollFlinging);
  bool overScrolled = false;
  for (int frame = 0; frame < 5000 && m_layout->GetTouchState() != CScrollLayout::kScrollIdle; ++frame) {
    Frame();
    overScrolled = overScrolled || m_layout->GetTouchState() == CScrollLayout::kScrollOverScrolling;
  }
  EXPECT_TRUE(overScrolled) << "the scroller bounces at the edge while the content stays";
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollIdle);
  EXPECT_EQ(m_layout->GetScrollY(), 2600);
}

TEST_F(CScrollLayoutFlingTest, APressCatchesAnOverScrollAndItsReleaseEndsItAtTheEdge) {
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    m_layout->ScrollTo(2500);
    Swipe();
    for (int frame = 0; frame < 100 && m_layout->GetTouchState() != CScrollLayout::kScrollOverScrolling; ++frame) {
      Frame();
    }
    ASSERT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollOverScrolling);
    m_layout->OnTouchBegin(Pointer(200, 300));
    EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollDraggingOverScroll);
    int32_t y = 300;
    if (fast) {
      y = Move(300, 12, 8);
    } else {
      m_nowNs += 200000000;
    }
    m_layout->OnTouchEnd(Pointer(200, y));
    EXPECT_EQ(m_layout->GetTouchState(), fast ? CScrollLayout::kScrollOverScrolling : CScrollLayout::kScrollIdle);
    const int32_t released = m_layout->GetScrollY();
    ASSERT_TRUE(RunToRest());
    EXPECT_EQ(m_layout->GetScrollY(), released) << "an over-scroll never moves the content";
  }
}

TEST_F(CScrollLayoutFlingTest, APressThatKeepsGoingTheFlingsWayContinuesIt) {
  Swipe();
  Frame();
  Frame();
  m_layout->OnTouchBegin(Pointer(200, 300));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  // 60 ms of the same upward movement: the flywheel check finds it going on.
  int32_t y = Move(300, -6, 6);
  Frame();
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  const int32_t before = m_layout->GetScrollY();
  Frame();
  EXPECT_GT(m_layout->GetScrollY(), before) << "the fling still moves the content";
  m_layout->OnTouchEnd(Pointer(200, y));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollFlinging);
}

TEST_F(CScrollLayoutFlingTest, APressThatHoldsStillStopsTheFling) {
  Swipe();
  Frame();
  m_layout->OnTouchBegin(Pointer(200, 300));
  m_nowNs += 50000000;
  Frame();
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  const int32_t held = m_layout->GetScrollY();
  Frame();
  Frame();
  EXPECT_EQ(m_layout->GetScrollY(), held);
  // The caught content follows the pointer from where the press began.
  m_layout->OnTouchMove(Pointer(200, 290));
  EXPECT_EQ(m_layout->GetScrollY(), held + 10);
}

TEST_F(CScrollLayoutFlingTest, TheDesktopHasNoFling) {
  auto desktop = Make("plain", 3000);
  ASSERT_FALSE(desktop->HasFlingRunner());
  desktop->ScrollTo(1000);
  desktop->OnTouchBegin(Pointer(200, 300));
  int32_t y = 300;
  for (int step = 0; step < 12; ++step) {
    m_nowNs += 10000000;
    y -= 6;
    desktop->OnTouchMove(Pointer(200, y));
  }
  desktop->OnTouchEnd(Pointer(200, y));
  EXPECT_EQ(desktop->GetTouchState(), CScrollLayout::kScrollIdle);
  const int32_t rest = desktop->GetScrollY();
  EXPECT_EQ(rest, 1072);
  Frame();
  EXPECT_EQ(desktop->GetScrollY(), rest);
}

}  // namespace
