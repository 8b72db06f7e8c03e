#include "tndpokerlib/data/poker_db_loyalty_fr_table.h"

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kNewLoyaltyProgramme = 2;

using TndRecord::MemberPointer;

template <typename TValue>
bool StoreIfChanged(std::atomic<TValue>& member, TValue value) {
  if (member == value) return false;
  member = value;
  return true;
}

}  // namespace

CTndPokerDBLoyaltyFrTable::CTndPokerDBLoyaltyFrTable(ITndPokerAppDB* store, const STndDataStoreContext& context,
                                                     std::function<bool()> sendGetNewLoyalty,
                                                     std::function<int64_t()> now)
    : m_store(store),
      m_context(context),
      m_send(std::move(sendGetNewLoyalty)),
      m_now(now ? std::move(now) : std::function<int64_t()>(TndGetServerTime)) {}

CTndPokerDBLoyaltyFrTable::~CTndPokerDBLoyaltyFrTable() {
  m_guard.Release();
  DropRefresh();
}

bool CTndPokerDBLoyaltyFrTable::IsEnabled() {
  ITndPokerTokenData* session = Session();
  if (session == nullptr) return m_enabled;
  m_enabled = session->GetLoyaltyProgramme() == kNewLoyaltyProgramme;
  return m_enabled;
}

bool CTndPokerDBLoyaltyFrTable::GetData(CTndVariant& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const int32_t type = m_data.GetType();
  if (!m_enabled || (type != CTndVariant::TYPE_VECTOR && type != CTndVariant::TYPE_MAP) || m_data.Count() == 0)
    return false;
  out.CopyFrom(m_data);
  return true;
}

void CTndPokerDBLoyaltyFrTable::Refresh(bool force) {
  ReadUpdateInterval();
  if (!IsEnabled()) return;
  const int64_t elapsed = m_now() - m_lastUpdateTime;
  if (elapsed < m_updateInterval && !force) {
    ScheduleRefresh();
    return;
  }
  SendNow();
}

void CTndPokerDBLoyaltyFrTable::Clear() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_data = CTndVariant();
  }
  m_firstReply = true;
  m_enabled = false;
  m_level = 0;
  m_levelRetained = 0;
  m_currentStep = -1;
  m_points = -1;
  m_paidPoints = -1;
  m_lastUpdateTime = 0;
  DropRefresh();
}

void CTndPokerDBLoyaltyFrTable::ApplyLoyalty(const CTndVariant& payload) {
  const bool first = m_firstReply;
  if (first) IsEnabled();
  if (!m_enabled) {
    m_firstReply = false;
    return;
  }
  bool changed = false;
  if (const CTndVariant* level = MemberPointer(payload, "loyaltyLevel")) {
    const int32_t value = level->ToInt32();
    if (value != m_level) {
      if (!first) Post(VRM_TNDPOKERLIB_DB_LOYALTY_LEVEL_UPDATED, CTndVariant(value));
      m_level = value;
      changed = true;
    }
  }
  if (const CTndVariant* retained = MemberPointer(payload, "loyaltyLevelRetained"))
    changed |= StoreIfChanged(m_levelRetained, retained->ToInt32());
  if (const CTndVariant* step = MemberPointer(payload, "currentStep"))
    changed |= StoreIfChanged(m_currentStep, step->ToInt32());
  const CTndVariant* multiplier = MemberPointer(payload, "pointsValueMultiplier");
  const float factor = multiplier != nullptr ? multiplier->ToFloat() : 1.0f;
  if (const CTndVariant* points = MemberPointer(payload, "points")) {
    const float value = points->ToFloat() * factor;
    changed |= StoreIfChanged(m_points, TndClampToInteger<int64_t>(value));
  }
  if (const CTndVariant* paid = MemberPointer(payload, "paidPoints"))
    changed |= StoreIfChanged(m_paidPoints, paid->ToInt64());
  {
    // The profile view also shows the rewards, resets, yearly points and
    // multipliers, and refreshes only on the announcement.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    changed |= !m_data.Equals(payload);
    m_data.CopyFrom(payload);
  }
  if (changed) Post(VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED, CTndVariant());
  m_lastUpdateTime = m_now();
  DropRefresh();
  m_firstReply = false;
}

void CTndPokerDBLoyaltyFrTable::ScheduleRefresh() {
  std::lock_guard<std::mutex> lock(m_refreshMutex);
  if (m_refresh != nullptr) return;
  libvint::IJuggler* juggler = m_context.mainJuggler ? m_context.mainJuggler() : nullptr;
  if (juggler == nullptr) return;
  const int64_t interval = m_updateInterval;
  const int64_t elapsed = m_now() - m_lastUpdateTime;
  const int64_t delaySeconds = interval < elapsed ? interval : interval - elapsed;
  m_refresh =
      juggler->DelayCall(m_guard.Bind([](CTndPokerDBLoyaltyFrTable* table, const CTndVariant&) { table->SendNow(); }),
                         delaySeconds * 1000, CTndVariant());
}

void CTndPokerDBLoyaltyFrTable::SendNow() {
  DropRefresh();
  m_lastUpdateTime = m_now();
  if (m_send) m_send();
}

void CTndPokerDBLoyaltyFrTable::DropRefresh() {
  std::shared_ptr<libvint::IAnimateable> dropped;
  std::lock_guard<std::mutex> lock(m_refreshMutex);
  dropped.swap(m_refresh);
}

// A negative interval would re-arm the deferred request at once forever.
void CTndPokerDBLoyaltyFrTable::ReadUpdateInterval() {
  if (m_intervalRead.exchange(true)) return;
  auto* config = FindTable<ITndCommonDBAppConfigTable>(m_store, kAppConfigTableGuid);
  CTndVariant value;
  if (config == nullptr || !config->GetValue("loyaltyUpdateInterval", value)) return;
  const int32_t interval = value.ToInt32();
  m_updateInterval = interval < 0 ? kDefaultUpdateInterval : interval;
}

ITndPokerTokenData* CTndPokerDBLoyaltyFrTable::Session() {
  if (m_session == nullptr) m_session = FindTable<ITndPokerTokenData>(m_store, kPokerTokenDataTableGuid);
  return m_session;
}

void CTndPokerDBLoyaltyFrTable::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, data);
}

void CTndPokerDBLoyaltyFrTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("getnewloyalty", nullptr, [this](const STndServerMessage& m) { ApplyLoyalty(m.payload); });
}

}  // namespace tndpokerlib
