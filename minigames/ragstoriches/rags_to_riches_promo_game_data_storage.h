#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/tokens_tiers_promo_game_storage_base.h"

namespace tandu_ragstoriches {

// What rags to riches keeps of the server's replies: per tier its tokens and
// its prize ladder ("prizeTable" entries {"maxPosition": n, "prizes":
// [[position, text], ...]}, position p at index p - 1 of a ladder of n, or in
// arrival order without n), and the pick of the current level: the item
// picked, the positions it led to, the prize and which items of the level
// won. Owned by the rags-to-riches game module; its window thread, no lock.
class CTndRagsToRichesPromoGameDataStorage : public tndpokerlib::CTndTokensTiersPromoGameStorageBase {
 public:
  CTndRagsToRichesPromoGameDataStorage();

  void ResetRound() override;

  // The pick's values back to none.
  void ResetRoundResult();
  // The item picked at the level; -1 before a pick.
  int32_t GetTarget() const { return m_target; }
  // Above 0 when the pick won.
  int32_t GetNewPosition() const { return m_newPosition; }
  int32_t GetReachedPosition() const { return m_reachedPosition; }
  const TTndString<char>& GetAvailablePrize() const { return m_availablePrize; }
  // One flag per item of the level just played.
  const std::vector<bool>& GetWins() const { return m_wins; }
  // How many of the wins a level of `items` items can show.
  int32_t GetShownWinCount(int32_t items) const;
  // The ladder's top was reached by this pick.
  bool IsMainPrizeWon();

 protected:
  bool ReadPrizeTable(int32_t tier, const CTndVariant& entry, std::vector<TTndString<char>>& prizes) override;
  void ReadRoundData(const CTndVariant& round) override;

 private:
  int32_t m_target = -1;
  int32_t m_newPosition = 0;
  int32_t m_reachedPosition = 0;
  TTndString<char> m_availablePrize;
  std::vector<bool> m_wins;
};

}  // namespace tandu_ragstoriches
