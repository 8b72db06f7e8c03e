#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_se.h"

#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"

namespace tndpokerlib {

CTndPokerJurisdictionUIItemSE::~CTndPokerJurisdictionUIItemSE() {
  if (!IsShown()) return;
  const CTndStageLock lock(Stage());
  SetControlsVisible(false);
}

bool CTndPokerJurisdictionUIItemSE::FillRecord(libvint::IStage* stage, SControls& controls) {
  controls.buttons = FindActionButtons(stage, "SEJurisdictionSpecialActionButton", nullptr);
  controls.buttonsContainer = Find(stage, "SEJurisdictionSpecialButtonsContainer");
  controls.loginContainer = Find(stage, "login_duration_container");
  controls.loginText = FindText(stage, "login_duration_text");
  return controls.loginContainer != nullptr;
}

void CTndPokerJurisdictionUIItemSE::SetControlsVisible(bool visible) {
  SControls* controls = Current();
  if (controls == nullptr) return;
  ShowLoginClock(visible, 1000);
  TndSetShown(controls->loginContainer, visible);
  TndSetShown(controls->buttonsContainer, visible);
}

// Ticks also without action buttons (see the Danish item).
int32_t CTndPokerJurisdictionUIItemSE::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  return OnLoginTick(sender, id) ? 0 : -1;
}

}  // namespace tndpokerlib
