#include "libvint/widgets/velocity_tracker_strategy.h"

#include <stdexcept>

namespace libvint {

void CVelocityTrackerStrategy::CheckPointerId(uint32_t id) {
  if (id >= TPointers().size()) throw std::out_of_range("invalid bitset position");
}

}  // namespace libvint
