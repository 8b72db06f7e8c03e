#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "foundation/object.h"
#include "libvint/core/device.h"
#include "tests/tndpokerlib/tiling/tiling_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/tiling/poker_one_window_tiling_manager.h"

namespace tilingtest {
namespace {

using tndpokerlib::CTndPokerOneWindowTilingManager;

// Keeps the numbered messages the main window delivers.
class CMessageRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    const std::lock_guard lock(m_mutex);
    m_messages.emplace_back(id, data.GetType() == CTndVariant::TYPE_MAP
                                    ? std::string(TndObjectToJson(CTndObject(&data.GetMap())).c_str())
                                    : std::string());
    return -1;
  }
  std::vector<std::string> Of(uint32_t id) {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> found;
    for (const auto& [each, text] : m_messages) {
      if (each == id) found.push_back(text);
    }
    return found;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::pair<uint32_t, std::string>> m_messages;
};

// The one-window tiler on the application window of a large headless
// display, with a one-window mode manager present (unless a test says
// otherwise), user settings the test holds and a jurisdiction bar it sets.
class COneWindowTilingTest : public nativetest::CNativeEngineTest {
 protected:
  COneWindowTilingTest() : CNativeEngineTest({MakeDisplay(0, {0, 0, 3840, 2400}, {0, 0, 3840, 2400})}) {}

  void SetUp() override {
    CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_main = Manager()->GetMainWindow();
    m_main->AddMessageCallback(m_recorder);
    Modules()->RegisterGameModule("tileableModule", [] { return new CTileableModule(); });
  }
  void TearDown() override {
    m_tiler.reset();
    m_published.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
    CNativeEngineTest::TearDown();
  }

  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }

  void Resize(int32_t width, int32_t height) {
    m_main->SetClientSize(width, height);
    PassUntil([&] { return m_main->GetClientWidth() == width && m_main->GetClientHeight() == height; });
  }
  bool Start(const std::string& configuration) {
    tndpokerlib::STndOneWindowTilingContext context;
    context.hasOneWindowModeManager = [this] { return m_hasModeManager; };
    context.readUserSetting = [this](const char* key, CTndVariant& out) {
      const std::lock_guard lock(m_mutex);
      const auto found = m_settings.find(key);
      if (found == m_settings.end()) return false;
      out = found->second;
      return true;
    };
    context.writeUserSetting = [this](const char* key, const CTndVariant& value) {
      const std::lock_guard lock(m_mutex);
      m_settings[key] = value;
    };
    context.jurisdictionBarRatio = [this](int32_t) { return m_bar; };
    context.publish = [this](const std::shared_ptr<tndpokerlib::ITndPokerLibService>& self) { m_published = self; };
    m_tiler = std::make_shared<CTndPokerOneWindowTilingManager>(context);
    return m_tiler->Init(jsontest::ParseJson(configuration));
  }
  // The last payload of the message once `count` have come.
  std::string Last(uint32_t id, size_t count = 1) {
    PassUntil([&] { return m_recorder->Of(id).size() >= count; });
    const auto found = m_recorder->Of(id);
    return found.empty() ? "none" : found.back();
  }
  size_t Count(uint32_t id) { return m_recorder->Of(id).size(); }
  // The last payload of the message once it is `expected`, or when the guard time ran out.
  std::string LastWhen(uint32_t id, const std::string& expected) {
    PassUntil([&] {
      const auto found = m_recorder->Of(id);
      return !found.empty() && found.back() == expected;
    });
    const auto found = m_recorder->Of(id);
    return found.empty() ? "none" : found.back();
  }
  // Everything posted to the main window so far has been delivered.
  void Drain() {
    constexpr uint32_t kMarker = 0x7ffe0002;
    const size_t markers = Count(kMarker);
    m_main->PostMessage(nullptr, kMarker, CTndVariant());
    PassUntil([&] { return Count(kMarker) > markers; });
  }
  CTileableModule* Open() {
    int64_t id = 0;
    EXPECT_EQ(Modules()->CreateGameModule(&id, "tileableModule", nullptr, m_main), 0);
    auto* module = dynamic_cast<CTileableModule*>(Modules()->GetGameModule(id).get());
    m_ids[module] = id;
    EXPECT_TRUE(Modules()->NotifyGameReady(id));
    return module;
  }
  void Close(CTileableModule* module) { Modules()->DestroyGameModule(m_ids[module], true, false); }
  static libvint::SRect Last(CTileableModule* module) {
    const auto areas = module->Areas();
    return areas.empty() ? libvint::SRect{-1, -1, -1, -1} : areas.back();
  }
  std::string Setting(const char* key) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_settings.find(key);
    return found == m_settings.end() ? "absent" : (found->second.ToBool() ? "true" : "false");
  }

  libvint::IWindow* m_main = nullptr;
  std::shared_ptr<CMessageRecorder> m_recorder = std::make_shared<CMessageRecorder>();
  std::shared_ptr<CTndPokerOneWindowTilingManager> m_tiler;
  std::shared_ptr<tndpokerlib::ITndPokerLibService> m_published;
  bool m_hasModeManager = true;
  float m_bar = 0.0f;
  std::mutex m_mutex;
  std::map<std::string, CTndVariant> m_settings;
  std::map<CTileableModule*, int64_t> m_ids;
};

// The viewport announced after Init, and after a compliance-bar update
// (which recomputes it with the grid of the stored viewport).
TEST_F(COneWindowTilingTest, TheViewportIsTheClientAreaNarrowedToTheAspectRangeAndLoweredByTheBar) {
  const struct {
    const char* name;
    int32_t width;
    int32_t height;
    const char* configuration;
    float bar;
    bool portrait;
    const char* afterInit;
    const char* afterUpdate;
    tndpokerlib::STndTilingGridSize grid;
  } rows[] = {
      {"2 x 2 keeps 16 : 9: 1777 wide, 111 from the left",
       2000,
       1000,
       "{}",
       0.0f,
       false,
       R"({"height":1000,"width":1777,"x":111,"y":0})",
       nullptr,
       {2, 2}},
      {"3 x 2 scales the range to 2.0 .. 2.67: the whole window",
       2000,
       1000,
       R"({"oneWindowModeAppTiling": {"tiling_grid_columns_count": 3}})",
       0.0f,
       false,
       R"({"height":1000,"width":1777,"x":111,"y":0})",
       R"({"height":1000,"width":2000,"x":0,"y":0})",
       {3, 2}},
      {"within 0.005 of the limit is not narrowed",
       1780,
       1000,
       "{}",
       0.0f,
       false,
       R"({"height":1000,"width":1780,"x":0,"y":0})",
       nullptr,
       {2, 2}},
      {"too tall: the height at 4 : 3, centred (1000 / 1.3333334 rounds to 750 in float)",
       1000,
       1000,
       "{}",
       0.0f,
       false,
       R"({"height":750,"width":1000,"x":0,"y":125})",
       nullptr,
       {0, 0}},
      {"a 5 % compliance bar lowers the top",
       1600,
       900,
       "{}",
       0.05f,
       false,
       R"({"height":855,"width":1600,"x":0,"y":45})",
       nullptr,
       {2, 2}},
      {"portrait swaps the fixed grid's counts",
       1000,
       2000,
       R"({"oneWindowModeAppTiling": {"tiling_grid_columns_count": 3}})",
       0.0f,
       true,
       R"({"height":1777,"width":1000,"x":0,"y":111})",
       nullptr,
       {2, 3}},
      {"a dynamic grid is never swapped; 1 x 3 scales the range by 1 / 3",
       1000,
       2000,
       R"({"oneWindowModeAppTiling": {"dynamicTilingGridDef": [{"gridSize": [1, 3], "minViewport": [1200, 500]},
           {"gridSize": [4, 4], "minViewport": [5000]}]}})",
       0.0f,
       true,
       R"({"height":2000,"width":500,"x":250,"y":0})",
       nullptr,
       {1, 3}},
      {"a dynamic grid definition that is not an array is absent",
       2000,
       1000,
       R"({"oneWindowModeAppTiling": {"dynamicTilingGridDef": {"gridSize": [3, 1]}}})",
       0.0f,
       false,
       R"({"height":1000,"width":1777,"x":111,"y":0})",
       nullptr,
       {2, 2}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    libvint::CDevice::GetInstance()->SetOrientationForTests(row.portrait ? libvint::kOrientationPortrait
                                                                         : libvint::kOrientationLandscape);
    Resize(row.width, row.height);
    m_bar = row.bar;
    Drain();
    const size_t before = Count(tndpokerlib::VRM_TNDPOKERLIB_TILING_AREA_CHANGED);
    ASSERT_TRUE(Start(row.configuration));
    EXPECT_EQ(Last(tndpokerlib::VRM_TNDPOKERLIB_TILING_AREA_CHANGED, before + 1), row.afterInit);
    EXPECT_EQ(Last(tndpokerlib::VRM_TNDPOKERLIB_TILER_READY), "") << "the tiler announced itself";
    if (row.afterUpdate != nullptr) {
      m_tiler->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED, CTndVariant());
      EXPECT_EQ(Last(tndpokerlib::VRM_TNDPOKERLIB_TILING_AREA_CHANGED, before + 2), row.afterUpdate);
    }
    EXPECT_EQ(m_tiler->GetTilingGridSize(0).columns, row.grid.columns);
    EXPECT_EQ(m_tiler->GetTilingGridSize(0).rows, row.grid.rows);
    EXPECT_EQ(m_tiler->IsTilingAvailable(), row.grid.columns != 0);
    m_tiler.reset();
  }
}

TEST_F(COneWindowTilingTest, InitRefusesWithoutTheModeManagerOrOnADeviceNotAllowed) {
  Resize(2000, 1000);
  m_hasModeManager = false;
  EXPECT_FALSE(Start("{}"));
  m_hasModeManager = true;
  EXPECT_FALSE(Start(R"({"oneWindowModeAppTiling": {"allowedDeviceTypes": [2, 3]}})"));
  EXPECT_FALSE(Start(R"({"oneWindowModeAppTiling": {"allowedDeviceTypes": []}})"));
  EXPECT_TRUE(Start(R"({"oneWindowModeAppTiling": {"allowedDeviceTypes": 7}})")) << "not an array: no restriction";
  EXPECT_TRUE(Start(R"({"oneWindowModeAppTiling": {"allowedDeviceTypes": [1]}})"));
  EXPECT_EQ(m_published, m_tiler) << "kept under its one-window id";
}

// With a minimum of two modules: the player's wish is kept while one is open,
// the second switches tiling on, a freed cell goes to the next module, a
// fifth group with a 2 x 2 grid switches it off.
TEST_F(COneWindowTilingTest, TilingFollowsThePlayersWishTheModuleCountAndTheGridsRoom) {
  Resize(2000, 1000);
  ASSERT_TRUE(Start(R"({"oneWindowModeAppTiling": {"min_modules_count_for_tiling_activation": 2}})"));
  CTileableModule* first = Open();
  CTndVariant request;
  request.SetKey("activate", true);
  m_tiler->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TILER_TILING_REQUEST, request);
  EXPECT_EQ(Setting("appOneWindowModeTilerActivatedByUser"), "true");
  EXPECT_FALSE(m_tiler->IsTilingActive()) << "one module is too few";
  const std::string wished = R"({"IsActivatedByUser":true,"IsAvailableToSwitch":false,"IsTilingActive":false})";
  EXPECT_EQ(LastWhen(tndpokerlib::VRM_TNDPOKERLIB_TILING_STATE_CHANGED, wished), wished);

  CTileableModule* second = Open();
  EXPECT_TRUE(m_tiler->IsTilingActive());
  // Cells of the 1777 x 1000 viewport at x 111: 888 x 500.
  EXPECT_EQ(Last(first), (libvint::SRect{111, 0, 999, 500}));
  EXPECT_EQ(Last(second), (libvint::SRect{999, 0, 1887, 500}));
  EXPECT_FALSE(second->Shown().empty());
  EXPECT_TRUE(second->Shown().back());
  CTileableModule* third = Open();
  EXPECT_EQ(Last(third), (libvint::SRect{111, 500, 999, 1000}));

  Close(second);
  CTileableModule* fourth = Open();
  EXPECT_EQ(Last(fourth), (libvint::SRect{999, 0, 1887, 500})) << "the first empty cell, not the end";
  Open();
  EXPECT_TRUE(m_tiler->IsTilingActive());
  CTileableModule* fifth = Open();
  EXPECT_FALSE(m_tiler->IsTilingActive()) << "a fifth group does not fit 2 x 2";
  EXPECT_EQ(Last(first), (libvint::SRect{})) << "untiled: the whole window";
  EXPECT_TRUE(fifth->Areas().empty());
  EXPECT_EQ(LastWhen(tndpokerlib::VRM_TNDPOKERLIB_TILING_STATE_CHANGED, wished), wished)
      << "no longer available: five groups";
}

TEST_F(COneWindowTilingTest, AResizeRelaysTheCellsOutAndAWindowWithoutGridSwitchesTilingOff) {
  Resize(2000, 1000);
  ASSERT_TRUE(Start("{}"));
  CTndVariant request;
  request.SetKey("activate", true);
  EXPECT_TRUE(m_tiler->HandleTilingRequest(request));
  CTileableModule* module = Open();
  EXPECT_TRUE(m_tiler->IsTilingActive());
  EXPECT_EQ(Last(module), (libvint::SRect{111, 0, 999, 500}));
  Resize(1600, 900);
  PassUntil([&] { return Last(module) == libvint::SRect{0, 0, 800, 450}; });
  EXPECT_EQ(Last(module), (libvint::SRect{0, 0, 800, 450}));
  Resize(900, 500);
  // Tiling goes off first; the module's whole-window area follows.
  PassUntil([&] { return !m_tiler->IsTilingActive() && Last(module) == libvint::SRect{}; });
  EXPECT_FALSE(m_tiler->IsTilingActive()) << "a viewport below 1024 x 540 has no grid";
  EXPECT_EQ(Last(module), (libvint::SRect{}));
  EXPECT_TRUE(m_tiler->IsActivatedByUser()) << "the wish stays";
  Resize(2000, 1000);
  PassUntil([&] { return m_tiler->IsTilingActive(); });
  EXPECT_TRUE(m_tiler->IsTilingActive()) << "room again: on again";

  m_tiler->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TILER_SWITCH_OFF, CTndVariant());
  EXPECT_FALSE(m_tiler->IsTilingActive());
  m_tiler->SetTiledModulesShown(false);
  EXPECT_FALSE(m_tiler->AreTiledModulesShown());
}

}  // namespace
}  // namespace tilingtest
