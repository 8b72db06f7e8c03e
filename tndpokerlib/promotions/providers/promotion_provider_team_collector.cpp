#include "tndpokerlib/promotions/providers/promotion_provider_team_collector.h"

#include <string>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/net/ipoker_token_data.h"

namespace tndpokerlib {

using namespace TndRecord;

CPromotionProviderTeamCollector::CPromotionProviderTeamCollector(const STndClientServicesContext& context)
    : CPromotionProviderMissionsCampaignsBase(context) {}

bool CPromotionProviderTeamCollector::Init(const CTndVariant& entry) {
  if (!CPromotionProviderMissionsCampaignsBase::Init(entry)) return false;
  m_missionsTable = FindTable<ITndPokerDBMissionsTable>(Store(), kMissionsTableGuid);
  m_langIdPromoTitlePrefix = TextMember(entry, "langIdPromoTitlePrefix");
  return m_missionsTable != nullptr;
}

bool CPromotionProviderTeamCollector::Start() {
  if (m_missionsTable == nullptr) return false;
  ITndPokerTokenData* session = Session();
  const CTndVariant special = session != nullptr ? session->GetSpecialMissions() : CTndVariant();
  // A number, a text or a list whose first element names the mission; anything else reads as 0.
  if (const CTndVariant* named = IsMap(special) ? MemberPointer(special, Id().c_str()) : nullptr) {
    if (!IsArray(*named) || !Elements(*named).empty()) {
      const uint32_t missionId = UInt32(IsArray(*named) ? Element(*named, 0) : *named);
      if (missionId == 0) return false;
      m_missionId = missionId;
    }
  }
  return StartCampaign();
}

bool CPromotionProviderTeamCollector::IsAvailable(const SPromotionTableFilter* filter) {
  const uint32_t missionId = m_missionId.load();
  if (m_missionsTable == nullptr || missionId == 0) return false;
  if (filter != nullptr && !IsEligibleFor(filter)) return false;
  return m_missionsTable->GetMission(missionId) != nullptr;
}

bool CPromotionProviderTeamCollector::GetServerId(TTndString<char>& out) {
  const uint32_t missionId = m_missionId.load();
  if (missionId == 0) return false;
  out = TTndString<char>(std::to_string(missionId));
  return true;
}

bool CPromotionProviderTeamCollector::GetTitle(TTndString<char>& out) {
  const uint32_t missionId = m_missionId.load();
  if (missionId == 0) return DefaultTitle(out);
  return TitleOf(m_langIdPromoTitlePrefix + TTndString<char>(std::to_string(missionId)), PromoTitle(), out);
}

SPromotionProgress CPromotionProviderTeamCollector::GetProgress() {
  TndMissionRecordPtr mission = m_missionsTable != nullptr ? m_missionsTable->GetMission(m_missionId.load()) : nullptr;
  if (mission == nullptr) return SPromotionProgress{};
  return SPromotionProgress{mission->GetCurrentPhase() - 1, static_cast<int32_t>(mission->GetPhaseCount())};
}

}  // namespace tndpokerlib
