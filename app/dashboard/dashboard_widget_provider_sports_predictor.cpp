#include "app/dashboard/dashboard_widget_provider_sports_predictor.h"

#include <string>

#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace {

tndpokerlib::ISportsPredictorPromotionProviderItem* SportsPredictorOf(tndpokerlib::IPromotionProviderItem* item) {
  tndpokerlib::ISportsPredictorPromotionProviderItem* found = nullptr;
  if (item == nullptr ||
      !item->QueryInterface(tndpokerlib::kSportsPredictorItemInterfaceId, reinterpret_cast<void**>(&found))) {
    return nullptr;
  }
  return found;
}

}  // namespace

bool CDashboardWidgetProviderSportsPredictor::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderSportsPredictorInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderSportsPredictor*>(this);
    return true;
  }
  return CDashboardWidgetProviderPromotionItem::QueryInterface(interfaceId, out);
}

int32_t CDashboardWidgetProviderSportsPredictor::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (IsActive() && id == tndpokerlib::VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED) UpdatePromotionItem();
  return -1;
}

TTndString<char> CDashboardWidgetProviderSportsPredictor::GetCampaignId() {
  tndpokerlib::ISportsPredictorPromotionProviderItem* item = SportsPredictorOf(Item());
  return item != nullptr ? item->GetCampaignId() : TTndString<char>();
}

TTndString<char> CDashboardWidgetProviderSportsPredictor::GetCampaignTheme() {
  tndpokerlib::ISportsPredictorPromotionProviderItem* item = SportsPredictorOf(Item());
  return item != nullptr ? item->GetCampaignTheme() : TTndString<char>();
}
