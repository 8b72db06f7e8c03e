#include "tndpokerlib/tablecore/table_values.h"

#include <algorithm>
#include <limits>

namespace tndpokerlib {

int32_t TndTableReadInt32(const CTndVariant* value) { return value != nullptr ? value->ToInt32() : 0; }

int64_t TndTableReadInt64(const CTndVariant* value) { return value != nullptr ? value->ToInt64() : 0; }

uint64_t TndTableReadUInt64(const CTndVariant* value) { return value != nullptr ? value->ToUInt64() : 0; }

const CTndVariant* TndTableElement(const CTndVariant* array, size_t index) {
  if (array == nullptr || array->GetType() != CTndVariant::TYPE_VECTOR) return nullptr;
  const TndVariantVector& elements = array->GetVector();
  return index < elements.size() ? elements[index].get() : nullptr;
}

const TndVariantVector& TndTableElements(const CTndVariant* array) {
  if (array == nullptr || array->GetType() != CTndVariant::TYPE_VECTOR) return TndEmptyVariantVector();
  return array->GetVector();
}

bool TndSplitCards(const TTndString<char>& text, size_t limit, std::vector<TTndString<char>>& cards) {
  cards.clear();
  for (size_t start = 0; start < text.size(); start += 2) {
    if (cards.size() == limit) return true;
    cards.emplace_back(text.substr(start, 2));
  }
  return false;
}

int64_t TndAddSaturated(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t TndSubtractSaturated(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int32_t TndTableDelayMs(int64_t seconds) {
  constexpr int64_t kDaySeconds = 24LL * 3600;
  if (seconds <= 0) return 0;
  return static_cast<int32_t>(std::min(seconds, kDaySeconds) * 1000);
}

}  // namespace tndpokerlib
