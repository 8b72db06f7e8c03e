#pragma once

#include <cstdint>
#include <memory>

#include "tndpokerlib/table/poker_table_base.h"

class CTalmirLobby;
class CX11ClientRun;

namespace e2etest {

// The player's road out of a run with one table open: the table window's
// close, its leave question answered until the double has the "leave", the
// tables gone, then the lobby window's close and its quit question answered,
// after which the client ends the run by quitting. A test's frame step calls
// Start once, then Step at every frame. Owned by the test; runs on the
// client's frame thread.
class CClientCloser {
 public:
  explicit CClientCloser(CX11ClientRun& run) : m_run(run) {}

  // Asks the table's window to close; false while the table is not shown.
  bool Start(tndpokerlib::CTndPokerTableBase& table);
  // The table may go before the double has read its leave: null then.
  void Step(CTalmirLobby* lobby, tndpokerlib::CTndPokerTableBase* table);
  // Frames the current step of the road has waited, for the test's time-out.
  int32_t Waited() const;
  int32_t StepNumber() const { return static_cast<int32_t>(m_step); }

 private:
  enum EStep { kNotStarted, kLeaving, kTablesGone, kQuitting };

  void Next(EStep to);

  CX11ClientRun& m_run;
  EStep m_step = kNotStarted;
  int32_t m_since = 0;
};

}  // namespace e2etest
