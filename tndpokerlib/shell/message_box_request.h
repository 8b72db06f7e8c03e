#pragma once

#include <cstdint>
#include <functional>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// The form of "resultFunc" in a 111253 record: a plain function, carried as
// an opaque value, so that nothing the record points to can be gone by the
// time the box is answered.
using TndMessageBoxResultFunc = void (*)(int32_t button, const CTndVariant& userValue);

// One message box of a game module's queue.
struct SMessageBoxRequest {
  using TResultFunction = std::function<void(int32_t button, const CTndVariant& userValue)>;

  TTndString<char> text;
  TTndString<char> footerText;
  // How many buttons (1: one confirming button).
  uint32_t buttonCount = 1;
  // The buttons' texts, when the caller names them.
  CTndVariant buttons;
  CTndVariant userValue;
  // Called with the pressed button and the user value; may be empty.
  TResultFunction resultFunction;

  // The request a 111253 record describes.
  static SMessageBoxRequest FromRecord(const CTndVariant& record);
};

}  // namespace tndpokerlib
