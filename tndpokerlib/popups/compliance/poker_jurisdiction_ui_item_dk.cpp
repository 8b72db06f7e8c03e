#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_dk.h"

#include "libvint/core/device.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"

namespace tndpokerlib {

CTndPokerJurisdictionUIItemDK::~CTndPokerJurisdictionUIItemDK() {
  if (!IsShown()) return;
  const CTndStageLock lock(Stage());
  SetControlsVisible(false);
}

bool CTndPokerJurisdictionUIItemDK::FillRecord(libvint::IStage* stage, SControls& controls) {
  controls.buttons = FindActionButtons(stage, "DKJurisdictionSpecialActionButton", nullptr);
  controls.buttonsContainer = Find(stage, "DKJurisdictionSpecialButtonsContainer");
  const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == 2;
  controls.loginContainer =
      Find(stage, landscape ? "login_duration_container" : "extended_top_bar_login_duration_container");
  if (controls.loginContainer != nullptr) {
    controls.loginText = FindText(stage, landscape ? "login_duration_text" : "extended_top_bar_login_duration_text");
  }
  controls.extendedTopBar = Find(stage, "DKJurisdictionExtendedTopBarContainer");
  return controls.loginContainer != nullptr;
}

void CTndPokerJurisdictionUIItemDK::SetControlsVisible(bool visible) {
  SControls* controls = Current();
  if (controls == nullptr) return;
  ShowLoginClock(visible, 1000);
  TndSetShown(controls->loginContainer, visible);
  TndSetShown(controls->buttonsContainer, visible);
  TndSetShown(controls->extendedTopBar, visible);
}

// The clock ticks whether or not the layout has action buttons: a shown
// session clock that stops would mislead the player.
int32_t CTndPokerJurisdictionUIItemDK::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  return OnLoginTick(sender, id) ? 0 : -1;
}

}  // namespace tndpokerlib
