#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_promotion_item.h"

inline constexpr const char* kDashboardWidgetProviderSportsPredictorInterfaceId =
    "e21e5596-f0c6-46c0-a93c-db98c8e00ff9";

// What the sports predictor widget reads; empty texts without a campaign.
class IDashboardWidgetProviderSportsPredictor {
 public:
  virtual ~IDashboardWidgetProviderSportsPredictor() = default;
  virtual TTndString<char> GetCampaignId() = 0;
  virtual TTndString<char> GetCampaignTheme() = 0;
};

// The sports predictor promotion's widget, refreshed when its campaign
// changes. Owned by the helper service; main window's message thread.
class CDashboardWidgetProviderSportsPredictor : public CDashboardWidgetProviderPromotionItem,
                                                public IDashboardWidgetProviderSportsPredictor {
 public:
  using CDashboardWidgetProviderPromotionItem::CDashboardWidgetProviderPromotionItem;

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  TTndString<char> GetCampaignId() override;
  TTndString<char> GetCampaignTheme() override;
};
