#include "tndpokerlib/services/poker_table_chat_service.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/defparser/def_parser_exception.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/content_path.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace tndpokerlib {

using namespace TndRecord;
using Text = TTndString<char>;

namespace {

constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;
constexpr int32_t kMinDefFilenameLength = 10;

// The integer rule, with `fallback` for values it cannot read.
int32_t IntOr(const CTndVariant* value, int32_t fallback) {
  return value != nullptr && IsConvertible(*value) ? value->ToInt32() : fallback;
}

bool BoolOr(const CTndVariant* value, bool fallback) { return value != nullptr ? value->ToBool() : fallback; }

// The section key of an asset: its category when positive, its type when
// the category is negative; 0 (no section) for category 0.
int32_t SectionKey(const STableChatAsset& asset) {
  if (asset.category > 0) return asset.category;
  return asset.category < 0 ? asset.type : 0;
}

bool ListHoldsText(const CTndVariant& list, const std::vector<TndVariantPtr>& tags) {
  for (const TndVariantPtr& element : Elements(list)) {
    if (element == nullptr || element->GetType() != CTndVariant::TYPE_STRING) continue;
    for (const TndVariantPtr& tag : tags)
      if (tag != nullptr && tag->GetType() == CTndVariant::TYPE_STRING &&
          tag->GetStringRef() == element->GetStringRef())
        return true;
  }
  return false;
}

bool TextKeyDiffers(const CTndVariant& filter, const char* key, const Text& actual) {
  const CTndVariant* wanted = MemberPointer(filter, key);
  return wanted != nullptr && TndRecord::Text(*wanted) != actual;
}

}  // namespace

CTndPokerTableChatService::CTndPokerTableChatService(const STndClientServicesContext& context) : m_context(context) {}

CTndPokerTableChatService::~CTndPokerTableChatService() {
  // First: a server message being handled on the hub's thread ends before the members go.
  m_serverRoutes.reset();
  Stop();
  m_expiryCall.Stop();
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  m_loader.reset();
}

bool CTndPokerTableChatService::Init(const CTndVariant& configuration) {
  {
    std::lock_guard<std::recursive_mutex> lock(*m_mutex);
    if (m_initialised || !InitLocked(configuration)) return false;
  }
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (m_serverRoutes) {
    m_serverRoutes->On(
        "emote", nullptr, [this](const STndRoutedServerMessage& message) { OnEmote(message); },
        kTndHandMessage | kTndPromoGameMessage, kTndTableChatMessage);
  }
  return true;
}

bool CTndPokerTableChatService::InitLocked(const CTndVariant& configuration) {
  ITndPokerLibService* manager = m_context.findService ? m_context.findService(kTablesManagerGuid) : nullptr;
  m_tablesManager = dynamic_cast<ITndPokerTablesManager*>(manager);
  if (m_tablesManager == nullptr) return false;
  if (ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr) {
    auto* appConfig = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
    if (appConfig == nullptr) return false;
    CTndVariant disabled;
    if (appConfig->GetValue("disableTableChatService", disabled) && disabled.ToBool()) return false;
    m_userSettings = FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid);
  }
  const CTndVariant* section = MemberPointer(configuration, kSectionKey);
  if (section == nullptr) return false;
  const Text defFilename = TndRecord::Text(Member(*section, "defFilename"));
  if (static_cast<int32_t>(defFilename.size()) < kMinDefFilenameLength) return false;
  Text extension = TndRecord::Text(Member(*section, "binaryDefFileExtension"));
  if (extension.empty()) extension = ".bin";
  if (extension[0] != '.') extension = "." + extension;
  Text path;
  if (!TndResolveContentPath(defFilename + extension, path)) return false;
  CTndObject record;
  try {
    tnddefparser::CTndDefinitionParser2 parser(path);
    if (!parser.LoadBinary(record)) return false;
  } catch (const tnddefparser::CTndDefParserException&) {
    return false;
  }
  ReadSettings(*section);
  if (!LoadContent(CTndVariant(record.GetEntries()))) {
    ResetContent();
    return false;
  }
  m_initialised = true;
  return true;
}

void CTndPokerTableChatService::ReadSettings(const CTndVariant& section) {
  m_itemVisibilityTime = IntOr(MemberPointer(section, "itemVisibilityTime"), 5);
  if (m_itemVisibilityTime < 1) m_itemVisibilityTime = 5;
  m_maxItemsToRequest = IntOr(MemberPointer(section, "maxItemsToRequest"), 5);
  if (m_maxItemsToRequest < 1) m_maxItemsToRequest = 5;
  m_intervalForItemNextRequest = IntOr(MemberPointer(section, "intervalForItemNextRequest"), 60);
  if (!IsConvertible(Member(section, "intervalForItemNextRequest")) &&
      MemberPointer(section, "intervalForItemNextRequest"))
    m_intervalForItemNextRequest = 20;
  if (m_intervalForItemNextRequest < 20) m_intervalForItemNextRequest = 20;
  m_assetsGroupName = TndRecord::Text(Member(section, "assetsManagerGroupName"));
  m_textures.DeepCopyFrom(Member(section, "textures"));
  if (const Text key = TndRecord::Text(Member(section, "serviceSettingsKeyTableChatAvailability")); !key.empty())
    m_availabilityKey = key;
  if (const Text key = TndRecord::Text(Member(section, "serviceSettingsKeyRecentGroupData")); !key.empty())
    m_recentKey = key;
  m_packedAnimationsPath = TndRecord::Text(Member(section, "defaultPackedAnimationsPath"));
  if (!m_packedAnimationsPath.empty() && m_packedAnimationsPath.back() != '/') m_packedAnimationsPath += "/";
}

bool CTndPokerTableChatService::LoadContent(const CTndVariant& definition) {
  m_definition.DeepCopyFrom(definition);
  const CTndVariant& groups = Member(m_definition, "defPokerTableChatGroups");
  const CTndVariant& assets = Member(m_definition, "defPokerTableChatAssets");
  if (Elements(groups).empty() || Elements(assets).empty()) return false;
  std::vector<const STableChatAsset*> all;
  std::vector<const STableChatAsset*> fresh;
  LoadAssets(assets, all, fresh);
  LoadGroups(groups, MemberPointer(m_definition, "defPokerTableChatAssetsAssignmentInGroups"), all, fresh);
  if (m_groups.empty()) return false;
  std::stable_sort(m_groups.begin(), m_groups.end(), [](const STableChatGroup& a, const STableChatGroup& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
  });
  m_recentGroup = nullptr;
  for (const STableChatGroup& group : m_groups)
    if (m_recentGroupId > 0 && group.id == m_recentGroupId) m_recentGroup = &group;
  if (m_recentGroup == nullptr) m_recentGroupId = 0;
  return true;
}

void CTndPokerTableChatService::LoadAssets(const CTndVariant& entries, std::vector<const STableChatAsset*>& all,
                                           std::vector<const STableChatAsset*>& fresh) {
  for (const TndVariantPtr& entry : Elements(entries)) {
    if (entry == nullptr || !IsMap(*entry)) continue;
    const CTndVariant* id = MemberPointer(*entry, "id");
    const CTndVariant* type = MemberPointer(*entry, "type");
    if (id == nullptr || !IsConvertible(*id) || type == nullptr || !IsConvertible(*type)) continue;
    STableChatAsset asset;
    asset.id = id->ToInt32();
    asset.type = type->ToInt32();
    if (m_assets.count(asset.id) != 0 || (asset.type != 2 && asset.type != 3)) continue;
    asset.resourceId = TndRecord::Text(Member(*entry, "resourceId"));
    if (asset.resourceId.empty()) continue;
    if (asset.type == 3) {
      const Text file = TndRecord::Text(Member(*entry, "file"));
      if (file.empty() || !TndResolveContentPath(m_packedAnimationsPath + file, asset.path)) continue;
      asset.repeat = IntOr(MemberPointer(*entry, "repeat"), 0);
      asset.keepVisible = BoolOr(MemberPointer(*entry, "keepVisible"), false);
    }
    asset.category = IntOr(MemberPointer(*entry, "category"), -1);
    asset.isNew = BoolOr(MemberPointer(*entry, "new"), false);
    const STableChatAsset* stored = &(m_assets[asset.id] = std::move(asset));
    all.push_back(stored);
    if (stored->isNew) fresh.push_back(stored);
  }
}

void CTndPokerTableChatService::LoadGroups(const CTndVariant& entries, const CTndVariant* assignment,
                                           std::vector<const STableChatAsset*>& all,
                                           std::vector<const STableChatAsset*>& fresh) {
  int32_t position = -1;
  for (const TndVariantPtr& entry : Elements(entries)) {
    ++position;
    if (entry == nullptr || !IsMap(*entry)) continue;
    const CTndVariant* id = MemberPointer(*entry, "id");
    if (id == nullptr || !IsConvertible(*id) || id->ToInt32() < 1) continue;
    STableChatGroup group;
    group.id = id->ToInt32();
    group.order = position;
    group.name = TndRecord::Text(Member(*entry, "name"));
    group.nameLangId = TndRecord::Text(Member(*entry, "nameLangId"));
    group.priority = IntOr(MemberPointer(*entry, "priority"), 0);
    const CTndVariant& maxItems = Member(*entry, "maxItems");
    if (IsArray(maxItems)) {
      for (const TndVariantPtr& limit : maxItems.GetVector()) group.maxItemsPerKey.push_back(IntOr(limit.get(), 0));
    } else {
      group.maxItems = IntOr(&maxItems, 0);
    }
    const CTndVariant& filter = Member(*entry, "tableFilter");
    for (const TndVariantPtr& kind : Elements(Member(filter, "types"))) {
      const int32_t value = IntOr(kind.get(), -1);
      if (value >= 0 && value <= 3) group.types.push_back(value);
    }
    if (!group.types.empty())
      for (const TndVariantPtr& each : Elements(Member(filter, "filters")))
        group.filters.push_back(each != nullptr ? std::make_shared<CTndVariant>(CTndVariant().DeepCopyFrom(*each))
                                                : std::make_shared<CTndVariant>());
    const int32_t fillType = IntOr(MemberPointer(*entry, "fillType"), 0);
    const bool notEmpty = BoolOr(MemberPointer(*entry, "notEmpty"), false);
    std::vector<const STableChatAsset*> list;
    if (fillType == 1 || fillType == 3) {
      list = std::move(fillType == 1 ? all : fresh);
      (fillType == 1 ? all : fresh).clear();
      if (notEmpty && list.empty()) continue;
    } else if (fillType == 2) {
      m_recentGroupId = group.id;
    } else {
      const CTndVariant* ids =
          assignment != nullptr ? MemberPointer(*assignment, std::to_string(group.id).c_str()) : nullptr;
      for (const TndVariantPtr& assetId : ids != nullptr ? Elements(*ids) : TndVariantVector{}) {
        auto asset = m_assets.find(IntOr(assetId.get(), 0));
        if (asset == m_assets.end()) continue;
        asset->second.groupIds.push_back(group.id);
        list.push_back(&asset->second);
      }
      if (list.empty()) continue;
    }
    if (fillType != 2) TrimGroupAssets(group, list);
    for (const STableChatAsset* asset : list) group.assetIds.push_back(asset->id);
    m_lists[group.id] = std::move(list);
    m_groups.push_back(std::move(group));
  }
}

void CTndPokerTableChatService::ResetContent() {
  m_groups.clear();
  m_assets.clear();
  m_lists.clear();
  m_definition = CTndVariant();
  m_recentGroup = nullptr;
  m_recentGroupId = 0;
}

void CTndPokerTableChatService::Shutdown() {
  m_serverRoutes.reset();
  Stop();
  m_expiryCall.Stop();
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  m_loader.reset();
  m_initialised = false;
  ResetContent();
  m_userSettings = nullptr;
  m_textures = CTndVariant();
  m_tablesManager = nullptr;
  m_assetsGroupName.clear();
  m_itemVisibilityTime = 5;
  m_maxItemsToRequest = 5;
  m_intervalForItemNextRequest = 60;
}

bool CTndPokerTableChatService::GetGroupsForTable(int32_t tableKind, uint64_t tableId,
                                                  std::vector<STableChatGroup>& out) {
  STableRecord record;
  for (const STableChatGroup& group : m_groups) {
    if (!group.types.empty()) {
      const auto kind = std::find(group.types.begin(), group.types.end(), tableKind);
      if (kind == group.types.end()) continue;
      const size_t index = static_cast<size_t>(kind - group.types.begin());
      const CTndVariant* filter = index < group.filters.size() ? group.filters[index].get() : nullptr;
      const bool decides =
          tableId != 0 && filter != nullptr && (IsArray(*filter) || IsMap(*filter)) && filter->Count() > 0;
      if (decides && !PassesTableFilter(tableKind, tableId, *filter, record)) continue;
    }
    out.push_back(group);
  }
  return true;
}

// The table's record is read once per query, on the first filter that needs it.
void CTndPokerTableChatService::ReadTableRecord(int32_t tableKind, uint64_t tableId, STableRecord& record) {
  record.read = true;
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  if (tableKind == 0) {
    auto* cashGames = FindTable<ITndPokerDBCashGamesTable>(store, kCashGamesTableGuid);
    record.found = cashGames != nullptr && cashGames->GetCashGame(static_cast<uint32_t>(tableId), record.cashGame);
  } else if (tableKind == 1) {
    auto* tournaments = FindTable<ITndPokerDBTournamentsDataTable>(store, kTournamentsDataTableGuid);
    CTndVariant tournament;
    record.found = tournaments != nullptr && tournaments->GetTournament(tableId, tournament);
    const CTndVariant* tags = record.found ? MemberPointer(tournament, "tags") : nullptr;
    record.found = tags != nullptr;
    if (record.found) record.tags = Elements(*tags);
  } else if (tableKind == 2 || tableKind == 3) {
    auto* queues = FindTable<ITndPokerDBSNGQueuesTable>(store, kSngQueuesTableGuid);
    TndSngQueueRecordPtr queue = queues != nullptr ? queues->GetQueue(static_cast<uint32_t>(tableId)) : nullptr;
    record.found = queue != nullptr;
    if (record.found) record.tags = queue->GetTournamentTags();
  }
}

bool CTndPokerTableChatService::PassesTableFilter(int32_t tableKind, uint64_t tableId, const CTndVariant& filter,
                                                  STableRecord& record) {
  if (tableKind < 0 || tableKind > 3) return true;
  if (!record.read) ReadTableRecord(tableKind, tableId, record);
  // A record that cannot be read shows the group.
  if (!record.found) return true;
  if (tableKind != 0) return MatchTableTags(&filter, record.tags);
  if (TextKeyDiffers(filter, "game", record.cashGame.game) || TextKeyDiffers(filter, "type", record.cashGame.type) ||
      TextKeyDiffers(filter, "variant", record.cashGame.variant))
    return false;
  const CTndVariant* flags = MemberPointer(filter, "flags");
  const uint32_t wanted = flags != nullptr && flags->IsNumber() ? static_cast<uint32_t>(flags->ToInt64()) : 0;
  return wanted == 0 || (wanted & record.cashGame.flags) != 0;
}

bool CTndPokerTableChatService::MatchTableTags(const CTndVariant* filter, const std::vector<TndVariantPtr>& tableTags) {
  if (filter == nullptr) return true;
  const CTndVariant& consist = Member(*filter, "tagsConsist");
  if (!Elements(consist).empty() && !ListHoldsText(consist, tableTags)) return false;
  return !ListHoldsText(Member(*filter, "tagsExcluded"), tableTags);
}

void CTndPokerTableChatService::TrimGroupAssets(const STableChatGroup& group,
                                                std::vector<const STableChatAsset*>& assets) {
  if (group.maxItems > 0) {
    if (assets.size() > static_cast<size_t>(group.maxItems)) assets.resize(static_cast<size_t>(group.maxItems));
    return;
  }
  if (group.maxItemsPerKey.empty()) return;
  std::vector<int32_t> remaining = group.maxItemsPerKey;
  std::vector<const STableChatAsset*> kept;
  for (const STableChatAsset* asset : assets) {
    const int32_t key = asset->category > 0 ? asset->category : (asset->type > 0 ? asset->type : 0);
    if (key > 0 && static_cast<size_t>(key) <= remaining.size()) {
      int32_t& left = remaining[static_cast<size_t>(key - 1)];
      if (left <= 0) continue;
      --left;
    }
    kept.push_back(asset);
  }
  assets = std::move(kept);
}

int32_t CTndPokerTableChatService::GetGroupAssetCount(int32_t groupId) {
  std::unique_lock<std::recursive_mutex> lock(*m_mutex, std::defer_lock);
  if (groupId == m_recentGroupId) lock.lock();
  auto list = m_lists.find(groupId);
  return list == m_lists.end() ? 0 : static_cast<int32_t>(list->second.size());
}

bool CTndPokerTableChatService::GetGroupAssets(int32_t groupId, int32_t sectionKey,
                                               std::vector<const STableChatAsset*>& out) {
  std::unique_lock<std::recursive_mutex> lock(*m_mutex, std::defer_lock);
  if (groupId == m_recentGroupId) lock.lock();
  auto list = m_lists.find(groupId);
  if (list == m_lists.end()) return false;
  for (const STableChatAsset* asset : list->second)
    if (asset->category != 0 && SectionKey(*asset) == sectionKey) out.push_back(asset);
  return true;
}

bool CTndPokerTableChatService::GetAsset(int32_t assetId, STableChatAsset& out) {
  if (assetId <= 0) return false;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  auto asset = m_assets.find(assetId);
  if (asset == m_assets.end()) return false;
  out = asset->second;
  return true;
}

bool CTndPokerTableChatService::Start() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_initialised) return false;
  if (m_userSettings != nullptr) {
    CTndVariant value;
    if (m_userSettings->GetValue(m_availabilityKey.c_str(), value)) m_available = value.ToBool();
    CTndVariant recent;
    if (m_recentGroup != nullptr && m_userSettings->GetValue(m_recentKey.c_str(), recent) && !Elements(recent).empty())
      m_lists[m_recentGroupId] = RecentListFrom(recent);
  }
  if (m_available) LoadTextures();
  m_started = true;
  return true;
}

std::vector<const STableChatAsset*> CTndPokerTableChatService::RecentListFrom(const CTndVariant& ids) {
  std::vector<const STableChatAsset*> list;
  for (const TndVariantPtr& id : Elements(ids)) {
    auto asset = m_assets.find(IntOr(id.get(), 0));
    if (asset != m_assets.end()) list.push_back(&asset->second);
  }
  TrimGroupAssets(*m_recentGroup, list);
  return list;
}

bool CTndPokerTableChatService::Stop() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!m_started) return false;
  m_expiryCall.Stop();
  m_tables.clear();
  if (m_recentGroup != nullptr) m_lists[m_recentGroupId].clear();
  if (!m_available && !m_assetsGroupName.empty()) {
    if (auto* assets = libvint::TndFindAssetsManager()) assets->RemoveGroupResourcesByName(m_assetsGroupName, true);
  }
  m_started = false;
  m_available = true;
  return true;
}

bool CTndPokerTableChatService::IsActive() { return m_started && m_available; }

int32_t CTndPokerTableChatService::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_started || sender != nullptr) return -1;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (id == kAssetsLoaded || id == kAssetsCanceled) {
    if (m_loader == nullptr || Resolved(data).ToInt64() != m_loader->GetRequestId()) return -1;
    m_loader.reset();
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
    const CTndVariant* available = MemberPointer(data, m_availabilityKey.c_str());
    if (available != nullptr && available->ToBool() != m_available) {
      m_available = available->ToBool();
      Post(VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED, CTndVariant(m_available.load()));
      if (m_available) LoadTextures();
    }
    const CTndVariant* recent = MemberPointer(data, m_recentKey.c_str());
    if (recent != nullptr && !Elements(*recent).empty() && m_recentGroup != nullptr && m_lists[m_recentGroupId].empty())
      m_lists[m_recentGroupId] = RecentListFrom(*recent);
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_TABLE_LEFT) m_tables.erase(TndRecord::Text(Member(data, "instance")));
  return -1;
}

void CTndPokerTableChatService::OnEmote(const STndRoutedServerMessage& message) {
  if (!m_started) return;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (!IsActive()) return;
  const CTndVariant* instance = MemberPointer(Member(message.body, "payLoad"), "instance");
  if (instance == nullptr || IsTableMuted(TndRecord::Text(*instance)) || m_tablesManager == nullptr) return;
  if (std::shared_ptr<ITndPokerTable> table = m_tablesManager->GetTableByInstance(TndRecord::Text(*instance)))
    table->QueueServerMessage(CTndObject(&message.body.GetMap()));
}

bool CTndPokerTableChatService::IsTableMuted(const TTndString<char>& instance) {
  if (!IsActive() || instance.empty()) return true;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  auto state = m_tables.find(instance);
  return state != m_tables.end() && state->second.muted;
}

void CTndPokerTableChatService::SetTableMuted(const TTndString<char>& instance, bool mute) {
  if (!IsActive() || instance.empty()) return;
  bool changed = false;
  {
    std::lock_guard<std::recursive_mutex> lock(*m_mutex);
    auto state = m_tables.find(instance);
    if (state == m_tables.end()) {
      if (mute) m_tables[instance].muted = changed = true;
    } else if (state->second.muted != mute) {
      state->second.muted = mute;
      changed = true;
    }
  }
  if (!changed) return;
  CTndVariant data(TndVariantMap{});
  data.SetKey("instance", instance);
  data.SetKey("mute", mute);
  Post(VRM_TNDPOKERLIB_TABLE_CHAT_MUTE_CHANGED, data);
}

std::pair<int32_t, int32_t> CTndPokerTableChatService::GetRequestCount(const TTndString<char>& instance) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  auto state = m_tables.find(instance);
  const int32_t pending = state == m_tables.end() ? 0 : static_cast<int32_t>(state->second.pendingExpiries.size());
  return {pending, m_maxItemsToRequest};
}

int64_t CTndPokerTableChatService::GetNextRequestExpiry(const TTndString<char>& instance) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  auto state = m_tables.find(instance);
  if (state == m_tables.end() || state->second.pendingExpiries.empty()) return 0;
  return state->second.pendingExpiries.front();
}

bool CTndPokerTableChatService::SendEmote(uint64_t tableId, const TTndString<char>& instance,
                                          const TTndString<char>& tableAddress, int32_t assetId) {
  if (!IsActive() || instance.empty() || assetId < 0 || tableId == 0 || tableAddress.empty()) return false;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  auto asset = m_assets.find(assetId);
  if (assetId > 0 && asset == m_assets.end()) return false;
  const int64_t now = Now();
  int64_t base = now;
  auto found = m_tables.find(instance);
  if (found == m_tables.end()) {
    found = m_tables.emplace(instance, STableChatTableState()).first;
  } else if (found->second.muted) {
    return false;
  } else if (assetId > 0) {
    const STableChatTableState& state = found->second;
    if (static_cast<int64_t>(state.pendingExpiries.size()) + 1 > m_maxItemsToRequest) return false;
    if (!state.pendingExpiries.empty()) {
      if (state.lastRequestTime + m_itemVisibilityTime >= now) return false;
      base = state.pendingExpiries.back();
    }
  }
  if (!m_context.sendEmote || !m_context.sendEmote(tableId, instance, tableAddress, assetId, m_itemVisibilityTime))
    return false;
  if (assetId == 0) return true;
  found->second.pendingExpiries.push_back(base + m_intervalForItemNextRequest);
  found->second.lastRequestTime = now;
  ProcessRequestExpiries();
  NotifyRequestCount(instance, static_cast<int32_t>(m_tables[instance].pendingExpiries.size()));
  AddToRecentGroup(&asset->second);
  return true;
}

void CTndPokerTableChatService::ProcessRequestExpiries() {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (m_expiryCall.IsArmed()) return;
  const int64_t now = Now();
  int64_t earliest = 0;
  for (auto& [instance, state] : m_tables) {
    size_t removed = 0;
    while (!state.pendingExpiries.empty() && state.pendingExpiries.front() <= now) {
      state.pendingExpiries.pop_front();
      ++removed;
    }
    if (removed > 0) NotifyRequestCount(instance, static_cast<int32_t>(state.pendingExpiries.size()));
    if (!state.pendingExpiries.empty() && (earliest == 0 || state.pendingExpiries.front() < earliest))
      earliest = state.pendingExpiries.front();
  }
  if (earliest == 0) return;
  libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
  m_expiryCall.Arm(juggler, CTndGuardedDelayedCall::DelayUntilMs(earliest, now), [this] { ProcessRequestExpiries(); });
}

void CTndPokerTableChatService::NotifyRequestCount(const TTndString<char>& instance, int32_t count) {
  if (!IsActive() || instance.empty()) return;
  CTndVariant data(TndVariantMap{});
  data.SetKey("instance", instance);
  data.SetKey("requested", count);
  data.SetKey("max", m_maxItemsToRequest);
  Post(VRM_TNDPOKERLIB_TABLE_CHAT_REQUEST_COUNT_CHANGED, data);
}

void CTndPokerTableChatService::AddToRecentGroup(const STableChatAsset* asset) {
  if (m_recentGroup == nullptr || asset == nullptr) return;
  CTndVariant ids;
  {
    std::lock_guard<std::recursive_mutex> lock(*m_mutex);
    std::vector<const STableChatAsset*>& list = m_lists[m_recentGroupId];
    if (!list.empty() && list.front() == asset) return;
    list.erase(std::remove(list.begin(), list.end(), asset), list.end());
    list.insert(list.begin(), asset);
    TrimGroupAssets(*m_recentGroup, list);
    ids.SetType(CTndVariant::TYPE_VECTOR, true);
    for (const STableChatAsset* each : list) ids.PushBack(each->id);
    Post(VRM_TNDPOKERLIB_TABLE_CHAT_RECENT_CHANGED, CTndVariant());
  }
  if (m_userSettings != nullptr) m_userSettings->SetValue(m_recentKey.c_str(), ids);
}

void CTndPokerTableChatService::LoadTextures() {
  const TndVariantVector& textures = Elements(m_textures);
  if (textures.empty() || textures.front() == nullptr || m_loader != nullptr) return;
  const Text id = TndRecord::Text(Member(*textures.front(), "id"));
  if (id.empty()) return;
  auto* assets = libvint::TndFindAssetsManager();
  if (assets == nullptr || assets->GetTextureAtlas(id) != nullptr || assets->GetTexture(id) != nullptr) return;
  m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
  m_loader->SetTextures(m_textures);
  m_loader->Start();
}

int64_t CTndPokerTableChatService::Now() const {
  return m_context.serverTimeSeconds ? m_context.serverTimeSeconds() : 0;
}

void CTndPokerTableChatService::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, data);
}

}  // namespace tndpokerlib
