#include "tndpokerlib/data/promotion_item_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/promotions/item_stub.h"

namespace tndpokerlib {
namespace {

// An item whose priority is a new value at every read, as an item a
// network thread updates while the lobby sorts.
class CMovingItem : public testing::TItemStub<IPromotionProviderItem> {
 public:
  CMovingItem(int32_t priority, int64_t endTime, int32_t drift)
      : m_priority(priority), m_endTime(endTime), m_drift(drift) {}
  int32_t GetPriority() override {
    const int32_t now = m_priority;
    m_priority += m_drift;
    return now;
  }
  int64_t GetEndTime() override { return m_endTime; }

 private:
  int32_t m_priority;
  int64_t m_endTime;
  int32_t m_drift;
};

int32_t Priority(IPromotionProviderItem& item) { return item.GetPriority(); }

// The keys of the first read order the items: by priority, then end time
// (a negative one last), equal ones in their given order; nulls dropped.
TEST(PromotionItemOrderTest, OrdersByTheKeysReadOnceAndDropsNulls) {
  std::vector<std::unique_ptr<CMovingItem>> owned;
  const struct {
    int32_t priority;
    int64_t endTime;
  } rows[] = {{3, 100}, {1, -1}, {1, 50}, {2, 10}, {1, 50}, {0, 999}};
  std::vector<IPromotionProviderItem*> items;
  for (const auto& row : rows) {
    // Every later read of a priority moves it far the other way.
    owned.push_back(std::make_unique<CMovingItem>(row.priority, row.endTime, -1000 * (row.priority + 1)));
    items.push_back(owned.back().get());
    items.push_back(nullptr);
  }
  TndSortPromotionItems(items, Priority);
  std::vector<IPromotionProviderItem*> expected = {owned[5].get(), owned[2].get(), owned[4].get(),
                                                   owned[1].get(), owned[3].get(), owned[0].get()};
  EXPECT_EQ(items, expected);
}

// Many items whose keys move at every read: the sort stays within its range.
TEST(PromotionItemOrderTest, KeysThatMoveUnderTheSortStayInRange) {
  std::vector<std::unique_ptr<CMovingItem>> owned;
  std::vector<IPromotionProviderItem*> items;
  for (int32_t i = 0; i < 200; ++i) {
    owned.push_back(std::make_unique<CMovingItem>((i * 37) % 11, i, i % 2 == 0 ? 7 : -7));
    items.push_back(owned.back().get());
  }
  std::vector<IPromotionProviderItem*> expected(items);
  std::stable_sort(expected.begin(), expected.end(), [&](IPromotionProviderItem* a, IPromotionProviderItem* b) {
    const auto first = [&](IPromotionProviderItem* item) {
      const auto at = std::find(items.begin(), items.end(), item) - items.begin();
      return (at * 37) % 11;
    };
    return first(a) < first(b);
  });
  TndSortPromotionItems(items, Priority);
  EXPECT_EQ(items, expected) << "ordered by each item's first read";
}

}  // namespace
}  // namespace tndpokerlib
