#include "tndpokerlib/services/poker_table_hud_service.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/services/guarded_work.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

namespace {

using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Resolved;
using TndRecord::Text;

// Numbers truncated, truth values 0 or 1, a text's leading decimal number,
// anything else 0; never throws.
int32_t ReadTag(const CTndVariant& value) {
  if (value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL) return value.ToInt32();
  if (value.GetType() == CTndVariant::TYPE_STRING)
    return static_cast<int32_t>(std::strtol(value.GetStringRef().c_str(), nullptr, 10));
  return 0;
}

float ReadStatistic(const CTndVariant& player, const char* key) {
  const CTndVariant& value = Member(player, key);
  if (value.GetType() == CTndVariant::TYPE_EMPTY) return -1;
  if (value.GetType() == CTndVariant::TYPE_STRING && value.GetStringRef().empty()) return -1;
  if (!TndRecord::IsConvertible(value)) return 0;
  try {
    return value.ToFloat();
  } catch (const std::exception&) {
    return 0;
  }
}

CTndVariant AliasArray(const std::vector<TTndString<char>>& aliases) {
  TndVariantVector elements;
  for (const TTndString<char>& alias : aliases) elements.push_back(TndMakeVariant(alias));
  CTndVariant array;
  array.SetVector(elements);
  return array;
}

using TndRecord::UInt64Value;

CTndVariant Int32Value(int32_t value) {
  CTndVariant number;
  number.SetInt32(value);
  return number;
}

constexpr const char* kLogScope = "CTndPokerTableHUDService";

}  // namespace

CTndPokerTableHUDService::CTndPokerTableHUDService(const STndTableServicesContext& context) : m_context(context) {}

CTndPokerTableHUDService::~CTndPokerTableHUDService() {
  m_serverRoutes.reset();
  Stop();
}

ITndCommonDBUserSettingsTable* CTndPokerTableHUDService::UserSettings() {
  return FindTable<ITndCommonDBUserSettingsTable>(m_context.store ? m_context.store() : nullptr,
                                                  kUserSettingsTableGuid);
}

bool CTndPokerTableHUDService::Init(const CTndVariant& configuration) {
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  if (auto* config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid)) {
    CTndVariant disabled;
    if (config->GetValue("disableTableHUDFeature", disabled) && disabled.ToBool()) return false;
  }
  if (!configuration.HasKey("tableHUDService")) return false;
  const CTndVariant& colours = Member(Member(configuration, "tableHUDService"), "colorsProfileTags");
  for (const TndVariantPtr& colour : Elements(colours)) {
    uint32_t value = 0;
    // A colour that is no number reads as 0 (black), never as an exception.
    if (colour) TndReadUInt32(*colour, value);
    m_tagColours.push_back(value);
  }
  m_resumeListener = libvint::CEventListener::Create(libvint::CBoss::kEventAppResume, [this](libvint::IEvent*) {
    TndRunGuarded(kLogScope, "ResubscribeTables", [this] { ResubscribeTables(); });
  });
  SubscribeServerMessages();
  return true;
}

void CTndPokerTableHUDService::SubscribeServerMessages() {
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (!m_serverRoutes) return;
  const auto route = [this](const char* tag, bool fromHud, TPayloadHandler apply) {
    m_serverRoutes->On(tag, nullptr, [this, fromHud, apply](const STndRoutedServerMessage& message) {
      ApplyServerMessage(message, fromHud, apply);
    });
  };
  // "leave" is also sent by tables, and only forgets statistics.
  route("leave", false, &CTndPokerTableHUDService::OnLeave);
  route("hudStatsUpdate", true, &CTndPokerTableHUDService::OnHudStatsUpdate);
  route("getLevel2Stats", true, &CTndPokerTableHUDService::OnLevel2Stats);
  for (const char* tag : {"getNotes", "subscribeToMttLobby", "mttNotesUpdate"})
    route(tag, true, &CTndPokerTableHUDService::OnNotes);
  route("setNote", true, &CTndPokerTableHUDService::OnSetNoteReply);
}

void CTndPokerTableHUDService::Shutdown() {
  m_serverRoutes.reset();
  Stop();
}

bool CTndPokerTableHUDService::Start() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_address.empty()) return false;
  auto* session =
      FindTable<ITndPokerTokenData>(m_context.store ? m_context.store() : nullptr, kPokerTokenDataTableGuid);
  if (session != nullptr) {
    const TTndString<char> address = session->ResolveAddress("hudjid");
    m_address = address == "hudjid" ? TTndString<char>() : address;
  }
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss != nullptr && m_resumeListener && !m_listening) {
    boss->AddEventListener(m_resumeListener);
    m_listening = true;
  }
  return !m_address.empty();
}

bool CTndPokerTableHUDService::Stop() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_address.empty() && !m_listening) return false;
  m_address.clear();
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance(); boss != nullptr && m_listening)
    boss->RemoveEventListener(m_resumeListener);
  m_listening = false;
  m_tableStats.clear();
  m_notes.clear();
  m_tournamentSubscriptions.clear();
  return true;
}

int32_t CTndPokerTableHUDService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  int32_t result = -1;
  TndRunGuarded(kLogScope, "OnMessage", [&] {
    switch (id) {
      case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        OnSettingsChanged(Resolved(data));
        break;
      case VRM_TNDPOKERLIB_HUD_SET_MODE:
        OnSetMode(Resolved(data));
        break;
      default:
        break;
    }
  });
  return result;
}

void CTndPokerTableHUDService::OnSettingsChanged(const CTndVariant& changes) {
  if (!IsMap(changes)) return;
  if (changes.HasKey("hudFeatureUIMode")) Post(VRM_TNDPOKERLIB_HUD_MODE_CHANGED, Member(changes, "hudFeatureUIMode"));
  if (changes.HasKey("showHUDIconOnTable"))
    Post(VRM_TNDPOKERLIB_HUD_ICON_VISIBILITY_CHANGED, Member(changes, "showHUDIconOnTable"));
}

void CTndPokerTableHUDService::OnSetMode(const CTndVariant& data) {
  if (data.IsNumber()) {
    SetHUDMode(data.ToInt32());
    return;
  }
  if (GetHUDMode() != 0) return;
  int32_t last = 1;
  if (ITndCommonDBUserSettingsTable* settings = UserSettings()) {
    CTndVariant value;
    if (settings->GetValue("hudFeatureLastKnownUIMode", value)) last = ReadTag(value);
  }
  SetHUDMode(last);
}

int32_t CTndPokerTableHUDService::GetHUDMode() {
  ITndCommonDBUserSettingsTable* settings = UserSettings();
  CTndVariant value;
  if (settings == nullptr || !settings->GetValue("hudFeatureUIMode", value)) return 1;
  const int32_t mode = ReadTag(value);
  return mode == 0 || mode == 2 ? mode : 1;
}

void CTndPokerTableHUDService::SetHUDMode(int32_t mode) {
  const int32_t current = GetHUDMode();
  if (mode == current) return;
  ITndCommonDBUserSettingsTable* settings = UserSettings();
  if (settings == nullptr) return;
  CTndVariant values(TndVariantMap{});
  if (mode == 0) values.SetKey("hudFeatureLastKnownUIMode", Int32Value(current));
  values.SetKey("hudFeatureUIMode", Int32Value(mode == 0 || mode == 2 ? mode : 1));
  settings->SetValues(values, false);
}

bool CTndPokerTableHUDService::IsHUDIconShownOnTable() {
  ITndCommonDBUserSettingsTable* settings = UserSettings();
  CTndVariant value;
  if (settings == nullptr || !settings->GetValue("showHUDIconOnTable", value)) return true;
  return value.ToBool();
}

bool CTndPokerTableHUDService::IsTableSubscribed(uint64_t tableId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return tableId != 0 && m_tableStats.count(tableId) != 0;
}

bool CTndPokerTableHUDService::SubscribeToTable(uint64_t tableId, const std::vector<TTndString<char>>& aliases,
                                                const TTndString<char>& gameType) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_tableStats.count(tableId) != 0) return true;
  return TndSendSubscribeToTable(tableId, AliasArray(aliases), gameType);
}

bool CTndPokerTableHUDService::SetMttLobbySubscription(uint64_t tournamentId, bool unsubscribe) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_tournamentSubscriptions.find(tournamentId);
  if (!unsubscribe) {
    if (found != m_tournamentSubscriptions.end()) {
      ++found->second;
      return true;
    }
    m_tournamentSubscriptions.emplace(tournamentId, 1);
    return TndSendMttLobbySubscription(tournamentId, false);
  }
  if (found == m_tournamentSubscriptions.end()) return false;
  if (found->second > 1) {
    --found->second;
    return true;
  }
  m_tournamentSubscriptions.erase(found);
  return TndSendMttLobbySubscription(tournamentId, true);
}

bool CTndPokerTableHUDService::RequestNotes(const std::vector<TTndString<char>>& aliases) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<TTndString<char>> missing;
  for (const TTndString<char>& alias : aliases)
    if (m_notes.count(alias) == 0) missing.push_back(alias);
  if (missing.empty()) return true;
  return TndSendGetNotes(AliasArray(missing));
}

bool CTndPokerTableHUDService::GetPlayerStats(uint64_t tableId, const TTndString<char>& alias, bool requestLevel2,
                                              SHUDPlayerStats& out) {
  if (tableId == 0 || alias.empty()) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto table = m_tableStats.find(tableId);
    if (table == m_tableStats.end()) return false;
    auto player = table->second.find(alias);
    if (player == table->second.end()) return false;
    out = player->second;
  }
  if (requestLevel2) TndSendGetLevel2Stats(tableId, alias);
  return true;
}

bool CTndPokerTableHUDService::GetPlayerNote(const TTndString<char>& alias, bool requestWhenMissing,
                                             TTndString<char>& note, int32_t& tag) {
  if (alias.empty()) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_notes.find(alias);
  if (found != m_notes.end()) {
    note = found->second.note;
    tag = found->second.tag;
    return true;
  }
  if (requestWhenMissing) TndSendGetNotes(AliasArray({alias}));
  return false;
}

bool CTndPokerTableHUDService::SetPlayerTag(const TTndString<char>& alias, int32_t tag) {
  if (alias.empty() || tag < 0) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_notes.count(alias) == 0) return false;
  return TndSendSetNoteTag(alias, tag);
}

bool CTndPokerTableHUDService::SetPlayerNote(const TTndString<char>& alias, const TTndString<char>& note) {
  if (alias.empty()) return false;
  int32_t tag = -1;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto found = m_notes.find(alias);
    if (note.empty() && found != m_notes.end()) tag = found->second.tag;
  }
  return TndSendSetNote(alias, note, tag);
}

uint32_t CTndPokerTableHUDService::GetProfileTagColor(int32_t tag) {
  if (tag < 0 || static_cast<size_t>(tag) >= m_tagColours.size()) return 0;
  return m_tagColours[static_cast<size_t>(tag)];
}

bool CTndPokerTableHUDService::IsFromHudComponent(const TTndString<char>& from) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_address.empty()) return false;
  return from == m_address || (from.size() > m_address.size() && from.compare(0, m_address.size(), m_address) == 0 &&
                               from[m_address.size()] == '/');
}

void CTndPokerTableHUDService::ApplyServerMessage(const STndRoutedServerMessage& message, bool fromHud,
                                                  TPayloadHandler apply) {
  TndRunGuarded(kLogScope, "ApplyServerMessage", [&] {
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      if (m_address.empty()) return;
    }
    const CTndVariant& payLoad = Member(message.body, "payLoad");
    if (!IsMap(payLoad)) return;
    if (fromHud && !IsFromHudComponent(Text(Member(message.body, "fromjid")))) return;
    (this->*apply)(payLoad);
  });
}

void CTndPokerTableHUDService::OnLeave(const CTndVariant& payLoad) {
  if (!payLoad.HasKey("tid")) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_tableStats.erase(Member(payLoad, "tid").ToUInt64());
}

void CTndPokerTableHUDService::ParsePlayerStats(const CTndVariant& player, bool level2, SHUDPlayerStats& stats) {
  if (player.HasKey("hands")) {
    uint32_t hands = 0;
    TndReadUInt32(Member(player, "hands"), hands);
    stats.hands = hands;
  }
  if (player.HasKey("profileTag")) stats.profileTag = ReadTag(Member(player, "profileTag"));
  stats.vpip = ReadStatistic(player, "vpip");
  stats.pfr = ReadStatistic(player, "pfr");
  stats.xbet = ReadStatistic(player, "xbet");
  stats.threeBet = ReadStatistic(player, "3bet");
  stats.al = ReadStatistic(player, "al");
  if (!level2) return;
  stats.ats = ReadStatistic(player, "ats");
  stats.f3b = ReadStatistic(player, "f3b");
  stats.cb = ReadStatistic(player, "cb");
  stats.fcb = ReadStatistic(player, "fcb");
  stats.tcb = ReadStatistic(player, "tcb");
  stats.ftcb = ReadStatistic(player, "ftcb");
  stats.rcb = ReadStatistic(player, "rcb");
  stats.wsd = ReadStatistic(player, "wsd");
}

void CTndPokerTableHUDService::OnHudStatsUpdate(const CTndVariant& payLoad) {
  if (!payLoad.HasKey("hudUpdates") || !payLoad.HasKey("tid")) return;
  const uint64_t tableId = Member(payLoad, "tid").ToUInt64();
  if (tableId == 0) return;
  if (m_tablesManager == nullptr && m_context.findService)
    m_tablesManager = dynamic_cast<ITndPokerTablesManager*>(m_context.findService(kTablesManagerGuid));
  if (m_tablesManager != nullptr && !m_tablesManager->GetTableByTableId(tableId)) return;
  std::vector<TTndString<char>> aliases;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto& table = m_tableStats[tableId];
  for (const TndVariantPtr& player : Elements(Member(payLoad, "hudUpdates"))) {
    if (!player) continue;
    const TTndString<char>& alias = Text(Member(*player, "alias"));
    if (alias.empty()) continue;
    ParsePlayerStats(*player, false, table[alias]);
    aliases.push_back(alias);
  }
  if (aliases.empty()) return;
  CTndVariant update(TndVariantMap{});
  update.SetKey("tid", UInt64Value(tableId));
  update.SetKey("aliases", AliasArray(aliases));
  Post(VRM_TNDPOKERLIB_HUD_STATS_UPDATED, update);
}

void CTndPokerTableHUDService::OnLevel2Stats(const CTndVariant& payLoad) {
  const uint64_t tableId = Member(payLoad, "tid").ToUInt64();
  const TTndString<char>& alias = Text(Member(payLoad, "alias"));
  if (tableId == 0 || alias.empty()) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  ParsePlayerStats(payLoad, true, m_tableStats[tableId][alias]);
  CTndVariant update(TndVariantMap{});
  update.SetKey("tid", UInt64Value(tableId));
  update.SetKey("aliases", AliasArray({alias}));
  Post(VRM_TNDPOKERLIB_HUD_STATS_UPDATED, update);
}

void CTndPokerTableHUDService::OnNotes(const CTndVariant& payLoad) {
  if (!payLoad.HasKey("notes")) return;
  std::vector<TTndString<char>> aliases;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const TndVariantPtr& entry : Elements(Member(payLoad, "notes"))) {
    if (!entry || !entry->HasKey("alias")) continue;
    const TTndString<char> alias = Member(*entry, "alias").ToString();
    m_notes[alias] = SHUDPlayerNote{Text(Member(*entry, "note")), ReadTag(Member(*entry, "tag"))};
    aliases.push_back(alias);
  }
  if (aliases.empty()) return;
  CTndVariant update(TndVariantMap{});
  update.SetKey("aliases", AliasArray(aliases));
  Post(VRM_TNDPOKERLIB_HUD_NOTES_UPDATED, update);
}

void CTndPokerTableHUDService::OnSetNoteReply(const CTndVariant& payLoad) {
  if (!payLoad.HasKey("alias")) return;
  const TTndString<char> alias = Member(payLoad, "alias").ToString();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_notes[alias] = SHUDPlayerNote{Text(Member(payLoad, "note")), ReadTag(Member(payLoad, "tag"))};
  CTndVariant update(TndVariantMap{});
  update.SetKey("aliases", AliasArray({alias}));
  Post(VRM_TNDPOKERLIB_HUD_NOTES_UPDATED, update);
}

void CTndPokerTableHUDService::ResubscribeTables() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_address.empty()) return;
  for (const auto& [tableId, players] : m_tableStats) {
    if (players.empty()) continue;
    std::vector<TTndString<char>> aliases;
    for (const auto& entry : players) aliases.push_back(entry.first);
    TndSendSubscribeToTable(tableId, AliasArray(aliases), "");
  }
}

void CTndPokerTableHUDService::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, data);
}

}  // namespace tndpokerlib
