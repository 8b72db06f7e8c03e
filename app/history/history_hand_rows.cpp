#include "app/history/history_hand_rows.h"

#include <algorithm>
#include <iterator>

SHistoryHandRecord* CHistoryHandRows::Allocate() {
  if (m_count == m_pool.size()) m_pool.resize(m_pool.size() + kPoolGrowth);
  std::unique_ptr<SHistoryHandRecord>& slot = m_pool[m_count++];
  if (slot) {
    slot->Reset();
  } else {
    slot = std::make_unique<SHistoryHandRecord>();
  }
  return slot.get();
}

size_t CHistoryHandRows::Append(const std::vector<SHistoryHandRecord>& hands, size_t cap) {
  size_t added = 0;
  for (const SHistoryHandRecord& hand : hands) {
    if (m_count >= cap) break;
    *Allocate() = hand;
    ++added;
  }
  return added;
}

size_t CHistoryHandRows::Merge(const std::vector<SHistoryHandRecord>& hands, size_t cap) {
  const uint64_t newestBefore = NewestHandId();
  size_t added = 0;
  for (auto hand = hands.rbegin(); hand != hands.rend() && m_count < cap; ++hand) {
    size_t at = 0;
    if (hand->handId <= newestBefore) {
      while (at < m_count && m_pool[at]->handId > hand->handId) ++at;
      if (at == m_count || m_pool[at]->handId == hand->handId) continue;
    }
    *Allocate() = *hand;
    // The new record sits at the end of the used slots: move it into place.
    const auto begin = m_pool.begin();
    std::rotate(begin + static_cast<std::ptrdiff_t>(at), begin + static_cast<std::ptrdiff_t>(m_count - 1),
                begin + static_cast<std::ptrdiff_t>(m_count));
    ++added;
  }
  return added;
}

void CHistoryHandRows::AddRefs(const std::vector<std::pair<uint64_t, TTndString<char>>>& refs) {
  for (const auto& [gameId, label] : refs) {
    auto found = m_labels.find(label);
    if (found == m_labels.end()) found = m_labels.emplace(label, ++m_labelCounter).first;
    m_games[found->second].insert(gameId);
  }
}

void CHistoryHandRows::ApplyBuyInFilter(int32_t filter, int32_t sortColumn) {
  m_shown.clear();
  const std::set<uint64_t>* games = nullptr;
  if (filter != 0) {
    const auto found = m_games.find(filter);
    if (found == m_games.end()) return;
    games = &found->second;
  }
  m_shown.reserve(m_count);
  for (size_t i = 0; i < m_count; ++i) {
    SHistoryHandRecord* row = m_pool[i].get();
    if (games == nullptr || games->count(row->gameId) != 0) m_shown.push_back(row);
  }
  Sort(sortColumn);
}

void CHistoryHandRows::Sort(int32_t sortColumn) {
  if (sortColumn < 0 || sortColumn > 2) return;
  // Keys beside the pointers, turned so that ascending unsigned order is the
  // shown order (larger first): signed keys get their sign bit flipped, then
  // every key is inverted. A stable radix sort then costs the same per row
  // for 2,000 hands as for 20,000, and reads no record while it sorts.
  m_keyed.resize(m_shown.size());
  for (size_t i = 0; i < m_shown.size(); ++i) {
    const SHistoryHandRecord& row = *m_shown[i];
    uint64_t key = row.time;
    if (sortColumn != 0) key = static_cast<uint64_t>(sortColumn == 1 ? row.pot : row.winnings) ^ (uint64_t{1} << 63);
    m_keyed[i] = {~key, m_shown[i]};
  }
  RadixSort();
  for (size_t i = 0; i < m_shown.size(); ++i) m_shown[i] = m_keyed[i].second;
}

void CHistoryHandRows::RadixSort() {
  m_scratch.resize(m_keyed.size());
  for (int32_t shift = 0; shift < 64; shift += 8) {
    size_t counts[257] = {};
    for (const auto& entry : m_keyed) ++counts[((entry.first >> shift) & 0xFF) + 1];
    // A byte that every key shares (the high bytes of one day's times) needs no pass.
    if (std::find(std::begin(counts) + 1, std::end(counts), m_keyed.size()) != std::end(counts)) continue;
    for (size_t bucket = 1; bucket < 257; ++bucket) counts[bucket] += counts[bucket - 1];
    for (const auto& entry : m_keyed) m_scratch[counts[(entry.first >> shift) & 0xFF]++] = entry;
    m_keyed.swap(m_scratch);
  }
}

void CHistoryHandRows::Clear() {
  m_labels.clear();
  m_games.clear();
  m_shown.clear();
  m_labelCounter = 0;
  m_count = 0;
}
