#pragma once

#include <memory>

#include "app/dashboard/dashboard_view_widget_control_base.h"

class IDashboardWidgetProviderLoyalty;

namespace libvint {
class CLangLocalizer;
class CTextField;
}  // namespace libvint

// The game lab's small loyalty summary: the current and next level and the
// progress between them. Owned by the dashboard view; runs on the lobby
// window's message thread.
class CDashboardWidgetControlGameLab : public CDashboardViewWidgetControlBase {
 public:
  CDashboardWidgetControlGameLab();

 protected:
  struct SGameLabLayout : SLayout {
    libvint::CTextField* loyaltyLevel = nullptr;
    libvint::CTextField* progressLevel = nullptr;
    libvint::CTextField* nextProgressLevel = nullptr;
    libvint::CDisplayObject* progress = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SGameLabLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;

 private:
  IDashboardWidgetProviderLoyalty* m_loyalty = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
};
