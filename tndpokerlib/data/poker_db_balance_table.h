#pragma once

#include <cstdint>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The balance map of the last "notify"/"balance" push, replaced whole, and
// the bonus points of the last "notify"/"bonuspoints" push. A balance push
// posts the first change id; a points push posts the second, carrying
// {"amount", "amountCredited"} when the points rose since an earlier push.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBBalanceTable : public ITndPokerDBBalanceTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  explicit CTndPokerDBBalanceTable(ITndNetMessagePoster* poster) : m_poster(poster) {}

  TTndString<char> GetCurrency() override;
  int64_t GetEurAmount() override;
  int64_t GetNativeAmount() override;
  float GetCurrencyRate() override;
  double GetCurrencyRateDouble() override;
  int64_t GetOdAmount() override;
  int64_t GetBonusPoints() override;

  void Clear();
  void ApplyBalance(const CTndVariant& payload);
  void ApplyBonusPoints(const CTndVariant& payload);
  void SetChangeMessageIds(int32_t balanceUpdated, int32_t detailsUpdated);

 private:
  // The balance member, or null when the balance is no map holding it.
  const CTndVariant* FindMember(const char* key);
  void Post(int32_t id, const CTndVariant& data);

  ITndNetMessagePoster* m_poster;
  std::recursive_mutex m_mutex;
  CTndVariant m_balance;
  int64_t m_bonusPoints = 0;
  bool m_firstPoints = true;
  int32_t m_balanceUpdatedId = 0;
  int32_t m_detailsUpdatedId = 0;
};

}  // namespace tndpokerlib
