#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/internal/owner_guard.h"
#include "tndpokerlib/data/ipoker_db_jpsng_auxiliary_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

class CTndDataStoreRoutes;
class CTndHttpListener2;
class ITndCommonDBAppConfigTable;
class ITndPokerAppDB;

// Downloads the jackpot sit-and-go data from the configured
// "jpsngleaderboard" address and again after the interval each reply gives
// (300 s by default, also for an interval of 0 or less), on the main
// window's juggler, until a transport failure or Clear. Replies arrive on
// the HTTP client's thread; the entry map is under a recursive mutex.
// Its download starts on the store's message thread (108993) and its replies
// are applied on the HTTP client's thread; read from any thread.
class CTndPokerDBJPSNGAuxiliaryDataTable : public ITndPokerDBJPSNGAuxiliaryDataTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  static constexpr int32_t kDefaultIntervalSeconds = 300;

  CTndPokerDBJPSNGAuxiliaryDataTable(ITndPokerAppDB* store, const STndDataStoreContext& context);
  ~CTndPokerDBJPSNGAuxiliaryDataTable() override;
  CTndPokerDBJPSNGAuxiliaryDataTable(const CTndPokerDBJPSNGAuxiliaryDataTable&) = delete;
  CTndPokerDBJPSNGAuxiliaryDataTable& operator=(const CTndPokerDBJPSNGAuxiliaryDataTable&) = delete;

  std::shared_ptr<const SJPSNGGameAuxiliaryData> GetAuxiliaryData(uint32_t queueId) override;

  // Cancels the next download, aborts the one in flight and empties the entries.
  void Clear();
  void RequestLeaderboard(const CTndVariant& ignored);
  void SetChangeMessageId(int32_t id) { m_changeMessageId = id; }
  // Test seams: a download was started and has not ended; one is scheduled.
  bool IsTransferPendingForTests();
  bool IsDownloadScheduledForTests();

 private:
  void OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus);
  void OnHttpOperationFailed(CTndHttpListener2* client, int32_t errorCode, int32_t httpStatus);
  void StoreEntries(const CTndVariant& games);
  void ScheduleNextDownload(int32_t intervalSeconds);
  void ReleaseTransfer(CTndHttpListener2* client);

  STndDataStoreContext m_context;
  ITndCommonDBAppConfigTable* m_config = nullptr;
  TTndOwnerGuard<CTndPokerDBJPSNGAuxiliaryDataTable> m_guard{this};
  std::recursive_mutex m_mutex;
  // Guards the two handles, which the caller's, the juggler's and the HTTP threads replace.
  std::mutex m_handlesMutex;
  std::shared_ptr<CTndHttpListener2> m_transfer;
  std::shared_ptr<libvint::IAnimateable> m_nextDownload;
  std::map<uint32_t, std::shared_ptr<const SJPSNGGameAuxiliaryData>> m_entries;
  int32_t m_changeMessageId = 0;
};

}  // namespace tndpokerlib
