#include "app/gamelab/game_lab_page_services.h"

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/query_poker_service.h"

SGameLabPageServices SGameLabPageServices::FromContainer() {
  SGameLabPageServices services;
  tndpokerlib::ITndPokerAppDB* store = tndpokerlib::TndGetPokerDataStore();
  services.table =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBGameLabDataTable>(store, tndpokerlib::kGameLabDataTableGuid);
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store, tndpokerlib::kAppConfigTableGuid);
  CTndVariant replayer;
  if (config != nullptr && config->GetValue("enableReplayerHandHistorySerializedData", replayer))
    services.replayerSerializedData = replayer.ToBool();
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerSoundsManagerGuid, &services.sounds);
  services.formatter = tndpokerlib::TndGetCurrencyFormatter();
  if (libvint::CBoss* boss = libvint::CBoss::GetInstance()) services.localizer = boss->GetLocalizer(nullptr);
  return services;
}

void SGameLabPageServices::PostToAllWindows(uint32_t id, const CTndVariant& data) const {
  if (poster != nullptr) {
    poster->PostToAllWindows(id, data);
    return;
  }
  if (libvint::CBoss* boss = libvint::CBoss::GetInstance()) boss->PostMessage(id, data);
}
