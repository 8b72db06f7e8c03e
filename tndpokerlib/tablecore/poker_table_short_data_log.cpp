#include "tndpokerlib/tablecore/poker_table_short_data_log.h"

#include "libvint/core/engine_log.h"

namespace tndpokerlib {

void CTndPokerTableShortDataLog::Report(const char* what, size_t entries) {
  if (!m_reported.insert(what).second) return;
  libvint::TndEngineLog(TTndString<char>::Format(
      "[CTndPokerDataTableState::ParseMessage] Short \"%s\" data (%zu entries): the missing positions read as absent",
      what, entries));
}

void CTndPokerTableShortDataLog::ReportWrongType(const TTndString<char>& what, const char* wanted) {
  if (!m_reported.insert("type " + what).second) return;
  libvint::TndEngineLog(TTndString<char>::Format(
      "[CTndPokerDataTableState::ParseMessage] \"%s\" is not %s: the table reads it as absent", what.c_str(), wanted));
}

}  // namespace tndpokerlib
