#include "app/shell/talmir_app_one_window_mode_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/common/rg_intervention_web_view.h"
#include "app/common/talmir_login_in_progress_popup.h"
#include "app/shell/talmir_poker_manager.h"
#include "app/shell/talmir_registrations.h"
#include "foundation/path_resolver.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/popups/notifications/custom_app_rating_view.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/actions/adv_tables_tab_control.h"
#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"
#include "tndpokerlib/tiling/poker_multi_window_tiling_manager.h"
#include "tndpokerlib/tiling/poker_one_window_tiling_manager.h"

namespace {

// A callback registered with the mode manager: the ids it was handed.
class CForwarded : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    const std::lock_guard lock(m_mutex);
    m_ids.push_back(id);
    return -1;
  }
  bool Saw(uint32_t id) {
    const std::lock_guard lock(m_mutex);
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
  }

 private:
  std::mutex m_mutex;
  std::vector<uint32_t> m_ids;
};

// The headless engine's main window with the client's display-object types
// and "app:" in the build folder, where the asset set's "appManager.rdf"
// lies compiled.
class TalmirAppOneWindowModeManagerTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(platform::folders::ExecutableDirectory());
    CTndPathResolver::GetInstance()->ResetForTests();
    ASSERT_NE(StartEngine(), nullptr);
    m_main = Manager()->GetMainWindow();
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    TalmirRegisterDisplayObjectTypes(*m_boss->GetDisplayObjectsCreator());
  }
  void TearDown() override {
    m_mode.reset();
    if (m_container) m_container->Shutdown();
    m_container.reset();
    tndpokerlib::TndReleasePokerServiceContainer();
    tndpokerlib::TndSetPokerServiceContainerFactory({});
    nativetest::CNativeEngineTest::TearDown();
    std::filesystem::current_path(m_previousDirectory);
    CTndPathResolver::GetInstance()->ResetForTests();
  }

  // The client's container as the process-wide one, with only the tiling
  // manager's factory, brought to the lobby's start; with a client
  // configuration, initialised with it first (no data store, no web views).
  void StartLobby(bool forceOneWindowMode, const char* configuration = nullptr) {
    // Once: a second registration of the GUID is refused.
    TalmirRegisterTilingManager(m_factories);
    CTalmirPokerManager::SParts parts;
    parts.mainWindow = [this] { return m_main; };
    parts.forceOneWindowMode = forceOneWindowMode;
    parts.createDataStore = [] { return nullptr; };
    parts.startWebViews = [] { return true; };
    parts.stopWebViews = [] {};
    m_container = std::make_shared<CTalmirPokerManager>(m_factories, std::move(parts));
    tndpokerlib::TndReleasePokerServiceContainer();
    tndpokerlib::TndSetPokerServiceContainerFactory([this] { return m_container; });
    ASSERT_EQ(tndpokerlib::TndGetPokerServiceContainer(), m_container);
    if (configuration != nullptr) {
      ASSERT_TRUE(m_container->Initialize(jsontest::ParseJson(configuration)));
    }
    m_container->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOBBY_STARTED, CTndVariant());
  }
  void StopContainer() {
    m_container->Shutdown();
    m_container.reset();
    tndpokerlib::TndReleasePokerServiceContainer();
  }
  tndpokerlib::ITndPokerLibService* TilingManager() {
    tndpokerlib::ITndPokerLibService* service = nullptr;
    m_container->QueryService(tndpokerlib::kGameModulesTilingManagerGuid, &service);
    return service;
  }
  void StartMode() {
    m_mode = std::make_unique<CTalmirAppOneWindowModeManager>();
    ASSERT_TRUE(m_mode->Initialize(true)) << "build the assets target first";
  }

  std::filesystem::path m_previousDirectory;
  libvint::IWindow* m_main = nullptr;
  tndpokerlib::CTndPokerServiceFactories m_factories;
  std::shared_ptr<CTalmirPokerManager> m_container;
  std::unique_ptr<CTalmirAppOneWindowModeManager> m_mode;
};

TEST_F(TalmirAppOneWindowModeManagerTest, TheLobbysStartDropsTheModeManagerAndMakesTheMultiWindowTiler) {
  const uint32_t stages = m_main->GetStagesCount();
  StartLobby(false);
  EXPECT_EQ(m_container->GetOneWindowModeManager(), nullptr);
  EXPECT_EQ(tndpokerlib::TndGetOneWindowModeManager(), nullptr);
  EXPECT_EQ(m_main->GetStagesCount(), stages) << "the dropped manager made no stage";
  EXPECT_NE(dynamic_cast<tndpokerlib::CTndPokerMultiWindowTilingManager*>(TilingManager()), nullptr);
}

TEST_F(TalmirAppOneWindowModeManagerTest, TheForcedPathKeepsTheModeManagerWithTheOneWindowTiler) {
  const uint32_t stages = m_main->GetStagesCount();
  StartLobby(true);
  ASSERT_NE(m_container->GetOneWindowModeManager(), nullptr);
  EXPECT_EQ(tndpokerlib::TndGetOneWindowModeManager(), m_container->GetOneWindowModeManager());
  EXPECT_EQ(m_main->GetStagesCount(), stages + 5) << "four stages and the web views'";
  EXPECT_NE(dynamic_cast<tndpokerlib::CTndPokerOneWindowTilingManager*>(TilingManager()), nullptr);
  m_container->DestroyOneWindowModeManager();
  EXPECT_EQ(m_container->GetOneWindowModeManager(), nullptr);
  EXPECT_EQ(m_main->GetStagesCount(), stages) << "its stages go with it";
}

// The client configuration's "oneWindowMode" switches the mode on: the
// container keeps the manager, its window limit becomes the manager's four.
TEST_F(TalmirAppOneWindowModeManagerTest, TheConfigurationsOneWindowModeKeepsTheManagerAndItsTableLimit) {
  struct SCase {
    const char* configuration;
    bool kept;
  };
  const SCase cases[] = {
      {"{}", false},
      {R"({"oneWindowMode": false})", false},
      {R"({"oneWindowMode": "true"})", false},
      {R"({"oneWindowMode": true})", true},
      {R"({"oneWindowMode": 1})", true},
  };
  const uint32_t stages = m_main->GetStagesCount();
  for (const SCase& each : cases) {
    SCOPED_TRACE(each.configuration);
    ASSERT_NO_FATAL_FAILURE(StartLobby(false, each.configuration));
    EXPECT_EQ(m_container->GetOneWindowModeManager() != nullptr, each.kept);
    EXPECT_EQ(tndpokerlib::TndGetMaxAppWindows(), each.kept ? 4 : 21);
    EXPECT_EQ(dynamic_cast<tndpokerlib::CTndPokerOneWindowTilingManager*>(TilingManager()) != nullptr, each.kept);
    EXPECT_EQ(m_main->GetStagesCount(), each.kept ? stages + 5 : stages);
    StopContainer();
    EXPECT_EQ(m_main->GetStagesCount(), stages) << "the container's end takes the stages";
  }
}

TEST_F(TalmirAppOneWindowModeManagerTest, ItAddsTheWebViewsStageBetweenTheWorkAndModalStages) {
  const uint32_t stages = m_main->GetStagesCount();
  StartMode();
  EXPECT_EQ(m_mode->GetBrandKey(), "morvikfr");
  libvint::IStage* webViews = m_mode->GetWebViewsStage();
  ASSERT_NE(webViews, nullptr);
  EXPECT_EQ(webViews->GetOrder(), 10009);
  EXPECT_EQ(m_mode->GetWorkStage(true)->GetOrder(), 10000);
  EXPECT_EQ(m_mode->GetModalStage(true)->GetOrder(), 10010);
  EXPECT_TRUE(webViews->GetStageObject().IsVisible());
  EXPECT_NE(m_mode->GetLoginPopup(), nullptr) << "made on the modal stage";
  EXPECT_EQ(m_main->GetStagesCount(), stages + 5);

  // A work area in a window whose bounds are empty reaches the stage as it is.
  m_main->SetContentRect({});
  m_mode->SetWorkArea({0, 54, 1920, 1080});
  const libvint::SRect viewport = webViews->GetViewportRect();
  EXPECT_EQ(viewport, (libvint::SRect{0, 54, 1920, 1080}));
  m_main->SetContentRect({0, 0, 1000, 700});
  m_mode->SetWorkArea({0, 54, 1920, 1080});
  EXPECT_EQ(webViews->GetViewportRect(), (libvint::SRect{0, 54, 1000, 700})) << "within the window's bounds";
  m_main->SetContentRect({});

  m_mode.reset();
  EXPECT_EQ(m_main->GetStagesCount(), stages) << "the destructor removes all five";
}

TEST_F(TalmirAppOneWindowModeManagerTest, ItHandsTheLibrarysViewsToTheModeManager) {
  StartMode();
  EXPECT_NE(dynamic_cast<tndpokerlib::CAdvTablesTabControl*>(m_mode->GetTabStrip().get()), nullptr);
  EXPECT_NE(dynamic_cast<tndpokerlib::CTndFullScreenMsgBox*>(m_mode->GetMessageBox().get()), nullptr);
  ASSERT_NE(m_mode->GetDisconnectionView(), nullptr);
  m_mode->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE,
                    jsontest::ParseJson(R"({"state": 4})"));
  EXPECT_TRUE(m_mode->GetDisconnectionView()->IsShown());
  tndpokerlib::SMessageBoxRequest request;
  request.text = "Queued";
  request.buttonCount = 1;
  EXPECT_TRUE(m_mode->QueueFullScreenMessageBox(std::move(request)));
  EXPECT_TRUE(m_mode->GetMessageBox()->IsShown());
}

TEST_F(TalmirAppOneWindowModeManagerTest, TheRatingMessageIsConsumedAndTheInterventionPageLoadsOnlyWebAddresses) {
  StartMode();
  auto forwarded = std::make_shared<CForwarded>();
  ASSERT_TRUE(m_mode->RegisterMessageCallback(forwarded));

  EXPECT_FALSE(m_mode->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_APP_RATING, CTndVariant()));
  EXPECT_FALSE(forwarded->Saw(tndpokerlib::VRM_TNDPOKERLIB_SHOW_APP_RATING)) << "109023 is consumed";
  ASSERT_NE(m_mode->GetRatingView(), nullptr);
  EXPECT_TRUE(m_mode->GetRatingView()->IsShown());

  struct SCase {
    const char* payload;
    const char* url;
    bool shown;
  };
  const SCase cases[] = {
      {R"({"url": 5})", "", true},
      {R"({"url": "https://rg.example/check?session=secret"})", "https://rg.example/check?session=secret", true},
      {R"j({"url": "javascript:alert(1)"})j", "https://rg.example/check?session=secret", false},
      {R"({"url": "file:///etc/passwd"})", "https://rg.example/check?session=secret", false},
      {R"({"url": "HTTP://rg.example/"})", "HTTP://rg.example/", true},
  };
  for (const SCase& each : cases) {
    if (m_mode->GetInterventionView()) {
      m_mode->GetWebViewsStage()->GetStageObject().Lock();
      m_mode->GetInterventionView()->Show(false);
      m_mode->GetWebViewsStage()->GetStageObject().Unlock();
    }
    const CTndVariant payload = jsontest::ParseJson(each.payload);
    EXPECT_TRUE(m_mode->OnMessage(nullptr, GM_TNDPOKER_SHOW_RG_INTERVENTION, payload)) << "not consumed";
    ASSERT_NE(m_mode->GetInterventionView(), nullptr);
    EXPECT_EQ(m_mode->GetInterventionView()->GetUrl(), each.url) << each.payload;
    EXPECT_EQ(m_mode->GetInterventionView()->IsShown(), each.shown) << each.payload;
  }
  EXPECT_TRUE(forwarded->Saw(GM_TNDPOKER_SHOW_RG_INTERVENTION)) << "the base handler forwards it";

  m_mode->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(m_mode->GetLoginPopup()->IsShown());
}

}  // namespace
