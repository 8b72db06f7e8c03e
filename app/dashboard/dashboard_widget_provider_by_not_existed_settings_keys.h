#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_base.h"

namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
}

// A widget shown while the player has not done something yet: visible while
// every watched user-settings key ("settingsKeysNotExisted") is absent or
// holds a time older than "settingsKeyExistenceMinHoursValue" hours. Ready
// as soon as it starts. The change or identity tiles, and the base of the
// loyalty and game-lab providers. Owned by the helper service; main window's
// message thread.
class CDashboardWidgetProviderByNotExistedSettingsKeys : public CDashboardWidgetProviderBase {
 public:
  using CDashboardWidgetProviderBase::CDashboardWidgetProviderBase;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool IsReady() override { return IsActive(); }
  bool IsVisible() override;

  // True (and 209194 posted) when the update touched a watched key.
  virtual bool OnSettingsChanged(const CTndVariant& data);

  int64_t GetMinAgeSeconds() const { return m_minAgeSeconds; }

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;
  bool OnStart() override;
  tndpokerlib::ITndCommonDBUserSettingsTable* UserSettings() const;

 private:
  bool KeyAllowsWidget(tndpokerlib::ITndCommonDBUserSettingsTable& settings, const char* key) const;

  // Points into the configuration.
  const CTndVariant* m_settingsKeysNotExisted = nullptr;
  int64_t m_minAgeSeconds = 0;
};
