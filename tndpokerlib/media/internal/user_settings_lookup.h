#pragma once

#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib::media {

// The user settings table of the service container's data store; null while
// the container has no store.
inline ITndCommonDBUserSettingsTable* FindUserSettings() {
  ITndPokerAppDB* store = TndGetPokerServiceContainer()->GetDataStore();
  void* table = nullptr;
  if (store == nullptr || !store->QueryTable(kUserSettingsTableGuid, &table)) return nullptr;
  return static_cast<ITndCommonDBUserSettingsTable*>(table);
}

}  // namespace tndpokerlib::media
