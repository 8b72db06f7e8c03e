#include "minigames/ragstoriches/rags_to_riches_promo_game_data_storage.h"

#include <algorithm>

#include "foundation/record_members.h"

namespace tandu_ragstoriches {

CTndRagsToRichesPromoGameDataStorage::CTndRagsToRichesPromoGameDataStorage()
    : tndpokerlib::CTndTokensTiersPromoGameStorageBase("ragstoriches", {"play"}) {}

void CTndRagsToRichesPromoGameDataStorage::ResetRound() {
  ResetRoundResult();
  CTndTokensTiersPromoGameStorageBase::ResetRound();
}

void CTndRagsToRichesPromoGameDataStorage::ResetRoundResult() {
  m_target = -1;
  m_newPosition = 0;
  m_reachedPosition = 0;
  m_availablePrize.clear();
}

int32_t CTndRagsToRichesPromoGameDataStorage::GetShownWinCount(int32_t items) const {
  return std::max(0, std::min(items, static_cast<int32_t>(m_wins.size())));
}

bool CTndRagsToRichesPromoGameDataStorage::IsMainPrizeWon() {
  return m_reachedPosition > 0 && m_reachedPosition == GetPrizeCount(GetRoundTier()) &&
         m_reachedPosition == m_newPosition;
}

bool CTndRagsToRichesPromoGameDataStorage::ReadPrizeTable(int32_t, const CTndVariant& entry,
                                                          std::vector<TTndString<char>>& prizes) {
  const CTndVariant* list = TndRecord::MemberPointer(entry, "prizes");
  if (!TndRecord::IsMap(entry) || !list) return false;
  const TndVariantVector& pairs = TndRecord::Elements(*list);
  if (pairs.empty()) return true;
  const CTndVariant* maxMember = TndRecord::MemberPointer(entry, "maxPosition");
  const int32_t maxPosition = maxMember ? maxMember->ToInt32() : 0;
  // Both sizes come from the server: a ladder longer than the cap is refused
  // before anything is allocated.
  if (maxPosition > kMaxPrizeLevels) return false;
  if (maxPosition < 1 && pairs.size() > static_cast<size_t>(kMaxPrizeLevels)) return false;
  for (const TndVariantPtr& pair : pairs) {
    if (!pair || !TndRecord::IsArray(*pair) || TndRecord::Elements(*pair).size() < 2) return false;
    const CTndVariant& text = TndRecord::Element(*pair, 1);
    const TTndString<char> prize = text.GetType() == CTndVariant::TYPE_STRING ? TndRecord::Text(text) : "";
    if (maxPosition < 1) {
      prizes.push_back(prize);
      continue;
    }
    const int32_t position = TndRecord::Element(*pair, 0).ToInt32();
    if (position < 1 || position > maxPosition) return false;
    if (prizes.empty()) prizes.resize(static_cast<size_t>(maxPosition));
    prizes[static_cast<size_t>(position - 1)] = prize;
  }
  return true;
}

void CTndRagsToRichesPromoGameDataStorage::ReadRoundData(const CTndVariant& round) {
  ResetRoundResult();
  if (const CTndVariant* target = TndRecord::MemberPointer(round, "target")) m_target = target->ToInt32();
  const CTndVariant& prize = TndRecord::Member(round, "availablePrize");
  if (prize.GetType() == CTndVariant::TYPE_STRING) m_availablePrize = TndRecord::Text(prize);
  if (const CTndVariant* position = TndRecord::MemberPointer(round, "newPosition")) {
    m_newPosition = position->ToInt32();
  }
  if (const CTndVariant* position = TndRecord::MemberPointer(round, "reachedPosition")) {
    m_reachedPosition = position->ToInt32();
  }
  m_wins.clear();
  const CTndVariant* wins = TndRecord::MemberPointer(round, "wins");
  if (!wins || !TndRecord::IsArray(*wins)) return;
  for (const TndVariantPtr& win : TndRecord::Elements(*wins)) m_wins.push_back(win && win->ToBool());
}

}  // namespace tandu_ragstoriches
