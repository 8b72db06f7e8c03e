#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// How the table reads an amount the player typed: in the edit box of the bet
// entry or on the bet keypad. Amounts are hundredths of the displayed unit.
struct STndBetAmountContext {
  bool tournament = false;
  // The user's "playInCents" at a cash table: the text is whole cents.
  bool playInCents = false;
  // Amounts show in big blinds and the display big blind is known.
  bool inBigBlinds = false;
  int64_t bigBlindForDisplay = 0;
  int64_t maximum = 0;
  // Subtracted from what the text says (the hero's bet of this round).
  int64_t roundBet = 0;
};

// The longest keypad entry: a longer text says nothing more about a bet.
inline constexpr size_t kTndMaxBetEntryLength = 15;

// The edit box's text as it is read: commas as decimal points, a " BB"
// suffix cut, one thousands separator taken out ("1.000 BB" gives "1000").
TTndString<char> TndCleanTypedBetText(const TTndString<char>& text);

// The amount the text stands for, less the round bet: whole cents with
// playInCents, big blinds (rounded up to a cent at cash tables) with
// big-blind display, else the number in units rounded to a cent; at a
// tournament table, below the maximum, cut to whole chips. Text that is no
// number counts as 0. Parsed without the process locale and with
// saturating arithmetic, so that any text gives a defined amount. Any thread.
int64_t TndParseBetAmount(const TTndString<char>& text, const STndBetAmountContext& context);

}  // namespace tndpokerlib
