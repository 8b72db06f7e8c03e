#include "tndpokerlib/table/popups/mtt_break_popup_sources.h"

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

STndMttBreakPopupSources TndDefaultMttBreakPopupSources() {
  STndMttBreakPopupSources sources;
  ITndPokerAppDB* store = TndGetPokerDataStore();
  auto* tournaments = FindTable<ITndPokerDBTournamentsDataTable>(store, kTournamentsDataTableGuid);
  auto* settings = FindTable<ITndCommonDBUserSettingsTable>(store, kLocalSettingsTableGuid);
  auto* profile = FindTable<ITndPokerDBPlayerProfileTable>(store, kPlayerProfileTableGuid);
  ITndPokerTablesManager* manager = nullptr;
  TndQueryPokerService(kTablesManagerGuid, &manager);
  if (tournaments) {
    sources.tournament = [tournaments](uint64_t id, CTndVariant& record) {
      return tournaments->GetTournament(id, record);
    };
  }
  if (settings) {
    sources.localSetting = [settings](const char* key, CTndVariant& value) { return settings->GetValue(key, value); };
    sources.storeLocalSetting = [settings](const char* key, const CTndVariant& value) {
      settings->SetValue(key, value);
    };
  }
  if (manager) {
    sources.openTables = [manager] { return manager->GetOpenTableCount(); };
    sources.maxTables = [manager] {
      auto most = static_cast<int64_t>(manager->GetMaxTableWindows());
      const int32_t limit = manager->GetSpecificTablesLimit();
      if (limit != -1 && limit < most) most = limit;
      return most;
    };
  }
  if (profile) {
    sources.isOwnAlias = [profile](const TTndString<char>& alias) {
      if (alias.empty()) return false;
      if (profile->GetAlias() == alias) return true;
      for (const auto& identity : profile->GetIdentities()) {
        if (identity.alias == alias) return true;
      }
      const auto now = static_cast<uint64_t>(TndGetServerTime());
      for (const auto& former : profile->GetPreviousIdentities()) {
        if (former.alias == alias && former.validUntil > now) return true;
      }
      return false;
    };
  }
  sources.serverTimeSeconds = [] { return TndGetServerTime(); };
  sources.localizedText = [](const TTndString<char>& langId) {
    libvint::CBoss* boss = libvint::CBoss::GetInstance();
    libvint::CLangLocalizer* texts = boss ? boss->GetLocalizer(nullptr) : nullptr;
    return texts ? texts->GetText(langId, false) : TTndString<char>();
  };
  sources.passesFilter = [](const CTndVariant& filter) { return TndEvaluateLobbyFilters(filter, true); };
  sources.formatSecondAmount = [](int64_t amount) {
    TTndString<char> text;
    if (const CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter()) {
      formatter->FormatSecondAmount(text, amount, 1);
    }
    return text;
  };
  sources.formatInBigBlinds = [](int64_t amount, int64_t bigBlind) {
    return TndFormatAmountInBigBlinds(amount, bigBlind, 0);
  };
  return sources;
}

}  // namespace tndpokerlib
