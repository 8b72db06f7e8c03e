#include "app/dashboard/dashboard_widget_provider_opt_in_banner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/promotion_item_order.h"

bool CDashboardWidgetProviderOptInBanner::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderOptInBannerInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderOptInBanner*>(this);
    return true;
  }
  return CDashboardWidgetProviderBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderOptInBanner::LoadSpecificConfig(const CTndVariant&) {
  if (!Context().findService) return false;
  m_promotionsHub = dynamic_cast<tndpokerlib::IPromotionsHelperService*>(
      Context().findService(tndpokerlib::kPromotionsHelperServiceGuid));
  return m_promotionsHub != nullptr;
}

void CDashboardWidgetProviderOptInBanner::OnStop() {
  m_firstItem = nullptr;
  m_hasData = false;
  m_optInCount = 0;
}

int32_t CDashboardWidgetProviderOptInBanner::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!IsActive() || (id != tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED &&
                      id != tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED)) {
    return -1;
  }
  Refresh();
  if (!m_hasData) {
    m_hasData = true;
    NotifyReady();
  }
  return -1;
}

bool CDashboardWidgetProviderOptInBanner::GetFirstItemId(TTndString<char>& out) {
  return IsVisible() && m_firstItem->GetId(out);
}

void CDashboardWidgetProviderOptInBanner::Refresh() {
  m_firstItem = nullptr;
  m_optInCount = 0;
  if (m_promotionsHub != nullptr && m_promotionsHub->AreOptInsKnown()) {
    std::vector<tndpokerlib::IPromotionProviderItem*> items = m_promotionsHub->CollectItems(nullptr, true);
    tndpokerlib::TndSortPromotionItems(items,
                                       [](tndpokerlib::IPromotionProviderItem& item) { return item.GetPriority(); });
    for (tndpokerlib::IPromotionProviderItem* item : items) {
      if (!item->UsesOptIn() || !item->CanOptIn(TTndString<char>(), false)) continue;
      if (m_optInCount++ == 0) m_firstItem = item;
    }
  }
  NotifyDataChanged();
}
