#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_nl.h"

#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {}  // namespace

CTndPokerJurisdictionUIItemNL::CTndPokerJurisdictionUIItemNL()
    : m_balance(FindTable<ITndPokerDBBalanceTable>(TndGetPokerDataStore(), kBalanceTableGuid)) {}

CTndPokerJurisdictionUIItemNL::~CTndPokerJurisdictionUIItemNL() {
  if (!IsShown()) return;
  const CTndStageLock lock(Stage());
  SetControlsVisible(false);
}

bool CTndPokerJurisdictionUIItemNL::FillRecord(libvint::IStage* stage, SControls& controls) {
  controls.balanceContainer = Find(stage, "tableBalanceNLContainer");
  if (controls.balanceContainer != nullptr) controls.balanceText = FindText(stage, "tableBalanceNLBalanceText");
  controls.loginContainer = Find(stage, "login_duration_container");
  controls.loginText = FindText(stage, "login_duration_text");
  controls.buttons = FindActionButtons(stage, "NLJurisdictionSpecialActionButton", nullptr);
  controls.buttonsContainer = Find(stage, "NLJurisdictionSpecialButtonsContainer");
  return controls.balanceContainer != nullptr;
}

void CTndPokerJurisdictionUIItemNL::SetControlsVisible(bool visible) {
  SControls* controls = Current();
  if (controls == nullptr) return;
  TndSetShown(controls->balanceContainer, visible);
  if (visible) UpdateTableBalance();
  ShowLoginClock(visible, 500);
  TndSetShown(controls->loginContainer, visible);
  TndSetShown(controls->buttonsContainer, visible);
}

void CTndPokerJurisdictionUIItemNL::UpdateTableBalance() {
  SControls* controls = Current();
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  if (controls == nullptr || controls->balanceText == nullptr || formatter == nullptr) return;
  controls->balanceText->SetText(formatter->FormatEuro(m_balance != nullptr ? m_balance->GetEurAmount() : 0, 0));
}

int32_t CTndPokerJurisdictionUIItemNL::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!IsActive()) return -1;
  if (id == VRM_TNDPOKERLIB_DB_BALANCE_UPDATED && sender == nullptr) {
    const CTndStageLock lock(Stage());
    UpdateTableBalance();
    return -1;
  }
  return OnLoginTick(sender, id) ? 0 : -1;
}

}  // namespace tndpokerlib
