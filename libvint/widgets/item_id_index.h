#pragma once

#include <cstdint>
#include <unordered_map>

#include "libvint/widgets/idata_provider.h"

namespace libvint {

// The positions of a provider's item ids, kept with its rows so that a list
// finds its selected item after a change without visiting them. An id that
// more than one row carries answers IDataProvider::kPositionUnknown: the
// list's own search then picks the one nearest to where the item was.
// Owned by its provider and guarded by the provider's lock.
class CItemIdIndex {
 public:
  void Clear() { m_positions.clear(); }
  void Reserve(int32_t count) { m_positions.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
  // Rows are added once each, in any order.
  void Add(int32_t id, int32_t position);
  // The index of the rows 0 .. count - 1 whose ids idAt gives.
  template <class TIdAt>
  void Rebuild(int32_t count, TIdAt idAt) {
    Clear();
    Reserve(count);
    for (int32_t position = 0; position < count; ++position) Add(idAt(position), position);
  }
  // The row's position, -1 when no row has the id, kPositionUnknown when several do.
  int32_t Find(int32_t id) const;
  bool Empty() const { return m_positions.empty(); }

 private:
  std::unordered_map<int32_t, int32_t> m_positions;
};

}  // namespace libvint
