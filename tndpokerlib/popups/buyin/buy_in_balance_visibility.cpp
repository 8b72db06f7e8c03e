#include "tndpokerlib/popups/buyin/buy_in_balance_visibility.h"

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"

namespace tndpokerlib {

void CTndBuyInBalanceVisibility::Reset(ITndCommonDBUserSettingsTable* settings) {
  m_revealed = false;
  CTndVariant value;
  if (settings != nullptr && settings->GetValue("showBalance", value)) m_setting = value.ToBool();
}

bool CTndBuyInBalanceVisibility::Update(const CTndVariant& changedSettings) {
  const CTndVariant* show = TndRecord::MemberPointer(changedSettings, "showBalance");
  if (show == nullptr || show->ToBool() == m_setting) return false;
  m_setting = show->ToBool();
  return true;
}

bool CTndBuyInBalanceVisibility::RevealOnClick(bool onIndicator, bool onArea) {
  if (!onIndicator && !(onArea && !IsVisible())) return false;
  m_revealed = true;
  return true;
}

void CTndBuyInBalanceVisibility::Apply(libvint::CDisplayObject* balance,
                                       libvint::CDisplayObject* hiddenIndicator) const {
  TndSetShown(balance, IsVisible());
  TndSetShown(hiddenIndicator, !IsVisible());
}

}  // namespace tndpokerlib
