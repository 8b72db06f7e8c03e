#pragma once

#include <cstdint>
#include <map>
#include <mutex>

// The last sort of each tournament's players list in the lobby of one
// tournament: column and direction by tournament id, one map for the whole
// process (the embedded lobby and those in windows of their own share it).
// Written when the player sorts, read when a tournament is opened, emptied
// by the tournament selector page when the connection is lost. Any thread.
class CLobbyMttSpecificSortMemory {
 public:
  struct SSort {
    int32_t column = 0;
    bool ascending = true;
  };

  static void Remember(uint64_t tournamentId, int32_t column, bool ascending);
  // False, `out` untouched, for a tournament never sorted.
  static bool Find(uint64_t tournamentId, SSort& out);
  static void Clear();
  static size_t Size();

 private:
  static std::mutex& Mutex();
  static std::map<uint64_t, SSort>& Sorts();
};
