#include "platform/spine/draw_order.h"

namespace platform::spine {

bool TndDrawOrderFromOffsets(size_t slotCount, const std::vector<std::pair<int32_t, int32_t>>& moves,
                             std::vector<int32_t>& order) {
  const int64_t count = static_cast<int64_t>(slotCount);
  order.assign(slotCount, -1);
  std::vector<int32_t> unmoved;
  int64_t next = 0;
  for (const auto& [slot, offset] : moves) {
    if (slot < next || slot >= count) return false;
    while (next < slot) unmoved.push_back(static_cast<int32_t>(next++));
    const int64_t place = next + offset;
    if (place < 0 || place >= count || order[static_cast<size_t>(place)] != -1) return false;
    order[static_cast<size_t>(place)] = static_cast<int32_t>(next++);
  }
  while (next < count) unmoved.push_back(static_cast<int32_t>(next++));
  size_t taken = 0;
  for (int32_t& place : order) {
    if (place != -1) continue;
    if (taken >= unmoved.size()) return false;
    place = unmoved[taken++];
  }
  return true;
}

}  // namespace platform::spine
