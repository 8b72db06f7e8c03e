#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_promotion_item.h"

// Both spellings are in use; QueryInterface compares without case.
inline constexpr const char* kDashboardWidgetProviderBonusTimeInterfaceId = "086328A7-D950-43BD-9736-97A5009453C0";

// What the bonus-time widget reads.
class IDashboardWidgetProviderBonusTime {
 public:
  virtual ~IDashboardWidgetProviderBonusTime() = default;
  // The promotion's variant ("default" when it names none); empty without an item.
  virtual TTndString<char> GetVariantKey() = 0;
};

// The bonus-time promotion's widget, refreshed on the promotion's updates.
// Owned by the helper service; main window's message thread.
class CDashboardWidgetProviderBonusTime : public CDashboardWidgetProviderPromotionItem,
                                          public IDashboardWidgetProviderBonusTime {
 public:
  using CDashboardWidgetProviderPromotionItem::CDashboardWidgetProviderPromotionItem;

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  TTndString<char> GetVariantKey() override;
};
