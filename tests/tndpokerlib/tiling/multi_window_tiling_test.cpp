#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/json.h"
#include "foundation/object.h"
#include "tests/tndpokerlib/tiling/tiling_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tilingtest {
namespace {

using tndpokerlib::STileGrid;
using tndpokerlib::STileGridKey;
using tndpokerlib::STndTilingGridSize;

struct SWindowAt {
  libvint::SPoint at;
  libvint::SSize outer;
};

struct STileStep {
  size_t window;
  STndTilingGridSize grid;
  int32_t sizingType;
};

struct STileCase {
  const char* name;
  std::vector<SWindowAt> windows;
  std::vector<STileStep> steps;
  std::vector<platform::SRect> expected;
};

constexpr libvint::SPoint kOnPrimary{100, 100};

std::string Text(const CTndVariant& value) {
  CTndVariant wrapper;
  wrapper.SetKey("v", value);
  return std::string(TndObjectToJson(CTndObject(&wrapper.GetMap())).c_str());
}
constexpr libvint::SPoint kOnSecond{2000, 100};

// Windows opened through the game-module manager and tiled by requests;
// their outer rectangles are read back from the window system.
TEST_F(CTilingTest, TileRequestsPlaceTheWindowsOfAMonitorInItsGrid) {
  const std::vector<STileCase> cases = {
      {"2 x 1 at 1000 x 600 overlaps by 80; the third gets a derived grid on the second monitor",
       {{kOnPrimary, {1000, 600}}, {kOnPrimary, {1000, 600}}, {kOnPrimary, {1000, 600}}},
       {{0, {2, 1}, 1}},
       {Rect(0, 0, 1000, 600), Rect(920, 0, 1000, 600), Rect(1920, 0, 1000, 600)}},
      {"a one-cell grid stacks every window on its origin",
       {{kOnPrimary, {800, 500}}, {{300, 300}, {800, 500}}, {{500, 200}, {700, 400}}},
       {{0, {1, 1}, 1}},
       {Rect(0, 0, 800, 500), Rect(0, 0, 800, 500), Rect(0, 0, 800, 500)}},
      {"a full grid overflows into the second monitor's grid that has room",
       {{kOnPrimary, {700, 400}}, {kOnPrimary, {700, 400}}, {kOnPrimary, {700, 400}}, {kOnSecond, {700, 400}}},
       {{3, {2, 1}, 1}, {0, {2, 1}, 1}},
       {Rect(0, 0, 700, 400), Rect(700, 0, 700, 400), Rect(2500, 0, 700, 400), Rect(1920, 0, 700, 400)}},
      {"cell 4 of a 3-column grid is at column 1, row 1",
       {{kOnPrimary, {640, 360}},
        {kOnPrimary, {640, 360}},
        {kOnPrimary, {640, 360}},
        {kOnPrimary, {640, 360}},
        {kOnPrimary, {640, 360}}},
       {{0, {3, 2}, 1}},
       {Rect(0, 0, 640, 360), Rect(640, 0, 640, 360), Rect(1280, 0, 640, 360), Rect(0, 360, 640, 360),
        Rect(640, 360, 640, 360)}},
      {"sizing type 2 fits 2 x 2 to the work area at 16 : 9, rows overlapping evenly",
       {{kOnPrimary, {700, 500}}, {kOnPrimary, {700, 500}}, {kOnPrimary, {700, 500}}, {kOnPrimary, {700, 500}}},
       {{0, {2, 2}, 2}},
       {Rect(0, 0, 960, 570), Rect(960, 0, 960, 570), Rect(0, 470, 960, 570), Rect(960, 470, 960, 570)}},
  };
  for (const STileCase& row : cases) {
    SCOPED_TRACE(row.name);
    Start();
    std::vector<int64_t> ids;
    for (const SWindowAt& window : row.windows) ids.push_back(Open(window.outer, window.at));
    for (const STileStep& step : row.steps) {
      EXPECT_TRUE(m_manager->TileGameModules(ids[step.window], step.grid, step.sizingType, false));
    }
    for (size_t i = 0; i < ids.size(); ++i)
      EXPECT_EQ(Outer(ids[i], row.expected[i]), row.expected[i]) << "window " << i;
    m_manager.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    std::filesystem::remove(m_filePath);
    Settle();
  }
}

TEST_F(CTilingTest, AModuleThatBecomesReadyTakesTheFreeCellOfThePrimaryGrid) {
  Start();
  const int64_t first = Open({1000, 600});
  ASSERT_TRUE(m_manager->TileGameModules(first, {2, 1}, 1, false));
  EXPECT_EQ(m_manager->GetTilingGridSize(first).columns, 2);
  EXPECT_TRUE(m_manager->IsTilingActive());
  const int64_t second = Open({1000, 600}, {400, 400});
  EXPECT_EQ(Outer(second, Rect(920, 0, 1000, 600)), Rect(920, 0, 1000, 600)) << "the new window fills cell 1";
  // Destroying the first frees its cell for the next one.
  Modules()->DestroyGameModule(first, true, true);
  Settle();
  const int64_t third = Open({1000, 600}, {400, 400});
  EXPECT_EQ(Outer(third, Rect(0, 0, 1000, 600)), Rect(0, 0, 1000, 600));
  const auto grids = m_manager->GetGrids();
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(grids.begin()->second.cells[0].window, WindowOf(third));
  EXPECT_EQ(grids.begin()->second.cells[1].window, WindowOf(second));
}

TEST_F(CTilingTest, RequestsWithoutActivateOrWithAnIdOrCountBelowOneAreRefused) {
  Start();
  const int64_t id = Open({1000, 600});
  const std::string module = std::to_string(id);
  const struct {
    const char* request;
    bool accepted;
  } rows[] = {
      {R"({"gameModuleId": ID, "xGridSize": 2, "yGridSize": 1})", false},
      {R"({"activate": true, "gameModuleId": 0, "xGridSize": 2, "yGridSize": 1})", false},
      {R"({"activate": true, "gameModuleId": ID, "xGridSize": 0, "yGridSize": 1})", false},
      {R"({"activate": true, "gameModuleId": ID, "xGridSize": 2})", false},
      {R"("activate")", false},
      {R"({"activate": false, "gameModuleId": ID, "xGridSize": 2, "yGridSize": 1})", true},
  };
  for (const auto& row : rows) {
    std::string text = row.request;
    if (const size_t at = text.find("ID"); at != std::string::npos) text.replace(at, 2, module);
    EXPECT_EQ(m_manager->HandleTilingRequest(jsontest::ParseJson(text)), row.accepted) << text;
  }
  EXPECT_FALSE(m_manager->IsTilingActive()) << "no request made a grid";
  EXPECT_TRUE(m_manager->HandleTilingRequest(jsontest::ParseJson(
      R"({"activate": true, "gameModuleId": ")" + module + R"(", "xGridSize": 2, "yGridSize": 1, "sizingType": 1})")));
  EXPECT_EQ(Outer(id, Rect(0, 0, 1000, 600)), Rect(0, 0, 1000, 600)) << "an id given as text is read as a number";
  EXPECT_FALSE(m_manager->TileGameModules(id + 100, {2, 1}, 1, false)) << "a module without a window";
  EXPECT_FALSE(m_manager->CascadeGameModules(id + 100));
}

TEST_F(CTilingTest, TheTileModeSettingReTilesEveryGriddedMonitorWithTheModesLimits) {
  Start(R"({"multiWindowTilingService": {"tileModes": {
      "1": {"aspectRatio": [4, 3], "minSizeWindow": [700, 500], "maxSizeWindow": [1800, 1200]},
      "2": {"aspectRatio": [4, 3], "minSizeWindow": [99, 500]}}}})");
  std::vector<int64_t> ids;
  for (int i = 0; i < 2; ++i) {
    int64_t id = 0;
    ASSERT_EQ(Modules()->CreateGameModule(&id, kModuleName, nullptr, nullptr), 0);
    WindowOf(id)->SetClientAspectRatio(16, 9);
    WindowOf(id)->SetMaxWindowSize(2048, 1152);
    Place(id, {1000, 600}, kOnPrimary);
    ASSERT_TRUE(Modules()->NotifyGameReady(id));
    ids.push_back(id);
  }
  ids.push_back(Open({700, 500}, kOnSecond));
  ASSERT_TRUE(m_manager->TileGameModules(ids[0], {2, 1}, 1, false));
  ASSERT_TRUE(m_manager->TileGameModules(ids[2], {1, 1}, 1, false));
  EXPECT_FALSE(m_manager->SetTileMode(2)) << "a mode with a minimum below 100 is not read";

  // The settings change reaches the manager on the main window's message
  // thread, as the container's hub hands it on.
  SetSetting("settingTilingMode1", CTndVariant(true));
  CTndVariant changed;
  changed.SetKey("settingTilingMode1", true);
  libvint::IWindow* main = Manager()->GetMainWindow();
  main->AddMessageCallback(m_manager);
  main->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changed);
  ASSERT_TRUE(PassUntil([&] { return m_manager->GetGrids().size() == 4; })) << "a mode-1 grid beside each mode-0 one";
  main->RemoveMessageCallback(m_manager);
  EXPECT_EQ(m_manager->GetCurrentTileMode(), 1);
  for (int64_t id : {ids[0], ids[1]}) {
    libvint::IWindow* window = WindowOf(id);
    PassUntil([&] { return window->GetMinWindowSize().width == 700; });
    EXPECT_EQ(window->GetMinWindowSize(), (libvint::SSize{700, 500}));
    EXPECT_EQ(window->GetClientAspectRatio(), (libvint::SSize{4, 3}));
    EXPECT_EQ(window->GetMaxWindowSize(), (libvint::SSize{1800, 1200}));
  }
  PassUntil([&] { return WindowOf(ids[2])->GetMinWindowSize().width == 700; });
  EXPECT_EQ(WindowOf(ids[2])->GetMinWindowSize(), (libvint::SSize{700, 500}));
  EXPECT_EQ(WindowOf(ids[2])->GetClientAspectRatio().width, -1) << "no aspect where the window had none";
  EXPECT_EQ(WindowOf(ids[2])->GetMaxWindowSize().width, -1);
  // Each monitor's mode-1 grid is fitted to its work area (sizing type 2).
  int32_t modeOneGrids = 0;
  for (const auto& [key, grid] : m_manager->GetGrids()) {
    if (key.mode != 1) continue;
    ++modeOneGrids;
    EXPECT_EQ(grid.sizingType, 2);
    EXPECT_FALSE(grid.derived);
  }
  EXPECT_EQ(modeOneGrids, 2);
  // 2 x 1 at 4 : 3 on 1920: cells of 960 wide, client height (960 - 16) / (4/3) = 708.
  EXPECT_EQ(Outer(ids[0], Rect(0, 0, 960, 747)), Rect(0, 0, 960, 747));
  EXPECT_EQ(Outer(ids[1], Rect(960, 0, 960, 747)), Rect(960, 0, 960, 747));
  EXPECT_EQ(FactsOf(WindowOf(ids[2])).outer.left, 1920);

  // The same mode again re-tiles too.
  const platform::SRect before = Rect(960, 0, 960, 747);
  WindowOf(ids[1])->SetPosition(1500, 300);
  Settle();
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changed);
  EXPECT_EQ(Outer(ids[1], before), before);
}

TEST_F(CTilingTest, AUserMoveFreesTheCellButMinimisingAndRestoringKeepIt) {
  Start();
  const int64_t first = Open({1000, 600});
  const int64_t second = Open({1000, 600});
  ASSERT_TRUE(m_manager->TileGameModules(first, {2, 1}, 1, false));
  const auto positioned = [](const tndpokerlib::STileGridCell* cell) { return cell != nullptr && cell->positioned; };
  ASSERT_EQ(CellOf(second, positioned), 1) << "the window's own move to its cell is seen";

  // Minimising moves a window away on some systems; restoring brings it back.
  const uintptr_t handle = WindowOf(second)->GetNativeHandle();
  m_system.InjectShowState(handle, platform::CHeadlessWindowSystem::EShowState::Minimised);
  platform::Windows().Place(handle, platform::SPoint{-32000, -32000}, std::nullopt);
  EXPECT_EQ(CellOf(second, [](const auto* cell) { return cell != nullptr && cell->minimised; }), 1) << "minimised";
  m_system.InjectShowState(handle, platform::CHeadlessWindowSystem::EShowState::Normal);
  platform::Windows().Place(handle, platform::SPoint{920, 0}, std::nullopt);
  EXPECT_EQ(CellOf(second, [](const auto* cell) { return cell != nullptr && !cell->minimised; }), 1) << "restored";

  // The user's drag ends on another thread.
  std::thread user([handle] { platform::Windows().Place(handle, platform::SPoint{400, 300}, std::nullopt); });
  user.join();
  EXPECT_EQ(CellOf(second, [](const auto* cell) { return cell == nullptr; }), -1) << "the moved window left its cell";
  EXPECT_EQ(Outer(second, Rect(400, 300, 1000, 600)), Rect(400, 300, 1000, 600)) << "and stays where it was put";
  const int64_t third = Open({1000, 600}, {50, 50});
  EXPECT_EQ(Outer(third, Rect(920, 0, 1000, 600)), Rect(920, 0, 1000, 600)) << "the freed cell takes the next one";
}

TEST_F(CTilingTest, WithUserDataAMoveOnTheSameMonitorIsKeptAndSaved) {
  Start();
  const int64_t first = Open({1000, 600});
  const int64_t second = Open({1000, 600});
  ASSERT_TRUE(m_manager->TileGameModules(first, {2, 1}, 1, true));
  ASSERT_EQ(CellOf(second, [](const auto* cell) { return cell != nullptr && cell->positioned; }), 1);
  const uintptr_t handle = WindowOf(second)->GetNativeHandle();
  std::thread user([handle] { platform::Windows().Place(handle, platform::SPoint{700, 200}, std::nullopt); });
  user.join();
  EXPECT_EQ(CellOf(second, [](const auto* cell) { return cell != nullptr && cell->x == 700; }), 1) << "kept";
  const STileGrid grid = m_manager->GetGrids().begin()->second;
  ASSERT_EQ(grid.cells.size(), 2u);
  EXPECT_EQ(grid.cells[1].y, 200);
  EXPECT_EQ(grid.cells[1].width, 1000);
  EXPECT_EQ(grid.cells[1].height, 600);
  CTndVariant saved;
  saved.Deserialize(m_filePath.c_str());
  CTndVariant* grids = nullptr;
  ASSERT_TRUE(saved.TryGet("gridsV2", &grids));
  CTndVariant* windows = nullptr;
  ASSERT_TRUE(grids->GetVector()[0]->TryGet("windows", &windows));
  EXPECT_EQ(Text(*windows), R"({"v":[[0,0,0,0],[700,200,1000,600]]})");

  // To the other monitor: the cell lets it go.
  std::thread away([handle] { platform::Windows().Place(handle, platform::SPoint{2100, 50}, std::nullopt); });
  away.join();
  EXPECT_EQ(CellOf(second, [](const auto* cell) { return cell == nullptr; }), -1);
}

TEST_F(CTilingTest, CascadeStepsTheMonitorsWindowsByTheFrameHeightAndDropsItsGrid) {
  Start();
  std::vector<int64_t> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(Open({700 + 10 * i, 500}));
  const int64_t other = Open({700, 400}, kOnSecond);
  ASSERT_TRUE(m_manager->TileGameModules(ids[0], {2, 2}, 1, false));
  ASSERT_TRUE(m_manager->CascadeGameModules(ids[1]));
  // The overlapped style's frame is 39 pixels high at 96 DPI.
  for (size_t i = 0; i < ids.size(); ++i) {
    const int32_t offset = 39 * static_cast<int32_t>(i);
    EXPECT_EQ(Outer(ids[i], Rect(offset, offset, 700, 500)), Rect(offset, offset, 700, 500)) << "window " << i;
  }
  EXPECT_FALSE(m_manager->IsTilingActive());
  EXPECT_EQ(Outer(other, Rect(2000, 100, 700, 400)), Rect(2000, 100, 700, 400)) << "the other monitor is left alone";
}

}  // namespace
}  // namespace tilingtest

namespace tilingtest {
namespace {

// The windows of a monitor take their cells playing tables first, then the
// tables not played, each part by instance id; modules that are not tables
// lead and keep the order in which they became ready, however many there are.
TEST_F(CTilingTest, TilingOrdersTheWindowsPlayingTablesFirstThenByInstanceId) {
  Start();
  struct SOpened {
    int64_t id;
    std::string name;
  };
  std::vector<SOpened> opened;
  const auto table = [&](const char* instance, bool rail) {
    opened.push_back({OpenTable(instance, rail, {604, 340}), instance});
  };
  const auto plain = [&](int n) { opened.push_back({Open({604, 340}), "plain" + std::to_string(n)}); };
  table("t2", true);
  plain(0);
  table("t1", false);
  for (int n = 1; n < 9; ++n) plain(n);
  table("t3", false);
  table("t0", true);
  table("t10", false);
  plain(9);
  ASSERT_TRUE(m_manager->TileGameModules(opened[0].id, {5, 3}, 1, false));
  std::vector<std::string> order;
  const STileGrid grid = m_manager->GetGrids().begin()->second;
  for (const auto& cell : grid.cells) {
    for (const SOpened& each : opened) {
      if (cell.window == WindowOf(each.id)) order.push_back(each.name);
    }
  }
  const std::vector<std::string> expected = {"plain0", "plain1", "plain2", "plain3", "plain4",
                                             "plain5", "plain6", "plain7", "plain8", "plain9",
                                             "t1",     "t10",    "t3",     "t0",     "t2"};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace tilingtest
