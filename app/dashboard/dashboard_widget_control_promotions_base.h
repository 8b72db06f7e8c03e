#pragma once

#include <memory>

#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "app/dashboard/idashboard_widget_provider.h"

class IDashboardWidgetProviderPromotionsBase;

// The base of the promotion widgets: an opt-in container shown while the
// player can still opt in to the promotion. Owned by the dashboard view;
// runs on the lobby window's message thread.
class CDashboardWidgetControlPromotionsBase : public CDashboardViewWidgetControlBase {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;

 protected:
  struct SPromotionsLayout : SLayout {
    libvint::CDisplayObject* optInContent = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SPromotionsLayout>(); }
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;

  // The provider's interface of the kind, or null.
  template <class TInterface>
  TInterface* QueryProvider(const char* interfaceId) const {
    void* found = nullptr;
    if (Provider() == nullptr || !Provider()->QueryInterface(interfaceId, &found)) return nullptr;
    return static_cast<TInterface*>(found);
  }

 private:
  IDashboardWidgetProviderPromotionsBase* m_promotions = nullptr;
};
