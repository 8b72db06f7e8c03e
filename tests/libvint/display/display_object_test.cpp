#include "libvint/display/display_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "libvint/display/stage.h"
#include "tests/libvint/display/probe_object.h"

namespace {

using libvint::CDisplayObject;
using libvint::CStage;
using libvint::IDisplayObject;
using libvint::SRect;
using TLog = CProbeObject::TLog;

std::shared_ptr<CDisplayObject> MakeObject() { return std::make_shared<CDisplayObject>(); }

TEST(CDisplayObjectTreeTest, NewObjectHasTheDocumentedDefaults) {
  CDisplayObject object;
  EXPECT_TRUE(object.IsVisible());
  EXPECT_TRUE(object.IsEnabled());
  EXPECT_FALSE(object.IsTouchable());
  EXPECT_FALSE(object.IsFocusable());
  EXPECT_EQ(object.GetCursor(), 1);
  EXPECT_EQ(object.GetParent(), nullptr);
  EXPECT_EQ(object.GetStage(), nullptr);
  EXPECT_TRUE(object.IsDisplayObject());
}

TEST(CDisplayObjectTreeTest, SharedPointerIsTheObjectItselfOnlyWhenSharedOwned) {
  auto shared = MakeObject();
  EXPECT_EQ(shared->GetSharedPtr().get(), static_cast<IDisplayObject*>(shared.get()));
  EXPECT_EQ(shared->GetSharedPtr().use_count(), 2);
  CDisplayObject onStack;
  EXPECT_EQ(onStack.GetSharedPtr(), nullptr);
}

TEST(CDisplayObjectTreeTest, ChildrenAreIndexedFromEitherEnd) {
  auto parent = MakeObject();
  auto first = MakeObject();
  auto last = MakeObject();
  parent->AddChild(first);
  parent->AddChild(last);
  EXPECT_EQ(parent->GetNumChildren(), 2);
  EXPECT_EQ(parent->GetChildAt(0).get(), first.get());
  EXPECT_EQ(parent->GetChildAt(-1).get(), last.get());
  EXPECT_EQ(parent->GetChildAt(-2).get(), first.get());
  EXPECT_EQ(parent->GetChildAt(2), nullptr);
  EXPECT_EQ(parent->GetChildAt(-3), nullptr);
  EXPECT_EQ(first->GetParent(), parent.get());
}

TEST(CDisplayObjectTreeTest, AddingAChildMovesItFromItsOldParentAndOntoTheNewStage) {
  auto stage = std::make_shared<CStage>(nullptr);
  auto oldParent = MakeObject();
  auto child = MakeObject();
  auto grandchild = MakeObject();
  child->AddChild(grandchild);
  oldParent->AddChild(child);
  const int64_t firstInsertion = child->GetInsertionIndex();
  stage->AddChild(child);
  EXPECT_EQ(oldParent->GetNumChildren(), 0);
  EXPECT_EQ(child->GetParent(), stage.get());
  EXPECT_EQ(grandchild->GetStage(), stage.get());
  EXPECT_GT(child->GetInsertionIndex(), firstInsertion);
}

TEST(CDisplayObjectTreeTest, ReaddingAChildPutsItOnTop) {
  auto parent = MakeObject();
  auto a = MakeObject();
  auto b = MakeObject();
  parent->AddChild(a);
  parent->AddChild(b);
  parent->AddChild(a);
  EXPECT_EQ(parent->GetNumChildren(), 2);
  EXPECT_EQ(parent->GetChildAt(-1).get(), a.get());
}

TEST(CDisplayObjectTreeTest, AddingAnAncestorOrItselfIsIgnored) {
  auto root = MakeObject();
  auto child = MakeObject();
  root->AddChild(child);
  child->AddChild(root);
  child->AddChild(child);
  root->AddChild(nullptr);
  EXPECT_EQ(child->GetNumChildren(), 0);
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_EQ(root->GetNumChildren(), 1);
}

TEST(CDisplayObjectTreeTest, RemovedChildLeavesItsStageAndLivesOn) {
  auto stage = std::make_shared<CStage>(nullptr);
  auto child = MakeObject();
  auto grandchild = MakeObject();
  child->AddChild(grandchild);
  stage->AddChild(child);
  std::weak_ptr<CDisplayObject> watch = child;
  child.reset();
  const std::shared_ptr<CDisplayObject> removed = stage->RemoveChildAt(-1);
  ASSERT_EQ(removed, watch.lock());
  EXPECT_EQ(removed->GetParent(), nullptr);
  EXPECT_EQ(removed->GetStage(), nullptr);
  EXPECT_EQ(grandchild->GetStage(), nullptr);
  EXPECT_EQ(stage->RemoveChildAt(0), nullptr);
}

TEST(CDisplayObjectTreeTest, RemoveFromParentDetachesAndDestroysAnUnheldObject) {
  auto parent = MakeObject();
  std::weak_ptr<CDisplayObject> watch;
  {
    auto child = MakeObject();
    watch = child;
    parent->AddChild(child);
  }
  watch.lock()->RemoveFromParent();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(parent->GetNumChildren(), 0);
}

TEST(CDisplayObjectTreeTest, DestroyedParentLeavesNoDanglingParentInHeldChildren) {
  auto parent = MakeObject();
  auto child = MakeObject();
  parent->AddChild(child);
  parent.reset();
  EXPECT_EQ(child->GetParent(), nullptr);
  auto adopter = MakeObject();
  adopter->AddChild(child);
  EXPECT_EQ(child->GetParent(), adopter.get());
}

TEST(CDisplayObjectTreeTest, LayoutRequestTravelsUpUntilAnAncestorAsked) {
  auto root = MakeObject();
  auto middle = MakeObject();
  auto leaf = MakeObject();
  root->AddChild(middle);
  middle->AddChild(leaf);
  leaf->RequestLayout();
  EXPECT_TRUE(leaf->IsLayoutRequested());
  EXPECT_TRUE(middle->IsLayoutRequested());
  EXPECT_TRUE(root->IsLayoutRequested());
}

TEST(CDisplayObjectRenderTest, RenderableNeedsVisibilityAlphaAndBothScales) {
  const struct {
    bool visible;
    float alpha, scaleX, scaleY;
    bool renderable;
  } cases[] = {
      {true, 1.0f, 1.0f, 1.0f, true},  {false, 1.0f, 1.0f, 1.0f, false}, {true, 0.0f, 1.0f, 1.0f, false},
      {true, 0.01f, 1.0f, 1.0f, true}, {true, 1.0f, 0.0f, 1.0f, false},  {true, 1.0f, 1.0f, 0.0f, false},
      {true, 1.0f, -1.0f, 2.0f, true}, {true, NAN, 1.0f, 1.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visible << " " << c.alpha << " " << c.scaleX << " " << c.scaleY);
    CDisplayObject object;
    object.SetVisible(c.visible);
    object.SetAlpha(c.alpha);
    object.SetScaleX(c.scaleX);
    object.SetScaleY(c.scaleY);
    EXPECT_EQ(object.IsRenderable(), c.renderable);
  }
}

TEST(CDisplayObjectRenderTest, AlphaIsClampedToTheUnitRange) {
  CDisplayObject object;
  object.SetAlpha(2.5f);
  EXPECT_EQ(object.GetAlpha(), 1.0f);
  object.SetAlpha(-1.0f);
  EXPECT_EQ(object.GetAlpha(), 0.0f);
  object.SetAlpha(NAN);
  EXPECT_EQ(object.GetAlpha(), 0.0f);
}

TEST(CDisplayObjectRenderTest, RenderVisitsRenderableChildrenWithAlphaCarriedDown) {
  auto log = std::make_shared<TLog>();
  auto root = CProbeObject::Make(log, "root");
  auto half = CProbeObject::Make(log, "half");
  auto hidden = CProbeObject::Make(log, "hidden");
  auto leaf = CProbeObject::Make(log, "leaf");
  half->SetAlpha(0.5f);
  hidden->SetVisible(false);
  root->AddChild(half);
  root->AddChild(hidden);
  half->AddChild(leaf);
  root->Render(nullptr, 0.5f);
  EXPECT_EQ(*log, (TLog{"root:render 0.500000", "half:render 0.500000", "leaf:render 0.250000"}));
}

TEST(CDisplayObjectRenderTest, AdvanceReachesEveryDescendantWithTheSameTime) {
  auto log = std::make_shared<TLog>();
  auto root = CProbeObject::Make(log, "root");
  auto child = CProbeObject::Make(log, "child");
  auto hidden = CProbeObject::Make(log, "hidden");
  hidden->SetVisible(false);
  root->AddChild(child);
  child->AddChild(hidden);
  root->AdvanceTime(16);
  EXPECT_EQ(*log, (TLog{"root:advance 16", "child:advance 16", "hidden:advance 16"}));
}

// An object that counts its steps without asking for them: it is stepped
// only as the way to a descendant that steps, a timer or a tooltip coming.
class CCountedWay : public CDisplayObject {
 public:
  void AdvanceTime(int64_t elapsedMs) override {
    ++m_steps;
    CDisplayObject::AdvanceTime(elapsedMs);
  }
  int m_steps = 0;
};

// Steps the root once; the ways' step counts since the last call.
std::vector<int> StepOnce(CDisplayObject& root, const std::vector<std::shared_ptr<CCountedWay>>& ways) {
  for (const auto& way : ways) way->m_steps = 0;
  root.AdvanceTime(16);
  std::vector<int> steps;
  for (const auto& way : ways) steps.push_back(way->m_steps);
  return steps;
}

TEST(CDisplayObjectRenderTest, AdvanceWalksOnlySubtreesWithSomethingToStepAsTheTreeChanges) {
  auto log = std::make_shared<TLog>();
  auto root = CProbeObject::Make(log, "root");
  auto left = std::make_shared<CCountedWay>();
  auto right = std::make_shared<CCountedWay>();
  auto deep = std::make_shared<CCountedWay>();
  root->AddChild(left);
  root->AddChild(right);
  left->AddChild(deep);
  const std::vector<std::shared_ptr<CCountedWay>> ways = {left, right, deep};
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{0, 0, 0})) << "nothing below the root steps";

  auto probe = CProbeObject::Make(log, "probe");
  deep->AddChild(probe);
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{1, 0, 1}));
  right->AddChild(probe);
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{0, 1, 0})) << "moved to the other branch";
  right->ReplaceChild(probe.get(), std::make_shared<CDisplayObject>(), false);
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{0, 0, 0})) << "replaced";

  // A subtree holding a stepping object counts it when added whole.
  auto branch = std::make_shared<CCountedWay>();
  branch->AddChild(probe);
  deep->AddChild(branch);
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{1, 0, 1}));
  deep->RemoveChildren(0, -1, false);
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{0, 0, 0})) << "removed with its branch";

  // A timer until it fires once; a tooltip coming until it is hidden.
  auto timed = MakeObject();
  deep->AddChild(timed);
  ASSERT_TRUE(timed->SetTimer(20, false));
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{1, 0, 1}));
  ASSERT_TRUE(timed->SetTimer(0, false));
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{0, 0, 0})) << "timer stopped";
  auto tipped = MakeObject();
  right->AddChild(tipped);
  tipped->SetTooltip("tip");
  CTndVariant over;
  tipped->OnMouseEnter(over);
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{0, 1, 0})) << "a tooltip coming";
  tipped->HideTooltip();
  EXPECT_EQ(StepOnce(*root, ways), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(std::count(log->begin(), log->end(), "probe:advance 16"), 3);
}

TEST(CDisplayObjectBoundsTest, BoundsFollowPositionAndScaleIntoTheRequestedSpace) {
  auto stage = std::make_shared<CStage>(nullptr);
  auto group = MakeObject();
  group->SetPosition(100, 50);
  group->SetScaleX(2.0f);
  group->SetScaleY(0.5f);
  auto child = MakeObject();
  child->SetPosition(10, 20);
  child->SetSize(30, 40);
  group->AddChild(child);
  stage->AddChild(group);
  SRect bounds;
  child->GetBounds(nullptr, bounds);
  EXPECT_EQ(bounds, (SRect{120, 60, 180, 80}));
  child->GetBounds(group.get(), bounds);
  EXPECT_EQ(bounds, (SRect{10, 20, 40, 60}));
  child->GetBounds(child.get(), bounds);
  EXPECT_EQ(bounds, (SRect{0, 0, 30, 40}));
}

TEST(CDisplayObjectBoundsTest, MirroredObjectKeepsOrderedEdges) {
  auto object = MakeObject();
  object->SetPosition(100, 0);
  object->SetSize(20, 10);
  object->SetScaleX(-1.0f);
  SRect bounds;
  object->GetBounds(nullptr, bounds);
  EXPECT_EQ(bounds, (SRect{80, 0, 100, 10}));
}

TEST(CDisplayObjectBoundsTest, SpaceScaledToZeroGivesEmptyBoundsAndNoHotZoneHit) {
  auto flat = MakeObject();
  flat->SetScaleX(0.0f);
  auto child = MakeObject();
  child->SetSize(10, 10);
  child->SetHotZone({0, 0, 10, 10});
  flat->AddChild(child);
  auto other = MakeObject();
  other->SetSize(10, 10);
  SRect bounds{1, 1, 1, 1};
  other->GetBounds(flat.get(), bounds);
  EXPECT_EQ(bounds, SRect{});
  EXPECT_FALSE(child->IsInsideHotZone({0, 0}));
}

TEST(CDisplayObjectInputTest, PointerPressesNeedAnEnabledTouchableVisibleObject) {
  CDisplayObject object;
  const CTndVariant record;
  using THandler = bool (CDisplayObject::*)(const CTndVariant&);
  const THandler presses[] = {
      &CDisplayObject::OnTouchBegin, &CDisplayObject::OnDoubleClick, &CDisplayObject::OnTouchEnd,
      &CDisplayObject::OnTouchMove,  &CDisplayObject::OnMiddleDown,  &CDisplayObject::OnMiddleDoubleClick,
      &CDisplayObject::OnMiddleUp,   &CDisplayObject::OnRightDown,   &CDisplayObject::OnRightDoubleClick,
      &CDisplayObject::OnRightUp,
  };
  for (THandler press : presses) EXPECT_FALSE((object.*press)(record));
  object.SetTouchable(true);
  for (THandler press : presses) EXPECT_TRUE((object.*press)(record));
  object.SetEnabled(false);
  for (THandler press : presses) EXPECT_FALSE((object.*press)(record));
  object.SetEnabled(true);
  object.SetVisible(false);
  for (THandler press : presses) EXPECT_FALSE((object.*press)(record));
  EXPECT_TRUE(object.OnMouseEnter(record));
  EXPECT_TRUE(object.OnMouseLeave(record));
  EXPECT_TRUE(object.OnMouseWheel(record));
  EXPECT_FALSE(object.OnKeyDown(record));
  EXPECT_FALSE(object.OnKeyUp(record));
  EXPECT_FALSE(object.OnChar(record));
}

}  // namespace
