#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "tndpokerlib/data/ipoker_db_playthrough_bonus_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The "getbonuses" lists (replacing everything) and the "bonusupdate" pushes
// (changing or adding bonuses in place); each applied payLoad posts 108724,
// with the added bonuses when an update added some.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBPlaythroughBonusTable : public ITndPokerDBPlaythroughBonusTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  // `now` reads the server clock in seconds (the session's server time when empty).
  explicit CTndPokerDBPlaythroughBonusTable(ITndNetMessagePoster* poster, std::function<int64_t()> now = {});

  bool IsLoaded() override;
  bool GetActiveBonus(SPlaythroughBonusDBTableRecord& out) override;
  bool GetPendingBonuses(std::vector<SPlaythroughBonusDBTableRecord>& out) override;

  void Clear();
  void ApplyBonuses(const CTndVariant& payload, bool isUpdate);

 private:
  ITndNetMessagePoster* m_poster;
  std::function<int64_t()> m_now;
  std::recursive_mutex m_mutex;
  std::vector<SPlaythroughBonusDBTableRecord> m_records;
  bool m_loaded = false;
};

}  // namespace tndpokerlib
