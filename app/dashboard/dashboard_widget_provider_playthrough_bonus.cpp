#include "app/dashboard/dashboard_widget_provider_playthrough_bonus.h"

#include <string>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/poker_message_ids.h"

CDashboardWidgetProviderPlaythroughBonus::CDashboardWidgetProviderPlaythroughBonus(STndDashboardContext context)
    : CDashboardWidgetProviderBase(std::move(context)) {
  m_bonusTable = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPlaythroughBonusTable>(
      Store(), tndpokerlib::kPlaythroughBonusTableGuid);
}

bool CDashboardWidgetProviderPlaythroughBonus::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderPlaythroughBonusInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderPlaythroughBonus*>(this);
    return true;
  }
  return CDashboardWidgetProviderBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderPlaythroughBonus::LoadSpecificConfig(const CTndVariant& entry) {
  m_requestDataOnStartup = TndRecord::Member(entry, "requestDataOnStartup").ToBool();
  return true;
}

bool CDashboardWidgetProviderPlaythroughBonus::OnStart() {
  m_waitingForData = true;
  if (m_bonusTable == nullptr) return true;
  if (m_bonusTable->IsLoaded()) {
    m_waitingForData = false;
    Refresh();
    NotifyReady();
    return true;
  }
  if (m_requestDataOnStartup && Context().sendGetBonuses) Context().sendGetBonuses();
  return true;
}

int32_t CDashboardWidgetProviderPlaythroughBonus::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!IsActive() || id != tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED) return -1;
  if (m_waitingForData) {
    m_waitingForData = false;
    NotifyReady();
  }
  Refresh();
  return -1;
}

bool CDashboardWidgetProviderPlaythroughBonus::IsReady() {
  return m_bonusTable != nullptr && m_bonusTable->IsLoaded() && IsVisible();
}

bool CDashboardWidgetProviderPlaythroughBonus::GetBonus(tndpokerlib::SPlaythroughBonusDBTableRecord& out) {
  if (!IsVisible() || !IsReady()) return false;
  out = m_bonus;
  return true;
}

void CDashboardWidgetProviderPlaythroughBonus::Refresh() {
  if (m_bonusTable == nullptr) return;
  m_bonus.Reset();
  m_bonusTable->GetActiveBonus(m_bonus);
  NotifyDataChanged();
}
