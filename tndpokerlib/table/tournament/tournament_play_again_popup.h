#pragma once

#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/table/tournament/tournament_play_again_params.h"

namespace tndpokerlib {

// The tournament result and play-again popup as the tournament tables drive
// it: made through the table's control factories on "tridoraPlayAgainPopup"
// and kept by the table; Open copies the record and shows the popup, whose
// answer goes to the record's callback. Called on the table's message thread.
class ITndTournamentPlayAgainPopup : public ITndAppCommonUIView {
 public:
  ~ITndTournamentPlayAgainPopup() override = default;

  virtual void Open(const STournamentPlayAgainParams& params) = 0;
};

}  // namespace tndpokerlib
