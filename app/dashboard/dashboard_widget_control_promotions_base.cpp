#include "app/dashboard/dashboard_widget_control_promotions_base.h"

#include "app/dashboard/dashboard_widget_provider_promotions_base.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "libvint/display/display_object.h"

bool CDashboardWidgetControlPromotionsBase::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                   const CTndVariant& definitions) {
  if (!CDashboardViewWidgetControlBase::Create(parent, definitions)) return false;
  m_promotions =
      QueryProvider<IDashboardWidgetProviderPromotionsBase>(kDashboardWidgetProviderPromotionsBaseInterfaceId);
  return true;
}

void CDashboardWidgetControlPromotionsBase::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  static_cast<SPromotionsLayout&>(layout).optInContent = FindUnder(layout, "OptInContentContainer");
}

void CDashboardWidgetControlPromotionsBase::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SPromotionsLayout*>(CurrentLayout());
  if (layout == nullptr || layout->optInContent == nullptr) return;
  layout->optInContent->SetVisible(m_promotions != nullptr && m_promotions->CanOptIn());
}
