#pragma once

#include <cstdint>
#include <vector>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The fast cash table's big all-in scene on its additional stage, as the
// table drives it: the table makes it through its factory entry (given the
// table, whose copies of its seats, pots, board and labels the scene shows),
// builds it on "bigAllInPreFlopScene", registers it as an additional-stage
// view and as a window-message callback, shows it when an all-in hand
// reaches the flop and feeds it the hand's steps until the table update.
// Called on the table window's message thread.
//
// The inline functions are the names the fast cash table's own description
// gives the same operations; each forwards to its one implementation.
class ILumora20TableBigAllInPreFlopScene : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ILumora20TableBigAllInPreFlopScene() override = default;

  // After each fit of the table's viewport (stage lock only).
  virtual void CenterObjectsOnStage() = 0;
  // The seat-copy indices the scene shows, in increasing order.
  virtual std::vector<int32_t> GetParticipants() = 0;
  // The hand's "finished" step: the glows come to rest (once they run).
  virtual void StopGlows() = 0;
  // The table update after the hand: the scene closes and hides itself,
  // after its versus part when that has not begun yet.
  virtual void PlayDimFullOut() = 0;
  // A turn request during the scene.
  virtual void OnTableStep() = 0;

  std::vector<int32_t> GetShownSeats() { return GetParticipants(); }
  void TurnStep() { OnTableStep(); }
};

}  // namespace tndpokerlib
