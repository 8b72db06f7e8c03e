#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"

namespace {

using libvint::CDisplayObject;
using libvint::CStage;

TEST(CStageLockTest, AnObjectLocksItsStageWhileOnItAndItselfOtherwise) {
  auto stage = std::make_shared<CStage>(nullptr);
  auto object = std::make_shared<CDisplayObject>();
  stage->AddChild(object);
  object->Lock();
  std::atomic<bool> stageTaken = false;
  std::thread other([&] {
    stage->Lock();
    stageTaken = true;
    stage->Unlock();
  });
  // The other thread cannot take the stage while the object's lock is held.
  for (int spin = 0; spin < 1000 && !stageTaken; ++spin) std::this_thread::yield();
  EXPECT_FALSE(stageTaken);
  object->Unlock();
  other.join();
  EXPECT_TRUE(stageTaken);
}

TEST(CStageLockTest, TreeChangesFromAnotherThreadUnderTheLockDoNotRaceTheFrame) {
  auto stage = std::make_shared<CStage>(nullptr);
  stage->SetSize(100, 100);
  std::atomic<bool> done = false;
  std::thread changer([&] {
    for (int round = 0; round < 2000; ++round) {
      auto object = std::make_shared<CDisplayObject>();
      object->SetName(round % 2 ? "odd" : "even");
      object->GetLayoutParams()->m_layoutWidth = libvint::kLayoutMatchParent;
      object->SetTouchable(true);
      stage->Lock();
      stage->AddChild(object);
      if (stage->GetNumChildren() > 8) stage->RemoveChildAt(0);
      stage->RequestLayout();
      stage->Unlock();
    }
    done = true;
  });
  while (!done) {
    stage->Lock();
    stage->AdvanceTime(16);
    stage->Render(nullptr, 1.0f);
    stage->FindObjectAtPoint(stage.get(), {50, 0});
    stage->FindObjectByName("odd");
    stage->Unlock();
  }
  changer.join();
  EXPECT_LE(stage->GetNumChildren(), 8);
}

}  // namespace
