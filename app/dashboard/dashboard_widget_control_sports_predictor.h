#pragma once

#include "app/dashboard/dashboard_widget_control_promotions_base.h"

class IDashboardWidgetProviderSportsPredictor;

// The sports predictor promotion's tile: its layout is the definition's,
// its textures those of the campaign's theme when the definition keys them
// by theme (chosen again at every load). Owned by the dashboard view; runs
// on the lobby window's message thread.
class CDashboardWidgetControlSportsPredictor : public CDashboardWidgetControlPromotionsBase {
 protected:
  bool LoadDefinition(const CTndVariant& data) override;
  const CTndVariant* TexturesToLoad() override;

 private:
  IDashboardWidgetProviderSportsPredictor* m_predictor = nullptr;
};
