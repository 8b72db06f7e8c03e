#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "tndpokerlib/data/itokens_tiers_promo_game_table.h"
#include "tndpokerlib/data/poker_db_promotion_base_table.h"

namespace tndpokerlib {

// The table of one token-tier promo game, its kind the game id. Fed by the
// promo-games container with "promoInfo" (tiers and windows),
// "campaignUpdate" (progress states, custom data) and "promogameupdate"
// (tokens); announced only once tiers, tokens, a window and progress (or
// custom data, or the display-only window) are all known. The base's period
// holds the visible window. A recursive mutex guards every field.
class CTndTokensTiersPromoGameTable : public CTndPokerDBPromotionBaseTable, public ITndTokensTiersPromoGameTable {
 public:
  CTndTokensTiersPromoGameTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster)
      : CTndPokerDBPromotionBaseTable(store, poster) {}

  // The campaign runs, or its visible window shows it: before the campaign,
  // and after it while some tier still holds tokens.
  bool IsRunning() override;

  bool HasTier(int32_t index) override;
  uint32_t GetTierCount() override;
  int32_t FindTier(int32_t gameId, int32_t tableType) override;
  int32_t GetTokensAvailable(int32_t tier) override;
  SPromotionProgress GetProgressState(const SPromoGameProgressKey& key, int32_t index) override;
  SPromotionProgress GetProgressStateFor(int32_t tableType, int32_t subType, int32_t index) override;
  SPromotionProgress GetPaidProgress(int32_t index) override;
  int64_t GetEndingTime() override { return m_endingTime; }
  CTndVariant GetCustomData() override;

  // Forgets everything learnt; kind and progress stay.
  int Reset() override;
  // This game's part of a message: true when it changed the table and the
  // table is complete; false when nothing was taken.
  bool ApplyPromoGameMessage(const CTndVariant& value, const char* tag);
  // A running mini-game's token report; false unless its count matches.
  bool UpdateTokensAvailable(const CTndVariant& data);
  bool IsComplete();
  bool IsInDisplayOnlyWindow();

  // The names the data store uses for the same operations.
  void SetGameId(const TTndString<char>& id) { SetKind(id); }
  bool ApplyUpdate(const CTndVariant& value, const TTndString<char>& action) {
    return ApplyPromoGameMessage(value, action.c_str());
  }
  bool ApplyTokens(const CTndVariant& data) { return UpdateTokensAvailable(data); }

 private:
  using TTier = std::map<int32_t, std::vector<int32_t>>;

  bool ApplyPromoInfo(const CTndVariant& value);
  bool ApplyCampaignUpdate(const CTndVariant& value);
  bool ApplyTokensUpdate(const CTndVariant& value);
  void StoreTokens(const TndVariantVector& tokens);
  bool HasCustomData() const;
  bool AnyTokens() const;

  std::recursive_mutex m_mutex;
  std::atomic<int64_t> m_startingTime{0};
  std::atomic<int64_t> m_endingTime{0};
  std::vector<TTier> m_tiers;
  std::vector<int32_t> m_tokensAvailable;
  std::vector<SPromotionProgress> m_paidProgress;
  std::map<SPromoGameProgressKey, std::vector<SPromotionProgress>> m_progressByTableType;
  CTndVariant m_customData;
};

}  // namespace tndpokerlib
