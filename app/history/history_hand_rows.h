#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/history/history_hand_record.h"
#include "foundation/string.h"

// The rows of one listing of played hands: the recycled records in the order
// the hands arrived (newest first, merged hands placed by id), the buy-in
// labels with their games, and the shown rows, filtered by one label and
// sorted by time, pot or winnings (larger first; ascending is read from the
// end). Plain data: the hands list guards it with its stage lock.
//   rows.Append(reply.hands, cap); rows.AddRefs(reply.refs); rows.ApplyBuyInFilter(0, 0);
class CHistoryHandRows {
 public:
  // Records are kept for reuse; the pool grows by this many slots at once.
  static constexpr size_t kPoolGrowth = 100;

  // Each appends at most until the rows hold `cap` hands; the hands added.
  size_t Append(const std::vector<SHistoryHandRecord>& hands, size_t cap);
  // Hands newer than the newest held go in front, older ones before the
  // first held hand older than them; held and too old hands are skipped.
  size_t Merge(const std::vector<SHistoryHandRecord>& hands, size_t cap);
  // Equal labels share one index (from 1, in the order met).
  void AddRefs(const std::vector<std::pair<uint64_t, TTndString<char>>>& refs);
  // Filter 0 shows every row; a label index without games shows none.
  void ApplyBuyInFilter(int32_t filter, int32_t sortColumn);
  // Sorts the shown rows by the column: 0 time, 1 pot, 2 winnings, any other
  // keeps their order.
  void Sort(int32_t sortColumn);
  // The records stay for reuse.
  void Clear();

  size_t Count() const { return m_count; }
  // 0 without rows.
  uint64_t NewestHandId() const { return m_count != 0 ? m_pool[0]->handId : 0; }
  uint64_t OldestHandId() const { return m_count != 0 ? m_pool[m_count - 1]->handId : 0; }
  const std::vector<SHistoryHandRecord*>& Shown() const { return m_shown; }
  const std::map<TTndString<char>, int32_t>& BuyIns() const { return m_labels; }

 private:
  SHistoryHandRecord* Allocate();
  // Stable, ascending by the first of each pair.
  void RadixSort();

  std::vector<std::unique_ptr<SHistoryHandRecord>> m_pool;
  size_t m_count = 0;
  std::vector<SHistoryHandRecord*> m_shown;
  // Scratch of Sort, kept so a sort allocates nothing after the first.
  std::vector<std::pair<uint64_t, SHistoryHandRecord*>> m_keyed;
  std::vector<std::pair<uint64_t, SHistoryHandRecord*>> m_scratch;
  std::map<TTndString<char>, int32_t> m_labels;
  std::map<int32_t, std::set<uint64_t>> m_games;
  int32_t m_labelCounter = 0;
};
