#include "platform/mapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using platform::CReadOnlyMapping;
using platform::fs::Access;
using platform::fs::CHandle;
using platform::fs::Disposition;

CHandle OpenForReading(const std::string& path) { return CHandle::Open(path, Access::Read, Disposition::OpenExisting); }

TEST(ReadOnlyMappingTest, MapsTheWholeFileAndOutlivesItsHandle) {
  CTempDir tree;
  const std::string content(70000, 'q');
  const std::string path = tree.WriteFile("big.bin", content + "end");
  CReadOnlyMapping view;
  {
    CHandle file = OpenForReading(path);
    ASSERT_TRUE(view.Map(file));
  }
  std::filesystem::remove(path);
  ASSERT_TRUE(view.IsMapped());
  ASSERT_EQ(view.Size(), content.size() + 3);
  EXPECT_EQ(std::string(view.Data(), view.Size()), content + "end");
}

TEST(ReadOnlyMappingTest, RefusesEmptyFilesAndInvalidHandles) {
  CTempDir tree;
  CReadOnlyMapping view;
  EXPECT_FALSE(view.Map(OpenForReading(tree.WriteFile("empty.bin", ""))));
  EXPECT_FALSE(view.Map(CHandle()));
  EXPECT_FALSE(view.IsMapped());
  EXPECT_EQ(view.Data(), nullptr);
  EXPECT_EQ(view.Size(), 0u);
}

TEST(ReadOnlyMappingTest, UnmapAndMoveReleaseOrHandOverTheView) {
  CTempDir tree;
  CReadOnlyMapping view;
  ASSERT_TRUE(view.Map(OpenForReading(tree.WriteFile("a.bin", "abc"))));
  CReadOnlyMapping moved = std::move(view);
  EXPECT_FALSE(view.IsMapped());
  ASSERT_TRUE(moved.IsMapped());
  EXPECT_EQ(std::string(moved.Data(), moved.Size()), "abc");
  moved.Unmap();
  EXPECT_FALSE(moved.IsMapped());
  EXPECT_EQ(moved.Size(), 0u);
}

}  // namespace
