#include "foundation/memory_mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "tests/foundation/virtual_paths_fixture.h"

namespace {

class CTndMemoryMappedFileTest : public CVirtualPathsTest {
 protected:
  static std::string Content(const CTndMemoryMappedFile& file) { return std::string(file.GetData(), file.GetSize()); }

  static void ExpectClosed(const CTndMemoryMappedFile& file) {
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetFullPath(), "");
  }
};

TEST_F(CTndMemoryMappedFileTest, MapsARealFileWithItsSizeAndPath) {
  const std::string content(100000, 'k');
  Put(CacheRoot(), "assets/anim.kpaf", content);
  auto file = CTndMemoryMappedFile::Create();
  ASSERT_TRUE(file->Open("cache:/assets/anim.kpaf"));
  EXPECT_TRUE(file->IsOpen());
  EXPECT_EQ(file->GetSize(), content.size());
  EXPECT_EQ(Content(*file), content);
  EXPECT_EQ(file->GetFullPath(), CacheRoot() + "assets/anim.kpaf");
  EXPECT_EQ(file->GetPath(), file->GetFullPath());
}

TEST_F(CTndMemoryMappedFileTest, TheMappingKeepsItsBytesWhenTheFileIsReplacedOrRemoved) {
  Put(CacheRoot(), "a.bin", "original");
  CTndMemoryMappedFile file;
  ASSERT_TRUE(file.Open("cache:/a.bin"));
  ASSERT_TRUE(TndWriteWholeFile("cache:/a.bin", "x", 1));
  EXPECT_EQ(Content(file), "original");
  std::filesystem::remove(CacheRoot() + "a.bin");
  EXPECT_EQ(Content(file), "original");
}

TEST_F(CTndMemoryMappedFileTest, ASecondOpenSucceedsOnlyForTheSamePath) {
  Put(CacheRoot(), "a.bin", "first");
  Put(CacheRoot(), "b.bin", "second");
  CTndMemoryMappedFile file;
  ASSERT_TRUE(file.Open("cache:/a.bin"));
  const char* data = file.GetData();
  EXPECT_TRUE(file.Open("cache:/a.bin"));
  EXPECT_EQ(file.GetData(), data);
  EXPECT_FALSE(file.Open("cache:/b.bin"));
  EXPECT_FALSE(file.Open(""));
  EXPECT_EQ(Content(file), "first");
}

TEST_F(CTndMemoryMappedFileTest, ChainsAndDrivePathsResolveAsForReading) {
  Put(AppRoot(), "assets/x.bin", "installed");
  CTndMemoryMappedFile file;
  ASSERT_TRUE(file.Open("cache:app:/assets/x.bin"));
  EXPECT_EQ(Content(file), "installed");
  EXPECT_FALSE(Exists(CacheRoot()));
  file.Close();

  Put(CacheRoot(), "assets/x.bin", "cached");
  ASSERT_TRUE(file.Open("cache:app:/assets/x.bin"));
  EXPECT_EQ(Content(file), "cached");
  file.Close();

  Put(AppRoot(), "C:/data/file.bin", "drive");
  ASSERT_TRUE(file.Open("C:/data/file.bin"));
  EXPECT_EQ(file.GetSize(), 5u);
}

TEST_F(CTndMemoryMappedFileTest, MissingEmptyAndTempFilesAreRefused) {
  Put(CacheRoot(), "empty.bin", "");
  Put(TempRoot(), "t.bin", "scratch");
  CTndMemoryMappedFile file;
  for (const char* path : {"cache:/empty.bin", "cache:/none.bin", "temp:/t.bin", ""}) {
    EXPECT_FALSE(file.Open(path)) << path;
    ExpectClosed(file);
  }
}

TEST_F(CTndMemoryMappedFileTest, OpenFromMemoryTakesOverTheBuffer) {
  CTndMemoryMappedFile file;
  std::vector<char> empty;
  EXPECT_FALSE(file.OpenFromMemory(std::move(empty)));
  ExpectClosed(file);

  std::vector<char> buffer{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  const char* bytes = buffer.data();
  ASSERT_TRUE(file.OpenFromMemory(std::move(buffer)));
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(file.GetSize(), 10u);
  EXPECT_EQ(file.GetData(), bytes);
  EXPECT_EQ(file.GetFullPath(), "");

  std::vector<char> another{'x'};
  EXPECT_FALSE(file.OpenFromMemory(std::move(another)));
  EXPECT_EQ(another.size(), 1u);
  Put(CacheRoot(), "a.bin", "a");
  EXPECT_FALSE(file.Open("cache:/a.bin"));
  EXPECT_EQ(Content(file), "0123456789");
}

TEST_F(CTndMemoryMappedFileTest, CloseReleasesEverythingAndAllowsAnotherOpen) {
  Put(CacheRoot(), "a.bin", "first");
  Put(CacheRoot(), "b.bin", "second");
  CTndMemoryMappedFile file;
  EXPECT_TRUE(file.Close());
  ASSERT_TRUE(file.Open("cache:/a.bin"));
  EXPECT_TRUE(file.Close());
  ExpectClosed(file);
  ASSERT_TRUE(file.Open("cache:/b.bin"));
  EXPECT_EQ(Content(file), "second");
  file.Close();
  ASSERT_TRUE(file.OpenFromMemory(std::vector<char>{'m'}));
  file.Close();
  ExpectClosed(file);
}

}  // namespace
