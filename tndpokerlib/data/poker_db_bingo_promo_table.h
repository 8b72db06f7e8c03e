#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "tndpokerlib/data/ipoker_bingo_promo_table.h"
#include "tndpokerlib/data/poker_db_promotion_base_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndPokerAppDB;

// The bingo promotion table of kind "bingopromo": the period from the first
// "bingopromo" pushes carrying the missing times, tiers re-read only when
// their board id changes, progress from "update", and the history of
// "getbingopromohistory" while the period is known. Tiers and history under
// a recursive mutex; the base's times are atomics read before it.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBBingoPromoTable : public CTndPokerDBPromotionBaseTable, public ITndPokerBingoPromoTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  explicit CTndPokerDBBingoPromoTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster);

  int32_t GetTierCount() override;
  bool HasTier(int32_t tier) override;
  bool IsTridoraInPromo(int32_t id) override { return FindTierByTridora(id) >= 0; }
  bool IsCashGameInPromo(int32_t id) override { return FindTierByCashGame(id) >= 0; }
  bool IsSngInPromo(int32_t id) override { return FindTierBySng(id) >= 0; }
  bool IsMttInPromo(const TndVariantVector& tags) override { return FindTierByMttTags(tags) >= 0; }
  int32_t FindTierByTridora(int32_t id) override;
  int32_t FindTierByCashGame(int32_t id) override;
  int32_t FindTierBySng(int32_t id) override;
  int32_t FindTierByMttTags(const TndVariantVector& tags) override;
  uint64_t GetTierBoardId(int32_t tier) override;
  bool GetTierBoard(int32_t tier, std::vector<TTndString<char>>& out) override;
  int32_t GetTierCollectedCards(int32_t tier) override;
  int32_t GetTierHandsLeft(int32_t tier) override;
  SBingoPromoActiveBoard GetTierActiveBoard(int32_t tier) override;
  int32_t GetTierPatternCount(int32_t tier) override;
  int32_t GetPatternPrizeCount(int32_t tier, int32_t pattern) override;
  int32_t GetPatternId(int32_t tier, int32_t pattern) override;
  bool GetPatternPrize(int32_t tier, int32_t pattern, int32_t prize, SBingoPromoPrize& out) override;
  int32_t GetHistoryCount() override;
  std::shared_ptr<const SBingoPromoHistoryRecord> GetHistoryRecord(int32_t index) override;
  int32_t GetTierFirstTridora(int32_t tier) override;
  int32_t GetTierFirstCashGame(int32_t tier) override;
  bool GetTierFirstMttTag(int32_t tier, TTndString<char>& out) override;

  int Reset() override;
  // For "bingopromo" and "getbingopromohistory"; true when something changed.
  bool ApplyServerMessage(const CTndVariant& payload, const TTndString<char>& action);
  void SetSecondChangeMessageId(int32_t id) { m_secondChangeMessageId = id; }

 private:
  struct SBingoPromoPattern {
    int32_t pattern = 0;
    std::vector<SBingoPromoPrize> prizes;
  };
  struct SBingoPromoTier {
    uint64_t boardId = 0;
    int32_t maxHands = 0;
    int32_t dailyCap = 0;
    std::vector<TTndString<char>> board;
    std::vector<SBingoPromoPattern> patterns;
    std::vector<int32_t> tridoras;
    std::vector<int32_t> cashGames;
    std::vector<int32_t> sngs;
    std::vector<TTndString<char>> mttTags;
    int32_t activeBoard = 0;
    int32_t handsPlayed = 0;
    int32_t collectedCards = 0;
    uint64_t timestamp = 0;
  };

  bool ApplyPromotion(const CTndVariant& payload);
  bool ApplyHistory(const CTndVariant& payload);
  static void ReadTier(const CTndVariant& element, SBingoPromoTier& tier);
  const SBingoPromoTier* Tier(int32_t index) const;
  int32_t FindTierListing(std::vector<int32_t> SBingoPromoTier::*list, int32_t id);

  std::atomic<int32_t> m_secondChangeMessageId{0};
  std::recursive_mutex m_mutex;
  std::vector<SBingoPromoTier> m_tiers;
  std::vector<std::shared_ptr<const SBingoPromoHistoryRecord>> m_history;
};

}  // namespace tndpokerlib
