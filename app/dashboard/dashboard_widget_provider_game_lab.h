#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_loyalty.h"

// The game-lab widget's model: the loyalty provider, which the loyalty
// opt-in never hides. Owned by the helper service; as the loyalty provider.
class CDashboardWidgetProviderGameLab : public CDashboardWidgetProviderLoyalty {
 public:
  using CDashboardWidgetProviderLoyalty::CDashboardWidgetProviderLoyalty;
  int32_t GetOptInBlock() override { return 0; }
};
