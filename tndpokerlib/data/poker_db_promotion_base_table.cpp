#include "tndpokerlib/data/poker_db_promotion_base_table.h"

#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_promo_eligibility_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

CTndPokerDBPromotionBaseTable::CTndPokerDBPromotionBaseTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster)
    : m_session(FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid)),
      m_eligibility(FindTable<ITndPokerPromoEligibilityTable>(store, kPromoEligibilityTableGuid)),
      m_poster(poster) {}

bool CTndPokerDBPromotionBaseTable::IsRunning() { return IsRunningAt(TndGetServerTime()); }

int32_t CTndPokerDBPromotionBaseTable::GetPriority() {
  if (m_priority == kPriorityNotRead) LoadPriority();
  return m_priority;
}

int CTndPokerDBPromotionBaseTable::Reset() {
  ResetBase();
  return 0;
}

void CTndPokerDBPromotionBaseTable::LoadEligibility() {
  if (m_loaded || m_kind.empty() || m_session == nullptr) return;
  if (m_eligibility == nullptr) {
    m_eligible = true;
  } else {
    if (const uint64_t start = m_eligibility->GetStartTime(m_kind); start != 0) m_start = start;
    if (const uint64_t stop = m_eligibility->GetStopTime(m_kind); stop != 0) m_end = stop;
    m_eligible = m_eligibility->IsJurisdictionAllowed(m_kind, m_session->GetJurisdiction()) &&
                 m_eligibility->IsCountryAllowed(m_kind, m_session->GetCountry());
  }
  m_loaded = true;
}

void CTndPokerDBPromotionBaseTable::LoadPriority() {
  if (m_kind.empty() || m_session == nullptr) return;
  CTndVariant priorities;
  if (!m_session->GetTokenValue("promopriority", priorities)) return;
  CTndVariant* priority = nullptr;
  if (priorities.GetType() != CTndVariant::TYPE_MAP || !priorities.TryGet(m_kind, &priority) || priority == nullptr)
    return;
  m_priority = priority->ToInt32();
}

bool CTndPokerDBPromotionBaseTable::IsRunningAt(int64_t now) {
  if (!m_loaded) LoadEligibility();
  if (!m_eligible) return false;
  const uint64_t start = m_start;
  const uint64_t end = m_end;
  if (start == 0 || end == 0) return false;
  if (static_cast<int64_t>(end - static_cast<uint64_t>(now)) <= 0) return false;
  return static_cast<uint64_t>(now) >= start;
}

void CTndPokerDBPromotionBaseTable::ResetBase() {
  m_loaded = false;
  m_start = 0;
  m_end = 0;
  m_eligible = false;
  m_priority = kPriorityNotRead;
}

void CTndPokerDBPromotionBaseTable::PostChange(int32_t id, const CTndVariant& data) {
  if (id > 0 && m_poster != nullptr) m_poster->PostToAllWindows(static_cast<uint32_t>(id), data);
}

}  // namespace tndpokerlib
