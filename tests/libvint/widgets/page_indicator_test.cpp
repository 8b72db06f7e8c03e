#include "libvint/widgets/page_indicator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace {

using libvint::CDisplayObject;
using libvint::CPageIndicator;
using libvint::MeasureSpec;

using widgettest::Def;
using widgettest::Pointer;

// Marks 20 px wide in a row that starts at stage x 10; the selected mark is
// named "selected".
constexpr const char* kMarks =
    "item_normal: {type: framelayout, layout_width: 20, layout_height: 20},"
    "item_selected: {type: framelayout, name: selected, layout_width: 20, layout_height: 20}";

class CPageIndicatorTest : public enginetest::CEngineTest {
 protected:
  void SetUp() override {
    CEngineTest::SetUp();
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterScrollAndPageCreators);
    StartEngine(0);
    m_stage->Lock();
  }
  void TearDown() override {
    m_stage->Unlock();
    CEngineTest::TearDown();
  }

  std::shared_ptr<CPageIndicator> Make(const std::string& keys = kMarks) {
    auto indicator = std::dynamic_pointer_cast<CPageIndicator>(
        libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(
            Def("{type: pageindicator, " + keys + "}")));
    EXPECT_TRUE(indicator);
    indicator->SetTouchable(true);
    m_stage->AddChild(indicator);
    m_onChange = libvint::CEventListener::Create("pageindicator_page_changed", [this](libvint::IEvent* event) {
      m_changes.push_back(*static_cast<int32_t*>(event->GetData()));
    });
    indicator->AddEventListener(m_onChange);
    return indicator;
  }
  static void Lay(CPageIndicator& indicator) {
    indicator.Measure(MeasureSpec::MakeMeasureSpec(0, MeasureSpec::UNSPECIFIED),
                      MeasureSpec::MakeMeasureSpec(0, MeasureSpec::UNSPECIFIED));
    indicator.Layout(10, 0, 10 + indicator.GetMeasuredWidth(), indicator.GetMeasuredHeight());
  }
  static int32_t SelectedIndex(const CPageIndicator& indicator) {
    for (int32_t i = 0; i < indicator.GetNumChildren(); ++i) {
      if (indicator.GetChildAt(i)->GetName() == "selected") return i;
    }
    return -1;
  }
  static std::string Visibility(const CPageIndicator& indicator) {
    std::string flags;
    for (int32_t i = 0; i < indicator.GetNumChildren(); ++i) flags += indicator.GetChildAt(i)->IsVisible() ? 'v' : '-';
    return flags;
  }
  // The payloads of the page messages posted so far; a last message of the
  // test's own marks the end.
  std::vector<int32_t> PostedPages(CDisplayObject& sender) {
    constexpr uint32_t kEnd = 60000;
    sender.PostMessage(kEnd, CTndVariant());
    for (const auto& m : Window().TakeUntil(kEnd, m_seen)) {
      if (m.id == libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED) m_pages.push_back(m.data.ToInt32());
    }
    return m_pages;
  }
  enginetest::CRunningWindow& Window() { return m_window; }

  size_t m_seen = 0;
  std::vector<int32_t> m_pages;

  enginetest::CRunningWindow m_window;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(m_window.Get());
  std::shared_ptr<libvint::CEventListener> m_onChange;
  std::vector<int32_t> m_changes;
};

TEST_F(CPageIndicatorTest, CountsShowHideAndCreateMarks) {
  struct SCase {
    std::vector<int32_t> counts;
    int32_t preselect;
    int32_t children;
    std::string visibility;
    int32_t selected;
  };
  const SCase cases[] = {
      {{5}, -1, 5, "vvvvv", 0},
      {{3, 5}, -1, 5, "vvvvv", 0},
      {{10, 2, 5}, -1, 10, "vvvvv-----", 0},
      {{3, 0, 2}, -1, 3, "vv-", 0},
      // The selected mark moves to the last page that remains.
      {{5, 2}, 4, 5, "vv---", 1},
  };
  for (const SCase& c : cases) {
    auto indicator = Make();
    std::vector<const void*> firstMarks;
    for (size_t i = 0; i < c.counts.size(); ++i) {
      indicator->SetCount(c.counts[i]);
      if (i == 0 && c.preselect >= 0) indicator->SetSelected(c.preselect);
      if (i == 0) {
        for (int32_t k = 0; k < indicator->GetNumChildren(); ++k) firstMarks.push_back(indicator->GetChildAt(k).get());
      }
    }
    const std::string label = ::testing::PrintToString(c.counts);
    EXPECT_EQ(indicator->GetNumChildren(), c.children) << label;
    EXPECT_EQ(Visibility(*indicator), c.visibility) << label;
    EXPECT_EQ(indicator->GetSelected(), c.selected) << label;
    EXPECT_EQ(SelectedIndex(*indicator), c.selected) << label;
    EXPECT_EQ(indicator->GetCount(), c.counts.back()) << label;
    // Marks made once are kept: the first ones are all still there.
    for (const void* mark : firstMarks) {
      bool found = false;
      for (int32_t k = 0; k < indicator->GetNumChildren(); ++k) found |= indicator->GetChildAt(k).get() == mark;
      EXPECT_TRUE(found) << label;
    }
  }
}

TEST_F(CPageIndicatorTest, SelectingSwapsTheSelectedMarkIntoPlace) {
  auto indicator = Make();
  indicator->SetCount(4);
  const void* plainAtTwo = indicator->GetChildAt(2).get();
  indicator->SetSelected(2);
  EXPECT_EQ(SelectedIndex(*indicator), 2);
  EXPECT_EQ(indicator->GetChildAt(0).get(), plainAtTwo);
  for (int32_t refused : {-1, 4, 2}) {
    indicator->SetSelected(refused);
    EXPECT_EQ(indicator->GetSelected(), 2) << refused;
  }
  EXPECT_EQ(SelectedIndex(*indicator), 2);
  EXPECT_TRUE(m_changes.empty());
}

TEST_F(CPageIndicatorTest, TouchSelectsTheMarkUnderIt) {
  auto indicator = Make();
  indicator->SetCount(4);
  Lay(*indicator);
  // Mark 2 spans stage x 50 to 70.
  EXPECT_TRUE(indicator->OnTouchBegin(Pointer(55, 5)));
  EXPECT_EQ(indicator->GetSelected(), 2);
  // The layout pass places the marks in their new order.
  Lay(*indicator);
  EXPECT_TRUE(indicator->OnTouchBegin(Pointer(60, 5)));
  EXPECT_TRUE(indicator->OnTouchBegin(Pointer(500, 5)));
  // Without swipe selection moves and ends are not taken.
  EXPECT_FALSE(indicator->OnTouchMove(Pointer(15, 5)));
  EXPECT_FALSE(indicator->OnTouchEnd(Pointer(15, 5)));
  EXPECT_EQ(m_changes, std::vector<int32_t>{2});
  EXPECT_EQ(PostedPages(*indicator), std::vector<int32_t>{2});
  indicator->SetEnabled(false);
  EXPECT_FALSE(indicator->OnTouchBegin(Pointer(15, 5)));
}

TEST_F(CPageIndicatorTest, SwipeSelectionFollowsTheFingerAndNotifiesOnRelease) {
  auto indicator = Make(std::string(kMarks) + ", swipeSelection: true");
  indicator->SetCount(4);
  Lay(*indicator);
  EXPECT_TRUE(indicator->OnTouchBegin(Pointer(35, 5)));
  EXPECT_EQ(indicator->GetSelected(), 1);
  Lay(*indicator);
  EXPECT_TRUE(indicator->OnTouchMove(Pointer(75, 5)));
  EXPECT_EQ(indicator->GetSelected(), 3);
  EXPECT_TRUE(m_changes.empty());
  // A release outside every mark still reports the selection.
  EXPECT_TRUE(indicator->OnTouchEnd(Pointer(400, 5)));
  EXPECT_EQ(m_changes, std::vector<int32_t>{3});
  // Leaving with the mouse ends a swipe without a report.
  indicator->OnTouchBegin(Pointer(15, 5));
  EXPECT_TRUE(indicator->OnMouseLeave(Pointer(400, 5)));
  EXPECT_FALSE(indicator->OnMouseLeave(Pointer(400, 5)));
  EXPECT_FALSE(indicator->OnTouchEnd(Pointer(15, 5)));
  EXPECT_EQ(m_changes, std::vector<int32_t>{3});
  EXPECT_EQ(PostedPages(*indicator), std::vector<int32_t>{3});
}

TEST_F(CPageIndicatorTest, MissingPartsMakeNothingOrMoveNothing) {
  auto unusable = Make("item_normal: {type: nosuchtype}");
  unusable->SetCount(3);
  EXPECT_EQ(unusable->GetNumChildren(), 0);
  EXPECT_EQ(unusable->GetCount(), 0);

  auto offStage = CPageIndicator::Create();
  offStage->LoadDefinition(Def(std::string("{") + kMarks + "}"));
  offStage->SetCount(3);
  EXPECT_EQ(offStage->GetNumChildren(), 0);

  // Without a selected mark, selecting keeps every plain mark in place.
  auto plain = Make("item_normal: {type: framelayout, layout_width: 20, layout_height: 20}");
  plain->SetCount(3);
  const void* first = plain->GetChildAt(0).get();
  plain->SetSelected(2);
  EXPECT_EQ(plain->GetSelected(), 2);
  EXPECT_EQ(plain->GetNumChildren(), 3);
  EXPECT_EQ(plain->GetChildAt(0).get(), first);
}

TEST_F(CPageIndicatorTest, AnswersItsKinds) {
  auto indicator = Make();
  EXPECT_EQ(indicator->QueryKind(libvint::kQueryKindDisplayObject), indicator.get());
  EXPECT_NE(indicator->QueryKind(libvint::kQueryKindLinearLayout), nullptr);
  EXPECT_EQ(indicator->QueryKind(libvint::kQueryKindPageControl),
            static_cast<libvint::IVintaroPageControl*>(indicator.get()));
  EXPECT_EQ(indicator->QueryKind(libvint::kQueryKindFrameLayout), nullptr);
}

}  // namespace
