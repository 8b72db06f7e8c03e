#include "libvint/display/layout_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "libvint/display/gravity.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "tests/libvint/display/measure_specs.h"

namespace {

using libvint::CDisplayObject;
using libvint::CLayoutBase;
using libvint::CLayoutParams;
using libvint::MeasureSpec;
using libvint::SSize;

using display_test::kAtMost;
using display_test::kExactly;
using display_test::Spec;

constexpr int32_t kUnspecified = MeasureSpec::UNSPECIFIED;

TEST(MeasureSpecTest, ModeAndSizeLiveInTheirOwnBits) {
  EXPECT_EQ(Spec(300, kAtMost), static_cast<int32_t>(0x8000012Cu));
  EXPECT_EQ(MeasureSpec::GetMode(Spec(300, kAtMost)), kAtMost);
  EXPECT_EQ(MeasureSpec::GetSize(Spec(300, kAtMost)), 300);
  EXPECT_EQ(MeasureSpec::GetMode(Spec(0x3FFFFFFF, kExactly)), kExactly);
  EXPECT_EQ(MeasureSpec::GetSize(Spec(0x3FFFFFFF, kExactly)), 0x3FFFFFFF);
  // A negative size cannot spill into the mode bits.
  EXPECT_EQ(MeasureSpec::GetMode(Spec(-1, kUnspecified)), kUnspecified);
}

TEST(CLayoutBaseTest, ChildMeasureSpecFollowsTheParentModeAndTheChildSize) {
  const SSize viewport{1000, 500};
  const struct {
    int32_t parentSpec;
    int32_t padding;
    int32_t childSize;
    float fraction;
    int32_t expected;
  } cases[] = {
      {Spec(300, kExactly), 20, 50, 0.0f, Spec(50, kExactly)},
      {Spec(300, kExactly), 20, -1, 0.0f, Spec(280, kExactly)},
      {Spec(300, kExactly), 20, -2, 0.0f, Spec(280, kAtMost)},
      {Spec(300, kExactly), 20, -3, 0.25f, Spec(75, kExactly)},
      {Spec(300, kAtMost), 20, 50, 0.0f, Spec(50, kExactly)},
      {Spec(300, kAtMost), 20, -1, 0.0f, Spec(280, kAtMost)},
      {Spec(300, kAtMost), 20, -2, 0.0f, Spec(280, kAtMost)},
      {Spec(300, kAtMost), 20, -3, 0.25f, Spec(75, kAtMost)},
      {Spec(300, kUnspecified), 20, 50, 0.0f, Spec(50, kExactly)},
      {Spec(300, kUnspecified), 20, -1, 0.0f, Spec(0, kUnspecified)},
      {Spec(300, kUnspecified), 20, -2, 0.0f, Spec(0, kUnspecified)},
      {Spec(300, kUnspecified), 20, -3, 0.25f, Spec(75, kUnspecified)},
      // Percentages round half up from the measure spec's size, padding not taken off.
      {Spec(301, kExactly), 0, -3, 0.5f, Spec(151, kExactly)},
      {Spec(10, kExactly), 50, -1, 0.0f, Spec(0, kExactly)},
      {Spec(300, kExactly), 20, -4, 0.1f, Spec(100, kExactly)},
      {Spec(300, kUnspecified), 20, -5, 0.25f, Spec(125, kExactly)},
      {Spec(300, kAtMost), 0, -3, NAN, Spec(0, kAtMost)},
      {Spec(300, kExactly), 0, -6, 0.0f, 0},
      {static_cast<int32_t>(0xC0000000u | 300u), 0, 50, 0.0f, 0},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << entry.parentSpec << std::dec << " child " << entry.childSize);
    EXPECT_EQ(
        CLayoutBase::GetChildMeasureSpec(entry.parentSpec, entry.padding, entry.childSize, entry.fraction, viewport),
        entry.expected);
  }
}

TEST(CLayoutBaseTest, ResolveSizeCapsByModeAndMaximum) {
  const struct {
    int32_t desired, maximum, spec, expected;
  } cases[] = {
      {120, 500, Spec(100, kAtMost), 100}, {80, 500, Spec(100, kAtMost), 80},   {80, 50, Spec(100, kAtMost), 50},
      {80, 50, Spec(100, kExactly), 100},  {80, 50, Spec(0, kUnspecified), 50}, {80, 500, Spec(0, kUnspecified), 80},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(CDisplayObject::ResolveSize(entry.desired, entry.maximum, entry.spec), entry.expected);
  }
}

// A child of measured size 40 x 20 placed in the box (10, 10)-(110, 60).
class CGravityPlacementTest : public testing::Test {
 protected:
  CGravityPlacementTest() { m_child->Measure(Spec(40, kExactly), Spec(20, kExactly)); }

  libvint::SRect PlaceWith(int32_t gravity, bool forceLeft = false) {
    CLayoutParams& params = *m_child->GetLayoutParams();
    params.m_gravity = gravity;
    params.SetPixelMargins(3, 4, 5, 6);
    CLayoutBase::LayoutChildByGravity(*m_child, 10, 10, 110, 60, forceLeft);
    return {m_child->GetX(), m_child->GetY(), m_child->GetRight(), m_child->GetBottom()};
  }

  std::shared_ptr<CDisplayObject> m_child = std::make_shared<CDisplayObject>();
};

TEST_F(CGravityPlacementTest, GravityPicksTheEdgeOrCentreAndMarginsPushInward) {
  using libvint::SRect;
  const struct {
    int32_t gravity;
    bool forceLeft;
    SRect placed;
  } cases[] = {
      {libvint::GRAVITY_NONE, false, {13, 14, 53, 34}},
      {0, false, {13, 14, 53, 34}},
      {0x33, false, {13, 14, 53, 34}},
      {0x55, false, {65, 34, 105, 54}},
      {0x55, true, {13, 34, 53, 54}},
      // Centre: (110 - 40 - 10) >> 1 = 30, plus left minus right margin.
      {0x11, false, {38, 23, 78, 43}},
      {0x77, false, {13, 14, 53, 34}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << entry.gravity);
    EXPECT_EQ(PlaceWith(entry.gravity, entry.forceLeft), entry.placed);
  }
}

TEST_F(CGravityPlacementTest, LayoutPivotSetsThePivotAndMovesTheChildByIt) {
  CLayoutParams& params = *m_child->GetLayoutParams();
  params.m_pivotX = 0.5f;
  params.m_pivotY = 0.25f;
  EXPECT_EQ(PlaceWith(0x33), (libvint::SRect{33, 19, 73, 39}));
  EXPECT_EQ(m_child->GetPivotX(), 20);
  EXPECT_EQ(m_child->GetPivotY(), 5);
}

TEST(CLayoutBaseMeasureTest, PercentMarginsResolveAgainstTheSpecsAndShrinkTheChild) {
  auto layout = std::make_shared<CLayoutBase>();
  layout->SetPadding(10, 0, 10, 0);
  auto child = std::make_shared<CDisplayObject>();
  layout->AddChild(child);
  CLayoutParams& params = *child->GetLayoutParams();
  params.m_layoutWidth = libvint::kLayoutMatchParent;
  params.m_layoutHeight = libvint::kLayoutMatchParent;
  params.m_leftMarginUnit = libvint::kMarginUnitPercentOfParent;
  params.m_leftMarginValue = 0.1f;
  params.m_bottomMarginUnit = libvint::kMarginUnitPercentOfParent;
  params.m_bottomMarginValue = 0.5f;
  layout->MeasureChildWithMargins(*child, Spec(400, kExactly), 30, Spec(200, kExactly), 0);
  EXPECT_EQ(params.m_leftMargin, 40);
  EXPECT_EQ(params.m_bottomMargin, 100);
  EXPECT_EQ(child->GetMeasuredWidth(), 400 - 20 - 40 - 30);
  EXPECT_EQ(child->GetMeasuredHeight(), 100);
}

TEST(CLayoutBaseMeasureTest, ViewportMarginsFollowTheFittedStageSize) {
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(2000, 500);
  stage->SetScaleFactor(2.0f);
  auto layout = std::make_shared<CLayoutBase>();
  stage->AddChild(layout);
  auto child = std::make_shared<CDisplayObject>();
  layout->AddChild(child);
  CLayoutParams& params = *child->GetLayoutParams();
  params.m_topMarginUnit = libvint::kMarginUnitViewportWidth;
  params.m_topMarginValue = 0.1f;
  params.m_layoutHeight = libvint::kLayoutMatchParent;
  layout->MeasureChildWithMargins(*child, Spec(300, kExactly), 0, Spec(300, kExactly), 0);
  // The fitted size is 1000 x 500, so 10 vw is 100 pixels.
  EXPECT_EQ(params.m_topMargin, 100);
  EXPECT_EQ(child->GetMeasuredHeight(), 200);
}

}  // namespace

namespace {

TEST(CLayoutBaseHoverTest, HoverColoursTheLayoutAndItsChildrenAndLeavingRestoresThem) {
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto layout = std::make_shared<CLayoutBase>();
  CTndVariant record;
  record.SetKey("hoveredLayout", true);
  record.SetKey("colorHover", 0x00FF00);
  record.SetKey("layout_background", 0x11223344);
  layout->LoadDefinition(record);
  EXPECT_TRUE(layout->HasBackground());
  EXPECT_EQ(layout->GetBackgroundColor(), 0x11223344u);
  EXPECT_EQ(layout->GetHoverColor(), 0xFF00FF00u);
  layout->SetTouchable(true);
  layout->SetColor(0xFF000001u);
  auto child = std::make_shared<CDisplayObject>();
  child->SetColor(0xFF000002u);
  layout->AddChild(child);
  stage->AddChild(layout);
  layout->OnMouseEnter(CTndVariant());
  EXPECT_EQ(layout->GetColor(), 0xFF00FF00u);
  EXPECT_EQ(child->GetColor(), 0xFF00FF00u);
  layout->OnMouseLeave(CTndVariant());
  EXPECT_EQ(layout->GetColor(), 0xFF000001u);
  EXPECT_EQ(child->GetColor(), 0xFF000002u);
  layout->SetEnabled(false);
  layout->OnMouseEnter(CTndVariant());
  EXPECT_EQ(layout->GetColor(), 0xFF000001u);
}

}  // namespace
