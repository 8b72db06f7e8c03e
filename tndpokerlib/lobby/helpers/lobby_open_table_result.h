#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace libvint {
class CLangLocalizer;
}

namespace tndpokerlib {

// The text of the box that answers a request to open a table, shared by the
// lobby and the tournament table. `result` is the tables manager's answer
// (0 opened, 1 too many tables, 2 refused, 3 already open, 4 over the
// specific limit, negative failures); `tableKind` 0 cash, 1 tournament,
// 2 sit-and-go, 3 jackpot sit-and-go, -1 other. Language texts are filled
// with TndFormatDataText, so a "%s" or "{1}" of a text stays as written.
// False when nothing is to be shown; a result of 2 gives a box without
// text. Texts come from the given localizer, else the default one. Any
// thread.
//   TTndString<char> text;
//   if (TndGetOpenTableResultText(result, 0, openTables, limit, nullptr, text)) QueueBox(text);
bool TndGetOpenTableResultText(int32_t result, int32_t tableKind, int64_t openTables, int64_t tablesLimit,
                               libvint::CLangLocalizer* localizer, TTndString<char>& out);

// The same for a promotion game's start answer: 1 the window limit (with the
// maximum of application windows), 2 and negatives a system error, every
// other answer nothing.
bool TndGetPromoGameStartResultText(int32_t result, int64_t maxAppWindows, libvint::CLangLocalizer* localizer,
                                    TTndString<char>& out);

}  // namespace tndpokerlib
