#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "tndpokerlib/promotions/ipromotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/providers/promotion_provider_missions_campaigns_base.h"

namespace tndpokerlib {

class ITndAppGlobalThemeService;

// The promotion-days calendar ("daysofpromo"): a campaign whose item also
// answers the calendar interface for its page (the campaign object, the
// day's mission and its step progress), is non-monetary in the markets its
// eligibility entry lists, and takes its icon from the active theme. The
// campaign is cached and refreshed when the table reports it updated.
// Owned by the hub; threads as its base; m_cacheMutex guards the cache.
class CPromotionProviderDaysOfPromo : public CPromotionProviderMissionsCampaignsBase,
                                      public IPromotionProviderDaysOfPromo {
 public:
  explicit CPromotionProviderDaysOfPromo(const STndClientServicesContext& context);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Start() override;
  bool Stop() override;
  bool GetAllItems(std::vector<IPromotionProviderItem*>& out) override;
  bool QueryInterface(const char* interfaceId, void** out) override;

  bool IsMonetary() override { return m_monetary.load(); }
  bool GetIcon(TTndString<char>& out) override;
  SPromotionProgress GetProgress() override;

  std::shared_ptr<const CTndVariant> GetCampaignData() override;
  int32_t GetCurrentMissionId() override;
  int32_t GetCompletedMissionsCount() override;
  std::shared_ptr<const CTndVariant> GetCurrentStepProgress() override;
  int64_t GetCampaignEndTime() override;

 protected:
  const char* KindInterfaceId() const override;

 private:
  // The campaign as cached, filled first when it holds no data.
  SMissionCampaign CachedCampaign();
  void RefillCache();

  ITndPokerDBMissionsTable* m_missionsTable = nullptr;
  ITndAppGlobalThemeService* m_themeService = nullptr;
  std::mutex m_cacheMutex;
  SMissionCampaign m_campaignCache;
  std::atomic<bool> m_monetary{true};
};

}  // namespace tndpokerlib
