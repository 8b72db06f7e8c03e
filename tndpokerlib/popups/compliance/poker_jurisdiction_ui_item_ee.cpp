#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_ee.h"

#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"

namespace tndpokerlib {

CTndPokerJurisdictionUIItemEE::~CTndPokerJurisdictionUIItemEE() {
  if (!IsShown()) return;
  const CTndStageLock lock(Stage());
  SetControlsVisible(false);
}

bool CTndPokerJurisdictionUIItemEE::FillRecord(libvint::IStage* stage, SControls& controls) {
  controls.loginContainer = Find(stage, "login_duration_container");
  controls.loginText = FindText(stage, "login_duration_text");
  return controls.loginContainer != nullptr;
}

void CTndPokerJurisdictionUIItemEE::SetControlsVisible(bool visible) {
  SControls* controls = Current();
  if (controls == nullptr) return;
  ShowLoginClock(visible, 1000);
  TndSetShown(controls->loginContainer, visible);
}

int32_t CTndPokerJurisdictionUIItemEE::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  return OnLoginTick(sender, id) ? 0 : -1;
}

}  // namespace tndpokerlib
