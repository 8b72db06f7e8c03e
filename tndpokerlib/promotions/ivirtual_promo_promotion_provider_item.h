#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace tndpokerlib {

// A promotion described only by its configuration entry and its eligibility
// window ("virtual": true). Reached by QueryInterface with kVirtualPromoItemInterfaceId.
class IVirtualPromoPromotionProviderItem : public IPromotionProviderItem {
 public:
  ~IVirtualPromoPromotionProviderItem() override = default;

  // False when not active or either time is 0.
  virtual bool GetTimeWindow(int64_t& start, int64_t& end) = 0;
  // The value under the key of the eligibility entry; borrowed until the provider stops.
  virtual bool GetEntryValue(const TTndString<char>& key, const CTndVariant*& out) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetTimeWindow.
  bool GetPeriod(int64_t& start, int64_t& end) { return GetTimeWindow(start, end); }
  // GetEntryValue.
  bool GetPromotionDataValue(const TTndString<char>& key, const CTndVariant*& out) { return GetEntryValue(key, out); }
};

}  // namespace tndpokerlib
