#include "tndpokerlib/data/poker_db_balance_table.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

}  // namespace

TTndString<char> CTndPokerDBBalanceTable::GetCurrency() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* currency = FindMember("currency");
  return currency != nullptr && currency->GetType() == CTndVariant::TYPE_STRING ? currency->GetStringRef()
                                                                                : TTndString<char>();
}

int64_t CTndPokerDBBalanceTable::GetEurAmount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* amount = FindMember("eur");
  return amount == nullptr ? 0 : amount->ToInt64();
}

int64_t CTndPokerDBBalanceTable::GetNativeAmount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* amount = FindMember("native");
  return amount == nullptr ? 0 : amount->ToInt64();
}

float CTndPokerDBBalanceTable::GetCurrencyRate() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* rate = FindMember("currencyrate");
  return rate == nullptr ? 0.0f : rate->ToFloat();
}

double CTndPokerDBBalanceTable::GetCurrencyRateDouble() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* rate = FindMember("currencyrate");
  return rate == nullptr ? 0.0 : rate->ToDouble();
}

int64_t CTndPokerDBBalanceTable::GetOdAmount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* amount = FindMember("odamount");
  if (amount == nullptr || amount->GetType() == CTndVariant::TYPE_EMPTY) return -1;
  return amount->ToInt64();
}

int64_t CTndPokerDBBalanceTable::GetBonusPoints() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_bonusPoints;
}

void CTndPokerDBBalanceTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_balance.Clear();
  m_bonusPoints = 0;
  m_firstPoints = true;
}

void CTndPokerDBBalanceTable::ApplyBalance(const CTndVariant& payload) {
  const CTndVariant* balance = MemberPointer(payload, "balance");
  if (balance == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_balance.CopyFrom(*balance);
  Post(m_balanceUpdatedId, CTndVariant());
}

void CTndPokerDBBalanceTable::ApplyBonusPoints(const CTndVariant& payload) {
  const CTndVariant* points = MemberPointer(payload, "balance");
  if (points == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const int64_t previous = m_bonusPoints;
  m_bonusPoints = points->ToInt64();
  CTndVariant details;
  if (!m_firstPoints && m_bonusPoints > previous) {
    details.SetMap(TndVariantMap());
    details.SetKey("amount", CTndVariant().SetInt64(m_bonusPoints));
    details.SetKey("amountCredited", CTndVariant().SetInt64(m_bonusPoints - previous));
  }
  Post(m_detailsUpdatedId, details);
  m_firstPoints = false;
}

void CTndPokerDBBalanceTable::SetChangeMessageIds(int32_t balanceUpdated, int32_t detailsUpdated) {
  m_balanceUpdatedId = balanceUpdated;
  m_detailsUpdatedId = detailsUpdated;
}

const CTndVariant* CTndPokerDBBalanceTable::FindMember(const char* key) { return MemberPointer(m_balance, key); }

void CTndPokerDBBalanceTable::Post(int32_t id, const CTndVariant& data) {
  if (id > 0 && m_poster != nullptr) m_poster->PostToAllWindows(static_cast<uint32_t>(id), data);
}

void CTndPokerDBBalanceTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("notify", "balance", [this](const STndServerMessage& m) { ApplyBalance(m.payload); });
  routes.OnServerMessage("notify", "bonuspoints", [this](const STndServerMessage& m) { ApplyBonusPoints(m.payload); });
}

}  // namespace tndpokerlib
