#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/progress_page_indicator.h"

namespace {

using tndpokerlib::CProgressPageIndicator;

constexpr uint32_t kItemNormal = 0xFF101010;
constexpr uint32_t kProgressNormal = 0xFF202020;
constexpr uint32_t kTextNormal = 0xFF303030;
constexpr uint32_t kItemSelected = 0xFF0000F0;
constexpr uint32_t kTextSelected = 0xFF0000E0;
constexpr uint32_t kItemCompleted = 0xFF00F000;
constexpr uint32_t kProgressCompleted = 0xFF00E000;
constexpr uint32_t kTextCompleted = 0xFF00D000;

// Items 40 x 20 in a row: a marker, a connector and a label.
constexpr const char* kIndicator =
    "{ type: \"progresspageindicator\", orientation: \"horizontal\", %SWIPE%"
    " itemDef: { type: \"framelayout\", layout_width: 40, layout_height: 20, children: ["
    " { type: \"quad\", layout_width: 20, layout_height: 20 },"
    " { type: \"quad\", layout_width: 20, layout_height: 4, layout_gravity: \"right|vcenter\" },"
    " { type: \"text\", font: \"mono\", font_size: 10, layout_width: 20, layout_height: 20 } ] },"
    " itemPatterns: { indicator: \"0\", progress: \"1\", textAbbrev: \"2\" },"
    " itemColors: { itemNormal: 0xFF101010, progressNormal: 0xFF202020, textNormal: 0xFF303030,"
    " itemSelected: 0xFF0000F0, textSelected: 0xFF0000E0, itemCompleted: 0xFF00F000,"
    " progressCompleted: 0xFF00E000, textCompleted: 0xFF00D000 } }";

class CProgressPageIndicatorTest : public controlstest::CControlsTest {
 protected:
  std::shared_ptr<CProgressPageIndicator> Make(bool swipe) {
    std::string text = kIndicator;
    text.replace(text.find("%SWIPE%"), 7, swipe ? "swipeSelection: true," : "");
    auto indicator =
        std::dynamic_pointer_cast<CProgressPageIndicator>(Creator().CreateFromDefinition(widgettest::Def(text)));
    if (!indicator) return nullptr;
    m_stage->AddChild(indicator);
    m_listener = libvint::CEventListener::Create("progresspageindicator_page_changed", [this](libvint::IEvent* event) {
      m_events.push_back(*static_cast<int32_t*>(event->GetData()));
    });
    indicator->AddEventListener(m_listener);
    return indicator;
  }
  void Lay(CProgressPageIndicator& indicator) {
    indicator.Measure(widgettest::Exactly(200), widgettest::Exactly(20));
    indicator.Layout(0, 100, 200, 120);
  }
  static libvint::CDisplayObject* Part(CProgressPageIndicator& indicator, int32_t item, int32_t part) {
    return indicator.GetChildObjectAt(item)->GetChildObjectAt(part);
  }
  std::vector<int32_t> Announced() {
    std::vector<int32_t> pages;
    for (const auto& message : PostedMessages()) {
      if (message.id == libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED) pages.push_back(message.data.ToInt32());
    }
    return pages;
  }

  std::shared_ptr<libvint::CEventListener> m_listener;
  std::vector<int32_t> m_events;
};

TEST_F(CProgressPageIndicatorTest, ColoursCompletedCurrentAndComingPages) {
  auto indicator = Make(false);
  ASSERT_NE(indicator, nullptr);
  EXPECT_NE(indicator->QueryKind(libvint::kQueryKindPageControl), nullptr);
  indicator->SetPageCount(5);
  indicator->SetProgress(2);
  indicator->SetCurrentPage(3);
  Lay(*indicator);
  const uint32_t markers[] = {kItemCompleted, kItemCompleted, kItemCompleted, kItemSelected, kItemNormal};
  const uint32_t texts[] = {kTextCompleted, kTextCompleted, kTextCompleted, kTextSelected, kTextNormal};
  const uint32_t connectors[] = {kProgressCompleted, kProgressCompleted, kProgressCompleted, kProgressNormal,
                                 kProgressNormal};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Part(*indicator, i, 0)->GetColor(), markers[i]) << i;
    EXPECT_EQ(Part(*indicator, i, 2)->GetColor(), texts[i]) << i;
    EXPECT_EQ(Part(*indicator, i, 1)->GetColor(), connectors[i]) << i;
    EXPECT_EQ(Part(*indicator, i, 1)->IsVisible(), i < 4) << "the last page has no connector";
  }
  indicator->SetProgress(5);
  EXPECT_EQ(indicator->GetProgress(), 2) << "the page count or more is ignored";
  indicator->SetProgress(-1);
  for (int32_t i : {0, 1, 2, 4}) EXPECT_EQ(Part(*indicator, i, 0)->GetColor(), kItemNormal) << i;
  indicator->SetItemTexts({"A", "B"});
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Part(*indicator, 1, 2))->GetText(), "B");
}

TEST_F(CProgressPageIndicatorTest, ShrinkingHidesItemsAndGrowingShowsThemAgain) {
  auto indicator = Make(false);
  ASSERT_NE(indicator, nullptr);
  indicator->SetPageCount(5);
  indicator->SetProgress(1);
  indicator->SetCurrentPage(4);
  indicator->SetPageCount(3);
  EXPECT_EQ(indicator->GetNumChildren(), 5) << "kept for reuse";
  EXPECT_FALSE(indicator->GetChildObjectAt(3)->IsVisible());
  EXPECT_FALSE(indicator->GetChildObjectAt(4)->IsVisible());
  EXPECT_EQ(indicator->GetCurrentPage(), 2);
  EXPECT_FALSE(Part(*indicator, 2, 1)->IsVisible()) << "page 2 is the last now";
  indicator->SetPageCount(5);
  EXPECT_EQ(indicator->GetNumChildren(), 5);
  EXPECT_TRUE(indicator->GetChildObjectAt(4)->IsVisible());
  EXPECT_EQ(Part(*indicator, 2, 0)->GetColor(), kItemSelected);
  EXPECT_EQ(Part(*indicator, 4, 0)->GetColor(), kItemNormal);
  EXPECT_TRUE(Part(*indicator, 2, 1)->IsVisible());
  // Without a stage nothing is made.
  auto loose = std::dynamic_pointer_cast<CProgressPageIndicator>(Creator().CreateFromDefinition(
      widgettest::Def("{ type: \"progresspageindicator\", itemDef: { type: \"quad\" } }")));
  ASSERT_NE(loose, nullptr);
  loose->SetPageCount(3);
  EXPECT_EQ(loose->GetPageCount(), 0);
}

TEST_F(CProgressPageIndicatorTest, TapsAnnounceANewPageAndSwipesAnnounceOnRelease) {
  auto indicator = Make(false);
  ASSERT_NE(indicator, nullptr);
  indicator->SetPageCount(5);
  indicator->SetCurrentPage(1);
  Lay(*indicator);
  indicator->OnTouchBegin(buttontest::Pointer(50, 110));
  indicator->OnTouchEnd(buttontest::Pointer(50, 110));
  EXPECT_TRUE(Announced().empty()) << "a tap on the current page";
  indicator->OnTouchBegin(buttontest::Pointer(130, 110));
  EXPECT_EQ(indicator->GetCurrentPage(), 3);
  EXPECT_EQ(Announced(), std::vector<int32_t>{3});

  auto swipe = Make(true);
  ASSERT_NE(swipe, nullptr);
  m_events.clear();
  swipe->SetPageCount(5);
  swipe->SetCurrentPage(0);
  Lay(*swipe);
  swipe->OnTouchBegin(buttontest::Pointer(10, 110));
  swipe->OnTouchMove(buttontest::Pointer(90, 110));
  EXPECT_EQ(swipe->GetCurrentPage(), 2);
  swipe->OnTouchMove(buttontest::Pointer(10, 110));
  EXPECT_TRUE(Announced().empty());
  swipe->OnTouchEnd(buttontest::Pointer(10, 110));
  EXPECT_EQ(Announced(), std::vector<int32_t>{0}) << "once, even back where it began";
  EXPECT_EQ(m_events, std::vector<int32_t>{0});
  swipe->OnTouchBegin(buttontest::Pointer(90, 110));
  EXPECT_TRUE(swipe->OnMouseLeave(buttontest::Pointer(500, 500)));
  swipe->OnTouchEnd(buttontest::Pointer(90, 110));
  EXPECT_TRUE(Announced().empty()) << "leaving ends the swipe silently";
}

}  // namespace
