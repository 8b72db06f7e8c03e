#pragma once

#include "foundation/string.h"
#include "libvint/core/boss.h"

namespace libvint::display_internal {

// Writes one line to the engine's log when the engine singleton exists.
inline void Log(const TTndString<char>& line) {
  if (CBoss* boss = CBoss::FindInstance()) boss->Log(line.c_str());
}

}  // namespace libvint::display_internal
