#pragma once

#include <cstdint>

#include "libvint/core/rect.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The small break notice of a tournament table's modal stage
// ("mttBreakSimplePopup"), which may stay up while hands are still played;
// its button posts 111283. Made through the table's factory entry, owned by
// the table; runs on the table window's message thread, its operations
// called under the modal stage's lock.
class ITndPokerMttBreakSimplePopup : public ITndAppCommonUIView {
 public:
  ~ITndPokerMttBreakSimplePopup() override = default;

  virtual void SetTournamentId(uint64_t tournamentId) = 0;
  // Server time in seconds when play resumes; 0 when unknown.
  virtual void SetBreakContinues(int64_t serverSeconds) = 0;
  // Hands are still played at the table while it shows.
  virtual void SetDuringHand(bool duringHand) = 0;
  // It covers hole cards of a seat in play.
  virtual void SetOverlaps(bool overlaps) = 0;
  // Its rectangle in modal-stage units.
  virtual libvint::SRect GetBounds() = 0;
};

}  // namespace tndpokerlib
