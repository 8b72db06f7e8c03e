#pragma once

#include <cstdint>
#include <string>

#include "tests/app/e2e/step_deadline.h"

class CTalmirLobby;
class CX11ClientRun;

// The player's registration for one tournament of the schedule, by clicks,
// each once what it aims at shows at rest: the main menu's "Tournaments",
// the tournament's row, its register button and the buy-in's confirm. Made by a test and stepped from its frame step
// (the main thread) until it is done.
class CScheduleRegistration {
 public:
  CScheduleRegistration(CX11ClientRun& run, uint64_t trid) : m_run(run), m_trid(trid) {}

  // One frame of the registration; true once the double received it.
  bool Step(CTalmirLobby* lobby);
  // The phase it is in, for a test's time-out message.
  std::string Phase() const;
  // Whether the current phase has waited past its guard, for a test's time-out.
  bool Late() const { return m_deadline.Passed(); }

 private:
  enum EPhase { kLogin, kSchedule, kRow, kRegister, kBuyIn, kDone };

  bool Next(EPhase to);

  CX11ClientRun& m_run;
  uint64_t m_trid;
  EPhase m_phase = kLogin;
  // Whether the phase's one click was made.
  bool m_clicked = false;
  e2etest::CStepDeadline m_deadline;
};
