#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/tokens_tiers_promo_game_storage_base.h"

namespace tandu_penalty {

// What the penalty shoot-out keeps of the server's replies: per tier its
// tokens and its prize ladder ("prizeTable" entries {"prizes": [[position,
// text], ...]}, position p at index p - 1, holes left empty), and the shot of
// the current round: its zone, goal or miss, the ladder positions and the
// prize text. Owned by the penalty game module; its window thread, no lock.
class CTndPenaltyPromoGameDataStorage : public tndpokerlib::CTndTokensTiersPromoGameStorageBase {
 public:
  CTndPenaltyPromoGameDataStorage();

  void ResetRound() override;

  // The shot's values back to none.
  void ResetRoundResult();
  bool IsWin() const { return m_win; }
  // The kick zone 0-5; -1 before a shot.
  int32_t GetTarget() const { return m_target; }
  // The level this shot reached; 0 on a miss.
  int32_t GetNewPosition() const { return m_newPosition; }
  // The level the player keeps.
  int32_t GetReachedPosition() const { return m_reachedPosition; }
  // A goal below the top of the round tier's ladder.
  bool CanContinue() const { return m_canContinue; }
  bool IsRoundFlagSet() const { return false; }
  const TTndString<char>& GetAvailablePrize() const { return m_availablePrize; }
  const TTndString<char>& GetAvailablePrizeFirstLine() const { return m_availablePrizeFirstLine; }
  const TTndString<char>& GetAvailablePrizeSecondLine() const { return m_availablePrizeSecondLine; }
  static void SplitPrizeText(const TTndString<char>& text, TTndString<char>& first, TTndString<char>& second);

 protected:
  bool ReadPrizeTable(int32_t tier, const CTndVariant& entry, std::vector<TTndString<char>>& prizes) override;
  void ReadRoundData(const CTndVariant& round) override;

 private:
  int32_t m_target = -1;
  bool m_win = false;
  int32_t m_newPosition = 0;
  int32_t m_reachedPosition = 0;
  bool m_canContinue = false;
  TTndString<char> m_availablePrize;
  TTndString<char> m_availablePrizeFirstLine;
  TTndString<char> m_availablePrizeSecondLine;
};

}  // namespace tandu_penalty
