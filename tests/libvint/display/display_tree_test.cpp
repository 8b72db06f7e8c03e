#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "tests/libvint/display/grid_definition.h"

namespace {

using display_test::kCellSize;

int32_t CountObjects(const libvint::CDisplayObject& object) {
  int32_t count = 1;
  for (int32_t index = 0; index < object.GetNumChildren(); ++index) {
    count += CountObjects(*object.GetChildObjectAt(index));
  }
  return count;
}

TEST(CDisplayTreeTest, TenThousandObjectsFromOneRecordAreLaidOutAndHitTested) {
  constexpr int32_t kRows = 100;
  constexpr int32_t kColumns = 99;
  libvint::CDisplayObjectsCreator creator;
  display_test::RegisterGridTypes(creator);
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(kColumns * kCellSize, kRows * kCellSize);
  const auto grid = creator.CreateFromDefinition(display_test::GridRecord(kRows, kColumns));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(CountObjects(*grid), 1 + kRows + kRows * kColumns);
  stage->Lock();
  stage->AddChild(grid);
  stage->RequestLayout();
  ASSERT_TRUE(stage->UpdateLayout());
  for (const auto& [row, column] :
       {std::pair{0, 0}, std::pair{0, 98}, std::pair{57, 13}, std::pair{99, 0}, std::pair{99, 98}}) {
    const std::string name = "cell_" + std::to_string(row) + "_" + std::to_string(column);
    SCOPED_TRACE(name);
    const libvint::SPoint centre{column * kCellSize + 5, row * kCellSize + 5};
    const libvint::IDisplayObject* hit = stage->FindObjectAtPoint(stage.get(), centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetName(), name);
    EXPECT_EQ(stage->FindObjectByName(name), hit);
  }
  // Beyond the last column only the untouchable rows lie.
  EXPECT_EQ(stage->FindObjectAtPoint(stage.get(), {kColumns * kCellSize + 1, 5}), nullptr);
  stage->Unlock();
}

}  // namespace
