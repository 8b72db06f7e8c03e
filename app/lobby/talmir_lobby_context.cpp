#include "app/lobby/talmir_lobby_context.h"

#include "app/lobby/lobby_view_factories.h"
#include "app/lobby/talmir_lobby_one_window_mode.h"
#include "foundation/record_members.h"
#include "libvint/core/application.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/window.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/promogames/poker_promotion_games_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace {

template <class TInterface>
TInterface* Service(const char* guid) {
  TInterface* service = nullptr;
  tndpokerlib::TndQueryPokerService(guid, &service);
  return service;
}

// Services that are not container services themselves but are kept as one.
template <class TInterface>
TInterface* KeptService(const char* guid) {
  tndpokerlib::ITndPokerLibService* service = nullptr;
  if (!tndpokerlib::TndQueryPokerService(guid, &service)) return nullptr;
  return dynamic_cast<TInterface*>(service);
}

libvint::CGameModulesManager* Modules() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetGameModulesManager();
}

}  // namespace

STalmirLobbyContext TalmirMakeLobbyContext() {
  STalmirLobbyContext context;
  context.dataStore = []() -> tndpokerlib::ITndPokerAppDB* {
    const auto container = tndpokerlib::TndGetPokerServiceContainer();
    return container ? container->GetDataStore() : nullptr;
  };
  context.serverMessages = []() -> tndpokerlib::CTndServerMessageRegistry* {
    const auto container = tndpokerlib::TndGetPokerServiceContainer();
    return container ? container->GetServerMessageRegistry() : nullptr;
  };
  context.localSettings = []() -> tndpokerlib::ITndCommonDBUserSettingsTable* {
    const auto container = tndpokerlib::TndGetPokerServiceContainer();
    tndpokerlib::ITndPokerAppDB* store = container ? container->GetDataStore() : nullptr;
    return store == nullptr ? nullptr
                            : tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
                                  store, tndpokerlib::kLocalSettingsTableGuid);
  };
  context.openTable = [](int32_t openKind, const CTndVariant& request) {
    auto* tables = Service<tndpokerlib::ITndPokerTablesManager>(tndpokerlib::kTablesManagerGuid);
    return tables == nullptr ? tndpokerlib::kTndOpenFailed : tables->OpenTableByKind(openKind, request);
  };
  context.openTablesCount = []() -> int64_t {
    auto* tables = Service<tndpokerlib::ITndPokerTablesManager>(tndpokerlib::kTablesManagerGuid);
    return tables == nullptr ? 0 : tables->GetOpenedTablesCount(false, false);
  };
  context.specificTablesLimit = []() -> int32_t {
    auto* tables = Service<tndpokerlib::ITndPokerTablesManager>(tndpokerlib::kTablesManagerGuid);
    return tables == nullptr ? -1 : tables->GetSpecificTablesLimit();
  };
  context.maxAppWindows = []() -> int64_t { return tndpokerlib::TndGetMaxAppWindows(); };
  context.startPromoGame = [](const CTndVariant& request) -> int32_t {
    auto* games = KeptService<tndpokerlib::CTndPokerPromotionGamesManager>(tndpokerlib::kPromotionGamesManagerGuid);
    if (games == nullptr) return tndpokerlib::CTndPokerPromotionGamesManager::kNotStarted;
    CTndVariant launch;
    launch.SetKey("promoGameData", TndRecord::Member(request, "promoGameData"));
    return games->StartGame(TndRecord::Text(TndRecord::Member(request, "promoGameId")), launch);
  };
  context.oneWindowMode = [] { return CTalmirLobbyOneWindowMode::Current(); };
  context.credentialStore = [] {
    return KeptService<tndpokerlib::ITndBiometricCredentialService>(tndpokerlib::kTndBiometricCredentialServiceGuid);
  };
  context.jurisdiction = [] {
    return Service<tndpokerlib::ITndPokerJurisdictionService>(tndpokerlib::kJurisdictionServiceGuid);
  };
  context.modeFlags = [] {
    return KeptService<tndpokerlib::ITndModeFlagsService>(tndpokerlib::kTndModeFlagsServiceGuid);
  };
  context.validUserGate = [] {
    return Service<tndpokerlib::ITndPokerValidUserStartupService>(tndpokerlib::kValidUserStartupServiceGuid);
  };
  context.logoutUser = [] {
    if (const auto container = tndpokerlib::TndGetPokerServiceContainer()) container->LogoutUser();
  };
  context.logoutXmpp = [](bool send, bool close) {
    const auto container = tndpokerlib::TndGetPokerServiceContainer();
    const auto manager = container ? container->GetXmppConnectionManager() : nullptr;
    if (manager) manager->Logout(send, close);
  };
  context.sendCommand = [](const char* action) {
    const TTndString<char> name = action;
    if (name == "getplayerprofile") return tndpokerlib::TndSendGetPlayerProfile();
    if (name == "gettourtickets") return tndpokerlib::TndSendGetTourTickets();
    if (name == "getcgtickets") return tndpokerlib::TndSendGetCgTickets();
    return false;
  };
  context.gameModulesCount = []() -> uint64_t {
    libvint::CGameModulesManager* modules = Modules();
    return modules == nullptr ? 0 : modules->GetGameModulesCount();
  };
  context.notifyReady = [](int64_t id) {
    libvint::CGameModulesManager* modules = Modules();
    return modules != nullptr && modules->NotifyGameReady(id);
  };
  context.destroyModule = [](int64_t id) {
    if (libvint::CGameModulesManager* modules = Modules()) modules->DestroyGameModule(id, true, true);
  };
  context.broadcast = [](uint32_t id, const CTndVariant& data) {
    if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->PostMessage(id, data);
  };
  context.postToMainWindow = [](uint32_t id, const CTndVariant& data) {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    libvint::IEngineWindows* windows = boss == nullptr ? nullptr : boss->GetWindowsManager();
    libvint::IWindow* main = windows == nullptr ? nullptr : windows->GetWindowAt(0);
    if (main != nullptr) main->PostMessage(nullptr, id, data);
  };
  context.launchParameter = [](const char* name) -> TTndString<char> {
    auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app == nullptr ? "" : app->GetLaunchParameter(name);
  };
  context.clientId = []() -> TTndString<char> {
    auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app == nullptr ? "" : app->GetClientId("");
  };
  context.launchMode = [] {
    auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app == nullptr ? 0 : app->GetLaunchMode();
  };
  context.deviceKind = [] { return libvint::CDevice::GetInstance()->GetDeviceClass(); };
  context.devicePlatform = [] { return 0; };
  context.newInstanceId = [](const char* prefix) -> TTndString<char> {
    const auto container = tndpokerlib::TndGetPokerServiceContainer();
    tndpokerlib::ITndPokerAppDB* store = container ? container->GetDataStore() : nullptr;
    return store == nullptr ? "" : store->NewLocalInstanceId(TTndString<char>(prefix) == "sg");
  };
  context.texts = []() -> libvint::CLangLocalizer* {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    return boss == nullptr ? nullptr : boss->GetLocalizer(nullptr);
  };
  context.linkListener = [] { return tndpokerlib::TndGetPokerManagerEventListener(); };
  context.views = &TalmirGetLobbyViewFactories();
  return context;
}
