#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/sports_predictor_records.h"

namespace tndpokerlib {

class ITndPokerDBMissionsTable;

// The sports predictor's campaigns by id, and how each server payload
// updates them: the campaign list of a "promoInfo" push, the "getcampaigns",
// "getLeg" and successful "setLeg" replies, and the leg mission's state
// from the missions table. Owned by the sports-predictor provider, which
// holds its lock around every call and announces the changes each call
// reports; malformed elements are skipped one by one.
//   if (campaigns.ApplyCampaignsReply(payload)) announce();
class CSportsPredictorCampaigns {
 public:
  using TCampaigns = std::map<TTndString<char>, SSportsPredictorCampaign>;

  struct SVisibility {
    // The campaign visible now; empty when none.
    TTndString<char> visibleId;
    // The earliest visible start still ahead; 0 when none.
    uint64_t nextVisibleStart = 0;
  };

  // New campaigns of the push join; known ones keep what they hold.
  SVisibility MergeCampaignList(const CTndVariant& pushed, int64_t now);
  bool ApplyCampaignsReply(const CTndVariant& payload);
  // Whether anything changed; `legIndex` the leg the reply named.
  bool ApplyLegReply(const CTndVariant& payload, int32_t& legIndex);
  bool ApplySetLegReply(const CTndVariant& payload, int32_t& legIndex);
  // The state of the campaign's last leg whose mission has a phase 1.
  static std::optional<SSportsPredictorMissionState> DeriveMissionState(const SSportsPredictorCampaign& campaign,
                                                                        ITndPokerDBMissionsTable* missions);
  static bool IsLegMissionExpired(const SSportsPredictorCampaign* campaign, int32_t legIndex,
                                  ITndPokerDBMissionsTable* missions, int64_t now);

  const TCampaigns& Campaigns() const { return m_campaigns; }
  SSportsPredictorCampaign* Find(const TTndString<char>& id);
  void Remove(const TTndString<char>& id) { m_campaigns.erase(id); }
  void Clear() { m_campaigns.clear(); }

 private:
  static SSportsPredictorLeg ParseLeg(const CTndVariant& element);
  static bool ApplyLegs(SSportsPredictorCampaign& campaign, const CTndVariant& legs);
  static bool ApplyCorrectPredictions(SSportsPredictorCampaign& campaign, const CTndVariant& list);

  TCampaigns m_campaigns;
};

}  // namespace tndpokerlib
