#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// What the tournament result and play-again popup shows and whom it answers.
// The sit-and-go, tournament and jackpot tables fill one at a tournament's
// end; the popup keeps its own copy. The popup's own names for the fields:
// prize (amountWon), trophy (trophyLayout), hand id (lastHandId), footer text
// (bottomText), message arguments (values), show question
// (playAgainQuestion), show no button (noButton), close on replay
// (closeAfterReplay), footer text and image definitions (bottomInfo,
// bottomImage), bonus-time promotion (bonusTimeOffer), sit-and-go queue id
// (buyInSngId).
struct STournamentPlayAgainParams {
  // The player's answer: 0 yes, 1 no or buy-in cancelled, 2 replay the last
  // hand, 3 bonus-time promotion, 4 buy-in confirmed with {"id", "ticket"?}.
  using TResultCallback = std::function<void(int32_t result, const CTndVariant& data)>;

  // In hundredths; shown when the value list has fewer than two entries.
  int64_t amountWon = 0;
  // 1-based; 1 is the winner.
  int32_t place = 0;
  bool trophyLayout = false;
  // The replay offer needs the hand in the local hand history.
  uint64_t lastHandId = 0;
  TTndString<char> bottomText;
  TResultCallback resultCallback;
  // A language id (the id itself is shown when the language lacks it).
  TTndString<char> message;
  // The message's placeholder values; entry 1, when present, stands for the
  // formatted amount.
  std::vector<CTndVariant> values;
  bool playAgainQuestion = true;
  bool noButton = true;
  bool closeAfterReplay = true;
  // Used when the bottom text is empty.
  CTndVariant bottomInfo;
  CTndVariant bottomImage;
  bool bonusTimeOffer = false;
  // A sit-and-go offered again in the popup's buy-in area; 0 none.
  uint32_t buyInSngId = 0;
};

}  // namespace tndpokerlib
