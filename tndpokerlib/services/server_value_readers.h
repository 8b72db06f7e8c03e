#pragma once

#include <cstdint>

#include "foundation/string.h"

class CTndVariant;

namespace tndpokerlib {

// Readers of numbers in server and configuration data that never throw, so
// that no bad text can carry an exception out of a message handler.

// CTndVariant::ToUInt32 without its exception: false and 0 for a text that
// is not a number (or for a container).
bool TndReadUInt32(const CTndVariant& value, uint32_t& out);
// A decimal key such as "12" or " -3x" as std::stoi reads it (leading blanks
// and sign, digits up to the first other character); false and 0 when no
// digit comes first or the value does not fit 32 bits.
bool TndReadInt32Key(const TTndString<char>& key, int32_t& out);

// A message id from configuration that the client may post or wait for:
// the poker-library and application ranges 108000-113999 and 208000-210999.
// False and 0 for anything else (a number out of range, a text, a container).
bool TndReadMessageId(const CTndVariant& value, uint32_t& out);

}  // namespace tndpokerlib
