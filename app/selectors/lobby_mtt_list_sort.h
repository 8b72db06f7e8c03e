#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

// The orders of the tournament list's columns: 0 start (private, closed in
// progress and ended last, in that order; a higher buy-in first on equal
// starts; the started tournaments that still take entries first, by the
// end of their registration), 1 folded name, 2 buy-in, 3 prize pool with
// bounty prizes, 4 players, 5 estimated length (rows without one last in
// both directions). Each row's keys are read once, the row indices are
// merge-sorted (stably) and the shared rows are permuted at the end, so a
// stop never leaves moved-from rows behind. Stateless; any thread.
class CLobbyMttListSort {
 public:
  static constexpr uint64_t kPrivateKey = static_cast<uint64_t>(-3);
  static constexpr uint64_t kClosedInProgressKey = static_cast<uint64_t>(-2);
  static constexpr uint64_t kEndedKey = static_cast<uint64_t>(-1);
  // Comparisons between two looks at the stop flag and two checkpoint calls.
  static constexpr uint32_t kComparisonsPerCheck = 256;

  // Sorts in place; false, the rows untouched, once `abort` is seen set.
  // `checkpoint` (may be empty) runs at each look at the flag.
  static bool Sort(std::vector<tndpokerlib::TndTournamentRecordPtr>& rows, int32_t column, bool ascending, int64_t now,
                   const std::atomic<bool>& abort, const std::function<void()>& checkpoint = {});
  // The start key of column 0: the sentinels above, else "time" (0 without).
  static uint64_t StartKey(const CTndVariant& record, int64_t now);
  // `serverNow`: the server clock, which tells whether the tournament runs.
  static uint64_t StartKey(const tndpokerlib::STndTournamentListing& listing, int64_t now, int64_t serverNow);
  // Running before the server's now, or on a break.
  static bool IsInProgress(const tndpokerlib::STndTournamentListing& listing, int64_t serverNow);
  // Column 5's order, which depends on the direction.
  static bool CompareByDuration(const CTndVariant& a, const CTndVariant& b, bool ascending);
  // A number as the rows hold it: text by its decimal digits, a missing key 0.
  static int64_t NumberOf(const CTndVariant& record, const char* key);
  // The same of one member's value (null for a missing one).
  static int64_t NumberOfValue(const CTndVariant* value);
};
