#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/measure_spec.h"
#include "tests/libvint/display/measure_specs.h"

namespace {

using libvint::CDisplayObject;
using libvint::MeasureSpec;

using display_test::Spec;

// Counts its measure and layout steps.
class CStepProbe : public CDisplayObject {
 public:
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override {
    ++m_measures;
    CDisplayObject::OnMeasure(widthSpec, heightSpec);
  }
  void OnLayout(bool changed, int32_t, int32_t, int32_t, int32_t) override { m_layouts.push_back(changed); }
  int m_measures = 0;
  std::vector<bool> m_layouts;
};

TEST(CDisplayObjectMeasureTest, MeasuresAgainOnlyForNewSpecsOrAForcedLayout) {
  CStepProbe probe;
  probe.Measure(Spec(0, MeasureSpec::UNSPECIFIED), Spec(0, MeasureSpec::UNSPECIFIED));
  probe.Measure(Spec(0, MeasureSpec::UNSPECIFIED), Spec(0, MeasureSpec::UNSPECIFIED));
  EXPECT_EQ(probe.m_measures, 1);
  probe.Measure(Spec(10, MeasureSpec::EXACTLY), Spec(0, MeasureSpec::UNSPECIFIED));
  EXPECT_EQ(probe.m_measures, 2);
  probe.ForceLayout();
  probe.Measure(Spec(10, MeasureSpec::EXACTLY), Spec(0, MeasureSpec::UNSPECIFIED));
  EXPECT_EQ(probe.m_measures, 3);
  probe.Remeasure();
  EXPECT_EQ(probe.m_measures, 4);
  EXPECT_EQ(probe.GetLastWidthMeasureSpec(), Spec(10, MeasureSpec::EXACTLY));
}

TEST(CDisplayObjectMeasureTest, DefaultMeasureUsesPaddingAndLimits) {
  const struct {
    int32_t widthSpec;
    int32_t expected;
  } cases[] = {
      {Spec(0, MeasureSpec::UNSPECIFIED), 30},
      {Spec(20, MeasureSpec::AT_MOST), 20},
      {Spec(200, MeasureSpec::AT_MOST), 30},
      {Spec(7, MeasureSpec::EXACTLY), 7},
  };
  for (const auto& entry : cases) {
    CDisplayObject object;
    object.SetPadding(10, 0, 5, 0);
    object.SetMinWidth(30);
    object.SetMaxWidth(100);
    object.Measure(entry.widthSpec, Spec(0, MeasureSpec::UNSPECIFIED));
    EXPECT_EQ(object.GetMeasuredWidth(), entry.expected);
  }
}

TEST(CDisplayObjectMeasureTest, MeasuredStateCombinesBothAxes) {
  CDisplayObject object;
  object.SetMeasuredDimension(100 | libvint::MEASURED_STATE_TOO_SMALL, 50 | libvint::MEASURED_STATE_TOO_SMALL);
  EXPECT_EQ(object.GetMeasuredWidth(), 100);
  EXPECT_EQ(object.GetMeasuredHeight(), 50);
  EXPECT_EQ(object.GetMeasuredState(), 0x1000100);
}

TEST(CDisplayObjectLayoutTest, LayoutRunsTheStepWhenTheRectangleChangedOrAMeasureIsDue) {
  CStepProbe probe;
  probe.Layout(1, 2, 41, 22);
  EXPECT_EQ(probe.GetPosition(), (libvint::SPoint{1, 2}));
  EXPECT_EQ(probe.GetSize(), (libvint::SSize{40, 20}));
  probe.Layout(1, 2, 41, 22);
  probe.Measure(Spec(40, MeasureSpec::EXACTLY), Spec(20, MeasureSpec::EXACTLY));
  probe.Layout(1, 2, 41, 22);
  EXPECT_EQ(probe.m_layouts, (std::vector<bool>{true, false}));
  EXPECT_FALSE(probe.IsLayoutRequired());
  EXPECT_FALSE(probe.IsLayoutRequested());
}

TEST(CDisplayObjectLayoutTest, RequestsClimbUntilAnAncestorHasAskedAlready) {
  auto root = std::make_shared<CDisplayObject>();
  auto middle = std::make_shared<CDisplayObject>();
  auto leaf = std::make_shared<CDisplayObject>();
  root->AddChild(middle);
  middle->AddChild(leaf);
  leaf->RequestLayout();
  EXPECT_TRUE(root->IsLayoutRequested());
  root->ClearLayoutFlags();
  leaf->ClearLayoutFlags();
  // middle still has its request, so the new one stops there.
  leaf->RequestLayout();
  EXPECT_FALSE(root->IsLayoutRequested());
  middle->ClearLayoutFlags();
  leaf->ClearLayoutFlags();
  leaf->SetIgnoreLayoutRequests(true);
  leaf->RequestLayout();
  EXPECT_FALSE(leaf->IsLayoutRequested());
  EXPECT_FALSE(middle->IsLayoutRequested());
}

TEST(CDisplayObjectLayoutTest, VisibilityChangesRequestALayoutAndHidingDropsTheFocus) {
  auto parent = std::make_shared<CDisplayObject>();
  auto child = std::make_shared<CDisplayObject>();
  parent->AddChild(child);
  child->SetFocused(true);
  child->SetVisible(true);
  EXPECT_FALSE(parent->IsLayoutRequested());
  child->SetVisible(false);
  EXPECT_TRUE(parent->IsLayoutRequested());
  EXPECT_FALSE(child->IsFocused());
  EXPECT_TRUE(parent->IsInvalidated());
}

}  // namespace
