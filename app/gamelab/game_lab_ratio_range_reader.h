#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/lobby/game_lab_ratio_range.h"

// Reads the ratio ranges of the game-lab section pages' page-change
// animations, which the welcome screen's pages share: per orientation an
// array of {"channel", "range": [start, end], "reverseRatio", "value",
// "transition"}. Stateless; used on the lobby window's message thread.
//   CGameLabRatioRangeReader::Read(record, lists);  // lists[0] portrait, lists[1] landscape
class CGameLabRatioRangeReader {
 public:
  struct SRange : tndpokerlib::STndGameLabRatioRange {
    bool reverse = false;
    CTndVariant value;
  };
  using TRanges = std::vector<SRange>;

  // Fills lists[0] from the record's "portrait" array and lists[1] from its
  // "landscape" array. Entries with a negative channel, or whose "range" is
  // not two numbers with 0 <= start < end <= 1, are dropped; an unknown
  // transition name eases linearly.
  static void Read(const CTndVariant& record, TRanges lists[2]);
  static TRanges ReadArray(const CTndVariant& array);
};
