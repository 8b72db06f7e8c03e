#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_promotion_table.h"

namespace tndpokerlib {

struct SBingoPromoPrize {
  int32_t type = 0;
  int64_t value = 0;
  int32_t count = 1;
};

struct SBingoPromoActiveBoard {
  int32_t activeBoard = 0;
  int32_t dailyCap = 0;
};

inline constexpr const char* kBingoPromoTableGuid = "f48f10a6-1eb5-4b13-8115-c53e976f995a";

// The bingo promotion: per tier a board of cards, the games it covers and
// its prize patterns, plus the history of finished boards. Tier indexes are
// the server's order; a negative or too large index is out of range and
// answers the neutral value named. Any thread.
class ITndPokerBingoPromoTable : public virtual ITndPokerDBPromotionTable {
 public:
  struct SBingoPromoHistoryRecord {
    int32_t tier = 0;
    uint64_t timestamp = 0;
    int32_t collectedCards = 0;
    std::vector<TTndString<char>> board;
    std::vector<SBingoPromoPrize> prizesWon;
    bool expired = false;
  };

  ~ITndPokerBingoPromoTable() override = default;

  virtual int32_t GetTierCount() = 0;
  // In range and with a board id.
  virtual bool HasTier(int32_t tier) = 0;
  virtual bool IsTridoraInPromo(int32_t id) = 0;
  virtual bool IsCashGameInPromo(int32_t id) = 0;
  virtual bool IsSngInPromo(int32_t id) = 0;
  virtual bool IsMttInPromo(const TndVariantVector& tags) = 0;
  // The first tier listing the id; -1.
  virtual int32_t FindTierByTridora(int32_t id) = 0;
  virtual int32_t FindTierByCashGame(int32_t id) = 0;
  virtual int32_t FindTierBySng(int32_t id) = 0;
  // The first tier holding any of the tags (non-texts count as empty); -1.
  virtual int32_t FindTierByMttTags(const TndVariantVector& tags) = 0;
  virtual uint64_t GetTierBoardId(int32_t tier) = 0;
  virtual bool GetTierBoard(int32_t tier, std::vector<TTndString<char>>& out) = 0;
  virtual int32_t GetTierCollectedCards(int32_t tier) = 0;
  // maxhands - handsPlayed; -1 out of range.
  virtual int32_t GetTierHandsLeft(int32_t tier) = 0;
  virtual SBingoPromoActiveBoard GetTierActiveBoard(int32_t tier) = 0;
  virtual int32_t GetTierPatternCount(int32_t tier) = 0;
  virtual int32_t GetPatternPrizeCount(int32_t tier, int32_t pattern) = 0;
  virtual int32_t GetPatternId(int32_t tier, int32_t pattern) = 0;
  virtual bool GetPatternPrize(int32_t tier, int32_t pattern, int32_t prize, SBingoPromoPrize& out) = 0;
  virtual int32_t GetHistoryCount() = 0;
  virtual std::shared_ptr<const SBingoPromoHistoryRecord> GetHistoryRecord(int32_t index) = 0;
  virtual int32_t GetTierFirstTridora(int32_t tier) = 0;
  virtual int32_t GetTierFirstCashGame(int32_t tier) = 0;
  virtual bool GetTierFirstMttTag(int32_t tier, TTndString<char>& out) = 0;

  // The names the promotion providers use for the same answers.
  bool HasTierBoard(int32_t tier) { return HasTier(tier); }
  bool IsJackpotSngInPromotion(int32_t id) { return IsTridoraInPromo(id); }
  bool IsCashGameInPromotion(int32_t id) { return IsCashGameInPromo(id); }
  bool IsSngInPromotion(int32_t id) { return IsSngInPromo(id); }
  bool AreTournamentTagsInPromotion(const TndVariantVector& tags) { return IsMttInPromo(tags); }
  int32_t FindTierByJackpotSng(int32_t id) { return FindTierByTridora(id); }
  int32_t FindTierByTournamentTags(const TndVariantVector& tags) { return FindTierByMttTags(tags); }
  int32_t GetTierRemainingHands(int32_t tier) { return GetTierHandsLeft(tier); }
  SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t tier) { return GetTierActiveBoard(tier); }
  int32_t GetTierPatternPrizeCount(int32_t tier, int32_t pattern) { return GetPatternPrizeCount(tier, pattern); }
  int32_t GetTierPatternNumber(int32_t tier, int32_t pattern) { return GetPatternId(tier, pattern); }
  bool GetTierPatternPrize(int32_t tier, int32_t pattern, int32_t prize, SBingoPromoPrize& out) {
    return GetPatternPrize(tier, pattern, prize, out);
  }
  int32_t GetTierFirstJackpotSng(int32_t tier) { return GetTierFirstTridora(tier); }
  bool GetTierFirstTournamentTag(int32_t tier, TTndString<char>& out) { return GetTierFirstMttTag(tier, out); }
};

}  // namespace tndpokerlib
