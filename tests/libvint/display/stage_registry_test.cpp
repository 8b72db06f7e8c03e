#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/display_object.h"
#include "libvint/display/frame_layout.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/stage.h"
#include "tests/libvint/display/probe_object.h"

namespace {

using libvint::CDisplayObject;
using libvint::CEventListener;
using libvint::CStage;
using libvint::IDisplayObject;
using libvint::IEvent;
using libvint::SSize;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

std::shared_ptr<CDisplayObject> ObjectNamed(const char* name) {
  auto object = std::make_shared<CDisplayObject>();
  object->SetName(name);
  return object;
}

const IDisplayObject* Face(const std::shared_ptr<CDisplayObject>& object) { return object.get(); }

class CStageRegistryTest : public testing::Test {
 protected:
  std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(nullptr);
  std::shared_ptr<CStage> m_other = std::make_shared<CStage>(nullptr);
};

TEST_F(CStageRegistryTest, NamesFollowObjectsOntoAndOffStages) {
  auto panel = ObjectNamed("panel");
  auto button = ObjectNamed("button");
  panel->AddChild(button);
  EXPECT_EQ(m_stage->FindObjectByName("button"), nullptr);
  m_stage->AddChild(panel);
  EXPECT_EQ(m_stage->FindObjectByName("button"), Face(button));
  EXPECT_EQ(m_stage->FindObjectByNameShared("panel").get(), Face(panel));
  m_other->AddChild(panel);
  EXPECT_EQ(m_stage->FindObjectByName("button"), nullptr);
  EXPECT_EQ(m_other->FindObjectByName("button"), Face(button));
  panel->RemoveFromParent();
  EXPECT_EQ(m_other->FindObjectByName("panel"), nullptr);
  EXPECT_EQ(m_other->FindObjectByNameShared("button"), nullptr);
  EXPECT_EQ(m_stage->FindObjectByName("STAGE"), nullptr);
}

TEST_F(CStageRegistryTest, RenamingOnAStageMovesTheRegistration) {
  auto object = ObjectNamed("old");
  m_stage->AddChild(object);
  object->SetName("new");
  EXPECT_EQ(m_stage->FindObjectByName("old"), nullptr);
  EXPECT_EQ(m_stage->FindObjectByName("new"), Face(object));
  object->SetName("");
  EXPECT_EQ(m_stage->FindObjectByName("new"), nullptr);
  EXPECT_EQ(m_stage->FindObjectByName(""), nullptr);
}

TEST_F(CStageRegistryTest, TheFirstRegisteredOfEqualNamesIsFoundAndTheNextOnceItLeaves) {
  auto first = ObjectNamed("item");
  auto second = ObjectNamed("item");
  m_stage->AddChild(first);
  m_stage->AddChild(second);
  EXPECT_EQ(m_stage->FindObjectByName("item"), Face(first));
  first->RemoveFromParent();
  EXPECT_EQ(m_stage->FindObjectByName("item"), Face(second));
}

TEST_F(CStageRegistryTest, LookupUnderARootSearchesStrictlyBelowIt) {
  auto left = ObjectNamed("left");
  auto right = ObjectNamed("right");
  auto leftLabel = ObjectNamed("label");
  auto rightLabel = ObjectNamed("label");
  left->AddChild(leftLabel);
  right->AddChild(rightLabel);
  m_stage->AddChild(left);
  m_stage->AddChild(right);
  EXPECT_EQ(m_stage->FindObjectByNameUnder("label", right.get()), Face(rightLabel));
  EXPECT_EQ(m_stage->FindObjectByNameUnder("label", nullptr), Face(leftLabel));
  EXPECT_EQ(m_stage->FindObjectByNameUnder("right", right.get()), nullptr);
  EXPECT_EQ(m_stage->FindObjectByNameUnderShared("label", m_stage.get()).get(), Face(leftLabel));
}

TEST_F(CStageRegistryTest, PatternSearchMatchesWholeNames) {
  for (const char* name : {"seat1", "seat12", "myseat1", "seat"}) m_stage->AddChild(ObjectNamed(name));
  std::vector<IDisplayObject*> found;
  EXPECT_TRUE(m_stage->FindObjectsByPattern("seat[0-9]+", found));
  std::vector<std::string> names;
  for (IDisplayObject* object : found) names.push_back(object->GetName());
  EXPECT_THAT(names, UnorderedElementsAre("seat1", "seat12"));
  EXPECT_FALSE(m_stage->FindObjectsByPattern("seat[", found));
  EXPECT_EQ(found.size(), 2u);
}

TEST_F(CStageRegistryTest, TimerObjectsAreRecordedOnceAndAdvancedOncePerFrame) {
  auto log = std::make_shared<CProbeObject::TLog>();
  auto inTree = CProbeObject::Make(log, "inTree");
  auto loose = CProbeObject::Make(log, "loose");
  m_stage->AddChild(inTree);
  EXPECT_TRUE(m_stage->AddTimerObject(inTree));
  EXPECT_FALSE(m_stage->AddTimerObject(inTree));
  EXPECT_FALSE(m_stage->AddTimerObject(nullptr));
  // Not on this stage: never advanced under its lock, and dropped.
  EXPECT_TRUE(m_stage->AddTimerObject(loose));
  m_stage->AdvanceTime(16);
  EXPECT_THAT(*log, ElementsAre("inTree:advance 16"));
  m_stage->RemoveTimerObject(inTree.get());
  EXPECT_TRUE(m_stage->AddTimerObject(inTree));
  EXPECT_TRUE(m_stage->AddTimerObject(loose));
}

TEST_F(CStageRegistryTest, ATimerObjectOutsideTheAdvancedTreeIsStillAdvanced) {
  // A parent whose step does not walk its children.
  class CSilentParent : public CDisplayObject {
   public:
    void AdvanceTime(int64_t) override {}
  };
  auto log = std::make_shared<CProbeObject::TLog>();
  auto parent = std::make_shared<CSilentParent>();
  auto animation = CProbeObject::Make(log, "animation");
  parent->AddChild(animation);
  m_stage->AddChild(parent);
  m_stage->AddTimerObject(animation);
  m_stage->AdvanceTime(10);
  m_stage->AdvanceTime(20);
  EXPECT_THAT(*log, ElementsAre("animation:advance 10", "animation:advance 20"));
}

TEST_F(CStageRegistryTest, AnObjectWithARunningTimerRegistersWhenItJoinsAStage) {
  auto log = std::make_shared<CProbeObject::TLog>();
  auto timed = CProbeObject::Make(log, "timed");
  ASSERT_TRUE(timed->SetTimer(100, true));
  EXPECT_TRUE(m_stage->AddTimerObject(timed));
  m_stage->RemoveTimerObject(timed.get());
  m_stage->AddChild(timed);
  EXPECT_FALSE(m_stage->AddTimerObject(timed));
}

}  // namespace
