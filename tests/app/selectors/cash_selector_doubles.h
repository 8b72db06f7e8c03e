#pragma once

#include <memory>
#include <set>
#include <vector>

#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/daily_specials_item_stub.h"
#include "tests/tndpokerlib/promotions/item_stub.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"

namespace cashtest {

// Today's special event as the test sets it: its games, its leader and the
// game-type answers; everything else as the stub has it.
class CDailySpecialsItemDouble : public tndpokerlib::testing::CDailySpecialsItemStub {
 public:
  bool IsTodayGame(int32_t gameId, int32_t tableType) override {
    return tableType == 0 && event && games.count(gameId) != 0;
  }
  const std::shared_ptr<SEvent>& GetCurrentEvent() override { return event; }
  int32_t GetTodayEventId() override { return event ? event->id : 0; }
  // As the provider answers: true once the event has a leaderboard entry,
  // the alias empty until someone leads.
  bool GetTodayLeader(TTndString<char>& alias, uint64_t& amount) override {
    if (!leaderboardEntry && leader.empty()) return false;
    alias = leader;
    amount = 1250;
    return true;
  }
  bool MatchesTodayCashGame(const CTndVariant&) override { return matchesPage; }
  bool MatchesTodayCashGameKind(const TTndString<char>&, const TTndString<char>&, const TTndString<char>&) override {
    return matchesPage;
  }
  // An event `number` running from `start` to `end` (server seconds).
  void SetEvent(int32_t number, uint64_t start, uint64_t end) {
    event = std::make_shared<SEvent>();
    event->id = number;
    event->start = start;
    event->end = end;
  }

  std::shared_ptr<SEvent> event;
  std::set<int32_t> games;
  TTndString<char> leader;
  bool leaderboardEntry = false;
  bool matchesPage = true;
};

// The promotions hub as far as the selector pages ask it.
class CPromotionsHubDouble : public tndtest::CNullPromotionsHub {
 public:
  using IPromotionsHelperService::CollectItems;
  bool IsMonetary(const TTndString<char>&) override { return monetary; }

  bool monetary = true;
};

// The bingo promotion over the cash games the test names.
class CBingoItemDouble : public tndpokerlib::testing::TItemStub<tndpokerlib::IBingoPromotionProviderItem> {
 public:
  int32_t GetTierCount() override { return 0; }
  bool HasTierBoard(int32_t) override { return false; }
  bool IsJackpotSngInPromotion(int32_t) override { return false; }
  bool IsCashGameInPromotion(int32_t id) override { return games.count(id) != 0; }
  bool IsSngInPromotion(int32_t) override { return false; }
  bool IsTournamentInPromotion(uint64_t) override { return false; }
  bool AreTournamentTagsInPromotion(const CTndVariant&) override { return false; }
  bool IsTableInPromotion(tndpokerlib::ITndPokerTable*) override { return false; }
  int32_t FindTierForTable(tndpokerlib::ITndPokerTable*) override { return -1; }
  bool GetTierBoard(int32_t, std::vector<TTndString<char>>&) override { return false; }
  int32_t GetTierCollectedCards(int32_t) override { return 0; }
  int32_t GetTierRemainingHands(int32_t) override { return 0; }
  tndpokerlib::SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t) override { return {}; }
  int32_t GetTierPatternCount(int32_t) override { return 0; }
  int32_t GetTierPatternPrizeCount(int32_t, int32_t) override { return 0; }
  int32_t GetTierPatternNumber(int32_t, int32_t) override { return 0; }
  bool GetTierPatternPrize(int32_t, int32_t, int32_t, tndpokerlib::SBingoPromoPrize&) override { return false; }
  bool IsTierExhausted(int32_t) override { return false; }
  void RequestHistory() override {}
  int32_t GetHistoryCount() override { return 0; }
  std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int32_t) override { return nullptr; }
  int32_t GetTierFirstJackpotSng(int32_t) override { return 0; }
  int32_t GetTierFirstCashGame(int32_t) override { return 0; }
  bool GetTierFirstTournamentTag(int32_t, TTndString<char>&) override { return false; }

  std::set<int32_t> games;
};

}  // namespace cashtest
