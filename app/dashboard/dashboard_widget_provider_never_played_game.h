#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_by_not_existed_settings_keys.h"
#include "foundation/string.h"

// A game the player has never played: shown while the settings-keys rule
// holds, and, once one of "settingsKeysExistenceForMaxShowTimes" exists, only
// until it was shown "maxShowTimes" times (the count kept in the user
// settings under "storageSettingsKey"). Owned by the helper service; main
// window's message thread.
class CDashboardWidgetProviderNeverPlayedGame : public CDashboardWidgetProviderByNotExistedSettingsKeys {
 public:
  using CDashboardWidgetProviderByNotExistedSettingsKeys::CDashboardWidgetProviderByNotExistedSettingsKeys;

  bool IsVisible() override;
  void OnWidgetShown() override;
  bool OnSettingsChanged(const CTndVariant& data) override;

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;

 private:
  bool LimitConfigured() const;
  bool AnyExistenceKeyStored(tndpokerlib::ITndCommonDBUserSettingsTable& settings) const;

  int32_t m_maxShowTimes = 0;
  TTndString<char> m_storageSettingsKey;
  // Points into the configuration.
  const CTndVariant* m_existenceKeys = nullptr;
};
