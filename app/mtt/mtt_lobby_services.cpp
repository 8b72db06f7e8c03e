#include "app/mtt/mtt_lobby_services.h"

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/window.h"
#include "libvint/media/assets_lookup.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"

SMttLobbyServices MttLobbyServicesFrom(const STalmirSelectorServices& selector) {
  using namespace tndpokerlib;
  SMttLobbyServices services;
  services.selector = selector;
  ITndPokerAppDB* store = selector.store;
  services.tournaments = FindTable<ITndPokerDBTournamentsDataTable>(store, kTournamentsDataTableGuid);
  services.profile = FindTable<ITndPokerDBPlayerProfileTable>(store, kPlayerProfileTableGuid);
  services.userSettings = FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid);
  services.appConfig = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
  services.balance = FindTable<ITndPokerDBBalanceTable>(store, kBalanceTableGuid);
  services.token = FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid);
  TndQueryPokerService(kTableHUDServiceGuid, &services.hud);
  services.assets = libvint::TndFindAssetsManager();
  if (libvint::CDevice* device = libvint::CDevice::GetInstance()) services.desktop = device->GetDeviceClass() == 1;
  services.openLink = [](const TTndString<char>& link) { return TndOpenLink(link, false); };
  services.postToMainWindow = [](uint32_t id, const CTndVariant& data) {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    auto* windows = boss == nullptr ? nullptr : dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager());
    libvint::IWindow* main = windows == nullptr ? nullptr : windows->GetMainWindow();
    if (main != nullptr) main->PostMessage(nullptr, id, data);
  };
  services.postToEveryWindow = [](uint32_t id, const CTndVariant& data) {
    if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->PostMessage(id, data);
  };
  services.sendRemovePlayer = [](uint64_t id, const TTndString<char>& instance) {
    return TndSendRemovePlayer(id, instance);
  };
  services.sendGetRailInfo = [](uint64_t id, const TTndString<char>& alias) { return TndSendGetRailInfo(id, alias); };
  return services;
}
