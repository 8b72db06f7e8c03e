#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/display/itext_field.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/gpu/rgba_image.h"
#include "tests/libvint/core/test_window.h"
#include "tests/support/json_variant.h"
#include "tests/tndpokerlib/services/tables_manager_fixture.h"
#include "tests/tndpokerlib/tiling/one_window_mode_views.h"
#include "tests/tndpokerlib/tiling/tiling_fixture.h"
#include "tests/tndpokerlib/casino/fake_cip_service.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/table/actions/adv_tables_tab_control.h"
#include "tndpokerlib/tiling/intersect_rect.h"
#include "tndpokerlib/tiling/poker_app_one_window_mode_manager.h"

namespace tndpokerlib::testing {
namespace {

using libvint::SRect;

std::string Text(const SRect& rect) {
  return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right) + " " +
         std::to_string(rect.bottom);
}

TEST(TndIntersectRectTest, KeepsTheCommonPartAndCollapsesAnEmptyOneOntoTheNearerEdge) {
  struct SCase {
    SRect a;
    SRect b;
    const char* expected;
  };
  const SCase cases[] = {
      {{0, 0, 100, 100}, {50, 50, 150, 150}, "50 50 100 100"},
      {{0, 0, 100, 100}, {200, 200, 300, 300}, "100 100 100 100"},
      {{200, 200, 300, 300}, {0, 0, 100, 100}, "100 100 100 100"},
      {{0, 54, 1920, 1080}, {0, 0, 1920, 1080}, "0 54 1920 1080"},
      {{10, 10, 20, 20}, {0, 0, 100, 100}, "10 10 20 20"},
      {{0, 0, 100, 100}, {20, -50, 40, 300}, "20 0 40 100"},
  };
  for (const SCase& each : cases) {
    SRect a = each.a;
    tndpokerlib::TndIntersectRect(a, each.b);
    EXPECT_EQ(Text(a), each.expected) << Text(each.a) << " with " << Text(each.b);
  }
}

// The asset set's compiled definition, read from the build folder.
class CTestModeManager : public CTndPokerAppOneWindowModeManager {
 public:
  explicit CTestModeManager(STndOneWindowModeViews views) : CTndPokerAppOneWindowModeManager(std::move(views)) {}
  TTndString<char> GetDefinitionFilePath() override {
    return (platform::folders::ExecutableDirectory() + "/assets/app/appManager.rdf.bin").c_str();
  }
};

// The compliance bar's rules as the test sets them.
class CBarRules : public ITndPokerJurisdictionService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t GetBuyInRealityCheckState(int64_t) override { return 0; }
  int64_t RequestBuyInRealityCheck() override { return 0; }
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t) override { return nullptr; }
  bool AcknowledgeRealityCheck(int64_t) override { return false; }
  bool IsComplianceBarActive() override { return active; }
  bool ShowsComplianceBarOnTableWindows() override { return onTables; }
  float GetComplianceBarHeightRatio(int32_t) override { return active ? ratio : 0.0f; }
  bool IsStarted() override { return true; }

  std::atomic<bool> active{false};
  std::atomic<bool> onTables{false};
  float ratio = 0.05f;
};

// Hands the main window's messages to the mode manager, as the service
// container does, and keeps the ids it saw.
class CHub : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      const std::lock_guard lock(m_mutex);
      m_ids.push_back(id);
    }
    if (CTndPokerAppOneWindowModeManager* manager = target.load()) manager->OnMessage(sender, id, data);
    return -1;
  }
  size_t Count(uint32_t id) {
    const std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count(m_ids.begin(), m_ids.end(), id));
  }
  std::atomic<CTndPokerAppOneWindowModeManager*> target{nullptr};

 private:
  std::mutex m_mutex;
  std::vector<uint32_t> m_ids;
};

// A callback registered with the mode manager: the ids forwarded to it.
class CForwarded : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    const std::lock_guard lock(m_mutex);
    ids.push_back(id);
    return -1;
  }
  bool Saw(uint32_t id) {
    const std::lock_guard lock(m_mutex);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  std::mutex m_mutex;
  std::vector<uint32_t> ids;
};

// The mode manager forced on over the asset set's "appManager.rdf" on the
// engine's main window, with the real tables manager opening test table
// modules, a compliance bar the test switches and the English limit texts.
class OneWindowModeManagerTest : public CTablesManagerTest {
 protected:
  // The engine's programs, before its driver prepares them: the window draws.
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    CTablesManagerTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    m_boss->GetLocalizer(nullptr)->AddTexts(jsontest::ParseJson(R"({"commom.notification.max_table_reached":
                                  "You have {0} tables open: the most you can play at once is {1}.",
                                "common.notification.cannotStartMttByTableLimit": "You may play {0} tables %s at once.",
                                "cip.preloader.system_error": "System error %s"})"),
                                            "");
    m_main = Manager()->GetMainWindow();
    m_main->AddMessageCallback(m_hub);
    ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kJurisdictionServiceGuid, m_bar));
    m_mode = std::make_unique<CTestModeManager>(Views());
    m_oneWindow = m_mode.get();
    Start();
    ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kTablesManagerGuid, m_manager));
    ASSERT_TRUE(m_mode->Initialize(true)) << "build the assets target first";
    m_hub->target = m_mode.get();
  }
  void TearDown() override {
    // Waits for a delivery under way, which may still be inside the manager.
    if (m_main != nullptr) m_main->SuspendMessageCallback(m_hub, true);
    m_hub->target = nullptr;
    if (m_manager) m_manager->Shutdown();
    m_boss->GetGameModulesManager()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    m_mode.reset();
    m_oneWindow = nullptr;
    libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
    CTablesManagerTest::TearDown();
    TndReleasePokerServiceContainer();
  }

  // The views the manager is made with.
  virtual STndOneWindowModeViews Views() { return LibraryOneWindowModeViews(); }
  CAdvTablesTabControl* Strip() { return dynamic_cast<CAdvTablesTabControl*>(m_mode->GetTabStrip().get()); }
  CTndFullScreenMsgBox* Box() { return dynamic_cast<CTndFullScreenMsgBox*>(m_mode->GetMessageBox().get()); }
  // Everything posted to the main window so far has been delivered.
  void Deliver() {
    constexpr uint32_t kMarker = 0x7ffe0003;
    const size_t seen = m_hub->Count(kMarker);
    m_main->PostMessage(nullptr, kMarker, CTndVariant());
    ASSERT_TRUE(PassUntil([&] { return m_hub->Count(kMarker) > seen; }));
  }
  // A cash table asked for without a sender, made ready once loading.
  std::string OpenCash() {
    const size_t before = CreatedCount();
    EXPECT_FALSE(
        m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, jsontest::ParseJson(R"({"cashGameId": 5})")))
        << "consumed";
    if (CreatedCount() == before) return "";
    CTestTableModule* module;
    {
      std::lock_guard<std::mutex> lock(m_modulesMutex);
      module = m_created.back().module;
    }
    module->Ready();
    Deliver();
    const std::string instance(module->GetInstanceId());
    m_moduleIds[instance] = static_cast<int64_t>(module->GetTableParameters()->moduleId);
    return instance;
  }
  // Closes a table opened by OpenCash; the fixture's own lookup walks the
  // modules already gone.
  void CloseTable(const std::string& instance) {
    ASSERT_EQ(m_moduleIds.count(instance), 1u) << instance;
    m_boss->GetGameModulesManager()->DestroyGameModule(m_moduleIds[instance], true, true);
    m_moduleIds.erase(instance);
  }
  std::string Entries() {
    std::string text;
    for (const auto& name : m_mode->GetActiveEntryNames()) text += (text.empty() ? "" : " ") + std::string(name);
    return text;
  }
  std::string Current() {
    const auto table = m_mode->GetCurrentTable();
    return table ? std::string(table->GetInstanceId()) : "lobby";
  }
  // The strip's items as "H" and instance ids, "*" after the active one.
  std::string Tabs() {
    std::string text;
    for (const auto& item : Strip()->GetItems()) {
      std::string name = item.home            ? "H"
                         : item.addTable      ? "+"
                         : item.restoreTables ? "R"
                         : item.table         ? std::string(item.table->GetInstanceId())
                                              : "?";
      text += (text.empty() ? "" : " ") + name + (item.active ? "*" : "");
    }
    return text;
  }
  // A click on tab i of the strip, as the window delivers it.
  void ClickTab(size_t tab) {
    const auto* layout = Strip()->GetLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_LT(tab, layout->tabs.size());
    CTndVariant record(TndVariantMap{});
    record.SetKey("xstage", 10);
    record.SetKey("ystage", 10);
    Strip()->OnMessage(layout->tabs[tab].tab, 514, record);
    // Twice: what the first delivery posts comes after the first marker.
    Deliver();
    Deliver();
  }
  SRect ViewportOf(libvint::IStage* stage) { return stage->GetViewportRect(); }
  std::string BoxText() {
    libvint::IStage* modal = m_mode->GetModalStage(true);
    auto* text = dynamic_cast<libvint::ITextField*>(modal->FindObjectByName("appFullScreenMsgBoxText"));
    return text != nullptr ? std::string(text->GetText()) : "no text object";
  }
  // Presses the box's first button.
  void PressFirstButton() {
    libvint::IStage* modal = m_mode->GetModalStage(true);
    libvint::IDisplayObject* accept = modal->FindObjectByName("appFullScreenMsgBoxAccept");
    ASSERT_NE(accept, nullptr);
    CTndVariant record(TndVariantMap{});
    Box()->OnMessage(accept, 514, record);
  }

  libvint::IWindow* m_main = nullptr;
  std::shared_ptr<CHub> m_hub = std::make_shared<CHub>();
  std::shared_ptr<CBarRules> m_bar = std::make_shared<CBarRules>();
  std::unique_ptr<CTestModeManager> m_mode;
  std::map<std::string, int64_t> m_moduleIds;
};

TEST_F(OneWindowModeManagerTest, ForcedOnItMakesFourStagesWithTheDesignedSizesAndItsViews) {
  CTndPokerAppOneWindowModeManager delivered(LibraryOneWindowModeViews());
  EXPECT_FALSE(delivered.IsOneWindowModeEnabled());
  EXPECT_FALSE(delivered.Initialize(false)) << "the classes as delivered never switch the mode on";
  EXPECT_FALSE(delivered.IsInitialized());
  EXPECT_EQ(delivered.GetBrandKey(), "morvik");
  EXPECT_FALSE(m_mode->Initialize(true)) << "once only";

  struct SStage {
    libvint::IStage* stage;
    int32_t order;
    int32_t width;
    int32_t height;
    bool visible;
  };
  const SStage stages[] = {{m_mode->GetWorkStage(true), 10000, 1920, 1080, true},
                           {m_mode->GetWorkStage(false), 10000, 1080, 1920, false},
                           {m_mode->GetModalStage(true), 10010, 1920, 1080, true},
                           {m_mode->GetModalStage(false), 10010, 1080, 1920, false}};
  for (const SStage& each : stages) {
    ASSERT_NE(each.stage, nullptr);
    EXPECT_EQ(each.stage->GetOrder(), each.order);
    EXPECT_EQ(each.stage->GetDesignSize().width, each.width);
    EXPECT_EQ(each.stage->GetDesignSize().height, each.height);
    EXPECT_EQ(each.stage->GetStageObject().IsVisible(), each.visible) << "landscape on the desktop";
    EXPECT_EQ(each.stage->GetWindow(), m_main);
  }
  EXPECT_EQ(m_mode->GetWorkStageOrder(), 10000);
  const auto viewport = m_mode->GetViewport();
  EXPECT_FLOAT_EQ(viewport.landscapeRatio, 1.7777778f);
  EXPECT_FLOAT_EQ(viewport.portraitRatio, 0.5625f);
  ASSERT_NE(m_mode->GetTabStrip(), nullptr) << "the strip on the work stage";
  EXPECT_FALSE(m_mode->GetTabStrip()->IsShown());
  ASSERT_NE(m_mode->GetMessageBox(), nullptr);
  ASSERT_NE(m_mode->GetDisconnectionView(), nullptr);
  EXPECT_EQ(m_mode->GetHomeVisibleMessages(), std::vector<uint32_t>{VRM_TNDPOKERLIB_LOBBY_SHOWN});
  EXPECT_EQ(m_mode->GetHomeHideMessages(), std::vector<uint32_t>{VRM_TNDPOKERLIB_OPEN_MTT_LOBBY});
  EXPECT_EQ(m_mode->GetSwitchToLobbyMessages(), std::vector<uint32_t>{VRM_TNDPOKERLIB_OPEN_SETTINGS});
  Deliver();
  EXPECT_EQ(m_hub->Count(VRM_TNDPOKERLIB_ONE_WINDOW_MODE_READY), 1u);
}

TEST_F(OneWindowModeManagerTest, TheDesignedSizesAndRatiosComeFromTheirSection) {
  struct SCase {
    const char* section;
    int32_t width;
    int32_t height;
    float ratio;
    float minimum;
    float maximum;
    float portraitMinimum;
    float portraitMaximum;
  };
  const SCase cases[] = {
      {"{}", 2048, 1152, 16.0f / 9.0f, 4.0f / 3.0f, 20.0f / 9.0f, 0.45f, 0.75f},
      {R"({"stageDesignedWidth": 1920, "stageDesignedHeight": 1080})", 1920, 1080, 1.7777778f, 4.0f / 3.0f,
       20.0f / 9.0f, 0.45f, 0.75f},
      {R"({"minSupportedApectRatio": [5, 4]})", 2048, 1152, 16.0f / 9.0f, 1.25f, 20.0f / 9.0f, 0.45f, 0.8f},
      {R"({"minSupportedApectRatio": [5, 4, 3]})", 2048, 1152, 16.0f / 9.0f, 4.0f / 3.0f, 20.0f / 9.0f, 0.45f, 0.75f},
      {R"({"maxSupportedApectRatio": [21, 9]})", 2048, 1152, 16.0f / 9.0f, 4.0f / 3.0f, 21.0f / 9.0f, 9.0f / 21.0f,
       0.75f},
      // A ratio of a zero side would divide by zero: the default stays.
      {R"({"minSupportedApectRatio": [0, 0], "maxSupportedApectRatio": [16, 0]})", 2048, 1152, 16.0f / 9.0f,
       4.0f / 3.0f, 20.0f / 9.0f, 0.45f, 0.75f},
      // A width of another type is 0; the ratios then keep their values.
      {R"({"stageDesignedWidth": [1], "stageDesignedHeight": "900"})", 0, 900, 16.0f / 9.0f, 4.0f / 3.0f, 20.0f / 9.0f,
       0.45f, 0.75f},
  };
  for (const SCase& each : cases) {
    CTndPokerAppOneWindowModeManager manager(STndOneWindowModeViews{});
    CTndVariant record(TndVariantMap{});
    record.SetKey("designedViewportVars", jsontest::ParseJson(each.section));
    EXPECT_TRUE(manager.LoadDesignedViewport(record));
    const auto viewport = manager.GetViewport();
    EXPECT_EQ(viewport.landscapeWidth, each.width) << each.section;
    EXPECT_EQ(viewport.landscapeHeight, each.height) << each.section;
    EXPECT_EQ(viewport.portraitWidth, each.height) << each.section;
    EXPECT_EQ(viewport.portraitHeight, each.width) << each.section;
    EXPECT_FLOAT_EQ(viewport.landscapeRatio, each.ratio) << each.section;
    EXPECT_FLOAT_EQ(viewport.landscapeMin, each.minimum) << each.section;
    EXPECT_FLOAT_EQ(viewport.landscapeMax, each.maximum) << each.section;
    EXPECT_FLOAT_EQ(viewport.portraitMin, each.portraitMinimum) << each.section;
    EXPECT_FLOAT_EQ(viewport.portraitMax, each.portraitMaximum) << each.section;
  }
  CTndPokerAppOneWindowModeManager manager(STndOneWindowModeViews{});
  EXPECT_FALSE(manager.LoadDesignedViewport(jsontest::ParseJson(R"({"designedViewportVars": [1]})")));
}

TEST_F(OneWindowModeManagerTest, TheWorkViewportFitsTheAspectRangeAndTheWindowBounds) {
  struct SCase {
    SRect in;
    SRect bounds;
    const char* expected;
  };
  const SCase cases[] = {
      {{0, 0, 3000, 1000}, {}, "389 0 2611 1000"},
      {{0, 0, 1000, 1000}, {}, "0 125 1000 875"},
      {{0, 0, 1920, 1080}, {}, "0 0 1920 1080"},
      {{0, 0, 3000, 1000}, {0, 0, 1500, 1000}, "0 0 1500 1000"},
      // Bounds that leave no height: nothing to fit, no division.
      {{0, 0, 1000, 1000}, {0, 2000, 1000, 3000}, "0 1000 1000 1000"},
  };
  for (const SCase& each : cases) {
    m_main->SetContentRect(each.bounds);
    SRect out{-1, -1, -1, -1};
    m_mode->ComputeWorkViewport(each.in, out);
    EXPECT_EQ(Text(out), each.expected) << Text(each.in) << " in " << Text(each.bounds);
  }
  m_main->SetContentRect({});
  SRect untouched{1, 2, 3, 4};
  m_mode->ComputeWorkViewport({0, 10, 500, 10}, untouched);
  EXPECT_EQ(Text(untouched), "1 2 3 4") << "an input of no height";
}

TEST_F(OneWindowModeManagerTest, TheComplianceBarLowersTheWorkAreaWhileTheModalStagesKeepTheFullHeight) {
  m_main->SetClientSize(1920, 1080);
  ASSERT_TRUE(PassUntil([&] { return m_main->GetClientHeight() == 1080 && m_main->GetClientWidth() == 1920; }));
  m_mode->Relayout();
  EXPECT_EQ(Text(ViewportOf(m_mode->GetWorkStage(true))), "0 0 1920 1080");
  m_bar->active = true;
  m_mode->Relayout();
  EXPECT_EQ(Text(ViewportOf(m_mode->GetWorkStage(true))), "0 54 1920 1080") << "5 % of 1080";
  EXPECT_EQ(Text(ViewportOf(m_mode->GetWorkStage(false))), "0 54 1920 1080");
  EXPECT_EQ(Text(ViewportOf(m_mode->GetModalStage(true))), "0 0 1920 1080");
  EXPECT_EQ(Text(ViewportOf(m_mode->GetModalStage(false))), "0 0 1920 1080");

  m_bar->active = false;
  const std::string a = OpenCash();
  CTestTableModule* module = Module(a);
  ASSERT_NE(module, nullptr);
  ASSERT_NE(module->GetCurrentGameStage(), nullptr);
  module->GetCurrentGameStage()->SetViewportRect({100, 20, 1700, 920});
  m_mode->Relayout();
  EXPECT_EQ(Text(ViewportOf(m_mode->GetWorkStage(true))), "100 20 1700 920") << "the current table's viewport";
  EXPECT_EQ(Text(ViewportOf(m_mode->GetModalStage(true))), "100 20 1700 920");
}

TEST_F(OneWindowModeManagerTest, OpenRequestsAddTablesUpToFourAndTheFifthQueuesTheLimitBox) {
  std::vector<std::string> opened;
  for (int i = 0; i < 4; ++i) {
    opened.push_back(OpenCash());
    ASSERT_FALSE(opened.back().empty());
    EXPECT_EQ(Current(), opened.back()) << "the new table in front";
  }
  EXPECT_EQ(Entries(), opened[0] + " " + opened[1] + " " + opened[2] + " " + opened[3]);
  EXPECT_EQ(m_mode->GetActiveTablesCount(), 4);
  EXPECT_FALSE(m_mode->CanOpenTable(4));
  EXPECT_TRUE(m_mode->CanOpenTable(3));

  const size_t created = CreatedCount();
  EXPECT_FALSE(
      m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, jsontest::ParseJson(R"({"cashGameId": 5})")));
  EXPECT_EQ(CreatedCount(), created) << "refused";
  EXPECT_EQ(m_mode->GetActiveTablesCount(), 4);
  EXPECT_EQ(m_mode->GetQueuedMessageBoxCount(), 1u);
  EXPECT_TRUE(m_mode->GetMessageBox()->IsShown());
  EXPECT_EQ(BoxText(), "You have 4 tables open: the most you can play at once is 4.");

  PressFirstButton();
  EXPECT_FALSE(m_mode->GetMessageBox()->IsShown());
  EXPECT_EQ(m_mode->GetQueuedMessageBoxCount(), 0u);

  const auto* added = Module(opened[0]);
  ASSERT_NE(added, nullptr);
  EXPECT_FALSE(m_mode->AddNewActiveTable("extra", 99, m_manager->GetTableByInstance(opened[0])))
      << "a fifth entry is refused";
}

TEST_F(OneWindowModeManagerTest, TheLimitTextsFollowTheOpenResult) {
  struct SCase {
    int32_t result;
    int32_t kind;
    const char* text;
  };
  const SCase cases[] = {
      {0, 0, nullptr},
      {2, 0, nullptr},
      {3, 0, nullptr},
      {1, 0, "You have 0 tables open: the most you can play at once is 0."},
      // The language text's own "%s" stays as written.
      {4, 1, "You may play 0 tables %s at once."},
      {-1, -1, "System error %s"},
  };
  for (const SCase& each : cases) {
    m_mode->ShowTableLimitMessage(each.result, each.kind);
    EXPECT_EQ(m_mode->GetQueuedMessageBoxCount(), each.text == nullptr ? 0u : 1u) << each.result;
    if (each.text == nullptr) continue;
    EXPECT_EQ(BoxText(), each.text);
    PressFirstButton();
  }
}

TEST_F(OneWindowModeManagerTest, TabClicksAndTheTablesOwnRequestSwitchAndRemovalMakesTheLastEntryCurrent) {
  const std::string a = OpenCash();
  const std::string b = OpenCash();
  const std::string c = OpenCash();
  ASSERT_FALSE(c.empty());
  EXPECT_TRUE(m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, CTndVariant(false))) << "forwarded";
  ASSERT_TRUE(m_mode->GetTabStrip()->IsShown());
  EXPECT_EQ(Tabs(), "H " + a + " " + b + " " + c + "* +");

  ClickTab(1);
  EXPECT_EQ(Current(), a) << "110214 from the strip";
  EXPECT_EQ(Tabs(), "H " + a + "* " + b + " " + c + " +");

  auto forwarded = std::make_shared<CForwarded>();
  ASSERT_TRUE(m_mode->RegisterMessageCallback(forwarded));
  const size_t lobbyShown = m_hub->Count(VRM_TNDPOKERLIB_LOBBY_SHOWN);
  ClickTab(0);
  EXPECT_EQ(m_hub->Count(VRM_TNDPOKERLIB_LOBBY_SHOWN), lobbyShown + 1);
  EXPECT_FALSE(forwarded->Saw(VRM_TNDPOKERLIB_TABLE_TAB_CLICKED)) << "consumed";
  EXPECT_TRUE(forwarded->Saw(VRM_TNDPOKERLIB_LOBBY_SHOWN)) << "the 110197 that comes back is forwarded";
  EXPECT_EQ(Current(), "lobby") << "the lobby in front";

  // The table's own request, sent from its stage.
  auto sender = std::make_shared<libvint::CDisplayObject>();
  EXPECT_FALSE(m_mode->OnMessage(sender.get(), VRM_TNDPOKERLIB_TABLE_ONE_WINDOW_SELECT,
                                 CTndVariant(TTndString<char>(b.c_str()))));
  EXPECT_EQ(Current(), b);
  EXPECT_FALSE(forwarded->Saw(VRM_TNDPOKERLIB_TABLE_ONE_WINDOW_SELECT));

  CloseTable(b);
  Deliver();
  Deliver();
  EXPECT_EQ(Entries(), a + " " + c);
  EXPECT_EQ(Current(), c) << "the last entry, not the neighbour";
  EXPECT_EQ(Tabs(), "H " + a + " " + c + "* +");

  const size_t before = m_hub->Count(VRM_TNDPOKERLIB_LOBBY_SHOWN);
  CloseTable(a);
  CloseTable(c);
  Deliver();
  Deliver();
  EXPECT_EQ(Entries(), "");
  EXPECT_EQ(Current(), "lobby");
  EXPECT_EQ(m_hub->Count(VRM_TNDPOKERLIB_LOBBY_SHOWN), before + 1) << "110197 when the list empties";
}

TEST_F(OneWindowModeManagerTest, APromotionGameCountsTowardsTheLimitAndTakesTheFront) {
  m_boss->GetGameModulesManager()->RegisterGameModule("promotionGame",
                                                      [] { return new tilingtest::CTileableModule(); });
  int64_t gameId = 0;
  ASSERT_EQ(m_boss->GetGameModulesManager()->CreateGameModule(&gameId, "promotionGame", nullptr, m_main), 0);
  auto* game = dynamic_cast<tilingtest::CTileableModule*>(m_boss->GetGameModulesManager()->GetGameModule(gameId).get());
  ASSERT_NE(game, nullptr);
  const std::string a = OpenCash();
  const std::string b = OpenCash();
  CTndVariant started(TndVariantMap{});
  started.SetKey("gameModuleId", static_cast<uint64_t>(gameId));
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_GAME_STARTED, started);
  const std::string gameEntry = "#" + std::to_string(gameId);
  EXPECT_EQ(Entries(), a + " " + b + " " + gameEntry);
  EXPECT_EQ(m_mode->GetCurrentModuleId(), gameId);
  EXPECT_EQ(Current(), "lobby") << "no table in front";
  EXPECT_EQ(game->Shown(), std::vector<bool>{true});
  EXPECT_FALSE(m_mode->AddActiveGameModule(gameId + 1000)) << "a module the manager of modules does not know";

  const std::string c = OpenCash();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(game->Shown(), (std::vector<bool>{true, false})) << "the new table hides the game";
  const size_t created = CreatedCount();
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, jsontest::ParseJson(R"({"cashGameId": 5})"));
  EXPECT_EQ(CreatedCount(), created) << "three tables and the game fill the window";

  m_mode->SwitchToGameModule(0);
  EXPECT_EQ(Current(), c) << "id 0 changes nothing";
  CTndVariant select(TndVariantMap{});
  select.SetKey("gameModuleId", TTndString<char>(std::to_string(gameId).c_str()));
  m_mode->OnMessage(m_mode->GetTabStrip()->GetRootObject().get(), VRM_TNDPOKERLIB_TABLE_TAB_SELECT, select);
  EXPECT_EQ(m_mode->GetCurrentModuleId(), gameId) << "the game's tab, its id as text";
  EXPECT_EQ(game->Shown().back(), true);

  CTndVariant closed(TndVariantMap{});
  closed.SetKey("gameModuleId", static_cast<uint64_t>(gameId));
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_GAME_CLOSED, closed);
  EXPECT_EQ(Entries(), a + " " + b + " " + c);
  EXPECT_EQ(Current(), c) << "the last entry takes the front";
  EXPECT_EQ(m_mode->GetCurrentModuleId(), 0);
  m_boss->GetGameModulesManager()->DestroyGameModule(gameId, true, false);
}

TEST_F(OneWindowModeManagerTest, TheAddTableTabOpensAnotherTableOfTheCurrentGame) {
  const std::string a = OpenCash();
  ASSERT_FALSE(a.empty());
  const size_t created = CreatedCount();
  libvint::IDisplayObject* strip = m_mode->GetTabStrip()->GetRootObject().get();
  EXPECT_TRUE(m_mode->OnMessage(strip, VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED, CTndVariant()));
  // The request goes round every window and comes back without a sender.
  Deliver();
  Deliver();
  ASSERT_EQ(CreatedCount(), created + 1);
  CTestTableModule* another;
  {
    std::lock_guard<std::mutex> lock(m_modulesMutex);
    another = m_created.back().module;
  }
  EXPECT_EQ(another->GetTableParameters()->cashGameId, 5);
}

TEST_F(OneWindowModeManagerTest, TheConnectionMessagesClearTheSelectionAndShowTheDisconnectionView) {
  const std::string a = OpenCash();
  ASSERT_EQ(Current(), a);
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(Current(), "lobby");
  EXPECT_EQ(Entries(), a) << "the entries stay";
  EXPECT_EQ(Tabs(), "H") << "the strip is cleared";

  struct SCase {
    const char* data;
    bool shown;
  };
  const SCase cases[] = {{R"({"state": 4})", true},
                         {R"({"state": 2})", false},
                         {R"({"state": "4"})", true},
                         {R"({"other": 4})", true},
                         {R"({"state": 3})", false}};
  for (const SCase& each : cases) {
    m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, jsontest::ParseJson(each.data));
    EXPECT_EQ(m_mode->GetDisconnectionView()->IsShown(), each.shown) << each.data;
  }
  EXPECT_TRUE(m_mode->GetTabStrip()->IsShown()) << "state 3 shows the strip again";
}

TEST_F(OneWindowModeManagerTest, MessageBoxesShowInTurnAndResultFunctionsRunOutsideTheLock) {
  std::vector<std::string> results;
  SMessageBoxRequest first;
  first.text = "first";
  first.userValue = CTndVariant(7);
  first.resultFunction = [&](int32_t button, const CTndVariant& user) {
    results.push_back("first " + std::to_string(button) + " " + std::to_string(user.ToInt32()));
    // Another thread queues a box from here: with the queue's lock held
    // by this thread it would wait for ever.
    auto queued = std::async(std::launch::async, [&] {
      SMessageBoxRequest third;
      third.text = "third";
      return m_mode->QueueFullScreenMessageBox(std::move(third));
    });
    ASSERT_EQ(queued.wait_for(libvint_test::kGuard), std::future_status::ready);
    EXPECT_TRUE(queued.get());
  };
  SMessageBoxRequest second;
  second.text = "second";
  ASSERT_TRUE(m_mode->QueueFullScreenMessageBox(std::move(first)));
  ASSERT_TRUE(m_mode->QueueFullScreenMessageBox(std::move(second)));
  EXPECT_EQ(BoxText(), "first");
  EXPECT_EQ(m_mode->GetQueuedMessageBoxCount(), 2u);

  PressFirstButton();
  EXPECT_EQ(results, std::vector<std::string>{"first 0 7"});
  EXPECT_EQ(BoxText(), "second") << "the next box after the first one's result";
  EXPECT_TRUE(m_mode->GetMessageBox()->IsShown());
  PressFirstButton();
  EXPECT_EQ(BoxText(), "third");
  PressFirstButton();
  EXPECT_EQ(m_mode->GetQueuedMessageBoxCount(), 0u);
  EXPECT_FALSE(m_mode->GetMessageBox()->IsShown());

  CTndPokerAppOneWindowModeManager withoutBox(STndOneWindowModeViews{});
  bool called = false;
  SMessageBoxRequest dropped;
  dropped.resultFunction = [&](int32_t, const CTndVariant&) { called = true; };
  EXPECT_FALSE(withoutBox.QueueFullScreenMessageBox(std::move(dropped)));
  EXPECT_FALSE(called);
}

TEST_F(OneWindowModeManagerTest, TwoOrientationEventsBeforeOneResizeApplyOnlyTheFirst) {
  ASSERT_EQ(m_mode->GetRecordedOrientation(), libvint::kOrientationLandscape);
  // The device's test seam raises "deviceOrientationChanged" each time.
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationPortrait);
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
  EXPECT_EQ(m_mode->GetPendingOrientationCount(), 2u);
  EXPECT_EQ(m_mode->GetRecordedOrientation(), libvint::kOrientationLandscape) << "nothing before a resize";

  // The window's new size reaches the modal portrait stage as its "resize".
  m_main->SetClientSize(1301, 821);
  // The resize runs on the thread that applies the size: done once the
  // stages of the new orientation show.
  ASSERT_TRUE(PassUntil([&] {
    return m_mode->GetRecordedOrientation() == libvint::kOrientationPortrait &&
           m_mode->GetModalStage(false)->GetStageObject().IsVisible();
  }));
  EXPECT_EQ(m_mode->GetPendingOrientationCount(), 1u) << "the second waits for the next resize";
  EXPECT_TRUE(m_mode->GetWorkStage(false)->GetStageObject().IsVisible());
  EXPECT_FALSE(m_mode->GetWorkStage(true)->GetStageObject().IsVisible());
  EXPECT_TRUE(m_mode->GetModalStage(false)->GetStageObject().IsVisible());
  EXPECT_FALSE(m_mode->GetModalStage(true)->GetStageObject().IsVisible());

  m_main->SetClientSize(1302, 822);
  ASSERT_TRUE(PassUntil([&] {
    return m_mode->GetRecordedOrientation() == libvint::kOrientationLandscape &&
           m_mode->GetModalStage(true)->GetStageObject().IsVisible();
  }));
  EXPECT_TRUE(m_mode->GetWorkStage(true)->GetStageObject().IsVisible());
  EXPECT_FALSE(m_mode->GetModalStage(false)->GetStageObject().IsVisible());

  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationPortrait);
  EXPECT_EQ(m_mode->GetPendingOrientationCount(), 1u);
  m_boss->DispatchEventWith("app_pause", false, nullptr);
  EXPECT_EQ(m_mode->GetPendingOrientationCount(), 0u) << "a pause drops the waiting events";
}

TEST_F(OneWindowModeManagerTest, TilingStateMessagesNeedARecord) {
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_TILING_STATE_CHANGED, CTndVariant(true));
  EXPECT_FALSE(m_mode->IsTilingActive()) << "not a record: ignored";
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_TILING_STATE_CHANGED, jsontest::ParseJson(R"({"IsTilingActive": true})"));
  EXPECT_TRUE(m_mode->IsTilingActive());
  EXPECT_FALSE(m_mode->CanOpenTable(0)) << "no table opens into the tiled view";
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_TILING_STATE_CHANGED, jsontest::ParseJson(R"({})"));
  EXPECT_FALSE(m_mode->IsTilingActive()) << "a missing key reads false";
  EXPECT_EQ(m_mode->GetMaxActiveTables(), 4);
}

TEST_F(OneWindowModeManagerTest, LeavingTheTiledViewShowsTheCurrentModuleAndTheStripAgain) {
  m_boss->GetGameModulesManager()->RegisterGameModule("promotionGame",
                                                      [] { return new tilingtest::CTileableModule(); });
  int64_t gameId = 0;
  ASSERT_EQ(m_boss->GetGameModulesManager()->CreateGameModule(&gameId, "promotionGame", nullptr, m_main), 0);
  auto* game = dynamic_cast<tilingtest::CTileableModule*>(m_boss->GetGameModulesManager()->GetGameModule(gameId).get());
  ASSERT_NE(game, nullptr);
  ASSERT_FALSE(OpenCash().empty());
  ASSERT_TRUE(m_mode->AddActiveGameModule(gameId));
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, CTndVariant(false));
  ASSERT_TRUE(m_mode->GetTabStrip()->IsShown());

  m_mode->SetTilingActive(true);
  EXPECT_FALSE(m_mode->GetTabStrip()->IsShown()) << "the tiled view has no strip";
  const size_t shows = game->Shown().size();
  m_mode->SetTilingActive(true);
  EXPECT_EQ(game->Shown().size(), shows) << "the same state changes nothing";

  m_mode->SetTilingActive(false);
  EXPECT_EQ(game->Shown().size(), shows + 1);
  EXPECT_TRUE(game->Shown().back()) << "the current module is shown alone again";
  EXPECT_TRUE(m_mode->GetTabStrip()->IsShown());
  m_boss->GetGameModulesManager()->DestroyGameModule(gameId, true, false);
}

// Two window message threads hand the manager messages while the test
// thread opens and closes tables through the tables manager.
TEST_F(OneWindowModeManagerTest, MessagesFromTwoThreadsWhileTablesOpenAndCloseNeverDeadlock) {
  const std::string first = OpenCash();
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, CTndVariant(false))) << "forwarded";
  std::atomic<int> rounds{0};
  auto sender = std::make_shared<libvint::CDisplayObject>();
  libvint::IDisplayObject* stripRoot = Strip()->GetLayout()->root;
  auto worker = [&](int which) {
    for (int round = 0; round < 150; ++round) {
      const auto table = m_mode->GetCurrentTable();
      const TTndString<char> id = table ? table->GetInstanceId() : TTndString<char>(first.c_str());
      if (which == 0) {
        m_mode->OnMessage(sender.get(), VRM_TNDPOKERLIB_TABLE_ONE_WINDOW_SELECT, CTndVariant(id));
        m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_LOBBY_SHOWN, CTndVariant());
        m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_LOADED, CTndVariant(id));
      } else {
        CTndVariant select(TndVariantMap{});
        select.SetKey("instancePokerTable", id);
        m_mode->OnMessage(stripRoot, VRM_TNDPOKERLIB_TABLE_TAB_SELECT, select);
        m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, CTndVariant(false));
        m_mode->OnMessage(sender.get(), VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(id));
        m_mode->OnStageResize(nullptr);
      }
      ++rounds;
      std::this_thread::yield();
    }
  };
  std::thread one(worker, 0);
  std::thread two(worker, 1);
  for (int i = 0; i < 12; ++i) {
    const std::string opened = OpenCash();
    if (!opened.empty()) CloseTable(opened);
  }
  one.join();
  two.join();
  EXPECT_EQ(rounds.load(), 300);
  Deliver();
  EXPECT_EQ(Entries(), first);
}

// The main window with a table current and the strip shown, drawn by the
// window itself into "one_window_mode.png": the strip's dark bar lies above
// the table's green stage, at the top left of the work area.
TEST_F(OneWindowModeManagerTest, TheStripIsDrawnAboveTheCurrentTable) {
  m_main->SetClientSize(960, 540);
  ASSERT_TRUE(PassUntil([&] { return m_main->GetClientWidth() == 960 && m_main->GetClientHeight() == 540; }));
  ITndPokerTable::CPokerTableParameters parameters;
  parameters.cashGameId = 5;
  parameters.instance = "felt";
  int64_t id = 0;
  ASSERT_EQ(m_boss->GetGameModulesManager()->CreateGameModule(&id, "cashGamesTable", &parameters, m_main), 0);
  const auto module = m_boss->GetGameModulesManager()->GetGameModule(id);
  auto* tableModule = dynamic_cast<CTestTableModule*>(module.get());
  ASSERT_NE(tableModule, nullptr);
  const std::shared_ptr<ITndPokerTable> table(module, tableModule);
  auto* felt = dynamic_cast<libvint::CStage*>(table->GetCurrentStage());
  ASSERT_NE(felt, nullptr);
  {
    felt->Lock();
    felt->SetSize(960, 540);
    felt->SetViewportRect({0, 0, 960, 540});
    m_boss->GetDisplayObjectsCreator()->CreateChildren(
        felt, jsontest::ParseJson(R"([{"type": "framelayout", "layout_width": "match_parent",
                                       "layout_height": "match_parent", "layout_background": [255, 32, 122, 48]}])"));
    felt->SetVisible(true);
    felt->SetActive(true);
    felt->RequestLayout();
    felt->Unlock();
  }
  ASSERT_TRUE(m_mode->AddNewActiveTable("felt", id, table));
  m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, CTndVariant(false));
  ASSERT_TRUE(m_mode->GetTabStrip()->IsShown());
  m_mode->GetWorkStage(true)->SetActive(true);
  m_mode->GetWorkStage(true)->RequestStageLayout();
  EXPECT_EQ(m_mode->GetWorkStage(true)->GetViewportRect(), felt->GetViewportRect()) << "the table's viewport";

  const auto pixel = [](const platform::CHeadlessWindowSystem::SFrame& frame, int32_t x, int32_t y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)) * 4;
    return std::array<uint8_t, 3>{frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
  };
  const auto isFelt = [](const std::array<uint8_t, 3>& rgb) { return rgb[1] > 100 && rgb[0] < 80 && rgb[2] < 80; };
  platform::CHeadlessWindowSystem::SFrame frame;
  // The work stage takes the table's 960 x 540 viewport at its own size: the
  // landscape strip (400 x 48 at the top, 110 from the left, clear of the
  // menu buttons there) covers (110..510, 0..48).
  const bool drawn = PassUntil([&] {
    frame = m_system.FrameOf(m_main->GetNativeHandle()).value_or(platform::CHeadlessWindowSystem::SFrame{});
    if (frame.width != 960 || frame.height != 540) return false;
    return isFelt(pixel(frame, 480, 400)) && !isFelt(pixel(frame, 200, 12)) && isFelt(pixel(frame, 200, 60));
  });
  platform::gpu::SRgbaImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.pixels = frame.rgba;
  EXPECT_TRUE(platform::gpu::WritePngFile(
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "one_window_mode.png").string(),
      image));
  ASSERT_TRUE(drawn) << "the table's stage with the strip above it";
  const auto bar = pixel(frame, 200, 12);
  EXPECT_LT(bar[0], 60);
  EXPECT_LT(bar[1], 60) << "the strip's dark background, not the felt below";
  EXPECT_TRUE(isFelt(pixel(frame, 200, 60))) << "the felt below the strip";
  EXPECT_TRUE(isFelt(pixel(frame, 60, 12))) << "the felt left of the strip, where the menu button goes";
  EXPECT_FALSE(isFelt(pixel(frame, 500, 40))) << "the strip's far corner";
  EXPECT_TRUE(isFelt(pixel(frame, 600, 12))) << "the felt right of the strip";
  m_mode->RemoveActiveTable("felt");
}

// The same manager made with no views: an application that hands it none
// still gets its tables kept and switched, and every message that would
// reach a view passes without one.
class OneWindowModeManagerWithoutViewsTest : public OneWindowModeManagerTest {
 protected:
  STndOneWindowModeViews Views() override { return {}; }
};

TEST_F(OneWindowModeManagerWithoutViewsTest, KeepsAndSwitchesTablesAndPassesTheViewsMessages) {
  EXPECT_EQ(m_mode->GetTabStrip(), nullptr);
  EXPECT_EQ(m_mode->GetMessageBox(), nullptr);
  EXPECT_EQ(m_mode->GetDisconnectionView(), nullptr);
  std::vector<std::string> opened;
  for (int i = 0; i < 4; ++i) opened.push_back(OpenCash());
  EXPECT_EQ(Entries(), opened[0] + " " + opened[1] + " " + opened[2] + " " + opened[3]);
  EXPECT_FALSE(
      m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, jsontest::ParseJson(R"({"cashGameId": 5})")));
  EXPECT_EQ(m_mode->GetActiveTablesCount(), 4);
  EXPECT_EQ(m_mode->GetQueuedMessageBoxCount(), 0u) << "no box to queue the limit text for";

  m_bar->active = true;
  const struct {
    uint32_t id;
    const char* data;
  } messages[] = {{VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, R"({"state": 4})"},
                  {VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, R"({"state": 3})"},
                  {VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED, "null"},
                  {VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC, "7"},
                  {VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, R"({"errorcode": "BETLIMIT_NOT_SET"})"},
                  {VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, "null"},
                  {VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, "false"},
                  {VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, "null"}};
  for (const auto& each : messages) m_mode->OnMessage(nullptr, each.id, jsontest::ParseJson(each.data));
  EXPECT_FALSE(m_mode->IsComplianceBarShown());
  EXPECT_EQ(Current(), "lobby") << "the disconnection clears the selection";
  m_mode->SwitchToTable(opened[2].c_str());
  EXPECT_EQ(Current(), opened[2]);
  auto table = std::make_shared<libvint::CDisplayObject>();
  m_mode->OnMessage(table.get(), VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL, jsontest::ParseJson("7"));
  CloseTable(opened[2]);
  Deliver();
  Deliver();
  EXPECT_EQ(m_mode->GetActiveTablesCount(), 3);
  EXPECT_EQ(Current(), opened[3]) << "the last entry comes forward";
}

TEST_F(OneWindowModeManagerTest, TheReconnectionLeavesTheStripHiddenWhileACasinoGameRuns) {
  auto casino = std::make_shared<CFakeCIPService>();
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kCIPServiceGuid, casino));
  struct SCase {
    const char* name;
    bool hasGames;
    size_t running;
    bool shown;
  };
  const SCase cases[] = {{"a game runs", true, 1, false},
                         {"no game runs", true, 0, true},
                         {"no list: the count is not asked", false, 2, true}};
  for (const SCase& c : cases) {
    casino->hasGames = c.hasGames;
    casino->running = c.running;
    m_mode->GetTabStrip()->Show(false);
    m_mode->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, jsontest::ParseJson(R"({"state": 3})"));
    EXPECT_EQ(c.shown, m_mode->GetTabStrip()->IsShown()) << c.name;
  }
}

}  // namespace
}  // namespace tndpokerlib::testing
