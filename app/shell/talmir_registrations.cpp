#include "app/shell/talmir_registrations.h"

#include <memory>
#include <utility>

#include "app/bonusshop/register_bonus_shop_views.h"
#include "app/casino/cip_lobby_view.h"
#include "app/casino/cip_web_game.h"
#include "app/common/operator_web_ui_page.h"
#include "app/dashboard/register_dashboard.h"
#include "app/gamelab/register_game_lab_display_objects.h"
#include "app/gamelab/register_game_lab_views.h"
#include "app/lobby/in_app_web_browser_service.h"
#include "app/lobby/lobby_compliance_views.h"
#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/lobby/lobby_view_factories.h"
#include "app/lobby/register_lobby_child_views.h"
#include "app/settings/register_settings_views.h"
#include "app/tickets/register_tickets_views.h"
#include "app/lobby/talmir_lobby.h"
#include "app/lobby/talmir_lobby_identity_quick_selector.h"
#include "app/lobby/web_login_ui.h"
#include "app/promotions/register_promotion_pages.h"
#include "app/selectors/register_game_selector_pages.h"
#include "app/shell/cash_game_table.h"
#include "app/shell/detached_specific_mtt_lobby_game_module.h"
#include "app/shell/detached_specific_mtt_lobby_service.h"
#include "app/shell/lumora20_cash_game_table.h"
#include "app/shell/mtt_poker_table.h"
#include "app/shell/replayer_table.h"
#include "app/shell/sng_poker_table.h"
#include "app/shell/talmir_app.h"
#include "app/shell/talmir_biometric_credential_service.h"
#include "app/shell/talmir_login_manager.h"
#include "app/shell/talmir_mode_flags_service.h"
#include "app/shell/talmir_poker_manager.h"
#include "app/shell/talmir_startup.h"
#include "app/shell/talmir_table_combined_promo_view.h"
#include "app/shell/talmir_tables_manager.h"
#include "app/shell/talmir_uri_scheme_service.h"
#include "app/shell/tridora_table.h"
#include "minigames/penalty/penalty_promotion_game.h"
#include "minigames/pokerflips/poker_flips_promotion_game.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promotion_game.h"
#include "minigames/ragstoriches/rags_to_riches_promotion_game.h"
#include "libvint/core/application.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "browser/web_view_creators.h"
#include "app/history/lobby_history_view_page_base.h"
#include "app/mtt/talmir_lobby_mtt_specific.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view_creators.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"
#include "tndpokerlib/promotions/views/promo_package_action_button_ctrl.h"
#include "tndpokerlib/promotions/views/promotion_controls_registration.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "tndpokerlib/casino/register_casino_services.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/controls/poker_control_programs.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/media/poker_media_services.h"
#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/net/engine_message_poster.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/lobby/app_aux_tab_control.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/popups/buyin/buyin_popup_factories.h"
#include "tndpokerlib/popups/compliance/compliance_view_factories.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/register_client_services.h"
#include "tndpokerlib/promotions/register_promotions_framework.h"
#include "tndpokerlib/services/register_table_services.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/actions/action_view_factories.h"
#include "tndpokerlib/popups/notifications/notification_view_factories.h"
#include "tndpokerlib/table/seats/hud_view_factories.h"
#include "tndpokerlib/table/seats/seat_view_factories.h"
#include "tndpokerlib/table/formats/special_format_views.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"
#include "tndpokerlib/table/seats/emotion_view_factories.h"
#include "tndpokerlib/promogames/bonus_time_promotion_game.h"
#include "tndpokerlib/promogames/poker_promotion_games_manager.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/tablecore/table_control_factories.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"
#include "tndpokerlib/tiling/poker_multi_window_tiling_manager.h"
#include "tndpokerlib/tiling/poker_one_window_tiling_manager.h"

void TalmirRegisterApplicationParts(libvint::CGameModulesManager& modules, libvint::CDisplayObjectsCreator& creator,
                                    tndpokerlib::CTndPokerServiceFactories& services) {
  TalmirRegisterGameModules(modules);
  TalmirRegisterDisplayObjectTypes(creator);
  TalmirRegisterServices(services);
  // The table's board views and popups.
  tndpokerlib::STndTableControlFactories tableViews = tndpokerlib::TndGetTableControlFactories();
  tndpokerlib::TndRegisterSeatViewFactories(tableViews);
  tndpokerlib::TndRegisterActionViewFactories(tableViews);
  tndpokerlib::TndRegisterBuyInPopupFactories(tableViews);
  tndpokerlib::TndRegisterHUDViewFactories(tableViews);
  tndpokerlib::TndRegisterEmotionViewFactories();
  tndpokerlib::TndRegisterSpecialFormatViews(tableViews);
  tndpokerlib::TndRegisterTablePromotionWidgets(tableViews);
  tndpokerlib::TndRegisterPromotionControls(tableViews);
  tndpokerlib::TndRegisterTournamentTableViews(tableViews);
  tndpokerlib::TndRegisterNotificationViewFactories(tableViews);
  tndpokerlib::TndRegisterComplianceViewFactories(tableViews);
  tndpokerlib::RegisterPromotionViews(tableViews);
  tndpokerlib::RegisterPromotionDetailPages();
  tndpokerlib::TndGetPromotionPageCreators().jackpotGameName = [](const CTndVariant& tags) {
    return std::string(tndpokerlib::TndGetJackpotSngVariantText(tags).c_str());
  };
  // The application's tables show its own pages too.
  tableViews.combinedPromotionsView =
      [](tndpokerlib::ITndPokerTable&) -> std::shared_ptr<tndpokerlib::ITndAppCommonUIView> {
    return std::make_shared<CTalmirTableCombinedPromoView>();
  };
  tableViews.fullScreenMsgBox = [] { return std::make_shared<tndpokerlib::CTndFullScreenMsgBox>(); };
  tableViews.disconnectionView = [](tndpokerlib::ITndPokerTable&) {
    return tndpokerlib::CTndDisconnectionView::MakeShared();
  };
  tableViews.auxTabControl = [](tndpokerlib::ITndPokerTable& table) {
    return tndpokerlib::CAppAuxTabControl::MakeForTable(table);
  };
  tndpokerlib::TndSetTableControlFactories(tableViews);
  TalmirRegisterPromotionPages();
  // The game selector pages of the lobby's container.
  RegisterGameSelectorPages(TalmirGetLobbySDIContainerChildViews());
  // Their hand-history page.
  RegisterHistoryPages();
  // The game lab's section pages.
  RegisterGameLabDisplayObjects(creator);
  RegisterMttLobbyViews();
  // The container's views the lobby builds itself.
  TalmirRegisterLobbyChildViews(TalmirGetLobbySDIContainerChildViews());
  RegisterSettingsViews(TalmirGetLobbySDIContainerChildViews());
  RegisterTicketsViews(TalmirGetLobbySDIContainerChildViews());
  RegisterTicketsCategoryPages();
  RegisterBonusShopViews(TalmirGetLobbySDIContainerChildViews());
  RegisterGameLabViews(TalmirGetLobbySDIContainerChildViews());
  RegisterDashboardViews(TalmirGetLobbySDIContainerChildViews());
  TalmirGetLobbySDIContainerChildViews().Set(CCIPLobbyView::kViewType,
                                             [] { return std::make_shared<CCIPLobbyView>(); });
  // The lobby filter language decides which asset lists the modules load.
  tndpokerlib::RegisterLobbyFilters();
}

void TalmirRegisterGameModules(libvint::CGameModulesManager& modules) {
  modules.RegisterGameModule(CTalmirStartup::kModuleName, [] { return new CTalmirStartup(); });
  TalmirRegisterLobbyViews(TalmirGetLobbyViewFactories());
  TalmirRegisterIdentityViews(TalmirGetLobbyViewFactories());
  TalmirRegisterComplianceLobbyViews(TalmirGetLobbyViewFactories());
  TalmirGetLobbyViewFactories().Set("CTndPromoPackageActionButtonCtrl",
                                    [] { return std::make_shared<tndpokerlib::CTndPromoPackageActionButtonCtrl>(); });
  modules.RegisterGameModule(CTalmirLobby::kModuleName, [] {
    STalmirLobbyContext context = TalmirMakeLobbyContext();
    context.destroyOneWindowMode = [] {
      if (const auto container = CTalmirPokerManager::GetInstance()) container->DestroyOneWindowModeManager();
    };
    // A tournament in a window of its own tells of its registration there.
    context.tournamentLobbyDetached = [](uint64_t tournamentId) {
      IDetachedSpecificMttLobbyService* detached = nullptr;
      tndpokerlib::TndQueryPokerService(kDetachedSpecificMttLobbyServiceGuid, &detached);
      return detached != nullptr && detached->IsLobbyOpen(tournamentId);
    };
    return new CTalmirLobby(std::move(context));
  });
  modules.RegisterGameModule(CReplayerTable::kModuleName, [] { return new CReplayerTable(); });
  modules.RegisterGameModule(CCashGameTable::kModuleName, [] { return new CCashGameTable(); });
  modules.RegisterGameModule(CLumora20CashGameTable::kModuleName, [] { return new CLumora20CashGameTable(); });
  modules.RegisterGameModule(CMttPokerTable::kModuleName, [] { return new CMttPokerTable(); });
  modules.RegisterGameModule(CSngPokerTable::kModuleName, [] { return new CSngPokerTable(); });
  modules.RegisterGameModule(CTridoraTable::kModuleName, [] { return new CTridoraTable(); });
  modules.RegisterGameModule(CTndCIPWebGame::kModuleName,
                             [] { return new CTndCIPWebGame(TndMakeCIPWebGameContext()); });
  modules.RegisterGameModule(CDetachedSpecificMttLobbyGameModule::kModuleName,
                             [] { return new CDetachedSpecificMttLobbyGameModule(SDetachedMttLobbyModuleContext()); });
}

void TalmirRegisterDisplayObjectTypes(libvint::CDisplayObjectsCreator& creator) {
  libvint::RegisterAnimationCreators(creator);
  libvint::RegisterWidgetCreators(creator);
  libvint::RegisterListViewCreators(creator);
  libvint::RegisterKeyFrameAnimationCreators(creator);
  libvint::RegisterScrollAndPageCreators(creator);
  tndpokerlib::RegisterWebViewCreators(creator);
  creator.RegisterCreator(COperatorWebUIPage::kTypeName, &COperatorWebUIPage::Create);
  creator.RegisterCreator(CWebLoginUI::kTypeName, &CWebLoginUI::Create);
  tndpokerlib::TndRegisterPokerControlTypes(creator);
  tndpokerlib::TndRegisterLobbyControlTypes(creator);
}

void TalmirRegisterServices(tndpokerlib::CTndPokerServiceFactories& services) {
  tndpokerlib::TndRegisterHttpListenerPoolService(services);
  tndpokerlib::TndRegisterPokerMediaServices(services);
  TalmirRegisterPromotionGamesManager(services);
  services.Register(tndpokerlib::ETndServiceTrigger::ContainerInit, kTalmirLoginManagerGuid, [] {
    STalmirLoginManagerContext context;
    context.poster = std::make_shared<tndpokerlib::CTndEngineMessagePoster>();
    context.httpClient = []() -> std::shared_ptr<tndpokerlib::CTndHttpListener2> {
      tndpokerlib::IHttpListenerPoolService* pool = nullptr;
      if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kHttpListenerPoolServiceGuid, &pool)) return nullptr;
      return pool->GetListener();
    };
    context.xmppManager = []() -> std::shared_ptr<tndpokerlib::CXmppConnectionManager> {
      const auto container = CTalmirPokerManager::GetInstance();
      return container ? container->GetXmppConnectionManager() : nullptr;
    };
    if (auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp()) context.clientId = app->GetClientId("");
    context.logout = [] {
      if (const auto container = CTalmirPokerManager::GetInstance()) container->LogoutUser();
    };
    return std::make_shared<CTalmirLoginManager>(std::move(context));
  });
  const tndpokerlib::STndTableServicesContext tables =
      tndpokerlib::TndDefaultTableServicesContext([] { return tndpokerlib::TndGetPokerDataStore(); });
  tndpokerlib::RegisterTableAndAccountServices(
      tables,
      [tables] {
        return std::make_shared<CTalmirTablesManager>(tables, []() -> libvint::IEventDispatcher* {
          const auto container = CTalmirPokerManager::GetInstance();
          return container ? container->GetEventDispatcher() : nullptr;
        });
      },
      services);
  tndpokerlib::STndClientServicesContext clientServices =
      tndpokerlib::TndDefaultClientServicesContext([] { return tndpokerlib::TndGetPokerDataStore(); });
  clientServices.appVersion = [] {
    auto* app = dynamic_cast<CTalmirApp*>(libvint::CApp::GetCurrent());
    return app != nullptr ? app->GetAppVersion() : TTndString<char>();
  };
  clientServices.isTournamentInProgress = [](const CTndVariant& tournament) {
    return tndpokerlib::TndIsTournamentInProgress(tournament);
  };
  clientServices.makeGameLinkMessage = [](const tndpokerlib::STndPokerDBDailySpecialsPromoEventRecord* event,
                                          uint32_t& messageId, CTndVariant& payload) {
    return tndpokerlib::TndMakeGameLinkMessage(event, messageId, payload);
  };
  tndpokerlib::RegisterClientServices(clientServices, services);
  tndpokerlib::RegisterCasinoServices(tables, [] {
    auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app != nullptr ? app->GetClientId("") : TTndString<char>();
  });
  tndpokerlib::RegisterPromotionsFramework(clientServices, services);
  RegisterDashboard(services);
  TalmirRegisterUriSchemeService(services);
  TalmirRegisterShellServices(services);
  TalmirRegisterTilingManager(services);
  // Made once the client configuration is in, before the lobby's pages look it up.
  services.Register(tndpokerlib::ETndServiceTrigger::AppConfigLoaded, kDetachedSpecificMttLobbyServiceGuid,
                    [] { return std::make_shared<CDetachedSpecificMttLobbyService>(); });
}

// The one tiling manager of the client, made when the lobby has started,
// after the container has made (and, this mode being off, dropped) the
// one-window mode manager: the one-window tiler only while that exists.
void TalmirRegisterTilingManager(tndpokerlib::CTndPokerServiceFactories& services) {
  services.Register(tndpokerlib::ETndServiceTrigger::LobbyStarted, tndpokerlib::kGameModulesTilingManagerGuid,
                    []() -> std::shared_ptr<tndpokerlib::ITndPokerLibService> {
                      if (tndpokerlib::TndGetOneWindowModeManager() != nullptr) {
                        return std::make_shared<tndpokerlib::CTndPokerOneWindowTilingManager>();
                      }
                      return std::make_shared<tndpokerlib::CTndPokerMultiWindowTilingManager>();
                    });
}

namespace {

// The handler of the running application: the registry keeps the first
// factory registered, so the factory hands out the one made last.
std::shared_ptr<CTalmirUriSchemeService>& CurrentUriSchemeService() {
  static std::shared_ptr<CTalmirUriSchemeService> current;
  return current;
}

}  // namespace

// Made and listening now, from the application's initialisation, so that
// the own command line and hand-overs during the start-up wait for the login.
void TalmirRegisterUriSchemeService(tndpokerlib::CTndPokerServiceFactories& services) {
  CTalmirUriSchemeService::SContext context;
  context.invokeSource = []() -> libvint::IEventDispatcher* { return libvint::CBoss::FindInstance(); };
  context.deeplinks = []() -> tndpokerlib::ITndDeeplinkService* {
    tndpokerlib::ITndPokerLibService* service = nullptr;
    if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kTndDeeplinkServiceGuid, &service)) return nullptr;
    return dynamic_cast<tndpokerlib::ITndDeeplinkService*>(service);
  };
  context.openLink = [](const TTndString<char>& url) {
    const auto container = CTalmirPokerManager::GetInstance();
    return container != nullptr && container->PostInternalLink(url, TTndString<char>());
  };
  auto handler = std::make_shared<CTalmirUriSchemeService>(std::move(context));
  handler->Init(CTndVariant());
  CurrentUriSchemeService() = handler;
  services.Register(tndpokerlib::ETndServiceTrigger::AppConfigLoaded, kTalmirUriSchemeServiceGuid,
                    []() -> std::shared_ptr<tndpokerlib::ITndPokerLibService> { return CurrentUriSchemeService(); });
}

void TalmirRegisterShellServices(tndpokerlib::CTndPokerServiceFactories& services) {
  services.Register(tndpokerlib::ETndServiceTrigger::ContainerInit, tndpokerlib::kTndModeFlagsServiceGuid,
                    [] { return std::make_shared<CTalmirModeFlagsService>(); });
  services.Register(tndpokerlib::ETndServiceTrigger::ContainerInit, tndpokerlib::kTndBiometricCredentialServiceGuid,
                    [] { return std::make_shared<CTalmirBiometricCredentialService>(); });
  // The in-app browser registers its module's factory at its Init.
  services.Register(tndpokerlib::ETndServiceTrigger::ContainerInit, tndpokerlib::kTndInAppWebBrowserServiceGuid,
                    [] { return std::make_shared<CInAppWebBrowserService>(TalmirMakeInAppWebBrowserContext()); });
}

void TalmirRegisterPromotionGamesManager(tndpokerlib::CTndPokerServiceFactories& services) {
  services.Register(tndpokerlib::ETndServiceTrigger::ContainerInit, tndpokerlib::kPromotionGamesManagerGuid, [] {
    tndpokerlib::STndPromoGamesManagerContext context;
    static tndpokerlib::CTndEngineMessagePoster poster;
    context.poster = &poster;
    context.gameModules = []() -> libvint::CGameModulesManager* {
      libvint::CBoss* boss = libvint::CBoss::FindInstance();
      return boss == nullptr ? nullptr : boss->GetGameModulesManager();
    };
    context.oneWindowModeManager = []() -> tndpokerlib::ITndPokerAppOneWindowModeManager* {
      const auto container = CTalmirPokerManager::GetInstance();
      return container ? container->GetOneWindowModeManager() : nullptr;
    };
    context.mainWindow = []() -> libvint::IWindow* {
      libvint::CBoss* boss = libvint::CBoss::FindInstance();
      libvint::IEngineWindows* windows = boss != nullptr ? boss->GetWindowsManager() : nullptr;
      return windows != nullptr ? windows->GetWindowAt(0) : nullptr;
    };
    context.serverMessages = []() -> tndpokerlib::CTndServerMessageRegistry* {
      const auto container = CTalmirPokerManager::GetInstance();
      return container ? container->GetServerMessageRegistry() : nullptr;
    };
    return std::make_shared<tndpokerlib::CTndPokerPromotionGamesManager>(std::move(context));
  });
}

// The games with modules of their own, in the order the lobby lists them;
// each adds its RegisterGame line here.
void RegisterPromotionGames(tndpokerlib::CTndPokerPromotionGamesManager& manager) {
  manager.RegisterGame("penalty", "penalty", [] { return tandu_penalty::TndCreatePenaltyGameModule(); });
  manager.RegisterGame("bonustime", "bonustime", [] { return tndpokerlib::TndCreateBonusTimeGameModule(); });
  manager.RegisterGame("pokerflips", "pokerflips", [] { return tandu_pokerflips::TndCreatePokerFlipsGameModule(); });
  manager.RegisterGame("lumoraflips", "pokerflips", [] { return tandu_pokerflips::TndCreatePokerFlipsGameModule(); });
  manager.RegisterGame("tridora21", "tridora21", [] { return tandu_tridora21::TndCreateTridora21GameModule(); });
  manager.RegisterGame("ragstoriches", "ragstoriches",
                       [] { return tandu_ragstoriches::TndCreateRagsToRichesGameModule(); });
}

void TalmirRegisterGpuPrograms() { tndpokerlib::TndRegisterPokerControlPrograms(); }
