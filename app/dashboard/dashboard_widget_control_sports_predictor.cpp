#include "app/dashboard/dashboard_widget_control_sports_predictor.h"

#include "app/dashboard/dashboard_widget_provider_sports_predictor.h"
#include "app/dashboard/dashboard_widget_textures.h"

bool CDashboardWidgetControlSportsPredictor::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardWidgetControlPromotionsBase::LoadDefinition(data)) return false;
  m_predictor =
      QueryProvider<IDashboardWidgetProviderSportsPredictor>(kDashboardWidgetProviderSportsPredictorInterfaceId);
  return m_predictor != nullptr;
}

const CTndVariant* CDashboardWidgetControlSportsPredictor::TexturesToLoad() {
  if (m_predictor == nullptr) return nullptr;
  return TndDashboardTexturesFor(DefinitionTextures(), m_predictor->GetCampaignTheme());
}
