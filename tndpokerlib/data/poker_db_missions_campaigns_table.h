#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_missions_campaigns_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;
class ITndPokerDBMissionsTable;
class ITndPokerPromoEligibilityTable;
class ITndPokerTokenData;

// The campaigns of "campaignUpdate": a new key is taken only when the
// eligibility rules allow the player's jurisdiction and country, with its
// window from the rule or its missions and its priority from "promopriority"
// (13 by default); a known key replaces its object. Each change posts 108730
// {key: {"updated": bool}}; a campaign that came before the player's campaign
// mission (type 6) is announced again once "getmissions" brings it. Lock
// order: this table, then the missions table.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBMissionsCampaignsTable : public ITndPokerDBMissionsCampaignsTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  static constexpr int32_t kDefaultPriority = 13;
  static constexpr int32_t kUnknownPriority = 10000;

  CTndPokerDBMissionsCampaignsTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster)
      : m_store(store), m_poster(poster) {}

  int32_t GetPriority(const TTndString<char>& key) override;
  bool GetCampaign(const TTndString<char>& key, STndPokerDBMissionsCampaignRecord& out) override;
  uint32_t GetActiveMissionId(const TTndString<char>& key) override;
  uint32_t GetCompletedMissionsCount(const TTndString<char>& key) override;

  void ApplyCampaignUpdate(const CTndVariant& payload);
  void Clear();
  // On the store's worker, after each "getmissions" the missions table took.
  void OnMissionsUpdated();
  void PostCampaignUpdated(const TTndString<char>& key, bool updated);

 private:
  void FetchTables();
  bool AddCampaign(const TTndString<char>& key, const CTndVariant& campaign);
  uint32_t CampaignMissionId();

  ITndPokerAppDB* m_store;
  ITndNetMessagePoster* m_poster;
  std::recursive_mutex m_mutex;
  std::map<TTndString<char>, STndPokerDBMissionsCampaignRecord> m_campaigns;
  std::atomic<bool> m_reannounce{false};
  bool m_tablesFetched = false;
  std::atomic<ITndPokerDBMissionsTable*> m_missions{nullptr};
  ITndPokerPromoEligibilityTable* m_eligibility = nullptr;
  ITndPokerTokenData* m_session = nullptr;
};

}  // namespace tndpokerlib
