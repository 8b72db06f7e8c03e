#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "tests/app/e2e/step_deadline.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

class CTalmirLobby;
class CX11ClientRun;

namespace e2etest {

// The player's road from the logged-in lobby to the second cash game's
// table (or the row's given) by real clicks, each once what it aims at
// shows at rest: "Cash games" on the main menu, the game's row until it is
// the selected one, then Play once it is enabled, until another cash table
// opens and has loaded. A test's frame step calls Step until it answers
// true. Owned by the test; runs on the client's frame thread.
class CCashTableOpener {
 public:
  // The first game by stakes (100), for runs with the double's promotions:
  // there the second (101) is the daily special's game, whose Play is held
  // until the event starts.
  static constexpr int32_t kPromotionsRow = 0;

  explicit CCashTableOpener(CX11ClientRun& run, int32_t row = 1) : m_run(run), m_row(row) {}

  bool Step(CTalmirLobby* lobby);
  // Null once the table has gone; the opener never keeps it alive past the client.
  std::shared_ptr<tndpokerlib::CCashGameTableLibBase> Table() const { return m_table.lock(); }
  // Whether the current step of the road has waited past its guard, for the
  // test's time-out.
  bool Late() const { return m_deadline.Passed(); }
  int32_t StepNumber() const { return static_cast<int32_t>(m_step); }

 private:
  enum EStep { kLogin, kCashRow, kCashPlay, kTableOpens, kOpen };

  bool Next(EStep to);

  CX11ClientRun& m_run;
  int32_t m_row;
  // The cash tables open before the road began.
  size_t m_before = 0;
  EStep m_step = kLogin;
  // Whether the step's one click was made.
  bool m_clicked = false;
  CStepDeadline m_deadline;
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> m_table;
};

}  // namespace e2etest
