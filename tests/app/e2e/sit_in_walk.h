#pragma once

#include <cstdint>
#include <string>

#include "foundation/variant.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/turn_action_clicker.h"

class COperatorDouble;
class CX11ClientRun;

namespace tndpokerlib {
class CTndPokerTableBase;
}  // namespace tndpokerlib

namespace e2etest {

// The player's way back at a held dealer table after a turn he left alone,
// by real clicks: the dealer deals a hand whenever the table has taken the
// last one; once it has sat him out the table shows its sit-in button, a
// click on it reaches the dealer at the table's own address as "sitin", the
// button goes once the dealer has sat him in, and a turn of his comes again,
// which a click answers in time. Made by a test once its table is open and
// stepped from its frame step (the main thread).
class CSitInWalk {
 public:
  CSitInWalk(CX11ClientRun& run, COperatorDouble& operatorDouble) : m_run(run), m_double(operatorDouble) {}

  // One frame of the walk; true once it is over, done or failed.
  bool Step(tndpokerlib::CTndPokerTableBase& table);
  // Why it failed; empty once it is done.
  const std::string& Failure() const { return m_failure; }

 private:
  enum EPhase { kTimedOut, kSatOut, kSittingIn, kSatIn, kTurn, kAnswered, kDone };

  bool Next(EPhase to);
  bool Fail(const std::string& why);
  // Lets the held dealer deal its next hand once the table has taken the last one.
  void DealAfterFinish(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& dealer);

  CX11ClientRun& m_run;
  COperatorDouble& m_double;
  CTurnActionClicker m_clicker{m_run};
  EPhase m_phase = kTimedOut;
  CStepDeadline m_deadline;
  // The hands the dealer had played when it sat him out.
  int64_t m_handsAtTimeOut = -1;
  // The turns that had run out when he clicked the button.
  int64_t m_timeoutsAtSitIn = 0;
  // The hand after which the dealer was last let deal.
  int64_t m_dealtAfter = -1;
  int64_t m_answeredHand = -1;
  int64_t m_answeredAction = -1;
  std::string m_failure;
};

}  // namespace e2etest
