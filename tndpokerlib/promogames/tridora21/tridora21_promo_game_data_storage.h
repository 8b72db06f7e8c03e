#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/tokens_tiers_promo_game_storage_base.h"

namespace tandu_tridora21 {

// What the token wheel keeps of the server's replies: per tier its tokens and
// its six-sector prize texts ("prizeTable" entries are lists of texts), and
// the round being played: the queue of landing sectors ("result" values, 1
// based, kept 0 based, appended in arrival order), the reached position and
// the available prize with its two lines. Owned by the token-wheel game
// module; its window thread, no lock.
class CTridora21PromoGameDataStorage : public tndpokerlib::CTndTokensTiersPromoGameStorageBase {
 public:
  CTridora21PromoGameDataStorage();

  void ResetRound() override;

  // The oldest queued sector; -1 when none.
  int32_t PeekRoundResult() const;
  int32_t PopRoundResult();
  int32_t GetRoundResultCount() const { return static_cast<int32_t>(m_roundResults.size()); }
  // The queued sector `index` places from the front; -1 outside the queue.
  int32_t GetQueuedResultAt(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_roundResults.size() ? m_roundResults[static_cast<size_t>(index)]
                                                                            : -1;
  }
  int32_t GetReachedPosition() const { return m_reachedPosition; }
  bool IsRoundFlagSet() const { return false; }
  bool GetSpareFlag() const { return false; }
  const TTndString<char>& GetAvailablePrize() const { return m_availablePrize; }
  const TTndString<char>& GetAvailablePrizeFirstLine() const { return m_availablePrizeFirstLine; }
  const TTndString<char>& GetAvailablePrizeSecondLine() const { return m_availablePrizeSecondLine; }
  // Both lines are emptied first: a one-line prize never shows an earlier
  // prize's second line.
  static void SplitPrizeText(const TTndString<char>& text, TTndString<char>& first, TTndString<char>& second);

  // The names the game module reads them by.
  bool HasRoundToRestore() { return HasRestoreState(); }
  bool ConsumeRestoreData() { return ClearRestoreState(); }
  void SetDefaultTier(int32_t tier) { SetSelectedTier(tier); }
  const TTndString<char>& GetPrize(int32_t tier, int32_t index) const { return GetPrizeText(tier, index); }
  int32_t PeekResult() const { return PeekRoundResult(); }
  int32_t PopResult() { return PopRoundResult(); }
  int32_t GetQueuedResultCount() const { return GetRoundResultCount(); }
  const TTndString<char>& GetPrizeFirstLine() const { return m_availablePrizeFirstLine; }
  const TTndString<char>& GetPrizeRest() const { return m_availablePrizeSecondLine; }

 protected:
  bool ReadPrizeTable(int32_t tier, const CTndVariant& entry, std::vector<TTndString<char>>& prizes) override;
  void ReadRoundData(const CTndVariant& round) override;

 private:
  std::deque<int32_t> m_roundResults;
  int32_t m_reachedPosition = 0;
  TTndString<char> m_availablePrize;
  TTndString<char> m_availablePrizeFirstLine;
  TTndString<char> m_availablePrizeSecondLine;
};

}  // namespace tandu_tridora21
