#pragma once

#include <cstdint>
#include <memory>

#include "tests/app/e2e/step_deadline.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

class CTalmirLobby;
class CX11ClientRun;

namespace e2etest {

// The player's road from the logged-in lobby to a jackpot sit-and-go table by
// real clicks, each once what it aims at shows at rest: the main menu's
// jackpot entry, the page's Play, then the buy-in popup's Play, until a
// jackpot table is listed and has loaded. A test's frame step calls Step until it answers true. Owned
// by the test; runs on the client's frame thread.
class CJackpotTableOpener {
 public:
  explicit CJackpotTableOpener(CX11ClientRun& run) : m_run(run) {}
  bool Step(CTalmirLobby* lobby);
  // Null once the table has gone; the opener never keeps it alive past the client.
  std::shared_ptr<tndpokerlib::CTridoraTableLibBase> Table() const { return m_table.lock(); }
  // Whether the current step of the road has waited past its guard, for the
  // test's time-out.
  bool Late() const { return m_deadline.Passed(); }
  int32_t StepNumber() const { return static_cast<int32_t>(m_step); }

 private:
  enum EStep { kLogin, kJackpotPage, kBuyInPopup, kTableOpens, kOpen };

  bool Next(EStep to);

  CX11ClientRun& m_run;
  EStep m_step = kLogin;
  // Whether the step's one click was made.
  bool m_clicked = false;
  CStepDeadline m_deadline;
  std::weak_ptr<tndpokerlib::CTridoraTableLibBase> m_table;
};

}  // namespace e2etest
