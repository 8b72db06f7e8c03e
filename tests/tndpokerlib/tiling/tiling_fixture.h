#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/path_resolver.h"
#include "libvint/core/event.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/window.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/json_variant.h"
#include "tests/tndpokerlib/services/test_table_module.h"
#include "tndpokerlib/table/tileable_game_module.h"
#include "tndpokerlib/tiling/poker_multi_window_tiling_manager.h"

namespace tilingtest {

// A tileable game module of the tests: it records the areas it is given and
// reports ready when the test says so.
class CTileableModule : public libvint::IGameModule, public tndpokerlib::ITndTileableGameModule {
 public:
  bool Initialize(libvint::IStage* stage, void*) override {
    m_stage = stage;
    return true;
  }
  bool Load(const TLoadedCallback&, void*) override { return true; }
  bool ConfirmExit() override { return true; }
  void ShowGameModuleStages(bool show) override {
    const std::lock_guard lock(m_mutex);
    m_shown.push_back(show);
  }
  void GetStages(std::vector<libvint::IStage*>& stages) override {
    if (m_stage != nullptr) stages.push_back(m_stage);
  }
  libvint::IStage* GetActiveStage() override { return m_stage; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char* interfaceId, void** out) override {
    if (std::string_view(interfaceId) != ITndTileableGameModule::kInterfaceId) return false;
    *out = static_cast<tndpokerlib::ITndTileableGameModule*>(this);
    return true;
  }
  void SetTileableGameModuleArea(const libvint::SRect& area) override {
    const std::lock_guard lock(m_mutex);
    m_areas.push_back(area);
  }

  std::vector<libvint::SRect> Areas() {
    const std::lock_guard lock(m_mutex);
    return m_areas;
  }
  std::vector<bool> Shown() {
    const std::lock_guard lock(m_mutex);
    return m_shown;
  }

 private:
  libvint::IStage* m_stage = nullptr;
  std::mutex m_mutex;
  std::vector<libvint::SRect> m_areas;
  std::vector<bool> m_shown;
};

// A table module (the tables manager's test table) that is also tileable.
class CTileableTable : public tndpokerlib::testing::CTestTableModule, public tndpokerlib::ITndTileableGameModule {
 public:
  using CTestTableModule::CTestTableModule;
  bool QueryInterface(const char* interfaceId, void** out) override {
    if (std::string_view(interfaceId) == ITndTileableGameModule::kInterfaceId) {
      *out = static_cast<tndpokerlib::ITndTileableGameModule*>(this);
      return true;
    }
    return CTestTableModule::QueryInterface(interfaceId, out);
  }
  void SetTileableGameModuleArea(const libvint::SRect&) override {}
};

inline platform::SDisplay MakeDisplay(int32_t index, platform::SRect bounds, platform::SRect workArea) {
  platform::SDisplay display;
  display.name = "display" + std::to_string(index);
  display.index = index;
  display.bounds = bounds;
  display.workArea = workArea;
  display.primary = index == 0;
  return display;
}

// 1920 × 1080 with a 40-pixel task bar, the primary; 1280 × 1024 to its right.
inline std::vector<platform::SDisplay> TwoDisplays() {
  return {MakeDisplay(0, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}),
          MakeDisplay(1, {1920, 0, 3200, 1024}, {1920, 0, 3200, 1024})};
}

// The engine on the headless window system with two displays, the game-module
// manager making the tileable modules above, and "cache:" in the test
// program's own home.
class CTilingTest : public nativetest::CNativeEngineTest {
 protected:
  static constexpr const char* kModuleName = "tileableModule";
  static constexpr const char* kTableName = "tileableTable";

  CTilingTest() : CNativeEngineTest(TwoDisplays()) {}

  void SetUp() override {
    CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("TilingTests");
    m_filePath = std::string(CTndPathResolver::GetInstance()->GetCacheRoot().c_str()) + "tiling.dat";
    std::filesystem::remove(m_filePath);
    Modules()->RegisterGameModule(kModuleName, [this] {
      auto* module = new CTileableModule();
      const std::lock_guard lock(m_modulesMutex);
      m_plain.push_back(module);
      return module;
    });
    Modules()->RegisterGameModule(kTableName, [this] { return new CTileableTable(&m_behaviour); });
  }
  void TearDown() override {
    m_manager.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    std::filesystem::remove(m_filePath);
    CTndPathResolver::GetInstance()->ResetForTests();
    CNativeEngineTest::TearDown();
  }

  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }

  tndpokerlib::CTndPokerMultiWindowTilingManager& Start(const std::string& configuration = "{}") {
    tndpokerlib::STndMultiWindowTilingContext context;
    context.readUserSetting = [this](const char* key, CTndVariant& out) {
      const std::lock_guard lock(m_settingsMutex);
      const auto found = m_settings.find(key);
      if (found == m_settings.end()) return false;
      out = found->second;
      return true;
    };
    m_manager = std::make_shared<tndpokerlib::CTndPokerMultiWindowTilingManager>(context);
    EXPECT_TRUE(m_manager->Init(jsontest::ParseJson(configuration)));
    return *m_manager;
  }
  void SetSetting(const char* key, const CTndVariant& value) {
    const std::lock_guard lock(m_settingsMutex);
    m_settings[key] = value;
  }

  // A module on a window of its own with that outer size at that place; ready
  // unless asked not to be. Its id.
  int64_t Open(libvint::SSize outer, libvint::SPoint at = {100, 100}, bool ready = true) {
    int64_t id = 0;
    EXPECT_EQ(Modules()->CreateGameModule(&id, kModuleName, nullptr, nullptr), 0);
    Place(id, outer, at);
    if (ready) {
      EXPECT_TRUE(Modules()->NotifyGameReady(id));
    }
    Settle();
    return id;
  }
  // A table of that instance id on a window of its own, ready.
  int64_t OpenTable(const std::string& instance, bool rail, libvint::SSize outer, libvint::SPoint at = {100, 100}) {
    tndpokerlib::ITndPokerTable::CPokerTableParameters parameters;
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    parameters.instance = instance.c_str();
    parameters.rail = rail;
    EXPECT_EQ(Modules()->CreateGameModule(&id, kTableName, &parameters, nullptr), 0);
    Place(id, outer, at);
    EXPECT_TRUE(Modules()->NotifyGameReady(id));
    Settle();
    return id;
  }
  // Waits for the window's own "move" event (it comes from the render
  // thread): one arriving after the module is ready would count as the
  // player's move.
  void Place(int64_t id, libvint::SSize outer, libvint::SPoint at) {
    libvint::IWindow* window = WindowOf(id);
    ASSERT_NE(window, nullptr);
    auto moved = std::make_shared<std::atomic<bool>>(false);
    const auto listener = libvint::CEventListener::Create("move", [moved, at](libvint::IEvent* event) {
      const auto* position = event != nullptr ? static_cast<const libvint::SPoint*>(event->GetData()) : nullptr;
      if (position != nullptr && position->x == at.x && position->y == at.y) *moved = true;
    });
    window->AddEventListener(listener);
    const libvint::SPoint before = window->GetPosition();
    const bool there = before.x == at.x && before.y == at.y;
    window->SetOuterSize(outer);
    window->SetPosition(at);
    if (!there) {
      EXPECT_TRUE(PassUntil([&] { return moved->load(); })) << "the window's own move";
    }
    window->RemoveEventListener(listener);
    Settle();
  }
  libvint::IWindow* WindowOf(int64_t id) { return Modules()->GetGameModuleWindow(id); }
  // The window's outer rectangle as the window system has it, once it is
  // `expected` or the guard time has run out.
  platform::SRect Outer(int64_t id, platform::SRect expected) {
    PassUntil([&] { return FactsOf(WindowOf(id)).outer == expected; });
    return FactsOf(WindowOf(id)).outer;
  }
  // The cell of the window's grid holding it, once `holds` is true of it or
  // the guard time has run out; -1 when no cell holds it.
  int32_t CellOf(int64_t id, const std::function<bool(const tndpokerlib::STileGridCell*)>& holds) {
    const tndpokerlib::STileGridCell* found = nullptr;
    int32_t index = -1;
    std::map<tndpokerlib::STileGridKey, tndpokerlib::STileGrid> grids;
    PassUntil([&] {
      grids = m_manager->GetGrids();
      found = nullptr;
      index = -1;
      for (const auto& [key, grid] : grids) {
        for (size_t i = 0; i < grid.cells.size(); ++i) {
          if (grid.cells[i].window != WindowOf(id)) continue;
          found = &grid.cells[i];
          index = static_cast<int32_t>(i);
        }
      }
      return holds(found);
    });
    return index;
  }
  // Delivers what the window system queued.
  void Settle() {
    for (int i = 0; i < 4; ++i) Pass();
  }
  CTileableModule* Plain(size_t index) {
    const std::lock_guard lock(m_modulesMutex);
    return index < m_plain.size() ? m_plain[index] : nullptr;
  }

  std::string m_filePath;
  std::shared_ptr<tndpokerlib::CTndPokerMultiWindowTilingManager> m_manager;
  tndpokerlib::testing::CTestTableModule::SBehaviour m_behaviour;
  std::mutex m_modulesMutex;
  std::vector<CTileableModule*> m_plain;
  std::mutex m_settingsMutex;
  std::map<std::string, CTndVariant> m_settings;
};

inline platform::SRect Rect(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {x, y, x + width, y + height};
}

}  // namespace tilingtest
