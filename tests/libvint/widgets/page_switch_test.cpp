#include "libvint/widgets/page_switch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/frame_layout.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace {

using libvint::CDisplayObject;
using libvint::CPageSwitch;
using libvint::MeasureSpec;

using widgettest::Def;
using widgettest::Pointer;

// A child that uses horizontal movements itself, as a pager strip does.
class CHorizontalScroller : public CDisplayObject {
 public:
  bool CanScrollHorizontallyBy(int32_t) const override { return true; }
};

// The pages of the test, children of the switch, shown when asked for and
// hidden when told; it records what the switch told.
class CPagesAdapter : public libvint::IPageSwitchAdapter {
 public:
  int32_t GetPageCount() override { return static_cast<int32_t>(pages.size()); }
  std::shared_ptr<CDisplayObject> GetPage(int32_t index) override {
    if (index < 0 || index >= GetPageCount()) return nullptr;
    pages[static_cast<size_t>(index)]->SetVisible(true);
    return pages[static_cast<size_t>(index)];
  }
  void OnPageHidden(int32_t index, const std::shared_ptr<CDisplayObject>& page) override {
    hidden.push_back(index);
    page->SetVisible(false);
  }

  std::vector<std::shared_ptr<CDisplayObject>> pages;
  std::vector<int32_t> hidden;
};

// A 400 x 300 switch on a 1920 x 1080 stage (touch slop 23) with three
// full-size pages, each holding one touchable child over its whole area.
class CPageSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    m_stage->Lock();
    m_stage->SetSize(1920, 1080);
    m_switch = std::dynamic_pointer_cast<CPageSwitch>(
        CPageSwitch::CreateFromDefinition(Def("{pageChangeTime: 250, transition: linear}")));
    ASSERT_TRUE(m_switch);
    m_stage->AddChild(m_switch);
    for (int i = 0; i < 3; ++i) {
      auto page = libvint::CFrameLayout::Create();
      page->LoadDefinition(Def("{layout_width: match_parent, layout_height: match_parent}"));
      std::shared_ptr<CDisplayObject> content =
          i == 2 ? std::make_shared<CHorizontalScroller>() : std::make_shared<CDisplayObject>();
      content->LoadDefinition(Def("{layout_width: match_parent, layout_height: match_parent}"));
      content->SetTouchable(true);
      page->AddChild(content);
      page->SetVisible(false);
      m_switch->AddChild(page);
      m_adapter->pages.push_back(page);
      m_contents.push_back(content);
    }
    m_onSelected = libvint::CEventListener::Create("pageswitch_page_selected", [this](libvint::IEvent* event) {
      m_selected.push_back(*static_cast<int32_t*>(event->GetData()));
    });
    m_switch->AddEventListener(m_onSelected);
    m_onChildTouch = libvint::CEventListener::Create("eventTouchBegin", [this](libvint::IEvent*) { ++m_childTouches; });
    m_contents[0]->AddEventListener(m_onChildTouch);
    m_switch->SetAdapter(m_adapter);
    Lay();
  }
  void TearDown() override { m_stage->Unlock(); }

  void Lay() {
    m_switch->Measure(MeasureSpec::MakeMeasureSpec(400, MeasureSpec::EXACTLY),
                      MeasureSpec::MakeMeasureSpec(300, MeasureSpec::EXACTLY));
    m_switch->Layout(0, 0, 400, 300);
  }
  int32_t PageX(size_t index) const { return m_adapter->pages[index]->GetX(); }
  // Runs frames of 16 ms until the change has run for `ms` more.
  void Advance(int64_t ms) {
    for (; ms > 0; ms -= 16) m_stage->AdvanceTime(std::min<int64_t>(ms, 16));
  }
  std::vector<int32_t> PostedPages() {
    constexpr uint32_t kEnd = 60000;
    m_switch->PostMessage(kEnd, CTndVariant());
    for (const auto& m : m_window.TakeUntil(kEnd, m_seen)) {
      if (m.id == libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED) m_pages.push_back(m.data.ToInt32());
    }
    return m_pages;
  }

  size_t m_seen = 0;
  std::vector<int32_t> m_pages;
  enginetest::CRunningWindow m_window;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(m_window.Get());
  std::shared_ptr<CPageSwitch> m_switch;
  std::shared_ptr<CPagesAdapter> m_adapter = std::make_shared<CPagesAdapter>();
  std::vector<std::shared_ptr<CDisplayObject>> m_contents;
  std::shared_ptr<libvint::CEventListener> m_onSelected;
  std::shared_ptr<libvint::CEventListener> m_onChildTouch;
  std::vector<int32_t> m_selected;
  int m_childTouches = 0;
};

TEST_F(CPageSwitchTest, TheFirstPageShowsAtOnceAndChangesAnimate) {
  EXPECT_EQ(m_switch->GetTouchSlop(), 23);
  m_switch->SetCurrentPage(0);
  EXPECT_EQ(m_switch->GetCurrentPage(), 0);
  m_switch->SetCurrentPage(0);
  m_switch->SetCurrentPage(7);
  EXPECT_EQ(m_switch->GetCurrentPage(), 0);
  EXPECT_EQ(PageX(2), 410);
  Advance(125);
  // Linear: half way after half the time; x + 0.5 truncates toward zero.
  EXPECT_EQ(PageX(0), -204);
  EXPECT_EQ(PageX(2), 205);
  Advance(125);
  EXPECT_EQ(m_switch->GetCurrentPage(), 2);
  EXPECT_EQ(PageX(2), 0);
  EXPECT_EQ(m_adapter->hidden, std::vector<int32_t>{0});
  EXPECT_EQ(m_selected, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(PostedPages(), (std::vector<int32_t>{0, 2}));
}

TEST_F(CPageSwitchTest, AChangeCutShortBySeekingRaisesNothingForItself) {
  m_switch->SetCurrentPage(0);
  m_switch->SetCurrentPage(1);
  Advance(100);
  m_switch->SetCurrentPage(2);
  EXPECT_EQ(m_switch->GetCurrentPage(), 1);
  EXPECT_EQ(PageX(1), 0);
  Advance(250);
  EXPECT_EQ(m_switch->GetCurrentPage(), 2);
  EXPECT_EQ(m_adapter->hidden, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(m_selected, (std::vector<int32_t>{0, 2}));
}

TEST_F(CPageSwitchTest, ADragPastTheRatioCompletesTheChange) {
  m_switch->SetCurrentPage(0);
  Lay();
  EXPECT_TRUE(m_switch->OnTouchBegin(Pointer(300, 150)));
  EXPECT_EQ(m_childTouches, 1);
  // Within the slop nothing moves.
  m_switch->OnTouchMove(Pointer(290, 150));
  EXPECT_EQ(PageX(0), 0);
  m_switch->OnTouchMove(Pointer(200, 150));
  EXPECT_EQ(PageX(0), -100);
  EXPECT_EQ(PageX(1), 410);
  m_switch->OnTouchMove(Pointer(150, 150));
  EXPECT_EQ(PageX(0), -227);
  EXPECT_EQ(PageX(1), 283);
  m_switch->OnTouchEnd(Pointer(150, 150));
  Advance(250);
  EXPECT_EQ(m_switch->GetCurrentPage(), 1);
  EXPECT_EQ(PageX(1), 0);
  EXPECT_EQ(PageX(0), -409);
  EXPECT_EQ(m_adapter->hidden, std::vector<int32_t>{0});
  EXPECT_EQ(PostedPages(), (std::vector<int32_t>{0, 1}));
}

TEST_F(CPageSwitchTest, AShortDragSettlesBackAndReportsTheSamePage) {
  m_switch->SetCurrentPage(0);
  m_switch->OnTouchBegin(Pointer(300, 150));
  m_switch->OnTouchMove(Pointer(250, 150));
  EXPECT_EQ(PageX(0), -50);
  m_switch->OnTouchEnd(Pointer(277, 150));
  Advance(250);
  EXPECT_EQ(m_switch->GetCurrentPage(), 0);
  EXPECT_EQ(m_adapter->hidden, std::vector<int32_t>{1});
  EXPECT_EQ(m_selected, (std::vector<int32_t>{0, 0}));
  Lay();
  EXPECT_EQ(PageX(0), 0);
}

TEST_F(CPageSwitchTest, TheRatioDecidesBetweenCompletingAndSettlingBack) {
  struct SCase {
    const char* record;
    int32_t moved;
    int32_t expectedPage;
  };
  // The travel of a 400 px page with a 10 px margin is 410 px.
  const SCase cases[] = {
      {"{}", 82, 0},
      {"{}", 83, 1},
      {"{pageSwitchRatio: 0}", 24, 1},
      {"{pageSwitchRatio: 0.9}", 205, 0},
      {"{pageSwitchRatio: 0.9}", 206, 1},
  };
  for (const SCase& c : cases) {
    m_switch->SetAdapter(nullptr);
    m_switch->LoadDefinition(Def(c.record));
    m_switch->SetAdapter(m_adapter);
    m_switch->SetCurrentPage(0);
    Lay();
    // A drag starts 24 px out, one past the slop, with the page at -24;
    // later moves count from the slop's edge.
    m_switch->OnTouchBegin(Pointer(300, 150));
    m_switch->OnTouchMove(Pointer(276, 150));
    ASSERT_EQ(PageX(0), -24);
    m_switch->OnTouchMove(Pointer(277 - (c.moved - 24), 150));
    ASSERT_EQ(PageX(0), -c.moved);
    m_switch->OnTouchEnd(Pointer(277 - (c.moved - 24), 150));
    Advance(300);
    EXPECT_EQ(m_switch->GetCurrentPage(), c.expectedPage) << c.record << " " << c.moved;
  }
}

TEST_F(CPageSwitchTest, TouchingDuringAChangeCatchesThePages) {
  m_switch->SetCurrentPage(0);
  m_switch->SetCurrentPage(1);
  Advance(125);
  ASSERT_EQ(PageX(1), 205);
  m_switch->OnTouchBegin(Pointer(200, 150));
  Advance(100);
  EXPECT_EQ(PageX(1), 205);
  m_switch->OnTouchMove(Pointer(100, 150));
  EXPECT_EQ(PageX(0), -304);
  EXPECT_EQ(PageX(1), 105);
  m_switch->OnTouchEnd(Pointer(100, 150));
  Advance(250);
  EXPECT_EQ(m_switch->GetCurrentPage(), 1);
  EXPECT_EQ(m_selected, (std::vector<int32_t>{0, 1}));
}

TEST_F(CPageSwitchTest, GesturesThatCannotMovePagesStayWithTheChild) {
  struct SCase {
    int32_t page;
    int32_t toX;
    int32_t toY;
    const char* label;
  };
  const SCase cases[] = {
      {0, 300, 150, "towards a page before the first"},
      {0, 140, 100, "mostly vertical"},
      {2, 100, 150, "a child that scrolls horizontally"},
  };
  for (const SCase& c : cases) {
    m_switch->SetCurrentPage(c.page);
    Advance(300);
    Lay();
    m_switch->OnTouchBegin(Pointer(200, 150));
    m_switch->OnTouchMove(Pointer(202, 150));
    m_switch->OnTouchMove(Pointer(c.toX, c.toY));
    m_switch->OnTouchMove(Pointer(c.toX - 100, c.toY));
    m_switch->OnTouchEnd(Pointer(c.toX - 100, c.toY));
    Advance(300);
    EXPECT_EQ(m_switch->GetCurrentPage(), c.page) << c.label;
    EXPECT_EQ(PageX(static_cast<size_t>(c.page)), 0) << c.label;
  }
}

// A child that counts the wheel turns it receives.
class CWheelCounter : public CDisplayObject {
 public:
  bool OnMouseWheel(const CTndVariant&) override {
    ++turns;
    return true;
  }
  int32_t turns = 0;
};

// A wheel turned over a page goes to what lies under the pointer on it, also
// when no move inside the switch came first (the pointer rested there while
// the page appeared), and after a move to another child, to that child.
TEST_F(CPageSwitchTest, AWheelGoesToTheChildUnderThePointerWithOrWithoutAMoveFirst) {
  auto page = libvint::CFrameLayout::Create();
  page->LoadDefinition(Def("{layout_width: match_parent, layout_height: match_parent}"));
  auto top = std::make_shared<CWheelCounter>();
  top->LoadDefinition(Def("{layout_width: match_parent, layout_height: 150}"));
  auto bottom = std::make_shared<CWheelCounter>();
  bottom->LoadDefinition(Def("{layout_width: match_parent, layout_height: 150, layout_marginTop: 150}"));
  for (const auto& child : {top, bottom}) {
    child->SetTouchable(true);
    page->AddChild(child);
  }
  m_adapter->pages[0]->RemoveChildren(0, -1);
  m_adapter->pages[0]->AddChild(page);
  m_switch->SetCurrentPage(0);
  Advance(300);
  Lay();
  CTndVariant wheel = Pointer(200, 250);
  wheel.SetKey("delta", -1);
  m_switch->OnMouseWheel(wheel);
  EXPECT_EQ(bottom->turns, 1) << "without a move first";
  EXPECT_EQ(top->turns, 0);
  m_switch->OnTouchMove(Pointer(200, 250));
  m_switch->OnTouchMove(Pointer(200, 50));
  wheel = Pointer(200, 50);
  wheel.SetKey("delta", 1);
  m_switch->OnMouseWheel(wheel);
  EXPECT_EQ(top->turns, 1) << "after a move to the other child";
  EXPECT_EQ(bottom->turns, 1);
}

TEST_F(CPageSwitchTest, DefinitionKeysAreCheckedAndClamped) {
  struct SCase {
    const char* record;
    int32_t margin;
    float ratio;
    int64_t time;
  };
  const SCase cases[] = {
      {"{pageMargin: match_parent, pageSwitchRatio: 0.9}", 0, 0.5f, 250},
      {"{pageMargin: \"5vw\", pageSwitchRatio: -1.0}", 96, 0.0f, 250},
      {"{pageMargin: \"10vh\", pageChangeTime: 0}", 108, 0.2f, 1},
      {"{pageMargin: \"20%\"}", 0, 0.2f, 250},
      {"{pageMargin: 7}", 7, 0.2f, 250},
  };
  for (const SCase& c : cases) {
    auto pageSwitch = std::dynamic_pointer_cast<CPageSwitch>(CPageSwitch::CreateFromDefinition(Def(c.record)));
    m_stage->AddChild(pageSwitch);
    pageSwitch->Measure(MeasureSpec::MakeMeasureSpec(100, MeasureSpec::EXACTLY),
                        MeasureSpec::MakeMeasureSpec(100, MeasureSpec::EXACTLY));
    EXPECT_EQ(pageSwitch->GetPageMargin(), c.margin) << c.record;
    EXPECT_FLOAT_EQ(pageSwitch->GetPageSwitchRatio(), c.ratio) << c.record;
    EXPECT_EQ(pageSwitch->GetPageChangeTime(), c.time) << c.record;
  }
  EXPECT_NE(m_switch->QueryKind(libvint::kQueryKindPageSwitch), nullptr);
  EXPECT_EQ(m_switch->QueryKind(libvint::kQueryKindLinearLayout), nullptr);
  EXPECT_TRUE(m_switch->IsHitTestChildrenDisabled());
}

TEST_F(CPageSwitchTest, ReplacingTheAdapterHidesTheShownPage) {
  m_switch->SetCurrentPage(1);
  m_switch->SetAdapter(nullptr);
  EXPECT_EQ(m_adapter->hidden, std::vector<int32_t>{1});
  EXPECT_EQ(m_switch->GetCurrentPage(), -1);
  m_switch->SetCurrentPage(0);
  EXPECT_EQ(m_switch->GetCurrentPage(), -1);
}

}  // namespace
