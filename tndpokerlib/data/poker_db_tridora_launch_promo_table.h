#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/data/poker_db_promotion_base_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndPokerAppDB;
class ITndPokerDBSNGQueuesTable;

// The launch promotion table of kind "tridorapromo": each "tridorapromo"
// payload with "phases" rebuilds the steps or windows and posts the report
// {"tridorapromo": {...}} as 108700, with the active phase's buy-in and
// prize pool once its sit-and-go queue is known (else the report is owed
// until OnJackpotQueueChanged finds it). A recursive mutex guards the phases;
// the table's own operations re-enter it.
// Applied on the store's worker thread (the queues table reports to it there
// too); read from any thread.
class CTndPokerDBTridoraLaunchPromoTable : public CTndPokerDBPromotionBaseTable,
                                           public ITndPokerDBTridoraLaunchPromoTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  static constexpr float kDefaultMultiplier = 1000.0f;

  // Finds the sit-and-go queues table in the store.
  CTndPokerDBTridoraLaunchPromoTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster);

  // The base test and, in step mode, a step still to complete.
  bool IsRunning() override;
  // The stored priority; the lookup runs when the first data arrive.
  int32_t GetPriority() override { return GetStoredPriority(); }

  TndTridoraPhasePtr GetPhase(int32_t sngId) override;
  TndTridoraPhasePtr GetActivePhase() override;
  int32_t GetActivePhaseSngId() override;
  void OnJackpotQueueChanged(int32_t sngId) override;
  void GetPhases(std::vector<TndTridoraPhasePtr>& out) override;
  bool IsMystery() override { return m_mystery; }
  bool IsTimeBased() override;
  uint64_t GetNextRoundStart() override;
  TndTridoraPhasePtr GetCurrentWindow() override;

  int Reset() override;
  void ApplyPromotion(const CTndVariant& payload);

 private:
  using SRecord = STridoraLaunchPromoJackpotHitData;
  struct SActiveValues {
    int32_t sngId = 0;
    int32_t gamesLeft = 0;
    uint32_t multiplier = 0;
  };

  void ReadPhases(const CTndVariant& phases, SActiveValues& active);
  void AddTemplates(const CTndVariant& templateIds);
  // Adds "activeData" when the queue of the active sit-and-go is known.
  bool AddActiveData(CTndVariant& report, const SActiveValues& active);
  CTndVariant WrapReport(const CTndVariant& report);
  TndTridoraPhasePtr CurrentWindowLocked() const;

  ITndPokerDBSNGQueuesTable* m_queues = nullptr;
  std::atomic<bool> m_mystery{false};
  std::atomic<uint64_t> m_nextRoundStarts{0};
  std::atomic<bool> m_pendingReport{true};
  std::recursive_mutex m_mutex;
  std::map<int32_t, std::shared_ptr<SRecord>> m_phases;
  std::vector<std::shared_ptr<SRecord>> m_windows;
  bool m_timeBased = false;
};

}  // namespace tndpokerlib
