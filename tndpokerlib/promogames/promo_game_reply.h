#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One promotion-game reply {"tags": [action, status], "payLoad": {...}} as
// the storages read it. `code` is 0 for a reply to one of the storage's
// actions, -1 for a body of another shape (not exactly two tags, a payLoad
// that is no record or is empty) and -2 for a reply to another action. The
// payLoad points into the message, which the caller keeps alive.
struct STndPromoGameReply {
  int32_t code = -1;
  TTndString<char> action;
  // The status tag is exactly "ok".
  bool ok = false;
  const CTndVariant* payLoad = nullptr;
};

// The envelope of `message`, `actions` naming the replies the storage knows.
// Pure; any thread.
STndPromoGameReply TndReadPromoGameReply(const CTndVariant& message, const std::vector<const char*>& actions);

// A prize text of one or two lines: `first` the text before the first line
// feed (the whole text without one), `second` what follows it. Both are
// emptied first, so a one-line prize never keeps an earlier second line.
void TndSplitPrizeText(const TTndString<char>& text, TTndString<char>& first, TTndString<char>& second);

}  // namespace tndpokerlib
