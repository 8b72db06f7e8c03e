#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_bingo_promo_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace tndpokerlib {

class ITndPokerTable;

// The bingo promotion ("bingopromo"): per tier a board of cards collected at
// the promotion's tables, with patterns and prizes. Reached by QueryInterface
// with kBingoItemInterfaceId. While the provider is inactive every query
// answers its neutral value (0, false, -1 or empty).
class IBingoPromotionProviderItem : public IPromotionProviderItem {
 public:
  using SHistoryRecord = ITndPokerBingoPromoTable::SBingoPromoHistoryRecord;

  ~IBingoPromotionProviderItem() override = default;

  virtual int32_t GetTierCount() = 0;
  virtual bool HasTierBoard(int32_t tier) = 0;
  virtual bool IsJackpotSngInPromotion(int32_t sngId) = 0;
  virtual bool IsCashGameInPromotion(int32_t cashGameId) = 0;
  virtual bool IsSngInPromotion(int32_t sngId) = 0;
  virtual bool IsTournamentInPromotion(uint64_t tournamentId) = 0;
  // Not an overload of IsTournamentInPromotion: a variant built from an integer would make calls ambiguous.
  virtual bool AreTournamentTagsInPromotion(const CTndVariant& tags) = 0;
  virtual bool IsTableInPromotion(ITndPokerTable* table) = 0;
  // -1 when the table plays for no tier.
  virtual int32_t FindTierForTable(ITndPokerTable* table) = 0;
  virtual bool GetTierBoard(int32_t tier, std::vector<TTndString<char>>& out) = 0;
  virtual int32_t GetTierCollectedCards(int32_t tier) = 0;
  virtual int32_t GetTierRemainingHands(int32_t tier) = 0;
  virtual SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t tier) = 0;
  virtual int32_t GetTierPatternCount(int32_t tier) = 0;
  virtual int32_t GetTierPatternPrizeCount(int32_t tier, int32_t pattern) = 0;
  virtual int32_t GetTierPatternNumber(int32_t tier, int32_t pattern) = 0;
  virtual bool GetTierPatternPrize(int32_t tier, int32_t pattern, int32_t prize, SBingoPromoPrize& out) = 0;
  virtual bool IsTierExhausted(int32_t tier) = 0;
  virtual void RequestHistory() = 0;
  virtual int32_t GetHistoryCount() = 0;
  virtual std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int32_t index) = 0;
  virtual int32_t GetTierFirstJackpotSng(int32_t tier) = 0;
  virtual int32_t GetTierFirstCashGame(int32_t tier) = 0;
  virtual bool GetTierFirstTournamentTag(int32_t tier, TTndString<char>& out) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // FindTierForTable.
  int32_t GetTableBoardIndex(ITndPokerTable* table) { return FindTierForTable(table); }
  // FindTierForTable.
  int32_t GetBoardIndex(ITndPokerTable* table) { return FindTierForTable(table); }
  // IsTierExhausted: the side bar hides the bingo button for such a board.
  bool IsBoardComplete(int32_t tier) { return IsTierExhausted(tier); }
  // IsJackpotSngInPromotion.
  bool IsGameInPromotion(int32_t sngId) { return IsJackpotSngInPromotion(sngId); }
  // GetTierBoard.
  bool GetBoardCards(int32_t tier, std::vector<TTndString<char>>& out) { return GetTierBoard(tier, out); }
  // GetTierCollectedCards.
  int32_t GetCollectedMask(int32_t tier) { return GetTierCollectedCards(tier); }
  // GetTierRemainingHands.
  int32_t GetHandsLeft(int32_t tier) { return GetTierRemainingHands(tier); }
  // GetTierRemainingHands.
  int32_t GetTierHandsLeft(int32_t tier) { return GetTierRemainingHands(tier); }
  // GetTierPatternCount.
  int32_t GetPatternCount(int32_t tier) { return GetTierPatternCount(tier); }
  // GetTierPatternPrizeCount.
  int32_t GetPrizeCount(int32_t tier, int32_t pattern) { return GetTierPatternPrizeCount(tier, pattern); }
  // GetTierPatternNumber.
  int32_t GetPatternMask(int32_t tier, int32_t pattern) { return GetTierPatternNumber(tier, pattern); }
  // GetTierPatternNumber.
  int32_t GetTierPatternMask(int32_t tier, int32_t pattern) { return GetTierPatternNumber(tier, pattern); }
  // GetTierPatternPrize.
  bool GetPrize(int32_t tier, int32_t pattern, int32_t prize, SBingoPromoPrize& out) {
    return GetTierPatternPrize(tier, pattern, prize, out);
  }
  // GetTierActiveBoardAndDailyCap.
  SBingoPromoActiveBoard GetTierDailyCap(int32_t tier) { return GetTierActiveBoardAndDailyCap(tier); }
  // GetTierFirstJackpotSng.
  int32_t GetTierFirstTridoraGameId(int32_t tier) { return GetTierFirstJackpotSng(tier); }
  // GetTierFirstCashGame.
  int32_t GetTierFirstCashGameId(int32_t tier) { return GetTierFirstCashGame(tier); }
  // GetTierFirstTournamentTag.
  bool GetTierFirstMttTag(int32_t tier, TTndString<char>& out) { return GetTierFirstTournamentTag(tier, out); }
};

}  // namespace tndpokerlib
