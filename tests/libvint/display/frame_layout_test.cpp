#include "libvint/display/frame_layout.h"

#include <gtest/gtest.h>

#include <memory>

#include "libvint/display/gravity.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "tests/libvint/display/measure_specs.h"

namespace {

using libvint::CDisplayObject;
using libvint::CFrameLayout;
using libvint::CLayoutParams;
using libvint::MeasureSpec;

using display_test::kAtMost;
using display_test::kExactly;
using display_test::Spec;

// A display object that counts its measure steps and remembers the last specs.
class CMeasureProbe : public CDisplayObject {
 public:
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override {
    ++m_measures;
    m_widthSpec = widthSpec;
    CDisplayObject::OnMeasure(widthSpec, heightSpec);
  }
  int m_measures = 0;
  int32_t m_widthSpec = 0;
};

class CFrameLayoutTest : public testing::Test {
 protected:
  // A child of fixed size (or a layout code) with the given layout gravity.
  template <typename T = CDisplayObject>
  std::shared_ptr<T> AddChild(int32_t width, int32_t height, int32_t gravity = libvint::GRAVITY_NONE) {
    auto child = std::make_shared<T>();
    CLayoutParams& params = *child->GetLayoutParams();
    params.m_layoutWidth = width;
    params.m_layoutHeight = height;
    params.m_gravity = gravity;
    m_frame->AddChild(child);
    return child;
  }
  void MeasureAndLayout(int32_t widthSpec, int32_t heightSpec) {
    m_frame->Measure(widthSpec, heightSpec);
    m_frame->Layout(0, 0, m_frame->GetMeasuredWidth(), m_frame->GetMeasuredHeight());
  }

  std::shared_ptr<CFrameLayout> m_frame = CFrameLayout::Create();
};

TEST_F(CFrameLayoutTest, MeasuresToTheLargestChildPlusPaddingWithinTheMinimum) {
  m_frame->SetPadding(5, 6, 7, 8);
  m_frame->SetMinSize(0, 100);
  AddChild(50, 20);
  AddChild(30, 40)->GetLayoutParams()->SetPixelMargins(10, 0, 15, 0);
  m_frame->Measure(Spec(0, MeasureSpec::UNSPECIFIED), Spec(0, MeasureSpec::UNSPECIFIED));
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 5 + 7 + 55);
  EXPECT_EQ(m_frame->GetMeasuredHeight(), 100);
}

TEST_F(CFrameLayoutTest, AnAtMostSpecBelowTheContentMarksTheWidthTooSmall) {
  AddChild(250, 10);
  m_frame->Measure(Spec(200, kAtMost), Spec(300, kAtMost));
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 200);
  EXPECT_EQ(m_frame->GetMeasuredWidthAndState() & libvint::MEASURED_STATE_TOO_SMALL, libvint::MEASURED_STATE_TOO_SMALL);
  EXPECT_EQ(m_frame->GetMeasuredHeight(), 10);
  EXPECT_EQ(m_frame->GetMeasuredState(), libvint::MEASURED_STATE_TOO_SMALL);
}

TEST_F(CFrameLayoutTest, PlacesChildrenByGravityInsideThePaddedBox) {
  m_frame->SetPadding(10, 10, 10, 10);
  const struct {
    int32_t gravity;
    int32_t x, y;
  } cases[] = {
      {libvint::GRAVITY_NONE, 10, 10},
      {0, 10, 10},
      {0x33, 10, 10},
      {0x55, 150, 70},
      {0x11, 80, 40},
      {0x07, 10, 10},
      {0x77, 10, 10},
      {0x15, 150, 40},
  };
  for (const auto& entry : cases) AddChild(40, 20, entry.gravity);
  MeasureAndLayout(Spec(200, kExactly), Spec(100, kExactly));
  for (int32_t index = 0; index < m_frame->GetNumChildren(); ++index) {
    SCOPED_TRACE(testing::Message() << "gravity " << std::hex << cases[index].gravity);
    const CDisplayObject* child = m_frame->GetChildObjectAt(index);
    EXPECT_EQ(child->GetX(), cases[index].x);
    EXPECT_EQ(child->GetY(), cases[index].y);
    EXPECT_EQ(child->GetWidth(), 40);
  }
}

TEST_F(CFrameLayoutTest, CentringTruncatesTowardZeroOnBothSides) {
  const auto narrow = AddChild(95, 10, libvint::kGravityCenterHorizontal);
  const auto wide = AddChild(105, 10, libvint::kGravityCenterHorizontal);
  MeasureAndLayout(Spec(100, kExactly), Spec(10, kExactly));
  EXPECT_EQ(narrow->GetX(), 2);
  EXPECT_EQ(wide->GetX(), -2);
}

TEST_F(CFrameLayoutTest, MatchParentChildrenAreMeasuredAgainOnlyWhenTwoOrMoreAndNotExact) {
  const auto first = AddChild<CMeasureProbe>(libvint::kLayoutMatchParent, 10);
  AddChild(120, 30);
  m_frame->Measure(Spec(500, kExactly), Spec(500, kExactly));
  EXPECT_EQ(first->m_measures, 1);

  auto single = CFrameLayout::Create();
  auto only = std::make_shared<CMeasureProbe>();
  only->GetLayoutParams()->m_layoutWidth = libvint::kLayoutMatchParent;
  single->AddChild(only);
  single->Measure(Spec(500, kAtMost), Spec(500, kAtMost));
  EXPECT_EQ(only->m_measures, 1);
  EXPECT_EQ(only->m_widthSpec, Spec(500, kAtMost));

  const auto second = AddChild<CMeasureProbe>(libvint::kLayoutMatchParent, 10);
  second->GetLayoutParams()->SetPixelMargins(4, 0, 6, 0);
  m_frame->SetPadding(1, 0, 2, 0);
  m_frame->Measure(Spec(500, kAtMost), Spec(500, kAtMost));
  // The frame wraps its widest child: 1 + 120 + 2; match-parent children get
  // exactly that less paddings and their margins.
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 123);
  EXPECT_EQ(first->m_widthSpec, Spec(120, kExactly));
  EXPECT_EQ(second->m_widthSpec, Spec(110, kExactly));
}

TEST_F(CFrameLayoutTest, AnAnchoredChildCountsOnlyWhatLiesRightOfItsPosition) {
  AddChild(100, 40)->SetAnchor(0.5f, 0.25f);
  MeasureAndLayout(Spec(0, MeasureSpec::UNSPECIFIED), Spec(0, MeasureSpec::UNSPECIFIED));
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 50);
  EXPECT_EQ(m_frame->GetMeasuredHeight(), 30);
  EXPECT_EQ(m_frame->GetChildObjectAt(0)->GetX(), 0);
}

TEST_F(CFrameLayoutTest, MaximumSizeWinsOverTheSpec) {
  auto frame = CFrameLayout::CreateFromDefinition(CTndVariant());
  EXPECT_EQ(frame->GetMaxWidth(), -1);
  m_frame->SetMaxSize(300, 300);
  const auto content = AddChild(200, 400);
  m_frame->Measure(Spec(500, kExactly), Spec(200, kAtMost));
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 200);
  EXPECT_EQ(m_frame->GetMeasuredHeightAndState(), 300);
  content->GetLayoutParams()->m_layoutWidth = 800;
  content->RequestLayout();
  m_frame->Measure(Spec(500, kExactly), Spec(200, kAtMost));
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 300);
}

TEST_F(CFrameLayoutTest, AChildThatIgnoresMeasuringGrowsNothingAndGetsTheFrameSpecs) {
  AddChild(60, 30);
  const auto ignoring = AddChild<CMeasureProbe>(libvint::kLayoutWrapContent, 500, 0x55);
  ignoring->GetLayoutParams()->m_ignoreMeasure = true;
  ignoring->SetMinSize(20, 0);
  m_frame->SetPadding(5, 5, 5, 5);
  MeasureAndLayout(Spec(400, kAtMost), Spec(400, kAtMost));
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 70);
  EXPECT_EQ(m_frame->GetMeasuredHeight(), 40);
  EXPECT_EQ(ignoring->m_widthSpec, Spec(400, kAtMost));
  EXPECT_EQ(ignoring->GetHeight(), 500);
  EXPECT_EQ(ignoring->GetX(), 70 - 5 - 20);
  EXPECT_EQ(ignoring->GetY(), 40 - 5 - 500);
}

TEST_F(CFrameLayoutTest, HiddenChildrenTakePartOnlyWithMeasureAllChildren) {
  AddChild(50, 50);
  const auto hidden = AddChild(300, 300);
  hidden->SetVisible(false);
  auto numberRecord = CTndVariant();
  numberRecord.SetKey("measureAllChildren", 1);
  m_frame->LoadDefinition(numberRecord);
  MeasureAndLayout(Spec(0, MeasureSpec::UNSPECIFIED), Spec(0, MeasureSpec::UNSPECIFIED));
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 50);
  EXPECT_EQ(hidden->GetWidth(), 0);
  CTndVariant boolRecord;
  boolRecord.SetKey("measureAllChildren", true);
  m_frame->LoadDefinition(boolRecord);
  m_frame->RequestLayout();
  MeasureAndLayout(Spec(0, MeasureSpec::UNSPECIFIED), Spec(0, MeasureSpec::UNSPECIFIED));
  EXPECT_EQ(m_frame->GetMeasuredWidth(), 300);
  EXPECT_EQ(hidden->GetWidth(), 300);
}

TEST_F(CFrameLayoutTest, LayoutPivotKeepsTheVisualPlaceAndMovesTheLayoutBox) {
  const auto child = AddChild(80, 40);
  child->GetLayoutParams()->m_pivotX = 0.5f;
  child->GetLayoutParams()->m_pivotY = 0.5f;
  MeasureAndLayout(Spec(200, kExactly), Spec(200, kExactly));
  EXPECT_EQ(child->GetPivotX(), 40);
  EXPECT_EQ(child->GetPivotY(), 20);
  EXPECT_EQ(child->GetX(), 40);
  EXPECT_EQ(child->GetY(), 20);
  libvint::SRect bounds;
  child->GetBounds(m_frame.get(), bounds);
  EXPECT_EQ(bounds, (libvint::SRect{0, 0, 80, 40}));
}

TEST_F(CFrameLayoutTest, ARelativePositionPlacesTheChildAtFractionsOfTheInnerBoxInPlaceOfGravityAndMargins) {
  m_frame->SetPadding(10, 20, 30, 40);
  const auto child = AddChild(40, 20, 0x55);
  CLayoutParams& params = *child->GetLayoutParams();
  params.SetPixelMargins(7, 7, 7, 7);
  params.m_relativeX = 0.25f;
  params.m_relativeY = 0.55f;
  MeasureAndLayout(Spec(210, kExactly), Spec(160, kExactly));
  EXPECT_EQ(child->GetX(), 133) << "the bottom-right gravity while the position is off";
  EXPECT_EQ(child->GetY(), 93);

  params.m_relativePosition = true;
  child->RequestLayout();
  MeasureAndLayout(Spec(210, kExactly), Spec(160, kExactly));
  EXPECT_EQ(child->GetX(), 10 + 42) << "a quarter of the inner width 170, truncated";
  EXPECT_EQ(child->GetY(), 20 + 55);

  params.m_pivotX = 0.5f;
  child->RequestLayout();
  MeasureAndLayout(Spec(210, kExactly), Spec(160, kExactly));
  EXPECT_EQ(child->GetX(), 10 + 42 + 20) << "the layout pivot still moves the layout box";
}

TEST_F(CFrameLayoutTest, AnswersItsOwnKindsOnly) {
  EXPECT_EQ(m_frame->QueryKind(libvint::kQueryKindFrameLayout), static_cast<libvint::IFrameLayout*>(m_frame.get()));
  EXPECT_EQ(m_frame->QueryKind(libvint::kQueryKindDisplayObject), static_cast<CDisplayObject*>(m_frame.get()));
  EXPECT_EQ(m_frame->QueryKind(libvint::kQueryKindQuad), static_cast<CDisplayObject*>(m_frame.get()));
  EXPECT_EQ(m_frame->QueryKind(libvint::kQueryKindImage), nullptr);
  EXPECT_EQ(m_frame->QueryKind(libvint::kQueryKindLinearLayout), nullptr);
}

}  // namespace
