#include "app/dashboard/dashboard_widget_control_bonus_shop.h"

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

void CDashboardWidgetControlBonusShop::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  static_cast<SBonusShopLayout&>(layout).points =
      dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextBonusPoints"));
}

void CDashboardWidgetControlBonusShop::RefreshContent() {
  auto* layout = static_cast<SBonusShopLayout*>(CurrentLayout());
  if (layout == nullptr) return;
  CDashboardViewWidgetControlBase::RefreshContent();
  if (layout->points != nullptr && m_balance != nullptr && m_formatter != nullptr)
    layout->points->SetText(m_formatter->FormatCredits(m_balance->GetBonusPoints(), 10));
}

int32_t CDashboardWidgetControlBonusShop::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED && IsShown() && CurrentLayout() != nullptr) {
    tndpokerlib::CTndStageLock lock(Stage());
    RefreshContent();
  }
  return CDashboardViewWidgetControlBase::OnMessage(sender, id, data);
}
