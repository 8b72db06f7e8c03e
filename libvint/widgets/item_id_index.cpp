#include "libvint/widgets/item_id_index.h"

namespace libvint {

void CItemIdIndex::Add(int32_t id, int32_t position) {
  const auto [entry, added] = m_positions.emplace(id, position);
  if (!added) entry->second = IDataProvider::kPositionUnknown;
}

int32_t CItemIdIndex::Find(int32_t id) const {
  const auto found = m_positions.find(id);
  return found != m_positions.end() ? found->second : -1;
}

}  // namespace libvint
