#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One playthrough bonus as the server sends it: an array of at least twelve
// elements. Each step is an array of the progress it needs and its payout.
struct SPlaythroughBonusDBTableRecord {
  uint32_t bonusId = 0;
  uint32_t secondNumber = 0;
  TTndString<char> name;
  TndVariantVector steps;
  // Server time, seconds.
  uint64_t expires = 0;
  uint32_t currentStep = 0;
  int64_t progress = 0;
  // "active", "pending" or another word.
  TTndString<char> status;
  uint64_t furtherNumbers[3] = {0, 0, 0};
  uint32_t lastNumber = 0;

  void Reset() { *this = SPlaythroughBonusDBTableRecord(); }
};

inline constexpr const char* kPlaythroughBonusTableGuid = "351e8365-2f1c-4514-ac32-35438b84eddc";

// The player's playthrough bonuses; any thread, readers get copies.
class ITndPokerDBPlaythroughBonusTable {
 public:
  virtual ~ITndPokerDBPlaythroughBonusTable() = default;

  // True once a list or an update was applied since the last reset.
  virtual bool IsLoaded() = 0;
  // The first "active" bonus not yet expired; false, leaving `out` as passed, when none.
  virtual bool GetActiveBonus(SPlaythroughBonusDBTableRecord& out) = 0;
  // Appends every "pending" bonus; whether `out` is non-empty afterwards.
  virtual bool GetPendingBonuses(std::vector<SPlaythroughBonusDBTableRecord>& out) = 0;
};

}  // namespace tndpokerlib
