#include "tndpokerlib/poker_service_factories.h"

#include <algorithm>

namespace tndpokerlib {

bool CTndPokerServiceFactories::Register(ETndServiceTrigger trigger, const std::string& guid,
                                         TndPokerServiceFactory create) {
  if (guid.empty() || !create) return false;
  const std::lock_guard lock(m_mutex);
  const bool taken =
      std::any_of(m_entries.begin(), m_entries.end(), [&](const SEntry& entry) { return entry.factory.guid == guid; });
  if (taken) return false;
  m_entries.push_back({trigger, {guid, std::move(create)}});
  return true;
}

std::vector<STndPokerServiceFactoryEntry> CTndPokerServiceFactories::ForTrigger(ETndServiceTrigger trigger) const {
  const std::lock_guard lock(m_mutex);
  std::vector<STndPokerServiceFactoryEntry> factories;
  for (const SEntry& entry : m_entries) {
    if (entry.trigger == trigger) factories.push_back(entry.factory);
  }
  return factories;
}

void CTndPokerServiceFactories::Clear() {
  const std::lock_guard lock(m_mutex);
  m_entries.clear();
}

CTndPokerServiceFactories& TndGetPokerServiceFactories() {
  static CTndPokerServiceFactories factories;
  return factories;
}

}  // namespace tndpokerlib
