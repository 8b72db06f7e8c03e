#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kBonusShopBundlesTableGuid = "f3084603-d3f6-4029-a919-8d6ed713991f";

// The bundles the player can buy with bonus points, selected for the bonus
// shop's pages by the type, tags and game variant of each bundle's first
// item; any thread.
class ITndPokerDBBonusShopBundlesTable {
 public:
  virtual ~ITndPokerDBBonusShopBundlesTable() = default;

  virtual bool HasBundles() = 0;
  // A copy of the first bundle whose "bundleid" is this id (containers share
  // their elements); false, leaving `out` as passed, when there is none.
  virtual bool GetBundle(int32_t bundleId, CTndVariant& out) = 0;
  // Appends the bundles that pass the filter, in list order; the item type is
  // `itemType`, or the filter's "itemtype" when `itemType` is empty. The
  // bundles are shared with the table, which never changes them: only read
  // them. Whether `out` is non-empty afterwards.
  virtual bool GetBundles(const TTndString<char>& itemType, const CTndVariant& filter, TndVariantVector& out) = 0;
};

}  // namespace tndpokerlib
