#include "tndpokerlib/tablecore/poker_table_short_data_log.h"

#include "libvint/core/engine_log.h"

namespace tndpokerlib {

void CTndPokerTableShortDataLog::Report(const char* what, size_t entries) {
  if (!m_reported.insert(what).second) return;
  libvint::TndEngineLog(TTndString<char>::Format(
      "[CTndPokerDataTableState::ParseMessage] Short \"%s\" data (%zu entries): the missing positions read as absent",
      what, entries));
}

}  // namespace tndpokerlib
