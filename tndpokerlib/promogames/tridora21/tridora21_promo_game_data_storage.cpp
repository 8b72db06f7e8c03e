#include "tndpokerlib/promogames/tridora21/tridora21_promo_game_data_storage.h"

#include "foundation/record_members.h"
#include "tndpokerlib/promogames/promo_game_reply.h"

namespace tandu_tridora21 {

CTridora21PromoGameDataStorage::CTridora21PromoGameDataStorage()
    : tndpokerlib::CTndTokensTiersPromoGameStorageBase("tridora21", {"play"}) {}

void CTridora21PromoGameDataStorage::ResetRound() {
  CTndTokensTiersPromoGameStorageBase::ResetRound();
  m_roundResults.clear();
  m_reachedPosition = 0;
  m_availablePrize.clear();
  m_availablePrizeFirstLine.clear();
  m_availablePrizeSecondLine.clear();
}

int32_t CTridora21PromoGameDataStorage::PeekRoundResult() const {
  return m_roundResults.empty() ? -1 : m_roundResults.front();
}

int32_t CTridora21PromoGameDataStorage::PopRoundResult() {
  if (m_roundResults.empty()) return -1;
  const int32_t result = m_roundResults.front();
  m_roundResults.pop_front();
  return result;
}

void CTridora21PromoGameDataStorage::SplitPrizeText(const TTndString<char>& text, TTndString<char>& first,
                                                    TTndString<char>& second) {
  tndpokerlib::TndSplitPrizeText(text, first, second);
}

bool CTridora21PromoGameDataStorage::ReadPrizeTable(int32_t, const CTndVariant& entry,
                                                    std::vector<TTndString<char>>& prizes) {
  // A tier whose prizes are no list makes the login unusable.
  if (!TndRecord::IsArray(entry)) return false;
  for (const auto& prize : TndRecord::Elements(entry)) prizes.push_back(prize ? TndRecord::Text(*prize) : "");
  return true;
}

void CTridora21PromoGameDataStorage::ReadRoundData(const CTndVariant& round) {
  // The queue is not emptied: a play's sectors follow those not yet shown.
  for (const auto& result : TndRecord::Elements(TndRecord::Member(round, "result"))) {
    m_roundResults.push_back((result ? result->ToInt32() : 0) - 1);
  }
  const CTndVariant* prize = TndRecord::MemberPointer(round, "availablePrize");
  if (prize && prize->GetType() == CTndVariant::TYPE_STRING) {
    m_availablePrize = TndRecord::Text(*prize);
    SplitPrizeText(m_availablePrize, m_availablePrizeFirstLine, m_availablePrizeSecondLine);
  }
  if (const CTndVariant* reached = TndRecord::MemberPointer(round, "reachedPosition")) {
    m_reachedPosition = reached->ToInt32();
  }
}

}  // namespace tandu_tridora21
