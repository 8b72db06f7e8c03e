#pragma once

#include <cstdint>
#include <vector>

#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace tndpokerlib {

// Orders promotion items by `firstKey`, then by end time (compared unsigned,
// so a negative one sorts last), equal ones keeping their order; null items
// are dropped. Each item's keys are read once: the hub's items change on
// other threads, and a sort whose keys move under it runs past its range.
void TndSortPromotionItems(std::vector<IPromotionProviderItem*>& items, int32_t (*firstKey)(IPromotionProviderItem&));

}  // namespace tndpokerlib
