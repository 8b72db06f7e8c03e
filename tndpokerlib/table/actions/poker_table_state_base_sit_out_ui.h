#pragma once

namespace tndpokerlib {
class ITndPokerTableSitOutUIHandler;
}  // namespace tndpokerlib

// One of the hero's sit-out states at a table, deciding whether the table
// offers its sit-in button. Stateless; embedded in the leave and sit-out
// popup, which calls the old state's Leave then the new state's Enter under
// the stage lock on the table window's message thread.
class CTndPokerTableStateBaseSitOutUI {
 public:
  virtual ~CTndPokerTableStateBaseSitOutUI() = default;

  virtual void Enter(tndpokerlib::ITndPokerTableSitOutUIHandler& /*handler*/) {}
  virtual void Leave(tndpokerlib::ITndPokerTableSitOutUIHandler& /*handler*/) {}

 protected:
  // The popup's own button when it has one, otherwise the table's (109228).
  static void ShowSitInButton(tndpokerlib::ITndPokerTableSitOutUIHandler& handler);
  static void HideSitInButton(tndpokerlib::ITndPokerTableSitOutUIHandler& handler);
};
