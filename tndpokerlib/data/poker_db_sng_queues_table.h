#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;
class ITndPokerDBTridoraLaunchPromoTable;

// The sit-and-go queues table: "getsngs" and "getjpsngs" lists add and
// update queues (never remove), "sngupdate" pushes update or remove one. One
// recursive mutex held for each whole operation, posting included; each
// record guards its own fields. The server's payLoad is never changed. A
// changed jackpot queue is reported to the running launch promotion after
// the table's lock is released, since that table reads the queues under its
// own lock.
// Applied on the store's worker thread, its configuration on the service
// container's thread; read from any thread.
class CTndPokerDBSNGQueuesTable : public ITndPokerDBSNGQueuesTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  // `store` gives the launch promotion (may be null).
  explicit CTndPokerDBSNGQueuesTable(ITndNetMessagePoster* poster, ITndPokerAppDB* store = nullptr)
      : m_poster(poster), m_store(store) {}

  bool HasQueue(uint32_t id) override;
  bool HasQueueWithTags(const std::vector<TTndString<char>>& tags, const TTndString<char>& type) override;
  bool HasQueueWithTagValues(const TndVariantVector& tags, const TTndString<char>& type) override;
  TndSngQueueRecordPtr GetQueue(uint32_t id) override;
  TndSngQueueRecordPtr FindJackpotQueue(int64_t buyIn, const TTndString<char>& game) override;
  std::vector<uint32_t> GetQueueIds(const TTndString<char>& type, const TTndString<char>& game, int32_t minimumPlayers,
                                    const TndVariantVector& tags, bool orderByBuyIn) override;
  std::vector<TndSngQueueRecordPtr> GetQueues(const TTndString<char>& type, const TTndString<char>& game,
                                              int32_t minimumPlayers) override;
  std::vector<uint32_t> GetJackpotQueueIds(const TTndString<char>& game, TndVariantVector tags) override;
  int64_t CountJackpotQueues(const TTndString<char>& game, TndVariantVector tags) override;
  std::vector<TTndString<char>> GetJackpotGames() override;
  void GetQueueIdsByBuyIn(std::vector<uint32_t>& ids, const TTndString<char>& type, int64_t buyIn,
                          const std::vector<TTndString<char>>& tags) override;
  void GetQueueIdsByBuyInTagValues(std::vector<uint32_t>& ids, const TTndString<char>& type, int64_t buyIn,
                                   const TndVariantVector& tags) override;
  void GetQueuesByBuyIn(std::vector<TndSngQueueRecordPtr>& queues, const TTndString<char>& type, int64_t buyIn,
                        const std::vector<TTndString<char>>& tags) override;

  void Clear();
  // `subKind` is the push's second tag: "removed", "rules" or another.
  void ApplySngUpdate(const CTndVariant& payload, const TTndString<char>& subKind);
  void ApplySngList(const CTndVariant& payload);
  // The six change ids, in order: queue updated, jackpot queue updated, rules
  // updated, queue removed, list loaded, jackpot list loaded; 0 posts nothing.
  void SetChangeMessageIds(int32_t updated, int32_t jackpotUpdated, int32_t rulesUpdated, int32_t removed,
                           int32_t listLoaded, int32_t jackpotListLoaded);
  // The "sngQueues" section: its "tridoraSubVariantsTags" in priority order.
  bool ApplyConfiguration(const CTndVariant& section);

 private:
  static bool IsJackpot(CTndPokerSNGQueueRecord& record);
  static bool CarriesTags(CTndPokerSNGQueueRecord& record, const std::vector<TTndString<char>>& tags);
  static std::vector<TTndString<char>> TagTexts(const TndVariantVector& tags);
  TndSngQueueRecordPtr& FindOrAdd(uint32_t id);
  void ApplySubVariantTags(CTndPokerSNGQueueRecord& record);
  // The worker's thread only.
  void NotifyLaunchPromotion(uint32_t id);
  void Post(int index, const CTndVariant& data);

  ITndNetMessagePoster* m_poster;
  ITndPokerAppDB* m_store;
  // Looked up at the first jackpot change that finds it.
  ITndPokerDBTridoraLaunchPromoTable* m_launchPromotion = nullptr;
  std::recursive_mutex m_mutex;
  std::map<uint32_t, TndSngQueueRecordPtr> m_queues;
  TndVariantVector m_subVariantTags;
  int32_t m_messageIds[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace tndpokerlib
