#include "tndpokerlib/data/poker_db_game_lab_data_table.h"

#include <algorithm>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

struct SCategory {
  int32_t category;
  int32_t subcategory;
  const char* name;
};

// A subcategory of -1 names every subcategory of its category.
constexpr SCategory kCategories[] = {
    {1, 0, "schoolCashTexas"}, {1, 1, "schoolTriDora"}, {2, -1, "achievements"}, {3, -1, "hallOfFame"},
    {4, -1, "triDoraStats"},   {5, -1, "mttStats"},     {6, -1, "lumora20"},
};

using TndRecord::MemberPointer;

}  // namespace

CTndPokerDBGameLabDataTable::CTndPokerDBGameLabDataTable(ITndPokerAppDB* store, const STndDataStoreContext& context,
                                                         TSendAvailableData sendAvailableData, TSendData sendData,
                                                         std::function<int64_t()> now)
    : m_store(store),
      m_context(context),
      m_sendAvailableData(std::move(sendAvailableData)),
      m_sendData(std::move(sendData)),
      m_now(now ? std::move(now) : std::function<int64_t()>(TndGetServerTime)) {}

CTndPokerDBGameLabDataTable::~CTndPokerDBGameLabDataTable() {
  m_guard.Release();
  DropRefresh();
}

TndVariantPtr CTndPokerDBGameLabDataTable::GetData(int32_t category, int32_t subcategory, int32_t level) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_data.find(TKey(category, subcategory, level));
  if (found == m_data.end() || found->second == nullptr) return std::make_shared<CTndVariant>();
  return found->second;
}

void CTndPokerDBGameLabDataTable::RequestData(int32_t category, int32_t subcategory, int32_t level) {
  ReadUpdateInterval();
  const int32_t loyaltyLevel = m_loyaltyLevel;
  TKey key;
  if (level > 0 && (loyaltyLevel == 0 || level <= loyaltyLevel))
    key = TKey(category, subcategory, level);
  else if (category == 0 && subcategory == 0 && level == 0)
    key = TKey(0, 0, 0);
  else
    return;
  const int64_t now = m_now();
  bool throttled = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto found = m_requests.find(key);
    throttled = found != m_requests.end() && now - found->second.lastRequestTime < m_updateInterval;
    if (throttled) found->second.pending = true;
  }
  if (throttled) {
    ScheduleRefresh();
    return;
  }
  SendRequest(key);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_requests[key] = SRequest{now, false};
}

void CTndPokerDBGameLabDataTable::Clear() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_loyaltyLevel = 0;
    m_data.clear();
    m_requests.clear();
  }
  DropRefresh();
}

void CTndPokerDBGameLabDataTable::ApplyLabData(const CTndVariant& payload, const TTndString<char>& action) {
  if (payload.GetType() != CTndVariant::TYPE_MAP || action.empty()) return;
  if (action == "labgetavailabledata") {
    const CTndVariant* level = MemberPointer(payload, "loyaltyLevel");
    if (level == nullptr) return;
    const int32_t value = level->ToInt32();
    if (value == m_loyaltyLevel) return;
    m_loyaltyLevel = value;
    Post(VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, CTndVariant(value));
    return;
  }
  if (action != "labgetdata") return;
  const CTndVariant* level = MemberPointer(payload, "level");
  const CTndVariant* name = MemberPointer(payload, "dataCategory");
  if (level == nullptr || name == nullptr) return;
  int32_t category = 0;
  int32_t subcategory = 0;
  const TTndString<char> text = name->GetType() == CTndVariant::TYPE_STRING ? name->GetStringRef() : TTndString<char>();
  if (!ParseDataCategory(text, category, subcategory)) return;
  TndVariantPtr data;
  if (!payload.TryGetShared("data", data)) return;
  const int32_t levelValue = level->ToInt32();
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_data[TKey(category, subcategory, levelValue)] = std::move(data);
  }
  Post(VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED, CTndVariant());
}

bool CTndPokerDBGameLabDataTable::ParseDataCategory(const TTndString<char>& name, int32_t& category,
                                                    int32_t& subcategory) {
  category = 0;
  subcategory = 0;
  if (name.empty()) return false;
  for (const SCategory& entry : kCategories) {
    if (name != entry.name) continue;
    category = entry.category;
    subcategory = std::max(entry.subcategory, 0);
    return true;
  }
  return false;
}

bool CTndPokerDBGameLabDataTable::GetDataCategoryName(int32_t category, int32_t subcategory, TTndString<char>& name) {
  for (const SCategory& entry : kCategories) {
    if (entry.category != category || (entry.subcategory != -1 && entry.subcategory != subcategory)) continue;
    name = entry.name;
    break;
  }
  return !name.empty();
}

// Arms one refresh for the earliest pending key; m_mutex is never taken
// while m_refreshMutex is held.
void CTndPokerDBGameLabDataTable::ScheduleRefresh() {
  {
    std::lock_guard<std::mutex> lock(m_refreshMutex);
    if (m_refresh != nullptr) return;
  }
  int64_t earliest = std::numeric_limits<int64_t>::max();
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& [key, request] : m_requests)
      if (request.pending) earliest = std::min(earliest, request.lastRequestTime);
  }
  if (earliest == std::numeric_limits<int64_t>::max()) return;
  libvint::IJuggler* juggler = m_context.mainJuggler ? m_context.mainJuggler() : nullptr;
  if (juggler == nullptr) return;
  const int64_t delaySeconds = std::max<int64_t>(0, m_updateInterval - (m_now() - earliest));
  std::lock_guard<std::mutex> lock(m_refreshMutex);
  if (m_refresh != nullptr) return;
  m_refresh = juggler->DelayCall(
      m_guard.Bind([](CTndPokerDBGameLabDataTable* table, const CTndVariant&) { table->RunRefresh(); }),
      delaySeconds * 1000, CTndVariant());
}

void CTndPokerDBGameLabDataTable::RunRefresh() {
  DropRefresh();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const int64_t now = m_now();
  for (auto& [key, request] : m_requests) {
    if (!request.pending || now - request.lastRequestTime < m_updateInterval) continue;
    SendRequest(key);
    request.lastRequestTime = now;
    request.pending = false;
  }
  ScheduleRefresh();
}

void CTndPokerDBGameLabDataTable::SendRequest(const TKey& key) {
  const auto [category, subcategory, level] = key;
  if (category == 0 && subcategory == 0 && level == 0) {
    if (m_sendAvailableData) m_sendAvailableData();
    return;
  }
  TTndString<char> name;
  if (GetDataCategoryName(category, subcategory, name) && m_sendData) m_sendData(name, level);
}

void CTndPokerDBGameLabDataTable::DropRefresh() {
  std::shared_ptr<libvint::IAnimateable> dropped;
  std::lock_guard<std::mutex> lock(m_refreshMutex);
  dropped.swap(m_refresh);
}

// A negative interval would re-arm the refresh at once forever.
void CTndPokerDBGameLabDataTable::ReadUpdateInterval() {
  if (m_intervalRead.exchange(true)) return;
  auto* config = FindTable<ITndCommonDBAppConfigTable>(m_store, kAppConfigTableGuid);
  CTndVariant value;
  if (config == nullptr || !config->GetValue("gameLabUpdateInterval", value)) return;
  const int32_t interval = value.ToInt32();
  m_updateInterval = interval < 0 ? kDefaultUpdateInterval : interval;
}

void CTndPokerDBGameLabDataTable::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, data);
}

void CTndPokerDBGameLabDataTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  for (const char* reply : {"labgetdata", "labgetavailabledata"})
    routes.OnServerMessage(reply, "ok", [this](const STndServerMessage& m) { ApplyLabData(m.payload, m.tag); });
}

}  // namespace tndpokerlib
