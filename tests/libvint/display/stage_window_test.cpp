#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "libvint/display/stage.h"
#include "tests/libvint/display/recording_window.h"

namespace {

TEST(CStageWindowTest, AStageMovesAmongItsWindowsStagesWhenItsOrderChanges) {
  CRecordingWindow window;
  libvint::IStage* const first = window.CreateStage();
  libvint::IStage* const second = window.CreateStage();
  window.SortStagesIfNeeded();
  EXPECT_EQ(window.GetStageAt(0), first);
  first->SetOrder(3);
  window.SortStagesIfNeeded();
  EXPECT_EQ(window.GetStageAt(0), second);
  EXPECT_EQ(window.GetStageAt(1), first);
}

// A module's thread reorders its stage while the render thread sorts the
// window's stages, which it does without the stages' locks.
TEST(CStageWindowTest, AStageReorderedWhileTheWindowSortsEndsInItsPlace) {
  CRecordingWindow window;
  libvint::IStage* const first = window.CreateStage();
  libvint::IStage* const second = window.CreateStage();
  std::atomic<bool> reordered = false;
  std::thread render([&] {
    while (!reordered) window.SortStagesIfNeeded();
  });
  for (int32_t step = 1; step <= 1000; ++step) first->SetOrder(step % 2 == 0 ? 3 : -3);
  reordered = true;
  render.join();
  window.SortStagesIfNeeded();
  EXPECT_EQ(window.GetStageAt(0), second);
  EXPECT_EQ(window.GetStageAt(1), first);
}

}  // namespace
