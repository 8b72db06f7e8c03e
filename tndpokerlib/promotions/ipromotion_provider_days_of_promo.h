#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "tndpokerlib/data/promotion_types.h"

namespace tndpokerlib {

// The calendar part of the days-of-promo item ("daysofpromo"), answered by
// the item's QueryInterface for kDaysOfPromoItemInterfaceId.
class IPromotionProviderDaysOfPromo {
 public:
  virtual ~IPromotionProviderDaysOfPromo() = default;

  virtual SPromotionProgress GetProgress() = 0;
  virtual bool IsMonetary() = 0;
  // Empty when the campaign is unknown.
  virtual std::shared_ptr<const CTndVariant> GetCampaignData() = 0;
  virtual int32_t GetCurrentMissionId() = 0;
  virtual int32_t GetCompletedMissionsCount() = 0;
  virtual std::shared_ptr<const CTndVariant> GetCurrentStepProgress() = 0;
  virtual int64_t GetCampaignEndTime() = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetCampaignData.
  std::shared_ptr<const CTndVariant> GetCampaign() { return GetCampaignData(); }
  // GetCurrentStepProgress.
  std::shared_ptr<const CTndVariant> GetCurrentMissionProgress() { return GetCurrentStepProgress(); }
  // GetCampaignEndTime.
  int64_t GetCampaignEnd() { return GetCampaignEndTime(); }
};

}  // namespace tndpokerlib
