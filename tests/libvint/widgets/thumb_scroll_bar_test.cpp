#include "libvint/widgets/thumb_scroll_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/libvint/core/engine_fixture.h"

namespace {

using libvint::CThumbScrollBar;
using libvint::MeasureSpec;

CTndVariant Part(int32_t width = -1) {
  CTndVariant part;
  part.SetKey("type", "group");
  if (width >= 0) {
    part.SetKey("layout_width", width);
  } else {
    part.SetKey("layout_width", "match_parent");
  }
  part.SetKey("layout_height", "match_parent");
  return part;
}

CTndVariant Touch(int32_t x, int32_t y) {
  CTndVariant record;
  record.SetKey("xstage", x);
  record.SetKey("ystage", y);
  return record;
}

// A bar made from its definition by the engine's display-object creator,
// on a stage, laid out at (0, 0).
class CThumbScrollBarTest : public enginetest::CEngineTest {
 protected:
  void SetUp() override {
    CEngineTest::SetUp();
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterWidgetCreators);
    StartEngine(0);
    m_stage->Lock();
  }
  void TearDown() override {
    m_stage->Unlock();
    CEngineTest::TearDown();
  }

  std::shared_ptr<CThumbScrollBar> Make(int32_t width, int32_t height, int32_t max, int32_t page, bool extended = false,
                                        int32_t thumbWidth = -1, const char* orientation = "vertical") {
    CTndVariant record;
    record.SetKey("type", "thumbscrollbar");
    record.SetKey("orientation", orientation);
    record.SetKey("max", max);
    record.SetKey("page", page);
    record.SetKey("useExtendedTouchArea", extended);
    record.SetKey("track", Part());
    record.SetKey("thumb", Part(thumbWidth));
    auto bar = std::dynamic_pointer_cast<CThumbScrollBar>(
        libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(record));
    EXPECT_TRUE(bar);
    if (!bar) return nullptr;
    m_stage->AddChild(bar);
    bar->Measure(MeasureSpec::MakeMeasureSpec(width, MeasureSpec::EXACTLY),
                 MeasureSpec::MakeMeasureSpec(height, MeasureSpec::EXACTLY));
    bar->Layout(0, 0, width, height);
    m_changes.clear();
    m_onChange = libvint::CEventListener::Create("scrollbar.pos_changed", [this](libvint::IEvent* event) {
      m_changes.push_back(*static_cast<int32_t*>(event->GetData()));
    });
    bar->AddEventListener(m_onChange);
    return bar;
  }
  // A drag from one stage point to another, the moves applied by a frame.
  void Drag(CThumbScrollBar& bar, int32_t fromY, int32_t toY, int32_t x = 5) {
    bar.OnTouchBegin(Touch(x, fromY));
    bar.OnTouchMove(Touch(x, toY));
    m_stage->AdvanceTime(16);
    bar.OnTouchEnd(Touch(x, toY));
  }

  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(nullptr);
  std::shared_ptr<libvint::CEventListener> m_onChange;
  std::vector<int32_t> m_changes;
};

TEST_F(CThumbScrollBarTest, NewBarHasTheDefaultModelAndHidesItsThumb) {
  auto bar = CThumbScrollBar::Create();
  EXPECT_EQ(bar->GetOrientation(), 1);
  EXPECT_EQ(bar->GetMin(), 0);
  EXPECT_EQ(bar->GetMax(), 0);
  EXPECT_EQ(bar->GetPosition(), 0);
  EXPECT_EQ(bar->GetStep(), 1);
  EXPECT_EQ(bar->GetPage(), 3);
  EXPECT_TRUE(bar->IsTouchable());
  EXPECT_NE(bar->QueryKind(libvint::kQueryKindScrollBar), nullptr);
  EXPECT_NE(bar->QueryKind(libvint::kQueryKindFrameLayout), nullptr);

  auto made = Make(10, 200, 0, 3);
  ASSERT_TRUE(made);
  const libvint::SRect before = made->GetThumbRect();
  made->SetMax(1000);
  EXPECT_NE(made->GetThumbRect().bottom, before.bottom);
}

TEST_F(CThumbScrollBarTest, ThumbLengthAndOffsetFollowTheModel) {
  struct SCase {
    const char* orientation;
    int32_t length;  // of the bar along its orientation
    int32_t breadth;
    int32_t page;
    int32_t position;
    int32_t thumbLength;
    int32_t offset;
  };
  const SCase cases[] = {
      {"vertical", 200, 10, 200, 400, 40, 80},
      // Never shorter than twice the bar's breadth.
      {"vertical", 200, 30, 50, 0, 60, 0},
      {"vertical", 200, 10, 200, 800, 40, 160},
      {"horizontal", 200, 10, 200, 400, 40, 80},
      {"horizontal", 300, 20, 100, 1000, 40, 260},
  };
  for (const SCase& c : cases) {
    const bool vertical = std::string(c.orientation) == "vertical";
    auto bar = vertical ? Make(c.breadth, c.length, 1000, c.page)
                        : Make(c.length, c.breadth, 1000, c.page, false, -1, c.orientation);
    ASSERT_TRUE(bar);
    bar->SetPosition(c.position);
    const libvint::SRect& thumb = bar->GetThumbRect();
    EXPECT_EQ(vertical ? thumb.top : thumb.left, c.offset) << c.orientation << " " << c.page;
    EXPECT_EQ(vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left, c.thumbLength)
        << c.orientation << " " << c.page;
    EXPECT_TRUE(m_changes.empty());
  }
}

TEST_F(CThumbScrollBarTest, PositionIsClampedIntoTheRange) {
  auto bar = Make(10, 200, 1000, 200);
  bar->SetPosition(5000);
  EXPECT_EQ(bar->GetPosition(), 1000);
  bar->SetPosition(-7);
  EXPECT_EQ(bar->GetPosition(), 0);
  bar->SetMin(50);
  bar->SetMax(20);
  bar->SetPosition(30);
  // max wins when it is below min.
  EXPECT_EQ(bar->GetPosition(), 20);
}

TEST_F(CThumbScrollBarTest, DraggingPastEitherEndStopsTheThumbThere) {
  auto bar = Make(10, 200, 1000, 200);
  bar->SetPosition(400);
  Drag(*bar, 100, 190 + 400);
  EXPECT_EQ(bar->GetThumbRect().top, 160);
  EXPECT_EQ(bar->GetPosition(), 800);
  Drag(*bar, 180, -500);
  EXPECT_EQ(bar->GetThumbRect().top, 0);
  EXPECT_EQ(bar->GetPosition(), 0);
  EXPECT_EQ(m_changes, (std::vector<int32_t>{800, 0}));
  EXPECT_FALSE(bar->IsDragging());
}

TEST_F(CThumbScrollBarTest, MovesWithinOneFrameMoveTheThumbOnceToTheLatest) {
  auto bar = Make(10, 200, 1000, 200);
  bar->OnTouchBegin(Touch(5, 10));
  for (int32_t y : {20, 30, 50}) bar->OnTouchMove(Touch(5, y));
  EXPECT_EQ(bar->GetThumbRect().top, 0);
  m_stage->AdvanceTime(16);
  EXPECT_EQ(bar->GetThumbRect().top, 40);
  // trunc(800 × 40 ÷ 160 + 0.5)
  EXPECT_EQ(m_changes, (std::vector<int32_t>{200}));
  m_stage->AdvanceTime(16);
  EXPECT_EQ(m_changes.size(), 1u);
}

TEST_F(CThumbScrollBarTest, ClickBesideTheThumbPagesAndAlwaysNotifies) {
  auto bar = Make(10, 200, 1000, 200);
  bar->SetPosition(400);
  EXPECT_TRUE(bar->OnTouchEnd(Touch(5, 150)));
  EXPECT_EQ(bar->GetPosition(), 600);
  EXPECT_TRUE(bar->OnTouchEnd(Touch(5, 10)));
  EXPECT_EQ(bar->GetPosition(), 400);
  EXPECT_EQ(m_changes, (std::vector<int32_t>{600, 400}));
  // On the thumb, or outside the bar: the touch goes on elsewhere.
  EXPECT_FALSE(bar->OnTouchEnd(Touch(5, 90)));
  EXPECT_FALSE(bar->OnTouchEnd(Touch(10, 10)));
  EXPECT_FALSE(bar->OnTouchEnd(Touch(5, 200)));
  EXPECT_EQ(m_changes.size(), 2u);

  // The thumb's offset counts the position from 0, not from min, so at max
  // it can stand above the bar's end; a click below it still notifies.
  bar->SetMin(-500);
  bar->SetMax(500);
  bar->SetPosition(500);
  ASSERT_EQ(bar->GetThumbRect().top, 100);
  EXPECT_TRUE(bar->OnTouchEnd(Touch(5, 190)));
  EXPECT_EQ(bar->GetPosition(), 500);
  EXPECT_EQ(m_changes.back(), 500);
  EXPECT_EQ(m_changes.size(), 3u);
}

TEST_F(CThumbScrollBarTest, ExtendedTouchAreaStartsADragAcrossTheBar) {
  for (const bool extended : {false, true}) {
    auto bar = Make(10, 200, 1000, 200, extended, 4);
    bar->SetPosition(400);
    ASSERT_EQ(bar->GetThumbRect().right, 4);
    // Beside the 4-pixel thumb, at its height.
    EXPECT_TRUE(bar->OnTouchBegin(Touch(8, 100)));
    EXPECT_EQ(bar->IsDragging(), extended);
    EXPECT_TRUE(bar->OnTouchBegin(Touch(8, 130)));
    EXPECT_EQ(bar->IsDragging(), extended);
    bar->OnTouchEnd(Touch(8, 100));
  }
}

TEST_F(CThumbScrollBarTest, PageCoveringTheRangeKeepsTheThumbAtTheStart) {
  auto bar = Make(10, 200, 100, 500);
  bar->SetPosition(50);
  EXPECT_EQ(bar->GetThumbRect().top, 0);
  Drag(*bar, 5, 150);
  EXPECT_GE(bar->GetPosition(), 0);
  EXPECT_LE(bar->GetPosition(), 100);
}

TEST_F(CThumbScrollBarTest, DragWithoutRangeMovesNothing) {
  auto bar = Make(10, 200, 1000, 200);
  bar->OnTouchBegin(Touch(5, 5));
  ASSERT_TRUE(bar->IsDragging());
  bar->SetMax(0);
  bar->OnTouchMove(Touch(5, 50));
  m_stage->AdvanceTime(16);
  EXPECT_TRUE(bar->OnTouchEnd(Touch(5, 50)));
  EXPECT_FALSE(bar->IsDragging());
  EXPECT_TRUE(m_changes.empty());
  EXPECT_EQ(bar->GetPosition(), 0);
}

}  // namespace
