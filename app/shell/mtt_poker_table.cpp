#include "app/shell/mtt_poker_table.h"

#include "app/shell/mtt_break_advanced_popup.h"
#include "libvint/core/istage.h"
#include "tndpokerlib/controls/stage_lock.h"

bool CMttPokerTable::CreateAdvancedBreakPopup() {
  if (GetAdvancedBreakPopup()) return true;
  auto popup = std::make_shared<CMttBreakAdvancedPopup>();
  if (!InstallView(popup, GetUILayoutStage(), kAdvancedPopupObject, {kComponentUILayout})) return false;
  {
    tndpokerlib::CTndStageLock lock(GetUILayoutStage());
    popup->SetTournamentId(TournamentId());
    popup->SetTournamentName(GetTournamentName());
    // The tournament's name is its stake line, under the game type.
    popup->SetStakeText(GetTournamentName());
  }
  SetAdvancedBreakPopup(popup);
  return true;
}
