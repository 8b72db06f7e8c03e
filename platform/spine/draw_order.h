#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::spine {

// A draw-order key's full order from its moves: each (slot, offset) moves
// the slot that many places from its setup place, the other slots fill the
// free places in setup order. False for slots not in increasing order, out
// of range, or two moved to one place.
bool TndDrawOrderFromOffsets(size_t slotCount, const std::vector<std::pair<int32_t, int32_t>>& moves,
                             std::vector<int32_t>& order);

}  // namespace platform::spine
