#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"

#include <atomic>
#include <cstdint>

#include "libvint/core/localizer_lookup.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"
#include "tndpokerlib/data/ipoker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {
namespace {

std::atomic<CTndPokerCurrencyFormatter*> g_currencyFormatter{nullptr};
std::atomic<ITndPokerTokenData*> g_sessionTable{nullptr};
std::atomic<ITndCommonDBAppConfigTable*> g_configTable{nullptr};
std::atomic<ITndCommonDBUserSettingsTable*> g_userSettingsTable{nullptr};
std::atomic<ITndPokerDBCashGamesTable*> g_cashGamesTable{nullptr};
std::atomic<ITndPokerGamesExclusionByJurisdictionHelperTable*> g_exclusionTable{nullptr};
std::atomic<ITndPokerDBDailySpecialsPromo*> g_dailySpecialsTable{nullptr};
std::atomic<ITndAppGlobalThemeService*> g_themeService{nullptr};
std::atomic<IPromotionsHelperService*> g_promotionsHub{nullptr};
std::atomic<uint64_t> g_containerGeneration{0};

// What was found belongs to a container: once that one is released, its
// tables and services are gone too.
void ForgetWhenTheContainerWasReplaced() {
  uint64_t seen = g_containerGeneration.load(std::memory_order_acquire);
  const uint64_t now = TndPokerServiceContainerGeneration();
  if (seen == now) return;
  if (g_containerGeneration.compare_exchange_strong(seen, now)) TndForgetLobbyHelperLookups();
}

// Every thread that finds the object finds the same one, so a plain store
// of the first find is enough.
template <class T, class TFind>
T* Remembered(std::atomic<T*>& slot, TFind find) {
  ForgetWhenTheContainerWasReplaced();
  T* found = slot.load(std::memory_order_acquire);
  if (found != nullptr) return found;
  found = find();
  if (found != nullptr) slot.store(found, std::memory_order_release);
  return found;
}

template <class TTable>
TTable* RememberedTable(std::atomic<TTable*>& slot, const char* guid) {
  return Remembered(slot, [guid] { return FindTable<TTable>(TndGetPokerDataStore(), guid); });
}

template <class TService>
TService* RememberedService(std::atomic<TService*>& slot, const char* guid) {
  return Remembered(slot, [guid] {
    TService* service = nullptr;
    TndQueryPokerService(guid, &service);
    return service;
  });
}

}  // namespace

ITndPokerTokenData* TndGetSessionDataTable() { return RememberedTable(g_sessionTable, kPokerTokenDataTableGuid); }

ITndCommonDBAppConfigTable* TndGetAppConfigTable() { return RememberedTable(g_configTable, kAppConfigTableGuid); }

ITndCommonDBUserSettingsTable* TndGetUserSettingsTable() {
  return RememberedTable(g_userSettingsTable, kUserSettingsTableGuid);
}

ITndPokerDBCashGamesTable* TndGetCashGamesTable() { return RememberedTable(g_cashGamesTable, kCashGamesTableGuid); }

CTndPokerCurrencyFormatter* TndLobbyCurrencyFormatter() {
  return Remembered(g_currencyFormatter, [] { return TndGetCurrencyFormatter(); });
}

ITndPokerGamesExclusionByJurisdictionHelperTable* TndLobbyGamesExclusionTable() {
  return RememberedTable(g_exclusionTable, kGamesExclusionTableGuid);
}

ITndPokerDBDailySpecialsPromo* TndLobbyDailySpecialsTable() {
  return RememberedTable(g_dailySpecialsTable, kDailySpecialsPromoTableGuid);
}

ITndAppGlobalThemeService* TndLobbyThemeService() {
  return RememberedService(g_themeService, kAppGlobalThemeServiceGuid);
}

IPromotionsHelperService* TndLobbyPromotionsHub() {
  return RememberedService(g_promotionsHub, kPromotionsHelperServiceGuid);
}

libvint::CLangLocalizer* TndLobbyLocalizer(libvint::CLangLocalizer* given) {
  return given != nullptr ? given : libvint::TndFindLocalizer();
}

void TndForgetLobbyHelperLookups() {
  g_currencyFormatter = nullptr;
  g_sessionTable = nullptr;
  g_configTable = nullptr;
  g_userSettingsTable = nullptr;
  g_cashGamesTable = nullptr;
  g_exclusionTable = nullptr;
  g_dailySpecialsTable = nullptr;
  g_themeService = nullptr;
  g_promotionsHub = nullptr;
}

}  // namespace tndpokerlib
