#pragma once

#include <memory>

#include "app/dashboard/dashboard_widget_control_promotions_base.h"

class IDashboardWidgetProviderMissions;

namespace libvint {
class CImage;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

// The mission that expires first: its name, icon, the steps done in its
// current phase and the phase's prize. A click opens its promotion. Owned
// by the dashboard view; runs on the lobby window's message thread.
class CDashboardWidgetControlMissions : public CDashboardWidgetControlPromotionsBase {
 public:
  CDashboardWidgetControlMissions();

 protected:
  struct SMissionsLayout : SPromotionsLayout {
    libvint::CTextField* name = nullptr;
    libvint::CTextField* progress = nullptr;
    libvint::CTextField* reward = nullptr;
    libvint::CImage* icon = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SMissionsLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  int32_t OnClick() override;

 private:
  IDashboardWidgetProviderMissions* m_missions = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
};
