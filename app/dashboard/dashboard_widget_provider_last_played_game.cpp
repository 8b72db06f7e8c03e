#include "app/dashboard/dashboard_widget_provider_last_played_game.h"

#include <string>
#include <utility>

#include "app/dashboard/dashboard_values.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

// A slave entry: a key of a cash-games list, or [key, sngQueue].
bool ReadSlave(const CTndVariant& entry, TTndString<char>& key, bool& sngQueue) {
  sngQueue = false;
  if (entry.GetType() == CTndVariant::TYPE_STRING) {
    key = entry.GetStringRef();
  } else if (entry.GetType() == CTndVariant::TYPE_VECTOR && entry.Count() > 0) {
    key = TndRecord::Text(TndRecord::Element(entry, 0));
    if (entry.Count() > 1) sngQueue = TndRecord::Element(entry, 1).ToBool();
  } else {
    return false;
  }
  return !key.empty();
}

bool IsTableMessage(uint32_t id) {
  using namespace tndpokerlib;
  return id == VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED || id == VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED ||
         id == VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_4 || id == VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5 ||
         id == VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED;
}

}  // namespace

CDashboardWidgetProviderLastPlayedGame::CDashboardWidgetProviderLastPlayedGame(STndDashboardContext context)
    : CDashboardWidgetProviderBase(std::move(context)) {
  m_cashGames =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(Store(), tndpokerlib::kCashGamesTableGuid);
  m_sngQueues =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(Store(), tndpokerlib::kSngQueuesTableGuid);
}

bool CDashboardWidgetProviderLastPlayedGame::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderLastPlayedGameInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderLastPlayedGame*>(this);
    return true;
  }
  return CDashboardWidgetProviderBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderLastPlayedGame::LoadSpecificConfig(const CTndVariant& entry) {
  m_settingsKey = TndRecord::TextOf(TndRecord::MemberPointer(entry, "settingsKey"));
  if (m_settingsKey.empty()) return false;
  if (const CTndVariant* sngQueue = TndRecord::MemberPointer(entry, "sngQueue")) m_sngQueue = sngQueue->ToBool();
  m_settingsKeySlaves = TndRecord::MemberPointer(entry, "settingsKeySlaves");
  return true;
}

bool CDashboardWidgetProviderLastPlayedGame::OnStart() {
  Refresh();
  NotifyReady();
  return true;
}

int32_t CDashboardWidgetProviderLastPlayedGame::OnMessage(libvint::IDisplayObject*, uint32_t id,
                                                          const CTndVariant& data) {
  if (!IsActive()) return -1;
  if ((id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && WatchesKeyOf(data)) || IsTableMessage(id)) {
    Refresh();
  }
  return -1;
}

bool CDashboardWidgetProviderLastPlayedGame::WatchesKeyOf(const CTndVariant& changed) const {
  if (changed.GetType() != CTndVariant::TYPE_MAP) return false;
  if (changed.HasKey(m_settingsKey)) return true;
  if (m_settingsKeySlaves == nullptr) return false;
  for (const TndVariantPtr& slave : TndRecord::Elements(*m_settingsKeySlaves)) {
    TTndString<char> key;
    bool sngQueue = false;
    if (slave && ReadSlave(*slave, key, sngQueue) && changed.HasKey(key)) return true;
  }
  return false;
}

bool CDashboardWidgetProviderLastPlayedGame::IsHeld(uint32_t id, bool sngQueue) const {
  if (sngQueue) return m_sngQueues != nullptr && m_sngQueues->HasQueue(id);
  return m_cashGames != nullptr && m_cashGames->HasCashGame(id);
}

void CDashboardWidgetProviderLastPlayedGame::Refresh() {
  auto* settings =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(Store(), tndpokerlib::kUserSettingsTableGuid);
  if (settings == nullptr) return;
  const uint32_t old = m_lastPlayedGameId;
  m_lastPlayedGameId = 0;
  CTndVariant list;
  if (settings->GetValue(m_settingsKey.c_str(), list)) {
    if (list.GetType() != CTndVariant::TYPE_VECTOR) return;
    uint64_t masterTime = 0;
    for (const TndVariantPtr& record : list.GetVector()) {
      uint32_t id = 0;
      // A "gameId" the server-synchronised settings carry malformed counts as absent.
      if (!record || !TndDashboardReadId(TndRecord::Member(*record, "gameId"), id) || !IsHeld(id, m_sngQueue)) continue;
      m_lastPlayedGameId = id;
      masterTime = TndRecord::UInt64Member(*record, "time");
      break;
    }
    if (m_lastPlayedGameId != 0 && SlavePlayedLater(*settings, masterTime)) m_lastPlayedGameId = 0;
  }
  if (m_lastPlayedGameId != old) NotifyDataChanged();
}

bool CDashboardWidgetProviderLastPlayedGame::SlavePlayedLater(tndpokerlib::ITndCommonDBUserSettingsTable& settings,
                                                              uint64_t masterTime) const {
  if (m_settingsKeySlaves == nullptr) return false;
  for (const TndVariantPtr& slave : TndRecord::Elements(*m_settingsKeySlaves)) {
    TTndString<char> key;
    bool sngQueue = false;
    if (!slave || !ReadSlave(*slave, key, sngQueue)) continue;
    CTndVariant list;
    if (!settings.GetValue(key.c_str(), list) || list.GetType() != CTndVariant::TYPE_VECTOR) continue;
    for (const TndVariantPtr& record : list.GetVector()) {
      uint32_t id = 0;
      if (!record || !TndDashboardReadId(TndRecord::Member(*record, "gameId"), id) || !IsHeld(id, sngQueue)) continue;
      uint64_t time = 0;
      if (TndRecord::ReadNumberMember(*record, "time", time) != TndRecord::ENumberRead::FOUND) continue;
      if (masterTime < time) return true;
    }
  }
  return false;
}
