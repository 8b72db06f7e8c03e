#pragma once

#include <memory>

#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "foundation/string.h"

class IDashboardWidgetProviderOptInBanner;

namespace libvint {
class CLangLocalizer;
class CTextField;
}  // namespace libvint

// How many promotions the player can still opt in to; a click opens the
// first of them. Owned by the dashboard view; runs on the lobby window's
// message thread.
class CDashboardWidgetControlOptInBanner : public CDashboardViewWidgetControlBase {
 public:
  CDashboardWidgetControlOptInBanner();

 protected:
  struct SOptInLayout : SLayout {
    libvint::CTextField* available = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SOptInLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  int32_t OnClick() override;

 private:
  IDashboardWidgetProviderOptInBanner* m_optIns = nullptr;
  TTndString<char> m_langIdPlural = "dashboardView.widget.optInBanner.textDescriptionPlural";
  TTndString<char> m_langIdSingular = "dashboardView.widget.optInBanner.textDescriptionSingular";
  libvint::CLangLocalizer* m_localizer = nullptr;
};
