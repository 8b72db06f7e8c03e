#include "libvint/widgets/list_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iscroll_bar.h"
#include "libvint/widgets/list_view_layout_params.h"
#include "platform/platform_id.h"
#include "tests/libvint/widgets/list_test_support.h"

namespace {

using libvint::CListView;
using listtest::CRowsProvider;
using listtest::Pointer;

CTndVariant Key(int32_t key, bool ctrl = false, bool shift = false) {
  CTndVariant record;
  record.SetKey("key", key);
  record.SetKey("ctrl", ctrl);
  record.SetKey("shift", shift);
  return record;
}

CTndVariant Wheel(int32_t delta) {
  CTndVariant record;
  record.SetKey("delta", delta);
  return record;
}

class CListViewTest : public listtest::CListTest {
 protected:
  // Counts the item-selected events and keeps the last one.
  void ListenForSelection(CListView& list) {
    m_onSelected = libvint::CEventListener::Create("listview_item_selected", [this](libvint::IEvent* event) {
      m_selected.push_back(*static_cast<CListView::SItemSelected*>(event->GetData()));
    });
    list.AddEventListener(m_onSelected);
  }

  std::shared_ptr<libvint::CEventListener> m_onSelected;
  std::vector<CListView::SItemSelected> m_selected;
};

TEST_F(CListViewTest, DefinitionKeysSetModesAndDecorations) {
  struct SCase {
    const char* key;
    CTndVariant value;
    int32_t showMode;
    bool sync;
    int32_t orientation;
  };
  const SCase cases[] = {
      {"scrollbarShowMode", "always", 1, true, 1},  {"scrollbarShowMode", "scrolling", 2, true, 1},
      {"scrollbarShowMode", 1, 0, true, 1},         {"showScrollbarAlways", "1", 1, true, 1},
      {"syncBySelectedItem", "false", 0, false, 1}, {"orientation", "Horizontal", 0, true, 1},
      {"orientation", "horizontal", 0, true, 0},
  };
  for (const SCase& c : cases) {
    CTndVariant record;
    record.SetKey("type", "listview");
    record.SetKey(c.key, c.value);
    auto list = std::dynamic_pointer_cast<CListView>(
        libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(record));
    ASSERT_TRUE(list) << c.key;
    EXPECT_EQ(list->GetScrollBarShowMode(), c.showMode) << c.key;
    EXPECT_EQ(list->IsSyncBySelectedItem(), c.sync) << c.key;
    EXPECT_EQ(list->GetOrientation(), c.orientation) << c.key;
    EXPECT_EQ(list->QueryKind(libvint::kQueryKindListView), static_cast<libvint::IListView*>(list.get()));
  }
  CTndVariant both;
  both.SetKey("type", "listview");
  both.SetKey("scrollbarShowMode", "always");
  both.SetKey("showScrollbarAlways", false);
  auto list = CListView::CreateFromDefinition(both);
  EXPECT_EQ(static_cast<CListView*>(list.get())->GetScrollBarShowMode(), 0);

  auto decorated = Make("decorated", std::make_shared<CRowsProvider>(3, 40), 300, 200);
  ASSERT_TRUE(decorated->GetOverscrollHeader() && decorated->GetOverscrollFooter() && decorated->GetOwnScrollBar());
  EXPECT_EQ(decorated->GetOverscrollFooter()->GetLayoutParams()->m_gravity & 0x70, 0x50);
  EXPECT_EQ(decorated->GetOwnScrollBar()->GetLayoutParams()->m_gravity & 0x07, 0x05);
  EXPECT_EQ(decorated->GetOwnScrollBar()->GetX(), 290);
  EXPECT_EQ(decorated->GetOverscrollFooter()->GetY(), 190);
  EXPECT_EQ(decorated->GetDividerHeight(), 2);
  EXPECT_NE(decorated->GetScrollBar(), nullptr);
}

TEST_F(CListViewTest, FillsOnlyTheVisibleSpanOfTenThousandRows) {
  auto provider = std::make_shared<CRowsProvider>(10000, 40);
  auto list = Make("decorated", provider, 300, 200);
  EXPECT_EQ(list->GetCount(), 10000);
  EXPECT_EQ(Tops(*list), (std::vector<int32_t>{0, 42, 84, 126, 168}));
  EXPECT_EQ(Child(*list, 0).GetWidth(), 300);
  EXPECT_EQ(Child(*list, 0).GetHeight(), 40);
  EXPECT_EQ(list->GetSelectedPosition(), 0);
  EXPECT_TRUE(Child(*list, 0).IsSelected());
  EXPECT_FALSE(Child(*list, 1).IsSelected());
}

TEST_F(CListViewTest, ScrollingRecyclesViewsWithoutCreatingMoreAfterWarmUp) {
  auto provider = std::make_shared<CRowsProvider>(10000, 40);
  auto list = Make("decorated", provider, 300, 200);
  const int32_t callsAtStart = provider->m_getViewCalls;
  Relayout(*list);
  EXPECT_EQ(provider->m_getViewCalls, callsAtStart) << "a pass over the same items asks the provider for nothing";
  for (int step = 0; step < 20; ++step) list->OnMouseWheel(Wheel(-1));
  const int32_t created = provider->m_created;
  for (int step = 0; step < 500; ++step) list->OnMouseWheel(Wheel(-1));
  for (int step = 0; step < 300; ++step) list->ScrollItemsBy(-7, false, true);
  for (int step = 0; step < 200; ++step) list->OnMouseWheel(Wheel(1));
  m_stage->AdvanceTime(16);
  EXPECT_EQ(provider->m_created, created);
  EXPECT_LE(list->GetNumChildren(), 6);
  EXPECT_LE(list->GetRecycler().GetScrapCount(0), list->GetRecycler().GetActiveSlotCount());
  const int32_t first = list->GetFirstShownPosition();
  EXPECT_EQ(first, 520 + 2100 / 42 - 200);
  for (int32_t i = 1; i < list->GetNumChildren(); ++i) {
    EXPECT_EQ(Child(*list, i).GetY(), Child(*list, i - 1).GetBottom() + 2);
  }
}

TEST_F(CListViewTest, WheelShowsEarlierItemsAndSnapsThePartlyHiddenOne) {
  auto list = Make("decorated", std::make_shared<CRowsProvider>(100, 40), 300, 200);
  list->ShowPositionAtTop(5, -10);
  Relayout(*list);
  ASSERT_EQ(list->GetFirstShownPosition(), 5);
  ASSERT_EQ(Child(*list, 0).GetY(), -10);

  EXPECT_TRUE(list->OnMouseWheel(Wheel(1)));

  EXPECT_EQ(list->GetFirstShownPosition(), 4);
  const std::vector<int32_t> tops = Tops(*list);
  EXPECT_EQ(std::vector<int32_t>(tops.begin(), tops.begin() + 5), (std::vector<int32_t>{0, 42, 84, 126, 168}));
}

TEST_F(CListViewTest, WheelOnAHorizontalListDoesNotScroll) {
  auto list = Make("horizontal", std::make_shared<CRowsProvider>(100, 40, false), 200, 50);
  const std::vector<int32_t> before = Lefts(*list);
  EXPECT_TRUE(list->OnMouseWheel(Wheel(-3)));
  EXPECT_EQ(Lefts(*list), before);
}

TEST_F(CListViewTest, KeysMoveTheItemsOrTheSelection) {
  auto provider = std::make_shared<CRowsProvider>(100, 40);
  auto list = Make("decorated", provider, 300, 200);
  EXPECT_TRUE(list->OnKeyDown(Key(0x28)));
  EXPECT_EQ(Child(*list, 1).GetY(), -8) << "one item and its divider up, then the last item shown whole";
  EXPECT_EQ(list->GetChildObjectAt(list->GetNumChildren() - 1)->GetBottom(), 200);
  const std::vector<int32_t> tops = Tops(*list);
  EXPECT_TRUE(list->OnKeyDown(Key(0x25)));
  EXPECT_TRUE(list->OnKeyDown(Key(0x28, true)));
  EXPECT_EQ(Tops(*list), tops);
  EXPECT_TRUE(list->OnKeyDown(Key(0x23)));
  EXPECT_EQ(list->GetSelectedPosition(), 99);
  EXPECT_EQ(list->GetChildObjectAt(list->GetNumChildren() - 1)->GetBottom(), 200);
  EXPECT_TRUE(list->OnKeyDown(Key(0x24)));
  EXPECT_EQ(list->GetSelectedPosition(), 0);
  EXPECT_EQ(list->GetFirstShownPosition(), 0);

  auto horizontal = Make("horizontal", std::make_shared<CRowsProvider>(100, 40, false), 200, 50);
  const std::vector<int32_t> lefts = Lefts(*horizontal);
  EXPECT_TRUE(horizontal->OnKeyDown(Key(0x26)));
  EXPECT_EQ(Lefts(*horizontal), lefts);
  EXPECT_TRUE(horizontal->OnKeyDown(Key(0x27)));
  EXPECT_EQ(Lefts(*horizontal), (std::vector<int32_t>{-40, 0, 40, 80, 120, 160}));

  auto empty = Make("plain", std::make_shared<CRowsProvider>(0, 40), 300, 200);
  EXPECT_FALSE(empty->OnKeyDown(Key(0x28)));
}

TEST_F(CListViewTest, ScrollByZeroAlignsAFirstItemBelowTheTop) {
  auto list = Make("plain", std::make_shared<CRowsProvider>(100, 40), 300, 200);
  list->OffsetChildrenY(30);
  list->ScrollItemsBy(0, false, true);
  EXPECT_EQ(Tops(*list), (std::vector<int32_t>{0, 40, 80, 120, 160}));
}

TEST_F(CListViewTest, SelectionDuringAnUnreportedCountChangeIsOnlyRecorded) {
  auto provider = std::make_shared<CRowsProvider>(10, 40);
  auto list = Make("plain", provider, 300, 200);
  provider->m_ids.push_back(77);
  list->SetSelection(10);
  EXPECT_EQ(list->GetSelectedPosition(), 10);
  EXPECT_EQ(list->GetSelectedItemId(), 0);
  EXPECT_EQ(list->GetLayoutMode(), CListView::kLayoutNormal);
}

TEST_F(CListViewTest, ScrollBarPositionMovesTheListByHundredthsOfAnItem) {
  auto list = Make("decorated", std::make_shared<CRowsProvider>(100, 30), 300, 200);
  list->SetDivider(nullptr);
  Relayout(*list);
  int32_t position = 250;
  list->GetOwnScrollBar()->DispatchEventWith("scrollbar.pos_changed", false, &position);
  EXPECT_EQ(list->GetFirstShownPosition(), 2);
  EXPECT_EQ(Child(*list, 0).GetY(), -15);
  EXPECT_EQ(list->ScrollBarOffset(), 250);

  position = 9000;
  list->GetOwnScrollBar()->DispatchEventWith("scrollbar.pos_changed", false, &position);
  EXPECT_EQ(list->GetFirstShownPosition(), 90);
  EXPECT_LE(list->GetNumChildren(), 8);
}

TEST_F(CListViewTest, DraggingTheOwnScrollBarScrollsTheList) {
  CTndVariant* decorated = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("decorated", &decorated));
  CTndVariant record;
  record.DeepCopyFrom(*decorated);
  record.SetKey("showScrollbarAlways", true);
  m_definitions.SetKey("alwaysBar", record);
  auto list = Make("alwaysBar", std::make_shared<CRowsProvider>(1000, 40), 300, 200);
  ASSERT_TRUE(list->GetOwnScrollBar()->IsVisible());
  Relayout(*list);
  list->OnTouchBegin(Pointer(295, 1));
  list->OnTouchMove(Pointer(295, 50));
  list->OnTouchMove(Pointer(295, 100));
  EXPECT_EQ(list->GetFirstShownPosition(), 0) << "moves reach the bar in the next frames";
  m_stage->AdvanceTime(16);
  m_stage->AdvanceTime(16);
  list->OnTouchEnd(Pointer(295, 100));
  EXPECT_GT(list->GetFirstShownPosition(), 100);
  EXPECT_EQ(list->GetScrollBar()->GetPosition(), list->ScrollBarOffset());
  EXPECT_EQ(list->GetTouchMode(), CListView::kTouchIdle);
}

TEST_F(CListViewTest, ScrollBarShowsOnlyWhileScrollingInScrollingMode) {
  auto list = Make("decorated", std::make_shared<CRowsProvider>(100, 40), 300, 200);
  EXPECT_FALSE(list->GetOwnScrollBar()->IsVisible());
  list->OnTouchBegin(Pointer(100, 50));
  list->OnTouchMove(Pointer(100, 20));
  EXPECT_EQ(list->GetTouchMode(), CListView::kTouchDragging);
  EXPECT_TRUE(list->GetOwnScrollBar()->IsVisible());
  list->OnTouchEnd(Pointer(100, 20));
  EXPECT_FALSE(list->GetOwnScrollBar()->IsVisible());
}

TEST_F(CListViewTest, DragPastTheSlopScrollsAndDoesNotClick) {
  auto list = Make("plain", std::make_shared<CRowsProvider>(100, 40), 300, 200);
  ListenForSelection(*list);
  const int32_t slop = list->GetTouchSlop();
  ASSERT_EQ(slop, 12) << "1.22 % of the 1000 x 1000 stage";
  list->OnTouchBegin(Pointer(100, 150));
  list->OnTouchMove(Pointer(100, 150 - slop));
  EXPECT_EQ(list->GetTouchMode(), CListView::kTouchTapping);
  EXPECT_EQ(Child(*list, 0).GetY(), 0);
  list->OnTouchMove(Pointer(100, 150 - slop - 20));
  EXPECT_EQ(list->GetScrollState(), 1);
  EXPECT_EQ(Child(*list, 0).GetY(), -20);
  list->OnTouchMove(Pointer(100, 150 - slop - 25));
  EXPECT_EQ(Child(*list, 0).GetY(), -25);
  list->OnTouchEnd(Pointer(100, 150 - slop - 25));
  EXPECT_EQ(list->GetTouchMode(), CListView::kTouchIdle);
  EXPECT_EQ(list->GetScrollState(), 0);
  EXPECT_EQ(list->GetSelectedPosition(), 0);
  EXPECT_TRUE(m_selected.empty());
}

TEST_F(CListViewTest, ReleaseOnTheCrossEdgeDoesNotClick) {
  auto list = Make("plain", std::make_shared<CRowsProvider>(100, 40), 300, 200);
  list->OnTouchBegin(Pointer(0, 50));
  list->OnTouchEnd(Pointer(0, 50));
  EXPECT_EQ(list->GetSelectedPosition(), 0);
  list->OnTouchBegin(Pointer(150, 50));
  list->OnTouchEnd(Pointer(150, 50));
  EXPECT_EQ(list->GetSelectedPosition(), 1);
}

TEST_F(CListViewTest, DisabledItemsCannotBeClicked) {
  auto provider = std::make_shared<CRowsProvider>(100, 40);
  provider->m_disabled = {1};
  auto list = Make("plain", provider, 300, 200);
  list->OnTouchBegin(Pointer(150, 50));
  list->OnTouchEnd(Pointer(150, 50));
  EXPECT_EQ(list->GetSelectedPosition(), 0);
}

TEST_F(CListViewTest, SetSelectionClampsAndReportsOnlyChanges) {
  auto list = Make("plain", std::make_shared<CRowsProvider>(10, 40), 300, 200);
  ListenForSelection(*list);
  list->SetSelection(-5);
  EXPECT_EQ(list->GetSelectedPosition(), 0);
  EXPECT_TRUE(m_selected.empty());
  list->SetSelection(99);
  EXPECT_EQ(list->GetSelectedPosition(), 9);
  ASSERT_EQ(m_selected.size(), 1u);
  EXPECT_EQ(m_selected[0].position, 9);
  EXPECT_EQ(m_selected[0].id, 9);
  Relayout(*list);
  Relayout(*list);
  EXPECT_EQ(m_selected.size(), 1u);
}

TEST_F(CListViewTest, ShowPositionAtTopPlacesTheItemBelowThePadding) {
  auto list = Make("plain", std::make_shared<CRowsProvider>(100, 40), 300, 200);
  list->SetPadding(0, 10, 0, 0);
  list->ShowPositionAtTop(3, 20);
  Relayout(*list);
  EXPECT_EQ(list->GetSelectedPosition(), 3);
  EXPECT_EQ(list->GetFirstShownPosition(), 2);
  EXPECT_EQ(Child(*list, 1).GetY(), 30);
  EXPECT_EQ(Child(*list, 0).GetY(), -10);

  auto provider = std::make_shared<CRowsProvider>(10, 40);
  provider->m_disabled = {5, 6, 7, 8, 9};
  auto disabled = Make("plain", provider, 300, 200);
  disabled->ShowPositionAtTop(6, 0);
  EXPECT_EQ(disabled->GetLayoutMode(), CListView::kLayoutNormal);
  EXPECT_EQ(disabled->GetSelectedPosition(), 0);
}

TEST_F(CListViewTest, ItemsDimensionGivesTheMainAxisShareOfTheList) {
  auto provider = std::make_shared<CRowsProvider>(100, 0);
  provider->m_sizes = {0};
  provider->m_viewTypes = {0, 1};
  provider->m_viewTypeCount = 2;
  auto list = Make("dimensioned", provider, 300, 401);
  ASSERT_GE(list->GetNumChildren(), 2);
  EXPECT_EQ(Child(*list, 0).GetHeight(), 100);
  EXPECT_EQ(Child(*list, 1).GetHeight(), 0) << "an entry of 0 is ignored when placing";
}

TEST_F(CListViewTest, DataChangeKeepsTheSelectedItemById) {
  auto provider = std::make_shared<CRowsProvider>(1000, 40);
  provider->m_disabled = {-1};
  auto list = Make("plain", provider, 300, 200);
  list->ShowPositionAtTop(500, 60);
  Relayout(*list);
  ASSERT_EQ(list->GetSelectedPosition(), 500);
  provider->m_ids.insert(provider->m_ids.begin(), {-1, -2, -3});
  provider->NotifyDataSetChanged();
  Relayout(*list);
  EXPECT_EQ(list->GetSelectedPosition(), 503);
  EXPECT_EQ(list->GetSelectedItemId(), 500);
  ASSERT_TRUE(list->GetSelectedItemView());
  EXPECT_EQ(list->GetSelectedItemView()->GetY(), 60);

  provider->m_ids.erase(provider->m_ids.begin() + 503);
  provider->m_disabled = {-1, 503};
  provider->NotifyDataSetChanged();
  Relayout(*list);
  EXPECT_EQ(list->GetSelectedPosition(), 504) << "the nearest enabled position after the old selection";
}

// A provider that indexes its ids answers where the selected item went, so
// a change never walks the rows, also when the item is gone.
TEST_F(CListViewTest, AnIndexingProviderFindsTheSelectedItemWithoutASearch) {
  for (const bool indexed : {false, true}) {
    SCOPED_TRACE(indexed ? "indexed" : "searched");
    auto provider = std::make_shared<CRowsProvider>(100000, 40);
    provider->m_indexed = indexed;
    auto list = Make("plain", provider, 300, 200);
    list->ShowPositionAtTop(50000, 60);
    Relayout(*list);
    provider->m_ids.insert(provider->m_ids.begin(), {-1, -2});
    provider->NotifyDataSetChanged();
    Relayout(*list);
    EXPECT_EQ(list->GetSelectedPosition(), 50002);
    EXPECT_EQ(list->GetSelectedItemId(), 50000);
    provider->m_ids[50002] = -3;
    provider->m_idCalls = 0;
    provider->NotifyDataSetChanged();
    Relayout(*list);
    EXPECT_EQ(list->GetSelectedItemId(), -3) << "gone: the row now at the old place";
    if (indexed) {
      EXPECT_LT(provider->m_idCalls, 100) << "no walk over the rows";
    } else {
      EXPECT_GT(provider->m_idCalls, 1000) << "the search visits rows";
    }
  }
}

TEST_F(CListViewTest, DataChangeKeepsTheFirstItemWithoutSyncBySelection) {
  auto provider = std::make_shared<CRowsProvider>(1000, 40);
  auto list = Make("unsynced", provider, 300, 200);
  Place(*list, 300, 200);
  list->ScrollItemsBy(-4010, false, true);
  const int32_t first = list->GetFirstShownPosition();
  const int32_t top = Child(*list, 0).GetY();
  provider->m_ids.push_back(5000);
  provider->NotifyDataSetChanged();
  Relayout(*list);
  EXPECT_EQ(list->GetFirstShownPosition(), first);
  EXPECT_EQ(Child(*list, 0).GetY(), top);
}

// The selection scrolled out of sight: a refresh of the rows keeps the rows
// in sight instead of jumping back to the selected one.
TEST_F(CListViewTest, DataChangeKeepsTheRowsInSightWhenTheSelectionScrolledAway) {
  auto provider = std::make_shared<CRowsProvider>(1000, 40);
  auto list = Make("plain", provider, 300, 200);
  Place(*list, 300, 200);
  list->SetSelection(0);
  Relayout(*list);
  ASSERT_EQ(list->GetSelectedPosition(), 0);
  list->ScrollItemsBy(-4010, false, true);
  const int32_t first = list->GetFirstShownPosition();
  const int32_t top = Child(*list, 0).GetY();
  ASSERT_GT(first, 90);
  provider->m_ids.push_back(5000);
  provider->NotifyDataSetChanged();
  Relayout(*list);
  EXPECT_EQ(list->GetFirstShownPosition(), first);
  EXPECT_EQ(Child(*list, 0).GetY(), top);
  EXPECT_EQ(list->GetSelectedPosition(), 0) << "the selection itself stays";
}

TEST_F(CListViewTest, FirstPositionStaysWithinTheCountWhenRowsGo) {
  struct SCase {
    int32_t remaining;
    bool synced;
  };
  for (const SCase c : {SCase{10, true}, SCase{10, false}, SCase{1, true}, SCase{3, false}}) {
    auto provider = std::make_shared<CRowsProvider>(10000, 40);
    auto list = Make(c.synced ? "plain" : "unsynced", provider, 300, 200);
    list->ScrollItemsBy(-360000, false, true);
    list->SetSelection(9000);
    provider->m_ids.resize(static_cast<size_t>(c.remaining));
    provider->NotifyDataSetChanged();
    Relayout(*list);
    EXPECT_LT(list->GetFirstShownPosition(), c.remaining);
    EXPECT_LT(list->GetSelectedPosition(), c.remaining);
    ASSERT_GT(list->GetNumChildren(), 0);
    EXPECT_EQ(list->GetChildObjectAt(list->GetNumChildren() - 1)->GetBottom(), 40 * std::min(c.remaining, 5));
  }
}

TEST_F(CListViewTest, ListThatBecomesEmptyClearsItsSelection) {
  auto provider = std::make_shared<CRowsProvider>(10, 40);
  auto list = Make("plain", provider, 300, 200);
  ListenForSelection(*list);
  provider->m_ids.clear();
  provider->NotifyDataSetChanged();
  Relayout(*list);
  EXPECT_EQ(list->GetNumChildren(), 0);
  EXPECT_EQ(list->GetSelectedPosition(), -1);
  EXPECT_EQ(list->GetSelectedItemId(), CListView::kNoItemId);
  EXPECT_TRUE(m_selected.empty());
}

TEST_F(CListViewTest, DegenerateItemsNeverHang) {
  struct SCase {
    std::vector<int32_t> sizes;
    std::vector<int32_t> viewTypes;
    bool emptyViews;
  };
  const SCase cases[] = {
      {{0}, {0}, false},
      {{0, 40}, {-1, -2, 0, 7}, false},
      {{40}, {-2}, false},
      {{40}, {0}, true},
  };
  for (const SCase& c : cases) {
    auto provider = std::make_shared<CRowsProvider>(2000, 40);
    provider->m_sizes = c.sizes;
    provider->m_viewTypes = c.viewTypes;
    provider->m_emptyViews = c.emptyViews;
    auto list = Make("decorated", provider, 300, 200);
    list->ScrollItemsBy(-100000, false, true);
    list->OnMouseWheel(Wheel(-50));
    list->ScrollItemsBy(100000, true, true);
    list->OnKeyDown(Key(0x23));
    list->OnKeyDown(Key(0x22));
    provider->NotifyDataSetChanged();
    Relayout(*list);
    m_stage->AdvanceTime(16);
    EXPECT_LE(list->GetFirstShownPosition(), 2000);
    EXPECT_GE(list->GetFirstShownPosition(), 0);
  }
}

TEST_F(CListViewTest, ReplacingTheProviderClearsViewsAndSetsTheBarMaximum) {
  auto old = std::make_shared<CRowsProvider>(100, 40);
  auto list = Make("decorated", old, 300, 200);
  list->OnMouseWheel(Wheel(-3));
  auto replacement = std::make_shared<CRowsProvider>(7, 40);
  list->SetDataProvider(replacement);
  EXPECT_EQ(list->GetNumChildren(), 0);
  EXPECT_EQ(list->GetRecycler().GetScrapCount(0), 0u);
  EXPECT_EQ(list->GetScrollBar()->GetMax(), 6);
  old->NotifyDataSetChanged();
  EXPECT_EQ(list->GetCount(), 7) << "the old provider's observer is gone";
  list->SetDataProvider(replacement);
  EXPECT_EQ(list->GetCount(), 7);
}

TEST_F(CListViewTest, LayoutRequestsAreDroppedWhileDragging) {
  auto provider = std::make_shared<CRowsProvider>(100, 40);
  auto list = Make("plain", provider, 300, 200);
  list->OnTouchBegin(Pointer(100, 150));
  list->OnTouchMove(Pointer(100, 100));
  ASSERT_EQ(list->GetScrollState(), 1);
  list->ClearForceLayout();
  provider->NotifyDataSetChanged();
  EXPECT_FALSE(list->IsLayoutRequested());
  list->OnTouchEnd(Pointer(100, 100));
  EXPECT_TRUE(list->IsLayoutRequested());
}

TEST(ListViewRecycler, TakesTheViewOfThePositionElseTheLast) {
  CListView list;
  libvint::CListViewRecycler recycler(list);
  recycler.SetViewTypeCount(1);
  auto three = std::make_shared<libvint::CDisplayObject>();
  auto seven = std::make_shared<libvint::CDisplayObject>();
  auto negative = std::make_shared<libvint::CDisplayObject>();
  libvint::GetListLayoutParams(*negative).m_viewType = -1;
  recycler.PutScrapView(three, 3);
  recycler.PutScrapView(seven, 7);
  recycler.PutScrapView(negative, 8);
  EXPECT_EQ(recycler.GetScrapCount(0), 2u);
  EXPECT_EQ(recycler.TakeScrapView(0, 3), three);
  recycler.PutScrapView(three, 3);
  EXPECT_EQ(recycler.TakeScrapView(0, 7), seven);
  EXPECT_EQ(recycler.TakeScrapView(0, 9), three);
  EXPECT_EQ(recycler.TakeScrapView(0, 9), nullptr);
  EXPECT_EQ(recycler.TakeScrapView(4, 9), nullptr);
}

TEST(ListViewRecycler, TrimsHeapsToTheLargestRecordedChildCount) {
  CListView list;
  for (int i = 0; i < 10; ++i) list.AddChild(std::make_shared<libvint::CDisplayObject>());
  libvint::CListViewRecycler recycler(list);
  recycler.SetViewTypeCount(1);
  recycler.RecordActiveViews(10, 0);
  for (int i = 0; i < 25; ++i) recycler.PutScrapView(std::make_shared<libvint::CDisplayObject>(), i);
  recycler.TrimScrapHeaps();
  EXPECT_EQ(recycler.GetScrapCount(0), 10u);
}

// Clicks delivered through a real window's message thread.
class CListViewMessagesTest : public CListViewTest {
 protected:
  int WindowCount() const override { return 1; }
};

// Keeps the list messages with the thread that delivered them.
class CListMessages : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != CListView::kMessageItemSelected && id != CListView::kMessageSelectedItemClicked) return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ids.push_back(id);
    m_data.push_back(data);
    m_threads.push_back(std::this_thread::get_id());
    m_changed.notify_all();
    return 0;
  }
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_ids.size() >= count; });
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<uint32_t> m_ids;
  std::vector<CTndVariant> m_data;
  std::vector<std::thread::id> m_threads;
};

TEST_F(CListViewMessagesTest, ClickSelectsThenClicksOnTheMessageThread) {
  auto messages = std::make_shared<CListMessages>();
  Window(0).Get()->AddMessageCallback(messages);
  auto provider = std::make_shared<CRowsProvider>(10000, 40);
  auto list = Make("decorated", provider, 300, 200);
  ASSERT_TRUE(messages->WaitFor(1));

  list->OnTouchBegin(Pointer(100, 100));
  EXPECT_TRUE(Child(*list, 2).IsActivated());
  list->OnTouchEnd(Pointer(101, 100));
  list->OnTouchBegin(Pointer(100, 100));
  list->OnTouchEnd(Pointer(100, 100));

  ASSERT_TRUE(messages->WaitFor(4));
  std::lock_guard<std::mutex> lock(messages->m_mutex);
  EXPECT_EQ(messages->m_ids, (std::vector<uint32_t>{4097, 4097, 4098, 4098}));
  EXPECT_EQ(messages->m_data[0].GetOrAdd("selection")->ToInt32(), 0);
  EXPECT_EQ(messages->m_data[1].GetOrAdd("selection")->ToInt32(), 2);
  EXPECT_EQ(messages->m_data[1].GetOrAdd("id")->ToInt32(), 2);
  CTndVariant& click = messages->m_data[2];
  EXPECT_EQ(click.GetOrAdd("x")->ToInt32(), 101);
  EXPECT_EQ(click.GetOrAdd("y")->ToInt32(), 100);
  EXPECT_EQ(click.GetOrAdd("selection")->ToInt32(), 2);
  EXPECT_EQ(click.GetOrAdd("timestamp")->GetType(), CTndVariant::TYPE_INT64);
  for (const std::thread::id& thread : messages->m_threads) EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_FALSE(Child(*list, 2).IsActivated());
}

TEST_F(CListViewTest, OffTheDesktopAPressShowsNoPressedLookAndStillClicks) {
  platform::UsePlatformIdForTests(2);
  auto list = Make("plain", std::make_shared<CRowsProvider>(100, 40), 300, 200);
  platform::UseSystemPlatformId();
  EXPECT_EQ(list->GetPlatformId(), 2);
  list->OnTouchBegin(Pointer(100, 100));
  EXPECT_EQ(list->GetTouchMode(), CListView::kTouchDown);
  EXPECT_FALSE(Child(*list, 2).IsActivated());
  list->OnTouchEnd(Pointer(100, 100));
  EXPECT_EQ(list->GetTouchMode(), CListView::kTouchIdle);
  EXPECT_EQ(list->GetSelectedPosition(), 2);
}

}  // namespace

// Keeps the focus messages with the object that posted them.
class CFocusMessages : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) override {
    if (id != 2310 && id != 2311) return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posts.emplace_back(sender, id);
    m_changed.notify_all();
    return 0;
  }
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_posts.size() >= count; });
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::pair<libvint::IDisplayObject*, uint32_t>> m_posts;
};

TEST_F(CListViewMessagesTest, ATouchGivesAFocusableListTheWindowsFocusAndTakesItFromTheOther) {
  auto messages = std::make_shared<CFocusMessages>();
  Window(0).Get()->AddMessageCallback(messages);
  auto first = Make("plain", std::make_shared<CRowsProvider>(20, 40), 300, 200);
  auto second = Make("plain", std::make_shared<CRowsProvider>(20, 40), 300, 200);
  auto unfocusable = Make("plain", std::make_shared<CRowsProvider>(20, 40), 300, 200);
  first->SetFocusable(true);
  second->SetFocusable(true);

  first->OnTouchBegin(Pointer(100, 100));
  first->OnTouchEnd(Pointer(100, 100));
  EXPECT_EQ(Window(0).Get()->GetFocusedObject(), first);
  second->OnTouchBegin(Pointer(100, 100));
  second->OnTouchEnd(Pointer(100, 100));
  EXPECT_EQ(Window(0).Get()->GetFocusedObject(), second);
  EXPECT_FALSE(first->IsFocused());
  EXPECT_TRUE(second->IsFocused());
  unfocusable->OnTouchBegin(Pointer(100, 100));
  unfocusable->OnTouchEnd(Pointer(100, 100));
  EXPECT_EQ(Window(0).Get()->GetFocusedObject(), second) << "a list that is not focusable takes no focus";

  ASSERT_TRUE(messages->WaitFor(3));
  std::lock_guard<std::mutex> lock(messages->m_mutex);
  const std::vector<std::pair<libvint::IDisplayObject*, uint32_t>> expected{
      {first.get(), 2310}, {first.get(), 2311}, {second.get(), 2310}};
  EXPECT_EQ(messages->m_posts, expected);
}
