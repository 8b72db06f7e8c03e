#include "libvint/widgets/linear_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libvint/display/display_objects_creator.h"
#include "libvint/display/gravity.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace {

using libvint::CDisplayObject;
using libvint::CLinearLayout;
using libvint::MeasureSpec;

constexpr int32_t kMatch = libvint::kLayoutMatchParent;
constexpr int32_t kWrap = libvint::kLayoutWrapContent;

using widgettest::AtMost;
using widgettest::Exactly;
using widgettest::Unspecified;

// A child as a case describes it: its layout size and weight, the content
// size it wants (its minimum size) and its margins.
struct SChild {
  int32_t layoutWidth = kWrap;
  int32_t layoutHeight = kWrap;
  float weight = 0.0f;
  int32_t contentWidth = 10;
  int32_t contentHeight = 10;
  int32_t marginLeft = 0;
  int32_t marginTop = 0;
  float pivotY = 0.0f;
  int32_t gravity = libvint::GRAVITY_NONE;
};

std::shared_ptr<CLinearLayout> Layout(int32_t orientation, const std::vector<SChild>& children) {
  auto layout = CLinearLayout::Create();
  layout->SetOrientation(orientation);
  for (const SChild& c : children) {
    auto child = std::make_shared<CDisplayObject>();
    libvint::CLayoutParams& lp = *child->GetLayoutParams();
    lp.m_layoutWidth = c.layoutWidth;
    lp.m_layoutHeight = c.layoutHeight;
    lp.m_weight = c.weight;
    lp.m_gravity = c.gravity;
    lp.m_pivotY = c.pivotY;
    lp.SetPixelMargins(c.marginLeft, c.marginTop, 0, 0);
    child->SetMinWidth(c.contentWidth);
    child->SetMinHeight(c.contentHeight);
    layout->AddChild(child);
  }
  return layout;
}

// Measures and lays the layout out at (0, 0) with its measured size.
void MeasureAndPlace(CLinearLayout& layout, int32_t widthSpec, int32_t heightSpec) {
  layout.Measure(widthSpec, heightSpec);
  layout.Layout(0, 0, layout.GetMeasuredWidth(), layout.GetMeasuredHeight());
}

CDisplayObject& Child(const CLinearLayout& layout, int32_t index) {
  return *static_cast<CDisplayObject*>(layout.GetChildAt(index).get());
}

std::vector<int32_t> Heights(const CLinearLayout& layout) {
  std::vector<int32_t> heights;
  for (int32_t i = 0; i < layout.GetNumChildren(); ++i) heights.push_back(Child(layout, i).GetMeasuredHeight());
  return heights;
}

std::vector<int32_t> Tops(const CLinearLayout& layout) {
  std::vector<int32_t> tops;
  for (int32_t i = 0; i < layout.GetNumChildren(); ++i) tops.push_back(Child(layout, i).GetY());
  return tops;
}

TEST(CLinearLayoutTest, ColumnSharesTheSpaceLeftOverByWeight) {
  struct SCase {
    const char* what;
    float weightSum;
    int32_t heightSpec;
    std::vector<SChild> children;
    std::vector<int32_t> heights;
    std::vector<int32_t> tops;
    int32_t measuredHeight;
  };
  const SCase cases[] = {
      {"weights 1 and 2 share 300",
       -1.0f,
       Exactly(300),
       {{kMatch, 0, 1.0f}, {kMatch, 0, 2.0f}},
       {100, 200},
       {0, 100},
       300},
      {"what is left after a fixed child",
       -1.0f,
       Exactly(100),
       {{kMatch, 30, 0.0f}, {kMatch, kWrap, 1.0f, 10, 20}, {kMatch, kWrap, 1.0f, 10, 20}},
       {30, 35, 35},
       {0, 30, 65},
       100},
      {"a weight sum leaves space empty",
       4.0f,
       Exactly(400),
       {{kMatch, 0, 1.0f}, {kMatch, 0, 1.0f}},
       {100, 100},
       {0, 100},
       400},
      {"a weight sum used up by the first child gives the second nothing",
       1.0f,
       Exactly(100),
       {{kMatch, 0, 1.0f}, {kMatch, 0, 1.0f}},
       {100, 0},
       {0, 100},
       100},
  };
  for (const SCase& c : cases) {
    auto layout = Layout(CLinearLayout::kVertical, c.children);
    layout->SetWeightSum(c.weightSum);
    MeasureAndPlace(*layout, Exactly(200), c.heightSpec);
    EXPECT_EQ(Heights(*layout), c.heights) << c.what;
    EXPECT_EQ(Tops(*layout), c.tops) << c.what;
    EXPECT_EQ(layout->GetMeasuredHeight(), c.measuredHeight) << c.what;
  }
}

TEST(CLinearLayoutTest, UnboundedColumnScalesWeightedChildrenToTheirOwnHeight) {
  auto layout = Layout(CLinearLayout::kVertical, {{kMatch, 0, 1.0f, 10, 50}, {kMatch, 0, 1.0f, 10, 50}});
  layout->SetWeightSum(4.0f);
  layout->SetPadding(0, 15, 0, 15);
  MeasureAndPlace(*layout, Exactly(100), Unspecified());
  EXPECT_EQ(Heights(*layout), (std::vector<int32_t>{50, 50}));
  // Neither padding nor minimum height is added to the scaled length.
  EXPECT_EQ(layout->GetMeasuredHeight(), 100);
}

TEST(CLinearLayoutTest, RowAddsPlainlyOnlyWhenItsWidthIsExact) {
  for (const bool exact : {false, true}) {
    SChild child;
    child.contentWidth = 10;
    child.marginLeft = -30;
    auto layout = Layout(CLinearLayout::kHorizontal, {child});
    layout->Measure(exact ? Exactly(200) : AtMost(200), AtMost(100));
    EXPECT_EQ(layout->GetTotalLength(), exact ? -20 : 0) << exact;
  }
}

TEST(CLinearLayoutTest, EmptyLayoutMeasuresAsItsPaddingOrMinimum) {
  auto layout = Layout(CLinearLayout::kVertical, {});
  layout->SetPadding(3, 4, 5, 6);
  MeasureAndPlace(*layout, AtMost(500), AtMost(500));
  EXPECT_EQ(layout->GetMeasuredWidth(), 8);
  EXPECT_EQ(layout->GetMeasuredHeight(), 10);
  layout->SetMinHeight(40);
  MeasureAndPlace(*layout, AtMost(500), AtMost(501));
  EXPECT_EQ(layout->GetMeasuredHeight(), 40);
}

TEST(CLinearLayoutTest, LargestChildSetsTheLengthOfEveryWeightedChild) {
  auto layout = Layout(CLinearLayout::kVertical,
                       {{kMatch, kWrap, 1.0f, 10, 10}, {kMatch, kWrap, 1.0f, 10, 40}, {kMatch, kWrap, 1.0f, 10, 20}});
  CTndVariant record;
  record.SetKey("measureWithLargestChild", true);
  layout->LoadDefinition(record);
  layout->SetPadding(0, 2, 0, 3);
  MeasureAndPlace(*layout, Exactly(100), AtMost(500));
  EXPECT_EQ(layout->GetTotalLength(), 125);
  EXPECT_EQ(Heights(*layout), (std::vector<int32_t>{40, 40, 40}));
}

TEST(CLinearLayoutTest, MatchParentChildrenTakeTheColumnsFinalWidth) {
  struct SCase {
    const char* what;
    std::vector<SChild> children;
    int32_t width;
  };
  const SCase cases[] = {
      {"one fixed child sets the width", {{kMatch, 10, 0.0f, 200, 10}, {80, 10}}, 80},
      {"all matching: the widest one", {{kMatch, 10, 0.0f, 60, 10}, {kMatch, 10, 0.0f, 90, 10}}, 90},
  };
  for (const SCase& c : cases) {
    auto layout = Layout(CLinearLayout::kVertical, c.children);
    MeasureAndPlace(*layout, AtMost(500), AtMost(500));
    EXPECT_EQ(layout->GetMeasuredWidth(), c.width) << c.what;
    for (int32_t i = 0; i < layout->GetNumChildren(); ++i) {
      if (c.children[static_cast<size_t>(i)].layoutWidth == kMatch) {
        EXPECT_EQ(Child(*layout, i).GetMeasuredWidth(), c.width) << c.what << " child " << i;
      }
    }
  }
}

TEST(CLinearLayoutTest, PivotAlongTheColumnMovesLaterChildrenToo) {
  SChild pivoted{kMatch, 40};
  pivoted.pivotY = 0.5f;
  auto layout = Layout(CLinearLayout::kVertical, {pivoted, {kMatch, 10}});
  MeasureAndPlace(*layout, Exactly(100), Exactly(200));
  EXPECT_EQ(Child(*layout, 0).GetPivotY(), 20);
  EXPECT_EQ(Tops(*layout), (std::vector<int32_t>{20, 60}));
}

TEST(CLinearLayoutTest, GravityPlacesChildrenAcrossAndAlongTheLine) {
  struct SCase {
    const char* what;
    int32_t orientation;
    const char* gravity;
    SChild child;
    int32_t x;
    int32_t y;
  };
  SChild withMargin{20, 10};
  withMargin.marginTop = 7;
  withMargin.marginLeft = 3;
  SChild bottomRight{20, 10};
  bottomRight.gravity = libvint::kGravityBottom | libvint::kGravityRight;
  const SCase cases[] = {
      {"row, center_vertical: first child at the left padding", CLinearLayout::kHorizontal, "center_vertical",
       withMargin, 5 + 3, 2 + (100 - 4 - 10) / 2 + 7},
      {"row, left alone: top padding, no top margin", CLinearLayout::kHorizontal, "left", withMargin, 5 + 3, 2},
      {"row, center_horizontal", CLinearLayout::kHorizontal, "center_horizontal|top", withMargin,
       // The total length the line is centred by includes the padding.
       5 + (200 - (20 + 3 + 10)) / 2 + 3, 2 + 7},
      {"column, bottom", CLinearLayout::kVertical, "bottom", withMargin, 5 + 3, 2 + 100 - (10 + 7 + 4) + 7},
      {"own gravity wins", CLinearLayout::kVertical, "top", bottomRight, 200 - 5 - 20, 2},
  };
  for (const SCase& c : cases) {
    auto layout = Layout(c.orientation, {c.child});
    CTndVariant record;
    record.SetKey("gravity", c.gravity);
    layout->LoadDefinition(record);
    layout->SetPadding(5, 2, 5, 2);
    MeasureAndPlace(*layout, Exactly(200), Exactly(100));
    EXPECT_EQ(Child(*layout, 0).GetX(), c.x) << c.what;
    EXPECT_EQ(Child(*layout, 0).GetY(), c.y) << c.what;
  }
}

TEST(CLinearLayoutTest, SettersCompleteTheGravityAndRequestLayoutsOnlyOnChange) {
  auto layout = CLinearLayout::Create();
  layout->ClearLayoutFlags();
  layout->SetGravity(libvint::kGravityCenterVertical);
  EXPECT_EQ(layout->GetGravity(), 0x800013);
  EXPECT_TRUE(layout->IsLayoutRequested());
  layout->ClearLayoutFlags();
  layout->SetGravity(0x800013);
  layout->SetOrientation(CLinearLayout::kHorizontal);
  layout->SetWeightSum(3.0f);
  EXPECT_FALSE(layout->IsLayoutRequested());
  layout->SetWeightSum(-2.0f);
  EXPECT_EQ(layout->GetWeightSum(), 0.0f);
  layout->SetOrientation(CLinearLayout::kVertical);
  EXPECT_TRUE(layout->IsLayoutRequested());
}

TEST(CLinearLayoutTest, DefinitionKeysAndTheCreator) {
  libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterWidgetCreators);
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  CTndVariant record;
  record.SetKey("type", "linearlayout");
  record.SetKey("orientation", "vertical");
  record.SetKey("weightSum", "2.5");
  record.SetKey("baselineAligned", 1);
  record.SetKey("baselineAlignedChildIndex", "3");
  record.SetKey("measureWithLargestChild", true);
  auto layout = std::dynamic_pointer_cast<CLinearLayout>(creator.CreateFromDefinition(record));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->GetOrientation(), CLinearLayout::kVertical);
  EXPECT_EQ(layout->GetWeightSum(), 2.5f);
  EXPECT_FALSE(layout->IsBaselineAligned());
  EXPECT_EQ(layout->GetBaselineAlignedChildIndex(), 3);
  EXPECT_TRUE(layout->IsMeasureWithLargestChild());
  EXPECT_TRUE(layout->IsLayoutRequested());
  EXPECT_NE(layout->QueryKind(libvint::kQueryKindLinearLayout), nullptr);
  EXPECT_EQ(layout->QueryKind(libvint::kQueryKindFrameLayout), nullptr);
  record.SetKey("orientation", "Vertical");
  record.SetKey("type", "linearlayout");
  auto other = std::dynamic_pointer_cast<CLinearLayout>(creator.CreateFromDefinition(record));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->GetOrientation(), CLinearLayout::kHorizontal);
}

}  // namespace
