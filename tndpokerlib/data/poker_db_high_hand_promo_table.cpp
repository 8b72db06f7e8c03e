#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

CTndPokerDBHighHandPromoTable::CTndPokerDBHighHandPromoTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster)
    : CTndPokerDBPromotionBaseTable(store, poster) {
  SetKind("besthand");
}

bool CTndPokerDBHighHandPromoTable::GetTexasHighHandLead(TTndString<char>& handName, TTndString<char>& leader,
                                                         std::vector<TTndString<char>>& winningHand) {
  return GetCampaignLead("texasHighHand", handName, leader, winningHand);
}

bool CTndPokerDBHighHandPromoTable::GetOmahaHighHandLead(TTndString<char>& handName, TTndString<char>& leader,
                                                         std::vector<TTndString<char>>& winningHand) {
  return GetCampaignLead("omahaHighHand", handName, leader, winningHand);
}

uint64_t CTndPokerDBHighHandPromoTable::GetNextPeriodStart() { return FirstTimeAfterNow("periodStart"); }

uint64_t CTndPokerDBHighHandPromoTable::GetCurrentPeriodEnd() { return FirstTimeAfterNow("periodEnd"); }

int CTndPokerDBHighHandPromoTable::Reset() {
  ResetBase();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_campaigns.clear();
  return 0;
}

void CTndPokerDBHighHandPromoTable::ApplyPromotion(const CTndVariant& payload) {
  if (!payload.HasKey("campaignType")) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_campaigns.empty()) {
    LoadPriority();
    IsRunning();
  }
  const TTndString<char>& type = Text(Member(payload, "campaignType"));
  bool replaced = false;
  for (CTndVariant& campaign : m_campaigns) {
    if (!campaign.HasKey("campaignType") || Text(Member(campaign, "campaignType")) != type) continue;
    campaign = payload;
    replaced = true;
    break;
  }
  if (!replaced) m_campaigns.push_back(payload);
  PostChange(GetChangeMessageId(), CTndVariant());
}

bool CTndPokerDBHighHandPromoTable::GetCampaignLead(const TTndString<char>& campaignType, TTndString<char>& handName,
                                                    TTndString<char>& leader,
                                                    std::vector<TTndString<char>>& winningHand) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const CTndVariant& campaign : m_campaigns) {
    if (!campaign.HasKey("campaignType") || !campaign.HasKey("lead")) continue;
    if (Text(Member(campaign, "campaignType")) != campaignType) continue;
    const CTndVariant& lead = Member(campaign, "lead");
    if (IsMap(lead)) {
      const TndVariantVector& cards = Elements(Member(lead, "winningHand"));
      winningHand.resize(cards.size());
      for (size_t index = 0; index < cards.size(); ++index)
        winningHand[index] = cards[index] ? Text(*cards[index]) : TTndString<char>();
      if (lead.HasKey("handName")) handName = Text(Member(lead, "handName"));
      const TndVariantVector& leaders = Elements(Member(lead, "leaders"));
      if (!leaders.empty()) leader = leaders.front() ? Text(*leaders.front()) : TTndString<char>();
    }
    return true;
  }
  return false;
}

uint64_t CTndPokerDBHighHandPromoTable::FirstTimeAfterNow(const char* key) {
  const uint64_t now = static_cast<uint64_t>(TndGetServerTime());
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const CTndVariant& campaign : m_campaigns) {
    if (!campaign.HasKey(key)) continue;
    const uint64_t time = Member(campaign, key).ToUInt64();
    if (time > now) return time;
  }
  return 0;
}

void CTndPokerDBHighHandPromoTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("besthandspromo", nullptr, [this](const STndServerMessage& m) { ApplyPromotion(m.payload); });
  // The cash-game list is the lobby's; this table only hears of it.
  routes.OnServerMessage("getcashgames", "ok", [this](const STndServerMessage& m) { OnCashGames(m.payload); });
}

}  // namespace tndpokerlib
