#include "app/dashboard/dashboard_widget_provider_never_played_game.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"

namespace {

constexpr const char* kCountKey = "widgetVisibleCount";

bool HoldsOneOf(const CTndVariant& changed, const CTndVariant* keys) {
  if (keys == nullptr || changed.GetType() != CTndVariant::TYPE_MAP) return false;
  for (const TndVariantPtr& key : TndRecord::Elements(*keys)) {
    if (key && key->GetType() == CTndVariant::TYPE_STRING && changed.HasKey(key->GetStringRef())) return true;
  }
  return false;
}

}  // namespace

bool CDashboardWidgetProviderNeverPlayedGame::LoadSpecificConfig(const CTndVariant& entry) {
  CDashboardWidgetProviderByNotExistedSettingsKeys::LoadSpecificConfig(entry);
  m_maxShowTimes = TndRecord::Int32Member(entry, "maxShowTimes");
  m_storageSettingsKey = TndRecord::TextOf(TndRecord::MemberPointer(entry, "storageSettingsKey"));
  m_existenceKeys = TndRecord::MemberPointer(entry, "settingsKeysExistenceForMaxShowTimes");
  return true;
}

bool CDashboardWidgetProviderNeverPlayedGame::LimitConfigured() const {
  return m_existenceKeys != nullptr && !TndRecord::Elements(*m_existenceKeys).empty() && !m_storageSettingsKey.empty();
}

bool CDashboardWidgetProviderNeverPlayedGame::AnyExistenceKeyStored(
    tndpokerlib::ITndCommonDBUserSettingsTable& settings) const {
  CTndVariant value;
  for (const TndVariantPtr& key : TndRecord::Elements(*m_existenceKeys)) {
    if (key && settings.GetValue(TndRecord::Text(*key).c_str(), value)) return true;
  }
  return false;
}

bool CDashboardWidgetProviderNeverPlayedGame::IsVisible() {
  if (!CDashboardWidgetProviderByNotExistedSettingsKeys::IsVisible()) return false;
  tndpokerlib::ITndCommonDBUserSettingsTable* settings = UserSettings();
  if (m_maxShowTimes <= 0 || !LimitConfigured() || settings == nullptr) return true;
  CTndVariant stored;
  if (!settings->GetValue(m_storageSettingsKey.c_str(), stored)) return true;
  const CTndVariant* count = TndRecord::MemberPointer(stored, kCountKey);
  if (count == nullptr || count->ToInt32() <= m_maxShowTimes) return true;
  return !AnyExistenceKeyStored(*settings);
}

void CDashboardWidgetProviderNeverPlayedGame::OnWidgetShown() {
  tndpokerlib::ITndCommonDBUserSettingsTable* settings = UserSettings();
  if (m_maxShowTimes < 1 || !LimitConfigured() || settings == nullptr || !AnyExistenceKeyStored(*settings)) return;
  CTndVariant stored;
  if (!settings->GetValue(m_storageSettingsKey.c_str(), stored) || stored.GetType() != CTndVariant::TYPE_MAP) {
    stored = CTndVariant(TndVariantMap());
  }
  const int32_t count =
      TndRecord::MemberPointer(stored, kCountKey) ? TndRecord::Member(stored, kCountKey).ToInt32() : 0;
  if (count > m_maxShowTimes) return;
  CTndVariant updated;
  updated.DeepCopyFrom(stored);
  updated.SetKey(kCountKey, count + 1);
  settings->SetValue(m_storageSettingsKey.c_str(), updated);
  NotifyDataChanged();
}

bool CDashboardWidgetProviderNeverPlayedGame::OnSettingsChanged(const CTndVariant& data) {
  if (CDashboardWidgetProviderByNotExistedSettingsKeys::OnSettingsChanged(data)) return true;
  if (m_maxShowTimes > 0 && HoldsOneOf(data, m_existenceKeys)) {
    NotifyDataChanged();
    return true;
  }
  return false;
}
