#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"

// One played hand as the hand-history list and its details hold it: amounts
// in hundredths, the time in UTC seconds, the player's cards as two-character
// codes in the order the server wrote them. Plain data, copied freely.
struct SHistoryHandRecord {
  uint64_t handId = 0;
  uint64_t time = 0;
  int64_t startStack = 0;
  int64_t endStack = 0;
  int64_t pot = 0;
  TTndString<char> instance;
  std::vector<TTndString<char>> cards;
  uint64_t gameId = 0;
  int64_t winnings = 0;

  // Every number 0, the texts and the cards empty (hand id 0: no hand).
  void Reset() { *this = SHistoryHandRecord(); }
};
