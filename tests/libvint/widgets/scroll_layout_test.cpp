#include "libvint/widgets/scroll_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/query_kind.h"
#include "libvint/widgets/iscroll_bar.h"
#include "libvint/widgets/list_view.h"
#include "tests/libvint/widgets/list_test_support.h"
#include "tests/libvint/widgets/scroll_layout_test_support.h"

namespace {

using libvint::CDisplayObject;
using libvint::CScrollLayout;
using libvint::MeasureSpec;
using scrolltest::Def;
using scrolltest::Exactly;
using scrolltest::Pointer;

constexpr uint32_t kWmMouseWheel = 522;

CTndVariant ScrollKey(int32_t key, bool shift = false, bool ctrl = false) {
  CTndVariant record;
  record.SetKey("key", key);
  record.SetKey("shift", shift);
  record.SetKey("ctrl", ctrl);
  return record;
}

CTndVariant WheelAt(int32_t x, int32_t y, int32_t delta) {
  CTndVariant record = Pointer(x, y);
  record.SetKey("delta", delta);
  return record;
}

libvint::IScrollBar* BarOf(const CScrollLayout& layout) {
  const std::shared_ptr<CDisplayObject>& bar = layout.GetScrollBar();
  return bar ? static_cast<libvint::IScrollBar*>(bar->QueryKind(libvint::kQueryKindScrollBar)) : nullptr;
}

// A display object that notes its name each time it is drawn.
class CRenderProbe : public CDisplayObject {
 public:
  static std::vector<std::string>* s_drawn;
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record) {
    auto probe = std::make_shared<CRenderProbe>();
    probe->LoadDefinition(record);
    return probe;
  }
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override {
    if (s_drawn) s_drawn->push_back(GetName());
    CDisplayObject::Render(renderSupport, parentAlpha);
  }
};
std::vector<std::string>* CRenderProbe::s_drawn = nullptr;

class CScrollLayoutGeometryTest : public scrolltest::CScrollLayoutTest {};

TEST_F(CScrollLayoutGeometryTest, TheRangeClampsScrollingAndMovesTheContentUp) {
  auto layout = Make("plain", 1000);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->GetScrollRange(), 600);
  EXPECT_TRUE(layout->CanScroll());
  layout->ScrollTo(700);
  EXPECT_EQ(layout->GetScrollY(), 600);
  EXPECT_EQ(Content(*layout)->GetY(), -600);
  layout->ScrollTo(-5);
  EXPECT_EQ(layout->GetScrollY(), 0);
  EXPECT_EQ(Content(*layout)->GetY(), 0);

  auto shortLayout = Make("plain", 300);
  EXPECT_EQ(shortLayout->GetScrollRange(), 0);
  EXPECT_FALSE(shortLayout->CanScroll());
  shortLayout->ScrollTo(50);
  EXPECT_EQ(shortLayout->GetScrollY(), 0);
  EXPECT_FALSE(shortLayout->OnKeyDown(ScrollKey(0x22)));
  shortLayout->OnMouseWheel(WheelAt(100, 100, -3));
  EXPECT_EQ(shortLayout->GetScrollY(), 0);
}

TEST_F(CScrollLayoutGeometryTest, ALayoutPassKeepsThePositionWithinTheContent) {
  auto layout = Make("plain", 1000);
  layout->ScrollTo(500);
  Content(*layout)->SetMinSize(0, 700);
  Place(*layout, 400, 400);
  EXPECT_EQ(layout->GetScrollY(), 300);
  EXPECT_EQ(Content(*layout)->GetY(), -300);
  Content(*layout)->SetMinSize(0, 350);
  Place(*layout, 400, 400);
  EXPECT_EQ(layout->GetScrollY(), 0);
  EXPECT_EQ(Content(*layout)->GetY(), 0);
}

TEST_F(CScrollLayoutGeometryTest, VerticalPaddingWidensTheRangeButTheLayoutPassStopsShort) {
  auto layout = Make("padded", 500, 400, 300);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->GetScrollRange(), 220);
  EXPECT_TRUE(layout->OnKeyDown(ScrollKey(0x23)));
  EXPECT_EQ(layout->GetScrollY(), 200);
  EXPECT_EQ(Content(*layout)->GetY(), -200);
  libvint::IScrollBar* bar = BarOf(*layout);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetMax(), 500);
  EXPECT_EQ(bar->GetPage(), 300);
  EXPECT_EQ(bar->GetPosition(), 200);
  EXPECT_TRUE(layout->GetScrollBar()->IsVisible());
}

TEST_F(CScrollLayoutGeometryTest, KeysScrollByPagesStepsAndEnds) {
  struct SCase {
    int32_t key;
    bool shift;
    bool ctrl;
    bool taken;
    int32_t expected;
  };
  // Content 850 in 400 (range 450), each case from position 100.
  const SCase cases[] = {
      {0x22, false, false, true, 450}, {0x21, false, false, true, 0},   {0x23, false, false, true, 450},
      {0x24, false, false, true, 0},   {0x28, false, false, true, 105}, {0x26, false, false, true, 95},
      {0x28, true, false, false, 100}, {0x28, false, true, false, 100}, {0x41, false, false, false, 100},
  };
  auto layout = Make("plain", 850);
  for (const SCase& c : cases) {
    layout->ScrollTo(100);
    EXPECT_EQ(layout->OnKeyDown(ScrollKey(c.key, c.shift, c.ctrl)), c.taken) << c.key;
    EXPECT_EQ(layout->GetScrollY(), c.expected) << c.key;
  }
}

TEST_F(CScrollLayoutGeometryTest, ScrollByReportsABlockedEdge) {
  struct SCase {
    int32_t start;
    int32_t delta;
    bool blocked;
    int32_t expected;
  };
  // Content 1000 in 400: range 600, a step is at most 399 pixels.
  const SCase cases[] = {
      {0, 5, true, 0},      {0, 0, false, 0},      {0, -5, false, 5},      {600, -5, true, 600},
      {600, 0, false, 600}, {600, 40, false, 560}, {0, -1000, false, 399}, {300, 1000, false, 0},
  };
  auto layout = Make("plain", 1000);
  for (const SCase& c : cases) {
    layout->ScrollTo(c.start);
    EXPECT_EQ(layout->ScrollBy(c.delta), c.blocked) << c.start << " by " << c.delta;
    EXPECT_EQ(layout->GetScrollY(), c.expected) << c.start << " by " << c.delta;
  }
  auto empty = CScrollLayout::Create();
  EXPECT_TRUE(empty->ScrollBy(10));
  EXPECT_EQ(empty->GetScrollRange(), 0);
}

TEST_F(CScrollLayoutGeometryTest, TheWheelScrollsTenPixelsAUnitOrGoesToAListThatCanScroll) {
  auto layout = Make("plain", 1000);
  std::shared_ptr<CDisplayObject> list =
      Creator().CreateFromDefinition(Def("{type: listview, layout_width: match_parent, layout_height: 200,"
                                         " layout_marginTop: 300}"));
  ASSERT_TRUE(list);
  auto rows = std::make_shared<listtest::CRowsProvider>(50, 40);
  std::dynamic_pointer_cast<libvint::CListView>(list)->SetDataProvider(rows);
  Content(*layout)->AddChild(list, true);
  Place(*layout, 400, 400);
  layout->ScrollTo(100);

  // Over plain content: +1 moves the content down by 10.
  EXPECT_TRUE(layout->OnMouseWheel(WheelAt(100, 50, 1)));
  EXPECT_EQ(layout->GetScrollY(), 90);
  // Over the list at its top, which cannot scroll up: the layout scrolls.
  ASSERT_FALSE(list->CanScrollVerticallyBy(10));
  EXPECT_TRUE(layout->OnMouseWheel(WheelAt(100, 250, 2)));
  EXPECT_EQ(layout->GetScrollY(), 70);
  // Over the list, which can scroll on down: the list takes the turn.
  const int32_t firstTop = list->GetChildObjectAt(0)->GetY();
  EXPECT_TRUE(layout->OnMouseWheel(WheelAt(100, 250, -1)));
  EXPECT_EQ(layout->GetScrollY(), 70);
  EXPECT_EQ(list->GetChildObjectAt(0)->GetY(), firstTop - 40);

  const std::vector<uint32_t> ids = PostedIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kWmMouseWheel), 3);
}

TEST_F(CScrollLayoutGeometryTest, ALayoutHoldsOneChild) {
  auto layout = Make("plain", 1000);
  const CDisplayObject* first = Content(*layout);
  layout->AddChild(std::make_shared<CDisplayObject>());
  layout->AddChildAt(std::make_shared<CDisplayObject>(), 0);
  layout->AddChildSorted(std::make_shared<CDisplayObject>(), -5);
  ASSERT_EQ(layout->GetNumChildren(), 1);
  EXPECT_EQ(Content(*layout), first);

  auto empty = CScrollLayout::Create();
  empty->AddChild(nullptr);
  EXPECT_EQ(empty->GetNumChildren(), 0);
  auto child = std::make_shared<CDisplayObject>();
  child->SetZOrder(3);
  empty->AddChild(child);
  ASSERT_EQ(empty->GetNumChildren(), 1);
  EXPECT_EQ(child->GetParent(), empty.get());
}

TEST_F(CScrollLayoutGeometryTest, FillViewportStretchesShortContentUnderALimitedHeight) {
  // Padding 5 and 15, margins 20 and 30: 400 less 70 is left for the content.
  auto layout = Make("filled", 200);
  ASSERT_TRUE(layout->IsFillViewport());
  EXPECT_EQ(Content(*layout)->GetMeasuredHeight(), 330);

  layout->ForceLayout();
  layout->Measure(Exactly(400), MeasureSpec::MakeMeasureSpec(400, MeasureSpec::UNSPECIFIED));
  EXPECT_EQ(Content(*layout)->GetMeasuredHeight(), 200);

  layout->SetFillViewport(false);
  EXPECT_TRUE(layout->IsLayoutRequested());
  Place(*layout, 400, 400);
  EXPECT_EQ(Content(*layout)->GetMeasuredHeight(), 200);
}

TEST_F(CScrollLayoutGeometryTest, TheContentsHeightIsNotLimitedByTheLayout) {
  auto layout = Make("plain", 2500);
  Content(*layout)->GetLayoutParams()->m_layoutHeight = libvint::kLayoutMatchParent;
  Place(*layout, 400, 400);
  EXPECT_EQ(Content(*layout)->GetHeight(), 2500);
  EXPECT_EQ(Content(*layout)->GetWidth(), 400);
  EXPECT_EQ(layout->GetScrollRange(), 2100);
}

TEST_F(CScrollLayoutGeometryTest, TheDragSlopFollowsTheStageSize) {
  auto layout = Make("plain", 1000);
  EXPECT_EQ(layout->GetTouchSlop(), 23);
  m_stage->SetSize(1000, 500);
  Place(*layout, 400, 400);
  EXPECT_EQ(layout->GetTouchSlop(), 12);
}

TEST_F(CScrollLayoutGeometryTest, ScrollBarShowModes) {
  auto hidden = Make("padded", 200, 400, 300);
  EXPECT_EQ(hidden->GetScrollBarShowMode(), CScrollLayout::kScrollBarWhileScrollable);
  EXPECT_FALSE(hidden->GetScrollBar()->IsVisible());

  auto always = Make("always", 300);
  EXPECT_EQ(always->GetScrollBarShowMode(), CScrollLayout::kScrollBarAlways);
  EXPECT_TRUE(always->GetScrollBar()->IsVisible());

  auto scrolling = Make("decorated", 1000);
  EXPECT_EQ(scrolling->GetScrollBarShowMode(), CScrollLayout::kScrollBarWhileScrolling);
  EXPECT_FALSE(scrolling->GetScrollBar()->IsVisible());
  scrolling->OnTouchBegin(Pointer(100, 300));
  scrolling->OnTouchMove(Pointer(100, 250));
  ASSERT_EQ(scrolling->GetTouchState(), CScrollLayout::kScrollDragging);
  EXPECT_TRUE(scrolling->GetScrollBar()->IsVisible());
  EXPECT_EQ(BarOf(*scrolling)->GetPosition(), 50);
  scrolling->OnTouchEnd(Pointer(100, 250));
  EXPECT_FALSE(scrolling->GetScrollBar()->IsVisible());

  for (const char* text : {"{type: scrolllayout, scrollbarShowMode: scrolling}", "{type: scrolllayout}"}) {
    auto layout = std::dynamic_pointer_cast<CScrollLayout>(Creator().CreateFromDefinition(Def(text)));
    layout->LoadDefinition(Def("{scrollbarShowMode: 2}"));
    EXPECT_EQ(layout->GetScrollBarShowMode(), CScrollLayout::kScrollBarWhileScrollable) << text;
  }
}

TEST_F(CScrollLayoutGeometryTest, TheScrollBarsEventScrollsTheContent) {
  auto layout = Make("padded", 500, 400, 300);
  int32_t position = 120;
  layout->GetScrollBar()->DispatchEventWith("scrollbar.pos_changed", false, &position);
  EXPECT_EQ(layout->GetScrollY(), 120);
  layout->GetScrollBar()->DispatchEventWith("scrollbar.pos_changed", false, nullptr);
  EXPECT_EQ(layout->GetScrollY(), 120);

  // A bar kept beyond its layout no longer reaches it.
  const std::shared_ptr<CDisplayObject> bar = layout->GetScrollBar();
  m_stage->RemoveChildren(0, -1);
  layout.reset();
  bar->DispatchEventWith("scrollbar.pos_changed", false, &position);
}

TEST_F(CScrollLayoutGeometryTest, DecorationsSitByTheirGravity) {
  auto layout = Make("decorated", 1000);
  const CDisplayObject& header = *layout->GetOverscrollHeader();
  const CDisplayObject& footer = *layout->GetOverscrollFooter();
  const CDisplayObject& bar = *layout->GetScrollBar();
  EXPECT_EQ(header.GetName(), "header");
  EXPECT_EQ(header.GetPosition().x, 0);
  EXPECT_EQ(header.GetPosition().y, 0);
  EXPECT_EQ(footer.GetX(), 360);
  EXPECT_EQ(footer.GetY(), 390);
  EXPECT_EQ(bar.GetX(), 390);
  EXPECT_EQ(bar.GetY(), 0);
  EXPECT_EQ(bar.GetHeight(), 200);
  for (const CDisplayObject* part : {&header, &footer, &bar}) {
    EXPECT_EQ(part->GetParent(), layout.get()) << part->GetName();
    EXPECT_EQ(part->GetStage(), m_stage->GetStage()) << part->GetName();
  }
  m_stage->RemoveChild(layout.get());
  EXPECT_EQ(bar.GetStage(), nullptr);
}

TEST_F(CScrollLayoutGeometryTest, HeaderAndFooterAreDrawnByThePositionAndTheBarLast) {
  std::vector<std::string> drawn;
  CRenderProbe::s_drawn = &drawn;
  Creator().RegisterCreator("renderprobe", &CRenderProbe::CreateFromDefinition);
  auto layout = MakeFrom(Def("{type: scrolllayout, scrollbarShowMode: always,"
                             " overscroll_header: {type: renderprobe, name: header, layout_height: 10},"
                             " overscroll_footer: {type: renderprobe, name: footer, layout_height: 10},"
                             " scrollbar: {type: renderprobe, name: bar, layout_width: 10},"
                             " children: [{type: renderprobe, name: content, layout_width: match_parent}]}"),
                         1000);
  const std::vector<std::vector<std::string>> expected = {
      {"content", "footer", "bar"}, {"content", "header", "footer", "bar"}, {"content", "header", "bar"}};
  const int32_t positions[] = {0, 300, 600};
  for (size_t i = 0; i < 3; ++i) {
    layout->ScrollTo(positions[i]);
    drawn.clear();
    layout->Render(nullptr, 1.0f);
    EXPECT_EQ(drawn, expected[i]) << positions[i];
  }
  CRenderProbe::s_drawn = nullptr;
}

TEST_F(CScrollLayoutGeometryTest, BoundsTakeInAVisibleTouchableScrollBar) {
  auto layout = Make("padded", 500, 400, 300);
  libvint::SRect bounds;
  layout->GetBounds(nullptr, bounds);
  EXPECT_EQ(bounds.right, 400);
  layout->GetScrollBar()->GetLayoutParams()->m_rightMargin = -20;
  Place(*layout, 400, 300);
  layout->GetBounds(nullptr, bounds);
  EXPECT_EQ(bounds.right, 420);
  EXPECT_EQ(bounds.bottom, 300);
  layout->GetScrollBar()->SetTouchable(false);
  layout->GetBounds(nullptr, bounds);
  EXPECT_EQ(bounds.right, 400);
}

}  // namespace
