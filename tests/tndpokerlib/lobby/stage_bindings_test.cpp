#include "tndpokerlib/lobby/stage_bindings.h"

#include <gtest/gtest.h>

#include <memory>

#include "libvint/display/stage.h"

namespace tndpokerlib {
namespace {

struct SParts {
  int bindings = 0;
};

TEST(StageBindingsTest, OneRecordPerStageBoundAgainOnlyWhileIncompleteOrForANewStage) {
  TTndStageBindings<SParts> bindings;
  int calls = 0;
  bool complete = false;
  auto bind = [&](SParts& parts) {
    parts.bindings = ++calls;
    return complete;
  };
  auto first = std::make_shared<libvint::CStage>(nullptr);
  EXPECT_EQ(bindings.Bind(first.get(), bind).bindings, 1);
  complete = true;
  EXPECT_EQ(bindings.Bind(first.get(), bind).bindings, 2) << "its root was missing: bound again";
  EXPECT_EQ(bindings.Bind(first.get(), bind).bindings, 2) << "complete: kept";
  auto second = std::make_shared<libvint::CStage>(nullptr);
  EXPECT_EQ(bindings.Bind(second.get(), bind).bindings, 3);
  EXPECT_EQ(bindings.Current()->bindings, 3);
  EXPECT_EQ(bindings.Bind(first.get(), bind).bindings, 2) << "each stage keeps its record";
}

}  // namespace
}  // namespace tndpokerlib
