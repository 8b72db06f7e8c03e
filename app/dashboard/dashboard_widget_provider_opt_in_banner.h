#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_base.h"
#include "foundation/string.h"

namespace tndpokerlib {
class IPromotionProviderItem;
class IPromotionsHelperService;
}  // namespace tndpokerlib

inline constexpr const char* kDashboardWidgetProviderOptInBannerInterfaceId = "2a10a83c-8b8b-4c71-b29a-ac72aa515219";

// What the opt-in banner reads.
class IDashboardWidgetProviderOptInBanner {
 public:
  virtual ~IDashboardWidgetProviderOptInBanner() = default;
  virtual int64_t GetOptInCount() = 0;
  // The most important promotion open to opt-in; false while none is.
  virtual bool GetFirstItemId(TTndString<char>& out) = 0;
};

// The banner inviting the player to opt in: how many promotions of every
// provider are open to opt-in, and the most important of them. Owned by the
// helper service; main window's message thread.
class CDashboardWidgetProviderOptInBanner : public CDashboardWidgetProviderBase,
                                            public IDashboardWidgetProviderOptInBanner {
 public:
  using CDashboardWidgetProviderBase::CDashboardWidgetProviderBase;

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool IsReady() override { return m_hasData && IsVisible(); }
  bool IsVisible() override { return IsActive() && m_firstItem != nullptr; }
  int64_t GetOptInCount() override { return m_optInCount; }
  bool GetFirstItemId(TTndString<char>& out) override;

  void Refresh();

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;
  void OnStop() override;

 private:
  tndpokerlib::IPromotionsHelperService* m_promotionsHub = nullptr;
  tndpokerlib::IPromotionProviderItem* m_firstItem = nullptr;
  int64_t m_optInCount = 0;
  bool m_hasData = false;
};
