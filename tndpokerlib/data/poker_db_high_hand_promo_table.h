#pragma once

#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_high_hand_promo_table.h"
#include "tndpokerlib/data/poker_db_promotion_base_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndPokerAppDB;

// The high-hand promotion table of kind "besthand": one campaign object per
// "campaignType" of "besthandspromo" (a later payload replaces its type's),
// its period only from the eligibility rule. Every payload posts 108711.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBHighHandPromoTable : public CTndPokerDBPromotionBaseTable, public ITndPokerDBHighHandPromoTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  CTndPokerDBHighHandPromoTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster);

  bool GetTexasHighHandLead(TTndString<char>& handName, TTndString<char>& leader,
                            std::vector<TTndString<char>>& winningHand) override;
  bool GetOmahaHighHandLead(TTndString<char>& handName, TTndString<char>& leader,
                            std::vector<TTndString<char>>& winningHand) override;
  uint64_t GetNextPeriodStart() override;
  uint64_t GetCurrentPeriodEnd() override;

  int Reset() override;
  void ApplyPromotion(const CTndVariant& payload);
  // The cash-game list changes nothing here.
  void OnCashGames(const CTndVariant&) {}
  bool GetCampaignLead(const TTndString<char>& campaignType, TTndString<char>& handName, TTndString<char>& leader,
                       std::vector<TTndString<char>>& winningHand);

 private:
  uint64_t FirstTimeAfterNow(const char* key);

  std::recursive_mutex m_mutex;
  std::vector<CTndVariant> m_campaigns;
};

}  // namespace tndpokerlib
