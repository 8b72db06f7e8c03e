#pragma once

#include <cstdint>
#include <string>

class CTalmirLobby;
class CX11ClientRun;

// The player's registration for one tournament of the schedule, by clicks:
// the main menu's "Tournaments", the tournament's row, its register button
// and the buy-in's confirm. Made by a test and stepped from its frame step
// (the main thread) until it is done.
class CScheduleRegistration {
 public:
  CScheduleRegistration(CX11ClientRun& run, uint64_t trid) : m_run(run), m_trid(trid) {}

  // One frame of the registration; true once the double received it.
  bool Step(CTalmirLobby* lobby);
  // The phase it is in, for a test's time-out message.
  std::string Phase() const;
  // The frames the current phase has taken.
  int32_t Waited() const;

 private:
  enum EPhase { kLogin, kSchedule, kRow, kRegister, kBuyIn, kDone };

  bool Next(EPhase to);

  CX11ClientRun& m_run;
  uint64_t m_trid;
  EPhase m_phase = kLogin;
  int32_t m_since = 0;
};
