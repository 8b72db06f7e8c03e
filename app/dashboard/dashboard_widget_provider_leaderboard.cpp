#include "app/dashboard/dashboard_widget_provider_leaderboard.h"

#include <algorithm>
#include <string>
#include <utility>

#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"

CDashboardWidgetProviderLeaderboard::CDashboardWidgetProviderLeaderboard(STndDashboardContext context)
    : CDashboardWidgetProviderPromotionsBase(std::move(context)) {
  SetDefaultMaxRecords(3);
  m_leaderboards =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBLeaderboardsTable>(Store(), tndpokerlib::kLeaderboardsTableGuid);
  if (Context().findService) {
    m_promotionsHub = dynamic_cast<tndpokerlib::IPromotionsHelperService*>(
        Context().findService(tndpokerlib::kPromotionsHelperServiceGuid));
  }
}

bool CDashboardWidgetProviderLeaderboard::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderLeaderboardInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderLeaderboard*>(this);
    return true;
  }
  return CDashboardWidgetProviderPromotionsBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderLeaderboard::OnStart() {
  if (m_leaderboards == nullptr || GetMaxRecords() < 1) return false;
  m_leaderboards->SubscribeListUpdates(kSubscriberName);
  return true;
}

void CDashboardWidgetProviderLeaderboard::OnStop() {
  if (m_leaderboards != nullptr) m_leaderboards->UnsubscribeListUpdates(kSubscriberName);
  m_subscribed = false;
  m_hasData = false;
}

int32_t CDashboardWidgetProviderLeaderboard::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!IsActive() || id != tndpokerlib::VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED) return -1;
  Refresh();
  if (!m_hasData) {
    m_hasData = true;
    NotifyReady();
  }
  return -1;
}

void CDashboardWidgetProviderLeaderboard::OnDashboardViewShown() {
  // Held until the next update, which ends it in Refresh.
  if (!m_subscribed && m_leaderboards != nullptr) m_leaderboards->SubscribeListUpdates(kSubscriberName);
}

void CDashboardWidgetProviderLeaderboard::OnWidgetShown() {
  if (m_subscribed || m_leaderboards == nullptr) return;
  m_subscribed = true;
  m_leaderboards->SubscribeListUpdates(kSubscriberName);
  Refresh();
}

void CDashboardWidgetProviderLeaderboard::OnWidgetHidden() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (m_leaderboards != nullptr) m_leaderboards->UnsubscribeListUpdates(kSubscriberName);
}

int32_t CDashboardWidgetProviderLeaderboard::OptInState(const TTndString<char>& category) const {
  if (m_promotionsHub == nullptr || !m_promotionsHub->AreOptInsKnown()) return 0;
  return m_promotionsHub->GetOptInState(category);
}

void CDashboardWidgetProviderLeaderboard::Refresh() {
  if (m_leaderboards == nullptr) return;
  const std::vector<tndpokerlib::STndPokerDBLeaderboardRecord> list = m_leaderboards->GetLeaderboards(-1);
  std::vector<SDashboardLeaderboardEntry> entries;
  bool optInPossible = false;
  for (const auto& board : list) {
    const int32_t state = OptInState(board.optInCategory);
    if (state == 0 && board.position >= 0) entries.push_back({board.id, board.name, "", board.position + 1});
    if (state == 1) optInPossible = true;
  }
  if (entries.empty() && optInPossible) {
    for (const auto& board : list) {
      if (OptInState(board.optInCategory) != 1) continue;
      entries.push_back({board.id, board.name, board.optInCategory, board.position >= 0 ? board.position + 1 : 0});
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
  if (entries.size() > static_cast<size_t>(GetMaxRecords())) entries.resize(static_cast<size_t>(GetMaxRecords()));
  {
    const std::lock_guard lock(m_entriesMutex);
    m_entries = std::move(entries);
  }
  NotifyDataChanged();
  if (!m_subscribed) m_leaderboards->UnsubscribeListUpdates(kSubscriberName);
}

bool CDashboardWidgetProviderLeaderboard::IsVisible() {
  if (!IsActive() || m_leaderboards == nullptr) return false;
  const std::lock_guard lock(m_entriesMutex);
  for (const SDashboardLeaderboardEntry& entry : m_entries) {
    tndpokerlib::STndPokerDBLeaderboardRecord board;
    if (m_leaderboards->GetLeaderboard(entry.id, board) && board.size >= entry.rank) return true;
  }
  return false;
}

bool CDashboardWidgetProviderLeaderboard::CanOptIn() {
  TTndString<char> category;
  {
    const std::lock_guard lock(m_entriesMutex);
    if (m_entries.empty()) return false;
    category = m_entries.front().optInCategory;
  }
  return m_promotionsHub != nullptr && m_promotionsHub->AreOptInsKnown() &&
         m_promotionsHub->GetOptInState(category) == 1;
}

bool CDashboardWidgetProviderLeaderboard::GetEntries(std::vector<SDashboardLeaderboardEntry>& out) {
  if (!IsVisible() || !IsReady()) return false;
  const std::lock_guard lock(m_entriesMutex);
  out = m_entries;
  return true;
}
