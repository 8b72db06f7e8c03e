#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/lobby/game_lab_ratio_range.h"

// Reads the ratio ranges of the game-lab section pages' page-change
// animations, which the welcome screen's pages share: per orientation an
// array of {"channel", "range": [start, end], "reverseRatio", "value",
// "transition"}; and steps a read list from one ratio to the next. Stateless;
// reading runs where the pages are created, stepping on the render thread
// with the stage locked.
//   CGameLabRatioRangeReader::Read(record, lists);  // lists[0] portrait, lists[1] landscape
//   CGameLabRatioRangeReader::Step(lists[1], previous, ratio, [&](const SRange& r, float x) { Apply(r, x); });
class CGameLabRatioRangeReader {
 public:
  struct SRange : tndpokerlib::STndGameLabRatioRange {
    bool reverse = false;
    CTndVariant value;
  };
  using TRanges = std::vector<SRange>;

  // Fills lists[0] from the record's "portrait" array and lists[1] from its
  // "landscape" array. Entries without a channel or with a negative one, or
  // whose "range" is not two numbers with 0 <= start < end <= 1, are dropped;
  // an unknown transition name eases linearly (the tween registry is never
  // grown for it).
  static void Read(const CTndVariant& record, TRanges lists[2]);
  static TRanges ReadArray(const CTndVariant& array);

  // One progress step from `previous` to `ratio`: a range the step jumped
  // over from inside or before it gets 1.0 once; a range holding `ratio`
  // (ends included) gets its eased local progress; ranges passed earlier get
  // nothing. `apply(range, x)` is called in list order; no allocation.
  template <class TApply>
  static void Step(const TRanges& ranges, float previous, float ratio, TApply&& apply) {
    for (const SRange& range : ranges) {
      if (previous <= range.end && ratio > range.end) {
        apply(range, 1.0f);
      } else if (ratio >= range.start && ratio <= range.end) {
        apply(range, Eased(range, ratio));
      }
    }
  }
  static float Eased(const SRange& range, float ratio) {
    return static_cast<float>(range.transition((ratio - range.start) / range.length));
  }
  // What a channel is given for the eased x: 1 - x when reversed, clamped to
  // [0, 1] (NaN as 0).
  static float Driven(const SRange& range, float x) {
    const float v = range.reverse ? 1.0f - x : x;
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
  }
};
