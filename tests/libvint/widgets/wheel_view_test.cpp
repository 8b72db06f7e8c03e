#include "libvint/widgets/wheel_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "tests/libvint/widgets/list_test_support.h"

namespace {

using libvint::CWheelView;
using listtest::CRowsProvider;
using listtest::Pointer;

class CWheelViewTest : public listtest::CListTest {
 protected:
  std::shared_ptr<CWheelView> MakeWheel(int32_t count) {
    m_provider = std::make_shared<CRowsProvider>(count, 40);
    auto wheel = Make<CWheelView>("wheel", m_provider, 300, 200);
    m_onSelected = libvint::CEventListener::Create("listview_item_selected", [this](libvint::IEvent* event) {
      m_selected.push_back(static_cast<libvint::CListView::SItemSelected*>(event->GetData())->position);
    });
    if (wheel) wheel->AddEventListener(m_onSelected);
    return wheel;
  }
  // The top of the child showing the position.
  static int32_t TopOf(const CWheelView& wheel, int32_t position) {
    return Child(wheel, position - wheel.GetFirstShownPosition()).GetY();
  }

  std::shared_ptr<CRowsProvider> m_provider;
  std::shared_ptr<libvint::CEventListener> m_onSelected;
  std::vector<int32_t> m_selected;
};

TEST_F(CWheelViewTest, SelectorViewDefinesTheCentreLine) {
  auto wheel = MakeWheel(20);
  ASSERT_TRUE(wheel->GetSelectorView());
  EXPECT_EQ(wheel->GetSelectorView()->GetY(), 80) << "a bottom gravity becomes a vertical centre";
  EXPECT_EQ(wheel->GetCenterLine(), 100);
  EXPECT_EQ(wheel->GetSelectedPosition(), 0);
  EXPECT_EQ(TopOf(*wheel, 0), 80);

  auto plain = CWheelView::Create();
  m_stage->AddChild(plain);
  plain->SetDataProvider(std::make_shared<CRowsProvider>(5, 30));
  Place(*plain, 300, 151);
  EXPECT_EQ(plain->GetCenterLine(), 75);
  EXPECT_EQ(Child(*plain, 0).GetY(), 75 - 15);
}

TEST_F(CWheelViewTest, ScrollingWithoutATouchSelectsAndCentresTheItemOnTheLine) {
  auto wheel = MakeWheel(20);
  wheel->ScrollItemsBy(30, true, true);
  EXPECT_EQ(TopOf(*wheel, 0), 80) << "the first item cannot pass below the line";

  wheel->ScrollItemsBy(-50, true, true);
  EXPECT_EQ(wheel->GetSelectedPosition(), 1);
  EXPECT_EQ(TopOf(*wheel, 1), 80);
  EXPECT_EQ(m_selected, (std::vector<int32_t>{1}));

  wheel->ScrollItemsBy(-100000, true, true);
  EXPECT_EQ(wheel->GetSelectedPosition(), 19);
  EXPECT_EQ(TopOf(*wheel, 19), 80) << "the last item cannot pass above the line";
  wheel->ScrollItemsBy(-30, true, true);
  EXPECT_EQ(TopOf(*wheel, 19), 80);
}

TEST_F(CWheelViewTest, DragMovesFreelyAndSelectsWhenItEnds) {
  auto wheel = MakeWheel(20);
  wheel->OnTouchBegin(Pointer(150, 100));
  wheel->OnTouchMove(Pointer(150, 70));
  wheel->OnTouchMove(Pointer(150, 10));
  EXPECT_EQ(wheel->GetSelectedPosition(), 0) << "the selection waits for the drag to end";
  wheel->OnTouchEnd(Pointer(150, 10));
  EXPECT_EQ(wheel->GetScrollState(), 0);
  const int32_t selected = wheel->GetSelectedPosition();
  EXPECT_GT(selected, 0);
  EXPECT_EQ(TopOf(*wheel, selected), 80);
  EXPECT_EQ(m_selected, (std::vector<int32_t>{selected}));
}

TEST_F(CWheelViewTest, OneItemNeverLeavesTheLineAndAnEmptyWheelSelectsNothing) {
  auto wheel = MakeWheel(1);
  wheel->ScrollItemsBy(-25, true, true);
  wheel->ScrollItemsBy(25, true, true);
  EXPECT_EQ(TopOf(*wheel, 0), 80);

  auto empty = MakeWheel(0);
  empty->ScrollItemsBy(-25, true, true);
  EXPECT_EQ(empty->GetNumChildren(), 0);
  EXPECT_EQ(empty->GetSelectedPosition(), -1);
}

}  // namespace
