#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_de.h"

#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"

namespace tndpokerlib {

CTndPokerJurisdictionUIItemDE::~CTndPokerJurisdictionUIItemDE() {
  if (!IsShown()) return;
  const CTndStageLock lock(Stage());
  SetControlsVisible(false);
}

bool CTndPokerJurisdictionUIItemDE::FillRecord(libvint::IStage* stage, SControls& controls) {
  controls.buttonsContainer = Find(stage, "DEJurisdictionSpecialButtonsContainer");
  controls.buttons = FindActionButtons(stage, "DEJurisdictionSpecialActionButton", nullptr);
  return controls.buttonsContainer != nullptr;
}

void CTndPokerJurisdictionUIItemDE::SetControlsVisible(bool visible) {
  if (SControls* controls = Current()) TndSetShown(controls->buttonsContainer, visible);
}

}  // namespace tndpokerlib
