#include "tndpokerlib/services/app_rating_service.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"

namespace tndpokerlib {

using namespace TndRecord;
using Text = TTndString<char>;

namespace {

// An integer setting: a text through atoi; another kind gives the default.
int32_t IntSetting(const CTndVariant& settings, const char* key, int32_t fallback, int32_t floor) {
  const CTndVariant* value = MemberPointer(settings, key);
  if (value == nullptr) return fallback;
  int32_t number = fallback;
  if (value->GetType() == CTndVariant::TYPE_STRING)
    number = std::atoi(value->GetStringRef().c_str());
  else if (value->IsNumber() || value->GetType() == CTndVariant::TYPE_BOOL)
    number = value->ToInt32();
  return number < floor ? fallback : number;
}

bool BoolSetting(const CTndVariant& settings, const char* key, bool fallback) {
  const CTndVariant* value = MemberPointer(settings, key);
  return value != nullptr ? value->ToBool() : fallback;
}

bool Disabled(const CTndVariant& settings) {
  const CTndVariant* enabled = MemberPointer(settings, "enabled");
  return enabled != nullptr && !enabled->ToBool();
}

}  // namespace

CTndAppRatingService::CTndAppRatingService(const STndClientServicesContext& context, TSeatStack seatStack)
    : m_context(context), m_seatStack(std::move(seatStack)) {
  m_tournamentFilter.SetKey("__registered", true);
  if (!m_seatStack) {
    m_seatStack = [this](const Text& instance, int64_t& stack) {
      std::shared_ptr<ITndPokerTable> table = m_tablesManager ? m_tablesManager->GetTableByInstance(instance) : nullptr;
      CTndPokerDataTableState* state = table ? table->GetDataTableState() : nullptr;
      CTndPokerTableDataPlayerState* hero = state ? state->GetHeroPlayerState() : nullptr;
      if (hero == nullptr) return false;
      stack = hero->GetStack();
      return true;
    };
  }
}

CTndAppRatingService::~CTndAppRatingService() {
  m_serverRoutes.reset();
  m_activation.Stop();
}

bool CTndAppRatingService::Init(const CTndVariant& configuration) {
  {
    std::lock_guard<std::recursive_mutex> lock(*m_mutex);
    if (m_enabled || !InitLocked(configuration)) return false;
  }
  SubscribeServerMessages();
  return true;
}

void CTndAppRatingService::SubscribeServerMessages() {
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (!m_serverRoutes) return;
  const uint32_t others = kTndHandMessage | kTndPromoGameMessage | kTndTableChatMessage;
  const auto handler = [this](const STndRoutedServerMessage& message) { OnServerMessage(message); };
  m_serverRoutes->On("buyin", "ok", handler, others);
  m_serverRoutes->On("leave", nullptr, handler, others);
}

bool CTndAppRatingService::InitLocked(const CTndVariant& configuration) {
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  m_userSettings = FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid);
  if (m_userSettings == nullptr) return false;
  m_tablesManager = dynamic_cast<ITndPokerTablesManager*>(
      m_context.findService ? m_context.findService(kTablesManagerGuid) : nullptr);
  const CTndVariant* section = MemberPointer(configuration, kSectionKey);
  if (section == nullptr) return false;
  if (const Text key = TndRecord::Text(Member(*section, "userDataMainStorageKey")); !key.empty()) m_storageKey = key;
  Text appConfigKey = "appRatingServiceConfiguration";
  if (const Text key = TndRecord::Text(Member(*section, "appConfigKeyName")); !key.empty()) appConfigKey = key;
  const CTndVariant& delay = Member(*section, "delayServiceActivation");
  m_delayMs = delay.IsNumber() && delay.ToInt64() >= 500 ? delay.ToInt64() : 3000;
  m_goodMomentMessages.clear();
  for (const TndVariantPtr& id : Elements(Member(*section, "messagesListForGoodMomentLogicActivation")))
    if (id != nullptr && IsConvertible(*id)) m_goodMomentMessages.push_back(static_cast<uint32_t>(id->ToInt64()));
  if (m_goodMomentMessages.empty()) return false;
  const CTndVariant* defaults = MemberPointer(*section, "defaults");
  if (defaults == nullptr) return false;
  CTndVariant settings(TndVariantMap{});
  MergeSettings(*defaults, settings);
  if (Disabled(settings)) return false;
  MergeSettings(Member(*section, m_platform.c_str()), settings);
  if (Disabled(settings)) return false;
  auto* appConfig = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
  CTndVariant overrides;
  if (appConfig != nullptr && appConfig->GetValue(appConfigKey, overrides)) {
    MergeSettings(Member(overrides, "defaults"), settings);
    if (Disabled(settings)) return false;
    MergeSettings(Member(overrides, m_platform.c_str()), settings);
    if (Disabled(settings)) return false;
  }
  m_hasCustomRating = BoolSetting(settings, "hasCustomRating", false);
  if (!m_hasCustomRating && !IsDeviceSystemRatingAvailable()) return false;
  ReadSettings(settings);
  m_appVersion = m_context.appVersion ? m_context.appVersion() : Text();
  m_tournaments = FindTable<ITndPokerDBTournamentsDataTable>(store, kTournamentsDataTableGuid);
  m_enabled = true;
  return true;
}

void CTndAppRatingService::ReadSettings(const CTndVariant& settings) {
  m_minLoginsCount = IntSetting(settings, "minLoginsCount", 10, 1);
  m_minStars = IntSetting(settings, "minStarsCountToActivateDeviceSystemRating", 4, 1);
  m_daysSinceDismissed = IntSetting(settings, "daysIntervalSinceLastDismissedCustomRating", 10, 1);
  m_daysToRepeatSystem = IntSetting(settings, "daysIntervalToRepeatRequestForDeviceSystemRating", 10, 1);
  m_newVersionResets = BoolSetting(settings, "newAppVersionResetsCounters", true);
  m_maxSystemRequests = IntSetting(settings, "maxRequestsLimitForDeviceSystemRating", 3, 1);
  const TndVariantVector& factors = Elements(Member(settings, "factorsGameWin"));
  for (size_t i = 0; i < factors.size() && i < m_factors.size(); ++i)
    if (factors[i] != nullptr && factors[i]->IsNumber()) m_factors[i] = factors[i]->ToDouble();
  m_timeForceReset = Member(settings, "timeForceResetCounters").ToUInt64();
  m_questionnaireUrl = TndRecord::Text(Member(settings, "urlCustomRatingQuestionnaire"));
}

void CTndAppRatingService::MergeSettings(const CTndVariant& source, CTndVariant& target) {
  for (const auto& [key, value] : Resolved(source).GetMap()) {
    CTndVariant copy;
    if (value != nullptr) copy.DeepCopyFrom(*value);
    target.SetKey(key.c_str(), copy);
  }
}

bool CTndAppRatingService::Start() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_enabled) return false;
  m_pendingActivation = true;
  libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
  m_activation.Arm(juggler, m_delayMs, [this] { Activate(); });
  m_active = true;
  return true;
}

bool CTndAppRatingService::Stop() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  return StopLocked();
}

bool CTndAppRatingService::StopLocked() {
  if (!m_active) return false;
  m_tables.clear();
  m_countLoginPending = m_customRequested = m_goodMomentCandidate = m_goodMomentSeen = false;
  m_stored = CTndVariant();
  m_platformRecord = nullptr;
  ClearCounters();
  m_pendingActivation = false;
  m_activation.Stop();
  m_active = false;
  return true;
}

void CTndAppRatingService::Shutdown() {
  m_serverRoutes.reset();
  Stop();
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  m_goodMomentMessages.clear();
  m_tablesManager = nullptr;
}

int64_t CTndAppRatingService::DaysSince(uint64_t time) const {
  const int64_t now = Now();
  const int64_t then = time > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(time);
  return now > then ? (now - then) / kSecondsPerDay : 0;
}

bool CTndAppRatingService::VersionIsOlder(const Text& stored) const {
  return TndCompareVersionStrings(stored, m_appVersion) > 0;
}

void CTndAppRatingService::ForceResetCounters(uint64_t now) {
  ClearCounters();
  m_timeLastForceCounterResetMade = now;
  SaveStoredData();
}

void CTndAppRatingService::Activate() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_pendingActivation) return;
  m_pendingActivation = false;
  m_activation.Stop();
  LoadStoredData();
  const uint64_t now = static_cast<uint64_t>(std::max<int64_t>(Now(), 0));
  bool forced = false;
  if (m_timeForceReset != 0 && m_timeForceReset < now && m_timeLastForceCounterResetMade < m_timeForceReset) {
    ForceResetCounters(now);
    forced = true;
  }
  bool blocked = false;
  if (m_hasCustomRating) {
    if (!m_appVersionCustomRating.empty() && VersionIsOlder(m_appVersionCustomRating) && m_newVersionResets && !forced)
      ForceResetCounters(now);
    blocked = (m_customRatingValue >= 1 && m_customRatingValue < m_minStars) ||
              (m_timeCustomRating != 0 && DaysSince(m_timeCustomRating) < m_daysSinceDismissed);
  }
  if (!IsDeviceSystemRatingAvailable()) {
    if (blocked) {
      StopLocked();
      return;
    }
    m_countLoginPending = true;
    return;
  }
  if (blocked) {
    StopLocked();
    return;
  }
  if (m_appVersionSystemRating.empty()) {
    m_countLoginPending = true;
    return;
  }
  if (VersionIsOlder(m_appVersionSystemRating) && m_newVersionResets && !forced)
    ForceResetCounters(m_timeLastForceCounterResetMade);
  if (m_systemRatingCount >= m_maxSystemRequests ||
      (m_timeSystemRating != 0 && DaysSince(m_timeSystemRating) < m_daysToRepeatSystem)) {
    StopLocked();
    return;
  }
  m_countLoginPending = true;
}

int32_t CTndAppRatingService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_active) return -1;
  if (m_pendingActivation) {
    if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) Activate();
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_TABLE_HAND_FINISHED) {
    auto record = m_tables.find(TndRecord::Text(Member(data, "instance")));
    int64_t stack = 0;
    if (record != m_tables.end() && m_tablesManager != nullptr && m_seatStack(record->first, stack))
      record->second.lastStack = stack;
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_TABLE_OPENED) {
    if (!m_countLoginPending) return -1;
    ++m_loginsCount;
    SetStoredValue("loginsCount", CTndVariant(m_loginsCount), true);
    if (m_loginsCount < m_minLoginsCount) {
      StopLocked();
      return -1;
    }
    if (m_hasCustomRating && (m_customRatingValue > 0 ||
                              (m_timeCustomRating != 0 && DaysSince(m_timeCustomRating) < m_daysSinceDismissed))) {
      StopLocked();
      return -1;
    }
    m_countLoginPending = false;
    return -1;
  }
  if (std::find(m_goodMomentMessages.begin(), m_goodMomentMessages.end(), id) != m_goodMomentMessages.end())
    CheckGoodMoment();
  return -1;
}

void CTndAppRatingService::OnServerMessage(const STndRoutedServerMessage& message) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_active || m_pendingActivation) return;
  const CTndVariant& payload = Member(message.body, "payLoad");
  const Text instance = TndRecord::Text(Member(payload, "instance"));
  if (message.tag == "buyin") {
    const int64_t taken = Member(Member(payload, "result"), "taken").ToInt64();
    if (taken < 1) return;
    m_tables[instance].total += taken;
    return;
  }
  m_goodMomentCandidate = false;
  auto record = m_tables.find(instance);
  if (record == m_tables.end()) {
    const Text code = TndRecord::Text(Member(payload, "errorcode"));
    m_goodMomentCandidate = code == "TOURFINISH" || code == "TOURWIN";
  } else {
    const size_t index = static_cast<size_t>(std::clamp(record->second.factorIndex, 0, 3));
    const double factor = m_factors[index];
    // The ratio in double: a single-precision stack loses cents above 2^24.
    if (factor > 0 && record->second.total > 0)
      m_goodMomentCandidate =
          static_cast<double>(record->second.lastStack) / static_cast<double>(record->second.total) >= factor;
    m_tables.erase(record);
  }
  m_goodMomentSeen = m_goodMomentSeen || m_goodMomentCandidate;
}

void CTndAppRatingService::CheckGoodMoment() {
  if (m_pendingActivation || (m_countLoginPending && m_loginsCount < m_minLoginsCount) || m_customRequested ||
      !m_goodMomentSeen)
    return;
  if (m_tablesManager != nullptr && m_tablesManager->GetOpenedTablesCount(true, false) > 0) return;
  if (m_tournaments != nullptr) {
    std::vector<CTndVariant> registered;
    m_tournaments->GetTournaments(m_tournamentFilter, &registered);
    const int64_t now = Now();
    for (const CTndVariant& tournament : registered) {
      const int64_t start = Member(tournament, "time").ToInt64();
      if (start > now && start <= now + kTournamentStartWindowSeconds) return;
    }
  }
  if (m_hasCustomRating && m_customRatingValue == 0) {
    Post(VRM_TNDPOKERLIB_SHOW_APP_RATING, CTndVariant());
    m_customRequested = true;
    return;
  }
  if (IsDeviceSystemRatingAvailable() && (!m_hasCustomRating || m_customRatingValue >= m_minStars) &&
      CanRequestSystemRating())
    RecordSystemRatingRequest();
  StopLocked();
}

bool CTndAppRatingService::SetCustomRating(int32_t stars) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_active || !m_hasCustomRating || stars < 1 || stars > 5) return false;
  m_customRatingValue = stars;
  m_appVersionCustomRating = m_appVersion;
  m_timeCustomRating = static_cast<uint64_t>(std::max<int64_t>(Now(), 0));
  SaveStoredData();
  const bool allowed = IsDeviceSystemRatingAvailable() && CanRequestSystemRating();
  CTndVariant result(TndVariantMap{});
  result.SetKey("ratingValue", stars);
  result.SetKey("isGoodRating", stars >= m_minStars);
  result.SetKey("systemRatingAllowed", allowed);
  Post(VRM_TNDPOKERLIB_APP_RATING_SUBMITTED, result);
  if (!allowed) StopLocked();
  return false;
}

bool CTndAppRatingService::CloseCustomRating() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_active || !m_hasCustomRating) return false;
  const uint64_t now = static_cast<uint64_t>(std::max<int64_t>(Now(), 0));
  bool custom = true;
  if (m_customRatingValue < 1) {
    m_appVersionCustomRating = m_appVersion;
    m_timeCustomRating = now;
    SaveStoredData();
    StopLocked();
  } else if (IsDeviceSystemRatingAvailable()) {
    m_appVersionSystemRating = m_appVersion;
    m_timeSystemRating = now;
    SaveStoredData();
    StopLocked();
    custom = false;
  }
  CTndVariant data(TndVariantMap{});
  data.SetKey("custom", custom);
  Post(VRM_TNDPOKERLIB_APP_RATING_CLOSED, data);
  return false;
}

bool CTndAppRatingService::RecordSystemRatingRequest() {
  if (!IsDeviceSystemRatingAvailable()) return false;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  ++m_systemRatingCount;
  m_timeSystemRating = static_cast<uint64_t>(std::max<int64_t>(Now(), 0));
  m_appVersionSystemRating = m_appVersion;
  SetStoredValue("systemRatingCount", CTndVariant(m_systemRatingCount), false);
  SetStoredValue("appVersionSystemRating", CTndVariant(m_appVersionSystemRating), false);
  SetStoredValue("timeSystemRating", UInt64Value(m_timeSystemRating), true);
  return true;
}

bool CTndAppRatingService::GetQuestionnaireUrl(TTndString<char>& out) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_enabled || !m_hasCustomRating || m_questionnaireUrl.empty()) return false;
  out = m_questionnaireUrl;
  return true;
}

bool CTndAppRatingService::CanRequestSystemRating() {
  if (m_appVersionSystemRating.empty()) return true;
  return (m_systemRatingCount < m_maxSystemRequests || VersionIsOlder(m_appVersionSystemRating)) &&
         DaysSince(m_timeSystemRating) >= m_daysToRepeatSystem;
}

void CTndAppRatingService::LoadStoredData() {
  m_stored = CTndVariant(TndVariantMap{});
  CTndVariant value;
  if (m_userSettings != nullptr && m_userSettings->GetValue(m_storageKey.c_str(), value) && IsMap(Resolved(value)))
    m_stored.DeepCopyFrom(Resolved(value));
  m_platformRecord = m_stored.GetOrAdd(m_platform.c_str());
  if (!IsMap(*m_platformRecord)) *m_platformRecord = CTndVariant(TndVariantMap{});
  const CTndVariant& record = *m_platformRecord;
  const auto readInt = [&record](const char* key, int32_t& out) {
    const CTndVariant* value = MemberPointer(record, key);
    if (value == nullptr) return;
    out = value->GetType() == CTndVariant::TYPE_STRING ? std::atoi(value->GetStringRef().c_str()) : value->ToInt32();
  };
  const auto readTime = [&record](const char* key, uint64_t& out) {
    if (const CTndVariant* value = MemberPointer(record, key)) out = value->ToUInt64();
  };
  const auto readText = [&record](const char* key, Text& out) {
    if (const CTndVariant* value = MemberPointer(record, key)) out = TndRecord::Text(*value);
  };
  readInt("loginsCount", m_loginsCount);
  readInt("customRatingValue", m_customRatingValue);
  readTime("timeCustomRating", m_timeCustomRating);
  readText("appVersionCustomRating", m_appVersionCustomRating);
  readTime("timeSystemRating", m_timeSystemRating);
  readText("appVersionSystemRating", m_appVersionSystemRating);
  readInt("systemRatingCount", m_systemRatingCount);
  readTime("timeLastForceCounterResetMade", m_timeLastForceCounterResetMade);
}

void CTndAppRatingService::ClearCounters() {
  m_loginsCount = 0;
  m_customRatingValue = 0;
  m_timeCustomRating = 0;
  m_appVersionCustomRating.clear();
  m_timeSystemRating = 0;
  m_appVersionSystemRating.clear();
  m_systemRatingCount = 0;
  m_timeLastForceCounterResetMade = 0;
}

void CTndAppRatingService::SaveStoredData() {
  if (m_platformRecord == nullptr) return;
  m_platformRecord->SetKey("loginsCount", m_loginsCount);
  m_platformRecord->SetKey("customRatingValue", m_customRatingValue);
  m_platformRecord->SetKey("timeCustomRating", UInt64Value(m_timeCustomRating));
  m_platformRecord->SetKey("appVersionCustomRating", m_appVersionCustomRating);
  m_platformRecord->SetKey("timeSystemRating", UInt64Value(m_timeSystemRating));
  m_platformRecord->SetKey("appVersionSystemRating", m_appVersionSystemRating);
  m_platformRecord->SetKey("systemRatingCount", m_systemRatingCount);
  m_platformRecord->SetKey("timeLastForceCounterResetMade", UInt64Value(m_timeLastForceCounterResetMade));
  if (m_userSettings != nullptr) m_userSettings->SetValue(m_storageKey.c_str(), m_stored);
}

void CTndAppRatingService::SetStoredValue(const char* key, const CTndVariant& value, bool save) {
  if (m_platformRecord == nullptr || key == nullptr || *key == '\0') return;
  m_platformRecord->SetKey(key, value);
  if (save && m_userSettings != nullptr) m_userSettings->SetValue(m_storageKey.c_str(), m_stored);
}

int64_t CTndAppRatingService::Now() const { return m_context.serverTimeSeconds ? m_context.serverTimeSeconds() : 0; }

void CTndAppRatingService::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, data);
}

}  // namespace tndpokerlib
