#include "app/dashboard/dashboard_widget_provider_promotion_item.h"

#include <vector>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"

bool CDashboardWidgetProviderPromotionItem::LoadSpecificConfig(const CTndVariant& entry) {
  const TTndString<char>& providerId = TndRecord::TextOf(TndRecord::MemberPointer(entry, "promotionProviderId"));
  if (providerId.empty() || !Context().findService) return false;
  auto* hub = dynamic_cast<tndpokerlib::IPromotionsHelperService*>(
      Context().findService(tndpokerlib::kPromotionsHelperServiceGuid));
  if (hub == nullptr) return false;
  m_promotionProvider = hub->GetProvider(providerId, false);
  return m_promotionProvider != nullptr;
}

void CDashboardWidgetProviderPromotionItem::UpdatePromotionItem() {
  std::vector<tndpokerlib::IPromotionProviderItem*> items;
  if (m_promotionProvider != nullptr) m_promotionProvider->GetItems(nullptr, true, items);
  m_promotionItem = items.empty() ? nullptr : items.front();
  if (!m_saidReady && IsReady()) {
    m_saidReady = true;
    NotifyReady();
  }
  NotifyDataChanged();
}

bool CDashboardWidgetProviderPromotionItem::IsVisible() {
  return IsActive() && m_promotionItem != nullptr && m_promotionItem->IsAvailable(nullptr);
}

bool CDashboardWidgetProviderPromotionItem::CanOptIn() {
  return m_promotionItem != nullptr && m_promotionItem->CanOptIn(TTndString<char>(), false);
}
