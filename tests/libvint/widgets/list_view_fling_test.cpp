#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "libvint/widgets/list_view.h"
#include "platform/clock.h"
#include "platform/platform_id.h"
#include "tests/libvint/widgets/list_test_support.h"

namespace {

using libvint::CListView;
using listtest::CRowsProvider;
using listtest::Pointer;

// A list made off the desktop, driven on a fake clock: frames of 16 ms.
class CListViewFlingTest : public listtest::CListTest {
 protected:
  void SetUp() override {
    CListTest::SetUp();
    platform::clock::UseSourceForTests([this] { return m_nowNs; });
    platform::UsePlatformIdForTests(2);
    m_list = Make("plain", std::make_shared<CRowsProvider>(10000, 40), 300, 400);
    platform::UseSystemPlatformId();
  }
  void TearDown() override {
    m_list.reset();
    platform::clock::UseSystemSource();
    CListTest::TearDown();
  }
  void Frame() {
    m_nowNs += 16000000;
    m_stage->AdvanceTime(16);
  }
  // A fast upward swipe: 30 pixels every 10 ms, then the release.
  void Swipe() {
    int32_t y = 350;
    m_list->OnTouchBegin(Pointer(150, y));
    for (int step = 0; step < 8; ++step) {
      m_nowNs += 10000000;
      y -= 30;
      m_list->OnTouchMove(Pointer(150, y));
    }
    m_list->OnTouchEnd(Pointer(150, y));
  }

  int64_t m_nowNs = 1000000000;
  std::shared_ptr<CListView> m_list;
};

TEST_F(CListViewFlingTest, FastReleaseFlingsAndComesToRest) {
  ASSERT_TRUE(m_list->HasFlingRunner());
  Swipe();
  EXPECT_EQ(m_list->GetTouchMode(), CListView::kTouchFlinging);
  EXPECT_EQ(m_list->GetScrollState(), 2);
  const int32_t before = m_list->GetFirstShownPosition() * 40 - Child(*m_list, 0).GetY();
  Frame();
  Frame();
  const int32_t after = m_list->GetFirstShownPosition() * 40 - Child(*m_list, 0).GetY();
  EXPECT_GT(after, before);
  EXPECT_LE(after - before, 2 * (400 - 1)) << "at most one inner length less one per step";
  int frames = 0;
  while (m_list->GetTouchMode() == CListView::kTouchFlinging && frames < 2000) {
    Frame();
    ++frames;
  }
  EXPECT_LT(frames, 2000);
  EXPECT_EQ(m_list->GetTouchMode(), CListView::kTouchIdle);
  EXPECT_EQ(m_list->GetScrollState(), 0);
}

TEST_F(CListViewFlingTest, SlowReleaseEndsIdle) {
  m_list->OnTouchBegin(Pointer(150, 300));
  for (int step = 0; step < 4; ++step) {
    m_nowNs += 100000000;
    m_list->OnTouchMove(Pointer(150, 280 - step * 2));
  }
  m_list->OnTouchEnd(Pointer(150, 274));
  EXPECT_EQ(m_list->GetTouchMode(), CListView::kTouchIdle);
}

TEST_F(CListViewFlingTest, PressHeldStillCatchesTheFling) {
  Swipe();
  Frame();
  ASSERT_EQ(m_list->GetTouchMode(), CListView::kTouchFlinging);
  m_list->OnTouchBegin(Pointer(150, 200));
  EXPECT_EQ(m_list->GetTouchMode(), CListView::kTouchDragging);
  m_nowNs += 41000000;
  m_stage->AdvanceTime(16);
  EXPECT_EQ(m_list->GetTouchMode(), CListView::kTouchDragging);
  const int32_t first = m_list->GetFirstShownPosition();
  const int32_t top = Child(*m_list, 0).GetY();
  Frame();
  EXPECT_EQ(m_list->GetFirstShownPosition(), first);
  EXPECT_EQ(Child(*m_list, 0).GetY(), top) << "the caught fling no longer moves the items";
  m_list->OnTouchEnd(Pointer(150, 200));
  EXPECT_EQ(m_list->GetTouchMode(), CListView::kTouchIdle);
}

TEST_F(CListViewFlingTest, FlingIntoTheStartStopsAtTheEdge) {
  m_list->ScrollItemsBy(-200, false, true);
  int32_t y = 50;
  m_list->OnTouchBegin(Pointer(150, y));
  for (int step = 0; step < 8; ++step) {
    m_nowNs += 10000000;
    y += 30;
    m_list->OnTouchMove(Pointer(150, y));
  }
  m_list->OnTouchEnd(Pointer(150, y));
  for (int frame = 0; frame < 2000 && m_list->GetTouchMode() != CListView::kTouchIdle; ++frame) Frame();
  EXPECT_EQ(m_list->GetTouchMode(), CListView::kTouchIdle);
  EXPECT_EQ(m_list->GetFirstShownPosition(), 0);
  EXPECT_EQ(Child(*m_list, 0).GetY(), 0);
}

}  // namespace
