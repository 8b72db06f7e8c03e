#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/ipoker_tokens_tiers_promotion_game_data_storage.h"

namespace tndpokerlib {

// One round of bonus time the server granted for a token.
struct SBonusTimePromoGameRound {
  TTndString<char> token;
  // Below 1: the game's configured default.
  int32_t timeDecision = 0;
  // The selection cards the automatic pick chooses among.
  int32_t maxPlayerCards = 0;
  bool ended = false;
  // (prizeId, cardId) per prize card, in server order.
  std::vector<std::pair<int32_t, int32_t>> prizes;
  // "pick_card<seconds left>" or "play" for an unfinished round.
  TTndString<char> restoreState;
  int32_t target = -1;
  int32_t winPrizeIndex = -1;
  // The card art behind each selection card, in card order.
  std::vector<int32_t> revealCards;
  // Exactly "win" for a win.
  TTndString<char> result;
};

// What the bonus-time game keeps of the server's replies: the rounds granted
// by "login" replies in a first-in first-out queue, the front being the round
// in play, which "play" replies update. The game has no tiers, so the tier
// half answers "none". Owned by the bonus-time game module; its window
// thread, a recursive lock around the queue and its records.
//
// Parse answers 0 accepted, 1 refused, 2 a play reply with no round, -1 no
// reply, -2 a reply to another action.
class CBonusTimePromoGameDataStorage : public ITndPokerTokensTiersPromotionGameDataStorage {
 public:
  static constexpr int32_t kReplyNoRound = 2;

  int32_t Parse(const CTndVariant& message) override;
  bool IsGameEnded() override { return false; }
  bool HasRestoreState() override;
  CTndVariant GetRestoreState() override;
  bool IsLoginReply() override { return m_loginReply; }
  bool IsPlayReply() override { return m_playReply; }
  bool IsCashoutReply() override { return false; }
  bool IsExtraReply() override { return false; }
  // Drops the current round; the next queued one becomes current.
  void ResetRound() override;

  void SetSelectedTier(int32_t) override {}
  int32_t GetCurrentTier() override { return -1; }
  int32_t GetTokens(int32_t) override { return 0; }
  int32_t GetTierCount() override { return 0; }
  int32_t GetRoundTier() override { return -1; }
  TTndString<char> GetTierExtra(int32_t) override { return {}; }
  int32_t GetPrizeCount(int32_t) override { return 0; }

  // False when no round is queued.
  bool ClearRestoreState();
  bool HasRound();
  // A copy of the current round; false, `round` untouched, when none.
  bool GetCurrentRound(SBonusTimePromoGameRound& round);
  bool GetCurrentToken(TTndString<char>& token);
  int32_t GetRoundCount();
  // The current round's decision time, as a resumed countdown sets it.
  bool SetDecisionTime(int32_t seconds);
  // The keys `data` holds into `round`; absent keys leave their fields.
  static void ParseRound(const CTndVariant& data, SBonusTimePromoGameRound& round);

 private:
  void ParseLogin(const CTndVariant& payLoad);
  void Append(std::unique_ptr<SBonusTimePromoGameRound> round);

  std::recursive_mutex m_mutex;
  std::deque<std::unique_ptr<SBonusTimePromoGameRound>> m_rounds;
  bool m_loginReply = false;
  bool m_playReply = false;
};

}  // namespace tndpokerlib
