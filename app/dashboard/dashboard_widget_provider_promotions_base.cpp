#include "app/dashboard/dashboard_widget_provider_promotions_base.h"

#include <string>

#include "foundation/record_members.h"

bool CDashboardWidgetProviderPromotionsBase::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderPromotionsBaseInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderPromotionsBase*>(this);
    return true;
  }
  return CDashboardWidgetProviderBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderPromotionsBase::Init(int32_t id, const CTndVariant* entry) {
  if (entry != nullptr) {
    if (const CTndVariant* priority = TndRecord::MemberPointer(*entry, "optInPriority")) {
      m_optInPriority = priority->ToInt32();
    }
  }
  return CDashboardWidgetProviderBase::Init(id, entry);
}
