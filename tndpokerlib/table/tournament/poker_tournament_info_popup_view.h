#pragma once

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The tournament information popup a tournament table toggles from its side
// bar ("tournamentTableInfoPopup" on the modal stage). Made through the
// table's factory entry, owned by the table; runs on the table window's
// message thread.
class ITndPokerTournamentInfoPopup : public ITndAppCommonUIView {
 public:
  ~ITndPokerTournamentInfoPopup() override = default;

  // Reads the tournament record again.
  virtual void RefreshContent() = 0;
};

}  // namespace tndpokerlib
