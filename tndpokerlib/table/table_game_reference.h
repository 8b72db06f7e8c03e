#pragma once

#include <cstdint>

namespace tndpokerlib {

// Which game a table belongs to, as the promotion views ask about it: the
// table type of the game-state model and the cash game, sit-and-go or
// tournament id.
struct STndTableGameReference {
  int32_t tableType = -1;
  uint64_t gameId = 0;
};

}  // namespace tndpokerlib
