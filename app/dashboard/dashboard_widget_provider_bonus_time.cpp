#include "app/dashboard/dashboard_widget_provider_bonus_time.h"

#include <strings.h>

#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

bool CDashboardWidgetProviderBonusTime::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && strcasecmp(interfaceId, kDashboardWidgetProviderBonusTimeInterfaceId) == 0) {
    *out = static_cast<IDashboardWidgetProviderBonusTime*>(this);
    return true;
  }
  return CDashboardWidgetProviderPromotionItem::QueryInterface(interfaceId, out);
}

int32_t CDashboardWidgetProviderBonusTime::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (IsActive() && id == tndpokerlib::VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED) UpdatePromotionItem();
  return -1;
}

TTndString<char> CDashboardWidgetProviderBonusTime::GetVariantKey() {
  tndpokerlib::IBonusTimePromotionProviderItem* bonusTime = nullptr;
  if (Item() == nullptr ||
      !Item()->QueryInterface(tndpokerlib::kBonusTimeItemInterfaceId, reinterpret_cast<void**>(&bonusTime)) ||
      bonusTime == nullptr) {
    return TTndString<char>();
  }
  return bonusTime->GetTheme();
}
