#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CLangLocalizer;
}

// The quick-bet setup that the betting page edits and the tables' action
// controls read ("betButtonsSetup", default "betButtonsDefaultSetup"): a
// record of "cgNL", "cgPL", "tourNL" and "tourPL", each [pre-flop, post-flop]
// with up to four values. A value above 0 is a big-blind multiple pre-flop
// and a pot fraction post-flop; -1 minimum, -2 pot, -3 all-in. Any thread.

// "cg" or "tour" (kind 0 or 1) followed by "NL" (variant 0) or "PL".
TTndString<char> TndBetButtonsSetupKey(int32_t kind, int32_t variant);
// The value at [street][button] of the entry under the key, or null: the
// entry must hold exactly two streets.
const CTndVariant* TndBetButtonsSetupValue(const CTndVariant& setup, const TTndString<char>& key, int32_t street,
                                           int32_t button);
// The entry under the key when it holds exactly two streets, else null.
const CTndVariant* TndBetButtonsSetupEntry(const CTndVariant& setup, const TTndString<char>& key);
// Replaces the value at [street][button] of the entry under the key by a
// copy of `value`; false, the setup unchanged, when that place is missing.
// Only for a setup that shares nothing with a stored one.
bool TndReplaceBetButtonValue(CTndVariant& setup, const TTndString<char>& key, int32_t street, int32_t button,
                              const CTndVariant& value);
// The entry under the key becomes a copy of the default's (both streets);
// an empty or non-record setup first becomes a copy of the whole default.
// False, nothing changed, when the default has no such entry.
bool TndResetBetButtonsEntry(CTndVariant& setup, const CTndVariant& fallback, const TTndString<char>& key);
// The text of a positive amount: post-flop "%d%%" of the pot fraction,
// pre-flop the big-blind multiple with the compact "BB". Empty for 0 or less.
TTndString<char> TndBetAmountText(double amount, bool postFlop);
// A button's label: the amount's text, or the language texts of all-in,
// pot and minimum; empty for anything else.
TTndString<char> TndBetButtonLabel(const CTndVariant& value, bool postFlop, libvint::CLangLocalizer* localizer);
// The typed text of the bet value entry as the setup stores it. Post-flop a
// whole 1 to 500 becomes the float value / 100; pre-flop a number of the
// entry's shape (up to 999, one decimal, point or comma) becomes the double
// max(2, value). False, `out` untouched, for any other text. Parsed without
// the C library's locale.
bool TndParseBetValueEntry(const TTndString<char>& text, bool postFlop, CTndVariant& out);
