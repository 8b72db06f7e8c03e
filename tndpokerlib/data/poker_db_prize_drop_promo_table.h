#pragma once

#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_prize_drop_promo_table.h"
#include "tndpokerlib/data/poker_db_promotion_base_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndPokerAppDB;

// The prize-drop promotion table of kind "prizedrop": each "pdbutton" push
// replaces the whole object and recounts the awards; its period comes from
// the eligibility rule, its end from the object's "date".
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBPrizeDropPromoTable : public CTndPokerDBPromotionBaseTable, public ITndPokerDBPrizeDropPromoTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  CTndPokerDBPrizeDropPromoTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster);

  // 23:59:59 UTC of the "date"; 0 without one.
  uint64_t GetEndTime() override;
  SPromotionProgress GetTierAwards(int32_t tier) override;
  SPromotionProgress GetGameAwards(uint64_t gameId) override;
  TndVariantPtr GetTier(int32_t tier) override;

  // Keeps the progress sums until the next push.
  int Reset() override;
  void ApplyButtonUpdate(const CTndVariant& payload);
  void RecountAwards();
  static bool IsGameListed(uint64_t gameId, const CTndVariant& games);

 private:
  std::recursive_mutex m_mutex;
  CTndVariant m_promotion;
};

}  // namespace tndpokerlib
