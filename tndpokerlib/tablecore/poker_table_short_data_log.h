#pragma once

#include <set>

#include "foundation/string.h"

namespace tndpokerlib {

// Reports event data and compact states that are shorter than the positions
// the table reads, and members of another type than the table reads: each
// kind is logged once per table, since a server that sends one such record
// usually sends them all. Owned by the game-state model; used on the
// table's message thread.
class CTndPokerTableShortDataLog {
 public:
  // `what` names the record ("act", "c", ...); logs the first report of each.
  void Report(const char* what, size_t entries);
  // `what` names the member ("c", "c[7]", ...) that is not of the type `wanted`.
  void ReportWrongType(const TTndString<char>& what, const char* wanted);
  bool WasReported(const TTndString<char>& what) const { return m_reported.count(what) != 0; }

 private:
  std::set<TTndString<char>> m_reported;
};

}  // namespace tndpokerlib
