#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json.h"
#include "foundation/object.h"
#include "platform/fs.h"
#include "tests/tndpokerlib/tiling/tiling_fixture.h"

namespace tilingtest {
namespace {

using tndpokerlib::STileGrid;
using tndpokerlib::STileGridKey;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SamplePath(const char* name) { return std::string(TND_TEST_DATA_DIR) + "/tiling/" + name; }

// Every number of the value is a 32-bit integer variant.
bool OnlyInt32Numbers(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& element : value.GetVector()) {
      if (!OnlyInt32Numbers(*element)) return false;
    }
    return true;
  }
  if (value.GetType() == CTndVariant::TYPE_MAP) {
    for (const auto& [key, element] : value.GetMap()) {
      if (!OnlyInt32Numbers(*element)) return false;
    }
    return true;
  }
  return value.GetType() == CTndVariant::TYPE_INT32;
}

std::string Json(const CTndVariant& root) {
  return root.GetType() == CTndVariant::TYPE_MAP ? std::string(TndObjectToJson(CTndObject(&root.GetMap())).c_str())
                                                 : std::string("none");
}

// A grid in one line: "index mode left,top,right,bottom target WxH CxR spacing x,y type T save cells".
std::string Describe(const STileGridKey& key, const STileGrid& grid) {
  std::string text =
      std::to_string(key.monitorIndex) + " m" + std::to_string(key.mode) + " " + std::to_string(key.workArea.left) +
      "," + std::to_string(key.workArea.top) + "," + std::to_string(key.workArea.right) + "," +
      std::to_string(key.workArea.bottom) + " " + std::to_string(grid.targetWidth) + "x" +
      std::to_string(grid.targetHeight) + " " + std::to_string(grid.columns) + "x" + std::to_string(grid.rows) + " s" +
      std::to_string(grid.xSpacing) + "," + std::to_string(grid.ySpacing) + " t" + std::to_string(grid.sizingType) +
      (grid.saveUserWindowData ? " save" : "") + (grid.derived ? " derived" : "");
  for (const auto& cell : grid.cells) {
    text += " [" + std::to_string(cell.x) + "," + std::to_string(cell.y) + "," + std::to_string(cell.width) + "," +
            std::to_string(cell.height) + "]";
  }
  return text;
}

std::vector<std::string> Describe(const std::map<STileGridKey, STileGrid>& grids) {
  std::vector<std::string> lines;
  for (const auto& [key, grid] : grids) lines.push_back(Describe(key, grid));
  return lines;
}

// The committed samples (tools/tilingdata/make_tiling_samples.py) loaded by
// the manager's Init from "cache:/tiling.dat".
TEST_F(CTilingTest, SampleFilesLoadTheExpectedGrids) {
  const struct {
    const char* sample;
    std::vector<std::string> grids;
  } rows[] = {
      {"good.dat",
       {"0 m0 0,0,1920,1040 1000x600 2x1 s920,32 t1 save [0,0,0,0] [940,10,990,590]",
        "1 m1 1920,0,3200,1024 800x500 1x1 s32,32 t2"}},
      {"malformed_second.dat", {"0 m0 0,0,1920,1040 1000x600 2x1 s920,32 t1 save [0,0,0,0] [940,10,990,590]"}},
      {"key_5.dat", {"1 m0 1920,0,3200,1024 800x500 1x1 s32,32 t2"}},
      {"key_7.dat", {"1 m0 1920,0,3200,1024 800x500 1x1 s32,32 t2"}},
      {"zero_columns.dat", {"1 m1 1920,0,3200,1024 800x500 1x1 s32,32 t2"}},
      {"truncated.dat", {}},
      {"oversized.dat",
       {"0 m0 0,0,1920,1040 1000x600 2x1 s920,32 t1 save [0,0,0,0] [10,10,0,0]",
        "1 m1 1920,0,3200,1024 800x500 1x1 s32,32 t2"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sample);
    std::filesystem::create_directories(std::filesystem::path(m_filePath).parent_path());
    std::filesystem::copy_file(SamplePath(row.sample), m_filePath, std::filesystem::copy_options::overwrite_existing);
    Start();
    EXPECT_EQ(Describe(m_manager->GetGrids()), row.grids);
    EXPECT_EQ(m_manager->IsTilingActive(), !row.grids.empty());
    m_manager.reset();
    std::filesystem::remove(m_filePath);
  }
}

// A damaged file, or a FIFO in its place that nobody writes, starts the
// grids over at once and says so in the log.
TEST_F(CTilingTest, AnUnreadableFileIsLoggedAndTheGridsStartOver) {
  std::filesystem::create_directories(std::filesystem::path(m_filePath).parent_path());
  const auto damagedLines = [this] {
    const std::vector<std::string> lines = m_log.Lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("[CTndPokerMultiWindowTilingManager::LoadTilingData]") == 0 &&
             line.find("is damaged; the tables' places start over") != std::string::npos;
    });
  };
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a truncated file");
    if (fifo) {
      ASSERT_EQ(mkfifo(m_filePath.c_str(), 0600), 0);
    } else {
      std::filesystem::copy_file(SamplePath("truncated.dat"), m_filePath);
    }
    const auto before = damagedLines();
    Start();
    EXPECT_TRUE(m_manager->GetGrids().empty());
    EXPECT_EQ(damagedLines(), before + 1);
    m_manager.reset();
    std::filesystem::remove(m_filePath);
  }
}

TEST_F(CTilingTest, TheFileHoldsTheGridsThatAreNotDerivedAsInt32Numbers) {
  Start();
  std::vector<int64_t> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(Open({1000, 600}));
  ASSERT_TRUE(m_manager->TileGameModules(ids[0], {2, 1}, 1, false));
  ASSERT_EQ(m_manager->GetGrids().size(), 2u) << "the third window got a derived grid on the second monitor";
  const int64_t second = Open({700, 400}, {2000, 100});
  // Fit to 1280 x 1024 in one column: 473 client rows at 16 : 9 are 840 wide.
  ASSERT_TRUE(m_manager->TileGameModules(second, {1, 2}, 2, true));
  CTndVariant saved;
  saved.Deserialize(m_filePath.c_str());
  EXPECT_TRUE(OnlyInt32Numbers(saved));
  EXPECT_EQ(Json(saved),
            R"({"gridsV2":[{"gridSize":[2,1],"key":[0,0,0,1920,1040,0],"sizingType":1,"targetWindowSize":[1000,600],)"
            R"("xSpacing":920,"ySpacing":440},{"gridSize":[1,2],"key":[1,1920,0,1280,1024,0],"sizingType":2,)"
            R"("targetWindowSize":[856,512],"windows":[[1920,0,0,0],[1920,512,0,0]],"xSpacing":424,"ySpacing":512}]})");
}

TEST_F(CTilingTest, ARestartRestoresTheGridsAndTheUsersCellsButDerivesAgain) {
  Start();
  std::vector<int64_t> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(Open({1000, 600}));
  ASSERT_TRUE(m_manager->TileGameModules(ids[0], {2, 1}, 1, true));
  ASSERT_EQ(CellOf(ids[1], [](const auto* cell) { return cell != nullptr && cell->positioned; }), 1);
  const uintptr_t handle = WindowOf(ids[1])->GetNativeHandle();
  std::thread user([handle] { platform::Windows().Place(handle, platform::SPoint{800, 150}, std::nullopt); });
  user.join();
  ASSERT_EQ(CellOf(ids[1], [](const auto* cell) { return cell != nullptr && cell->x == 800; }), 1);
  m_manager.reset();
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  Settle();

  Start();
  EXPECT_EQ(Describe(m_manager->GetGrids()),
            std::vector<std::string>{"0 m0 0,0,1920,1040 1000x600 2x1 s920,440 t1 save [0,0,0,0] [800,150,1000,600]"})
      << "the derived grid of the second monitor was not kept";
  std::vector<int64_t> again;
  for (int i = 0; i < 3; ++i) again.push_back(Open({1000, 600}, {300, 300}));
  EXPECT_EQ(Outer(again[0], Rect(0, 0, 1000, 600)), Rect(0, 0, 1000, 600));
  EXPECT_EQ(Outer(again[1], Rect(800, 150, 1000, 600)), Rect(800, 150, 1000, 600)) << "the user's place of cell 1";
  EXPECT_EQ(Outer(again[2], Rect(1920, 0, 1000, 600)), Rect(1920, 0, 1000, 600)) << "derived again";
}

TEST_F(CTilingTest, AFailedWriteOrNothingToSaveLeavesTheOldFile) {
  Start();
  const int64_t id = Open({1000, 600});
  ASSERT_TRUE(m_manager->TileGameModules(id, {2, 1}, 1, false));
  const std::string before = ReadBytes(m_filePath);
  ASSERT_FALSE(before.empty());

  // The rename fails: the new file vanished from beside the old one.
  const std::string folder = std::filesystem::path(m_filePath).parent_path().string();
  platform::fs::SetBeforeReplaceHookForTests([&] {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path() != std::filesystem::path(m_filePath)) std::filesystem::remove(entry.path());
    }
  });
  ASSERT_TRUE(m_manager->TileGameModules(id, {3, 1}, 1, false));
  platform::fs::SetBeforeReplaceHookForTests(nullptr);
  EXPECT_EQ(ReadBytes(m_filePath), before);
  EXPECT_EQ(m_manager->GetTilingGridSize(id).columns, 3) << "the grid stays in memory";

  // Cascading drops the only grid: nothing is written.
  ASSERT_TRUE(m_manager->CascadeGameModules(id));
  EXPECT_FALSE(m_manager->IsTilingActive());
  EXPECT_EQ(ReadBytes(m_filePath), before);
}

}  // namespace
}  // namespace tilingtest
