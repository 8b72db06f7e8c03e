#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// The client's data store as its readers see it: every data table found by
// its GUID string, plus the process-wide counters the tables share. Any
// thread; the store owns the tables and they live as long as it does.
class ITndPokerAppDB {
 public:
  virtual ~ITndPokerAppDB() = default;

  // Stores the interface pointer of the table named by `guid` in `out` and
  // returns true; an unknown GUID leaves `out` as passed and returns false.
  virtual bool QueryTable(const char* guid, void** out) = 0;
  // "sg%06x" or "cg%06x" of the next local instance number; unique per run.
  virtual TTndString<char> NewLocalInstanceId(bool sitAndGo) = 0;
  // Server-clock seconds of the last login; 0 before it and after a disconnection.
  virtual int64_t GetSessionStartTime() = 0;
  // The next flash-notification id; the first after a reset is 1.
  virtual int64_t NextFlashNotificationId() = 0;
};

// The table of `guid` as its interface `TTable`, or null when there is no
// store or the store has no such table. Each table's GUID sits in the header
// of the interface it answers with:
//   auto* config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
template <class TTable>
TTable* FindTable(ITndPokerAppDB* store, const char* guid) {
  void* found = nullptr;
  if (store == nullptr || !store->QueryTable(guid, &found)) return nullptr;
  return static_cast<TTable*>(found);
}

}  // namespace tndpokerlib
