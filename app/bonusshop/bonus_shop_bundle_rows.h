#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"

// One bundle a category page lists, as its provider draws it: the id the
// purchase request carries, the value of its first item in cents and its
// price in bonus points (read as int64: the balance it is compared with is
// int64 too). The pages' own kinds add what their tiles show.
struct SBundleRow {
  virtual ~SBundleRow() = default;

  uint32_t bundleId = 0;
  int64_t value = 0;
  int64_t price = 0;
};

// A jackpot sit-and-go or sit-and-go ticket bundle: bit 1 and bit 2 are the
// two game variants its tags and queues name.
struct SVariantBundleRow : SBundleRow {
  int32_t variantFlags = 0;
};

// A tournament ticket bundle, shown by its "name".
struct SNamedBundleRow : SBundleRow {
  TTndString<char> name;
};

// A cash-game ticket bundle with the cash games its ticket is valid for:
// the label built from them and the first game's stake amount in cents.
struct SCashGameBundleRow : SVariantBundleRow {
  int64_t stakeAmount = 0;
  int32_t requiredFlops = 0;
  std::vector<int32_t> gameIds;
  TTndString<char> gameLabel;
  // Always empty on the cash-game page; the tile shows it without a label.
  TTndString<char> secondName;
};
