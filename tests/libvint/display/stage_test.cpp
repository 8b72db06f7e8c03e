#include "libvint/display/stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/libvint/display/probe_object.h"

namespace {

using libvint::CDisplayObject;
using libvint::CStage;
using libvint::IDisplayObject;
using libvint::SPoint;
using libvint::SRect;
using TLog = CProbeObject::TLog;

CTndVariant KeyRecord(int32_t message) {
  CTndVariant record;
  record.SetKey("message", message);
  return record;
}

class CStageTest : public testing::Test {
 protected:
  CStageTest() { m_stage->SetSize(200, 100); }

  // A probe on the stage that takes key input without the focus.
  std::shared_ptr<CProbeObject> AddKeyProbe(CDisplayObject& parent, const char* name) {
    auto probe = CProbeObject::Make(m_log, name);
    probe->SetTouchable(true);
    probe->SetAcceptsKeyboard(true);
    parent.AddChild(probe);
    return probe;
  }
  // A touchable plain object with the given rectangle in its parent's space.
  std::shared_ptr<CDisplayObject> AddTarget(CDisplayObject& parent, SRect rect) {
    auto target = std::make_shared<CDisplayObject>();
    target->SetPosition(rect.left, rect.top);
    target->SetSize(rect.right - rect.left, rect.bottom - rect.top);
    target->SetTouchable(true);
    parent.AddChild(target);
    return target;
  }
  IDisplayObject* HitAt(int32_t x, int32_t y) { return m_stage->FindObjectAtPoint(m_stage.get(), {x, y}); }

  std::shared_ptr<TLog> m_log = std::make_shared<TLog>();
  std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(nullptr);
};

TEST_F(CStageTest, NewStageHasTheDocumentedState) {
  EXPECT_EQ(m_stage->GetName(), "STAGE");
  EXPECT_FALSE(m_stage->IsActive());
  EXPECT_FALSE(m_stage->IsInUse());
  EXPECT_TRUE(m_stage->IsVisible());
  EXPECT_EQ(m_stage->GetAlpha(), 1.0f);
  EXPECT_EQ(m_stage->GetScaleX(), 1.0f);
  EXPECT_EQ(m_stage->GetScaleY(), 1.0f);
  EXPECT_TRUE(m_stage->IsRenderable());
  EXPECT_EQ(m_stage->GetStage(), m_stage.get());
  EXPECT_EQ(m_stage->GetViewportRect(), SRect{});
}

TEST_F(CStageTest, AttachingAStageElsewhereKeepsItItsOwnStage) {
  auto other = std::make_shared<CStage>(nullptr);
  other->AddChild(m_stage);
  EXPECT_EQ(m_stage->GetStage(), m_stage.get());
  auto child = std::make_shared<CDisplayObject>();
  m_stage->AddChild(child);
  EXPECT_EQ(child->GetStage(), m_stage.get());
}

TEST_F(CStageTest, MessageNumberChoosesTheKeyHandler) {
  const struct {
    int32_t message;
    const char* handler;
  } cases[] = {
      {256, "down"}, {260, "down"}, {258, "char"}, {262, "char"}, {646, "char"},
      {257, "up"},   {261, "up"},   {512, "up"},   {0, "up"},
  };
  AddKeyProbe(*m_stage, "a");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    m_log->clear();
    m_stage->DispatchKeyMessage(m_stage.get(), KeyRecord(c.message));
    EXPECT_EQ(*m_log, TLog{std::string("a:") + c.handler});
  }
}

TEST_F(CStageTest, RecordWithoutMessageNumberGoesToKeyUp) {
  AddKeyProbe(*m_stage, "a");
  m_stage->DispatchKeyMessage(m_stage.get(), CTndVariant());
  EXPECT_EQ(*m_log, TLog{"a:up"});
}

TEST_F(CStageTest, KeysVisitTopMostChildFirstAndChildrenBeforeTheirParent) {
  auto panel = AddKeyProbe(*m_stage, "panel");
  AddKeyProbe(*panel, "field");
  AddKeyProbe(*panel, "button");
  AddKeyProbe(*m_stage, "overlay");
  EXPECT_FALSE(m_stage->DispatchKeyMessage(m_stage.get(), KeyRecord(256)));
  EXPECT_EQ(*m_log, (TLog{"overlay:down", "button:down", "field:down", "panel:down"}));
}

TEST_F(CStageTest, FirstHandlerThatTakesTheKeyEndsTheWalk) {
  auto panel = AddKeyProbe(*m_stage, "panel");
  AddKeyProbe(*panel, "field")->m_takesKeys = true;
  AddKeyProbe(*panel, "button");
  EXPECT_TRUE(m_stage->DispatchKeyMessage(m_stage.get(), KeyRecord(258)));
  EXPECT_EQ(*m_log, (TLog{"button:char", "field:char"}));
}

TEST_F(CStageTest, InvisibleObjectHidesItsWholeSubtreeFromKeys) {
  auto hidden = AddKeyProbe(*m_stage, "hidden");
  AddKeyProbe(*hidden, "inner");
  hidden->SetVisible(false);
  AddKeyProbe(*m_stage, "shown");
  m_stage->DispatchKeyMessage(m_stage.get(), KeyRecord(256));
  EXPECT_EQ(*m_log, TLog{"shown:down"});
}

TEST_F(CStageTest, OnlyEnabledTouchableObjectsThatWantKeysQualify) {
  const struct {
    bool enabled, touchable, acceptsKeyboard, focusable, focused, offered;
  } cases[] = {
      {true, true, true, false, false, true},    // takes the keyboard
      {true, true, false, true, true, true},     // holds the focus
      {true, true, false, true, false, false},   // focusable, not focused
      {true, true, false, false, true, false},   // focused flag without being focusable
      {false, true, true, false, false, false},  // disabled
      {true, false, true, false, false, false},  // not touchable
      {true, true, false, false, false, false},  // wants no keys
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << c.touchable << c.acceptsKeyboard << c.focusable << c.focused);
    auto stage = std::make_shared<CStage>(nullptr);
    auto probe = CProbeObject::Make(m_log, "p");
    probe->SetEnabled(c.enabled);
    probe->SetTouchable(c.touchable);
    probe->SetAcceptsKeyboard(c.acceptsKeyboard);
    probe->SetFocusable(c.focusable);
    probe->SetFocused(c.focused);
    stage->AddChild(probe);
    m_log->clear();
    stage->DispatchKeyMessage(stage.get(), KeyRecord(256));
    EXPECT_EQ(m_log->size(), c.offered ? 1u : 0u);
  }
}

TEST_F(CStageTest, KeyDispatchFromASubtreeRootStaysInsideIt) {
  auto left = AddKeyProbe(*m_stage, "left");
  AddKeyProbe(*left, "leftChild");
  AddKeyProbe(*m_stage, "right");
  m_stage->DispatchKeyMessage(left.get(), KeyRecord(257));
  EXPECT_EQ(*m_log, (TLog{"leftChild:up", "left:up"}));
  EXPECT_FALSE(m_stage->DispatchKeyMessage(nullptr, KeyRecord(257)));
}

TEST_F(CStageTest, HitTestIncludesEveryEdgeOfTheBounds) {
  auto target = AddTarget(*m_stage, {10, 20, 40, 60});
  const struct {
    int32_t x, y;
    bool hit;
  } cases[] = {
      {10, 20, true}, {40, 20, true},  {10, 60, true},  {40, 60, true},  {25, 40, true},
      {9, 20, false}, {41, 20, false}, {10, 19, false}, {40, 61, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(HitAt(c.x, c.y), c.hit ? target.get() : nullptr);
  }
}

TEST_F(CStageTest, HitTestMapsThroughParentPositionAndScale) {
  auto group = std::make_shared<CDisplayObject>();
  group->SetPosition(100, 0);
  group->SetScaleX(2.0f);
  group->SetScaleY(2.0f);
  m_stage->AddChild(group);
  auto target = AddTarget(*group, {10, 10, 20, 20});
  EXPECT_EQ(HitAt(120, 20), target.get());
  EXPECT_EQ(HitAt(140, 40), target.get());
  EXPECT_EQ(HitAt(141, 40), nullptr);
  EXPECT_EQ(HitAt(15, 15), nullptr);
}

TEST_F(CStageTest, HitTestPrefersTopMostChildAndChildrenOverParent) {
  auto below = AddTarget(*m_stage, {0, 0, 50, 50});
  auto above = AddTarget(*m_stage, {25, 25, 75, 75});
  auto inner = AddTarget(*above, {0, 0, 10, 10});
  EXPECT_EQ(HitAt(30, 30), inner.get());
  EXPECT_EQ(HitAt(40, 40), above.get());
  EXPECT_EQ(HitAt(10, 10), below.get());
}

TEST_F(CStageTest, HitTestPassesOverObjectsThatTakeNoPointer) {
  auto below = AddTarget(*m_stage, {0, 0, 50, 50});
  auto untouchable = AddTarget(*m_stage, {0, 0, 50, 50});
  untouchable->SetTouchable(false);
  EXPECT_EQ(HitAt(10, 10), below.get());
  untouchable->SetTouchable(true);
  untouchable->SetEnabled(false);
  EXPECT_EQ(HitAt(10, 10), below.get());
}

TEST_F(CStageTest, HitTestSkipsInvisibleSubtrees) {
  auto below = AddTarget(*m_stage, {0, 0, 50, 50});
  auto hidden = std::make_shared<CDisplayObject>();
  hidden->SetVisible(false);
  m_stage->AddChild(hidden);
  AddTarget(*hidden, {0, 0, 50, 50});
  EXPECT_EQ(HitAt(10, 10), below.get());
}

TEST_F(CStageTest, ObjectThatDisablesChildHitTestingIsHitItself) {
  auto container = CProbeObject::Make(m_log, "container");
  container->SetSize(100, 100);
  container->m_hitTestChildrenDisabled = true;
  m_stage->AddChild(container);
  AddTarget(*container, {0, 0, 100, 100});
  EXPECT_EQ(HitAt(10, 10), nullptr);
  container->SetTouchable(true);
  EXPECT_EQ(HitAt(10, 10), container.get());
}

TEST_F(CStageTest, HotZoneLimitsHitsToItsRectangleInLocalSpace) {
  auto target = AddTarget(*m_stage, {50, 0, 150, 100});
  target->SetHotZone({10, 10, 20, 20});
  EXPECT_EQ(HitAt(60, 10), target.get());
  EXPECT_EQ(HitAt(70, 20), target.get());
  EXPECT_EQ(HitAt(71, 20), nullptr);
  EXPECT_EQ(HitAt(100, 50), nullptr);
  target->ClearHotZone();
  EXPECT_EQ(HitAt(100, 50), target.get());
}

TEST_F(CStageTest, StageItselfIsHitOnlyWhenTouchable) {
  AddTarget(*m_stage, {0, 0, 10, 10});
  EXPECT_EQ(HitAt(100, 50), nullptr);
  m_stage->SetTouchable(true);
  EXPECT_EQ(HitAt(100, 50), m_stage.get());
  EXPECT_EQ(HitAt(201, 50), nullptr);
}

}  // namespace
