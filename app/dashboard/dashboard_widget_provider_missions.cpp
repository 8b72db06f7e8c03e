#include "app/dashboard/dashboard_widget_provider_missions.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/dashboard/dashboard_values.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/poker_mission_record.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"

CDashboardWidgetProviderMissions::CDashboardWidgetProviderMissions(STndDashboardContext context)
    : CDashboardWidgetProviderPromotionsBase(std::move(context)) {
  m_missions = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBMissionsTable>(Store(), tndpokerlib::kMissionsTableGuid);
}

bool CDashboardWidgetProviderMissions::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderMissionsInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderMissions*>(this);
    return true;
  }
  return CDashboardWidgetProviderPromotionsBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderMissions::LoadSpecificConfig(const CTndVariant& entry) {
  m_promotionProviderId = TndRecord::TextOf(TndRecord::MemberPointer(entry, "promotionProviderId"));
  if (m_missions == nullptr || m_promotionProviderId.empty() || !Context().findService) return false;
  auto* hub = dynamic_cast<tndpokerlib::IPromotionsHelperService*>(
      Context().findService(tndpokerlib::kPromotionsHelperServiceGuid));
  if (hub == nullptr) return false;
  m_promotionProvider = hub->GetProvider(m_promotionProviderId, false);
  return m_promotionProvider != nullptr;
}

bool CDashboardWidgetProviderMissions::OnStart() {
  if (m_missions == nullptr) return false;
  m_waitingForData = true;
  if (m_missions->IsLoaded()) {
    m_waitingForData = false;
    Refresh();
    NotifyReady();
  }
  return true;
}

int32_t CDashboardWidgetProviderMissions::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!IsActive() || (id != tndpokerlib::VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED &&
                      id != tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED)) {
    return -1;
  }
  if (m_waitingForData) {
    m_waitingForData = false;
    NotifyReady();
  }
  Refresh();
  return -1;
}

bool CDashboardWidgetProviderMissions::IsReady() {
  return m_missions != nullptr && m_missions->IsLoaded() && IsVisible();
}

bool CDashboardWidgetProviderMissions::CanOptIn() {
  return m_chosen.item != nullptr && m_chosen.missionId != 0 && m_chosen.item->CanOptIn(TTndString<char>(), false);
}

bool CDashboardWidgetProviderMissions::GetMission(SDashboardMissionEntry& out) {
  if (m_chosen.item == nullptr || m_chosen.missionId == 0) return false;
  out = m_chosen;
  return true;
}

bool CDashboardWidgetProviderMissions::Candidate(tndpokerlib::IPromotionProviderItem& item,
                                                 SDashboardMissionEntry& out) const {
  TTndString<char> serverId;
  uint32_t missionId = 0;
  if (!item.GetServerId(serverId) || !TndDashboardReadId(CTndVariant(serverId), missionId)) return false;
  const tndpokerlib::TndMissionRecordPtr mission = m_missions->GetMission(missionId);
  if (!mission) return false;
  tndpokerlib::CTndPokerMissionRecord::SMissionPhase phase;
  if (!mission->GetPhase(mission->GetCurrentPhase(), phase)) return false;
  out = {&item,           missionId,       phase.phaseId, item.GetPriority(), static_cast<uint64_t>(phase.expires),
         phase.doneSteps, phase.totalSteps};
  return true;
}

void CDashboardWidgetProviderMissions::Refresh() {
  tndpokerlib::IPromotionProviderItem* old = m_chosen.item;
  m_chosen = SDashboardMissionEntry();
  std::vector<tndpokerlib::IPromotionProviderItem*> items;
  if (m_promotionProvider != nullptr) m_promotionProvider->GetItems(nullptr, true, items);
  std::vector<SDashboardMissionEntry> candidates;
  bool optInPossible = false;
  for (tndpokerlib::IPromotionProviderItem* item : items) {
    if (item == nullptr) continue;
    if (item->CanOptIn(TTndString<char>(), false)) {
      optInPossible = true;
      continue;
    }
    SDashboardMissionEntry entry;
    if (Candidate(*item, entry)) candidates.push_back(entry);
  }
  if (candidates.empty() && optInPossible) {
    for (tndpokerlib::IPromotionProviderItem* item : items) {
      SDashboardMissionEntry entry;
      if (item != nullptr && Candidate(*item, entry)) candidates.push_back(entry);
    }
  }
  if (!candidates.empty()) {
    m_chosen = *std::min_element(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
      return a.expires != b.expires ? a.expires < b.expires : a.priority < b.priority;
    });
  }
  if (old != nullptr || m_chosen.item != old) NotifyDataChanged();
}
