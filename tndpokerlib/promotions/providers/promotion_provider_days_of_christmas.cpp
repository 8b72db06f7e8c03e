#include "tndpokerlib/promotions/providers/promotion_provider_days_of_christmas.h"

#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"

namespace tndpokerlib {

CPromotionProviderDaysOfChristmas::CPromotionProviderDaysOfChristmas(const STndClientServicesContext& context)
    : CPromotionProviderMissionsCampaignsBase(context),
      m_missionsTable(FindTable<ITndPokerDBMissionsTable>(Store(), kMissionsTableGuid)) {}

SPromotionProgress CPromotionProviderDaysOfChristmas::GetProgress() {
  ITndPokerDBMissionsCampaignsTable* campaigns = CampaignsTable();
  const uint32_t current = campaigns != nullptr ? campaigns->GetCurrentMissionId(Id()) : 0;
  return CalendarProgress(m_missionsTable, current);
}

}  // namespace tndpokerlib
