#pragma once

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The running tournament's information popup as the tournament tables drive
// it: made through the table's control factories on the modal stage's
// "tournamentTableInfoPopup" on first demand, shown and hidden through the
// view. Refresh reads the tournament's record again. Called on the table's
// message thread.
class ITndPokerTournamentInfoPopup : public ITndAppCommonUIView {
 public:
  ~ITndPokerTournamentInfoPopup() override = default;

  virtual void Refresh() = 0;
};

}  // namespace tndpokerlib
