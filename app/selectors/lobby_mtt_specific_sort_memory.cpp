#include "app/selectors/lobby_mtt_specific_sort_memory.h"

std::mutex& CLobbyMttSpecificSortMemory::Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<uint64_t, CLobbyMttSpecificSortMemory::SSort>& CLobbyMttSpecificSortMemory::Sorts() {
  static std::map<uint64_t, SSort> sorts;
  return sorts;
}

void CLobbyMttSpecificSortMemory::Remember(uint64_t tournamentId, int32_t column, bool ascending) {
  std::lock_guard<std::mutex> lock(Mutex());
  Sorts()[tournamentId] = SSort{column, ascending};
}

bool CLobbyMttSpecificSortMemory::Find(uint64_t tournamentId, SSort& out) {
  std::lock_guard<std::mutex> lock(Mutex());
  auto found = Sorts().find(tournamentId);
  if (found == Sorts().end()) return false;
  out = found->second;
  return true;
}

void CLobbyMttSpecificSortMemory::Clear() {
  std::lock_guard<std::mutex> lock(Mutex());
  Sorts().clear();
}

size_t CLobbyMttSpecificSortMemory::Size() {
  std::lock_guard<std::mutex> lock(Mutex());
  return Sorts().size();
}
