#include <gtest/gtest.h>

#include <memory>

#include "app/lobby/in_app_web_browser_game_module.h"
#include "app/lobby/talmir_lobby_context.h"
#include "app/shell/talmir_poker_manager.h"
#include "app/shell/talmir_registrations.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/in_app_web_browser_service.h"
#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/promogames/poker_promotion_games_manager.h"

namespace {

using tndpokerlib::ITndPokerLibService;

// The container over the shell's own registrations, initialised on a
// headless engine's main window, as the start-up initialises it.
class TalmirShellServicesTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    TalmirRegisterShellServices(m_factories);
    CTalmirPokerManager::SParts parts;
    parts.createDataStore = [] {
      return std::make_shared<tndpokerlib::CTalmirDB>(tndpokerlib::STndDataStoreContext{});
    };
    parts.startWebViews = [] { return true; };
    parts.stopWebViews = [] {};
    parts.mainWindow = [this] { return Manager()->GetMainWindow(); };
    m_manager = std::make_shared<CTalmirPokerManager>(m_factories, std::move(parts));
  }
  void TearDown() override {
    m_manager->Shutdown();
    m_manager.reset();
    nativetest::CNativeEngineTest::TearDown();
  }

  template <class TInterface>
  TInterface* Find(const char* guid) {
    ITndPokerLibService* service = nullptr;
    if (!m_manager->QueryService(guid, &service)) return nullptr;
    return dynamic_cast<TInterface*>(service);
  }

  tndpokerlib::CTndPokerServiceFactories m_factories;
  std::shared_ptr<CTalmirPokerManager> m_manager;
};

TEST_F(TalmirShellServicesTest, BothServicesAnswerThroughTheContainerByGuidFromItsInitialisation) {
  EXPECT_EQ(Find<tndpokerlib::ITndModeFlagsService>(tndpokerlib::kTndModeFlagsServiceGuid), nullptr)
      << "not before the initialisation";
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));

  auto* flags = Find<tndpokerlib::ITndModeFlagsService>(tndpokerlib::kTndModeFlagsServiceGuid);
  ASSERT_NE(flags, nullptr);
  EXPECT_FALSE(flags->DecidesLogin());
  EXPECT_FALSE(flags->SkipsLoginPage());
  EXPECT_FALSE(flags->WantsLoginPage());

  auto* store = Find<tndpokerlib::ITndBiometricCredentialService>(tndpokerlib::kTndBiometricCredentialServiceGuid);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->IsAvailable());
  EXPECT_FALSE(store->StartBiometricLogin());
  EXPECT_FALSE(store->HasPendingOperation()) << "a refused start leaves nothing pending";
  EXPECT_FALSE(store->SaveCredentials("name;password"));
  store->Decline(1, CTndVariant());
  store->CancelPendingOperation();
  EXPECT_FALSE(store->HasPendingOperation());
  EXPECT_NE(store->GetBiometricKind(), tndpokerlib::ITndBiometricCredentialService::kFaceRecognition)
      << "a fingerprint sensor";

  // Both are kept through a login and a disconnection.
  ITndPokerLibService* service = nullptr;
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant(int32_t{0}));
  EXPECT_TRUE(m_manager->QueryService(tndpokerlib::kTndModeFlagsServiceGuid, &service));
  EXPECT_TRUE(m_manager->QueryService(tndpokerlib::kTndBiometricCredentialServiceGuid, &service));
}

// The promotion games manager starts with the container: its start
// announcement registers the games, and the lobby's 110270 reaches it.
TEST_F(TalmirShellServicesTest, ThePromotionGamesManagerStartsWithTheContainer) {
  TalmirRegisterPromotionGamesManager(m_factories);
  // The process-wide container, which the lobby asks.
  tndpokerlib::TndReleasePokerServiceContainer();
  tndpokerlib::TndSetPokerServiceContainerFactory([this] { return m_manager; });
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
  auto* games = Find<tndpokerlib::CTndPokerPromotionGamesManager>(tndpokerlib::kPromotionGamesManagerGuid);
  ASSERT_NE(games, nullptr);
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAMES_MANAGER_STARTED, CTndVariant());
  EXPECT_EQ(games->StartGame("nosuchgame", CTndVariant()), tndpokerlib::CTndPokerPromotionGamesManager::kNotRegistered)
      << "started: a game id it does not know";
  EXPECT_FALSE(games->IsGameRunning("nosuchgame"));
  EXPECT_TRUE(games->IsGameRegistered("penalty")) << "the penalty shoot-out can start";
  EXPECT_TRUE(games->IsGameRegistered("bonustime")) << "bonus time can start";
  EXPECT_TRUE(games->IsGameRegistered("pokerflips")) << "poker flips can start";
  EXPECT_TRUE(games->IsGameRegistered("lumoraflips")) << "so can lumora flips, on the same module";
  EXPECT_TRUE(games->IsGameRegistered("ragstoriches")) << "rags to riches can start";
  CTndVariant request;
  request.SetKey("promoGameId", "nosuchgame");
  EXPECT_EQ(TalmirMakeLobbyContext().startPromoGame(request),
            tndpokerlib::CTndPokerPromotionGamesManager::kNotRegistered)
      << "the lobby's open request reaches the manager";
  tndpokerlib::TndReleasePokerServiceContainer();
  tndpokerlib::TndSetPokerServiceContainerFactory({});
}

// The in-app browser is kept from the initialisation, with its module's
// factory registered, and stays through a disconnection.
TEST_F(TalmirShellServicesTest, TheInAppBrowserIsKeptWithItsModuleRegistered) {
  libvint::CGameModulesManager* modules = m_boss->GetGameModulesManager();
  ASSERT_NE(modules, nullptr);
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
  auto* browser = Find<tndpokerlib::ITndInAppWebBrowserService>(tndpokerlib::kTndInAppWebBrowserServiceGuid);
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(modules->IsGameModuleRegistered(CInAppWebBrowserGameModule::kModuleName));
  EXPECT_FALSE(browser->OpenInAppBrowser("", "Cashier")) << "no page to show";
  EXPECT_EQ(modules->GetGameModulesCount(), 0u);
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant(int32_t{0}));
  EXPECT_EQ(Find<tndpokerlib::ITndInAppWebBrowserService>(tndpokerlib::kTndInAppWebBrowserServiceGuid), browser);
  modules->UnregisterGameModule(CInAppWebBrowserGameModule::kModuleName);
}

}  // namespace
