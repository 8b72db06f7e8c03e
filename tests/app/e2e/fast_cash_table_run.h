#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace fastcashtest {

// The double's fast cash game (lobby_lists.py: flag 4).
inline constexpr int32_t kFastCashGame = 201;

using TFastCashTable = tndpokerlib::CLumora20CashGameTableLibBase;

// Whether the lobby's cash list has the double's fast cash game as one.
bool IsKnownFastCashGame();

// The open fast cash table among the game modules, or none.
std::shared_ptr<TFastCashTable> FindFastCashTable();

// A case's run of the client under Xvfb at the double's fast cash table,
// frame by frame: once the lobby has logged in and the list says the game
// is a fast cash one, the table is opened as the list's entry opens it;
// once it has loaded and the double has its "hello", every frame goes to
// the case's step with the table and the frames spent in the case's phase.
// The run ends with a failure when a phase hangs or the table closes.
// Used on the test's thread; the steps run on the client's frame callback.
class CFastCashTableRun {
 public:
  // Answers true to end the run.
  using TStep = std::function<bool(TFastCashTable& table, int32_t waited)>;

  explicit CFastCashTableRun(CX11ClientRun& run) : m_run(run) {}

  // The client's exit code.
  int32_t Run(const TStep& step);
  // The case's phases are numbered from 0, its first, at the greeted table.
  int32_t Phase() const { return m_phase; }
  // Moves on to the phase, whose frames count from now; false, as a step
  // that goes on answers.
  bool Next(int32_t phase);
  // Why the run ended early, with the phase; empty when it did not.
  const std::string& Failure() const { return m_failure; }
  // The double's script state and the tail of the client's log.
  std::string Diagnose();
  // How many of the action the double received from the client.
  size_t Received(const std::string& action);

 private:
  // The opening's own phases come before the case's.
  static constexpr int32_t kLogin = -2;
  static constexpr int32_t kTable = -1;

  bool Step(const TStep& step);

  CX11ClientRun& m_run;
  int32_t m_phase = kLogin;
  int32_t m_since = 0;
  // The guard of each phase's wait against a hang.
  e2etest::CStepDeadline m_deadline;
  std::string m_failure;
};

}  // namespace fastcashtest
