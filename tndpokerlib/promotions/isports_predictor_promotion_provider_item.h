#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/sports_predictor_records.h"

namespace tndpokerlib {

// The sports predictor ("sportspredictor"): campaigns of legs of sports
// events the player predicts. Leg arguments index the current campaign's
// legs in legNo order; without a campaign or outside the legs every read
// answers its neutral value. The Peek reads return references valid only
// between LockShared and UnlockShared. Reached by QueryInterface with
// kSportsPredictorItemInterfaceId.
class ISportsPredictorPromotionProviderItem : public IPromotionProviderItem {
 public:
  ~ISportsPredictorPromotionProviderItem() override = default;

  virtual TTndString<char> GetThemedText(const TTndString<char>& prefix, const TTndString<char>& key) = 0;
  virtual const TTndString<char>& PeekCampaignId() = 0;
  virtual TTndString<char> GetCampaignId() = 0;
  virtual TTndString<char> GetTheme() = 0;
  virtual int32_t GetLegCount() = 0;
  virtual int32_t GetCampaignType() = 0;
  virtual const std::vector<std::pair<int32_t, int32_t>>& PeekLegPrizes(int32_t leg) = 0;
  virtual std::vector<std::pair<int32_t, int32_t>> GetLegPrizes(int32_t leg) = 0;
  virtual const std::pair<int32_t, int32_t>& PeekLegCorrectPredictions(int32_t leg) = 0;
  virtual std::pair<int32_t, int32_t> GetLegCorrectPredictions(int32_t leg) = 0;
  virtual int32_t GetLegEventCount(int32_t leg) = 0;
  virtual bool GetLegEvents(int32_t leg, std::vector<SSportsPredictorEvent>& out) = 0;
  virtual uint64_t GetLegStartTime(int32_t leg) = 0;
  virtual uint64_t GetLegEndTime(int32_t leg) = 0;
  // The largest eventTime of the leg's events; 0 without events.
  virtual uint64_t GetLegLastEventTime(int32_t leg) = 0;
  virtual bool IsLegSettled(int32_t leg) = 0;
  virtual bool HasUnsettledLegs() = 0;
  virtual bool GetMissionState(SSportsPredictorMissionState& out) = 0;
  virtual int64_t GetMissionExpiry() = 0;
  virtual bool IsLegMissionExpired(int32_t leg) = 0;
  virtual bool RequestCampaigns() = 0;
  virtual bool RequestLeg(int32_t leg) = 0;
  // (event index, selection) pairs.
  virtual bool SendPredictions(int32_t leg, const std::vector<std::pair<int32_t, int32_t>>& predictions) = 0;
  virtual void LockShared() = 0;
  virtual void UnlockShared() = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetThemedText.
  TTndString<char> GetCampaignText(const TTndString<char>& prefix, const TTndString<char>& key) {
    return GetThemedText(prefix, key);
  }
  // GetThemedText.
  TTndString<char> GetLangText(const TTndString<char>& prefix, const TTndString<char>& key) {
    return GetThemedText(prefix, key);
  }
  // GetTheme.
  TTndString<char> GetCampaignTheme() { return GetTheme(); }
  // GetLegEventCount.
  int32_t GetEventCount(int32_t leg) { return GetLegEventCount(leg); }
  // GetLegLastEventTime.
  uint64_t GetLegDeadline(int32_t leg) { return GetLegLastEventTime(leg); }
  // IsLegMissionExpired.
  bool IsLegMissionIncomplete(int32_t leg) { return IsLegMissionExpired(leg); }
  // SendPredictions.
  bool SetLegPredictions(int32_t leg, const std::vector<std::pair<int32_t, int32_t>>& predictions) {
    return SendPredictions(leg, predictions);
  }
  // HasUnsettledLegs.
  bool HasUnsettledLeg() { return HasUnsettledLegs(); }
  // GetMissionState.
  bool GetMission(SSportsPredictorMissionState& out) { return GetMissionState(out); }
  // GetMissionExpiry.
  int64_t GetMissionEndTime() { return GetMissionExpiry(); }
};

}  // namespace tndpokerlib
