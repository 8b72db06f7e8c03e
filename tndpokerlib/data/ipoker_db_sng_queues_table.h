#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"

namespace tndpokerlib {

using TndSngQueueRecordPtr = std::shared_ptr<CTndPokerSNGQueueRecord>;

inline constexpr const char* kSngQueuesTableGuid = "eb89de93-9c4e-499e-b195-29687f617f09";

// The sit-and-go queues the server offers, jackpot queues ("JPSNG") included,
// by queue id. Readers on any thread receive shared records, which stay valid
// after the table drops them. An empty type or game skips that test except
// in the by-buy-in queries, which always compare the type and list nothing
// for an empty tag list.
class ITndPokerDBSNGQueuesTable {
 public:
  virtual ~ITndPokerDBSNGQueuesTable() = default;

  virtual bool HasQueue(uint32_t id) = 0;
  virtual bool HasQueueWithTags(const std::vector<TTndString<char>>& tags, const TTndString<char>& type) = 0;
  virtual bool HasQueueWithTagValues(const TndVariantVector& tags, const TTndString<char>& type) = 0;
  virtual TndSngQueueRecordPtr GetQueue(uint32_t id) = 0;
  virtual TndSngQueueRecordPtr FindJackpotQueue(int64_t buyIn, const TTndString<char>& game) = 0;
  virtual std::vector<uint32_t> GetQueueIds(const TTndString<char>& type, const TTndString<char>& game,
                                            int32_t minimumPlayers, const TndVariantVector& tags,
                                            bool orderByBuyIn) = 0;
  // Ordered by buy-in.
  virtual std::vector<TndSngQueueRecordPtr> GetQueues(const TTndString<char>& type, const TTndString<char>& game,
                                                      int32_t minimumPlayers) = 0;
  virtual std::vector<uint32_t> GetJackpotQueueIds(const TTndString<char>& game, TndVariantVector tags) = 0;
  virtual int64_t CountJackpotQueues(const TTndString<char>& game, TndVariantVector tags) = 0;
  // Each game text of the jackpot queues once, in queue id order.
  virtual std::vector<TTndString<char>> GetJackpotGames() = 0;
  // Appends, then sorts the whole list ascending.
  virtual void GetQueueIdsByBuyIn(std::vector<uint32_t>& ids, const TTndString<char>& type, int64_t buyIn,
                                  const std::vector<TTndString<char>>& tags) = 0;
  virtual void GetQueueIdsByBuyInTagValues(std::vector<uint32_t>& ids, const TTndString<char>& type, int64_t buyIn,
                                           const TndVariantVector& tags) = 0;
  // A buy-in of 0 means any; appends in queue id order.
  virtual void GetQueuesByBuyIn(std::vector<TndSngQueueRecordPtr>& queues, const TTndString<char>& type, int64_t buyIn,
                                const std::vector<TTndString<char>>& tags) = 0;
};

}  // namespace tndpokerlib
