#pragma once

#include <memory>

#include "app/dashboard/dashboard_widget_control_promotions_base.h"

class IDashboardWidgetProviderBonusTime;

namespace libvint {
class CTextField;
}

// The bonus-time promotion's tile: its title follows the promotion's
// variant, and so do its textures when the definition keys them by variant
// (chosen again at every load, so a changed variant brings its own). Owned
// by the dashboard view; runs on the lobby window's message thread.
class CDashboardWidgetControlBonusTime : public CDashboardWidgetControlPromotionsBase {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  struct SBonusTimeLayout : SLayout {
    libvint::CTextField* title = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SBonusTimeLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  const CTndVariant* TexturesToLoad() override;

 private:
  IDashboardWidgetProviderBonusTime* m_bonusTime = nullptr;
};
