#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"

namespace tndpokerlib {

inline constexpr const char* kJPSNGAuxiliaryDataTableGuid = "23d84705-b0a4-4169-8aef-76f952c8967d";

// What the server's HTTP service adds to each jackpot sit-and-go queue: a
// small leaderboard and promotion tags. Entries are immutable once stored and
// shared with readers on any thread.
class ITndPokerDBJPSNGAuxiliaryDataTable {
 public:
  // One leaderboard row; the lobby shows the amount as money, a dash and the name.
  struct SJPSNGLeaderboardRow {
    int32_t firstValue = 0;
    TTndString<char> name;
    int64_t amount = 0;
    int64_t fourthValue = 0;
  };

  // The data of one jackpot queue, in reply order.
  struct SJPSNGGameAuxiliaryData {
    uint32_t queueId = 0;
    std::vector<SJPSNGLeaderboardRow> leaderboard;
    std::vector<TTndString<char>> promotionTags;
  };

  virtual ~ITndPokerDBJPSNGAuxiliaryDataTable() = default;

  // Null when the queue has no entry.
  virtual std::shared_ptr<const SJPSNGGameAuxiliaryData> GetAuxiliaryData(uint32_t queueId) = 0;
};

}  // namespace tndpokerlib
