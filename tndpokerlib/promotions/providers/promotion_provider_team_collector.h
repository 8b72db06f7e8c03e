#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/string.h"
#include "tndpokerlib/promotions/providers/promotion_provider_missions_campaigns_base.h"

namespace tndpokerlib {

// The collector campaign ("teamcollector"): one mission, named at login by
// the session's "specialmissions" under the provider's id; its progress is
// the mission's phases done over its phases. Owned by the hub; threads as
// its base; the mission id is bound at Start and kept across Stop.
class CPromotionProviderTeamCollector : public CPromotionProviderMissionsCampaignsBase {
 public:
  explicit CPromotionProviderTeamCollector(const STndClientServicesContext& context);

  bool Init(const CTndVariant& entry) override;
  bool Start() override;

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  bool GetServerId(TTndString<char>& out) override;
  bool GetTitle(TTndString<char>& out) override;
  SPromotionProgress GetProgress() override;

 private:
  ITndPokerDBMissionsTable* m_missionsTable = nullptr;
  TTndString<char> m_langIdPromoTitlePrefix;
  std::atomic<uint32_t> m_missionId{0};
};

}  // namespace tndpokerlib
