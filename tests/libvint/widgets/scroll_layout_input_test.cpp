#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/widgets/button.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_layout.h"
#include "libvint/widgets/thumb_scroll_bar.h"
#include "tests/libvint/widgets/list_test_support.h"
#include "tests/libvint/widgets/scroll_layout_test_support.h"

namespace {

using libvint::CDisplayObject;
using libvint::CScrollLayout;
using scrolltest::CProbe;
using scrolltest::Def;
using scrolltest::Pointer;
using TJournal = std::vector<std::string>;

// A 400 x 400 layout over content 1000 high, scrolled to 100, holding the
// buttons "a" at content (0, 150) and "b" at (200, 150), both 200 x 100,
// so that on the stage they cover y 50 to 150.
class CScrollLayoutInputTest : public scrolltest::CScrollLayoutTest {
 protected:
  void SetUp() override {
    CScrollLayoutTest::SetUp();
    m_layout = Make("plain", 1000);
    ASSERT_TRUE(m_layout);
    m_a = AddProbe(*m_layout, "a", 0, 150, 200, 100);
    m_b = AddProbe(*m_layout, "b", 200, 150, 200, 100);
    m_layout->ScrollTo(100);
    m_journal.clear();
  }

  std::shared_ptr<CScrollLayout> m_layout;
  std::shared_ptr<CProbe> m_a;
  std::shared_ptr<CProbe> m_b;
};

TEST_F(CScrollLayoutInputTest, AVerticalMoveBeyondTheSlopDragsAndCancelsTheButton) {
  EXPECT_TRUE(m_layout->OnTouchBegin(Pointer(100, 100)));
  EXPECT_EQ(m_journal, TJournal{"a:begin"});
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollPressedDesktop);
  // Within the slop the move goes to the button, the content stays.
  m_layout->OnTouchMove(Pointer(102, 120));
  EXPECT_EQ(m_layout->GetScrollY(), 100);
  m_layout->OnTouchMove(Pointer(105, 130));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  EXPECT_EQ(m_layout->GetScrollY(), 70) << "the whole 30 pixels at once";
  m_layout->OnTouchMove(Pointer(105, 250));
  EXPECT_EQ(m_layout->GetScrollY(), 0) << "no further than the range allows";
  m_layout->OnTouchEnd(Pointer(105, 250));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollIdle);
  EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "a:cancel"), 1);
  EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "a:end"), 0);
}

TEST_F(CScrollLayoutInputTest, ASidewaysMoveFirstKeepsTheGestureWithTheDescendants) {
  // On empty content: once sideways beyond the slop, never a drag.
  m_layout->OnTouchBegin(Pointer(100, 300));
  m_layout->OnTouchMove(Pointer(130, 300));
  m_layout->OnTouchMove(Pointer(130, 380));
  m_layout->OnTouchMove(Pointer(131, 250));
  EXPECT_EQ(m_layout->GetScrollY(), 100);
  EXPECT_NE(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  m_layout->OnTouchEnd(Pointer(131, 250));

  // On a button, which cannot scroll: a drag once the vertical distance is
  // more than twice the sideways one.
  m_layout->OnTouchBegin(Pointer(100, 60));
  m_layout->OnTouchMove(Pointer(130, 60));
  m_layout->OnTouchMove(Pointer(130, 121));
  EXPECT_EQ(m_layout->GetScrollY(), 100);
  m_layout->OnTouchMove(Pointer(130, 122));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  EXPECT_EQ(m_layout->GetScrollY(), 38);
}

TEST_F(CScrollLayoutInputTest, ADescendantThatCanScrollKeepsTheGesture) {
  m_a->m_scrollsVertically = true;
  m_layout->OnTouchBegin(Pointer(100, 100));
  m_layout->OnTouchMove(Pointer(100, 160));
  m_layout->OnTouchMove(Pointer(100, 220));
  EXPECT_EQ(m_layout->GetScrollY(), 100);
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollPressedDesktop);
  EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "a:cancel"), 0);
  m_layout->OnTouchEnd(Pointer(100, 220));
  EXPECT_EQ(m_journal.back(), "a:end");
}

TEST_F(CScrollLayoutInputTest, AListThatCanScrollKeepsTheDragAndOneAtItsEndGivesItUp) {
  std::shared_ptr<CDisplayObject> list = Creator().CreateFromDefinition(
      Def("{type: listview, layout_width: match_parent, layout_height: 200, layout_marginTop: 400}"));
  std::dynamic_pointer_cast<libvint::CListView>(list)->SetDataProvider(
      std::make_shared<listtest::CRowsProvider>(50, 40));
  Content(*m_layout)->AddChild(list, true);
  Place(*m_layout, 400, 400);
  // The list covers the stage from y 300 down. At its top it cannot scroll
  // downward: the layout drags.
  m_layout->OnTouchBegin(Pointer(100, 320));
  m_layout->OnTouchMove(Pointer(100, 360));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  EXPECT_EQ(m_layout->GetScrollY(), 60);
  m_layout->OnTouchEnd(Pointer(100, 360));

  // Upward it can: the list keeps the gesture (it now starts at y 340).
  m_layout->OnTouchBegin(Pointer(100, 380));
  m_layout->OnTouchMove(Pointer(100, 340));
  m_layout->OnTouchMove(Pointer(100, 300));
  EXPECT_EQ(m_layout->GetScrollY(), 60);
  EXPECT_NE(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  m_layout->OnTouchEnd(Pointer(100, 300));
}

TEST_F(CScrollLayoutInputTest, HoverMovesFromButtonToButtonAndTheCursorFollows) {
  m_a->SetCursor(3);
  m_b->SetCursor(4);
  EXPECT_EQ(m_layout->GetCursor(), 1);
  m_layout->OnTouchMove(Pointer(100, 100));
  EXPECT_EQ(m_journal, TJournal{"a:enter"});
  EXPECT_EQ(m_layout->GetCursor(), 3);
  m_layout->OnTouchMove(Pointer(110, 100));
  EXPECT_EQ(m_journal, (TJournal{"a:enter", "a:move"}));
  m_layout->OnTouchMove(Pointer(300, 100));
  EXPECT_EQ(m_journal, (TJournal{"a:enter", "a:move", "a:cancel", "a:leave", "b:enter"}));
  EXPECT_EQ(m_layout->GetCursor(), 4);
  // Off the buttons, over the layout itself: the hovered one leaves.
  m_layout->OnTouchMove(Pointer(300, 300));
  EXPECT_EQ(m_journal.back(), "b:leave");
  EXPECT_EQ(m_layout->GetCursor(), 1);
}

TEST_F(CScrollLayoutInputTest, APressedButtonKeepsGettingMovesWhileThePointerWanders) {
  m_layout->OnTouchMove(Pointer(100, 100));
  m_layout->OnTouchBegin(Pointer(100, 100));
  m_layout->OnTouchMove(Pointer(300, 105));
  m_layout->OnTouchMove(Pointer(300, 300));
  EXPECT_EQ(m_journal, (TJournal{"a:enter", "a:begin", "a:move", "a:move"}));
  m_layout->OnTouchEnd(Pointer(300, 300));
  EXPECT_EQ(m_journal, (TJournal{"a:enter", "a:begin", "a:move", "a:move", "a:end", "a:leave"}));
  EXPECT_EQ(m_layout->GetCursor(), 1) << "both references end with the release";
}

TEST_F(CScrollLayoutInputTest, ThePressedButtonGetsItsReleaseWithoutTheStageLock) {
  // A second thread can take the stage lock during the button's release
  // only when the layout let it go first.
  m_stage->Unlock();
  class CLockProbe : public CProbe {
   public:
    using CProbe::CProbe;
    bool OnTouchEnd(const CTndVariant& record) override {
      std::future<void> done = m_locked.get_future();
      m_locker = std::thread([this] {
        m_stageToLock->Lock();
        m_stageToLock->Unlock();
        m_locked.set_value();
      });
      m_lockWasFree = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
      return CProbe::OnTouchEnd(record);
    }
    std::promise<void> m_locked;
    libvint::CStage* m_stageToLock = nullptr;
    bool m_lockWasFree = false;
    std::thread m_locker;
  };
  auto probe = std::make_shared<CLockProbe>("c", m_journal);
  probe->m_stageToLock = m_stage.get();
  m_stage->Lock();
  probe->GetLayoutParams()->m_layoutWidth = 400;
  probe->GetLayoutParams()->m_layoutHeight = 100;
  probe->GetLayoutParams()->m_topMargin = 400;
  Content(*m_layout)->AddChild(probe, true);
  Place(*m_layout, 400, 400);
  m_stage->Unlock();

  m_layout->OnTouchMove(Pointer(100, 350));
  m_layout->OnTouchBegin(Pointer(100, 350));
  m_layout->OnTouchEnd(Pointer(100, 350));
  // Joined once the layout is done, so that a lock held by mistake is let go.
  if (probe->m_locker.joinable()) probe->m_locker.join();
  EXPECT_TRUE(probe->m_lockWasFree);
  EXPECT_EQ(m_journal, (TJournal{"c:enter", "c:begin", "c:end", "c:leave"}));
  m_stage->Lock();
}

TEST_F(CScrollLayoutInputTest, APressOnTheScrollBarBelongsToTheBar) {
  m_stage->RemoveChildren(0, -1);
  auto layout = Make("padded", 500, 400, 300);
  AddProbe(*layout, "content", 0, 0, 400, 500);
  m_journal.clear();
  auto* bar = dynamic_cast<libvint::CThumbScrollBar*>(layout->GetScrollBar().get());
  ASSERT_NE(bar, nullptr);
  // Max 500 and page 300 on a bar 300 high: a thumb of 180 with 120 to travel.
  EXPECT_TRUE(layout->OnTouchBegin(Pointer(395, 50)));
  EXPECT_EQ(layout->GetTouchState(), CScrollLayout::kScrollBarDrag);
  EXPECT_TRUE(bar->IsDragging());
  EXPECT_TRUE(layout->OnTouchMove(Pointer(395, 80)));
  layout->OnTouchEnd(Pointer(395, 110));
  EXPECT_FALSE(bar->IsDragging());
  EXPECT_EQ(layout->GetTouchState(), CScrollLayout::kScrollIdle);
  EXPECT_EQ(layout->GetScrollY(), 100);
  EXPECT_TRUE(m_journal.empty()) << m_journal.front();
}

TEST_F(CScrollLayoutInputTest, CancelAndLeaveEndThePress) {
  m_layout->OnTouchBegin(Pointer(100, 100));
  m_layout->OnTouchCancel(Pointer(100, 100));
  EXPECT_EQ(m_journal, (TJournal{"a:begin", "a:cancel"}));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollIdle);

  m_journal.clear();
  m_layout->OnTouchBegin(Pointer(100, 100));
  m_layout->OnTouchMove(Pointer(100, 140));
  ASSERT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollDragging);
  m_layout->OnMouseLeave(Pointer(100, 500));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollIdle);
  // A move after leaving only hovers: the content stays.
  m_layout->OnTouchMove(Pointer(100, 200));
  EXPECT_EQ(m_layout->GetScrollY(), 60);

  m_layout->OnTouchBegin(Pointer(100, 100));
  m_layout->OnMouseEnter(Pointer(100, 100));
  EXPECT_EQ(m_layout->GetTouchState(), CScrollLayout::kScrollIdle);
}

TEST_F(CScrollLayoutInputTest, AButtonInsideClicksUnlessTheContentIsDragged) {
  m_stage->SetViewportRect({0, 0, 1920, 1080});
  auto button = libvint::CButton::Create();
  libvint::CLayoutParams& params = *button->GetLayoutParams();
  params.m_layoutWidth = 200;
  params.m_layoutHeight = 100;
  params.m_topMargin = 400;
  Content(*m_layout)->AddChild(button, true);
  Place(*m_layout, 400, 400);
  const auto at = [](int32_t x, int32_t y) {
    CTndVariant record = Pointer(x, y);
    record.SetKey("x", x);
    record.SetKey("y", y);
    return record;
  };
  // Content y 400 is stage y 300 at the position 100.
  m_layout->OnTouchBegin(at(100, 350));
  EXPECT_TRUE(button->IsTracking());
  EXPECT_TRUE(m_layout->OnTouchEnd(at(100, 350)));

  m_layout->OnTouchBegin(at(100, 350));
  m_layout->OnTouchMove(at(105, 380));
  EXPECT_EQ(m_layout->GetScrollY(), 70);
  EXPECT_FALSE(button->IsTracking()) << "the drag cancelled the press";
  EXPECT_FALSE(button->IsDown());
  m_layout->OnTouchEnd(at(105, 380));
  const std::vector<uint32_t> ids = PostedIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 514u), 2) << "the button's click and the layout's own release";
}

TEST_F(CScrollLayoutInputTest, ADisabledLayoutPassesNothingOn) {
  m_layout->SetEnabled(false);
  EXPECT_FALSE(m_layout->OnTouchBegin(Pointer(100, 100)));
  m_layout->OnTouchMove(Pointer(100, 200));
  m_layout->OnTouchEnd(Pointer(100, 200));
  EXPECT_TRUE(m_journal.empty());
  EXPECT_EQ(m_layout->GetScrollY(), 100);
  EXPECT_TRUE(m_layout->OnMouseWheel(Pointer(100, 100)));
}

}  // namespace
