#pragma once

#include "app/dashboard/dashboard_widget_provider_promotions_base.h"
#include "foundation/string.h"

namespace tndpokerlib {
class IPromotionProvider;
class IPromotionProviderItem;
}  // namespace tndpokerlib

// The base of the widgets of one promotion ("promotionProviderId"): the
// provider's first available item that still allows opt-in. Owned by the
// helper service; main window's message thread; the item is borrowed from
// the hub and looked up again on every update. Ready only once an item has
// come, which it then announces, once per start, so that the helper stops
// waiting for it.
class CDashboardWidgetProviderPromotionItem : public CDashboardWidgetProviderPromotionsBase {
 public:
  using CDashboardWidgetProviderPromotionsBase::CDashboardWidgetProviderPromotionsBase;

  bool IsVisible() override;
  bool IsReady() override { return IsVisible(); }
  bool CanOptIn() override;

  void UpdatePromotionItem();

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;
  void OnStop() override {
    m_promotionItem = nullptr;
    m_saidReady = false;
  }
  tndpokerlib::IPromotionProviderItem* Item() const { return m_promotionItem; }

 private:
  tndpokerlib::IPromotionProvider* m_promotionProvider = nullptr;
  tndpokerlib::IPromotionProviderItem* m_promotionItem = nullptr;
  // Whether this start's readiness was announced.
  bool m_saidReady = false;
};
