#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kChallengesTableGuid = "0ceb74e4-c801-4bc4-930e-de25c604504b";

// The player's challenges, challenge points, next reset and rewards; any thread.
class ITndPokerDBChallengesTable {
 public:
  virtual ~ITndPokerDBChallengesTable() = default;

  virtual uint32_t GetPoints() = 0;
  // Seconds on the server clock.
  virtual uint64_t GetResets() = 0;
  // The rewards, their elements shared; always true.
  virtual bool GetRewards(TndVariantVector& out) = 0;
  // A copy of the challenge of the smallest id whose "game" and "size" are
  // these; false, leaving `out` as passed, when there is none.
  virtual bool FindChallenge(const TTndString<char>& game, const TTndString<char>& size, CTndVariant& out) = 0;
};

}  // namespace tndpokerlib
