#include "tndpokerlib/data/promotion_item_order.h"

#include <algorithm>

namespace tndpokerlib {

void TndSortPromotionItems(std::vector<IPromotionProviderItem*>& items, int32_t (*firstKey)(IPromotionProviderItem&)) {
  struct SKeyed {
    int32_t first;
    uint64_t endTime;
    IPromotionProviderItem* item;
  };
  std::vector<SKeyed> keyed;
  keyed.reserve(items.size());
  for (IPromotionProviderItem* item : items) {
    if (item != nullptr) keyed.push_back({firstKey(*item), static_cast<uint64_t>(item->GetEndTime()), item});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const SKeyed& a, const SKeyed& b) {
    return a.first != b.first ? a.first < b.first : a.endTime < b.endTime;
  });
  items.clear();
  for (const SKeyed& entry : keyed) items.push_back(entry.item);
}

}  // namespace tndpokerlib
