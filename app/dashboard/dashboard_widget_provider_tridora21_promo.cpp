#include "app/dashboard/dashboard_widget_provider_tridora21_promo.h"

#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

bool CDashboardWidgetProviderTridora21Promo::IsUpdateMessage(uint32_t id) const {
  return id == tndpokerlib::VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED ||
         id == tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS;
}

bool CDashboardWidgetProviderTridora21Promo::ReadTiers(tndpokerlib::IPromotionProviderItem& item, STiers& out) {
  tndpokerlib::IPromotionProviderItemTridora21* wheel = nullptr;
  if (!item.QueryInterface(tndpokerlib::kTridora21ItemInterfaceId, reinterpret_cast<void**>(&wheel)) ||
      wheel == nullptr) {
    return false;
  }
  out.count = wheel->GetTierCount();
  for (int32_t tier = 0; tier < out.count; ++tier) {
    out.tokens.push_back(wheel->HasTier(tier) ? wheel->GetTokensAvailable(tier) : 0);
  }
  return true;
}
