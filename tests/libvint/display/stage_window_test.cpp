#include <gtest/gtest.h>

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

}  // namespace
