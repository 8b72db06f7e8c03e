#include "app/dashboard/dashboard_widget_provider_by_not_existed_settings_keys.h"

#include "app/dashboard/dashboard_values.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/poker_message_ids.h"

bool CDashboardWidgetProviderByNotExistedSettingsKeys::LoadSpecificConfig(const CTndVariant& entry) {
  m_settingsKeysNotExisted = TndRecord::MemberPointer(entry, "settingsKeysNotExisted");
  // Configured hours can be any 64-bit number: the product saturates.
  if (const CTndVariant* hours = TndRecord::MemberPointer(entry, "settingsKeyExistenceMinHoursValue")) {
    m_minAgeSeconds = TndDashboardSaturatingProduct(hours->ToInt64(), 3600);
  }
  return true;
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::OnStart() {
  NotifyReady();
  return true;
}

tndpokerlib::ITndCommonDBUserSettingsTable* CDashboardWidgetProviderByNotExistedSettingsKeys::UserSettings() const {
  return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(Store(),
                                                                            tndpokerlib::kUserSettingsTableGuid);
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::IsVisible() {
  if (!IsActive()) return false;
  tndpokerlib::ITndCommonDBUserSettingsTable* settings = UserSettings();
  if (m_settingsKeysNotExisted == nullptr || settings == nullptr ||
      m_settingsKeysNotExisted->GetType() != CTndVariant::TYPE_VECTOR) {
    return true;
  }
  for (const TndVariantPtr& key : m_settingsKeysNotExisted->GetVector()) {
    if (key && !KeyAllowsWidget(*settings, key->GetStringRef().c_str())) return false;
  }
  return true;
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::KeyAllowsWidget(
    tndpokerlib::ITndCommonDBUserSettingsTable& settings, const char* key) const {
  CTndVariant stored;
  if (!settings.GetValue(key, stored)) return true;
  if (m_minAgeSeconds == 0 || !stored.IsNumber()) return false;
  const int64_t now = Context().serverTimeSeconds ? Context().serverTimeSeconds() : 0;
  // Unsigned on purpose: a stored time in the future counts as old enough.
  const auto age = static_cast<uint64_t>(TndDashboardSaturatingSum(now, -stored.ToInt64()));
  return age > static_cast<uint64_t>(m_minAgeSeconds);
}

int32_t CDashboardWidgetProviderByNotExistedSettingsKeys::OnMessage(libvint::IDisplayObject*, uint32_t id,
                                                                    const CTndVariant& data) {
  if (IsActive() && id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) OnSettingsChanged(data);
  return -1;
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::OnSettingsChanged(const CTndVariant& data) {
  if (m_settingsKeysNotExisted == nullptr || m_settingsKeysNotExisted->GetType() != CTndVariant::TYPE_VECTOR ||
      m_settingsKeysNotExisted->Count() == 0 || data.GetType() != CTndVariant::TYPE_MAP) {
    return false;
  }
  for (const TndVariantPtr& key : m_settingsKeysNotExisted->GetVector()) {
    if (key && data.HasKey(key->GetStringRef())) {
      NotifyDataChanged();
      return true;
    }
  }
  return false;
}
