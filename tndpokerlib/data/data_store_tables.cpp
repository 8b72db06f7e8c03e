#include "tndpokerlib/data/data_store_tables.h"

namespace tndpokerlib {

void* CTndDataStoreTables::Find(const char* guid) const {
  if (guid == nullptr) return nullptr;
  auto found = m_byGuid.find(guid);
  return found == m_byGuid.end() ? nullptr : found->second;
}

void CTndDataStoreTables::ClearAll() {
  for (const std::function<void()>& clear : m_clears) clear();
}

void CTndDataStoreTables::DestroyAll() {
  m_routes.Clear();
  m_byGuid.clear();
  m_clears.clear();
  while (!m_owned.empty()) m_owned.pop_back();
}

}  // namespace tndpokerlib
