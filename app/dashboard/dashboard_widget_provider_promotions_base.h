#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_base.h"

inline constexpr const char* kDashboardWidgetProviderPromotionsBaseInterfaceId = "1a4d537a-e00d-4491-aaa5-fde47ee583fd";

// What the promotion widgets share: whether the player can still opt in.
class IDashboardWidgetProviderPromotionsBase {
 public:
  virtual ~IDashboardWidgetProviderPromotionsBase() = default;
  virtual bool CanOptIn() = 0;
};

// The base of the promotion widgets' providers: while the player can opt in
// to the widget's promotion it competes with "optInPriority". Owned by the
// helper service; main window's message thread.
class CDashboardWidgetProviderPromotionsBase : public CDashboardWidgetProviderBase,
                                               public IDashboardWidgetProviderPromotionsBase {
 public:
  using CDashboardWidgetProviderBase::CDashboardWidgetProviderBase;

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t GetPriority() override { return CanOptIn() ? m_optInPriority : GetConfiguredPriority(); }
  bool Init(int32_t id, const CTndVariant* entry) override;

 private:
  int32_t m_optInPriority = INT32_MAX;
};
