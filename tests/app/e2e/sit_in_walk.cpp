#include "tests/app/e2e/sit_in_walk.h"

#include <iostream>
#include <mutex>

#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace e2etest {

using jsontest::Member;
using jsontest::ParseJson;

namespace {

constexpr const char* kSitIn = "sit_in_button";
// Hands dealt after the one whose turn ran out before the missing button fails the walk.
constexpr int64_t kHandsToShowTheButton = 3;

int64_t ShownHandId(tndpokerlib::CTndPokerTableBase& table) {
  const std::lock_guard lock(table.GetModuleMutex());
  const tndpokerlib::CTndPokerDataTableState* state = table.GetDataTableState();
  return state != nullptr ? static_cast<int64_t>(state->GetHandId()) : -1;
}

bool SitInShown(tndpokerlib::CTndPokerTableBase& table) {
  return CX11ClientRun::FindShownOn(table, kSitIn).stage != nullptr;
}

}  // namespace

bool CSitInWalk::Next(EPhase to) {
  m_phase = to;
  m_deadline.Restart();
  return to == kDone;
}

bool CSitInWalk::Fail(const std::string& why) {
  m_failure = why;
  std::cerr << "sit-in walk: " << why << "\n" << m_double.Control("GET", "dealer", "") << "\n";
  return true;
}

void CSitInWalk::DealAfterFinish(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& dealer) {
  if (!Member(dealer, "held").ToBool()) return;
  const int64_t hid = Member(dealer, "hid").ToInt64();
  // One hand ahead of the table at most: the last one has reached it.
  if (hid == m_dealtAfter || (hid != 0 && ShownHandId(table) != hid)) return;
  m_dealtAfter = hid;
  m_double.Control("POST", "dealer", R"({"deal": true})");
}

bool CSitInWalk::Step(tndpokerlib::CTndPokerTableBase& table) {
  if (m_deadline.Passed()) return Fail("phase " + std::to_string(m_phase) + " timed out");
  const CTndVariant dealer = DealerTable(m_double);
  const int64_t timeouts = Member(dealer, "timeouts").ToInt64();
  const int64_t handsPlayed = Member(dealer, "handsPlayed").ToInt64();
  switch (m_phase) {
    case kTimedOut:
      // Nobody clicks at his first turn: it runs out and the dealer sits him out.
      if (SitInShown(table)) return Fail("a sit-in button before a turn ran out");
      if (timeouts >= 1) {
        m_handsAtTimeOut = handsPlayed;
        return Next(kSatOut);
      }
      DealAfterFinish(table, dealer);
      return false;
    case kSatOut:
      if (SitInShown(table)) {
        // The button stays while he sits out: the hands wait for his click.
        if (!m_run.ClickShownOn(table, kSitIn)) return false;
        // A turn left in the hand it timed out in runs out too.
        m_timeoutsAtSitIn = timeouts;
        return Next(kSittingIn);
      }
      if (handsPlayed >= m_handsAtTimeOut + kHandsToShowTheButton && CTurnActionClicker::ShowsFinish(table) &&
          ShownHandId(table) == Member(dealer, "hid").ToInt64())
        return Fail("no sit-in button in the " + std::to_string(kHandsToShowTheButton) +
                    " hands after the turn that ran out");
      DealAfterFinish(table, dealer);
      return false;
    case kSittingIn: {
      const CTndVariant sent = ParseJson(m_double.Received("kind=xmpp&action=sitin"));
      if (sent.Count() == 0) return false;
      const std::string to = Member(*sent.GetVector()[0], "to").ToString().c_str();
      const std::string own = "table-" + std::to_string(Member(dealer, "tid").ToInt64()) + "@poker.localhost";
      if (to != own) return Fail("the sitin went to " + to + ", not to the table's " + own);
      return Next(kSatIn);
    }
    case kSatIn:
      if (SitInShown(table)) return false;
      return Next(kTurn);
    case kTurn: {
      if (timeouts > m_timeoutsAtSitIn) return Fail("a turn after the sit-in ran out");
      const CTndVariant& turn = Member(dealer, "turn");
      if (turn.GetType() != CTndVariant::TYPE_MAP) {
        DealAfterFinish(table, dealer);
        return false;
      }
      m_answeredHand = Member(turn, "hid").ToInt64();
      m_answeredAction = Member(turn, "aid").ToInt64();
      return m_clicker.Click(table, {"Check", "Fold"}, m_answeredHand, m_answeredAction).empty() ? false
                                                                                                 : Next(kAnswered);
    }
    case kAnswered: {
      const CTndVariant& turn = Member(dealer, "turn");
      if (turn.GetType() == CTndVariant::TYPE_MAP && Member(turn, "hid").ToInt64() == m_answeredHand &&
          Member(turn, "aid").ToInt64() == m_answeredAction)
        return false;
      if (timeouts > m_timeoutsAtSitIn)
        return Fail("the turn after the sit-in ran out before the click reached the dealer");
      return Next(kDone);
    }
    case kDone:
      return true;
  }
  return true;
}

}  // namespace e2etest
