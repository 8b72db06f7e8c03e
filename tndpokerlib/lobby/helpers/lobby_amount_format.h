#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// Amounts of the lobby and the tables in big blinds, written with the
// process-wide currency formatter's plain number form. Modes: 0 no suffix,
// 1 " BB", 2 "BB" and always rounded to tens. The texts are empty while the
// container has no currency formatter or the big blind is 0. Any thread.
//   TndFormatAmountInBigBlinds(text, 1200, 100, 1);        // "12 BB"
//   TndFormatAmountInBigBlindsPrecise(text, 250, 100, 1);  // "2.5 BB"

// The amount as a whole number of big blinds (halves away from zero): 150
// over 100 gives "2 BB".
TTndString<char>& TndFormatAmountInBigBlinds(TTndString<char>& out, int64_t amount, int64_t bigBlind, int32_t mode);
TTndString<char> TndFormatAmountInBigBlinds(int64_t amount, int64_t bigBlind, int32_t mode);
// The amount in hundredths of a big blind.
TTndString<char>& TndFormatAmountInBigBlindsPrecise(TTndString<char>& out, int64_t amount, int64_t bigBlind,
                                                    int32_t mode);
TTndString<char> TndFormatAmountInBigBlindsPrecise(int64_t amount, int64_t bigBlind, int32_t mode);
// `value` in hundredths of a big blind: rounded to tens above 9 (always in
// mode 2), trailing zeros of the decimals trimmed, then the mode's suffix.
// Always in units, whatever "playInCents" says.
TTndString<char>& TndFormatBigBlindValue(TTndString<char>& out, int64_t value, int32_t mode);

// Amounts of 1000 or more go up to the next multiple of 100: 1234 gives 1300.
int64_t TndRoundUpToHundreds(int64_t amount);

}  // namespace tndpokerlib

namespace tndpokerlib {
// An amount in hundredths of euros in the local currency: divided by the
// rate in double precision and truncated. False, `out` untouched, for a rate
// that is 0, negative or not finite (no local amount can be shown).
bool TndNativeAmount(int64_t amount, double rate, int64_t& out);
}  // namespace tndpokerlib
