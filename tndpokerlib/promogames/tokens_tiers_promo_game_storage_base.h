#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/ipoker_tokens_tiers_promotion_game_data_storage.h"

namespace tndpokerlib {

class ITndTokensTiersPromoGameTable;

// The reply storage of a promotion game played in tiers for tokens: the
// envelope, the tier model a "login" reply sets (tokens, prize tables and
// tier extras, one entry per tier of "tokensAvailable"), the unfinished round
// of its "refresh" list (its index is its tier), the token updates of every
// reply and the tier rules. A game derives from it and reads what is its own
// through two hooks: one prize table per tier, and the round data (the
// unfinished round of a login, the payLoad of a play or cash-out). Owned by
// its game module; the module's window thread, no lock.
//
// Parse answers 0 accepted, 1 refused (last error -1), 2 an unusable login
// (the tier model left empty), -1 no reply, -2 a reply to another action;
// only 0 and 1 move anything.
class CTndTokensTiersPromoGameStorageBase : public ITndPokerTokensTiersPromotionGameDataStorage {
 public:
  // A tier's ladder is at most this long: a prize position beyond it, as one
  // below 1, makes the prize table malformed instead of sizing a vector.
  static constexpr int32_t kMaxPrizeLevels = 100;

  int32_t Parse(const CTndVariant& message) override;
  bool IsGameEnded() override { return m_ended; }
  bool HasRestoreState() override { return m_restoreTier >= 0; }
  CTndVariant GetRestoreState() override { return CTndVariant(m_restoreState); }
  bool IsLoginReply() override { return m_loginReply; }
  bool IsPlayReply() override { return m_playReply; }
  bool IsCashoutReply() override { return m_cashoutReply; }
  bool IsExtraReply() override { return false; }
  // Games that keep round data of their own extend it.
  void ResetRound() override;

  void SetSelectedTier(int32_t tier) override { m_selectedTier = tier; }
  // The unfinished round's tier, else the round's, else the selected one.
  int32_t GetCurrentTier() override;
  // 0 out of range.
  int32_t GetTokens(int32_t tier) override;
  int32_t GetTierCount() override { return static_cast<int32_t>(m_tokens.size()); }
  // The unfinished round's tier, else the round's (-1 when none).
  int32_t GetRoundTier() override { return m_restoreTier >= 0 ? m_restoreTier : m_roundTier; }
  // Empty: no game fills them.
  TTndString<char> GetTierExtra(int32_t) override { return {}; }
  // 0 out of range.
  int32_t GetPrizeCount(int32_t tier) override;

  int32_t GetLastError() const { return m_lastError; }
  int32_t GetRestoreTier() const { return m_restoreTier; }
  const TTndString<char>& GetRestoreStateText() const { return m_restoreState; }
  // False when no round was unfinished.
  bool ClearRestoreState();
  // ResetRound, then no tiers.
  bool ResetAll();
  bool AreTokensUpdated() const { return m_tokensUpdated; }
  // The text of the tier's prize at `index` (position index + 1); empty out of range.
  const TTndString<char>& GetPrizeText(int32_t tier, int32_t index) const;
  void ClearReplyKind();
  // The three tiers' tokens from the promo-games container's record of the
  // game; false without the record or unless there are exactly three tiers.
  bool RefreshTokensFromTable();

 protected:
  // `gameName` names the game's record in the promo-games container;
  // `roundActions` the replies besides "login" whose payLoad is round data.
  CTndTokensTiersPromoGameStorageBase(const char* gameName, std::initializer_list<const char*> roundActions);

  // One tier's "prizeTable" entry into its prize texts (empty on entry);
  // false when the entry is malformed, which makes the login unusable.
  virtual bool ReadPrizeTable(int32_t tier, const CTndVariant& entry, std::vector<TTndString<char>>& prizes) = 0;
  // The game's own round values; the base has read "restoreState", "tier"
  // and "ended" already.
  virtual void ReadRoundData(const CTndVariant& round) = 0;

 private:
  int32_t ParseLogin(const CTndVariant& payLoad, const CTndVariant*& round);
  void ReadRound(const CTndVariant& round);
  void UpdateTokens(const CTndVariant& payLoad);

  const char* m_gameName;
  // "login" and the round actions.
  std::vector<const char*> m_actions;
  int32_t m_lastError = 0;
  int32_t m_restoreTier = -1;
  TTndString<char> m_restoreState;
  int32_t m_roundTier = -1;
  int32_t m_selectedTier = -1;
  bool m_ended = false;
  std::vector<std::vector<TTndString<char>>> m_prizeTables;
  std::vector<int32_t> m_tokens;
  bool m_loginReply = false;
  bool m_playReply = false;
  bool m_cashoutReply = false;
  bool m_tokensUpdated = false;
  ITndTokensTiersPromoGameTable* m_containerRecord = nullptr;
};

}  // namespace tndpokerlib
