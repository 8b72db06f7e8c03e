#pragma once

#include "tndpokerlib/promotions/providers/promotion_provider_missions_campaigns_base.h"

namespace tndpokerlib {

// The calendar campaign ("daysOfChristmas", "daysOfChristmasFr"): while the
// day's mission is under way its progress is (0, 1), otherwise the
// campaign's steps count. Owned by the hub; threads as its base.
class CPromotionProviderDaysOfChristmas : public CPromotionProviderMissionsCampaignsBase {
 public:
  explicit CPromotionProviderDaysOfChristmas(const STndClientServicesContext& context);

  SPromotionProgress GetProgress() override;

 private:
  ITndPokerDBMissionsTable* m_missionsTable = nullptr;
};

}  // namespace tndpokerlib
