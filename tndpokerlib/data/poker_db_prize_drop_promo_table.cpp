#include "tndpokerlib/data/poker_db_prize_drop_promo_table.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/parse_date.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

bool HasTwoAwards(const CTndVariant& tier) {
  const CTndVariant& awards = Member(tier, "awards");
  return IsArray(awards) && awards.Count() >= 2;
}

SPromotionProgress AwardsOf(const CTndVariant& tier) {
  const CTndVariant& awards = Member(tier, "awards");
  return SPromotionProgress{Element(awards, 0).ToInt32(), Element(awards, 1).ToInt32()};
}

}  // namespace

CTndPokerDBPrizeDropPromoTable::CTndPokerDBPrizeDropPromoTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster)
    : CTndPokerDBPromotionBaseTable(store, poster) {
  SetKind("prizedrop");
}

uint64_t CTndPokerDBPrizeDropPromoTable::GetEndTime() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_promotion.HasKey("date")) return 0;
  const uint64_t end = TndParseDate(Text(Member(m_promotion, "date")), 23, 59, 59);
  // A date that cannot be read ends nothing.
  return end == kTndParseDateFailed ? 0 : end;
}

SPromotionProgress CTndPokerDBPrizeDropPromoTable::GetTierAwards(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant& found = Member(Member(m_promotion, "tiers"), TTndString<char>::Format("%d", tier).c_str());
  if (!HasTwoAwards(found)) return SPromotionProgress{0, 0};
  return AwardsOf(found);
}

SPromotionProgress CTndPokerDBPrizeDropPromoTable::GetGameAwards(uint64_t gameId) {
  SPromotionProgress sums{0, 0};
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [number, tier] : Member(m_promotion, "tiers").GetMap()) {
    if (tier == nullptr || !HasTwoAwards(*tier) || !IsGameListed(gameId, Member(*tier, "games"))) continue;
    const SPromotionProgress awards = AwardsOf(*tier);
    sums.done += awards.done;
    sums.total += awards.total;
  }
  return sums;
}

TndVariantPtr CTndPokerDBPrizeDropPromoTable::GetTier(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  TndVariantPtr found;
  const CTndVariant& tiers = Member(m_promotion, "tiers");
  if (IsMap(tiers)) tiers.TryGetShared(TTndString<char>::Format("%d", tier), found);
  return found;
}

int CTndPokerDBPrizeDropPromoTable::Reset() {
  ResetBase();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_promotion.Clear();
  return 0;
}

void CTndPokerDBPrizeDropPromoTable::ApplyButtonUpdate(const CTndVariant& payload) {
  if (!payload.HasKey("tiers")) return;
  bool first = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    first = m_promotion.GetType() == CTndVariant::TYPE_EMPTY;
  }
  if (first) {
    LoadPriority();
    IsRunning();
  }
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_promotion = payload;
  RecountAwards();
  PostChange(GetChangeMessageId(), CTndVariant());
}

void CTndPokerDBPrizeDropPromoTable::RecountAwards() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  SPromotionProgress sums{0, 0};
  for (const auto& [number, tier] : Member(m_promotion, "tiers").GetMap()) {
    if (tier == nullptr || !HasTwoAwards(*tier)) continue;
    const SPromotionProgress awards = AwardsOf(*tier);
    sums.done += awards.done;
    sums.total += awards.total;
  }
  SetProgress(sums);
}

bool CTndPokerDBPrizeDropPromoTable::IsGameListed(uint64_t gameId, const CTndVariant& games) {
  for (const TndVariantPtr& game : Elements(games))
    if (game != nullptr && game->ToUInt64() == gameId) return true;
  return false;
}

void CTndPokerDBPrizeDropPromoTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("notify", "pdbutton", [this](const STndServerMessage& m) { ApplyButtonUpdate(m.payload); });
}

}  // namespace tndpokerlib
