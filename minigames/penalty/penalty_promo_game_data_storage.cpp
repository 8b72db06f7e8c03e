#include "minigames/penalty/penalty_promo_game_data_storage.h"

#include "foundation/record_members.h"
#include "tndpokerlib/promogames/promo_game_reply.h"

namespace tandu_penalty {

CTndPenaltyPromoGameDataStorage::CTndPenaltyPromoGameDataStorage()
    : tndpokerlib::CTndTokensTiersPromoGameStorageBase("penalty", {"play"}) {}

void CTndPenaltyPromoGameDataStorage::ResetRound() {
  ResetRoundResult();
  CTndTokensTiersPromoGameStorageBase::ResetRound();
}

void CTndPenaltyPromoGameDataStorage::ResetRoundResult() {
  m_canContinue = false;
  m_newPosition = 0;
  m_reachedPosition = 0;
  m_win = false;
  m_target = -1;
  m_availablePrize.clear();
  m_availablePrizeFirstLine.clear();
  m_availablePrizeSecondLine.clear();
}

void CTndPenaltyPromoGameDataStorage::SplitPrizeText(const TTndString<char>& text, TTndString<char>& first,
                                                     TTndString<char>& second) {
  tndpokerlib::TndSplitPrizeText(text, first, second);
}

bool CTndPenaltyPromoGameDataStorage::ReadPrizeTable(int32_t, const CTndVariant& entry,
                                                     std::vector<TTndString<char>>& prizes) {
  const CTndVariant* list = TndRecord::MemberPointer(entry, "prizes");
  if (!TndRecord::IsMap(entry) || !list || !TndRecord::IsArray(*list)) return false;
  for (const TndVariantPtr& prize : TndRecord::Elements(*list)) {
    if (!prize || !TndRecord::IsArray(*prize)) return false;
    const int32_t position = TndRecord::Element(*prize, 0).ToInt32();
    // A position outside the ladder would size the table from a server value.
    if (position < 1 || position > kMaxPrizeLevels) return false;
    if (prizes.size() < static_cast<size_t>(position)) prizes.resize(position);
    prizes[position - 1] = TndRecord::Text(TndRecord::Element(*prize, 1));
  }
  return true;
}

void CTndPenaltyPromoGameDataStorage::ReadRoundData(const CTndVariant& round) {
  ResetRoundResult();
  if (const CTndVariant* target = TndRecord::MemberPointer(round, "target")) m_target = target->ToInt32();
  const CTndVariant& prize = TndRecord::Member(round, "availablePrize");
  if (prize.GetType() == CTndVariant::TYPE_STRING) {
    m_availablePrize = TndRecord::Text(prize);
    SplitPrizeText(m_availablePrize, m_availablePrizeFirstLine, m_availablePrizeSecondLine);
  }
  m_win = TndRecord::Text(TndRecord::Member(round, "result")) == "win";
  if (const CTndVariant* position = TndRecord::MemberPointer(round, "newPosition")) {
    m_newPosition = position->ToInt32();
  }
  if (const CTndVariant* position = TndRecord::MemberPointer(round, "reachedPosition")) {
    m_reachedPosition = position->ToInt32();
  }
  // A round tier outside the tiers has no ladder, so it never goes on.
  m_canContinue = m_win && m_newPosition > 0 && m_newPosition < GetPrizeCount(GetRoundTier());
}

}  // namespace tandu_penalty
