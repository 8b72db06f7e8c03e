#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"

namespace tndpokerlib {

class ITndPokerBingoPromoTable;
class ITndPokerDBTournamentsDataTable;

// The bingo promotion ("bingopromo"): a guarded window onto the bingo table
// (every tier query answers its neutral value while the provider is
// inactive), plus a watch of the tiers' boards on the table's change
// message: once a view asked for the history and a board changed,
// "getbingopromohistory" goes to the server. Made and owned by the hub; the
// board ids are kept on the message thread, the two flags are atomic
// because views raise and read them on their own threads.
class CPromotionProviderBingo : public TPromotionSingleItemProvider<IBingoPromotionProviderItem> {
 public:
  using TPromotionSingleItemProvider::TPromotionSingleItemProvider;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Start() override { return StartWithTable(); }
  // Forgets the boards; a view's wish for the history stays.
  bool Stop() override;
  void Shutdown() override;
  virtual void SendHistoryRequest();

  int32_t GetTierCount() override;
  bool HasTierBoard(int32_t tier) override;
  bool IsJackpotSngInPromotion(int32_t sngId) override;
  bool IsCashGameInPromotion(int32_t cashGameId) override;
  bool IsSngInPromotion(int32_t sngId) override;
  bool IsTournamentInPromotion(uint64_t tournamentId) override;
  bool AreTournamentTagsInPromotion(const CTndVariant& tags) override;
  bool IsTableInPromotion(ITndPokerTable* table) override;
  int32_t FindTierForTable(ITndPokerTable* table) override;
  bool GetTierBoard(int32_t tier, std::vector<TTndString<char>>& out) override;
  int32_t GetTierCollectedCards(int32_t tier) override;
  int32_t GetTierRemainingHands(int32_t tier) override;
  SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t tier) override;
  int32_t GetTierPatternCount(int32_t tier) override;
  int32_t GetTierPatternPrizeCount(int32_t tier, int32_t pattern) override;
  int32_t GetTierPatternNumber(int32_t tier, int32_t pattern) override;
  bool GetTierPatternPrize(int32_t tier, int32_t pattern, int32_t prize, SBingoPromoPrize& out) override;
  bool IsTierExhausted(int32_t tier) override;
  void RequestHistory() override;
  int32_t GetHistoryCount() override;
  std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int32_t index) override;
  int32_t GetTierFirstJackpotSng(int32_t tier) override;
  int32_t GetTierFirstCashGame(int32_t tier) override;
  bool GetTierFirstTournamentTag(int32_t tier, TTndString<char>& out) override;

 protected:
  const char* KindInterfaceId() const override;

 private:
  // The table while active, else null: every query's guard.
  ITndPokerBingoPromoTable* Active() const;
  // Compares the tiers' boards with the last seen; true when one changed.
  bool WatchBoards();
  // The tournament's "tournamentTags", or an empty value.
  CTndVariant TournamentTags(uint64_t tournamentId) const;

  ITndPokerBingoPromoTable* m_bingo = nullptr;
  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  std::mutex m_boardsMutex;
  std::vector<uint64_t> m_tierBoardIds;
  std::atomic<bool> m_boardsChanged{false};
  std::atomic<bool> m_historyWanted{false};
};

}  // namespace tndpokerlib
