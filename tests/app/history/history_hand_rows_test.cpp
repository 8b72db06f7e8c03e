#include "app/history/history_hand_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

SHistoryHandRecord Hand(uint64_t hid, uint64_t time, int64_t pot, int64_t winnings, uint64_t game = 1) {
  SHistoryHandRecord hand;
  hand.handId = hid;
  hand.time = time;
  hand.pot = pot;
  hand.winnings = winnings;
  hand.gameId = game;
  return hand;
}

std::vector<uint64_t> ShownIds(const CHistoryHandRows& rows) {
  std::vector<uint64_t> ids;
  for (const SHistoryHandRecord* row : rows.Shown()) ids.push_back(row->handId);
  return ids;
}

// Larger keys first over the whole range of each key's type, equal keys in
// the order the hands arrived.
TEST(HistoryHandRowsTest, SortsEveryKeyLargestFirstAndKeepsTiesInArrivalOrder) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  CHistoryHandRows rows;
  rows.Append({Hand(1, 5, 0, -1), Hand(2, UINT64_MAX, kMin, kMax), Hand(3, 5, 7, 0),
               Hand(4, uint64_t{1} << 40, 7, kMin), Hand(5, 0, kMax, -1)},
              100);
  struct SCase {
    int32_t column;
    std::vector<uint64_t> ids;
  } cases[] = {
      {0, {2, 4, 1, 3, 5}},
      {1, {5, 3, 4, 1, 2}},
      {2, {2, 3, 1, 5, 4}},
      {7, {1, 2, 3, 4, 5}},
  };
  for (const SCase& each : cases) {
    rows.ApplyBuyInFilter(0, each.column);
    EXPECT_EQ(ShownIds(rows), each.ids) << "column " << each.column;
  }
}

TEST(HistoryHandRowsTest, RecordsAreReusedAfterAClearAndTheCapHolds) {
  CHistoryHandRows rows;
  std::vector<SHistoryHandRecord> hands;
  for (uint64_t hid = 300; hid > 0; --hid) hands.push_back(Hand(hid, hid, 0, 0));
  EXPECT_EQ(rows.Append(hands, 250), 250u);
  const SHistoryHandRecord* first = nullptr;
  rows.ApplyBuyInFilter(0, 0);
  first = rows.Shown().front();
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_EQ(rows.Append({Hand(9, 9, 0, 0)}, 250), 1u);
  rows.ApplyBuyInFilter(0, 0);
  EXPECT_EQ(rows.Shown().front(), first) << "the first slot's record again";
  EXPECT_EQ(rows.Shown().front()->handId, 9u);
}

}  // namespace
