#pragma once

#include <cstdint>
#include <memory>

#include "tests/app/e2e/step_deadline.h"
#include "tndpokerlib/table/poker_table_base.h"

class CTalmirLobby;
class CX11ClientRun;

namespace libvint {
class IGameModule;
}  // namespace libvint

namespace e2etest {

// The player's road out of a run with one table open: the table window's
// close, its leave question answered once it shows at rest, the double's
// "leave", the tables gone, then the lobby window's close and its quit
// question answered likewise, after which the client ends the run by
// quitting. A test's frame step calls
// Start once, then Step at every frame. Owned by the test; runs on the
// client's frame thread.
class CClientCloser {
 public:
  explicit CClientCloser(CX11ClientRun& run) : m_run(run) {}

  // Asks the table's window to close; false while the table is not shown.
  bool Start(tndpokerlib::CTndPokerTableBase& table);
  // The table may go before the double has read its leave: null then.
  void Step(CTalmirLobby* lobby, tndpokerlib::CTndPokerTableBase* table);
  // Whether the current step of the road has waited past its guard, for the
  // test's time-out.
  bool Late() const { return m_deadline.Passed(); }
  int32_t StepNumber() const { return static_cast<int32_t>(m_step); }

 private:
  enum EStep { kNotStarted, kLeaving, kTablesGone, kQuitting };

  void Next(EStep to);
  // The step's one click on the module's shown object once it is at rest.
  bool ClickOnce(libvint::IGameModule& module, const char* name);

  CX11ClientRun& m_run;
  EStep m_step = kNotStarted;
  // Whether the step's one click was made.
  bool m_clicked = false;
  CStepDeadline m_deadline;
};

}  // namespace e2etest
