#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CX11ClientRun;

namespace tndpokerlib {
class CTndPokerTableBase;
}  // namespace tndpokerlib

// Clicks a table's action buttons for a test that plays a dealer's table:
// once per turn of the dealer's, the first of the choices the table shows
// once the table has taken the turn's message and the button is at rest.
// Until then the buttons shown may still be those of the turn answered
// last, whose clicks the table ignores. Made by the test, used on its step
// (the main thread).
class CTurnActionClicker {
 public:
  explicit CTurnActionClicker(CX11ClientRun& run) : m_run(run) {}

  // Whether the table has taken the message of the dealer's turn (hand
  // `hid`, action `aid`): its state carries both, and its action buttons
  // were set for the turn with it, under the table's lock.
  static bool ShowsTurn(tndpokerlib::CTndPokerTableBase& table, int64_t hid, int64_t aid);
  // The action id of the hero's turn the table shows, -1 while it shows
  // none: its last message was a turn of the hero's seat, and its action
  // buttons were set with it, under the table's lock.
  static int32_t ShownHeroTurn(tndpokerlib::CTndPokerTableBase& table);
  // Whether the table's last message was a hand's finish, which the table
  // shows and writes to its local history as it takes it.
  static bool ShowsFinish(tndpokerlib::CTndPokerTableBase& table);
  // The choice ("Check", "Call" ... of "buttonTablePlayerAction<choice>")
  // clicked for the turn at this frame; empty while none was, and for a
  // turn already clicked.
  std::string Click(tndpokerlib::CTndPokerTableBase& table, const std::vector<std::string>& choices, int64_t hid,
                    int64_t aid);
  // The same at a table whose server tells the test no turns (a scripted
  // one): once per turn of the hero's the table shows.
  std::string Click(tndpokerlib::CTndPokerTableBase& table, const std::vector<std::string>& choices);

 private:
  std::string ClickFirst(tndpokerlib::CTndPokerTableBase& table, const std::vector<std::string>& choices, int64_t hid,
                         int64_t aid);

  CX11ClientRun& m_run;
  int64_t m_clickedHand = -1;
  int64_t m_clickedAction = -1;
};
