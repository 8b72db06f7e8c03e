#include "tndpokerlib/promotions/providers/promotion_provider_leaderboards.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

std::vector<uint32_t> MessageIds(const CTndVariant& entry, const char* key) {
  std::vector<uint32_t> ids;
  for (const TndVariantPtr& element : ListMember(entry, key)) {
    const int32_t id = element != nullptr ? element->ToInt32() : 0;
    if (id > 0) ids.push_back(static_cast<uint32_t>(id));
  }
  return ids;
}

bool Holds(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

bool CPromotionProviderLeaderboards::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  m_subscribeMessageIds = MessageIds(entry, "subscribeUpdateListMessages");
  m_unsubscribeMessageIds = MessageIds(entry, "unsubscribeUpdateListMessages");
  m_hub = FindHub();
  m_leaderboards = FindTable<ITndPokerDBLeaderboardsTable>(Store(), kLeaderboardsTableGuid);
  m_promotionTable = m_leaderboards;
  return m_leaderboards != nullptr;
}

void CPromotionProviderLeaderboards::Shutdown() {
  CPromotionProviderBase::Shutdown();
  m_leaderboards = nullptr;
  m_promotionTable = nullptr;
}

int32_t CPromotionProviderLeaderboards::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (sender == nullptr && id != 0 && id == StatusMessageId()) RefreshActiveState();
  if (!IsActive() || m_leaderboards == nullptr) return -1;
  // From any sender: the views that want the lists post these themselves.
  if (Holds(m_subscribeMessageIds, id)) m_leaderboards->SubscribeListUpdates(kSubscriberKey);
  if (Holds(m_unsubscribeMessageIds, id)) m_leaderboards->UnsubscribeListUpdates(kSubscriberKey);
  return -1;
}

void CPromotionProviderLeaderboards::RefreshActiveState() {
  if (m_leaderboards == nullptr || Id().empty()) return;
  const bool running = m_leaderboards->HasRunningLeaderboards(-1);
  if (running == LastReportedActive()) return;
  SetLastReportedActive(running);
  UpdateEndTime();
  PostStateChanged(running);
}

void CPromotionProviderLeaderboards::UpdateEndTime() {
  const bool running = LastReportedActive() && m_leaderboards != nullptr;
  m_endTime = running ? static_cast<int64_t>(m_leaderboards->GetEndTime()) : 0;
}

bool CPromotionProviderLeaderboards::IsAvailable(const SPromotionTableFilter* filter) {
  if (!IsActive() || m_leaderboards == nullptr) return false;
  return m_leaderboards->HasRunningLeaderboards(filter != nullptr ? filter->gameType : -1);
}

SPromotionProgress CPromotionProviderLeaderboards::GetProgress() {
  return m_leaderboards != nullptr ? m_leaderboards->GetProgress() : SPromotionProgress{};
}

TTndString<char> CPromotionProviderLeaderboards::CategoryOf(const TTndString<char>& optInCategory,
                                                            const TTndString<char>& id) const {
  if (!optInCategory.empty()) return optInCategory;
  TTndString<char> category;
  if (m_hub != nullptr) m_hub->FindOptInCategory(id, category);
  return category;
}

bool CPromotionProviderLeaderboards::IsOptInAllowed() {
  if (m_hub == nullptr || !m_hub->AreOptInsKnown() || m_leaderboards == nullptr) return true;
  for (const STndPokerDBLeaderboardRecord& leaderboard : m_leaderboards->GetRunningLeaderboards(-1)) {
    if (m_hub->GetOptInState(CategoryOf(leaderboard.optInCategory, leaderboard.id)) < kPromotionOptedOutOfBonuses)
      return true;
  }
  return false;
}

bool CPromotionProviderLeaderboards::CanOptIn(const TTndString<char>& category, bool fromBanner) {
  if (m_hub == nullptr || !m_hub->AreOptInsKnown()) return false;
  if (!category.empty()) return m_hub->GetOptInState(category) == kPromotionOptInPossible;
  if (!fromBanner || m_leaderboards == nullptr || m_hub->GetOptInState(TTndString<char>()) != kPromotionOptInNone)
    return false;
  for (const STndPokerDBLeaderboardRecord& leaderboard : m_leaderboards->GetRunningLeaderboards(-1)) {
    const TTndString<char> own = CategoryOf(leaderboard.optInCategory, leaderboard.id);
    // A leaderboard without a category counts as blocked.
    if (!own.empty() && m_hub->GetOptInState(own) == kPromotionOptInPossible) return true;
  }
  return false;
}

bool CPromotionProviderLeaderboards::OptIn(const TTndString<char>& category) {
  if (m_hub == nullptr || !m_hub->AreOptInsKnown() || category.empty()) return false;
  if (m_hub->GetOptInState(category) != kPromotionOptInPossible) return false;
  return m_hub->SelectOptIn(category, true);
}

}  // namespace tndpokerlib
