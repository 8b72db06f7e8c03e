#pragma once

#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib::media {

// The user settings table of the service container's data store; null while
// the container has no store.
inline ITndCommonDBUserSettingsTable* FindUserSettings() {
  return FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerServiceContainer()->GetDataStore(),
                                                  kUserSettingsTableGuid);
}

// The same for this machine's settings table.
inline ITndCommonDBUserSettingsTable* FindLocalSettings() {
  return FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerServiceContainer()->GetDataStore(),
                                                  kLocalSettingsTableGuid);
}

}  // namespace tndpokerlib::media
