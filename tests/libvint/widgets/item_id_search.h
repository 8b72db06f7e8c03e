#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "libvint/widgets/idata_provider.h"

namespace listtest {

// The list's own search for an id: seed, seed - 1, seed + 1, seed - 2 ...
// going on along one side once the other ends; -1 when no row has it.
inline int32_t SearchNearest(libvint::IDataProvider& rows, int32_t id, int32_t seed) {
  const int32_t count = rows.GetCount();
  for (int32_t distance = 0; distance < count; ++distance) {
    if (seed - distance >= 0 && rows.GetItemId(seed - distance) == id) return seed - distance;
    if (distance > 0 && seed + distance < count && rows.GetItemId(seed + distance) == id) return seed + distance;
  }
  return -1;
}

// The provider's index against a walk over its rows, for every probe: an id
// on one row answers that row, a missing id -1, an id on several rows
// kPositionUnknown (the list then searches). From seeds at both ends and the
// middle the list ends where the search alone would.
inline void ExpectIndexMatchesRows(libvint::IDataProvider& rows, const std::vector<int32_t>& probes,
                                   const std::string& what) {
  const int32_t count = rows.GetCount();
  for (int32_t id : probes) {
    std::vector<int32_t> carriers;
    for (int32_t position = 0; position < count; ++position)
      if (rows.GetItemId(position) == id) carriers.push_back(position);
    const int32_t expected = carriers.empty()       ? -1
                             : carriers.size() == 1 ? carriers[0]
                                                    : libvint::IDataProvider::kPositionUnknown;
    const int32_t answer = rows.FindItemIdPosition(id);
    EXPECT_EQ(expected, answer) << what << ": id " << id;
    if (count == 0) continue;
    for (int32_t seed : {0, count / 2, count - 1}) {
      const int32_t found = answer == libvint::IDataProvider::kPositionUnknown ? SearchNearest(rows, id, seed) : answer;
      EXPECT_EQ(SearchNearest(rows, id, seed), found) << what << ": id " << id << " from " << seed;
    }
  }
}

}  // namespace listtest
