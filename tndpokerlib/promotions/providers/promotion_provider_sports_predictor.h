#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"
#include "tndpokerlib/promotions/providers/sports_predictor_campaigns.h"

namespace libvint {
class CLangLocalizer;
class IAnimateable;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerDBMissionsTable;

// The sports predictor ("sportspredictor"): the campaigns the promotion-game
// component pushes ("promoInfo") and answers ("getcampaigns", "getLeg",
// "setLeg"), the current campaign chosen from its visible window, and the
// juggler calls that wake it at the visible start and end of campaigns.
// Made and owned by the hub. The payload handlers run on the window message
// thread, the two wake-ups on the main window's render thread; m_lock guards
// the campaigns and the current one, readers share it.
class CPromotionProviderSportsPredictor : public TPromotionSingleItemProvider<ISportsPredictorPromotionProviderItem> {
 public:
  using TPromotionSingleItemProvider::TPromotionSingleItemProvider;
  ~CPromotionProviderSportsPredictor() override;

  bool Init(const CTndVariant& entry) override;
  bool Start() override;
  // Forgets the campaigns and cancels both wake-ups; true when it was active.
  bool Stop() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void OnPromoInfo(const CTndVariant& value);
  virtual void OnGetCampaignsReply(const CTndVariant& payLoad);
  virtual void OnGetLegReply(const CTndVariant& payLoad);
  virtual void OnSetLegReply(const CTndVariant& payLoad);
  // 0 takes the first visible start of the campaigns.
  virtual void ScheduleCampaignStart(uint64_t time);
  virtual void UpdateMissionState(bool notify);

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  int32_t GetPriority() override;
  int64_t GetEndTime() override;
  bool IsOptInAllowed() override;
  bool CanOptIn(const TTndString<char>& itemId, bool checkAll) override;
  bool OptIn(const TTndString<char>& itemId) override;

  TTndString<char> GetThemedText(const TTndString<char>& prefix, const TTndString<char>& key) override;
  const TTndString<char>& PeekCampaignId() override;
  TTndString<char> GetCampaignId() override;
  TTndString<char> GetTheme() override;
  int32_t GetLegCount() override;
  int32_t GetCampaignType() override;
  const std::vector<std::pair<int32_t, int32_t>>& PeekLegPrizes(int32_t leg) override;
  std::vector<std::pair<int32_t, int32_t>> GetLegPrizes(int32_t leg) override;
  const std::pair<int32_t, int32_t>& PeekLegCorrectPredictions(int32_t leg) override;
  std::pair<int32_t, int32_t> GetLegCorrectPredictions(int32_t leg) override;
  int32_t GetLegEventCount(int32_t leg) override;
  bool GetLegEvents(int32_t leg, std::vector<SSportsPredictorEvent>& out) override;
  uint64_t GetLegStartTime(int32_t leg) override;
  uint64_t GetLegEndTime(int32_t leg) override;
  uint64_t GetLegLastEventTime(int32_t leg) override;
  bool IsLegSettled(int32_t leg) override;
  bool HasUnsettledLegs() override;
  bool GetMissionState(SSportsPredictorMissionState& out) override;
  int64_t GetMissionExpiry() override;
  bool IsLegMissionExpired(int32_t leg) override;
  bool RequestCampaigns() override;
  bool RequestLeg(int32_t leg) override;
  bool SendPredictions(int32_t leg, const std::vector<std::pair<int32_t, int32_t>>& predictions) override;
  void LockShared() override { m_lock.lock_shared(); }
  void UnlockShared() override { m_lock.unlock_shared(); }

 protected:
  const char* KindInterfaceId() const override;
  TTndString<char> OptInKey() const override;

 private:
  // The current campaign's leg, or null; the caller holds the lock.
  const SSportsPredictorLeg* LegOf(int32_t leg) const;
  void OnCampaignStart();
  void OnCampaignEnd();
  // A juggler call at `untilServerTime` (at once when it has passed); null without a juggler.
  std::shared_ptr<libvint::IAnimateable> DelayCall(uint64_t untilServerTime,
                                                   void (CPromotionProviderSportsPredictor::*step)());
  bool HasCurrentCampaign();
  void Post(uint32_t id, const CTndVariant& data) const;

  ITndPokerDBMissionsTable* m_missionsTable = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
  int64_t m_campaignRequestInterval = 0;
  int64_t m_lastCampaignRequestTime = 0;
  int64_t m_legRequestInterval = 0;
  std::vector<int64_t> m_lastLegRequestTimes;
  std::atomic<int32_t> m_priority{kPromotionNoPriority};
  std::shared_mutex m_lock;
  CSportsPredictorCampaigns m_campaigns;
  SSportsPredictorCampaign* m_current = nullptr;
  std::shared_ptr<libvint::IAnimateable> m_startCall;
  std::shared_ptr<libvint::IAnimateable> m_endCall;
};

}  // namespace tndpokerlib
